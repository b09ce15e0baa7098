// A scripted page of pictures, texts and lists laid over the screen beside the windows:
// a script runner with nine page commands, named styles and actions run by clicks,
// events and timers, and a window owner whose window shows the page. Formulas of the
// page's actions read its script variables as functions.
//
// A page whose scripts come from a web address is outside the user's control: its
// actions run only the application commands listed in kCPShowViewOutsideCommands, and
// no page ever opens a program, a desktop launcher or a file it cannot find.
#pragma once

#include "core/CPException.h"
#include "core/CPFormula.h"
#include "graphics/CPGraphicEnv.h"
#include "platform/Files.h"
#include "script/CPScriptRunner.h"
#include "ui/CPPane.h"
#include "ui/CPWindow.h"
#include "ui/CPWindowOwner.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CPCommandHandler;
class CPShowView;
class CPShowViewItem;

enum CPShowViewDrawingMode : short { kCPShowViewNormal = 0, kCPShowViewHilited = 1, kCPShowViewPushed = 2 };

struct ShowViewAction {
    int32_t scriptID = 0;
    std::string name; // at most 32 characters
    std::string text; // option list, at most 255 characters
    uint32_t event = 0;
    uint32_t nextTime = 0; // seconds since 1904; 0 when not timed
    uint32_t interval = 0;
};

struct ShowViewStyle {
    int32_t scriptID = 0;
    std::string name;
    std::string text;
};

// The application commands a page from outside may run: new and open (the user then
// chooses), loading a group by its own dialogs, showing or hiding the page, help.
inline constexpr uint32_t kCPShowViewOutsideCommands[] = {2, 3, 2900, 2901, 2902, 9500, 9501, 9502, 9600, 9602, 9603};

class CPShowViewWindow;
class CPShowViewView;

// A page's run stops past this time (its waits and questions left out): the first
// window waits for the start script.
inline constexpr int32_t kCPShowViewTimeLimit = 5000; // milliseconds

class CPShowView : public CPStandardFunctions, public CPSimpleScriptRunner, public CPWindowOwner {
public:
    CPShowView(CPPlateformWindowOwnerSupervisor& supervisor, CPCommandHandler* handler,
               const CPFileContainer& container, const FSSpec* document, bool visible);
    ~CPShowView() override;

    bool EvaluateFunction(const unsigned char* name, const ParamStack& params, double& result, bool& ok) override;
    virtual void SetCommandHandler(CPCommandHandler* handler) { mHandler = handler; }
    virtual CPCommandHandler* GetCommandHandler() const { return mHandler; }
    virtual void Show();
    virtual void Hide();
    // The main screen as (0, 0, height, width).
    virtual PlatformRect GetDrawingRect();
    virtual void SetViewSize(short width, short height);
    virtual void GetViewSize(short* width, short* height) const;
    // A script handed by stream runs like a named one.
    void ExecuteScript(CPStream* stream, int32_t id) override;
    using CPSimpleScriptRunner::ExecuteScript;
    bool ExecuteCommand(int32_t id, CPSimpleScriptReader& reader, const unsigned char* command, bool hasOptions,
                        bool* atEnd) override;
    // The command handler's ExecuteCommand(command) beside the script's.
    using CPWindowOwner::ExecuteCommand;
    bool DoScript(int32_t id, CPSimpleScriptReader& reader, bool hasOptions) override;
    // The application command through the command handler; a page from outside runs
    // only the commands it is allowed (false for the others).
    virtual bool DoCmd(int32_t id, uint32_t command);
    bool DoReturn(int32_t id) override;
    bool DoReturn() override;
    // With deferred, the event waits for the next Timer.
    virtual void OnEvent(int32_t event, bool deferred);
    virtual void OnEvent(int32_t event);

    bool ShowHide(bool show);
    bool IsVisible() const { return mVisible; }
    // Pictures of any format the platform reads are drawn: always.
    virtual bool SystemIsCompatible() { return true; }
    // Closing the page's window hides the page, which lives on.
    bool CloseAsked() override;
    CPSimpleScriptRunner& GetScriptRunner() { return *this; }
    CPShowViewWindow* GetShowViewWindow() const { return mWindow; }
    void SetShowViewWindow(CPShowViewWindow* window);
    CPShowViewView* GetShowViewView() const { return mView; }
    void SetShowViewView(CPShowViewView* view) { mView = view; }
    // Whether the page's scripts come from a web address.
    bool IsFromOutside() const { return GetFileContainer().GetKind() == CPFileContainer::kPathPrefix; }

    void Draw(CPGraphicEnv* env, Rect page, Rect clip);
    void MouseDown(CPGraphicEnv* env, Rect r, short h, short v);
    void MouseOver(CPGraphicEnv* env, Rect r, short h, short v);
    void MouseUp(CPGraphicEnv* env, Rect r, short h, short v);
    bool GetHelp(CPGraphicEnv* env, Rect r, short h, short v, unsigned char* text, Rect* help, bool* flag);
    // Runs a pending event or the due timed actions; true when something ran.
    bool Timer();

    bool FindItem(const std::string& name, CPShowViewItem** item);
    long AddItem(CPShowViewItem* item);
    void RemoveItem(long index);
    long GetNbOfItems() const { return long(mItems.size()); }
    CPShowViewItem* GetItem(long index) const { return mItems[size_t(index - 1)].get(); }

    bool GetAction(const std::string& name, int32_t* id, std::string* text) const;
    bool SetAction(int32_t id, const std::string& name, const std::string& text, uint32_t event, uint32_t nextTime,
                   uint32_t interval);
    bool GetStyle(const std::string& name, int32_t* id, std::string* text) const;
    bool SetStyle(int32_t id, const std::string& name, const std::string& text);
    const std::vector<ShowViewAction>& GetActions() const { return mActions; }
    uint32_t GetNextTimerTime() const { return mNextTime; }
    bool GetDrawingState() const { return mDrawing; }
    // A colour name or "r,g,b" (each times 255); false leaves what could not be read.
    static bool GetColor(const std::string& text, RGBColor* color);
    void GetTextStyle(const std::string& style, short mode, short* font, short* size, unsigned char* face,
                      RGBColor* color, short* shadow);
    struct ListStyle {
        short pictH = 0, pictV = 0, textH = 0, drawMode = 0, space = 15, extraSpace = 0;
        short font = 0, size = 12;
        unsigned char face = 0;
        RGBColor color{0, 0, 0}, hilite{0, 0, 0xD400}, pushed{0, 0, 0};
    };
    void GetListStyle(const std::string& style, short mode, ListStyle* out);
    // Runs an option list under the script id; true.
    bool DoAction(int32_t id, const std::string& text);
    // Opens a file of the page in its application, unless it is a program, a desktop
    // launcher or missing: false then.
    bool OpenPageFile(const FSSpec& file);
    // Evaluates a text with the page's variables.
    std::string Evaluate(const std::string& text);
    void SetVarText(int32_t id, const std::string& name, const std::string& value);

    struct ReadOption {
        std::string name, raw, value;
    };
    // Every option of the line, within the interpreter's bounds (past them it throws);
    // the reader's end flag.
    bool ReadAll(CPSimpleScriptReader& reader, bool hasOptions, std::vector<ReadOption>& options);
    // A script of the page stopped with this error: the page shows its text alone and
    // runs nothing more, and the program goes on.
    void ShowFault(const CPException& error);
    // The text shown in place of the page; empty while the page runs.
    const std::string& GetFault() const { return mFault; }

private:
    bool DoSetWindow(CPSimpleScriptReader& reader, bool hasOptions);
    bool DoSetView(CPSimpleScriptReader& reader, bool hasOptions);
    bool DoSetStyle(int32_t id, CPSimpleScriptReader& reader, bool hasOptions);
    bool DoSetAction(int32_t id, CPSimpleScriptReader& reader, bool hasOptions);
    bool DoDoAction(CPSimpleScriptReader& reader, bool hasOptions);
    bool LoadItem(int32_t id, CPSimpleScriptReader& reader, bool hasOptions, std::unique_ptr<CPShowViewItem> item);
    void DrawOne(CPShowViewItem* item, CPGraphicEnv* env, Rect r, short mode);
    void RunNamed(const std::string& name);
    bool RunTimers();

    CPCommandHandler* mHandler; // not owned
    FSSpec mDocument;
    std::vector<std::unique_ptr<CPShowViewItem>> mItems;
    std::vector<ShowViewAction> mActions;
    std::vector<ShowViewStyle> mStyles;
    CPShowViewItem* mHovered = nullptr;
    CPShowViewItem* mPressed = nullptr;
    int32_t mPendingEvent = 0;
    uint32_t mNextTime = 0;
    CPGraphicEnv* mEnv = nullptr; // the environment of the draw in progress
    Rect mPage{0, 0, 0, 0};
    CPShowViewWindow* mWindow = nullptr;
    CPShowViewView* mView = nullptr;
    bool mVisible;
    bool mDrawing = true;
    short mViewWidth = -1, mViewHeight = -1;
    int mDepth = 0; // actions and scripts running inside each other
    std::string mFault; // Mac Roman
};

// The window of a page: closing it lets the page forget it.
class CPShowViewWindow : public CPWindow {
public:
    CPShowViewWindow(CPShowView* page, const unsigned char* title, CPWindowPos* position);
    ~CPShowViewWindow() override;
    void SetShowView(CPShowView* page);
    CPShowView* GetShowView() const { return mPage; }

private:
    CPShowView* mPage;
};

// The pane that shows a page: it draws the page, tracks clicks on its buttons, moves
// the hilite with the pointer and ticks the page's timers on its idle time.
class CPShowViewView : public CPView {
public:
    CPShowViewView(CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width, long height,
                   long resizing);
    ~CPShowViewView() override;
    void SetShowView(CPShowView* page);
    CPShowView* GetShowView() const { return mPage; }
    void DrawContents(CPGraphicEnv* env, Rect r, Rect clip) override;
    bool ClickInside(CPGraphicEnv* env, Point where, short button, short clicks, short modifiers) override;
    bool UpdateCursor(Point where, Rect* valid) override;
    bool GetHelpTag(Point where, unsigned char* text, Rect* r, bool flag) override;
    void SpendIdleTime() override;

private:
    CPShowView* mPage = nullptr;
};
