// The application's own settings (those of the computer's user, not of a group or an
// account), each with its key and default, over the preference store. The version-5
// class also remembers the last group file. They are also the standard functions and
// variables at the root of every formula's and every text's chain of providers.
#pragma once

#include "app/CPPreferences.h"
#include "core/CPFormula.h"
#include "core/CPVariables.h"

struct VUVWindowPosition {
    int16_t top = 10, left = 10, bottom = 500, right = 800;
};

class VUVGlobalPreferences : public CPPreferences, public CPStandardFunctions, public CPStandardVariables {
public:
    VUVGlobalPreferences() : CPPreferences(nullptr) {}
    // The open group stops chaining to them.
    ~VUVGlobalPreferences() override;

    virtual void IGlobalPreferences() {}
    bool GetCheckForNewVersion();
    void SetCheckForNewVersion(bool value);
    int16_t GetNewVersionCheckDelay();
    void SetNewVersionCheckDelay(int16_t days);
    uint32_t GetLastNewVersionCheckDate();
    void SetLastNewVersionCheckDate(uint32_t date);
    bool GetWelcomeSound();
    void SetWelcomeSound(bool value);
    int32_t GetLeftSplitterVPosition();
    void SetLeftSplitterVPosition(int32_t value);
    int32_t GetLeftSplitterHPosition();
    void SetLeftSplitterHPosition(int32_t value);
    bool GetLeftViewVisible();
    void SetLeftViewVisible(bool value);
    bool GetLoadOnlineWebPages();
    void SetLoadOnlineWebPages(bool value);
    bool GetShowViewEnabled();
    void SetShowViewEnabled(bool value);
    bool GetShowViewTheme(unsigned char* theme);
    void SetShowViewTheme(const unsigned char* theme);
    bool GetWebViewHasUserAgent();
    void SetWebViewHasUserAgent(bool value);
    // false when none was stored: the default identification is then stored and given.
    bool GetWebViewUserAgent(unsigned char* agent);
    void SetWebViewUserAgent(const unsigned char* agent);
    // true only when all four values were stored.
    bool GetMainWindowPosition(VUVWindowPosition* position);
    void SetMainWindowPosition(const VUVWindowPosition& position);
    // The password is kept in the owner-only secrets file, never in the plain one.
    bool GetSMTPPreferences(unsigned char* server, int32_t* port, bool* authentication, unsigned char* login,
                            unsigned char* password);
    void SetSMTPPreferences(const unsigned char* server, int32_t port, bool authentication,
                            const unsigned char* login, const unsigned char* password);

    bool HasUserFileSpec() const { return mHasLastGroup; }
    bool GetLastUserFileSpec(FSSpec* file);
    virtual void SetUserFileSpec(const FSSpec& file);
    // The sample group of the examples folder; false when it does not exist.
    bool GetSampleUserFileSpec(FSSpec* file);
    virtual bool GetAskedUserFileSpec(FSSpec* file);
    bool GetUserFileSpec(FSSpec* file);

    // The recently opened documents, most recent first, at most kMaxRecentDocuments;
    // stored as paths, so an entry may name a file that is gone since.
    static constexpr size_t kMaxRecentDocuments = 10;
    void AddRecentDocument(const FSSpec& file);
    std::vector<std::string> GetRecentDocuments();
    void ClearRecentDocuments();

protected:
    bool mHasLastGroup = false;
    FSSpec mLastGroup;
};

class VUV5GlobalPreferences : public VUVGlobalPreferences {
public:
    void IGlobalPreferences() override;
    void SetUserFileSpec(const FSSpec& file) override;
    // The open dialog for a group file; the choice becomes the last group.
    bool GetAskedUserFileSpec(FSSpec* file) override;
};

// The global preferences; owned by the container, null before it is initialised.
extern VUVGlobalPreferences* gGlobalPrefs;
