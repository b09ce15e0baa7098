// The group settings' purchase, invoicing and VAT tabs: each field shown and stored,
// short texts cut to what the record holds, the frequency menu's offset, the listeners
// told, and a tab left alone not stored.
#include "app/VUV3UserPreferences.h"
#include "core/CPString.h"
#include "platform/MacRoman.h"
#include "platform/UserInteraction.h"
#include "platform/kit/PlatformControl.h"
#include "platform/kit/PlatformTextEditing.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "platform/wm/PlatformWindow.h"
#include "prefs/VUVUserPrefsTabFormView.h"
#include "sync/settings/VUVUserPrefsDocumentsFormView.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
#include "ui/CPFormViewContainers.h"
#include "ui/CPFormViewFields.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

enum : short { kFacturesPage = 3, kAchatsPage = 4, kTVAPage = 6 };

template <class T> T V(T v) {
    return v;
}

std::string Shown(CPFormViewTextField& field) {
    Str255 text = {};
    field.GetText(text, 255);
    return Text(text);
}

struct Recorder : CPListener {
    std::vector<uint32_t> codes;
    void ListenTo(CPBroadcaster*, uint32_t broadcastClass, uint32_t code, void*) override {
        if (broadcastClass == kVUVUserMessage) codes.push_back(code);
    }
};

class DocumentsSettings : public HeadlessFixture {
public:
    void SetUp() override {
        HeadlessFixture::SetUp();
        PlatformSetUI(&ui);
        group = std::make_unique<VUV3UserPreferences>(dir.Spec("Documents"));
        group->IUserPreferences(true, true, false, false);
    }
    void TearDown() override {
        if (dialog) Command(kCPFormCancelCommand);
        group.reset();
        PlatformSetUI(nullptr);
        HeadlessFixture::TearDown();
    }
    void Open() {
        dialog = new VUVUserPrefsTabFormDialog(*group, &pane, nullptr);
        group->AddListener(&recorder, true);
    }
    template <class Form> Form& Page(short page) {
        dialog->GetForm()->GetTab()->SelectTabItem(page);
        return *static_cast<CPFormViewSubForm_T<VUVUserPreferences, Form>*>(dialog->GetForm()->GetPanel(page))
                    ->GetForm();
    }
    VUVUserPrefsAchatFormView& Achats() { return Page<VUVUserPrefsAchatFormView>(kAchatsPage); }
    VUVUserPrefsFacturesFormView& Factures() { return Page<VUVUserPrefsFacturesFormView>(kFacturesPage); }
    VUVUserPrefsTVAFormView& TVA() { return Page<VUVUserPrefsTVAFormView>(kTVAPage); }
    void Command(uint32_t command) {
        dialog->DoCommand(command);
        if (dialog->IsClosing()) {
            dialog = nullptr;
            PlatformEventPump::Shared().RunMain();
        }
    }
    template <class Record> Record Stored() {
        Record prefs;
        group->GetPrefs(&prefs);
        return prefs;
    }

    TempFolder dir;
    PlatformScriptedInteraction ui;
    std::unique_ptr<VUV3UserPreferences> group;
    VUVUserPrefsTabFormDialog* dialog = nullptr;
    Recorder recorder;
    short pane = 0;
};

TEST_F(DocumentsSettings, EachTabShowsItsRecord) {
    VUVUserAchatsPrefs achats;
    achats.next1 = 5;
    achats.next3 = 9;
    CPStrCopy(Pascal("A-"), achats.format2);
    group->SetPrefs(achats);
    VUVUserFacturesPrefs factures;
    factures.nextNoDevis = 11;
    factures.nextNoFacture = 33;
    CPStrCopy(Pascal("BL-"), factures.formatNoBL);
    CPStrCopy(Pascal("Port"), factures.libelle4);
    factures.createOpPrevuSiBL = 1;
    group->SetPrefs(factures);
    VUVUserCalculTVAPrefs tva;
    tva.frequence = 0;
    tva.encours = 1234.5;
    tva.dom = 1;
    group->SetPrefs(tva);
    Open();

    VUVUserPrefsAchatFormView& a = Achats();
    EXPECT_EQ(a.GetNext(1)->GetLong(), 5);
    EXPECT_EQ(a.GetNext(3)->GetLong(), 9);
    EXPECT_EQ(Shown(*a.GetFormat(2)), "A-");
    VUVUserPrefsFacturesFormView& f = Factures();
    EXPECT_EQ(f.GetNext(1)->GetLong(), 11);
    EXPECT_EQ(f.GetNext(3)->GetLong(), 33);
    EXPECT_EQ(Shown(*f.GetFormat(2)), "BL-");
    EXPECT_EQ(Shown(*f.GetLibelle(4)), "Port");
    EXPECT_EQ(f.GetOpPrevue()->GetValue(), 1);
    VUVUserPrefsTVAFormView& t = TVA();
    // A frequency stored as 0 is the menu's first item.
    EXPECT_EQ(t.GetFrequence()->GetValue(), 1);
    EXPECT_EQ(t.GetEncours()->GetNum(), 1234.5);
    EXPECT_EQ(t.GetEncours()->GetDecimales(), group->GetDecimals());
    EXPECT_EQ(t.GetSurDebits()->GetValue(), 0);
    EXPECT_EQ(t.GetDom()->GetValue(), 1);
}

// One tab edited per case; OK stores it and tells the listeners what the group says.
struct Edit {
    const char* name;
    std::function<void(DocumentsSettings&)> edit;
    std::function<void(DocumentsSettings&)> check;
    std::vector<uint32_t> told;
};

TEST_F(DocumentsSettings, EachTabStoresItsFieldsAtOK) {
    const std::string longFormat(40, 'x');
    const std::vector<Edit> cases = {
        {"purchases",
         [&](DocumentsSettings& t) {
             t.Achats().GetNext(2)->SetLong(7);
             t.Achats().GetFormat(1)->SetText(Pascal(longFormat), -1, false);
             t.Achats().GetFormat(3)->SetText(Pascal("C-"), -1, false);
         },
         [&](DocumentsSettings& t) {
             auto s = t.Stored<VUVUserAchatsPrefs>();
             // Cut to the 31 characters the record holds; its neighbour untouched.
             EXPECT_EQ(Text(s.format1), std::string(31, 'x'));
             EXPECT_EQ(V(s.next1), 1);
             EXPECT_EQ(V(s.next2), 7);
             EXPECT_EQ(Text(s.format3), "C-");
         },
         {kVUVUserAchatsChanged}},
        {"invoicing",
         [&](DocumentsSettings& t) {
             VUVUserPrefsFacturesFormView& f = t.Factures();
             f.GetNext(2)->SetLong(12);
             f.GetFormat(3)->SetText(Pascal("F-"), -1, false);
             f.GetLibelle(1)->SetText(Pascal(longFormat), -1, false);
             f.GetLibelle(3)->SetText(Pascal("Remise"), -1, false);
             f.GetOpPrevue()->SetValue(1);
         },
         [&](DocumentsSettings& t) {
             auto s = t.Stored<VUVUserFacturesPrefs>();
             EXPECT_EQ(V(s.nextNoBL), 12);
             EXPECT_EQ(V(s.nextNoDevis), 1);
             EXPECT_EQ(Text(s.formatNoFacture), "F-");
             EXPECT_EQ(Text(s.libelle1), std::string(31, 'x'));
             EXPECT_EQ(Text(s.libelle3), "Remise");
             EXPECT_TRUE(V(s.createOpPrevuSiBL));
         },
         {kVUVUserFacturesChanged}},
        {"VAT",
         [&](DocumentsSettings& t) {
             VUVUserPrefsTVAFormView& v = t.TVA();
             v.GetFrequence()->SetValue(3);
             v.GetEncours()->SetNum(-250.75);
             v.GetSurDebits()->SetValue(1);
         },
         [&](DocumentsSettings& t) {
             auto s = t.Stored<VUVUserCalculTVAPrefs>();
             EXPECT_EQ(V(s.frequence), 2);
             EXPECT_EQ(V(s.encours), -250.75);
             EXPECT_TRUE(V(s.tvaSurDebits));
             EXPECT_FALSE(V(s.dom));
             // Fields the tab does not show keep their values.
             EXPECT_TRUE(V(s.showDeclarations));
         },
         {}},
    };
    for (const Edit& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.codes.clear();
        Open();
        c.edit(*this);
        Command(kCPFormOKCommand);
        ASSERT_EQ(dialog, nullptr);
        c.check(*this);
        EXPECT_EQ(recorder.codes, c.told);
        group->RemoveListener(&recorder);
    }
}

TEST_F(DocumentsSettings, ATabLeftAloneIsNotStored) {
    Open();
    // Changed behind the dialog's back: a store of the tabs' copies would undo it.
    VUVUserAchatsPrefs achats;
    achats.next1 = 99;
    group->SetPrefs(achats);
    VUVUserFacturesPrefs factures;
    factures.nextNoFacture = 77;
    group->SetPrefs(factures);
    recorder.codes.clear();
    Achats();
    Factures();
    TVA().GetDom()->SetValue(1);
    Command(kCPFormOKCommand);
    EXPECT_EQ(V(Stored<VUVUserAchatsPrefs>().next1), 99);
    EXPECT_EQ(V(Stored<VUVUserFacturesPrefs>().nextNoFacture), 77);
    EXPECT_TRUE(V(Stored<VUVUserCalculTVAPrefs>().dom));
    EXPECT_TRUE(recorder.codes.empty());
}

TEST_F(DocumentsSettings, DefaultAndRevertStoreNothing) {
    VUVUserAchatsPrefs achats;
    achats.next2 = 40;
    CPStrCopy(Pascal("Z-"), achats.format1);
    group->SetPrefs(achats);
    Open();
    VUVUserPrefsAchatFormView& a = Achats();
    Command(kCPFormDefaultCommand);
    const VUVUserAchatsPrefs defaults;
    EXPECT_EQ(a.GetNext(2)->GetLong(), 1);
    EXPECT_EQ(Shown(*a.GetFormat(1)), Text(defaults.format1));
    a.RevertData();
    EXPECT_EQ(a.GetNext(2)->GetLong(), 40);
    EXPECT_EQ(Shown(*a.GetFormat(1)), "Z-");
    // A counter below 1 keeps OK off.
    a.GetNext(1)->SetLong(0);
    EXPECT_FALSE(dialog->GetForm()->IsValid());
    Command(kCPFormCancelCommand);
    EXPECT_EQ(V(Stored<VUVUserAchatsPrefs>().next2), 40);
    EXPECT_EQ(Text(Stored<VUVUserAchatsPrefs>().format1), "Z-");
    EXPECT_TRUE(recorder.codes.empty());
}

TEST_F(DocumentsSettings, FieldsAreNamedAndTheTabsLookRight) {
    VUVUserFacturesPrefs factures;
    factures.nextNoFacture = 128;
    CPStrCopy(Pascal("FA-"), factures.formatNoFacture);
    CPStrCopy(Pascal("Port"), factures.libelle1);
    group->SetPrefs(factures);
    Open();
    EXPECT_EQ(Achats().GetFormat(2)->GetPlatformTextField()->AccessibleInfo().name, "Format 2");
    EXPECT_EQ(Factures().GetNext(1)->GetPlatformTextField()->AccessibleInfo().name, "Prochain devis");
    EXPECT_EQ(Factures().GetLibelle(4)->GetPlatformTextField()->AccessibleInfo().name, "Libellé 4");
    EXPECT_EQ(TVA().GetFrequence()->GetPlatformPopUpButton()->AccessibleInfo().name, "Fréquence des déclarations");
    const struct {
        short page;
        const char* name;
    } pages[] = {{kAchatsPage, "achats"}, {kFacturesPage, "factures"}, {kTVAPage, "tva"}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.name);
        dialog->GetForm()->GetTab()->SelectTabItem(p.page);
        dialog->GetForm()->HandleItemEvent(dialog->GetForm(), dialog->GetForm()->GetTab(), kCPFormValueChanged);
        PlatformWindow* w = dialog->GetWindow()->GetCocoaWindow();
        ASSERT_NE(w, nullptr);
        w->Display();
        std::string message;
        EXPECT_TRUE(PlatformCheckGolden(w->Backing(),
                                        std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/sync/" + p.name + ".png",
                                        std::string(KAMBRIO_BINARY_DIR) + "/golden-output/sync/" + p.name + "-",
                                        {}, message))
            << message;
    }
}

} // namespace
