#include "displays/account/VUVMainWindowCompteListeDisplay.h"

#include "account/VUVCompte.h"
#include "core/CPString.h"
#include "core/CocoaStrings.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSets.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowSubDisplay.h"
#include "records/Categorie.h"
#include "records/OperationAuto.h"
#include "ui/CPDataViewerPanes.h"

namespace {

// The panes' ids: in the display's area for a plain list, in the split's upper pane
// for a list over a lower pane.
enum : uint32_t { kStripID = 1, kListID = 2, kSplitStripID = 21, kSplitListID = 22 };
enum : short { kPromptSubView = 0, kOperationsSubView = 1 };
constexpr const char* kPrompt = "Cliquez sur une ligne pour voir les opérations associées.";
// The operations below show their totals as a list's detail window does.
constexpr ListTotauxViewMode kListTotals = 1;

using Lower = VUVCompteListeDetail;

// Each display: the list it shows, what its lower pane lists (kNone: no lower pane) and
// the tips of its add, delete and edit buttons.
struct ListeDisplay {
    short id;
    VUVCompteListeKind kind;
    Lower lower;
    const char* add;
    const char* remove;
    const char* edit;
};
constexpr ListeDisplay kDisplays[] = {
    {2904, VUVCompteListeKind::kChequiers, Lower::kChequier, "Ajouter un nouveau chéquier",
     "Supprimer un chéquier", "Modifier un chéquier"},
    {2905, VUVCompteListeKind::kModes, Lower::kMode, "Ajouter un mode de paiement",
     "Supprimer un mode de paiement", "Modifier un mode de paiement"},
    {2906, VUVCompteListeKind::kOpAutos, Lower::kAutomatique, "Ajouter une opération automatique",
     "Supprimer une opération automatique", "Modifier une opération automatique"},
    {2907, VUVCompteListeKind::kOpPreds, Lower::kNone, "Ajouter une nouvelle opération prédéfinie",
     "Supprimer une opération prédéfinie", "Modifier une opération prédéfinie"},
    {2908, VUVCompteListeKind::kSousOpPreds, Lower::kNone, "Ajouter une sous-opération prédéfinie",
     "Supprimer une sous-opération prédéfinie", "Modifier une sous-opération prédéfinie"},
    {2909, VUVCompteListeKind::kDestinations, Lower::kDestination,
     "Ajouter un nouveau compte de destination de virement", "Supprimer un compte de detination de virement",
     "Modifier un compte de detination de virement"},
    {2401, VUVCompteListeKind::kTitres, Lower::kTitre, "Ajouter un nouveau titre", "Supprimer un titre",
     "Modifier un titre"},
    {2910, VUVCompteListeKind::kLibelles, Lower::kNone, "Ajouter un nouveau libellé bancaire",
     "Supprimer un libellé bancaire", "Modifier un libellé bancaire"},
    {kVUVCompteSelectionsDisplay, VUVCompteListeKind::kSelections, Lower::kNone,
     "Ajouter une nouvelle sélection", "Supprimer une sélection", "Modifier une sélection"},
    {kVUVCompteDicoDisplay, VUVCompteListeKind::kDico, Lower::kNone, "Ajouter un nouveau nom au dictionnaire",
     "Supprimer un nom du dictionnaire", "Modifier un nom du dictionnaire"},
};

// The account's records the group shares: the list each shows, its buttons' tips and
// the id under which the account keeps its split.
struct RecordsDisplay {
    short id;
    VUVCompteRecordsKind kind;
    VUVRecordListPanes::Tips tips;
    short settingsID;
};
constexpr RecordsDisplay kRecords[] = {
    {2903, VUVCompteRecordsKind::kAffectations,
     {"Ajouter une nouvelle affectation", "Supprimer une affectation", "Modifier une affectation"}, 1058},
    {2920, VUVCompteRecordsKind::kAffaires,
     {"Ajouter une nouvelle affaire", "Supprimer une affaire", "Modifier une affaire"}, 1067},
    {2921, VUVCompteRecordsKind::kTauxTVA,
     {"Ajouter un nouveau taux de TVA", "Supprimer un taux de TVA", "Modifier un taux de TVA"}, 1068},
    {2922, VUVCompteRecordsKind::kTiers, {"Ajouter un nouveau tiers", "Supprimer un tiers", "Modifier un tiers"},
     1069},
};
enum : short { kCategoriesDisplay = 2902, kCategoriesSettingsID = 1057 };

const RecordsDisplay* FindRecords(short id) {
    for (const RecordsDisplay& d : kRecords)
        if (d.id == id) return &d;
    return nullptr;
}

const ListeDisplay* Find(short id) {
    for (const ListeDisplay& d : kDisplays)
        if (d.id == id) return &d;
    return nullptr;
}

Lower LowerOf(short id) {
    const ListeDisplay* d = Find(id);
    return d ? d->lower : Lower::kNone;
}

} // namespace

bool VUVMainWindowCompteListeDisplay::sKindOf(short display, VUVCompteListeKind* kind) {
    const ListeDisplay* d = Find(display);
    if (d && kind) *kind = d->kind;
    return d != nullptr;
}

VUVMainWindowCompteListeDisplay::VUVMainWindowCompteListeDisplay(VUVMainWindow* window, short documentItem,
                                                                 short display, CPContainerView* area,
                                                                 VUVCompte* compte, VUVCompteListeKind kind)
    : VUVCompteListe(window->GetSupervisor(), *compte, kind),
      VUVMainWindowCompteDisplay_T<VUVCompteListe>(window, documentItem, display, area, compte, this),
      mLower(LowerOf(display)), mPanes(IsSplit() ? kSplitStripID : kStripID, IsSplit() ? kSplitListID : kListID) {
    // A split puts the prompt in its lower pane at once; the list goes in its upper pane.
    CPContainerView* where = IsSplit() ? MakeSplit(area) : area;
    mPanes.Build(
        window, where, this,
        [this](CPWindow* host, CPContainerView* parent, uint32_t id, short top) {
            return MakeListView(host, parent, id, top).release();
        },
        IsSplit() ? VUVRecordListPanes::Counts::kNone : VUVRecordListPanes::Counts::kInBottomBar);
    AddToolbarItems(mPanes.Strip());
    IDataViewer(window->GetWindow());
    mBuilt = true;
}

VUVMainWindowCompteListeDisplay::~VUVMainWindowCompteListeDisplay() {
    mBuilt = false;
    // The operations below read the account, not the list: they may go after it.
    mPanes.Release();
}

void VUVMainWindowCompteListeDisplay::AddToolbarItems(CPViewToolbarView* strip) {
    const ListeDisplay* tips = Find(GetDisplayID());
    if (!tips) return;
    mPanes.AddButtons(GetMainWindow(), strip, {tips->add, tips->remove, tips->edit},
                      static_cast<VUVCompteListe*>(this), static_cast<CPBroadcaster*>(this));
    // The securities fetch their quotes again from the strip, as the portfolio does.
    if (GetDef().kind == VUVCompteListeKind::kTitres)
        mPanes.AddButton(GetMainWindow(), strip, "vtb_update_devises.tiff", "Mettre à jour les cours des titres",
                         kVUVUpdateRatesCommand, static_cast<VUVCompteListe*>(this),
                         static_cast<CPBroadcaster*>(this), 5);
}

void VUVMainWindowCompteListeDisplay::DefaultState() {
    RestoreSplitLayout(VUVCompteListe::GetCompte().GetModuleDisplayPrefs(), GetSettingsID());
}

void VUVMainWindowCompteListeDisplay::SetState(VUVDisplayState* state) {
    RestoreSplitLayout(VUVCompteListe::GetCompte().GetModuleDisplayPrefs(), GetSettingsID());
    // Selecting reports to the list: a single line restored shows its operations again.
    mPanes.SetState(state);
}

VUVDisplayState* VUVMainWindowCompteListeDisplay::GetState() {
    SaveSplitLayout(VUVCompteListe::GetCompte().GetModuleDisplayPrefs(), GetSettingsID());
    return mPanes.GetState();
}

void VUVMainWindowCompteListeDisplay::BecomeTheTarget() { mPanes.Focus(GetMainWindow()); }

void VUVMainWindowCompteListeDisplay::InstallMenus() {
    VUVMainWindowCompteDisplay::InstallMenus();
    mPanes.InstallMenu(*this);
}

void VUVMainWindowCompteListeDisplay::UninstallMenus() {
    mPanes.UninstallMenu();
    VUVMainWindowCompteDisplay::UninstallMenus();
}

void VUVMainWindowCompteListeDisplay::UserSelectionChanged() {
    if (mBuilt && IsSplit()) {
        const unsigned long index = mPanes.OnlySelectedIndex(*this);
        CPResourceSet* set = GetDef().set(VUVCompteListe::GetCompte());
        const short id = index && set && index <= (unsigned long)set->GetResourcesCount()
                             ? short(DataIndexToDataRef(index))
                             : short(0);
        VUVGroupeListeSubView::Follow(*this, id, mSelected);
    }
    VUVCompteListe::UserSelectionChanged();
}

namespace {

// The category of a record of the set, 0 when the record is gone.
template <class Record> CPResID CategoryOf(CPResourceSet* set, short id) {
    Record record;
    if (!set || !set->ResourceExists(id) || !set->ReadResource(id, &record, sizeof record)) return 0;
    return record.categorie;
}

} // namespace

void VUVMainWindowCompteListeDisplay::SetLineStyle(CPGraphicEnv& env, unsigned long position) {
    // The automatic and predefined operations and the predefined split lines take the
    // colour of their category; a line without one keeps the list's colour.
    const VUVCompteListeKind kind = GetDef().kind;
    if (kind != VUVCompteListeKind::kOpAutos && kind != VUVCompteListeKind::kOpPreds &&
        kind != VUVCompteListeKind::kSousOpPreds) {
        VUVCompteListe::SetLineStyle(env, position);
        return;
    }
    const unsigned long index = ListToDataIndex(position);
    const short id = index ? short(DataIndexToDataRef(index)) : short(0);
    if (!id) return;
    VUVCompte& compte = VUVCompteListe::GetCompte();
    CPResID category = 0;
    switch (kind) {
    case VUVCompteListeKind::kOpAutos:
        category = CategoryOf<OperationAuto>(compte.GetOpAutomatiques(), id);
        break;
    case VUVCompteListeKind::kOpPreds:
        category = CategoryOf<OpPredefinie>(compte.GetOpPredefinies(), id);
        break;
    default:
        category = CategoryOf<SousOpPredefinie>(compte.GetSousOpPredefinies(), id);
        break;
    }
    CPResourceSet* categories = compte.GetCategories();
    Categorie categorie;
    if (!category || !categories || !categories->ResourceExists(category) ||
        !categories->ReadResource(category, &categorie, sizeof categorie))
        return;
    constexpr short kColours = 32;
    VUVUserPreferences* group = VUVGetUserPreferences();
    VUVUserColorsSet* colours = group ? group->GetColors() : nullptr;
    if (categorie.colorID < 0 || categorie.colorID >= kColours || !colours ||
        !colours->ResourceExists(categorie.colorID))
        return;
    PlatformRGBColor colour{};
    group->GetColor(categorie.colorID, &colour, nullptr);
    env.SetForeColor(colour);
}

VUVMainWindowDisplay* VUVMakeCompteListeSubView(VUVMainWindowDisplay& display, VUVCompte& compte, short id,
                                                CPContainerView* container, VUVDetailFilter* filter) {
    VUVMainWindow* window = display.GetMainWindow();
    if (id == kOperationsSubView && filter) {
        const uint32_t devise = compte.GetCompteDevise();
        return new VUVMainWindowDetailSubDisplay(window, display.GetDocumentID(), 0, container,
                                                 window->GetSupervisor(), &compte, *filter, devise, devise,
                                                 kListTotals, compte.GetWindowPos(), compte.GetPageSetup(), true);
    }
    delete filter;
    return new VUVMainWindowMessageSubDisplay(window, display.GetDocumentID(), 0, container, CPStringFromUTF8(kPrompt),
                                              kVUVSubViewMessageTextSize, kVUVSubViewMessageReferenceWidth);
}

VUVMainWindowDisplay* VUVMainWindowCompteListeDisplay::MakeSubView(short id, CPContainerView* container) {
    VUVDetailFilter* filter = id == kOperationsSubView && mSelected ? NewDetailFilter(mLower, mSelected) : nullptr;
    return VUVMakeCompteListeSubView(*this, VUVCompteListe::GetCompte(), id, container, filter);
}

VUVMainWindowDisplay* VUVMakeCompteListeDisplay(VUVMainWindow& window, short documentItem, short id,
                                                CPContainerView* area, VUVCompte& compte) {
    VUVCompteListeKind kind{};
    if (VUVMainWindowCompteListeDisplay::sKindOf(id, &kind))
        return new VUVMainWindowCompteListeDisplay(&window, documentItem, id, area, &compte, kind);
    if (const RecordsDisplay* d = FindRecords(id))
        return new VUVMainWindowCompteRecordsDisplay(&window, documentItem, id, area, &compte, d->tips, d->settingsID,
                                                     d->kind);
    if (id == kCategoriesDisplay)
        return new VUVMainWindowCompteCategoriesDisplay(
            &window, documentItem, id, area, &compte,
            {"Ajouter une nouvelle catégorie", "Supprimer une catégorie", "Modifier une catégorie"},
            kCategoriesSettingsID);
    return nullptr;
}
