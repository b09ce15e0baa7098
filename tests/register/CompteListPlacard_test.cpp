// The register's placard: the text of each click mode and its total, the mode menu,
// what redraws it, its help; the top view; the payment modes with a cheque book.
#include "core/CPClipboard.h"
#include "platform/Clock.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "records/VUVCompteReferenceSets.h"
#include "records/VUVFilterSets.h"
#include "records/VUVRecordHooks.h"
#include "register/VUVCompteListPlacard.h"
#include "tests/register/RegisterTestSupport.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/TestStrings.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Placard : VUVCompteListBottomView {
    using VUVCompteListBottomView::VUVCompteListBottomView;
    void Refresh() override { ++redraws; }
    int redraws = 0;
};

struct CompteListPlacard : HeadlessFixture {
    void SetUp() override {
        HeadlessFixture::SetUp();
        PlatformSetTestClock(D(2010, 6, 15) + 12 * 3600);
        compte = std::make_unique<MemoryCompte>();
        compte->Open();
        for (double montant : {-50.0, 1200.0, -30.0}) {
            Operation op;
            op.date = D(2010, 6, 1);
            op.montant = montant;
            int32_t id = 0;
            compte->AddOperation(op, &id, false);
        }
        list = std::make_unique<TestCompteList>(*compte);
        list->ICompteModule();
        list->GetPrefs()->displayGroups = 0;
        list->Preload();
        list->SetLineSelection(&selection);
        window = new CPWindow(nullptr, kCPDocumentWindow, Pascal("Registre").b, 0, nullptr);
        window->SetPosition(Rect{100, 100, 122, 500});
        placard = new Placard(*compte, *list, window, nullptr, 1, 0, 0, 400, 22, 0, true);
    }
    void TearDown() override {
        placard->DetachFromParent();
        delete placard;
        window->Kill();
        list.reset();
        compte.reset();
        PlatformSetTestClock(std::nullopt);
        HeadlessFixture::TearDown();
    }
    std::string Total() {
        Str255 text;
        return Text(placard->GetTotalText(text));
    }
    std::string ModeText() {
        Str255 text;
        return Text(placard->GetModeText(text));
    }

    std::unique_ptr<MemoryCompte> compte;
    std::unique_ptr<TestCompteList> list;
    TestLineSelection selection;
    CPWindow* window = nullptr;
    Placard* placard = nullptr;
};

TEST_F(CompteListPlacard, EachClickModeShowsItsTotal) {
    EXPECT_EQ(list->GetBottomView(), placard);
    EXPECT_EQ(ModeText(), "Saisie");
    EXPECT_EQ(Total(), "Total saisi : 1120,00 (d\x8Epenses 80,00, recettes 1200,00)");
    placard->DoPlacardMenu(7);
    EXPECT_EQ(Total(), "Total saisi : 0,00") << "nothing entered: the value alone";

    list->SetListClickMode(kListClickCount);
    EXPECT_EQ(ModeText(), "Lignes");
    EXPECT_EQ(Total(), "0 s\x8Electionn\x8E" "es sur 3 affich\x8E" "es (3 au compte)");
    list->SetQuickSearch(Pascal("-"));
    list->SetQuickSearch(Pascal("1200"));
    selection.lines = {1};
    EXPECT_EQ(Total(), "1 s\x8Electionn\x8E" "es sur 1 affich\x8E" "es (3 au compte)");
    list->DoUserShowAll();

    double amount = -30;
    list->AddReglement(amount);
    amount = 10;
    list->AddReglement(amount);
    placard->DoPlacardMenu(2);
    EXPECT_EQ(list->GetListClickMode(), kListClickReglement) << "item 2: settlement";
    EXPECT_EQ(ModeText(), "R\x8Fglement");
    EXPECT_EQ(Total(), "Total r\x8Egl\x8E : -20,00 (d\x8Epenses 30,00, recettes 10,00)");
    placard->DoPlacardMenu(8);
    std::string copied;
    CPGetClipboard().Get(CPFourCC("TEXT"), copied);
    EXPECT_EQ(copied, "-20,00");
    placard->DoPlacardMenu(7);
    EXPECT_EQ(Total(), "Total r\x8Egl\x8E : 0,00");
    placard->DoPlacardMenu(6); // the separator
    EXPECT_EQ(list->GetListClickMode(), kListClickReglement);

    struct Case {
        short item;
        ListClickMode mode;
    } items[] = {{1, 0}, {2, 4}, {3, 1}, {4, 2}, {5, 3}};
    for (const Case& c : items) {
        SCOPED_TRACE(c.item);
        const int cursors = selection.cursorChanges;
        placard->DoPlacardMenu(c.item);
        EXPECT_EQ(list->GetListClickMode(), c.mode);
        EXPECT_EQ(VUVCompteListBottomView::ClickModeToMenuItem(c.mode), c.item);
        EXPECT_EQ(selection.cursorChanges, cursors + 1) << "the line view's cursor changes at once";
    }
}

TEST_F(CompteListPlacard, RedrawsWhenWhatItShowsChanges) {
    struct Case {
        ListClickMode mode;
        uint32_t broadcastClass, code;
        bool redraws;
    } cases[] = {
        {0, kVUVCompteListMessage, kVUVCompteListClickModeChanged, true},
        {0, kVUVCompteListMessage, kVUVCompteListSelectionChanged, false},
        {2, kVUVCompteListMessage, kVUVCompteListSelectionChanged, true},
        {3, kVUVCompteListMessage, kVUVCompteListSelectionChanged, true},
        {1, kVUVCompteModuleMessage, kVUVCompteModuleCountChanged, false},
        {3, kVUVCompteModuleMessage, kVUVCompteModuleCountChanged, true},
        {4, kVUVCompteModuleMessage, kVUVCompteModuleOperationAdded, true},
        {4, kVUVCompteModuleMessage, kVUVCompteModulePreloaded, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.mode) << " " << c.code);
        list->GetPrefs()->clickMode = c.mode;
        placard->redraws = 0;
        list->BroadcastMessage(c.broadcastClass, c.code, nullptr);
        EXPECT_EQ(placard->redraws > 0, c.redraws);
    }
}

TEST_F(CompteListPlacard, HelpNamesThePartUnderThePointer) {
    Str255 text;
    Rect area{};
    EXPECT_TRUE(placard->GetHelp(Point{10, 20}, text, &area));
    EXPECT_EQ(area.right, 80);
    const std::string modeHelp = Text(text);
    EXPECT_TRUE(placard->GetHelp(Point{10, 200}, text, &area));
    EXPECT_EQ(area.left, 80);
    EXPECT_NE(Text(text), modeHelp);
    list->SetListClickMode(kListClickReglement);
    EXPECT_FALSE(placard->GetHelp(Point{10, 200}, text, &area)) << "no help over the settlement total";
}

TEST_F(CompteListPlacard, AsksForTheSavedSelectionAtItsIndex) {
    gRecordHooks.selectionModule = &VUVGetOpSelectionModule();
    VUVSelectionMask mask;
    compte->GetSelections()->AddResource(5, Pascal("Loyers"), mask, nullptr);
    compte->GetSelections()->AddResource(9, Pascal("Courses"), mask, nullptr);
    const short ids[] = {0, 5, 9, 0};
    for (short index = 0; index <= 3; ++index) {
        SCOPED_TRACE(index);
        placard->SetAskedSelectionIndex(index);
        EXPECT_EQ(placard->GetAskedSelectionId(), ids[index]);
    }
    gRecordHooks.selectionModule = nullptr;
}

TEST_F(CompteListPlacard, TheTopViewRecordsItselfWithTheRegister) {
    auto* top = new VUVCompteListTopView(*compte, *list, window, nullptr, 2, 0, 0, 400, 20, 0);
    EXPECT_EQ(list->GetTopView(), top);
    top->DetachFromParent();
    delete top;
    EXPECT_EQ(list->GetTopView(), nullptr);
    placard->DetachFromParent();
    delete placard;
    EXPECT_EQ(list->GetBottomView(), nullptr);
    placard = new Placard(*compte, *list, window, nullptr, 1, 0, 0, 400, 22, 0, true);
}

TEST_F(CompteListPlacard, PanesOutliveTheirRegisterSafely) {
    // The account's register goes when the account closes; its window's panes may go after it.
    list.reset();
    auto* top = new VUVCompteListTopView(*compte, *(list = std::make_unique<TestCompteList>(*compte)), window, nullptr,
                                         2, 0, 0, 400, 20, 0);
    auto* bottom = new VUVCompteListBottomView(*compte, *list, window, nullptr, 3, 0, 0, 400, 20, 0, false);
    list.reset();
    for (CPPane* pane : {static_cast<CPPane*>(top), static_cast<CPPane*>(bottom)}) {
        pane->DetachFromParent();
        delete pane;
    }
}

TEST_F(CompteListPlacard, ModesWithAChequeBookAskForOneOrHaveOne) {
    VUVCompteModesSet& modes = *compte->GetModes();
    struct Case {
        short id;
        const char* name;
        Boolean ask;
        CPResID chequier;
        bool concerned;
    } cases[] = {{11, "Ch\x8Fque", 1, 0, true}, {12, "Ch\x8Fque BNP", 0, 2, true}, {13, "Carte", 0, 0, false}};
    for (const Case& c : cases) {
        ::Mode mode;
        mode.askForChequier = c.ask;
        mode.chequierID = c.chequier;
        modes.AddResource(c.id, Pascal(c.name), mode, nullptr);
    }
    VUVModeWithChequierSet withChequier(*compte);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(withChequier.IsConcerned(c.id), c.concerned);
        EXPECT_EQ(withChequier.ResourceExists(c.id), c.concerned);
    }
}

TEST_F(CompteListPlacard, ThePlacardAsDrawn) {
    double amount = -30;
    list->AddReglement(amount);
    list->SetListClickMode(kListClickReglement);
    PlatformWindow* w = window->GetCocoaWindow();
    w->Display();
    std::string message;
    EXPECT_TRUE(PlatformCheckGolden(w->Backing(),
                                    std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/register/placard.png",
                                    std::string(KAMBRIO_BINARY_DIR) + "/golden-output/register/placard-", {},
                                    message))
        << message;
}

} // namespace
