// The user's preferences: one property-list file, Kambrio/Kambrio.plist under the
// preferences folder ($XDG_CONFIG_HOME), read once and written back (durably) on every
// change. Values are strings, integers and arrays of strings under string keys. A file
// that cannot be read as a property list gives empty preferences; the first change kept
// sets it aside as "….plist-damaged" (a run that only reads leaves it where it is).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PlatformPreferences {
public:
    // The application's preferences, opened on first use.
    static PlatformPreferences& Shared();
    // Forgets the shared store, so that the next Shared() reads the file again (tests,
    // and a restart within one test).
    static void ResetShared();

    explicit PlatformPreferences(std::string path);
    ~PlatformPreferences();
    PlatformPreferences(const PlatformPreferences&) = delete;
    PlatformPreferences& operator=(const PlatformPreferences&) = delete;

    const std::string& Path() const { return fPath; }

    // nullopt when missing or of another kind.
    std::optional<std::string> String(const std::string& key) const;
    std::optional<int64_t> Integer(const std::string& key) const;
    std::optional<std::vector<std::string>> StringArray(const std::string& key) const;
    // Each change is written at once; false when the file could not be written (the
    // value is kept in memory for this run).
    bool SetString(const std::string& key, const std::string& value);
    bool SetInteger(const std::string& key, int64_t value);
    bool SetStringArray(const std::string& key, const std::vector<std::string>& values);
    bool Remove(const std::string& key);

private:
    struct Store;
    bool Write();

    std::string fPath;
    bool fShared = false;  // its folder is found when first written
    bool fDamaged = false; // the file was unreadable: set it aside before writing
    std::unique_ptr<Store> fStore;
};
