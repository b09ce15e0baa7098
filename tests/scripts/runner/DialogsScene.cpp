// The program's modal dialogs, each opened by a button of a small window and run by the
// caller's loop as the program runs them: the prompt (901), the list (908) with
// type-ahead, marks and rows dragged to another place, a form with a number and a
// date that must be valid, a form with tabs, and the about screen (999). What each
// dialog gave back is shown in the window's status line.
#include "Scenes.h"

#include "mainwindow/VUVAboutBox.h"
#include "core/CPString.h"
#include "platform/MacRoman.h"
#include "platform/kit/PlatformControl.h"
#include "platform/wm/PlatformWindow.h"
#include "tests/support/DialogResources.h"
#include "ui/CPDialog.h"
#include "ui/CPDialogListItem.h"
#include "ui/CPDialogTextItem.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using testdlg::Item;

constexpr uint8_t kButton = kPlatformCtrlItem | kPlatformBtnCtrl;
constexpr uint8_t kStatic = kPlatformStatText | kPlatformItemDisable;
constexpr short kFormDialog = 9020, kTabsDialog = 9030, kTabsControl = 4803;

std::string Text(const unsigned char* p) { return CPPascalToUTF8(p); }

// Items 1 and 2 end the loop; the others go to their objects.
short Run(CPDialog& d) {
    for (;;) {
        const short item = d.WaitForAction();
        if (item == 1 && d.IsValidDialog()) return 1;
        if (item == 2) return 2;
        if (item > 2 && d.HandleDefaultAction(item)) return item;
    }
}

// A list that keeps its marks.
class MarkedList : public CPDialogTextListItem {
public:
    using CPDialogTextListItem::CPDialogTextListItem;
    void MarkRow(short row, bool mark) override {
        if (row >= 0 && size_t(row) >= fMarks.size()) fMarks.resize(size_t(row) + 1, false);
        if (row >= 0) fMarks[size_t(row)] = mark;
    }
    bool RowIsMarked(short row) override { return row >= 0 && size_t(row) < fMarks.size() && fMarks[size_t(row)]; }
    void MoveCell(short from, short to) override {
        const bool mark = RowIsMarked(from);
        if (size_t(from) < fMarks.size()) fMarks.erase(fMarks.begin() + from);
        if (size_t(to) > fMarks.size()) fMarks.resize(size_t(to), false);
        fMarks.insert(fMarks.begin() + to, mark);
        CPDialogTextListItem::MoveCell(from, to);
    }

private:
    std::vector<bool> fMarks;
};

struct DialogsScene : ScriptScene {
    DialogsScene() : window(PlatformWindowKind::Document, PlatformMakeRect(40, 60, 520, 110), "Dialogues") {
        window.SetContentView(&content);
        content.SetFrame(PlatformMakeRect(0, 0, 520, 110));
        const char* titles[] = {"Saisie", "Liste", "Valeurs", "Onglets", "À propos"};
        for (int i = 0; i < 5; ++i) {
            auto b = std::make_unique<PlatformButton>(PlatformMakeRect(10 + 100 * i, 10, 92, 28), titles[i]);
            b->SetIdentifier("bouton" + std::to_string(i + 1));
            b->SetAction([this, i](PlatformControl&) { Open(i); });
            content.AddSubview(b.get());
            buttons.push_back(std::move(b));
        }
        status.SetFrame(PlatformMakeRect(10, 60, 500, 40));
        status.SetIdentifier("etat");
        status.SetWraps(true);
        content.AddSubview(&status);
        AddResources();
        window.OrderFront();
    }

    void AddResources() {
        res.AddDialog(kFormDialog, {120, 200, 300, 560},
                      {{kButton, {140, 260, 168, 344}, "OK"},
                       {kButton, {140, 164, 168, 252}, "Annuler"},
                       {kStatic, {20, 16, 40, 120}, "Montant"},
                       {kPlatformEditText, {16, 128, 40, 344}, ""},
                       {kStatic, {60, 16, 80, 120}, "Date"},
                       {kPlatformEditText, {56, 128, 80, 344}, ""}},
                      "Valeurs");
        res.Add("tab#", kTabsControl, testdlg::TabList({"G\x8En\x8Eral", "Options"}));
        res.Add("CNTL", kTabsControl, testdlg::CNTL({12, 12, 150, 348}, kPlatformTabProc, kTabsControl));
        res.AddDialog(kTabsDialog, {120, 200, 320, 560},
                      {{kButton, {160, 260, 188, 344}, "OK"},
                       {kButton, {160, 164, 188, 252}, "Annuler"},
                       {kPlatformCtrlItem | kPlatformResCtrl, {12, 12, 150, 348}, testdlg::CntlId(kTabsControl)},
                       {kStatic, {60, 32, 80, 140}, "Nom"},
                       {kPlatformEditText, {56, 144, 80, 328}, "Courant"},
                       {kPlatformCtrlItem | kPlatformChkCtrl, {400, 32, 420, 328}, "Montrer les soldes"},
                       {kPlatformCtrlItem | kPlatformChkCtrl, {430, 32, 450, 328}, "Arrondir"}},
                      "Onglets");
    }

    void Open(int which) {
        switch (which) {
        case 0: return Prompt();
        case 1: return List();
        case 2: return Form();
        case 3: return Tabs();
        default: status.SetStringValue(VUVShowAboutBox() ? "à propos vu" : "à propos absent");
        }
    }

    void Prompt() {
        PlatformParamText("Nom du nouveau compte :");
        CPDialog d(901);
        CPDialogTextItem answer(&d, 4, CPString(""), true, true, short(40));
        d.Show();
        const short item = Run(d);
        unsigned char text[256];
        answer.GetText(text);
        status.SetStringValue(item == 1 ? "saisie " + Text(text) : std::string("saisie annulée"));
    }

    void List() {
        CPDialog d(908, nullptr, CPString("Choisir les comptes"));
        MarkedList list(&d, 3);
        list.EnableMarks(true);
        list.EnableCellsMove(true);
        list.StartLoading();
        const char* names[] = {"Banque", "Caisse", "Carte bleue", "Compte joint", "Épargne", "Livret A",
                               "Livret jeune", "Portefeuille", "Prêt auto", "Prêt maison", "Retraite",
                               "Titres", "Trésorerie", "Voyages"};
        for (const char* n : names) {
            std::string mac;
            PlatformUTF8ToMacRoman(n, mac);
            list.AddStringRow(CPString(mac.c_str()), false);
        }
        list.EndLoading();
        list.SelectOneRow(0);
        d.Show();
        const short item = Run(d);
        std::string out = item == 1 ? "liste" : "liste annulée";
        short row = -1;
        if (item == 1 && list.GetFirstSelectedRow(&row)) {
            unsigned char s[256];
            list.GetStringRow(row, s);
            out += " choix=" + Text(s);
        }
        out += " ordre=";
        for (short r = 0; r < 5; ++r) {
            unsigned char s[256];
            list.GetStringRow(r, s);
            out += (r ? "," : "") + Text(s);
        }
        out += " marques=";
        for (short r = 0; r < list.GetNbOfRows(); ++r)
            if (list.RowIsMarked(r)) out += std::to_string(r) + ";";
        status.SetStringValue(out);
    }

    void Form() {
        CPDialog d(kFormDialog);
        CPDialogPosNumTextItem amount(&d, 4, 0, 2, true, true);
        CPDialogDateTextItem date(&d, 6);
        date.SetNotEmpty(true);
        d.Show();
        const short item = Run(d);
        unsigned char s[256];
        date.GetText(s);
        status.SetStringValue(item == 1 ? "valeurs " + std::to_string(int(amount.GetNum() * 100)) + " " + Text(s)
                                        : std::string("valeurs annulées"));
    }

    void Tabs() {
        CPDialog d(kTabsDialog);
        CPDialogTabItem tabs(&d, 3);
        tabs.SetTabItems(1, 4, 5);
        tabs.SetTabItems(2, 6, 7, 6, 4);
        tabs.SetValue(1);
        CPDialogCheckBox balances(&d, 6, true), rounding(&d, 7, false);
        d.Show();
        const short item = Run(d);
        status.SetStringValue(std::string(item == 1 ? "onglets" : "onglets annulés") + " onglet=" +
                              std::to_string(tabs.GetCurrentTab()) + " soldes=" + (balances.GetValue() ? "1" : "0") +
                              " arrondi=" + (rounding.GetValue() ? "1" : "0"));
    }

    testdlg::Resources res;
    PlatformWindow window;
    PlatformView content;
    std::vector<std::unique_ptr<PlatformButton>> buttons;
    PlatformStaticText status;
};

SceneRegistration sDialogs("dialogs", [] { return std::make_unique<DialogsScene>(); });

}  // namespace
