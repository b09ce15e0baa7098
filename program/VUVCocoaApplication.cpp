#include "VUVCocoaApplication.h"

#include "cocoa/CocoaMenuBar.h"
#include "core/CPString.h"
#include "mainwindow/VUVMainWindow.h"
#include "platform/MacRoman.h"
#include "platform/System.h"
#include "platform/kit/PlatformMenu.h"
#include "platform/toolbox/PlatformMenus.h"
#include "program/VUVInstallWindows.h"
#include "ui/CPMenuBar.h"
#include "ui/CPWebView.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace {

enum : short { kEditMenu = 131, kDisplayMenuResource = 134 };

}  // namespace

VUVCocoaApplication::VUVCocoaApplication(const std::string& applicationFolder)
    : VUV3Container(applicationFolder),
      mHelpViewer(*this, [this](const unsigned char* book, const unsigned char* name, FSSpec* file) {
          return FindHelpFile(book, name, file);
      }) {
    // The dialogs and menu items the documents reach from below.
    VUVInstallWindows();
    VUVInstallApplication({&mClipboard, &mHelpViewer, &mGraphMaker});
    // The program's help book: its pages beside it (see FindHelpFile).
    PlatformSetBundleValue("CFBundleHelpBookName", "Aide de Kambrio");
}

VUVCocoaApplication::~VUVCocoaApplication() {
    PlatformMenuBar::Shared().SetWindowsMenu(nullptr);
    // The main windows go first, while the documents they show are still open.
    while (!GetMainWindows().empty()) {
        CPWindowOwner* window = GetMainWindows().front();
        window->KillWindowOnDelete(true);
        delete window; // leaves the list
    }
    VUVUninstallApplication();
    PlatformSetBundleValue("CFBundleHelpBookName", std::nullopt);
    CPWebView::SetCommandPageFolders({});
}

void VUVCocoaApplication::Startup() {
    // The menu bar's first three menus take the items and titles of the file, help and
    // display menu resources.
    CPMenuBar menuBar;
    for (const auto& [menuId, resourceId] : {std::pair<int32_t, short>{1, 129}, {2, 130}, {3, kDisplayMenuResource}}) {
        int32_t menu = 0;
        if (!menuBar.GetMenuByID(menuId, &menu) || !menuBar.SetMenuItems(menu, resourceId)) continue;
        if (const auto resource = PlatformReadMenuResource(resourceId); resource && !resource->title.empty()) {
            std::string title(1, char(std::min<size_t>(resource->title.size(), 255)));
            title += resource->title.substr(0, 255);
            menuBar.SetMenuTitle(menu, reinterpret_cast<const unsigned char*>(title.data()));
        }
    }
    // The edit menu stays in the bar, before the display menu: whatever has the focus
    // takes its commands (a register or a detail window uses it rather than add its own).
    int32_t edit = 0;
    if (!menuBar.GetMenuByID(kEditMenu, &edit)) menuBar.InsertMenu(kEditMenu, kEditMenu, 3);
    // The kit keeps the window menu (menu 4): reduce, bring all to front, the windows.
    int32_t windows = 0;
    if (menuBar.GetMenuByID(4, &windows))
        PlatformMenuBar::Shared().SetWindowsMenu(CocoaMenuBar::sharedManager().menuOfRef(windows));
    IContainer();
    if (GetMainWindows().empty()) new VUVMainWindow(*this, *this); // owned through the list
    VUV3Container::Startup();
    // Call-back links run commands only from the program's own pages: those beside it
    // and those of its help.
    std::vector<std::string> folders{ApplicationFolder()};
    FSSpec help;
    if (GetHTMLFile(CPString("index.html"), &help)) folders.push_back(help.folder);
    CPWebView::SetCommandPageFolders(std::move(folders));
}

bool VUVCocoaApplication::FindHelpFile(const unsigned char* book, const unsigned char* name, FSSpec* file) {
    if (!book || book[0] == 0) return GetHTMLFile(name, file);
    const std::string bookName = PlatformMacRomanToUTF8(std::string_view(reinterpret_cast<const char*>(book + 1), book[0]));
    // A name, never a path out of the application's folder.
    if (bookName.find('/') != std::string::npos || bookName == "." || bookName == ".." || ApplicationFolder().empty())
        return false;
    std::string folder = ApplicationFolder() + "/" + bookName;
    std::error_code ec;
    if (std::filesystem::is_directory(folder + "/Contents/Resources/French.lproj", ec))
        folder += "/Contents/Resources/French.lproj";
    if (!std::filesystem::is_directory(folder, ec)) return false;
    return PlatformMakeSpec(folder, name, file) == 0;
}

VUVMainWindow* VUVCocoaApplication::DoUserNewMainWindow() {
    auto* window = new VUVMainWindow(*this, *this); // owned through the list
    window->SetContext();
    return window;
}

VUVMainWindow* VUVCocoaApplication::GetFirstMainWindow() const {
    return GetMainWindows().empty() ? nullptr : dynamic_cast<VUVMainWindow*>(GetMainWindows().front());
}

bool VUVCocoaApplication::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    if (command != kVUVNewMainWindowCommand) return VUV3Container::GetCommandState(command, enabled, checked);
    if (enabled) *enabled = true;
    if (checked) *checked = false;
    return true;
}

bool VUVCocoaApplication::DoCommand(uint32_t command) {
    if (command != kVUVNewMainWindowCommand) return VUV3Container::DoCommand(command);
    DoUserNewMainWindow();
    return true;
}

void VUVCocoaApplication::ChangeUserPreferences(const FSSpec& file, bool remember) {
    if (GetMainWindows().empty()) DoUserNewMainWindow();
    VUV3Container::ChangeUserPreferences(file, remember);
}

bool VUVCocoaApplication::OpenCompte(const FSSpec& file, VUVUserCompteServices** account, bool toFront, bool repair) {
    const bool opened = VUV3Container::OpenCompte(file, account, toFront, repair);
    if (opened && GetMainWindows().empty()) DoUserNewMainWindow();
    return opened;
}
