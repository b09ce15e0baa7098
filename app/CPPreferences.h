// Typed access to the application's preference store: a property-list file in the
// user's configuration folder ($XDG_CONFIG_HOME/kambrio/preferences.plist). Secrets
// (the mail password) never go to that file: they live in secrets.plist beside it,
// readable by its owner only; a secret found in the plain file is moved there once.
#pragma once

#include "platform/Files.h"
#include "platform/MemoryHandle.h"
#include "platform/PlatformTypes.h"

#include <string>
#include <string_view>
#include <vector>

class CPPreferences {
public:
    explicit CPPreferences(const unsigned char* name = nullptr);
    virtual ~CPPreferences() = default;

    virtual bool HasPreference(std::string_view key);
    // Each write is synchronised at once, except file references (next synchronisation).
    virtual void WritePreference(std::string_view key, bool value);
    virtual bool ReadPreference(std::string_view key, bool defaultValue, bool* value);
    virtual void WritePreference(std::string_view key, int32_t value);
    virtual bool ReadPreference(std::string_view key, int32_t defaultValue, int32_t* value);
    // Texts are Mac Roman, length-prefixed, at most 255 characters.
    virtual void WritePreference(std::string_view key, const unsigned char* text);
    virtual bool ReadPreference(std::string_view key, const unsigned char* defaultText, unsigned char* text);
    // Dates keep their day only.
    virtual void WriteDatePreference(std::string_view key, uint32_t date);
    virtual bool ReadDatePreference(std::string_view key, uint32_t defaultDate, uint32_t* date);
    // A file is stored as its path; reading answers false when the file no longer exists.
    virtual void WritePreference(std::string_view key, const FSSpec& file);
    virtual bool ReadPreference(std::string_view key, FSSpec* file);
    virtual void WritePreference(std::string_view key, const void* data, size_t size);
    virtual bool ReadPreference(std::string_view key, void* buffer, size_t bufferSize, size_t* size);
    virtual void WritePreference(std::string_view key, Handle data);
    virtual Handle ReadPreference(std::string_view key);
    // A list of texts (UTF-8), in order; reading answers false when none is stored.
    virtual void WritePreference(std::string_view key, const std::vector<std::string>& texts);
    virtual bool ReadPreference(std::string_view key, std::vector<std::string>* texts);

    virtual void RemovePreference(std::string_view key);
    // Writes pending changes to the files.
    static void Synchronize();
    // With keep, changes stay in this run's memory and are never written, so that a run
    // that only looks at documents changes nothing on disk.
    static void KeepChangesInMemory(bool keep);
    // Forgets what was read, so the next access reads the files again (a new run).
    static void ReloadStore();
    // The folder holding the store.
    static std::string StoreFolder();

private:
    std::string mName;
};
