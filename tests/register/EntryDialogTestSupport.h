// What the entry dialogs' tests share: a headless window server with preferences of
// the test's own, an account in memory, texts to and from Mac Roman length-prefixed
// strings, keys typed into the front dialog, the dialog's picture against a golden, and
// an event script run as the user's input to what opens a modal dialog.
#pragma once

#include "platform/MacRoman.h"
#include "platform/UserInteraction.h"
#include "platform/backend/PlatformHeadless.h"
#include "platform/testkit/PlatformScript.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "platform/wm/PlatformWindow.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/ScopedPreferences.h"
#include "ui/CPDialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

struct EntryPString {
    explicit EntryPString(const std::string& utf8) {
        std::string macRoman;
        PlatformUTF8ToMacRoman(utf8, macRoman);
        CPDialogSetPString(macRoman, b);
    }
    operator unsigned char*() { return b; }
    unsigned char b[256] = {0};
};

// Runs program with the script as the user's input; the script's failures are the
// test's. Its pictures are compared with tests/goldens/register.
inline bool RunDialogScript(PlatformHeadlessBackend& backend, const char* script, const char* out,
                            const std::function<void()>& program) {
    PlatformScriptOptions options;
    options.goldenDir = std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/register";
    options.outDir = std::string(KAMBRIO_BINARY_DIR) + "/test-output/" + out;
    PlatformScriptRunner runner(backend, options);
    std::string error;
    if (!runner.Load(script, error)) {
        ADD_FAILURE() << error;
        return false;
    }
    const bool ok = runner.Run(program);
    for (const std::string& failure : runner.Failures()) ADD_FAILURE() << failure;
    return ok;
}

inline std::string EntryText(const unsigned char* p) {
    return PlatformMacRomanToUTF8(std::string(reinterpret_cast<const char*>(p + 1), p[0]));
}

class EntryDialogTest : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        compte.Open();
        // An account file shows the progress of its check while it opens: the cases
        // look at what comes after.
        ui.requests.clear();
    }
    // Adds a record of the set with its defaults, changed by edit; its id.
    template <class Record, class Edit> short AddRecord(CPResourceSet& set, const char* name, Edit edit) {
        std::vector<char> data(set.GetDefaultBufferSize(), 0);
        const short id = set.GetUniqueID();
        set.GetDefaultResource(id, data.data());
        Record record;
        std::memcpy(&record, data.data(), sizeof record);
        edit(record);
        EntryPString text(name);
        set.AddResource(id, text, &record, sizeof record, nullptr);
        return id;
    }
    // Keys for the front dialog, whichever it is (Return: OK, Escape: Cancel).
    void Type(const std::string& macRoman) {
        for (char c : macRoman) input.push_back(Key(0, char32_t(uint8_t(c)), 0));
    }
    void PressReturn() { input.push_back(Key(0, U'\r', 0)); }
    void PressEscape() { input.push_back(Key(0, 27, 0)); }
    static std::string ItemText(CPDialog& dialog, short item) {
        std::string s;
        PlatformGetDialogItemText(dialog.GetDialog(), item, s);
        return PlatformMacRomanToUTF8(s);
    }
    static void ExpectGolden(CPDialog& dialog, const std::string& name) {
        PlatformWindow* w = dialog.GetWindow();
        ASSERT_NE(w, nullptr);
        dialog.Show();
        w->Display();
        std::string message;
        EXPECT_TRUE(PlatformCheckGolden(w->Backing(),
                                        std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/register/" + name + ".png",
                                        std::string(KAMBRIO_BINARY_DIR) + "/golden-output/register/" + name + "-", {},
                                        message))
            << message;
    }

    ScopedPreferences prefs;
    MemoryCompte compte;
    PlatformScriptedInteraction ui;
    PlatformScopedUI scope{ui};
};
