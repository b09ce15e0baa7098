#include "displays/group/VUVMainWindowGroupeFacturesDisplays.h"

#include "business/VUVUserFactures.h"
#include "business/VUVUserTiersSets.h"
#include "core/CPFiles.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "core/CocoaStrings.h"
#include "displays/group/VUVMainWindowGroupeTableDisplay.h"
#include "graphics/CPPrintable.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowControls.h"
#include "mainwindow/VUVSmallNote.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Facture.h"
#include "records/FactureTotals.h"
#include "records/Identifiers.h"
#include "records/VUVUserFacturesPrefs.h"
#include "records/VUVUserSynchroPrefs.h"
#include "ui/CPControl.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPViewToolbarView.h"
#include "ui/CPWindow.h"

#include <algorithm>

namespace {

constexpr long kFixed = 12, kFollowSize = 16 | 32;
constexpr short kTotalsHeight = 16;
enum : uint32_t { kTotalsID = 4 };
enum : short { kSelectionsMenu = 149, kClientsMenu = 150, kColorsMenu = 53, kNotesMenu = 141, kEnclosuresMenu = 142 };
// The invoice list's menu and the help menu's items while it shows.
enum : short { kFacturesMenuID = 6100, kFacturesHelpItems = 6101 };

// The selections pull-down's items (menu 149) that the list can show: every document,
// then one kind of document. The others (a dialog, the quotes by answer) are not offered.
enum : short { kShowAllItem = 1, kDevisItem = 4, kLivraisonsItem = 9, kFacturesItem = 11 };
constexpr EtatFacture kEtatDevis = 1, kEtatLivraison = 2, kEtatFacture = 3;

// The notes pull-down's items (menu 141) and the enclosures pull-down's (menu 142).
enum : short { kNoteShowItem = 1, kNoteRemoveItem = 2 };
enum : short { kEnclosureSetItem = 1, kEnclosureShowItem = 2, kEnclosureOpenItem = 3, kEnclosureRemoveItem = 4 };
// The prompt of the enclosure's file chooser.
enum : short { kPromptStrings = 353, kChooseEnclosureIndex = 98 };

// The colours pull-down's items (menu 53), each a colour mode of the list's lines.
constexpr short kColourItems = 6;

// Return and Enter; the command key.
enum : unsigned char { kReturnKey = 13, kEnterKey = 3 };
constexpr short kCommandKey = 0x0100;

CPWindow* WindowOf(VUVMainWindow* window) { return window ? window->GetWindow() : nullptr; }

} // namespace

void VUVHandOverFactures(VUVMainWindowDisplay& from, const VUVFacturesRequest& request) {
    VUVMainWindow* window = from.GetMainWindow();
    if (!window) return;
    window->SetFacturesDetail(request);
    window->SetNextDocumentAndDisplay(from.GetDocumentID(), kVUVGroupeFacturesDisplay, false);
}

// ---------------------------------------------------------------- the group's list

VUVGroupeFacturesModule::VUVGroupeFacturesModule(VUVUserPreferences& group)
    : mFactures(dynamic_cast<VUVUserFactures*>(group.GetUserFactures())) {
    if (mFactures) return;
    mFactures = new VUVUserFactures(group, true);
    mFactures->IUserFactures();
}

// ---------------------------------------------------------------- invoices

VUVMainWindowGroupeFacturesDisplay::VUVMainWindowGroupeFacturesDisplay(VUVMainWindow* window, short documentItem,
                                                                       short display, CPContainerView* area,
                                                                       VUVUserPreferences* group)
    : VUVGroupeFacturesModule(*group),
      Base(Base::Unbuilt{}, 0, window, documentItem, display, area, group, VUVRecordListPanes::Tips{}, *group) {
    BuildList(area, VUVRecordListPanes::Counts::kNone);
    if (CPContainerView* bottom = window ? window->GetBottomView() : nullptr)
        mTotals.reset(new VUVUserFacturesBottomView(*group, Factures(), WindowOf(window), bottom, kTotalsID, 0, 0,
                                                    -1, kTotalsHeight, kFollowSize, true));
}

VUVMainWindowGroupeFacturesDisplay::~VUVMainWindowGroupeFacturesDisplay() {
    mSelections = mClientsMenu = mColors = mNotes = mEnclosures = nullptr;
    mTotals.reset();
}

void VUVMainWindowGroupeFacturesDisplay::AddToolbarItems(CPViewToolbarView* strip) {
    if (!strip) return;
    CPWindow* host = WindowOf(GetMainWindow());
    const bool recent = CPGetSystemVersion() >= 0x1050;
    const long buttonTop = recent ? 3 : 5, pullTop = recent ? 2 : 6, pullHeight = recent ? 28 : 24;
    const unsigned char none[1] = {0};
    CPCommandHandler* self = static_cast<VUVUserFacturesListe*>(this);
    CPListView* list = GetList();
    const auto place = [&](CPPane* control, const char* name, VUVViewToolbarItemPosition side) {
        if (PlatformView* view = control->GetCocoaView()) view->SetIdentifier(name);
        strip->AddControl(control, side);
    };
    const auto button = [&](const char* name, const char* image, const char* tip, uint32_t command, uint32_t id,
                            CPCommandHandler* to, CPBroadcaster* from, VUVViewToolbarItemPosition side) {
        auto* made = new CPImageButton(CPStringFromUTF8(image), CPStringFromUTF8(tip), to, from, command, host, strip,
                                       id, 0, buttonTop, 40, 26, kFixed, kCPMomentaryButton, none);
        place(made, name, side);
        made->UpdateState();
    };
    const auto pullDown = [&](const char* name, const char* image, const char* tip, short menu, uint32_t command,
                              uint32_t id, CPBroadcaster* from) {
        auto* made = new CPImagePullDownButton(CPStringFromUTF8(image), CPStringFromUTF8(tip), self, from, command,
                                               host, strip, id, 0, pullTop, 46, pullHeight, kFixed, 0);
        VUVAddMenuResourceItems(*made, menu);
        place(made, name, kVUVViewToolbarLeft);
        made->UpdateState();
        return made;
    };
    button("nouveau", "vtb_newFacture.tiff", "Ajouter une nouvelle facture", kVUVFacturesAddCommand, 1, self, nullptr,
           kVUVViewToolbarLeft);
    mSelections = pullDown("selections", "vtb_montrer_arrow.tiff", "Rechercher des opérations", kSelectionsMenu,
                           kVUVFacturesSelectionsCommand, 2, nullptr);
    // Only the kinds of document the list can show are offered.
    for (short item = 1, count = mSelections->GetNbOfItems(); item <= count; ++item)
        mSelections->EnableItem(item, item == kShowAllItem || item == kDevisItem || item == kLivraisonsItem ||
                                          item == kFacturesItem);
    mClientsMenu = pullDown("clients", "vtb_factures_client.tiff", "Rechercher par client", kClientsMenu,
                            kVUVFacturesClientsCommand, 3, nullptr);
    // The group's clients after "Tous clients", in the set's order.
    mClients.clear();
    if (CPResourceSet* tiers = GetUserPreferences()->GetTiers()) {
        VUVUserClientsSet clients(*tiers);
        for (short n = 1, count = clients.GetResourcesCount(); n <= count; ++n) {
            const short id = clients.GetNthResource(n, true);
            Str255 name = {};
            clients.GetResourceName(id, name);
            mClientsMenu->AddItem(name, true, false, true);
            mClients.push_back(id);
        }
    }
    mColors = pullDown("couleurs", "vtb_colors_arrow.tiff", "Choisir la couleur d'affichage des factures",
                       kColorsMenu, kVUVFacturesColorsCommand, 4, nullptr);
    ShowColourMode();
    button("document", "vtb_document.tiff", "Ouvrir le document", kVUVFacturesOpenDocCommand, 5, self, list,
           kVUVViewToolbarLeft);
    button("imprimer", "vtb_print.tiff", "Imprime le document", kVUVFacturesPrintDocCommand, 6, self, list,
           kVUVViewToolbarLeft);
    mNotes = pullDown("notes", "vtb_smallNote_arrow.tiff", "Associer une note", kNotesMenu, kVUVFacturesNoteCommand, 7,
                      list);
    mEnclosures = pullDown("pieces-jointes", "vtb_enclosure_arrow.tiff", "Associer une pièce jointe", kEnclosuresMenu,
                           kVUVFacturesEnclosureCommand, 8, list);
    button("email", "vtb_mail.tiff", "Envoyer par email", kVUVFacturesMailCommand, 9, self, list, kVUVViewToolbarLeft);
    VUVUserSiteMarchandPrefs shop;
    GetUserPreferences()->GetPrefs(&shop);
    if (shop.pimbrel && shop.pimbrelFactures)
        button("pimbrel", "vtb_pimbrel.tiff", "Récupérer les factures Pimbrel", kVUVFacturesPimbrelCommand, 10, self,
               list, kVUVViewToolbarLeft);
    // No currency pop-up: the list and its totals read in the group's currency only.
    button("colonnes", "vtb_list_default_columns.tiff", "Présentation d'origine", kCPDefaultColumnsCommand, 12, list,
           nullptr, kVUVViewToolbarRight);
}

CPControl* VUVMainWindowGroupeFacturesDisplay::GetSelectionsMenuControl() { return mSelections; }
CPControl* VUVMainWindowGroupeFacturesDisplay::GetClientsMenuControl() { return mClientsMenu; }
CPControl* VUVMainWindowGroupeFacturesDisplay::GetColorsMenuControl() { return mColors; }
CPControl* VUVMainWindowGroupeFacturesDisplay::GetNotesPopUpMenuControl() { return mNotes; }
CPControl* VUVMainWindowGroupeFacturesDisplay::GetEnclosuresPopUpMenuControl() { return mEnclosures; }

void VUVMainWindowGroupeFacturesDisplay::InstallMenus() {
    VUVMainWindowGroupeDisplay::InstallMenus();
    Panes().InstallMenu(*this, false, kFacturesHelpItems);
    if (mMenu <= 0) mMenu = VUVInstallGroupeTableMenu(kFacturesMenuID);
}

void VUVMainWindowGroupeFacturesDisplay::UninstallMenus() {
    VUVRemoveGroupeTableMenu(mMenu);
    Panes().UninstallMenu();
    VUVMainWindowGroupeDisplay::UninstallMenus();
}

// ---------------------------------------------------------------- what is shown

bool VUVMainWindowGroupeFacturesDisplay::TakeHandOver() {
    VUVFacturesRequest request;
    VUVMainWindow* window = GetMainWindow();
    if (!window || !window->TakeFacturesDetail(&request)) return false;
    Factures().ShowDetail(request);
    return true;
}

void VUVMainWindowGroupeFacturesDisplay::SetState(VUVDisplayState* state) {
    if (TakeHandOver()) return;
    // The list holds what it listed last: its place and lines come back with it.
    Base::SetState(state);
}

void VUVMainWindowGroupeFacturesDisplay::DefaultState() {
    TakeHandOver();
    // The newest documents in view.
    if (CPListView* list = GetList()) list->ScrollToBottom();
}

void VUVMainWindowGroupeFacturesDisplay::ShowKind(EtatFacture etat) {
    VUVFacturesRequest request;
    request.etat = etat;
    Factures().ShowDetail(request);
}

void VUVMainWindowGroupeFacturesDisplay::DoSelectionsPopUp() {
    const long item = mSelections ? mSelections->GetValue() : 0;
    if (mSelections) mSelections->SetValue(-1);
    switch (item) {
    case kShowAllItem: Factures().ShowAll(); break;
    case kDevisItem: ShowKind(kEtatDevis); break;
    case kLivraisonsItem: ShowKind(kEtatLivraison); break;
    case kFacturesItem: ShowKind(kEtatFacture); break;
    default: break;
    }
}

void VUVMainWindowGroupeFacturesDisplay::ShowColourMode() {
    CPMenu* menu = mColors ? mColors->GetMenu() : nullptr;
    if (!menu) return;
    VUVUserFacturesPrefs prefs;
    GetUserPreferences()->GetPrefs(&prefs);
    menu->UnCheckAllItems();
    menu->CheckItem(VUVFactureColor2MenuItem(prefs.colorMode));
}

void VUVMainWindowGroupeFacturesDisplay::DoColorsPopUp() {
    const long item = mColors ? mColors->GetValue() : 0;
    if (mColors) mColors->SetValue(-1);
    if (item < 1 || item > kColourItems) return;
    // Kept with the group's invoice settings: the list shows it again next time.
    VUVUserPreferences& group = *GetUserPreferences();
    VUVUserFacturesPrefs prefs;
    group.GetPrefs(&prefs);
    prefs.colorMode = VUVMenuItem2FactureColor(int16_t(item));
    group.SetPrefs(prefs);
    ShowColourMode();
    if (CPListView* list = GetList()) list->Refresh();
}

void VUVMainWindowGroupeFacturesDisplay::DoClientsPopUp() {
    const long item = mClientsMenu ? mClientsMenu->GetValue() : 0;
    if (mClientsMenu) mClientsMenu->SetValue(-1);
    if (item == 1) {
        Factures().ShowAll();
        return;
    }
    if (item < 2 || size_t(item - 2) >= mClients.size()) return;
    VUVFacturesRequest request;
    request.client = mClients[size_t(item - 2)];
    Factures().ShowDetail(request);
}

bool VUVMainWindowGroupeFacturesDisplay::SelectedFacture(int32_t* key) {
    CPArray_T<unsigned long> selected;
    GetUserSelection(selected);
    if (selected.GetNumItems() != 1) return false;
    unsigned long index = 0;
    selected.GetArrayItem(1, index);
    const std::vector<int32_t>& keys = Factures().GetKeys();
    if (index < 1 || index > keys.size()) return false;
    *key = keys[index - 1];
    return true;
}

bool VUVMainWindowGroupeFacturesDisplay::OpenSelectedDocument() {
    int32_t key = 0;
    if (!SelectedFacture(&key)) return false;
    VUVUserPreferences& group = *GetUserPreferences();
    Facture facture;
    group.GetFacture(key, &facture);
    Str255 name = {};
    ::GetNumero(facture, name);
    // The document's file made earlier when its folder holds one; else made from a model
    // the person chooses when there are models of its kind; else the program's own page
    // in a preview.
    FSSpec made;
    const EtatFacture etat = facture.header.etat;
    const bool exists = etat == kEtatDevis       ? group.HasDevis(name, &made)
                        : etat == kEtatLivraison ? group.HasBonDeLivraison(name, &made)
                                                 : group.HasFacture(name, &made);
    if (!exists && !group.HasFactureModels(etat)) return Factures().DoUserOpenPrintDoc(key, false);
    // A layout-script model asks for its page format.
    CPPrintFormat format;
    switch (etat) {
    case kEtatDevis: return group.OpenDevis(name, true, true, &format, &facture);
    case kEtatLivraison: return group.OpenBonDeLivraison(name, true, true, &format, &facture);
    default: return group.OpenFacture(name, true, true, &format, &facture);
    }
}

bool VUVMainWindowGroupeFacturesDisplay::AddDocument() {
    const VUVFacturesRequest& request = Factures().GetRequest();
    const int32_t key = Factures().DoUserAddFacture(request.etat, request.client);
    if (key == 0) return false;
    // A list narrowed to what the new document is not (an article, a period) shows every
    // document, so that the new one shows.
    if (!std::binary_search(Factures().GetKeys().begin(), Factures().GetKeys().end(), key)) Factures().ShowAll();
    const std::vector<int32_t>& keys = Factures().GetKeys();
    const auto at = std::lower_bound(keys.begin(), keys.end(), key);
    if (at != keys.end() && *at == key) {
        CPArray_T<unsigned long> selected;
        selected.AddItem((unsigned long)(at - keys.begin() + 1));
        SetUserSelection(selected);
    }
    return Factures().DoUserEditFacture(key, true);
}

bool VUVMainWindowGroupeFacturesDisplay::EditSelectedDocument() {
    int32_t key = 0;
    return SelectedFacture(&key) && Factures().DoUserEditFacture(key, false);
}

bool VUVMainWindowGroupeFacturesDisplay::HandleKeyDown(unsigned char character, short modifiers) {
    if (character != kReturnKey && character != kEnterKey) return VUVUserFacturesListe::HandleKeyDown(character, modifiers);
    if (modifiers & kCommandKey) AddDocument();
    else if (!EditSelectedDocument()) CPBeep();
    return true;
}

void VUVMainWindowGroupeFacturesDisplay::DoNoteAction() {
    const long item = mNotes ? mNotes->GetValue() : 0;
    if (mNotes) mNotes->SetValue(-1);
    int32_t key = 0;
    if (!SelectedFacture(&key)) return;
    switch (item) {
    case kNoteShowItem: GetUserPreferences()->EditFactureNote(key); break;
    case kNoteRemoveItem: GetUserPreferences()->ClearNote(kVUVFactureNote, uint32_t(key), 0); break;
    default: break;
    }
}

void VUVMainWindowGroupeFacturesDisplay::DoEnclosureAction() {
    const long item = mEnclosures ? mEnclosures->GetValue() : 0;
    if (mEnclosures) mEnclosures->SetValue(-1);
    int32_t key = 0;
    if (!SelectedFacture(&key)) return;
    VUVUserPreferences& group = *GetUserPreferences();
    FSSpec file;
    switch (item) {
    case kEnclosureSetItem:
        if (CPStandardChooseFile(CPString(kPromptStrings, kChooseEnclosureIndex), nullptr, nullptr, -1, false,
                                 nullptr, &file))
            group.SetFactureEnclosure(key, file);
        break;
    case kEnclosureShowItem:
        if (group.GetFactureEnclosure(key, &file)) CPShowFile(file);
        else CPBeep();
        break;
    case kEnclosureOpenItem:
        if (group.GetFactureEnclosure(key, &file)) CPOpenFile(file, false);
        else CPBeep();
        break;
    case kEnclosureRemoveItem: group.ClearFactureEnclosure(key); break;
    default: break;
    }
}

bool VUVMainWindowGroupeFacturesDisplay::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    const auto state = [&](bool on, bool check) {
        if (enabled) *enabled = on;
        if (checked) *checked = check;
        return true;
    };
    const VUVFacturesRequest& request = Factures().GetRequest();
    switch (command) {
    case kVUVFacturesSelectionsCommand:
    case kVUVFacturesClientsCommand:
    case kVUVFacturesColorsCommand:
        return state(true, false);
    case kVUVFacturesShowAllCommand: return state(true, request == VUVFacturesRequest{});
    case kVUVFacturesShowDevisCommand: return state(true, request.etat == kEtatDevis);
    case kVUVFacturesShowLivraisonsCommand: return state(true, request.etat == kEtatLivraison);
    case kVUVFacturesShowFacturesCommand: return state(true, request.etat == kEtatFacture);
    case kVUVFacturesPimbrelCommand: return Factures().GetCommandState(command, enabled, checked);
    case kVUVFacturesAddCommand: return state(true, false);
    default: break;
    }
    int32_t key = 0;
    switch (command) {
    case kVUVFacturesEditCommand:
    case kVUVFacturesOpenDocCommand:
    case kVUVFacturesPrintDocCommand:
    case kVUVFacturesMailCommand:
    case kVUVFacturesEnclosureCommand: return state(SelectedFacture(&key), false);
    case kVUVFacturesNoteCommand: return state(SelectedFacture(&key) && VUVSmallNotesAvailable(), false);
    default: break;
    }
    return VUVMainWindowGroupeDisplay_T<VUVUserDataViewer>::GetCommandState(command, enabled, checked);
}

bool VUVMainWindowGroupeFacturesDisplay::DoCommand(uint32_t command) {
    switch (command) {
    case kVUVFacturesSelectionsCommand: DoSelectionsPopUp(); return true;
    case kVUVFacturesClientsCommand: DoClientsPopUp(); return true;
    case kVUVFacturesColorsCommand:
        DoColorsPopUp();
        return true;
    case kVUVFacturesShowAllCommand: Factures().ShowAll(); return true;
    case kVUVFacturesShowDevisCommand: ShowKind(kEtatDevis); return true;
    case kVUVFacturesShowLivraisonsCommand: ShowKind(kEtatLivraison); return true;
    case kVUVFacturesShowFacturesCommand: ShowKind(kEtatFacture); return true;
    case kVUVFacturesPimbrelCommand: return Factures().DoCommand(command);
    case kVUVFacturesOpenDocCommand: return OpenSelectedDocument();
    case kVUVFacturesAddCommand: return AddDocument();
    case kVUVFacturesEditCommand: return EditSelectedDocument();
    case kVUVFacturesPrintDocCommand: {
        int32_t key = 0;
        return SelectedFacture(&key) && Factures().DoUserOpenPrintDoc(key, true);
    }
    case kVUVFacturesMailCommand: {
        int32_t key = 0;
        return SelectedFacture(&key) && Factures().DoUserSendByEmail(key);
    }
    case kVUVFacturesNoteCommand: DoNoteAction(); return true;
    case kVUVFacturesEnclosureCommand: DoEnclosureAction(); return true;
    default: break;
    }
    return VUVMainWindowGroupeDisplay_T<VUVUserDataViewer>::DoCommand(command);
}

// ---------------------------------------------------------------- articles

VUVMainWindowGroupeArticlesDisplay::VUVMainWindowGroupeArticlesDisplay(VUVMainWindow* window, short documentItem,
                                                                       short display, CPContainerView* area,
                                                                       VUVUserPreferences* group)
    : VUVMainWindowGroupeListeDisplay_T(window, documentItem, display, area, group,
                                        {"Ajouter un nouvel article", "Supprimer un article", "Modifier un article"},
                                        *group) {}

void VUVMainWindowGroupeArticlesDisplay::ShowFactures(const VUVFacturesRequest& request) {
    VUVHandOverFactures(*this, request);
}

VUVMainWindowDisplay* VUVMakeGroupeFacturesDisplay(VUVMainWindow& window, short documentItem, short id,
                                                   CPContainerView* area, VUVUserPreferences& group) {
    switch (id) {
    case kVUVGroupeFacturesRow:
    case kVUVGroupeFacturesDisplay:
        return new VUVMainWindowGroupeFacturesDisplay(&window, documentItem, id, area, &group);
    case kVUVGroupeArticlesSegment:
    case kVUVGroupeArticlesDisplay:
        return new VUVMainWindowGroupeArticlesDisplay(&window, documentItem, id, area, &group);
    default:
        return nullptr;
    }
}
