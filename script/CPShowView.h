// A scripted page of pictures, texts and lists laid over the screen beside the windows,
// driven by a script of its page folder (or packed-files archive). This build has no
// renderer of such pages: the page keeps its script runner's variables, visibility
// and command handler, but it is never compatible with the system and its script
// never runs.
#pragma once

#include "platform/Files.h"
#include "platform/GrafPort.h"
#include "script/CPScriptRunner.h"

#include <cstdint>

class CPCommandHandler;
class CPFilesPack;
class CPPane;

class CPShowView {
public:
    // Over a page folder, or over a packed-files archive; file names the page's own
    // file (may be null).
    CPShowView(CPPane* supervisor, CPCommandHandler* handler, const FSSpec& folder, bool flag1,
               const FSSpec* file, bool flag2);
    CPShowView(CPPane* supervisor, CPCommandHandler* handler, CPFilesPack* files, bool flag1, const FSSpec* file,
               bool flag2);
    virtual ~CPShowView() = default;
    CPShowView(const CPShowView&) = delete;
    CPShowView& operator=(const CPShowView&) = delete;

    // Whether this system can show such pages: it cannot here.
    virtual bool SystemIsCompatible();
    // The page covers the main screen.
    virtual PlatformRect GetDrawingRect();

    virtual void Show();
    virtual void Hide();
    // Shows or hides; true when the visibility changed.
    bool ShowHide(bool visible);
    bool IsVisible() const { return mVisible; }

    void SetCommandHandler(CPCommandHandler* handler) { mHandler = handler; }
    CPCommandHandler* GetCommandHandler() const { return mHandler; }

    // The script's handler of an event; without an interpreter nothing runs.
    virtual void OnEvent(int32_t event);
    // A command of the page's script; none is known here: false.
    virtual bool DoCmd(const unsigned char* argument, uint32_t command);

    CPSimpleScriptRunner& GetScriptRunner() { return mRunner; }
    // Runs a script file of the page; no page items can be drawn here, so a page script
    // is not run: false.
    virtual bool ExecutePageScript(const unsigned char* scriptName);
    CPPane* GetSupervisor() const { return mSupervisor; }
    // Whether the page folder (or archive) holds an item of that name at its top.
    bool HasPageItem(const unsigned char* name);

private:
    CPPane* mSupervisor;
    CPCommandHandler* mHandler;
    FSSpec mFolder;
    CPFilesPack* mFiles = nullptr; // not owned
    bool mVisible = false;
    CPSimpleScriptRunner mRunner;
};
