#include "script/CPShowView.h"

#include "core/CPFiles.h"
#include "core/CPFilesPack.h"
#include "core/CPString.h"
#include "platform/System.h"

CPShowView::CPShowView(CPPane* supervisor, CPCommandHandler* handler, const FSSpec& folder, bool, const FSSpec*,
                       bool)
    : mSupervisor(supervisor), mHandler(handler), mFolder(folder), mRunner(handler, CPFileContainer(folder)) {}

CPShowView::CPShowView(CPPane* supervisor, CPCommandHandler* handler, CPFilesPack* files, bool, const FSSpec*,
                       bool)
    : mSupervisor(supervisor), mHandler(handler), mFiles(files), mRunner(handler, CPFileContainer(files, 0)) {}

bool CPShowView::ExecutePageScript(const unsigned char*) {
    return false;
}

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
