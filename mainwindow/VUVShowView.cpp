#include "mainwindow/VUVShowView.h"

#include "app/VUVContainer.h"
#include "app/VUVGlobalPreferences.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "platform/System.h"

#include <algorithm>
#include <memory>
#include <string>

VUVShowView* gShowView = nullptr;

namespace {

enum : short { kAlertList = 351, kScreenTooSmallIndex = 29, kNotCompatibleIndex = 30 };
enum : short { kShowViewStrings = 351, kShowViewTitleIndex = 39 };

// The frames and lists of the page, for screens from 1024 and from 800 pixels wide.
struct Layout {
    const char* screenSize;
    int topFramePos, topTileWidth, rightFrameWidth, leftFramePos, bottomLeftPos, bottomLeftTileHeight;
    int listFrameH, listFrameV, listItemsH, listItemsV;
    int contentWidth, contentHeight, contentMinTop;
};
constexpr Layout kLarge{"1024x768", 814, 60, 150, 120, 519, 54, 20, 130, 30, 140, 480, 350, 140};
constexpr Layout kSmall{"800x600", 611, 45, 113, 90, 465, 41, 14, 98, 19, 108, 460, 390, 100};

// Tiles needed to cover a length, at least one.
int Tiles(int length, int tile) {
    return length <= 0 ? 1 : std::max(1, (length + tile - 1) / tile);
}

void Set(CPSimpleScriptRunner& runner, const char* name, const std::string& value) {
    runner.SetVar(0, CPString(name), CPString(value.c_str()));
}
void Set(CPSimpleScriptRunner& runner, const char* name, int value) {
    Set(runner, name, std::to_string(value));
}

} // namespace

VUVShowView::VUVShowView(CPPlateformWindowOwnerSupervisor& supervisor, const FSSpec& folder, const FSSpec* file)
    : CPShowView(supervisor, gContainer, CPFileContainer(folder), file, false) {}

VUVShowView::VUVShowView(CPPlateformWindowOwnerSupervisor& supervisor, CPFilesPack* files, const FSSpec* file)
    : CPShowView(supervisor, gContainer, CPFileContainer(files, 0), file, false) {}

bool VUVShowView::HasPageItem(const unsigned char* name) const {
    return name && name[0] != 0 && GetFileContainer().SubItemExists(name);
}

VUVShowView::~VUVShowView() {
    mOwnView.reset();
    mOwnWindow.reset();
    if (!gGlobalPrefs) return;
    gGlobalPrefs->SetShowViewEnabled(IsVisible());
    Str255 theme = {};
    if (GetScriptRunner().GetVar(CPString("STYLE"), nullptr, theme) && theme[0])
        gGlobalPrefs->SetShowViewTheme(theme);
}

bool VUVShowView::Install() {
    const bool enabled = !gGlobalPrefs || gGlobalPrefs->GetShowViewEnabled();
    const PlatformRect rect = GetDrawingRect();
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    const bool compatible = SystemIsCompatible();
    if (!compatible || width < 800) {
        if (enabled) CPAlertDialog(kAlertList, compatible ? kScreenTooSmallIndex : kNotCompatibleIndex);
        if (gGlobalPrefs) gGlobalPrefs->SetShowViewEnabled(false);
        return false;
    }
    const Layout& l = width > 1023 ? kLarge : kSmall;
    CPSimpleScriptRunner& script = GetScriptRunner();
    Set(script, "SCREEN_SIZE", l.screenSize);
    mCanBeEnabled = true;

    Set(script, "PLATEFORME", "Mac");
    Set(script, "CMD_NEW", 2);
    Set(script, "CMD_OPEN", 3);
    Set(script, "CMD_CLOSE", 4);
    Set(script, "CMD_SAVE", 5);
    Set(script, "CMD_PAGESETUP", 8);
    Set(script, "CMD_PRINT", 9);
    Set(script, "CMD_QUIT", 10);
    Set(script, "FRAME_TM_POS", l.topFramePos);
    Set(script, "FRAME_TM_NBR", Tiles(width - l.topFramePos - l.rightFrameWidth, l.topTileWidth));
    Set(script, "FRAME_TR_POS", width - l.rightFrameWidth);
    Set(script, "FRAME_LM_POS", l.leftFramePos);
    Set(script, "FRAME_LB_POS", l.bottomLeftPos + l.leftFramePos);
    Set(script, "FRAME_LB_NBR", Tiles(height - l.bottomLeftPos - l.leftFramePos, l.bottomLeftTileHeight));
    Set(script, "LIST_FRAME_H", l.listFrameH);
    Set(script, "LIST_FRAME_V", l.listFrameV);
    Set(script, "LIST_ITEMS_H", l.listItemsH);
    Set(script, "LIST_ITEMS_V", l.listItemsV);
    Set(script, "CONTENT_LEFT", (width - l.contentWidth) / 2);
    Set(script, "CONTENT_TOP", std::max(l.contentMinTop, (height - l.contentHeight) / 2));
    Str255 theme = {};
    if (!gGlobalPrefs || !gGlobalPrefs->GetShowViewTheme(theme) || !HasPageItem(theme))
        CPStrCopy(CPString("Indigo"), theme);
    script.SetVar(0, CPString("STYLE"), theme);

    // A page without its start script shows nothing worth showing.
    const CPString start("Script.SVS");
    if (!HasPageItem(start)) return false;
    if (!GetShowViewWindow()) {
        // The page's window covers the screen; its script may move and size it.
        CPWindowPos position{rect};
        mOwnWindow = std::make_unique<CPShowViewWindow>(this, CPString(kShowViewStrings, kShowViewTitleIndex), &position);
        mOwnView = std::make_unique<CPShowViewView>(mOwnWindow.get(), nullptr, 1, 0, 0, -1, -1, 0);
        mOwnView->SetShowView(this);
    }
    try {
        ExecuteScript(start);
    } catch (const CPException& e) {
        // A start script over its bounds leaves its error on the page; the program goes on.
        ShowFault(e);
    }
    ShowHide(enabled);
    return true;
}

void VUVShowView::OnEvent(int32_t event, bool store) {
    mLastEvent = int16_t(event);
    if (store) {
        mStoredEvent = event;
        return;
    }
    CPShowView::OnEvent(event);
}

void VUVShowView::Show() {
    CPShowView::Show();
    CPShowView::OnEvent(mLastEvent);
}

bool VUVShowView::DoCmd(int32_t id, uint32_t command) {
    if (command >= 2900 && command <= 2902) {
        Untimed application(*this);
        return gContainer && gContainer->ExecuteCommand(command);
    }
    return CPShowView::DoCmd(id, command);
}

bool VUVOpenShowView(CPPlateformWindowOwnerSupervisor& supervisor, const FSSpec& folder) {
    if (gShowView) return false;
    auto page = std::make_unique<VUVShowView>(supervisor, folder, nullptr);
    if (!page->Install()) return false;
    gShowView = page.release();
    return true;
}

void VUVCloseShowView() {
    delete gShowView;
    gShowView = nullptr;
}

bool VUVShowViewCanShow(bool* visible) {
    if (!gShowView || !gShowView->CanBeEnabled()) return false;
    if (visible) *visible = gShowView->IsVisible();
    return true;
}

bool VUVShowShowView(bool show) {
    if (!gShowView) return false;
    gShowView->ShowHide(show);
    return true;
}
