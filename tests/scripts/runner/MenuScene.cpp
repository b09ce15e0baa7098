// The menu bar through the responder chain: a focused journal view that knows Copy, a
// window owner that knows the account's commands (one of whose validations fails),
// key equivalents taken by the menu bar before the views, and a confirmation panel
// answered by Return and Escape.
#include "Scenes.h"

#include "core/CPException.h"
#include "core/CPString.h"
#include "platform/Files.h"
#include "platform/MacRoman.h"
#include "platform/Preferences.h"
#include "platform/kit/PlatformMenu.h"
#include "platform/wm/PlatformPasteboard.h"
#include "platform/wm/PlatformWindow.h"
#include "cocoa/CocoaWindowController.h"
#include "ui/CPDialogs.h"
#include "ui/CPMenuBar.h"
#include "ui/CPWindow.h"
#include "ui/CPWindowOwner.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

enum : uint32_t { kCopy = 13, kMark = 2005, kReconcile = 2006, kDelete = 2010, kConfirm = 2020 };

// Shows what happened; knows Copy while it has the focus.
class Journal : public PlatformView {
public:
    explicit Journal(PlatformFRect frame) : PlatformView(frame) { SetIdentifier("journal"); }
    std::string ClassName() const override { return "Journal"; }
    std::string DumpValue() const override { return text; }
    bool AcceptsFirstResponder() const override { return true; }
    void Draw(PlatformCGContext& c, PlatformFRect) override {
        c.SetRGBFillColor({0.93f, 0.95f, 1, 1});
        c.FillRect(PlatformMakeRect(0, 0, Frame().size.width, Frame().size.height));
        c.SetRGBFillColor({0.1f, 0.1f, 0.1f, 1});
        c.SetTextMatrix({1, 0, 0, -1, 0, 0});  // upright in the flipped view
        c.SetTextPosition(8, 20);
        c.ShowText(PlatformTextStyle{}, text);
    }
    std::optional<bool> Validate(PlatformMenuItem& item) override {
        if (item.Tag() != int32_t(kCopy)) return std::nullopt;
        return !text.empty();
    }
    bool MenuAction(PlatformMenuItem& item) override {
        if (item.Tag() != int32_t(kCopy)) return false;
        PlatformPasteboard::General().ClearContents();
        PlatformPasteboard::General().SetString(text);
        Add("copié");
        return true;
    }
    void Add(const std::string& what) {
        text += (text.empty() ? "" : ", ") + what;
        SetNeedsDisplay();
    }
    std::string text;
};

class Supervisor : public CPPlateformWindowOwnerSupervisor {};

class Owner : public CPWindowOwner {
public:
    Owner(Supervisor& s, Journal& journal) : CPWindowOwner(s), fJournal(journal) {}
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override {
        switch (command) {
            case kMark:
            case kConfirm:
                *enabled = true;
                *checked = false;
                return true;
            case kReconcile:
                *enabled = true;
                *checked = fReconciled;
                return true;
            case kDelete:
                throw CPException(short(-108));  // the program fails while validating
            default:
                return CPWindowOwner::GetCommandState(command, enabled, checked);
        }
    }
    bool DoCommand(uint32_t command) override {
        if (command == kMark) fJournal.Add("pointé");
        if (command == kReconcile) {
            fReconciled = !fReconciled;
            fJournal.Add(fReconciled ? "rapproché" : "non rapproché");
        }
        if (command == kConfirm) {
            CPAlertPanelInteraction panels;
            PlatformMessage m;
            PlatformUTF8ToMacRoman("Supprimer les opérations pointées ?", m.text);
            fJournal.Add(panels.Confirm(m) ? "confirmé" : "annulé");
        }
        return true;
    }

private:
    Journal& fJournal;
    bool fReconciled = false;
};

unsigned char* P(const std::string& utf8, unsigned char* buffer) {
    std::string roman;
    PlatformUTF8ToMacRoman(utf8, roman);
    buffer[0] = uint8_t(roman.size());
    std::copy(roman.begin(), roman.end(), buffer + 1);
    return buffer;
}

struct MenuScene : ScriptScene {
    MenuScene() : journal(PlatformMakeRect(10, 10, 380, 30)), owner(supervisor, journal) {
        // The toolbar saves its configuration: into a folder of this run, not the user's.
        std::string folder = (std::filesystem::temp_directory_path() / "kambrio-menus-XXXXXX").string();
        if (mkdtemp(folder.data())) prefsFolder = folder;
        PlatformSetStandardFolder(PlatformFolderKind::Preferences, prefsFolder);
        PlatformPreferences::ResetShared();
        PlatformMenuBar::Shared().Reset();
        CPMenuBar bar;
        Str255 s;
        int32_t edit = 0;
        bar.GetNthMenu(2, &edit);  // the second of the start menus
        bar.SetMenuTitle(edit, P("Édition", s));
        bar.AddMenuItem(edit, P("Copier", s), kCopy, 'c', 0x100);
        const int32_t account = bar.AddMenu(P("Compte", s), 140);
        bar.AddMenuItem(account, P("Pointer", s), kMark, 'p', 0x100);
        bar.AddMenuItem(account, P("Rapprocher", s), kReconcile, 'r', 0x300);
        bar.AddMenuItem(account, P("", s), 0);
        bar.AddMenuItem(account, P("Supprimer", s), kDelete, 'd', 0x100);
        bar.AddMenuItem(account, P("Confirmer", s), kConfirm, 'k', 0x100);
        PlatformMenuBar::Shared().Install();

        CPWindowPos pos{Rect{60, 40, 160, 440}};
        window = new CPWindow(&owner, kCPDocumentWindow, P("Opérations", s), kCPWindowClosable, &pos);
        owner.SetWindow(window);
        window->GetCocoaView()->AddSubview(&journal);
        // The same commands on the window's toolbar.
        CocoaWindowController_* controller = window->GetCocoaController();
        controller->prepareToolbar("Opérations");
        controller->addToolbarButton("1", "Pointer", "Pointer l'opération", "vtb_mark.tiff", kMark, true);
        controller->addToolbarButton("2", "Supprimer", "", "vtb_del.tiff", kDelete, true);
        controller->addToolbarSpace(true);
        controller->addToolbarButton("3", "Confirmer", "", "vtb_ok.tiff", kConfirm, true);
        controller->setToolbar();
        window->Show();
    }
    ~MenuScene() override {
        journal.RemoveFromSuperview();
        owner.SetWindow(nullptr);
        window->SetWindowOwner(nullptr);
        delete window;
        PlatformMenuBar::Shared().Reset();
        PlatformPreferences::ResetShared();
        PlatformSetStandardFolder(PlatformFolderKind::Preferences, std::nullopt);
        std::error_code ec;
        if (!prefsFolder.empty()) std::filesystem::remove_all(prefsFolder, ec);
    }

    std::string prefsFolder;
    Supervisor supervisor;
    Journal journal;
    Owner owner;
    CPWindow* window = nullptr;
};

SceneRegistration registration("menus", [] { return std::make_unique<MenuScene>(); });

}  // namespace
