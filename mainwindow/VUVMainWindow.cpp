#include "mainwindow/VUVMainWindow.h"

#include "account/VUVCompte.h"
#include "account/VUVCompteListServices.h"
#include "account/VUVCompteWindows.h"
#include "app/VUV3Container.h"
#include "app/VUVGlobalPreferences.h"
#include "cocoa/CocoaHierarchicViewController.h"
#include "core/CPFiles.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "core/CocoaStrings.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindowAbout.h"
#include "mainwindow/VUVMainWindowControls.h"
#include "mainwindow/VUVMainWindowHooks.h"
#include "mainwindow/VUVMainWindowSplitView.h"
#include "mainwindow/VUVMainWindowWeb.h"
#include "mainwindow/VUVModule.h"
#include "mainwindow/VUVWindow.h"
#include "platform/Files.h"
#include "platform/MacRoman.h"
#include "platform/event/PlatformEvent.h"
#include "platform/kit/PlatformControl.h"
#include "platform/web/PlatformWebEngine.h"
#include "platform/wm/PlatformWindow.h"
#include "ui/CPControl.h"
#include "ui/CPDialogs.h"
#include "ui/CPMenu.h"
#include "ui/CPMenuBar.h"
#include "ui/CPPane.h"
#include "ui/CPPaneAccessibility.h"
#include "ui/CPSimplePanes.h"
#include "ui/CPSplitView.h"
#include "ui/CPWebView.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

namespace {

// Mac Roman Pascal text of a UTF-8 literal.
struct Text {
    explicit Text(const std::string& utf8) { stringToPString(utf8, p); }
    operator const unsigned char*() const { return p; }
    unsigned char p[256] = {};
};

CPHierarchicViewItem Row(short id, const std::string& name, short icon, bool selectable) {
    return CPHierarchicViewItem(id, Text(name), icon, selectable);
}

CPHierarchicViewItem Row(short id, const unsigned char* name, short icon, bool selectable) {
    return CPHierarchicViewItem(id, name, icon, selectable);
}

// Icons of the panes, by index from 1.
enum : short { kIconWeb = 3, kIconGroupe = 4, kIconCompte = 5, kIconHelp = 26 };
const char* const kIconNames[] = {
    "displayView_folder.png",        "file_document.tiff",           "displayView_web.png",
    "docView_groupe.png",            "docView_compte.png",           "displayView_liste_op.png",
    "displayView_tresorerie.png",    "displayView_releveInternet.png", "displayView_releves.png",
    "displayView_bilan_cat.png",     "displayView_bilan_dep.png",    "displayView_bilan_rec.png",
    "displayView_bilan_epa.png",     "displayView_bilan_aff.png",    "displayView_bilan_croise.png",
    "displayView_filtres.png",       "displayView_budget.png",       "displayView_notes.png",
    "displayView_detail.png",        "displayView_portefeuille.png", "displayView_echeancier.png",
    "displayView_impression.png",    "displayView_graphic.png",      "displayView_preferences.png",
    "displayView_resources.png",     "displayView_documentation.png", "displayView_detail.png",
    "displayView_pimbrel.png"};

// Both panes' look: a blue-grey ground, 16-pixel icons on 18-pixel lines. The text
// keeps the kit's source-list size: 8 points read far smaller than the toolbar's labels.
void SetSourceListLook(CPHierarchicView& pane) {
    pane.SetBackGroundColor(PlatformRGBColor{0xD600, 0xDD00, 0xE500});
    pane.SetLineHeight(18);
    pane.SetIconHeight(16);
}

// The documents pane's contextual menu: texts of string list 270 and their commands.
constexpr short kMenuStrings = 270;
enum : short { kMenuReveal = 19, kMenuClearRecent = 21, kMenuRemove = 23 };
enum : uint32_t { kCmdRemoveRecent = 15, kCmdReveal = 2003, kCmdRemoveCompte = 2007 };
constexpr short kCompteInvites = 353, kRemoveCompteIndex = 10;
constexpr short kGroupFileStrings = 603, kRemoveInvoicedCompteIndex = 8;

// The panes keep the list they are given: it lives as long as the window.
std::vector<CPHierViewIconListItem> MakeIcons() {
    std::vector<CPHierViewIconListItem> icons(std::size(kIconNames));
    for (size_t i = 0; i < icons.size(); ++i) {
        icons[i].number = short(i + 1);
        std::strncpy(icons[i].imageName, kIconNames[i], sizeof icons[i].imageName - 1);
    }
    return icons;
}

constexpr short kBottomBarHeight = 21;
constexpr short kMessageHeight = 25;
constexpr short kToolbarNavigation = 3, kToolbarLeftView = 11, kToolbarSplit = 13;
constexpr short kCompteListDisplay = 2001;
constexpr short kDisplayAreaID = 5;

// The outside sites of the home page's rows.
struct Site {
    short id;
    const char* address;
};
constexpr Site kSites[] = {
    {301, "https://www.ferrovane.fr"},
    {302, "https://www.impots.gouv.fr"},
    {303, "https://european-union.europa.eu"},
    {304, "https://www.economie.gouv.fr"},
    {305, "https://www.euronext.com"},
    {306, "https://fr.finance.yahoo.com"},
    {307, "https://www.ecb.europa.eu/stats/policy_and_exchange_rates/euro_reference_exchange_rates/html/index.fr.html"},
    {311, "https://www.axabanque.fr"},
    {312, "https://www.allianzbanque.fr"},
    {313, "https://www.banquepopulaire.fr"},
    {314, "https://www.bpe.fr"},
    {315, "https://www.barclays.fr"},
    {316, "https://www.boursorama.com"},
    {317, "https://mabanque.bnpparibas"},
    {318, "https://www.caisse-epargne.fr"},
    {319, "https://www.cic.fr"},
    {320, "https://www.credit-agricole.fr"},
    {321, "https://www.credit-du-nord.fr"},
    {322, "https://www.creditmutuel.fr"},
    {323, "https://www.bnpparibasfortis.be"},
    {324, "https://www.hsbc.fr"},
    {325, "https://www.labanquepostale.fr"},
    {326, "https://www.lcl.fr"},
    {327, "https://particuliers.sg.fr"},
};

// Help PDFs of the documentation folder.
struct HelpFile {
    short id;
    const char* name;
    bool beep; // when missing
};
constexpr HelpFile kHelpFiles[] = {
    {102, "Prise en main.pdf", false},
    {106, "Modèles de documents.pdf", true},
    {107, "Synchronisation.pdf", true},
    {108, "Saisie opérations spéciales.pdf", true},
};

// The program's own pages, from the application's HTML folder.
struct Page {
    short id;
    const char* path;
    bool toolbar;
};
constexpr Page kPages[] = {
    {1, "accueil.html", false},           {kVUVAboutDisplay, "about.html", false},
    {101, "presentation/index.html", false}, {103, "documentation/index.html", true},
    {104, "faq/index.html", true},        {105, "recettes/index.html", true},
    {2000, "accueil.html", false},
};

// A page or guide of the program that is not installed says so in the message bar
// rather than leaving the display area blank.
constexpr short kMissingPageMessage = 90;
enum : short { kAlertList = 351, kMissingGuideIndex = 82, kMissingPageIndex = 83 };

// The text for a display id that is one of the program's own pages or guides; false for others.
bool MissingPageText(short id, Str255 text) {
    for (const Page& page : kPages)
        if (page.id == id) {
            CPStrCopy(CPString(kAlertList, kMissingPageIndex), text);
            return true;
        }
    for (const HelpFile& help : kHelpFiles)
        if (help.id == id) {
            CPStrCopy(CPString(kAlertList, kMissingGuideIndex), text);
            std::string name;
            PlatformUTF8ToMacRoman(help.name, name);
            CPStrInsertVar(text, 1, CPString(name.c_str()));
            return true;
        }
    return false;
}

} // namespace

// The bar over the display area: a message, an optional button that sends its
// command, and a close box. It keeps its panes between messages.
class VUVMainWindowMessageView : public CPView, public CPCommandHandler {
    // The button and the close box keep to the bar's right edge as the window resizes.
    static constexpr long kKeepRight = 2;

public:
    VUVMainWindowMessageView(VUVMainWindow& owner, CPWindow* window, CPPane* parent, short width)
        : CPView(window, parent, 1, 0, 0, width, kMessageHeight, 16), mOwner(owner), mWindow(window) {}
    ~VUVMainWindowMessageView() override {
        for (CPPane* pane : std::initializer_list<CPPane*>{mText.get(), mButton.get(), mClose.get()})
            if (pane) pane->DetachFromParent();
    }
    void SetMessage(const unsigned char* text, const unsigned char* buttonTitle, CPCommandHandler* handler,
                    uint32_t command) {
        mHandler = handler;
        mCommand = command;
        const short width = GetWidth();
        if (!mText) {
            mText = std::make_unique<CPStaticText>(nullptr, nullptr, 0, mWindow, this, 1, 6, 4, 1024, 20, 0,
                                                   Text(""));
            mText->SetTextColor(RGBColor{0xFFFF, 0xFFFF, 0xFFFF});
            mText->SetStyle(0, 12, false);
        }
        mText->SetText(text ? text : Text(""), false);
        if (buttonTitle && buttonTitle[0]) {
            if (!mButton)
                mButton = std::make_unique<CPButton>(this, nullptr, 1, mWindow, this, 1, width - 150, 4, 120, 16,
                                                     kKeepRight, kCPMomentaryButton, buttonTitle);
            mButton->SetTitle(buttonTitle);
        } else if (mButton) {
            mButton->DetachFromParent();
            mButton.reset();
        }
        if (!mClose)
            mClose = std::make_unique<CPPictureButton>(Text("message_close_box.png"),
                                                       Text("Fermer la barre des messages"), this, nullptr, 2, mWindow,
                                                       this, 1, width - 20, 8, 14, 14, kKeepRight, kCPMomentaryButton, Text(""));
    }
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override {
        if (command == 1 && mHandler) return mHandler->GetCommandState(mCommand, enabled, checked);
        *enabled = true;
        return true;
    }
    bool DoCommand(uint32_t command) override {
        if (command == 1) {
            if (mHandler) mHandler->DoCommand(mCommand);
            return true;
        }
        if (command == 2) {
            mOwner.HideMessage();
            return true;
        }
        return false;
    }
    void DrawContents(CPGraphicEnv* env, Rect, Rect) override {
        CPDrawApplicationImage(env, "message_bkg.png", Rect{0, 0, GetHeight(), GetWidth()});
    }
    // "Barre des messages"; its text, button and close box read themselves.
    void DescribeAccessibility(PlatformAccessibleInfo& info) override {
        CPDescribeAccessibleGroup(info, kCPAccessibleMessageBar, {});
    }
    void BecomeTheTarget() override {}
    CPButton* GetButton() const { return mButton.get(); }

private:
    VUVMainWindow& mOwner;
    CPWindow* mWindow;
    std::unique_ptr<CPStaticText> mText;
    std::unique_ptr<CPButton> mButton;
    std::unique_ptr<CPPictureButton> mClose;
    CPCommandHandler* mHandler = nullptr;
    uint32_t mCommand = 0;
};

// The displays pane: a row picked shows its display.
class VUVMainWindowDisplayView : public CPHierarchicView {
public:
    VUVMainWindowDisplayView(VUVMainWindow& owner, CPWindow* window, CPPane* parent)
        : CPHierarchicView(window, parent, 2, 0, 0, -1, -1, 16 | 32), mOwner(owner) {}
    void ClickInItem(int32_t ref, bool doubleClick, short modifiers) override {
        CPHierarchicView::ClickInItem(ref, doubleClick, modifiers);
        CPHierarchicViewItem item;
        if (GetItem(ref, &item)) mOwner.SelectRowDisplay(short(item.id));
    }
    // Return or Enter hands the keyboard to the display shown. The arrows go from row to
    // row over the sections, which take no selection: down and up open a closed section
    // on their way, left closes the row's section and goes on to the next row.
    bool HandleKeyDown(unsigned char character, short modifiers) override {
        if (modifiers & (kPlatformCmdKey | kPlatformOptionKey)) return CPHierarchicView::HandleKeyDown(character, modifiers);
        if (character == 13 || character == 3) {
            if (VUVMainWindowDisplay* display = mOwner.GetDisplay()) {
                display->BecomeTheTarget();
                return true;
            }
        }
        if (character == kDownArrowKey || character == kUpArrowKey) return Step(character == kDownArrowKey ? 1 : -1);
        if (character == kLeftArrowKey) return CloseSection();
        return CPHierarchicView::HandleKeyDown(character, modifiers);
    }

private:
    enum : unsigned char { kLeftArrowKey = 28, kUpArrowKey = 30, kDownArrowKey = 31 };

    // The next row that shows a display from line on, opening the closed sections met
    // when asked; the selection stays where it was at either end.
    bool Step(long direction) {
        long line = 0;
        int32_t ref = 0;
        if (!GetSelectedItemRef(&ref, &line)) line = direction > 0 ? 0 : GetNbOfItems() + 1;
        return StepFrom(line, direction, true);
    }
    bool StepFrom(long line, long direction, bool open) {
        for (line += direction; line >= 1 && line <= GetNbOfItems(); line += direction) {
            CPHierarchicViewItem item;
            short level = 0;
            bool expanded = false;
            int32_t ref = 0;
            if (!GetNthItem(line, &item, &level, &expanded, &ref) || item.id == 0) continue;
            if (item.selectable) return Choose(ref, item.id);
            if (!open || expanded || GetNbOfChildItems(ref) == 0) continue;
            ExpandItem(ref, true);
            // Going up, the section's rows are now below it: go on from its last one.
            if (direction < 0) line += GetNbOfChildItems(ref) + 1;
        }
        return true;
    }
    bool CloseSection() {
        long line = 0;
        int32_t ref = 0;
        CPHierarchicViewItem item;
        short level = 0;
        bool expanded = false;
        if (!GetSelectedItemRef(&ref, &line) || !GetNthItem(line, &item, &level, &expanded, &ref) || level < 1)
            return false;
        // The section is the row above with a lower level.
        long at = line;
        int32_t section = 0;
        while (--at >= 1) {
            CPHierarchicViewItem above;
            short aboveLevel = 0;
            if (GetNthItem(at, &above, &aboveLevel, &expanded, &section) && aboveLevel < level) break;
        }
        if (at < 1) return false;
        ExpandItem(section, false);
        // The next row shown below, else the one above.
        ClearSelection();
        StepFrom(at, 1, false);
        if (!GetSelectedItemRef(&ref, &line)) StepFrom(at, -1, false);
        return true;
    }
    bool Choose(int32_t ref, int32_t id) {
        SelectItemByRef(ref);
        mOwner.SelectRowDisplay(short(id));
        // The arrows walk the rows: the display shown may take the keys as it lays its
        // views out (a grid does), but the rows keep them; Return hands them on.
        if (PlatformView* rows = Controller() ? Controller()->outlineView() : nullptr) {
            if (PlatformWindow* window = rows->Window()) {
                window->LayoutIfNeeded();
                if (window->FirstResponder() != rows) window->MakeFirstResponder(rows);
            }
        }
        return true;
    }

public:

private:
    VUVMainWindow& mOwner;
};

// The documents pane: a click on a row selects its document item; its help tags come
// from the window.
class VUVMainWindow::DocumentsPane : public CPHierarchicView {
public:
    DocumentsPane(VUVMainWindow& owner, CPWindow* window, CPPane* parent, long height)
        : CPHierarchicView(window, parent, 1, 0, 0, -1, height, 16), mOwner(owner) {}
    void ClickInItem(int32_t ref, bool doubleClick, short modifiers) override {
        CPHierarchicView::ClickInItem(ref, doubleClick, modifiers);
        CPHierarchicViewItem item;
        if (!GetItem(ref, &item)) return;
        // Option-double-click: a second window on the same context.
        if (doubleClick && ((modifiers | CPGetKeyModifiers()) & kPlatformOptionKey)) {
            mOwner.OpenWindowOnSameContext();
            return;
        }
        mOwner.SelectDocumentItem(short(item.id), false, true);
        // A double click opens what a single one selected, again if it was closed since.
        if (doubleClick && mOwner.GetSelectedDocumentItem() == short(item.id)) mOwner.ShowCompteList();
    }
    // Return or Enter on an account opens its register, as a double click does.
    bool HandleKeyDown(unsigned char character, short modifiers) override {
        if ((character == 13 || character == 3) && !(modifiers & (kPlatformCmdKey | kPlatformOptionKey))) {
            int32_t id = 0;
            if (!GetSelectedItemID(&id, nullptr)) return false;
            if (short(id) != mOwner.GetSelectedDocumentItem()) mOwner.SelectDocumentItem(short(id), false, true);
            return mOwner.ShowCompteList();
        }
        return CPHierarchicView::HandleKeyDown(character, modifiers);
    }
    bool GetHelp(int32_t ref, unsigned char* text) override {
        CPHierarchicViewItem item;
        return GetItem(ref, &item) && mOwner.GetDocumentItemHelp(short(item.id), text);
    }
    void LongClickInItem(int32_t ref, Point where, short) override {
        CPHierarchicViewItem item;
        if (!IsActive() || !GetItem(ref, &item)) return;
        const short id = short(item.id);
        struct Entry {
            short text;
            uint32_t command;
        };
        std::vector<Entry> entries;
        bool enabled = true;
        if (id == kVUVRecentHeaderItem) {
            entries = {{kMenuClearRecent, kCmdRemoveRecent}};
        } else if (id >= kVUVFirstRecentItem - 1 && id <= kVUVLastRecentItem) {
            entries = {{kMenuReveal, kCmdReveal}, {kMenuRemove, kCmdRemoveRecent}};
        } else if (id == kVUVGroupItem || (id >= kVUVFirstOtherCompteItem - 1 && id <= kVUVLastOtherCompteItem)) {
            entries = {{kMenuReveal, kCmdReveal}};
        } else if (id >= kVUVFirstGroupCompteItem - 1 && id <= kVUVLastGroupCompteItem) {
            entries = {{kMenuReveal, kCmdReveal}, {kMenuRemove, kCmdRemoveCompte}};
        } else {
            entries = {{kMenuRemove, kCmdRemoveRecent}};
            enabled = false;
        }
        CPMenu menu(false);
        for (const Entry& e : entries) {
            menu.AddItem(CPString(kMenuStrings, e.text), enabled, false, false);
        }
        short menuId = 0, chosen = 0;
        if (menu.ChooseItem(0, *this, where, &menuId, &chosen) <= 0 || chosen > short(entries.size()) || !enabled)
            return;
        mOwner.DoDocumentItemCommand(id, entries[size_t(chosen - 1)].command);
    }

private:
    VUVMainWindow& mOwner;
};

// The window's root pane: runs the deferred selection at its next idle tick.
class VUVMainWindow::RootView : public CPContainerView {
public:
    RootView(VUVMainWindow& owner, CPWindow* window, short width, short height)
        : CPContainerView(window, nullptr, 1, 0, 0, width, height, 16 | 32), mOwner(owner) {}
    void SpendIdleTime() override {
        StopIdleTime();
        mOwner.RunNextSelection();
    }

private:
    VUVMainWindow& mOwner;
};

// ---------------------------------------------------------------- document items

int32_t VUVMainWindowDocumentItem::AddTopEntry(const CPHierarchicViewItem* header, short spaceBefore) {
    int32_t ref = 0;
    if (spaceBefore && mDisplays.AddSpace(0, spaceBefore, &ref)) mEntries.push_back(ref);
    if (!header) return 0;
    ref = 0;
    if (mDisplays.AddGroup(0, *header, &ref)) mEntries.push_back(ref);
    return ref;
}

void VUVMainWindowDocumentItem::Install(bool select, short, short) {
    // The displays of groups and accounts come with their modules: until then the
    // area stays empty rather than showing another document's display, and an
    // account shows its register in the register's own window.
    if (!select) return;
    mWindow.SelectDisplay(0, true);
    if (mWindow.GetCompte()) mWindow.ShowCompteList();
}

void VUVMainWindowDocumentItem::Uninstall() {
    for (auto it = mEntries.rbegin(); it != mEntries.rend(); ++it) mDisplays.DeleteItem(*it);
    mEntries.clear();
}

void VUVMainWindowWelcomeItem::Install(bool select, short previousItem, short currentDisplay) {
    struct Entry {
        short id;
        const char* name;
    };
    const auto group = [&](short spaceBefore, short id, const char* name, short icon, std::initializer_list<Entry> rows,
                           bool expanded) {
        const CPHierarchicViewItem header = Row(id, name, 0, false);
        const int32_t ref = AddTopEntry(&header, spaceBefore);
        int32_t child = 0;
        for (const Entry& e : rows) mDisplays.AddItem(ref, Row(e.id, e.name, icon, true), &child);
        mDisplays.ExpandItem(ref, expanded);
    };
    group(2, 100, "Aide", kIconHelp,
          {{102, "Guide de prise en main"}, {103, "Manuel d'utilisation"}, {104, "Questions-Réponses"},
           {105, "Comment faire ?"}, {106, "Modèles de documents"}, {108, "Opérations spéciales"},
           {107, "Synchronisation"}},
          true);
    group(10, 300, "Sites Web", kIconWeb,
          {{301, "Ferrovane"}, {302, "Vos impôts"}, {303, "Union européenne"}, {304, "Ministère (Bercy)"},
           {305, "Bourse de Paris (Euronext)"}, {306, "Yahoo Finances"}, {307, "Cours des devises"}},
          true);
    group(10, 400, "Sites de banques", kIconWeb,
          {{311, "AXA Banque"}, {312, "Banque AGF"}, {313, "Banque Populaire"}, {314, "Banque Privée Européenne"},
           {315, "Barclays Banque"}, {316, "Boursorama"}, {317, "BNP - Paribas"}, {318, "Caisse d'épargne"},
           {319, "CIC"}, {320, "Crédit Agricole"}, {321, "Crédit du Nord"}, {322, "Crédit mutuel"},
           {323, "Fortis Banque"}, {324, "HSBC"}, {325, "La Banque Postale"}, {326, "LCL"},
           {327, "Société générale"}},
          false);
    if (!select) return;
    if (previousItem == kVUVHomeItem && currentDisplay != 0)
        mWindow.SelectDisplay(currentDisplay, true);
    else
        mWindow.SelectDisplay(1, true);
}

// ---------------------------------------------------------------- the window

namespace {
constexpr short kMainWindowLeastWidth = 1024, kMainWindowLeastHeight = 500;
} // namespace

long VUVMainWindow::sMainWindowCount = 0;
long VUVMainWindow::sMainWindowIndex = 0;
CPBroadcasterLink<VUVUserPreferences> VUVMainWindow::sMainWindowUserPrefs;
long VUVMainWindow::sMainWindowDocumentID = 0;
long VUVMainWindow::sMainWindowDisplayID = 0;
VUVMainWindow* VUVMainWindow::sFrontMainWindow = nullptr;

VUVMainWindow::VUVMainWindow(VUV3Container& container, CPPlateformWindowOwnerSupervisor& supervisor)
    : CPWindowOwner(supervisor), mContainer(container) {
    KillWindowOnDelete(true);
    int32_t leftWidth = 200, documentsHeight = 220;
    VUVWindowPosition saved;
    bool hasPosition = false;
    bool leftVisible = true;
    if (gGlobalPrefs) {
        leftWidth = gGlobalPrefs->GetLeftSplitterVPosition();
        documentsHeight = gGlobalPrefs->GetLeftSplitterHPosition();
        hasPosition = gGlobalPrefs->GetMainWindowPosition(&saved);
        // Kept smaller than the window's least size, it was squeezed onto a smaller
        // screen (or the same at twice the scale): on this one the window fills the
        // work area, as a first run does, rather than opening at its least size.
        if (saved.right - saved.left < kMainWindowLeastWidth || saved.bottom - saved.top < kMainWindowLeastHeight)
            hasPosition = false;
        leftVisible = gGlobalPrefs->GetLeftViewVisible();
    }
    ++sMainWindowCount;
    mIndex = ++sMainWindowIndex;
    std::string title = "Kambrio";
    if (mIndex > 1) title += " " + std::to_string(mIndex);

    CPWindowPos position{Rect{saved.top, saved.left, saved.bottom, saved.right}};
    auto* window = new CPWindow(this, kCPDocumentWindow, Text(title), kCPWindowResizable | kCPWindowClosable | 8,
                                &position);
    SetWindow(window);
    window->SetMinimumSize(kMainWindowLeastWidth, kMainWindowLeastHeight);
    MakeToolbar(*window);

    Rect frame;
    window->GetContainerFrame(&frame);
    const short width = short(frame.right - frame.left), height = short(frame.bottom - frame.top);
    mRoot = std::make_unique<RootView>(*this, window, width, height);
    mLeftSplit = std::make_unique<CPSplitView>(window, mRoot.get(), 1, 0, 0, -1, height - kBottomBarHeight, 16 | 32,
                                               false);
    // Kept at the window's foot, as wide as the window.
    mBottomView = std::make_unique<CPContainerView>(window, mRoot.get(), 2, 0, short(height - kBottomBarHeight), -1,
                                                    kBottomBarHeight, 1 | 16);
    mLeftView = std::make_unique<CPContainerView>(window, mLeftSplit.get(), 1, 0, 0, leftWidth, -1, 32);
    mRightArea = std::make_unique<CPContainerView>(window, mLeftSplit.get(), 2, 0, 0, -1, -1, 16 | 32);
    mInnerSplit = std::make_unique<CPSplitView>(window, mLeftView.get(), 4, 0, 0, -1, -1, 16 | 32, true);
    mDocuments = std::make_unique<DocumentsPane>(*this, window, mInnerSplit.get(), documentsHeight);
    mDisplays = std::make_unique<VUVMainWindowDisplayView>(*this, window, mInnerSplit.get());
    mDocuments->SetHeaderName(Text("Groupes & Comptes"), kCPHJustifCenter);
    mDisplays->SetHeaderName(Text("Affichages"), kCPHJustifCenter);
    SetSourceListLook(*mDocuments);
    SetSourceListLook(*mDisplays);
    mIcons = MakeIcons();
    mDocuments->SetIconesList(mIcons.data(), short(mIcons.size()));
    mDisplays->SetIconesList(mIcons.data(), short(mIcons.size()));
    // Named for dumps and scripts.
    mDocuments->Controller()->outlineView()->SetIdentifier("documents");
    mDisplays->Controller()->outlineView()->SetIdentifier("displays");
    // The one column spans the pane (the panes were made before their split sized them).
    for (CPHierarchicView* pane : {mDocuments.get(), mDisplays.get()})
        pane->Controller()->outlineView()->SetColumnWidth(0, float(pane->GetWidth()));
    mDisplayArea = std::make_unique<CPContainerView>(window, mRightArea.get(), kDisplayAreaID, 0, 0, -1, -1, 16 | 32);

    GoHome();
    if (hasPosition) {
        // Kept from another screen, it comes back whole onto this one.
        Rect r = position.rect;
        window->CheckPosition(&r);
        Rect area;
        window->GetWindowsArea(&area);
        VUVFitRectInArea(&r, area);
        window->SetPosition(r);
    } else {
        window->Zoom(true);
    }
    mLeftSplit->SetPosition(1, short(leftWidth));
    SetLeftViewVisible(leftVisible, false);
    window->SelectSegmentedControlSegment(kToolbarLeftView, leftVisible ? 1 : 2);
    mContainer.AddMainWindow(this);
    mContainer.AddListener(this, true);
    window->Show();
}

VUVMainWindow::~VUVMainWindow() {
    // Its window hears no more of it: the windows that go with the display, in front of
    // it, make it the front window again on their way, and a main window going must not
    // be left the front one (nor put its menus back).
    if (CPWindow* window = GetWindow(); window && window->GetWindowOwner() == this) window->SetWindowOwner(nullptr);
    if (--sMainWindowCount < 1) {
        sMainWindowCount = 0;
        sMainWindowIndex = 0;
        sMainWindowUserPrefs.Set(mGroup);
        sMainWindowDocumentID = mDocumentItemID;
        sMainWindowDisplayID = mDisplayID;
    }
    if (sFrontMainWindow == this) sFrontMainWindow = nullptr;
    // A run that only looks at documents leaves the preferences as they were.
    if (gGlobalPrefs && !mContainer.IsReadOnly()) {
        gGlobalPrefs->SetLeftViewVisible(LeftViewVisible());
        if (LeftViewVisible()) gGlobalPrefs->SetLeftSplitterVPosition(mLeftSplit->GetPosition(1));
        gGlobalPrefs->SetLeftSplitterHPosition(mInnerSplit->GetPosition(1));
        if (CPWindow* window = GetWindow()) {
            Rect r;
            window->GetPosition(&r);
            gGlobalPrefs->SetMainWindowPosition(VUVWindowPosition{r.top, r.left, r.bottom, r.right});
        }
    }
    // The display goes before the panes it lives in.
    if (mDisplay) mDisplay->UninstallMenus();
    std::unique_ptr<VUVMainWindowDisplay> display = std::move(mDisplay);
    display.reset();
    SetUserPreferences(nullptr, true);
    mContainer.RemoveMainWindow(this);
    if (mDocumentItem) mDocumentItem->Uninstall();
    mDocumentItem.reset();
    // Panes leave their parents before they go, innermost first.
    for (CPPane* pane : std::initializer_list<CPPane*>{mMessage.get(), mDisplayArea.get(), mSegmentBar.get(),
                                                       mDisplays.get(), mDocuments.get(), mInnerSplit.get(),
                                                       mLeftView.get(), mRightArea.get(), mLeftSplit.get(),
                                                       mBottomView.get(), mRoot.get()})
        if (pane) pane->DetachFromParent();
    mMessage.reset();
    mDisplayArea.reset();
    mSegmentBar.reset();
    mDisplays.reset();
    mDocuments.reset();
    mInnerSplit.reset();
    mLeftView.reset();
    mRightArea.reset();
    mLeftSplit.reset();
    mBottomView.reset();
    mRoot.reset();
}

void VUVMainWindow::MakeToolbar(CPWindow& window) {
    window.EnableToolbar(nullptr);
    const auto button = [&](short id, const char* label, const char* help, const char* image, uint32_t command,
                            bool visible) {
        window.AddToolbarButton(id, Text(label), Text(help), Text(image), command, visible);
    };
    // Each segment shows a picture: screen readers say what it does.
    const auto segments = [&](short id, const char* label, short mode, const char* image1, uint32_t command1,
                              const char* name1, const char* image2, uint32_t command2, const char* name2) {
        window.AddToolbarSegmentedControl(id, Text(label), Text(label), 2, mode, 65, true);
        window.AddImageToSegmentedControl(id, Text(image1), command1);
        window.AddImageToSegmentedControl(id, Text(image2), command2);
        if (PlatformSegmentedControl* control = window.GetToolbarSegmentedControl(id)) {
            control->SetSegmentAccessibleName(0, name1);
            control->SetSegmentAccessibleName(1, name2);
        }
    };
    button(1, "Accueil", "Accueil", "home.tiff", kVUVGoHomeCommand, true);
    segments(kToolbarNavigation, "Précédent/Suivant", 2, "tb_nav_previous.png", kVUVGoBackwardCommand, "Précédent",
             "tb_nav_next.png", kVUVGoForwardCommand, "Suivant");
    button(5, "Nouvelle fenêtre", "Ouvrir une nouvelle fenêtre principale", "app.tiff", kVUVNewMainWindowCommand,
           false);
    window.AddToolbarSpace(true);
    segments(kToolbarLeftView, "Volet latéral", 0, "tb_frame_left.png", kVUVShowLeftViewCommand,
             "Afficher le volet latéral", "tb_frame_noleft.png", kVUVHideLeftViewCommand, "Masquer le volet latéral");
    segments(kToolbarSplit, "Affichage", 0, "tb_frame_one.png", kVUVHideSubViewCommand, "Un seul affichage",
             "tb_frame_two.png", kVUVShowSubViewCommand, "Deux affichages");
    window.AddToolbarSpace(true);
    button(21, "Imprimer", "Imprimer le contenu de la fenêtre courante", "print.tiff", 9, false);
    button(22, "Aperçu", "Aperçu avant impression", "print_preview.tiff", 930, false);
    button(23, "Couper", "Couper", "cut.tiff", 12, true);
    button(24, "Copier", "Copier", "copy.tiff", 13, true);
    button(25, "Coller", "Coller", "paste.tiff", 14, true);
    button(26, "Supprimer", "Supprime l'élément selectionné", "delete.tiff", 15, false);
    window.AddToolbarSpace(false);
    button(31, "Ouvrir un groupe", "Ouvrir un groupe", "tb_open_groupe.tiff", 1025, false);
    button(32, "Ouvrir un compte", "Ouvrir un compte", "tb_open_compte.tiff", 3, false);
    window.AddToolbarSpace(true);
    button(51, "Factures", "Factures", "file_edit.tiff", 2023, true);
    window.AddToolbarSpace(true);
    button(53, "Liste", "Liste des opérations", "app_options.tiff", 1100, true);
    button(54, "Web", "Site web de la banque", "web.tiff", 1121, true);
    button(55, "Trésorerie", "Courbe de trésorerie", "app_chart.tiff", 1101, true);
    window.AddToolbarSpace(true);
    button(56, "Synchronisation", "Synchronisation", "synchro.tiff", 2400, true);
    window.AddToolbarSpace(true);
    button(61, "Calculette", "Calculette", "calculator.tiff", 9800, true);
    button(62, "Aide", "Aide", "help.tiff", 9603, true);
    window.AddToolbarSpace(true);
    window.AddToolbarSearch(1001, Text("Recherche"), Text("Recherche rapide"), 9201, true);
    window.EnableRecentSearchMenu();
    window.EnableSegmentedControlSegment(kToolbarNavigation, 1, false);
    window.EnableSegmentedControlSegment(kToolbarNavigation, 2, false);
    window.SetToolbar();
}

void VUVMainWindow::SetTopStrip(PlatformView* strip, short height) {
    CPWindow* window = GetWindow();
    PlatformView* content = window ? window->GetCocoaView() : nullptr;
    if (!content || !strip) return;
    mTopStrip = strip;
    mTopStripHeight = height;
    const PlatformFRect frame = content->Frame();
    content->AddSubview(strip);
    strip->SetFrame(PlatformMakeRect(0, 0, frame.size.width, height));
    strip->SetAutoresizingMask(2);  // as wide as the window, whatever its size
    mRoot->MoveTo(0, height, true);
    mRoot->ResizeBy(0, short(-height), true);
}

void VUVMainWindow::SetContext() {
    VUVUserPreferences* open = VUVGetUserPreferences();
    if (sMainWindowCount == 1 && open && sMainWindowUserPrefs.Get() == open)
        SetContext(open, sMainWindowDocumentID, sMainWindowDisplayID);
    else if (open)
        SetUserPreferences(open, true);
}

void VUVMainWindow::SetContext(VUVUserPreferences* group, long documentItem, long display) {
    if (group) SetUserPreferences(group, true);
    SelectDocumentItem(short(documentItem), false, true);
    SelectDisplay(short(display), false);
    mDocuments->SelectItemByID(int32_t(documentItem));
    mDisplays->SelectItemByID(int32_t(display));
}

void VUVMainWindow::SetContext(VUVMainWindow& other) {
    SetContext(other.mGroup, other.mDocumentItemID, other.mDisplayID);
}

// ---------------------------------------------------------------- commands

bool VUVMainWindow::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    if (checked) *checked = false;
    switch (command) {
    case kCPCloseCommand:
    case kVUVToggleLeftViewCommand:
    case kVUVShowLeftViewCommand:
    case kVUVHideLeftViewCommand:
        *enabled = true;
        return true;
    case kVUVGoHomeCommand:
        *enabled = !(mDocumentItemID == kVUVHomeItem && mDisplayID == 1);
        return true;
    case kVUVGoBackwardCommand:
        *enabled = mHistoryPosition != 0;
        return true;
    case kVUVGoForwardCommand:
        *enabled = mHistoryPosition < mHistory.size();
        return true;
    case kVUVShowSubViewCommand:
    case kVUVHideSubViewCommand:
        *enabled = mDisplay && mDisplay->HasSubView();
        return true;
    case kVUVShowCompteListCommand:
        // The selected account's register, unless a display answers for it.
        if (mDisplay && mDisplay->GetCommandState(command, enabled, checked)) return true;
        *enabled = mCompte != nullptr;
        return true;
    default:
        if (mDisplay && mDisplay->GetCommandState(command, enabled, checked)) return true;
        // The group's go-to commands work whatever is shown, also with no display.
        if (gMainWindowHooks.displays.getGoToCommandState &&
            gMainWindowHooks.displays.getGoToCommandState(this, command, enabled, checked))
            return true;
        return mContainer.GetCommandState(command, enabled, checked);
    }
}

bool VUVMainWindow::DoCommand(uint32_t command) {
    switch (command) {
    case kCPCloseCommand:
        CloseAsked();
        return true;
    case kVUVGoHomeCommand:
        GoHome();
        return true;
    case kVUVGoBackwardCommand:
        GoBackward();
        return true;
    case kVUVGoForwardCommand:
        GoForward();
        return true;
    case kVUVShowSubViewCommand:
        if (mDisplay && !mDisplay->IsSubViewVisible()) mDisplay->ShowSubView(true);
        UpdateDisplayToolbar();
        return true;
    case kVUVHideSubViewCommand:
        if (mDisplay && mDisplay->IsSubViewVisible()) mDisplay->ShowSubView(false);
        UpdateDisplayToolbar();
        return true;
    case kVUVCloseAllComptesCommand:
        CloseAllComptes();
        return true;
    case kVUVShowCompteListCommand:
        if (mDisplay && mDisplay->DoCommand(command)) return true;
        return ShowCompteList();
    case kVUVToggleLeftViewCommand:
        SetLeftViewVisible(!LeftViewVisible(), true);
        return true;
    case kVUVShowLeftViewCommand:
        SetLeftViewVisible(true, true);
        return true;
    case kVUVHideLeftViewCommand:
        SetLeftViewVisible(false, true);
        return true;
    default: {
        // The display's module may hand the command on to the container itself: the
        // routing lets the container take it once, whoever hands it on first.
        const VUVContainer::CommandRouting routing(mContainer, command);
        if (mDisplay && mDisplay->DoCommand(command)) return true;
        if (gMainWindowHooks.displays.doGoToCommand && gMainWindowHooks.displays.doGoToCommand(this, command))
            return true;
        return mContainer.HandOnCommand(command);
    }
    }
}

bool VUVMainWindow::HandleKeyDown(unsigned char character, short modifiers) {
    if (mDisplay && mDisplay->HandleKeyDown(char(character), modifiers)) return true;
    return CPWindowOwner::HandleKeyDown(character, modifiers);
}

void VUVMainWindow::MovedToFront() {
    CPWindowOwner::MovedToFront();
    sFrontMainWindow = this;
}

void VUVMainWindow::MovedToBack() {
    CPWindowOwner::MovedToBack();
    if (sFrontMainWindow == this) sFrontMainWindow = nullptr;
}

void VUVMainWindow::InstallMenus() {
    // With no display: the file menu and the main window's menu from their resources.
    CPMenuBar bar;
    int32_t menu = 0;
    if (bar.GetMenuByID(1, &menu)) bar.SetMenuItems(menu, 129);
    if (bar.GetMenuByID(2, &menu)) bar.SetMenuItems(menu, 1101);
}

void VUVMainWindow::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    if (broadcastClass == kVUVContainerMessage && sender == static_cast<CPBroadcaster*>(&mContainer)) {
        switch (code) {
        case kVUVContainerGroupOpened:
            SetUserPreferences(static_cast<VUVUserPreferences*>(data), true);
            break;
        case kVUVContainerGroupClosing:
            // Let go of the group while it is still there.
            if (mGroup && dynamic_cast<VUVUserPreferences*>(static_cast<VUVUserPreferencesServices*>(data)) == mGroup) {
                // What the display shown keeps in the group (its split's layout) is
                // written while the group is there; the state itself goes with the group.
                if (mDisplay && mDocumentItemID != kVUVHomeItem) delete mDisplay->GetState();
                RemoveDisplayStates(reinterpret_cast<intptr_t>(mGroup));
                SetUserPreferences(nullptr, true);
            }
            break;
        case kVUVContainerGroupClosed:
            SetUserPreferences(nullptr, true);
            break;
        case kVUVContainerCompteOpened:
        case kVUVContainerCompteClosing:
        case kVUVContainerCompteToFront: {
            auto* compte = dynamic_cast<VUVCompte*>(static_cast<VUVUserCompteServices*>(data));
            if (!compte) break;
            if (code == kVUVContainerCompteOpened)
                CompteOpened(*compte);
            else if (code == kVUVContainerCompteClosing)
                CompteClosed(*compte);
            else
                CompteBroughtToFront(*compte);
            break;
        }
        default:
            break;
        }
        return;
    }
    if (broadcastClass == kVUVCompteMessage) {
        auto* compte = dynamic_cast<VUVCompte*>(sender);
        if (!compte) return;
        if (code == kVUVCompteOperationAdded || code == kVUVCompteOperationDeleted) {
            const auto* m = static_cast<const VUVCompteOperationMessage*>(data);
            if (!m || !m->operation) return;
            code == kVUVCompteOperationAdded ? OperationAdded(*compte, m->id, *m->operation)
                                             : OperationDeleted(*compte, m->id, *m->operation);
        } else if (code == kVUVCompteOperationModified) {
            const auto* m = static_cast<const VUVCompteModifyOperationMessage*>(data);
            if (m && m->oldOperation && m->newOperation)
                OperationModified(*compte, m->id, *m->oldOperation, *m->newOperation);
        }
        return;
    }
    if (broadcastClass == kVUVUserMessage && mGroup && sender == static_cast<CPBroadcaster*>(mGroup)) {
        switch (code) {
        case kVUVUserToFront:
        case kVUVUserCompteAdded:
            SetUserPreferences(VUVGetUserPreferences(), true);
            break;
        case kVUVUserCompteRemoved:
            SetUserPreferences(VUVGetUserPreferences(), false);
            break;
        case kVUVUserStartLongWork:
            mAcceptOtherComptes = false;
            break;
        case kVUVUserEndLongWork:
            mAcceptOtherComptes = true;
            break;
        default:
            break;
        }
    }
}

// ---------------------------------------------------------------- source list

void VUVMainWindow::GoHome() {
    RemoveDocumentItems();
    mRecent.clear();
    mContainer.GetRecentUserPrefs(mRecent);
    if (mRecent.size() > size_t(kVUVLastRecentItem - kVUVFirstRecentItem + 1))
        mRecent.resize(size_t(kVUVLastRecentItem - kVUVFirstRecentItem + 1));
    FSSpec file;
    const auto header = [&](const char* name) {
        mDocuments->AddSpace(0, 2, &mHeaderSpaceRef);
        mDocuments->AddGroup(0, Row(kVUVRecentHeaderItem, name, 0, false), &mHeaderRef);
    };
    int32_t ref = 0;
    if (!mRecent.empty()) {
        header("Groupes de comptes récents");
        for (size_t n = 0; n < mRecent.size(); ++n)
            mDocuments->AddItem(mHeaderRef, Row(short(kVUVFirstRecentItem + n), mRecent[n].name, kIconGroupe, true),
                                &ref);
    } else if (gGlobalPrefs && gGlobalPrefs->GetLastUserFileSpec(&file)) {
        header("Groupes de comptes récents");
        mDocuments->AddItem(mHeaderRef, Row(kVUVLastGroupItem, file.name, kIconGroupe, true), &ref);
    } else if (gGlobalPrefs && gGlobalPrefs->GetSampleUserFileSpec(&file)) {
        header("Comptes d'exemple");
        mDocuments->AddItem(mHeaderRef, Row(kVUVSampleGroupItem, file.name, kIconGroupe, true), &ref);
    }
    if (mHeaderRef) mDocuments->ExpandItem(mHeaderRef, true);
    SelectDocumentItem(kVUVHomeItem, false, true);
    SelectDisplay(1, false);
    UpdateNavigationSegments();
}

void VUVMainWindow::SetUserPreferences(VUVUserPreferences* group, bool flag) {
    if (mGroup && mGroup != group) mGroup->RemoveListener(this);
    RemoveDocumentItems();
    mGroup = group;
    mGroupCompteCount = 0;
    if (!group) {
        if (mDocumentItemID != kVUVHomeItem && mDocuments) {
            // The group's displays go with it, before their item.
            if (mDisplay) {
                mDisplay->UninstallMenus();
                std::unique_ptr<VUVMainWindowDisplay> gone = std::move(mDisplay);
                gone.reset();
                mDisplayID = 0;
                UpdateTitle();
            }
            if (mDocumentItem) mDocumentItem->Uninstall();
            mDocumentItem.reset();
            mDocumentItemID = 0;
            mCompte = nullptr;
        }
        return;
    }
    Str255 name = {};
    mDocuments->AddSpace(0, 2, &mHeaderSpaceRef);
    mDocuments->AddGroup(0, Row(kVUVGroupItem, group->GetName(name), 0, true), &mHeaderRef);
    for (short n = 1, count = group->GetNbOfComptes(); n <= count; ++n) {
        FSSpec file;
        short id = 0;
        if (!group->GetNthCompte(n, &file, flag) || !group->GetNthCompte(n, &id)) continue;
        if (mGroupCompteCount >= kVUVLastGroupCompteItem - kVUVFirstGroupCompteItem + 1) break;
        VUVMainWindowCompteInfos entry;
        entry.itemID = short(kVUVFirstGroupCompteItem + mGroupCompteCount++);
        entry.compteID = id;
        mDocuments->AddItem(mHeaderRef, Row(entry.itemID, file.name, kIconCompte, true), &entry.rowRef);
        mEntries.push_back(entry);
    }
    mDocuments->ExpandAllItems(mHeaderRef, true);
    for (short n = 1; n <= mContainer.GetNbOfComptes(); ++n)
        if (auto* compte = dynamic_cast<VUVCompte*>(mContainer.GetNthCompte(n))) CompteOpened(*compte);
    SelectDocumentItem(kVUVGroupItem, true, true);
    int32_t selected = 0;
    if (!mDocuments->GetSelectedItemID(&selected, nullptr) || selected != kVUVGroupItem)
        mDocuments->SelectItemByID(kVUVGroupItem);
    group->AddListener(this, true);
}

VUVMainWindowCompteInfos* VUVMainWindow::FindEntry(short itemID) {
    for (VUVMainWindowCompteInfos& e : mEntries)
        if (e.itemID == itemID) return &e;
    return nullptr;
}

short VUVMainWindow::FreeOtherCompteItem(int32_t* rowRef) {
    // A row whose account has closed is taken again before a new id is made: ids are
    // few (2001 to 2999) and a window may see many accounts come and go.
    for (VUVMainWindowCompteInfos& e : mEntries) {
        if (e.itemID >= kVUVFirstOtherCompteItem && !e.compte) {
            *rowRef = e.rowRef;
            return e.itemID;
        }
    }
    *rowRef = 0;
    short used = 0;
    for (const VUVMainWindowCompteInfos& e : mEntries)
        if (e.itemID >= kVUVFirstOtherCompteItem) used = std::max<short>(used, short(e.itemID - kVUVFirstOtherCompteItem + 1));
    if (used > kVUVLastOtherCompteItem - kVUVFirstOtherCompteItem) return 0;
    return short(kVUVFirstOtherCompteItem + used);
}

void VUVMainWindow::CompteOpened(VUVCompte& compte) {
    compte.AddListener(this, true);
    if (!mGroup) return;
    short id = 0;
    if (mGroup->GetCompteID(compte, &id)) {
        for (VUVMainWindowCompteInfos& e : mEntries)
            if (e.itemID < kVUVFirstOtherCompteItem && e.compteID == id) e.compte = &compte;
        return;
    }
    if (!mAcceptOtherComptes) return;
    for (const VUVMainWindowCompteInfos& e : mEntries)
        if (e.compte == &compte) return;
    int32_t rowRef = 0;
    const short itemID = FreeOtherCompteItem(&rowRef);
    if (!itemID) {
        // Every row id of the other accounts is held by an open account.
        CPAlertDialog(Text("Cette fenêtre ne peut pas montrer plus de 999 comptes hors du groupe : "
                           "fermez-en un pour montrer celui-ci."));
        return;
    }
    Str255 name = {};
    compte.GetName(name);
    if (!mOtherRef) {
        mDocuments->AddSpace(0, 2, &mOtherSpaceRef);
        mDocuments->AddGroup(0, Row(kVUVOtherComptesHeaderItem, "Autres comptes", 0, false), &mOtherRef);
    }
    if (rowRef) {
        mDocuments->SetItem(rowRef, Row(itemID, name, kIconCompte, true));
        if (VUVMainWindowCompteInfos* e = FindEntry(itemID)) e->compte = &compte;
    } else {
        VUVMainWindowCompteInfos entry;
        entry.itemID = itemID;
        entry.compte = &compte;
        mDocuments->AddItem(mOtherRef, Row(itemID, name, kIconCompte, true), &entry.rowRef);
        mEntries.push_back(entry);
    }
    mDocuments->ExpandItem(mOtherRef, true);
    mCompte = &compte;
    SelectDocumentItem(itemID, false, true);
    mDocuments->SelectItemByID(itemID);
}

void VUVMainWindow::CompteClosed(VUVCompte& compte) {
    compte.RemoveListener(this);
    for (VUVMainWindowCompteInfos& e : mEntries)
        if (e.compte == &compte) e.compte = nullptr;
    RemoveDisplayStates(reinterpret_cast<intptr_t>(&compte));
    if (mNextCompteList == &compte) mNextCompteList = nullptr;
    if (mNextOperationCompte == &compte) mNextOperationCompte = nullptr;
    if (mCompte == &compte) {
        // The account's displays go with it.
        if (mDisplay) {
            mDisplay->UninstallMenus();
            std::unique_ptr<VUVMainWindowDisplay> gone = std::move(mDisplay);
            gone.reset();
        }
        if (mDocumentItem) mDocumentItem->Uninstall();
        mDocumentItem.reset();
        mCompte = nullptr;
        mDocumentItemID = 0;
        mDisplayID = 0;
    }
}

void VUVMainWindow::CompteBroughtToFront(VUVCompte& compte) {
    for (const VUVMainWindowCompteInfos& e : mEntries) {
        if (e.compte != &compte) continue;
        SelectDocumentItem(e.itemID, false, true);
        mDocuments->SelectItemByID(e.itemID);
        return;
    }
}

void VUVMainWindow::CloseAllComptes() {
    if (mGroup)
        SelectDocumentItem(kVUVGroupItem, false, true);
    else
        GoHome();
    mContainer.CloseAllComptes();
}

bool VUVMainWindow::SelectDocumentItem(short id, bool force, bool select) {
    if (id == mDocumentItemID && !force) return true;
    const short previous = mDocumentItemID;
    std::unique_ptr<VUVMainWindowDocumentItem> item;
    if (id == kVUVHomeItem) {
        item = std::make_unique<VUVMainWindowWelcomeItem>(*this, *mDisplays);
        mCompte = nullptr;
    } else if (id == kVUVRecentHeaderItem) {
        return true;
    } else if (id == kVUVLastGroupItem || id == kVUVSampleGroupItem) {
        mContainer.CloseAllComptes();
        id == kVUVLastGroupItem ? mContainer.LoadLastUserPrefs() : mContainer.LoadSampleUserPrefs();
        return true;
    } else if (id == kVUVGroupItem) {
        if (!mGroup) return false;
        if (gMainWindowHooks.displays.makeGroupItem)
            item = gMainWindowHooks.displays.makeGroupItem(*this, *mDisplays, *mGroup);
        else
            item = std::make_unique<VUVMainWindowDocumentItem>(*this, *mDisplays);
        mCompte = nullptr;
    } else if (id == kVUVOtherComptesHeaderItem) {
        CPBeep();
        return true;
    } else if (id >= kVUVFirstRecentItem && id <= kVUVLastRecentItem) {
        const size_t n = size_t(id - kVUVFirstRecentItem);
        if (n >= mRecent.size()) return false;
        const FSSpec file = mRecent[n];
        mContainer.CloseAllComptes();
        mContainer.ChangeUserPreferences(file, true);
        return true;
    } else if (id >= kVUVFirstGroupCompteItem && id <= kVUVLastGroupCompteItem) {
        if (!mGroup) return false;
        VUVCompte* compte = nullptr;
        if (VUVMainWindowCompteInfos* e = FindEntry(id)) {
            compte = e->compte;
            short position = 0;
            if (!compte && mGroup->GetCompteIndex(e->compteID, &position))
                compte = dynamic_cast<VUVCompte*>(mGroup->OpenCompte(position, true, false));
        } else {
            VUVUserCompteServices* open = nullptr;
            if (mGroup->GetNthCompte(short(id - 1000), &open, false)) compte = dynamic_cast<VUVCompte*>(open);
        }
        if (!compte) return false;
        mCompte = compte;
        item = MakeCompteItem(*compte);
    } else if (id >= kVUVFirstOtherCompteItem && id <= kVUVLastOtherCompteItem) {
        VUVMainWindowCompteInfos* e = FindEntry(id);
        if (!e || !e->compte) return false;
        mCompte = e->compte;
        item = MakeCompteItem(*e->compte);
    }
    if (mDocumentItem) mDocumentItem->Uninstall();
    mDocumentItem.reset();
    if (item) {
        mDocumentItemID = id;
        mDocumentItem = std::move(item);
        mDocumentItem->Install(select, previous, mDisplayID);
    }
    return true;
}

std::unique_ptr<VUVMainWindowDocumentItem> VUVMainWindow::MakeCompteItem(VUVCompte& compte) {
    if (gMainWindowHooks.displays.makeCompteItem)
        return gMainWindowHooks.displays.makeCompteItem(*this, *mDisplays, compte);
    return std::make_unique<VUVMainWindowDocumentItem>(*this, *mDisplays);
}

bool VUVMainWindow::GetCompteInfos(short itemID, VUVMainWindowCompteInfos* infos) {
    VUVMainWindowCompteInfos* e = FindEntry(itemID);
    if (!e) return false;
    if (infos) *infos = *e;
    return true;
}

bool VUVMainWindow::FindCompteDocumentID(short compteID, short* itemID) {
    for (const VUVMainWindowCompteInfos& e : mEntries) {
        if (e.itemID < kVUVFirstOtherCompteItem && e.compteID == compteID) {
            if (itemID) *itemID = e.itemID;
            return true;
        }
    }
    return false;
}

bool VUVMainWindow::GetDocumentItemHelp(short id, unsigned char* text) {
    if (!text) return false;
    text[0] = 0;
    const auto set = [&](const std::string& utf8) {
        stringToPString(utf8, text);
        return true;
    };
    switch (id) {
    case kVUVHomeItem:
        return set("Page d'accueil du logiciel");
    case kVUVRecentHeaderItem:
        return set("Liste des groupes de comptes récents");
    case kVUVLastGroupItem:
        return set("Ouvre le dernier groupe de comptes utilisé");
    case kVUVSampleGroupItem:
        return set("Ouvre le groupe de comptes d'exemple");
    default:
        break;
    }
    FSSpec file;
    return GetDocumentItemFile(id, &file) && set(PlatformSpecPath(file));
}

bool VUVMainWindow::GetDocumentItemFile(short id, FSSpec* file) {
    if (id >= kVUVFirstRecentItem && id <= kVUVLastRecentItem) {
        const size_t n = size_t(id - kVUVFirstRecentItem);
        if (n >= mRecent.size()) return false;
        *file = mRecent[n];
        return true;
    }
    if (id == kVUVGroupItem) {
        if (!mGroup) return false;
        mGroup->GetFileSpec(file);
        return true;
    }
    const VUVMainWindowCompteInfos* e = FindEntry(id);
    if (!e) return false;
    if (e->compte) {
        e->compte->GetCompteIdentifier(*file);
        return true;
    }
    short position = 0;
    return id <= kVUVLastGroupCompteItem && mGroup && mGroup->GetCompteIndex(e->compteID, &position) &&
           mGroup->GetNthCompte(position, file, false);
}

void VUVMainWindow::DoDocumentItemCommand(short id, uint32_t command) {
    const bool recent = id >= kVUVFirstRecentItem && id <= kVUVLastRecentItem;
    switch (command) {
    case kCmdRemoveRecent:
        if (recent)
            RemoveRecentUserPrefs(unsigned(id - kVUVFirstRecentItem + 1));
        else
            ClearRecentUserPrefs();
        return;
    case kCmdReveal: {
        FSSpec file;
        if (recent)
            ShowRecentUserPrefs(unsigned(id - kVUVFirstRecentItem + 1));
        else if (GetDocumentItemFile(id, &file))
            CPShowFile(file);
        return;
    }
    case kCmdRemoveCompte: {
        if (id < kVUVFirstGroupCompteItem || id > kVUVLastGroupCompteItem || !mGroup) return;
        if (!CPYesOrNotDialog(kCompteInvites, kRemoveCompteIndex)) return;
        const VUVMainWindowCompteInfos* e = FindEntry(id);
        short position = 0;
        if (!e || !e->compteID || !mGroup->GetCompteIndex(e->compteID, &position)) return;
        // Invoices paid into the account lose it only after a second yes.
        const bool invoiced = !mGroup->CanDeleteCompte(e->compteID);
        if (invoiced && !CPYesOrNotDialog(kGroupFileStrings, kRemoveInvoicedCompteIndex)) return;
        mGroup->RemoveCompte(position, invoiced);
        return;
    }
    default:
        return;
    }
}

VUVMainWindow* VUVMainWindow::OpenWindowOnSameContext() {
    auto* window = new VUVMainWindow(mContainer, GetSupervisor()); // owned through the container's list
    window->SetContext(*this);
    return window;
}

void VUVMainWindow::ShowRecentUserPrefs(unsigned long index) {
    if (index == 0 || index > mRecent.size()) return;
    CPShowFile(mRecent[index - 1]);
}

void VUVMainWindow::ClearRecentUserPrefs() {
    mContainer.ClearRecentUserPrefs();
    GoHome();
}

void VUVMainWindow::RemoveRecentUserPrefs(unsigned long index) {
    const std::vector<FSSpec> kept = mRecent;
    mContainer.ClearRecentUserPrefs();
    // The recent list puts the latest first: add back from the last.
    for (size_t n = kept.size(); n-- > 0;)
        if (n + 1 != index) mContainer.AddRecentUserPrefs(kept[n]);
    GoHome();
}

void VUVMainWindow::RemoveDocumentItems() {
    for (int32_t* ref : {&mHeaderSpaceRef, &mHeaderRef, &mOtherSpaceRef, &mOtherRef}) {
        if (*ref) mDocuments->DeleteItem(*ref);
        *ref = 0;
    }
    mEntries.clear();
}

// ---------------------------------------------------------------- displays

VUVMainWindowDisplay* VUVMainWindow::MakeDisplay(short id, CPContainerView* area) {
    const auto web = [&](const std::string& address, bool toolbar) -> VUVMainWindowDisplay* {
        return new VUVMainWindowWebDisplay(this, mDocumentItemID, id, area, GetSupervisor(), address, toolbar);
    };
    for (const Page& page : kPages) {
        if (page.id != id) continue;
        std::string url;
        if (!mContainer.GetHTMLURL(Text(page.path), &url)) return nullptr;
        // A page not installed beside the program leaves the area empty rather than
        // showing the engine's error.
        std::error_code missing;
        if (!std::filesystem::exists(PlatformFilePathOfURL(url), missing)) return nullptr;
        if (id == kVUVAboutDisplay)
            return new VUVMainWindowAboutDisplay(this, mDocumentItemID, id, area, GetSupervisor(), url, page.toolbar);
        return web(url, page.toolbar);
    }
    for (const HelpFile& help : kHelpFiles) {
        if (help.id != id) continue;
        FSSpec folder;
        std::string path;
        if (mContainer.GetDocumentationFolder(&folder)) path = PlatformSpecPath(folder) + "/" + help.name;
        std::error_code error;
        if (path.empty() || !std::filesystem::is_regular_file(path, error)) {
            if (help.beep) CPBeep();
            return nullptr;
        }
        return web("file://" + path, false);
    }
    for (const Site& site : kSites)
        if (site.id == id) return web(site.address, true);
    // The group's and the accounts' displays: their document item builds them.
    return mDocumentItem ? mDocumentItem->MakeDisplay(id, area) : nullptr;
}

bool VUVMainWindow::SelectRowDisplay(short row) {
    return SelectDisplay(mDocumentItem ? mDocumentItem->GetRowDisplay(row) : row, false);
}

bool VUVMainWindow::SelectDisplay(short id, bool force) {
    if (mSelecting) return false;
    if (id == mDisplayID && !force) return true;
    mSelecting = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{mSelecting};
    CPWindow* window = GetWindow();
    const short top = mMessageShown ? kMessageHeight : 0;
    // A display of a family of siblings goes under the family's bar: the bar shown is
    // kept when it is that family's, else a new one is made.
    const short family = mDocumentItem ? mDocumentItem->GetSegmentFamily(id) : 0;
    const bool keepBar = family != 0 && mSegmentBar && mSegmentBar->GetMainDisplayID() == family;
    std::unique_ptr<VUVMainWindowSegmentTopView> bar;
    if (family != 0 && !keepBar) bar.reset(mDocumentItem->MakeSegmentBar(id, mRightArea.get()));
    if (bar && top != 0) {
        bar->MoveBy(0, top, false);
        bar->ResizeBy(0, short(-top), false);
    }
    VUVMainWindowSegmentTopView* shownBar = keepBar ? mSegmentBar.get() : bar.get();
    CPContainerView* holder = shownBar ? shownBar->GetContentView() : mRightArea.get();
    const short areaTop = shownBar ? short(0) : top;
    auto area = std::make_unique<CPContainerView>(window, holder, kDisplayAreaID, 0, areaTop, holder->GetWidth(),
                                                  short(holder->GetHeight() - areaTop), 16 | 32);
    if (id >= 301 && id <= 399) ExpandDisplay(400);
    std::unique_ptr<VUVMainWindowDisplay> display;
    try {
        display.reset(MakeDisplay(id, area.get()));
    } catch (...) {
        // Any failure: what was begun is undone, then the failure goes on.
        area->DetachFromParent();
        if (bar) bar->DetachFromParent();
        throw;
    }
    // The display left keeps its state for the next visit.
    std::unique_ptr<VUVMainWindowDisplay> old = std::move(mDisplay);
    if (old) LeaveDisplay(*old);
    if (display) {
        display->SetDisplayInited();
        if (VUVDisplayState* state =
                FindDisplaySate(display->GetDocumentID(), display->GetDisplayID(), display->GetStateRef(), nullptr))
            display->SetState(state);
        else
            display->DefaultState();
        display->InstallMenus();
    }
    // What the right area shows, before and after: a bar, else the display's area.
    CPPane* shownBefore = mSegmentBar ? static_cast<CPPane*>(mSegmentBar.get()) : mDisplayArea.get();
    CPPane* shownAfter = keepBar ? static_cast<CPPane*>(mSegmentBar.get())
                                 : bar ? static_cast<CPPane*>(bar.get()) : area.get();
    if (old && keepBar && mDisplayArea) mSegmentBar->GetContentView()->Transition(mDisplayArea.get(), area.get());
    else if (old && shownBefore) mRightArea->Transition(shownBefore, shownAfter);
    old.reset();
    if (mDisplayArea) mDisplayArea->DetachFromParent();
    mDisplayArea = std::move(area);
    if (!keepBar) {
        if (mSegmentBar) mSegmentBar->DetachFromParent();
        mSegmentBar = std::move(bar);
    }
    // A display that showed or hid the message bar while it was restored: what the
    // right area shows follows the bar as what it replaced did.
    if (const short wanted = mMessageShown ? kMessageHeight : 0; wanted != top) {
        CPPane* shown = mSegmentBar ? static_cast<CPPane*>(mSegmentBar.get()) : mDisplayArea.get();
        shown->MoveBy(0, short(wanted - top), true);
        shown->ResizeBy(0, short(top - wanted), true);
    }
    mDisplay = std::move(display);
    if (mDisplay) UpdateTitle(); // an area left empty keeps the title it had
    Str255 missing = {};
    if (!mDisplay && MissingPageText(id, missing))
        ShowMessage(kMissingPageMessage, missing, nullptr, nullptr, 0);
    else if (mMessageID == kMissingPageMessage)
        HideMessage();
    // A display may show another row of its family than the one asked for (a filter set).
    mDisplayID = mDisplay ? mDisplay->GetDisplayID() : id;
    // Under a bar, the family's row is the one selected.
    if (!(mSegmentBar && mDisplays->SelectItemByID(mSegmentBar->GetMainDisplayID())) &&
        !mDisplays->SelectItemByID(mDisplayID))
        mDisplays->ClearSelection();
    if (mSegmentBar) mSegmentBar->SelectDisplay(id);
    UpdateDisplayToolbar();
    if (!mRestoring) AddHistoric();
    return true;
}

void VUVMainWindow::RefreshSubDisplayList(short display, short row) {
    if (!mDocumentItem) return;
    // The row selected does not build its display: the one shown stays.
    const bool selecting = mSelecting;
    mSelecting = true;
    struct Done {
        bool& flag;
        bool was;
        ~Done() { flag = was; }
    } done{mSelecting, selecting};
    mDocumentItem->RefreshSubDisplayList(display, row);
    // While a display is being shown, it says its row itself when it is in place.
    if (!selecting && mDisplay) mDisplayID = mDisplay->GetDisplayID();
}

void VUVMainWindow::LeaveDisplay(VUVMainWindowDisplay& display) {
    display.UninstallMenus();
    const short item = display.GetDocumentID(), id = display.GetDisplayID();
    const intptr_t ref = display.GetStateRef();
    // The queued operation changes follow the display's new state.
    VUVDisplayState::Changes added, modified, deleted;
    unsigned long index = 0;
    if (FindDisplaySate(item, id, ref, &index)) {
        VUVDisplayState& kept = *mStates[index - 1];
        added = std::move(kept.added);
        modified = std::move(kept.modified);
        deleted = std::move(kept.deleted);
        mStates.erase(mStates.begin() + long(index - 1));
    }
    std::unique_ptr<VUVDisplayState> state(display.GetState());
    if (!state) return;
    state->documentID = item;
    state->displayID = id;
    state->stateRef = ref;
    state->added = std::move(added);
    state->modified = std::move(modified);
    state->deleted = std::move(deleted);
    mStates.push_back(std::move(state));
}

void VUVMainWindow::UpdateTitle() {
    std::string title = "Kambrio";
    if (mIndex > 1) title += " " + std::to_string(mIndex);
    Str255 name = {};
    if (mDisplay) mDisplay->GetName(name);
    if (name[0]) title += " - " + stringWithPString(name);
    if (CPWindow* window = GetWindow()) window->SetName(Text(title));
}

void VUVMainWindow::UpdateDisplayToolbar() {
    CPWindow* window = GetWindow();
    if (!window) return;
    window->EnableSegmentedControl(kToolbarLeftView, true);
    window->SelectSegmentedControlSegment(kToolbarLeftView, LeftViewVisible() ? 1 : 2);
    const bool sub = mDisplay && mDisplay->HasSubView();
    window->EnableSegmentedControl(kToolbarSplit, sub);
    window->EnableSegmentedControlSegment(kToolbarSplit, 1, sub);
    window->EnableSegmentedControlSegment(kToolbarSplit, 2, sub);
    window->SelectSegmentedControlSegment(kToolbarSplit, mDisplay && mDisplay->IsSubViewVisible() ? 2 : 1);
}

void VUVMainWindow::RemoveDisplay() {
    if (!mDisplay) return;
    mDisplay->UninstallMenus();
    // The display is deleting itself: forget it, do not delete it again.
    (void)mDisplay.release();
}

void VUVMainWindow::ExpandDisplay(short id) {
    int32_t ref = 0;
    if (mDisplays->FindItemByID(id, &ref, nullptr)) mDisplays->ExpandItem(ref, true);
}

void VUVMainWindow::SetNextDocumentAndDisplay(short documentItem, short display, bool force, long record) {
    mNextDocumentItem = documentItem;
    mNextDisplay = display;
    mNextForce = force;
    mNextRecord = record;
    mRoot->StartIdleTime(6);
}

void VUVMainWindow::SetNextShownOperation(VUVCompte& compte, int32_t number) {
    mNextOperationCompte = &compte;
    mNextOperation = number;
}

void VUVMainWindow::RunNextSelection() {
    const short item = mNextDocumentItem, display = mNextDisplay;
    const bool force = mNextForce;
    const long record = std::exchange(mNextRecord, 0);
    mNextDocumentItem = mNextDisplay = 0;
    if (item && SelectDocumentItem(item, force, true) && item == mDocumentItemID) mDocuments->SelectItemByID(item);
    if (display) SelectDisplay(display, force);
    // Only into the display asked for: one that could not be shown leaves the record.
    if (record && display && mDisplay && mDisplayID == display) mDisplay->ShowRecord(record);
    if (VUVCompte* compte = std::exchange(mNextCompteList, nullptr); compte && compte == mCompte) ShowCompteList();
    if (VUVCompte* compte = std::exchange(mNextOperationCompte, nullptr); compte && compte == mCompte)
        if (VUVCompteListServices* list = VUVGetCompteListServices(*compte))
            list->ShowOperation(OpRefnum(mNextOperation), false);
}

bool VUVMainWindow::ShowCompteList() {
    VUVCompte* compte = mCompte;
    if (!compte) return false;
    // An account still opening (its container hears of it half-way) shows its
    // register at the next idle tick, once it is whole.
    if (!compte->IsLoaded()) {
        mNextCompteList = compte;
        mRoot->StartIdleTime(1);
        return true;
    }
    // Made once; asked again, the register's window comes to the front (the kit's
    // window leaves its owner's move to the front undone, so it is ordered here).
    compte->DoUserShowListe(0);
    VUVModule* list = compte->GetCompteList();
    if (!list) return false;
    if (CPWindow* window = list->GetWindow(); window && window != GetWindow()) window->Show();
    return true;
}

// ---------------------------------------------------------------- history

void VUVMainWindow::AddHistoric() {
    VUVMainWindowHistoric entry;
    entry.documentItem = mDocumentItemID;
    entry.display = mDisplayID;
    entry.group = mGroup;
    entry.compte = mCompte;
    // A new step after going back drops the steps ahead.
    if (mHistoryPosition < mHistory.size()) mHistory.resize(mHistoryPosition);
    mHistory.push_back(entry);
    mHistoryPosition = mHistory.size();
    UpdateNavigationSegments();
}

void VUVMainWindow::GoBackward() {
    if (mHistoryPosition != 0) RestoreHistoric(mHistoryPosition - 1);
    UpdateNavigationSegments();
}

void VUVMainWindow::GoForward() {
    if (mHistoryPosition < mHistory.size()) RestoreHistoric(mHistoryPosition + 1);
    UpdateNavigationSegments();
}

void VUVMainWindow::RestoreHistoric(unsigned long index) {
    if (mRestoring) return;
    if (index == 0) {
        GoHome();
    } else if (index <= mHistory.size()) {
        mRestoring = true;
        const VUVMainWindowHistoric entry = mHistory[index - 1];
        try {
            SetState(entry);
        } catch (...) {
            // Any failure: what was begun is undone, then the failure goes on.
            mRestoring = false;
            throw;
        }
        mRestoring = false;
        mHistoryPosition = index;
    }
    UpdateNavigationSegments();
}

void VUVMainWindow::SetState(const VUVMainWindowHistoric& entry) {
    if (entry.documentItem == kVUVHomeItem) {
        GoHome();
    } else {
        if (!SelectDocumentItem(entry.documentItem, false, true)) return;
        mDocuments->SelectItemByID(entry.documentItem);
    }
    SelectDisplay(entry.display, false);
    mDisplays->SelectItemByID(entry.display);
}

VUVDisplayState* VUVMainWindow::FindDisplaySate(short documentItem, short display, intptr_t stateRef,
                                                unsigned long* index) {
    for (size_t n = 0; n < mStates.size(); ++n) {
        const VUVDisplayState& s = *mStates[n];
        if (s.documentID != documentItem || s.displayID != display || s.stateRef != stateRef) continue;
        if (index) *index = n + 1;
        return mStates[n].get();
    }
    return nullptr;
}

void VUVMainWindow::RemoveDisplayStates(intptr_t stateRef) {
    std::erase_if(mStates, [&](const std::unique_ptr<VUVDisplayState>& s) { return s->stateRef == stateRef; });
}

VUVDisplayState* VUVMainWindow::FindChangesState(VUVCompte& compte) {
    const VUVMainWindowCompteInfos* entry = nullptr;
    for (const VUVMainWindowCompteInfos& e : mEntries)
        if (e.compte == &compte) entry = &e;
    if (!entry || entry->itemID == 0) return nullptr;
    // The list on screen follows the account itself.
    if (mDocumentItemID == entry->itemID && mDisplayID == kCompteListDisplay) return nullptr;
    return FindDisplaySate(entry->itemID, kCompteListDisplay, reinterpret_cast<intptr_t>(&compte), nullptr);
}

void VUVMainWindow::QueueChange(VUVCompte& compte, int which, VUVMainWindowOpChange change) {
    VUVDisplayState* state = FindChangesState(compte);
    if (!state) return;
    VUVDisplayState::Changes& list = which == 0 ? state->added : which == 1 ? state->modified : state->deleted;
    if (!list) list = std::make_unique<std::vector<VUVMainWindowOpChange>>();
    list->push_back(std::move(change));
}

void VUVMainWindow::OperationAdded(VUVCompte& compte, long id, const Operation&) {
    VUVMainWindowOpChange change;
    change.number = uint32_t(id);
    QueueChange(compte, 0, std::move(change));
}

void VUVMainWindow::OperationModified(VUVCompte& compte, long id, const Operation& before, const Operation&) {
    VUVMainWindowOpChange change;
    change.number = uint32_t(id);
    change.operation = before;
    QueueChange(compte, 1, std::move(change));
}

void VUVMainWindow::OperationDeleted(VUVCompte& compte, long id, const Operation&) {
    VUVMainWindowOpChange change;
    change.number = uint32_t(id);
    QueueChange(compte, 2, std::move(change));
}

void VUVMainWindow::UpdateNavigationSegments() {
    CPWindow* window = GetWindow();
    if (!window) return;
    window->EnableSegmentedControlSegment(kToolbarNavigation, 1, mHistoryPosition > 1);
    window->EnableSegmentedControlSegment(kToolbarNavigation, 2, mHistoryPosition < mHistory.size());
}

// ---------------------------------------------------------------- message bar, left view

void VUVMainWindow::ShowMessage(short id, const unsigned char* text1, const unsigned char* text2,
                                CPCommandHandler* handler, uint32_t command) {
    if (!mMessage)
        mMessage = std::make_unique<VUVMainWindowMessageView>(*this, GetWindow(), mRightArea.get(),
                                                              mRightArea->GetWidth());
    if (!mMessageShown) {
        mMessageShown = true;
        mMessage->Show();
        CPPane* shown = mSegmentBar ? static_cast<CPPane*>(mSegmentBar.get()) : mDisplayArea.get();
        shown->MoveBy(0, kMessageHeight, true);
        shown->ResizeBy(0, short(-kMessageHeight), true);
    }
    mMessageID = id;
    mMessage->SetMessage(text1, text2, handler, command);
}

CPCommandHandler* VUVMainWindow::GetMessageHandler() const { return mMessage.get(); }

// The bar stays made, hidden: its close box may be what asked.
void VUVMainWindow::HideMessage() {
    mMessageID = 0;
    if (!mMessageShown) return;
    mMessageShown = false;
    mMessage->Hide();
    CPPane* shown = mSegmentBar ? static_cast<CPPane*>(mSegmentBar.get()) : mDisplayArea.get();
    shown->MoveBy(0, short(-kMessageHeight), true);
    shown->ResizeBy(0, kMessageHeight, true);
}

bool VUVMainWindow::LeftViewVisible() { return mLeftSplit && !mLeftSplit->IsSubViewCollapsed(1); }

void VUVMainWindow::SetLeftViewVisible(bool visible, bool animate) {
    if (!mLeftSplit) return;
    const bool collapsed = mLeftSplit->IsSubViewCollapsed(1);
    if (collapsed && visible)
        mLeftSplit->UncollapseSubView(1, animate);
    else if (!collapsed && !visible)
        mLeftSplit->CollapseSubView(1, animate);
    if (CPWindow* window = GetWindow()) window->SelectSegmentedControlSegment(kToolbarLeftView, visible ? 1 : 2);
}
