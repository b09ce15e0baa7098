// A modal dialog holding the items beyond texts and buttons: a group box around a
// record-set pop-up (payment modes) and a record-set combo (third parties), a
// separator line, a record-set list with marks (categories) and a pop-up control
// (period). The dialog keeps its place from one opening to the next; the window's
// status line shows what the dialog gave back and where it stood.
#include "Scenes.h"
#include "core/CPString.h"

#include "core/CPResourceSet.h"
#include "platform/Files.h"
#include "platform/Preferences.h"
#include "platform/kit/PlatformControl.h"
#include "platform/wm/PlatformWindow.h"
#include "tests/support/DialogResources.h"
#include "tests/support/MemoryResourceStorage.h"
#include "tests/support/MenuBytes.h"
#include "ui/CPDialog.h"
#include "ui/CPDialogGroupItem.h"
#include "ui/CPDialogPopUpItem.h"
#include "ui/CPResourceSetDialogItems.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint8_t kButton = kPlatformCtrlItem | kPlatformBtnCtrl;
constexpr uint8_t kStatic = kPlatformStatText | kPlatformItemDisable;
constexpr uint8_t kResControl = kPlatformCtrlItem | kPlatformResCtrl;
constexpr short kDialog = 9060, kGroupBox = 9061, kModeMenu = 9062, kPeriod = 9063, kPeriodMenu = 9064,
                kTiersMenu = 9065;

std::string Mac(const std::string& utf8) {
    return CPMacRomanFromUTF8(utf8);
}

std::string UTF8(const unsigned char* p) { return CPPascalToUTF8(p); }

struct DialogItemsScene : ScriptScene {
    DialogItemsScene()
        : window(PlatformWindowKind::Document, PlatformMakeRect(40, 60, 520, 110), "Éléments"),
          modes(storage, CPFourCC("MODE"), 2),
          tiers(storage, CPFourCC("TIER"), 2),
          categories(storage, CPFourCC("CATE"), 2) {
        window.SetContentView(&content);
        content.SetFrame(PlatformMakeRect(0, 0, 520, 110));
        open.SetFrame(PlatformMakeRect(10, 10, 92, 28));
        open.SetTitle("Opération");
        open.SetIdentifier("bouton1");
        open.SetAction([this](PlatformControl&) { Open(); });
        content.AddSubview(&open);
        status.SetFrame(PlatformMakeRect(10, 60, 500, 40));
        status.SetIdentifier("etat");
        status.SetWraps(true);
        content.AddSubview(&status);
        AddResources();
        // The dialog keeps its place in preferences of the run's own.
        std::string folder = (std::filesystem::temp_directory_path() / "kambrio-items-prefs-XXXXXX").string();
        if (mkdtemp(folder.data())) prefsFolder = folder;
        PlatformSetStandardFolder(PlatformFolderKind::Preferences, prefsFolder);
        PlatformPreferences::ResetShared();
        window.OrderFront();
    }
    ~DialogItemsScene() override {
        PlatformPreferences::ResetShared();
        PlatformSetStandardFolder(PlatformFolderKind::Preferences, std::nullopt);
        std::error_code ec;
        if (!prefsFolder.empty()) std::filesystem::remove_all(prefsFolder, ec);
    }

    void AddMenu(short id, const std::string& title, const std::vector<std::string>& entries) {
        std::vector<TestMenuItem> items;
        for (const std::string& e : entries) items.push_back({Mac(e)});
        const std::vector<uint8_t> bytes = MenuResourceBytes(id, Mac(title), items);
        res.Add("MENU", id, std::string(bytes.begin(), bytes.end()));
    }

    static void AddRecords(CPResourceSet& set, const std::vector<std::string>& names) {
        short id = 1;
        for (const std::string& n : names) {
            unsigned char name[256];
            CPDialogSetPString(Mac(n), name);
            const char data[2] = {};
            set.AddResource(id++, name, data, 2, nullptr);
        }
    }

    void AddResources() {
        AddMenu(kModeMenu, "Mode", {"Aucun"});
        AddMenu(kTiersMenu, "Tiers", {"Aucun"});
        AddMenu(kPeriodMenu, "Période", {"Jour", "Semaine", "Mois"});
        res.Add("CNTL", kGroupBox, testdlg::CNTL({10, 12, 112, 408}, kPlatformGroupBoxTextTitleProc, 0, 0, 0, Mac("Règlement")));
        res.Add("CNTL", kPeriod, testdlg::CNTL({172, 312, 194, 408}, kPlatformPopupButtonProc, 0, kPeriodMenu));
        res.AddDialog(kDialog, {120, 200, 420, 620},
                      {{kButton, {262, 320, 290, 408}, "OK"},
                       {kButton, {262, 224, 290, 312}, "Annuler"},
                       {kResControl, {10, 12, 112, 408}, testdlg::CntlId(kGroupBox)},
                       {kStatic, {36, 28, 56, 100}, "Mode :"},
                       {kPlatformUserItem, {32, 108, 54, 300}, ""},
                       {kStatic, {72, 28, 92, 100}, "Tiers :"},
                       {kPlatformEditText, {68, 108, 92, 282}, ""},
                       {kPlatformUserItem, {68, 282, 92, 300}, ""},
                       {kPlatformUserItem, {120, 12, 140, 408}, ""},
                       {kStatic, {150, 28, 170, 120}, Mac("Catégories :")},
                       {kPlatformUserItem, {150, 128, 250, 300}, ""},
                       {kStatic, {150, 312, 170, 408}, Mac("Période :")},
                       {kResControl, {172, 312, 194, 408}, testdlg::CntlId(kPeriod)}},
                      Mac("Opération type"));
        AddRecords(modes, {"Carte", "Chèque", "Espèces", "Virement"});
        AddRecords(tiers, {"Boulangerie", "Dupont", "Durand", "Électricité", "Garage"});
        AddRecords(categories, {"Alimentation", "Assurance", "Loisirs", "Logement", "Santé", "Transport"});
    }

    short Run(CPDialog& d) {
        for (;;) {
            const short item = d.WaitForAction();
            if (item == 1 && d.IsValidDialog()) return 1;
            if (item == 2) return 2;
            // Choosing in these items never ends the dialog.
            if (item > 2) d.HandleDefaultAction(item);
        }
    }

    void Open() {
        CPDialog d(kDialog);
        CPStackDialogPos place(&d, &sPosition);
        const Point at = d.GetPosition();
        CPDialogGroupBoxItem box(&d, 3, 4, 8);
        CPResourceSetPopUpItem mode(&d, 5, &modes, kModeMenu, 2, false, false, false, false, true);
        Point chooser{-1, -1};
        CPResourceSetComboItem who(&d, 7, 8, kTiersMenu, &tiers, 2, false, false, false, false, &chooser, true);
        CPDialogLineItem line(&d, 9, false);
        CPResourceSetListItem list(&d, &categories, false, nullptr, 11, false);
        list.EnableMarks(true);
        CPDialogPopUpItem period(&d, 13, 0, 3);
        d.SetFocusItem(7);
        d.Show();
        const short item = Run(d);
        std::string out = (item == 1 ? "ok" : "annulé");
        out += " place=" + std::to_string(at.h) + "," + std::to_string(at.v);
        unsigned char s[256];
        mode.CPDialogPopUpItem::GetValue(s);
        out += " mode=" + UTF8(s);
        who.GetTextPart().GetText(s);
        out += " tiers=" + UTF8(s);
        CPArray_T<short> ids;
        list.GetSelection(ids);
        out += " catégories=";
        for (uint32_t n = 1; n <= ids.GetNumItems(); ++n) {
            short id = 0;
            ids.GetArrayItem(n, id);
            categories.GetResourceName(id, s);
            out += (n > 1 ? "," : "") + UTF8(s);
        }
        period.GetValue(s);
        out += " période=" + UTF8(s);
        status.SetStringValue(out);
    }

    static inline Point sPosition{-1, -1};
    std::string prefsFolder;
    testdlg::Resources res;
    PlatformWindow window;
    PlatformView content;
    PlatformButton open;
    PlatformStaticText status;
    MemoryResourceStorage storage;
    CPResourceSet modes, tiers, categories;
};

SceneRegistration sDialogItems("dialogitems", [] { return std::make_unique<DialogItemsScene>(); });

}  // namespace
