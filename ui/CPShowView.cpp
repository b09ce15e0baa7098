#include "ui/CPShowView.h"

#include "core/CPCommandHandler.h"
#include "core/CPDates.h"
#include "core/CPException.h"
#include "core/CPFiles.h"
#include "core/CPProgramFiles.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "graphics/CPDocMaker.h"
#include "platform/Files.h"
#include "platform/MacRoman.h"
#include "platform/PathQueries.h"
#include "platform/System.h"
#include "platform/TextUtils.h"
#include "script/CPScriptReader.h"
#include "script/CPScriptText.h"
#include "ui/CPShowViewItems.h"
#include "script/CPWebAccess.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// NAME=value pairs of an option list (TAB-separated), pieces without '=' skipped.
std::vector<std::pair<std::string, std::string>> Pairs(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> out;
    size_t at = 0;
    while (at <= text.size()) {
        const size_t tab = std::min(text.find('\t', at), text.size());
        const std::string piece = text.substr(at, tab - at);
        at = tab + 1;
        const size_t eq = piece.find('=');
        if (eq == std::string::npos || eq == 0) continue;
        out.emplace_back(piece.substr(0, eq), piece.substr(eq + 1));
    }
    return out;
}

// Actions that chain to each other and scripts that run themselves stop at the
// interpreter's depth, with a line in the log, instead of exhausting the stack.
struct Depth {
    explicit Depth(int& depth) : fDepth(depth) { ++fDepth; }
    ~Depth() { --fDepth; }
    bool TooDeep() const {
        if (fDepth <= CPSimpleScriptRunner::kMaxDepth) return false;
        PlatformLog("page: actions and scripts nested too deep, stopped");
        return true;
    }
    int& fDepth;
};

} // namespace

CPShowView::CPShowView(CPPlateformWindowOwnerSupervisor& supervisor, CPCommandHandler* handler,
                       const CPFileContainer& container, const FSSpec* document, bool visible)
    : CPStandardFunctions(nullptr), CPSimpleScriptRunner(handler, container), CPWindowOwner(supervisor),
      mHandler(handler), mVisible(visible) {
    if (document) mDocument = *document;
    SetTimeLimit(kCPShowViewTimeLimit);
}

bool CPShowView::ReadAll(CPSimpleScriptReader& reader, bool hasOptions, std::vector<ReadOption>& options) {
    std::vector<Option> read;
    const bool end = ReadOptions(reader, hasOptions, read);
    for (const Option& o : read) options.push_back({CPScriptText(o.name), CPScriptText(o.raw), CPScriptText(o.value)});
    return end;
}

void CPShowView::ShowFault(const CPException& error) {
    const unsigned char* text = error.GetErrorStr();
    mFault.assign(reinterpret_cast<const char*>(text + 1), text[0]);
    if (mFault.empty()) mFault = "?";
    PlatformLog("page: " + PlatformMacRomanToUTF8(mFault));
    // Nothing of the page runs any more: no timer, no pending event, no button.
    mPendingEvent = 0;
    mNextTime = 0;
    mHovered = mPressed = nullptr;
    if (mView) mView->Refresh();
}

CPShowView::~CPShowView() {
    mItems.clear();
    if (mView) mView->SetShowView(nullptr);
    if (mWindow) mWindow->SetShowView(nullptr);
}

bool CPShowView::EvaluateFunction(const unsigned char* name, const ParamStack& params, double& result, bool& ok) {
    if (params.count <= 1) {
        const int32_t index = params.count == 0 ? 0 : int32_t(std::trunc(params.params[0]));
        Str255 value;
        if (GetVar(name, nullptr, value, index)) {
            result = CPScriptNumber(CPScriptText(value));
            ok = true;
            return true;
        }
    }
    return CPStandardFunctions::EvaluateFunction(name, params, result, ok);
}

void CPShowView::Show() {
    if (mWindow) mWindow->Show();
    mVisible = true;
}

void CPShowView::Hide() {
    if (mWindow) mWindow->Hide();
    mVisible = false;
}

bool CPShowView::CloseAsked() {
    Hide();
    return false;
}

bool CPShowView::ShowHide(bool show) {
    if (show == mVisible) return false;
    show ? Show() : Hide();
    return true;
}

PlatformRect CPShowView::GetDrawingRect() {
    const PlatformRect screen = PlatformScreenBounds();
    return PlatformRect{0, 0, short(screen.bottom - screen.top), short(screen.right - screen.left)};
}

void CPShowView::SetViewSize(short width, short height) {
    mViewWidth = width;
    mViewHeight = height;
    if (mView) mView->ResizeTo(width, height, true);
}

void CPShowView::GetViewSize(short* width, short* height) const {
    *width = mViewWidth;
    *height = mViewHeight;
}

void CPShowView::SetShowViewWindow(CPShowViewWindow* window) {
    mWindow = window;
    SetWindow(window);
}

std::string CPShowView::Evaluate(const std::string& text) {
    Str255 in, out;
    CPScriptToPascal(text, in);
    EvaluateVar(in, out);
    return CPScriptText(out);
}

void CPShowView::SetVarText(int32_t id, const std::string& name, const std::string& value) {
    SetVar(id, CPScriptPascal(name), CPScriptPascal(value));
}

void CPShowView::ExecuteScript(CPStream* stream, int32_t id) {
    // Run like a named script, so a page handed its script by stream shows it.
    CPSimpleScriptRunner::ExecuteScript(stream, id);
}

// ---------------------------------------------------------------- page commands

bool CPShowView::ExecuteCommand(int32_t id, CPSimpleScriptReader& reader, const unsigned char* command,
                                bool hasOptions, bool* atEnd) {
    const CPFileContainer& container = GetFileContainer();
    if (CPScriptIs(command, "WINDOW"))
        *atEnd = DoSetWindow(reader, hasOptions);
    else if (CPScriptIs(command, "VIEW"))
        *atEnd = DoSetView(reader, hasOptions);
    else if (CPScriptIs(command, "PICT"))
        *atEnd = LoadItem(id, reader, hasOptions, std::make_unique<CPShowViewPictureItem>(this, id, container));
    else if (CPScriptIs(command, "TEXT"))
        *atEnd = LoadItem(id, reader, hasOptions, std::make_unique<CPShowViewTextItem>(this, id));
    else if (CPScriptIs(command, "LIST"))
        *atEnd = LoadItem(id, reader, hasOptions, std::make_unique<CPShowViewListItem>(this, id, container));
    else if (CPScriptIs(command, "STYLE"))
        *atEnd = DoSetStyle(id, reader, hasOptions);
    else if (CPScriptIs(command, "ACTION"))
        *atEnd = DoSetAction(id, reader, hasOptions);
    else if (CPScriptIs(command, "DOACTION"))
        *atEnd = DoDoAction(reader, hasOptions);
    else if (CPScriptIs(command, "DRAW")) {
        std::vector<ReadOption> options;
        *atEnd = ReadAll(reader, hasOptions, options);
    } else
        return false;
    return true;
}

bool CPShowView::DoSetWindow(CPSimpleScriptReader& reader, bool hasOptions) {
    std::vector<ReadOption> options;
    const bool end = ReadAll(reader, hasOptions, options);
    if (options.empty()) return end;
    Rect r{0, 0, 0, 0};
    if (mWindow) mWindow->GetPosition(&r);
    int32_t top = r.top, left = r.left, width = r.right - r.left, height = r.bottom - r.top;
    bool moved = false, zoom = false;
    for (const ReadOption& o : options) {
        const int32_t n = CPScriptNumber(o.value);
        if (o.name == "HPOS") left = n;
        else if (o.name == "HMOVE") left += n;
        else if (o.name == "VPOS") top = n;
        else if (o.name == "VMOVE") top += n;
        else if (o.name == "WIDTH") width = n;
        else if (o.name == "HEIGHT") height = n;
        else if (o.name == "ZOOM") zoom = true;
        else continue;
        moved = moved || o.name != "ZOOM";
    }
    if (moved && mWindow) mWindow->SetPosition(Rect{short(top), short(left), short(top + height), short(left + width)});
    if (zoom && mWindow) mWindow->Zoom(true);
    return end;
}

bool CPShowView::DoSetView(CPSimpleScriptReader& reader, bool hasOptions) {
    std::vector<ReadOption> options;
    const bool end = ReadAll(reader, hasOptions, options);
    short width = mViewWidth, height = mViewHeight;
    if (mView) {
        Rect frame;
        mView->GetFrame(&frame);
        width = short(frame.right - frame.left);
        height = short(frame.bottom - frame.top);
    }
    bool given = false;
    for (const ReadOption& o : options) {
        if (o.name == "WIDTH") width = short(CPScriptNumber(o.value)), given = true;
        if (o.name == "HEIGHT") height = short(CPScriptNumber(o.value)), given = true;
    }
    if (given) SetViewSize(width, height);
    return end;
}

bool CPShowView::LoadItem(int32_t, CPSimpleScriptReader& reader, bool hasOptions,
                          std::unique_ptr<CPShowViewItem> item) {
    std::vector<ReadOption> options;
    const bool end = ReadAll(reader, hasOptions, options);
    for (const ReadOption& o : options) item->SetProperty(o.name, o.raw, o.value);
    CPShowViewItem* added = item.get();
    AddItem(item.release());
    if (mDrawing && mEnv) DrawOne(added, mEnv, mPage, kCPShowViewNormal);
    return end;
}

bool CPShowView::DoSetStyle(int32_t id, CPSimpleScriptReader& reader, bool hasOptions) {
    std::vector<ReadOption> options;
    const bool end = ReadAll(reader, hasOptions, options);
    std::string name, var, text;
    bool named = false, hasVar = false;
    for (const ReadOption& o : options) {
        if (o.name == "NAME") name = o.value, named = true;
        else if (o.name == "VAR") var = o.value, hasVar = true;
        else if (!o.name.empty()) text += o.name + "=" + o.raw + "\t";
    }
    if (hasVar) SetVarText(id, var, name);
    if (named) SetStyle(id, name, CPScriptCut(text, 255));
    return end;
}

bool CPShowView::DoSetAction(int32_t id, CPSimpleScriptReader& reader, bool hasOptions) {
    std::vector<ReadOption> options;
    const bool end = ReadAll(reader, hasOptions, options);
    std::string name, var, text;
    bool named = false, hasVar = false, wait = false, repeat = false;
    uint32_t event = 0;
    int32_t time = 0;
    for (const ReadOption& o : options) {
        if (o.name == "NAME") name = o.value, named = true;
        else if (o.name == "VAR") var = o.value, hasVar = true;
        else if (o.name == "EVENT") event = uint32_t(CPScriptNumber(o.value));
        else if (o.name == "AUTO") wait = wait || o.raw == "WAIT", repeat = repeat || o.raw == "REPEAT";
        else if (o.name == "TIME") time = CPScriptNumber(o.value);
        else if (o.name == "TYPE" || o.name == "VARNAME" || o.name == "DRAW") text += o.name + "=" + o.value + "\t";
        else if (!o.name.empty()) text += o.name + "=" + o.raw + "\t";
    }
    if (hasVar) SetVarText(id, var, name);
    const uint32_t now = CPGetDate();
    uint32_t next = 0, interval = uint32_t(time);
    if (wait) {
        next = now + uint32_t(time);
        interval = 0;
    } else if (repeat && time > 0) {
        next = now;
    }
    if (named) SetAction(id, name, CPScriptCut(text, 255), event, next, interval);
    return end;
}

bool CPShowView::DoDoAction(CPSimpleScriptReader& reader, bool hasOptions) {
    std::vector<ReadOption> options;
    const bool end = ReadAll(reader, hasOptions, options);
    for (auto it = options.rbegin(); it != options.rend(); ++it)
        if (it->name == "ACTION") {
            RunNamed(it->value);
            break;
        }
    return end;
}

void CPShowView::RunNamed(const std::string& name) {
    int32_t id = 0;
    std::string text;
    if (GetAction(name, &id, &text)) DoAction(id, text);
}

bool CPShowView::DoScript(int32_t, CPSimpleScriptReader& reader, bool hasOptions) {
    std::vector<ReadOption> options;
    const bool end = ReadAll(reader, hasOptions, options);
    CPFileContainer container = GetFileContainer();
    std::string script, action;
    for (const ReadOption& o : options) {
        if (o.name == "FOLDER") container = CPShowViewItem::ResolveFolders(container, o.value);
        else if (o.name == "SCRIPT") script = o.value;
        else if (o.name == "DO") action = o.value;
    }
    Depth depth(mDepth);
    if (depth.TooDeep()) return end;
    if (!script.empty()) {
        if (script.find('/') != std::string::npos || script == "..")
            throw CPException(kBdNamErr, CPScriptPascal(script));
        CPSimpleScriptRef source(container, CPScriptPascal(script));
        CPSimpleScriptRunner::ExecuteScript(source);
    }
    if (!action.empty()) RunNamed(action);
    return end;
}

bool CPShowView::DoCmd(int32_t, uint32_t command) {
    if (IsFromOutside() &&
        std::find(std::begin(kCPShowViewOutsideCommands), std::end(kCPShowViewOutsideCommands), command) ==
            std::end(kCPShowViewOutsideCommands)) {
        PlatformLog("page: command " + std::to_string(command) + " refused to a page from the web");
        return false;
    }
    // The application's work (opening a group, its dialogs) is not the page's time.
    Untimed application(*this);
    return mHandler && mHandler->ExecuteCommand(command);
}

bool CPShowView::DoReturn(int32_t id) {
    for (long i = GetNbOfItems(); i >= 1; --i)
        if (GetItem(i)->GetScriptID() == id) RemoveItem(i);
    std::erase_if(mActions, [id](const ShowViewAction& a) { return a.scriptID == id; });
    std::erase_if(mStyles, [id](const ShowViewStyle& s) { return s.scriptID == id; });
    return CPSimpleScriptRunner::DoReturn(id);
}

bool CPShowView::DoReturn() {
    mHovered = mPressed = nullptr;
    mItems.clear();
    mActions.clear();
    mStyles.clear();
    return CPSimpleScriptRunner::DoReturn();
}

// ---------------------------------------------------------------- items, actions, styles

bool CPShowView::FindItem(const std::string& name, CPShowViewItem** item) {
    for (const auto& i : mItems)
        if (i->GetName() == name) {
            *item = i.get();
            return true;
        }
    return false;
}

long CPShowView::AddItem(CPShowViewItem* item) {
    mItems.emplace_back(item);
    return long(mItems.size());
}

void CPShowView::RemoveItem(long index) {
    if (index < 1 || index > GetNbOfItems()) return;
    CPShowViewItem* item = GetItem(index);
    if (mHovered == item) mHovered = nullptr;
    if (mPressed == item) mPressed = nullptr;
    mItems.erase(mItems.begin() + (index - 1));
}

bool CPShowView::GetAction(const std::string& name, int32_t* id, std::string* text) const {
    for (auto it = mActions.rbegin(); it != mActions.rend(); ++it)
        if (CPScriptSame(it->name, name)) {
            *id = it->scriptID;
            *text = it->text;
            return true;
        }
    return false;
}

bool CPShowView::SetAction(int32_t id, const std::string& name, const std::string& text, uint32_t event,
                           uint32_t nextTime, uint32_t interval) {
    if (nextTime != 0 && (mNextTime == 0 || mNextTime > nextTime)) mNextTime = nextTime;
    for (auto it = mActions.rbegin(); it != mActions.rend(); ++it)
        if (it->scriptID == id && CPScriptSame(it->name, name)) {
            it->text = text;
            it->event = event;
            it->nextTime = nextTime;
            it->interval = interval;
            return true;
        }
    mActions.push_back({id, CPScriptCut(name, 32), text, event, nextTime, interval});
    return false;
}

bool CPShowView::GetStyle(const std::string& name, int32_t* id, std::string* text) const {
    for (auto it = mStyles.rbegin(); it != mStyles.rend(); ++it)
        if (CPScriptSame(it->name, name)) {
            *id = it->scriptID;
            *text = it->text;
            return true;
        }
    return false;
}

bool CPShowView::SetStyle(int32_t id, const std::string& name, const std::string& text) {
    for (auto it = mStyles.rbegin(); it != mStyles.rend(); ++it)
        if (it->scriptID == id && CPScriptSame(it->name, name)) {
            it->text = text;
            return true;
        }
    mStyles.push_back({id, CPScriptCut(name, 32), text});
    return false;
}

bool CPShowView::GetColor(const std::string& text, RGBColor* color) {
    return CPScriptColor(text, color, 0xCCCC);
}

void CPShowView::GetTextStyle(const std::string& style, short mode, short* font, short* size, unsigned char* face,
                              RGBColor* color, short* shadow) {
    for (const auto& [key, raw] : Pairs(style)) {
        const std::string value = Evaluate(raw);
        Str255 name;
        CPScriptToPascal(value, name);
        if (CPScriptSame(key, "FONT")) *font = CPImpGetTextFont(name);
        else if (CPScriptSame(key, "SIZE")) *size = short(CPScriptNumber(value));
        else if (key == "FACE") *face = CPScriptFace(value);
        else if (key == "COLOR" && mode == kCPShowViewNormal) GetColor(value, color);
        else if (CPScriptSame(key, "HILITED") && mode == kCPShowViewHilited) GetColor(value, color);
        else if (CPScriptSame(key, "PUSHED") && mode == kCPShowViewPushed) GetColor(value, color);
        else if (CPScriptSame(key, "SHADOW")) *shadow = short(CPScriptNumber(value));
    }
}

void CPShowView::GetListStyle(const std::string& style, short, ListStyle* out) {
    for (const auto& [key, raw] : Pairs(style)) {
        const std::string value = Evaluate(raw);
        Str255 name;
        CPScriptToPascal(value, name);
        const short n = short(CPScriptNumber(value));
        if (CPScriptSame(key, "HPICT")) out->pictH = n;
        else if (CPScriptSame(key, "VPICT")) out->pictV = n;
        else if (CPScriptSame(key, "HTEXT")) out->textH = n;
        else if (CPScriptSame(key, "SPACE")) out->space = n;
        else if (CPScriptSame(key, "XSPACE")) out->extraSpace = n;
        else if (CPScriptSame(key, "FONT")) out->font = CPImpGetTextFont(name);
        else if (CPScriptSame(key, "SIZE")) out->size = n;
        else if (CPScriptSame(key, "MODE")) out->drawMode = CPScriptSame(value, "TRANSPARENT") ? 36 : 0;
        else if (key == "FACE") out->face = CPScriptFace(value);
        else if (key == "COLOR") GetColor(value, &out->color);
        else if (key == "HCOLOR") GetColor(value, &out->hilite);
        else if (key == "PCOLOR") GetColor(value, &out->pushed);
    }
}

// ---------------------------------------------------------------- actions

bool CPShowView::OpenPageFile(const FSSpec& file) {
    const std::string path = PlatformSpecPath(file);
    if (PlatformKindOfPath(path) != PlatformPathKind::File) return false;
    // A page opens documents, never a program.
    if (CPIsProgramFile(file)) {
        PlatformLog("page: " + path + " is a program, not opened");
        return false;
    }
    return CPOpenFile(file, false);
}

bool CPShowView::DoAction(int32_t id, const std::string& text) {
    Depth depth(mDepth);
    if (depth.TooDeep()) return false;
    std::string type, varName, value, formula, script, open, action, keyword, folderRaw, folderValue;
    bool hasDraw = false, draw = false, hasFolder = false;
    int32_t cmd = 0, help = 0, helpID = 0;
    std::vector<CPSimpleScriptCallBackParam> params;
    for (const auto& [name, written] : Pairs(text)) {
        std::string v = written;
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        const std::string evaluated = Evaluate(v);
        CPSimpleScriptCallBackParam param;
        CPScriptToPascal(name, param.name);
        CPScriptToPascal(evaluated, param.value);
        params.push_back(param);
        if (name == "TYPE") type = v;
        else if (name == "VARNAME") varName = v;
        else if (name == "VALUE" || name == "URL") value = evaluated;
        else if (name == "FORMULA") formula = evaluated;
        else if (name == "SCRIPT") script = evaluated;
        else if (name == "OPEN") open = evaluated;
        else if (name == "ACTION") action = evaluated;
        else if (name == "CMD") cmd = CPScriptNumber(evaluated);
        else if (name == "DRAW") hasDraw = true, draw = v == "TRUE";
        else if (name == "FOLDER") hasFolder = true, folderRaw = v, folderValue = evaluated;
        else if (name == "HELP") help = CPScriptNumber(evaluated);
        else if (name == "HELP_ID") helpID = CPScriptNumber(evaluated);
        else if (name == "HELP_KEYWORD") keyword = evaluated;
    }
    CPFileContainer folder = GetFileContainer();
    if (hasFolder) {
        FSSpec special;
        folder = GetSpecialFolder(CPScriptPascal(folderRaw), &special)
                     ? CPFileContainer(special)
                     : CPShowViewItem::ResolveFolders(folder, folderValue);
    }
    if (hasDraw) mDrawing = draw;
    if (type == "SET" && !varName.empty()) {
        double result = 0;
        int16_t error = 0, position = 0, length = 0;
        if (!formula.empty() && CPEvaluateFormule(CPScriptPascal(formula), this, result, error, position, length)) {
            SetVarText(id, varName, std::to_string(int64_t(std::trunc(result))));
        } else if (!value.empty()) {
            Str255 existing;
            SetVarText(id, varName,
                       GetVar(CPScriptPascal(value), nullptr, existing, 0) ? CPScriptText(existing) : value);
        }
    } else if (type == "CALLBACK") {
        CallBack(params);
    } else if (type == "WEB" && !value.empty()) {
        CPDisplayWebBrowser(CPScriptPascal(value));
    } else if (type == "MAIL" && !value.empty()) {
        CPMakeNewMail(CPScriptPascal(value));
    } else if (type == "RETURN") {
        if (cmd != 0) DoCmd(id, uint32_t(cmd));
        cmd = 0;
        DoReturn(id);
    }
    if (cmd != 0) DoCmd(id, uint32_t(cmd));
    if (!script.empty() && script.find('/') == std::string::npos && script != "..") {
        CPSimpleScriptRef source(folder, CPScriptPascal(script));
        CPSimpleScriptRunner::ExecuteScript(source);
    }
    FSSpec file;
    if (!open.empty() && open.find('/') == std::string::npos && open != ".." &&
        folder.GetSubFileSpec(CPScriptPascal(open), &file))
        OpenPageFile(file);
    if (help > 0)
        CPDisplayApplicationHelp(mDocument.name, help);
    else if (helpID > 0)
        CPDisplayApplicationHelpByID(mDocument.name, helpID);
    else if (!keyword.empty())
        CPDisplayApplicationHelpByKeyword(mDocument.name, CPScriptPascal(keyword));
    if (!action.empty()) RunNamed(action);
    return true;
}

// ---------------------------------------------------------------- events and timers

void CPShowView::OnEvent(int32_t event, bool deferred) {
    if (deferred)
        mPendingEvent = event;
    else
        OnEvent(event);
}

void CPShowView::OnEvent(int32_t event) {
    if (event == 0 || !mFault.empty()) return;
    // Copies: an action may define or remove actions.
    const std::vector<ShowViewAction> actions = mActions;
    try {
        for (auto it = actions.rbegin(); it != actions.rend(); ++it)
            if (it->event == uint32_t(event)) DoAction(it->scriptID, it->text);
    } catch (const CPException& e) {
        ShowFault(e);
    }
}

bool CPShowView::Timer() {
    if (!mFault.empty()) return false;
    try {
        return RunTimers();
    } catch (const CPException& e) {
        ShowFault(e);
        return true;
    }
}

bool CPShowView::RunTimers() {
    const uint32_t now = CPGetDate();
    if (mPendingEvent != 0) {
        const int32_t event = mPendingEvent;
        mPendingEvent = 0;
        OnEvent(event);
        return true;
    }
    if (mNextTime == 0 || mNextTime >= now) return false;
    mNextTime = 0;
    for (size_t i = 0; i < mActions.size(); ++i) {
        ShowViewAction& a = mActions[i];
        if (a.nextTime == 0) continue;
        if (now >= a.nextTime) {
            a.nextTime = a.interval ? a.nextTime + a.interval : 0;
            const ShowViewAction run = a;
            DoAction(run.scriptID, run.text);
            // The action may have changed the list.
            if (i >= mActions.size()) break;
            if (mActions[i].nextTime == 0 || now >= mActions[i].nextTime) continue;
        }
        if (mNextTime == 0 || mNextTime > mActions[i].nextTime) mNextTime = mActions[i].nextTime;
    }
    return true;
}

// ---------------------------------------------------------------- pointer and drawing

void CPShowView::DrawOne(CPShowViewItem* item, CPGraphicEnv* env, Rect r, short mode) {
    if (env) item->Draw(env, r, r, mode);
}

void CPShowView::Draw(CPGraphicEnv* env, Rect page, Rect clip) {
    mDrawing = true;
    mPage = page;
    mEnv = env;
    // The whole page is drawn again at each refresh: the buttons under the pointer
    // and under the pressed mouse keep their look.
    for (size_t i = 0; i < mItems.size() && mFault.empty(); ++i) {
        CPShowViewItem* item = mItems[i].get();
        const short mode = item == mPressed ? kCPShowViewPushed : item == mHovered ? kCPShowViewHilited : kCPShowViewNormal;
        item->Draw(env, page, clip, mode);
    }
    if (mFault.empty() || !env) return;
    // A page stopped by an error shows it alone, in the middle.
    env->SetForeColor(kCPWhiteColor);
    env->PaintRect(page);
    env->SetForeColor(kCPBlackColor);
    env->SetTextStyle(0, 12, 0, 0);
    Str255 text;
    CPScriptToPascal(mFault, text);
    const short middle = short((page.top + page.bottom) / 2);
    env->DrawJustifString(kCPHJustifCenter, short(page.left + 20), short(page.right - 20), kCPVJustifCenter, short(middle - 20),
                          short(middle + 20), text);
}

void CPShowView::MouseDown(CPGraphicEnv* env, Rect r, short h, short v) {
    if (!mFault.empty()) return;
    for (auto it = mItems.rbegin(); it != mItems.rend(); ++it)
        if ((*it)->MouseInside(env, r, h, v) && (*it)->IsButton()) {
            mPressed = it->get();
            mDrawing = true;
            DrawOne(mPressed, env, r, kCPShowViewPushed);
            return;
        }
    if (mPressed) {
        mDrawing = true;
        DrawOne(mPressed, env, r, kCPShowViewPushed);
    }
}

void CPShowView::MouseOver(CPGraphicEnv* env, Rect r, short h, short v) {
    if (mPressed || !mFault.empty()) return;
    CPShowViewItem* previous = mHovered;
    mHovered = nullptr;
    for (auto it = mItems.rbegin(); it != mItems.rend() && !mHovered; ++it)
        if ((*it)->MouseInside(env, r, h, v) && (*it)->IsButton()) mHovered = it->get();
    if (!mDrawing) return;
    if (previous && previous != mHovered) DrawOne(previous, env, r, kCPShowViewNormal);
    if (mHovered && mHovered != previous) DrawOne(mHovered, env, r, kCPShowViewHilited);
}

void CPShowView::MouseUp(CPGraphicEnv* env, Rect r, short, short) {
    if (!mPressed) return;
    mDrawing = true;
    if (mHovered && mHovered != mPressed) {
        DrawOne(mHovered, env, r, kCPShowViewNormal);
        mHovered = nullptr;
    } else {
        DrawOne(mPressed, env, r, kCPShowViewNormal);
    }
    CPShowViewItem* pressed = mPressed;
    mPressed = nullptr;
    try {
        pressed->DoAction();
    } catch (const CPException& e) {
        ShowFault(e);
    }
}

bool CPShowView::GetHelp(CPGraphicEnv* env, Rect r, short h, short v, unsigned char* text, Rect* help, bool* flag) {
    if (!mFault.empty()) return false;
    for (auto it = mItems.rbegin(); it != mItems.rend(); ++it)
        if ((*it)->MouseInside(env, r, h, v)) return (*it)->GetHelp(text, help, flag);
    return false;
}

// ---------------------------------------------------------------- window and view

CPShowViewWindow::CPShowViewWindow(CPShowView* page, const unsigned char* title, CPWindowPos* position)
    : CPWindow(page, kCPDocumentWindow, title, kCPWindowClosable, position), mPage(page) {
    if (page) page->SetShowViewWindow(this);
}

CPShowViewWindow::~CPShowViewWindow() {
    if (mPage) mPage->SetShowViewWindow(nullptr);
}

void CPShowViewWindow::SetShowView(CPShowView* page) {
    mPage = page;
    if (page) page->SetShowViewWindow(this);
}

CPShowViewView::CPShowViewView(CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width,
                               long height, long resizing)
    : CPView(window, parent, id, left, top, width, height, resizing) {
    StartIdleTime(6);
}

CPShowViewView::~CPShowViewView() {
    StopIdleTime();
    if (mPage) mPage->SetShowViewView(nullptr);
}

void CPShowViewView::SetShowView(CPShowView* page) {
    mPage = page;
    if (page) page->SetShowViewView(this);
}

void CPShowViewView::DrawContents(CPGraphicEnv* env, Rect r, Rect clip) {
    env->SetForeColor(kCPWhiteColor);
    env->PaintRect(r);
    env->SetForeColor(kCPBlackColor);
    if (mPage) mPage->Draw(env, r, clip);
}

bool CPShowViewView::ClickInside(CPGraphicEnv* env, Point where, short, short, short) {
    if (!mPage) return false;
    Rect frame{0, 0, GetHeight(), GetWidth()};
    mPage->MouseDown(env, frame, where.h, where.v);
    Point now = where;
    while (CPButtonStillDown()) {
        CPGetMousePos(&now);
        mPage->MouseOver(env, frame, now.h, now.v);
    }
    CPGetMousePos(&now);
    mPage->MouseUp(env, frame, now.h, now.v);
    Refresh();
    return true;
}

bool CPShowViewView::UpdateCursor(Point where, Rect* valid) {
    if (!mPage) return false;
    Rect frame{0, 0, GetHeight(), GetWidth()};
    mPage->MouseOver(nullptr, frame, where.h, where.v);
    Refresh();
    if (valid) *valid = Rect{where.v, where.h, short(where.v + 1), short(where.h + 1)};
    return true;
}

bool CPShowViewView::GetHelpTag(Point where, unsigned char* text, Rect* r, bool flag) {
    if (!mPage) return false;
    Rect frame{0, 0, GetHeight(), GetWidth()};
    bool f = flag;
    return mPage->GetHelp(nullptr, frame, where.h, where.v, text, r, &f);
}

void CPShowViewView::SpendIdleTime() {
    if (mPage && mPage->Timer()) Refresh();
}
