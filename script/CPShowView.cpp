#include "script/CPShowView.h"

#include "core/CPFiles.h"
#include "core/CPFilesPack.h"
#include "core/CPString.h"
#include "platform/System.h"

namespace {

std::string Key(const unsigned char* p) {
    return p ? std::string(reinterpret_cast<const char*>(p + 1), p[0]) : std::string();
}

} // namespace

void CPSimpleScriptRunner::SetVar(const unsigned char* name, const unsigned char* value) {
    mVars[Key(name)] = Key(value);
}

bool CPSimpleScriptRunner::GetVar(const unsigned char* name, unsigned char* value) const {
    value[0] = 0;
    const auto found = mVars.find(Key(name));
    if (found == mVars.end() || found->second.empty()) return false;
    CPStrCopy(CPString(found->second.c_str()), value);
    return true;
}

bool CPSimpleScriptRunner::ExecuteScript(const unsigned char*) {
    return false;
}

CPShowView::CPShowView(CPPane* supervisor, CPCommandHandler* handler, const FSSpec& folder, bool, const FSSpec*,
                       bool)
    : mSupervisor(supervisor), mHandler(handler), mFolder(folder) {}

CPShowView::CPShowView(CPPane* supervisor, CPCommandHandler* handler, CPFilesPack* files, bool, const FSSpec*,
                       bool)
    : mSupervisor(supervisor), mHandler(handler), mFiles(files) {}

bool CPShowView::SystemIsCompatible() {
    return false;
}

PlatformRect CPShowView::GetDrawingRect() {
    return PlatformScreenBounds();
}

void CPShowView::Show() {
    mVisible = true;
}

void CPShowView::Hide() {
    mVisible = false;
}

bool CPShowView::ShowHide(bool visible) {
    if (visible == mVisible) return false;
    if (visible)
        Show();
    else
        Hide();
    return true;
}

void CPShowView::OnEvent(int32_t) {}

bool CPShowView::DoCmd(const unsigned char*, uint32_t) {
    return false;
}

bool CPShowView::HasPageItem(const unsigned char* name) {
    if (!name || name[0] == 0) return false;
    if (mFiles) return mFiles->SubItemExists(0, name);
    FSSpec item;
    return CPGetSubDirectory(mFolder, name, &item);
}
