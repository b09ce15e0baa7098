#include "groupreports/VUVUserCategoriesListes.h"

#include "account/VUVCompte.h"
#include "core/CPElision.h"
#include "core/CPQuestions.h"
#include "core/CPResourceSet.h"
#include "core/CPResourceSet_T.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "graphics/CPGraphicEnv.h"
#include "group/VUVUserDetailFilters.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserRecordSets.h"
#include "group/VUVUserResourceHandler.h"
#include "groupreports/VUVColourListView.h"
#include "mainwindow/VUVCompteListes.h"
#include "mainwindow/VUVModule.h"
#include "platform/MacRoman.h"
#include "records/UserCompte.h"
#include "records/VUVSharedDataStructures.h"
#include "ui/CPDataViewerPanes.h"
#include "ui/CPWindow.h"

#include <cstring>
#include <functional>
#include <span>
#include <string>

namespace {

using ListColumn = VUVCompteListeColumn;
enum : short { kLeft = 0, kOfType = -1 };

// Page setup, settings and columns ids of each list in the group file.
struct ListIDs {
    short window, prefs, columns, title;
};
constexpr ListIDs kCategoriesIDs[] = {
    {1036, 1046, 10006, 59}, {1047, 1047, 10007, 53}, {1046, 1048, 10008, 48}, {1048, 1049, 10009, 58}};
constexpr ListIDs kAffectationsIDs = {1038, 1051, 10011, 43};
constexpr ListIDs kFamillesIDs = {1076, 1088, 10041, 60};
constexpr short kTitleStrings = 360;

constexpr ListColumn kCategoriesColumns[] = {
    {1, true, 250, kOfType}, {2, true, 100, kLeft}, {3, true, 200, kLeft}, {4, true, 120, kOfType},
    {5, true, 80, kLeft},    {6, false, 0, kOfType}, {7, true, 0, kLeft}, {8, false, 0, kOfType},
    {9, false, 0, kOfType},
};
constexpr ListColumn kAffectationsColumns[] = {{1, true, 250, kOfType}, {2, true, 0, kOfType}, {3, true, 100, kLeft}};
constexpr ListColumn kFamillesColumns[] = {
    {1, true, 250, kOfType}, {2, true, 80, kLeft}, {3, false, 0, kOfType}, {4, true, 300, kLeft}};

// The kinds' names in the type column: list 350.
constexpr short kKindStrings = 350, kExpenseIndex = 4, kIncomeIndex = 7, kSavingsIndex = 70;
// The categories column's title.
constexpr short kSetsStrings = 359, kCategoriesTitleIndex = 2;
constexpr short kMergeIndex = 2;

// The colour id at a byte offset of a record; 0 when the record is shorter.
short ColourOf(CPResourceSet& set, short id, uint32_t offset) {
    if (id == 0 || !set.ResourceExists(id)) return 0;
    const uint32_t size = set.GetResourceSize(id);
    if (size < offset + sizeof(short)) return 0;
    std::vector<unsigned char> data(size);
    set.GetResource(id, data.data(), size);
    short colour = 0;
    std::memcpy(&colour, data.data() + offset, sizeof colour);
    return colour;
}

// The colour of a list's line, read from the record its provider shows there.
VUVColourListView::ColourOfLine ColourOfLine(CPDataViewer& viewer, uint32_t offset) {
    return [&viewer, offset](unsigned long index) -> short {
        auto* provider = dynamic_cast<CPDataViewerResourceProvider*>(viewer.GetDataProvider());
        return provider ? ColourOf(provider->GetResourceSet(), short(provider->DataIndexToDataRef(index)), offset)
                        : short(0);
    };
}

// A colour column's text: the colour's name when the group has it, else the number.
void ColourText(VUVUserPreferences& group, short colour, unsigned char* text) {
    CPResourceSet* colours = group.GetColors();
    if (colour != 0 && colours && colours->ResourceExists(colour)) {
        PlatformRGBColor rgb{};
        group.GetColor(colour, &rgb, text);
    }
}

bool Header(CPDataViewerResourceProvider& provider, std::span<const ListColumn> columns, short id,
            bool* alwaysVisible, bool* initiallyVisible, short* width, short* minWidth, short* maxWidth,
            unsigned char* title, uint16_t* style, short* insertAfter) {
    if (!provider.CPDataViewerResourceProvider::GetHeader(id, alwaysVisible, initiallyVisible, width, minWidth,
                                                          maxWidth, title, style, insertAfter))
        return false;
    if (id != kCPCustomOrderHeaderID) VUVApplyListeColumns(columns, id, initiallyVisible, width, style);
    return true;
}

// The lines of a shared table through its handler, with the colour's name in its
// column and, for categories, the kind's name in the type column.
class SharedProvider : public VUVUserDataViewerResourceHandlerProvider {
public:
    SharedProvider(VUVUserResourceHandler& handler, CPDataStructure& description, VUVUserPreferences& group,
                   std::span<const ListColumn> columns, short colourColumn, uint32_t colourOffset,
                   short typeColumn)
        : VUVUserDataViewerResourceHandlerProvider(handler, description), mGroup(group), mColumns(columns),
          mColourColumn(colourColumn), mColourOffset(colourOffset), mTypeColumn(typeColumn) {}

    bool GetHeader(short id, bool* alwaysVisible, bool* initiallyVisible, short* width, short* minWidth,
                   short* maxWidth, unsigned char* title, uint16_t* style, short* insertAfter) override {
        return Header(*this, mColumns, id, alwaysVisible, initiallyVisible, width, minWidth, maxWidth, title, style,
                      insertAfter);
    }
    void GetNthLine(unsigned long index, short headerID, unsigned char* text) override {
        VUVUserDataViewerResourceHandlerProvider::GetNthLine(index, headerID, text);
        const short id = short(DataIndexToDataRef(index));
        if (headerID == mColourColumn) {
            ColourText(mGroup, ColourOf(GetResourceSet(), id, mColourOffset), text);
        } else if (headerID == mTypeColumn && id != 0 && GetResourceSet().ResourceExists(id)) {
            Categorie record;
            GetResourceSet().GetResource(id, &record, sizeof record);
            const short index = record.type == 1 ? kExpenseIndex
                                : record.type == 2 ? kIncomeIndex
                                : record.type >= 3 ? kSavingsIndex
                                                   : short(0);
            if (index) CPString(kKindStrings, index).GetString(text);
        }
    }

private:
    VUVUserPreferences& mGroup;
    std::span<const ListColumn> mColumns;
    short mColourColumn;
    uint32_t mColourOffset;
    short mTypeColumn;
};

// The families: their categories' names joined by ", " in the fourth column.
class FamillesProvider : public CPDataViewerResourceProvider {
public:
    FamillesProvider(VUVUserPreferences& group, CPDataStructure& description)
        : CPDataViewerResourceProvider(*group.GetCatFamilies(), description), mGroup(group) {}

    unsigned short GetNbOfHeaders() override { return kVUVFamilleCategoriesColumn; }
    void GetHeaderName(short id, unsigned char* name) override {
        if (id == kVUVFamilleCategoriesColumn)
            CPString(kSetsStrings, kCategoriesTitleIndex).GetString(name);
        else
            CPDataViewerResourceProvider::GetHeaderName(id, name);
    }
    bool GetHeader(short id, bool* alwaysVisible, bool* initiallyVisible, short* width, short* minWidth,
                   short* maxWidth, unsigned char* title, uint16_t* style, short* insertAfter) override {
        if (id == kVUVFamilleCategoriesColumn) {
            CPDataViewerDataProvider::GetHeader(id, alwaysVisible, initiallyVisible, width, minWidth, maxWidth,
                                                title, style, insertAfter);
            GetHeaderName(id, title);
            VUVApplyListeColumns(kFamillesColumns, id, initiallyVisible, width, style);
            *maxWidth = 1024;
            return true;
        }
        return Header(*this, kFamillesColumns, id, alwaysVisible, initiallyVisible, width, minWidth, maxWidth,
                      title, style, insertAfter);
    }
    void GetNthLine(unsigned long index, short headerID, unsigned char* text) override {
        text[0] = 0;
        CPResourceSet& families = GetResourceSet();
        const short family = short(DataIndexToDataRef(index));
        if (family == 0 || !families.ResourceExists(family)) return;
        if (headerID == kVUVFamilleCategoriesColumn) {
            CPResourceSet* categories = mGroup.GetCategories();
            for (short n = 1, count = families.GetSubResourcesCount(family); categories && n <= count; ++n) {
                const short id = families.GetNthSubResource(family, n);
                if (!categories->ResourceExists(id)) continue;
                Str255 name = {0};
                categories->GetResourceName(id, name);
                if (text[0]) CPStrConcat(text, CPString(", "), 255);
                CPStrConcat(text, name, 255);
            }
            return;
        }
        CPDataViewerResourceProvider::GetNthLine(index, headerID, text);
        if (headerID == kVUVFamilleColorColumn)
            ColourText(mGroup, ColourOf(families, family, offsetof(UserCatFamily, colorID)), text);
    }

private:
    VUVUserPreferences& mGroup;
};

CPResourceSet_T<Categorie>& TypedCategories(VUVUserPreferences& group) {
    return dynamic_cast<CPResourceSet_T<Categorie>&>(*group.GetCategories());
}

std::unique_ptr<CPResourceSet_T<Categorie>> KindSet(VUVUserPreferences& group, uint8_t kind) {
    switch (kind) {
    case 1: return std::make_unique<VUVUserDepensesCategoriesSet>(TypedCategories(group));
    case 2: return std::make_unique<VUVUserRecettesCategoriesSet>(TypedCategories(group));
    case 3: return std::make_unique<VUVUserEpargneCategoriesSet>(TypedCategories(group));
    default: return nullptr;
    }
}

const ListIDs& CategoriesIDs(uint8_t kind) { return kCategoriesIDs[kind <= 3 ? kind : 0]; }

// What screen readers call the list, before the group's name.
const char* CategoriesName(uint8_t kind) {
    return kind == 1 ? "Catégories de dépenses" : kind == 2 ? "Catégories de recettes" : "Catégories";
}

// The title of a list's window: its entry of list 360 with the group's name.
template <class Liste> Liste* Open(Liste* liste, VUVUserPreferences& group, short titleIndex) {
    Str255 title = {}, name = {};
    CPString(kTitleStrings, titleIndex).GetString(title);
    group.GetName(name);
    CPStrInsertName(title, 1, name);
    liste->MakeWindow(title);
    return liste;
}

} // namespace

// ---- the shared tables

VUVUserSharedListe::VUVUserSharedListe(VUVUserPreferences& group, std::unique_ptr<VUVUserResourceHandler> handler,
                                       std::unique_ptr<CPDataStructure> description, const Kind& kind,
                                       short windowID, short prefsID, short columnsID)
    : VUVUserTableDataViewer(VUVModuleSupervisor(), group, std::move(handler), std::move(description), true,
                             windowID, prefsID, columnsID),
      mKind(kind) {}

void VUVUserSharedListe::IDataViewer(CPWindow* host) {
    VUVUserTableDataViewer::IDataViewer(host);
    // The lines can be put in another order by hand.
    if (GetListView()) GetListView()->SetCanMoveSelection(true);
}

bool VUVUserSharedListe::RenameLine(long ref) {
    CPResourceSet* set = GetGroupSet();
    const short id = short(ref);
    if (!set || id == 0 || !set->ResourceExists(id)) return false;
    Str255 oldName = {}, newName = {};
    set->GetResourceName(id, oldName);
    CPStrCopy(oldName, newName);
    if (!CPAskDialog(mKind.strings, kVUVHandlerRenameIndex, newName)) return false;
    // A record without a name could not be told apart nor matched in the accounts.
    if (newName[0] == 0) {
        CPBeep();
        return false;
    }
    if (CPEqualString(oldName, newName, true)) return false;
    if (set->ResourceExists(newName) && set->GetResourceID(newName) != id &&
        !CPConfirmDialog(mKind.strings, kMergeIndex))
        return false;
    const std::vector<FSSpec> files = GetCompteFiles();
    if (!files.empty() && CPYesOrNotDialog(mKind.strings, mKind.accountsQuestion))
        DoRenameInComptes(id, oldName, newName, files);
    auto* provider = GetDataProvider();
    return provider && provider->RenameData(DataRefToDataIndex(id), newName);
}

void VUVUserSharedListe::RenameInCompte(short, const unsigned char* oldName, const unsigned char* newName,
                                        VUVCompte& compte) {
    CPResourceSet* own = GetHandler().GetCompteResourceSet(compte);
    if (!own || !own->ResourceExists(oldName) || CPEqualString(oldName, newName, true)) return;
    const short from = own->GetResourceID(oldName);
    // A name that only changes case or accents finds the record itself: a plain rename.
    if (own->ResourceExists(newName) && own->GetResourceID(newName) != from)
        MergeInCompte(compte, from, own->GetResourceID(newName));
    else
        own->SetResourceName(from, newName);
}

void VUVUserSharedListe::DoOpenDetail(unsigned long index) {
    CPResourceSet* set = GetGroupSet();
    const short id = set ? short(DataIndexToDataRef(index)) : short(0);
    if (id == 0) return;
    VUVUserPreferences& group = GetUserPrefs();
    if (!group.AllComptesOpen(kModulePro) && CPYesOrNotDialog(603, 11)) group.OpenAllComptes(kModulePro);
    // The detail reads the group's own table: a kind of categories is a view of it.
    CPResourceSet* whole = set == group.GetAffectations() ? set : group.GetCategories();
    if (!VUVOpenUserRecordDetail(group, *whole, id)) CPBeep();
}

std::unique_ptr<CPDataViewerListView> VUVUserSharedListe::MakeListView(CPWindow* window, short height) {
    return MakeListView(window, nullptr, height, 2 | 16);
}

std::unique_ptr<CPDataViewerListView> VUVUserSharedListe::MakeListView(CPWindow* window, CPPane* parent,
                                                                        short height, long resizing) {
    const uint32_t offset = GetGroupSet() == GetUserPrefs().GetAffectations() ? offsetof(Affectation, colorID)
                                                                                : offsetof(Categorie, colorID);
    return std::make_unique<VUVColourListView>(*this, GetUserPrefs(), window, height, mKind.colourColumn,
                                               ColourOfLine(*this, offset), mKind.accessibleName, parent, resizing);
}

// ---- categories

VUVUserCategoriesListe::VUVUserCategoriesListe(VUVUserPreferences& group, uint8_t kind)
    : VUVUserCategoriesListe(group, KindSet(group, kind), kind) {}

VUVUserCategoriesListe::VUVUserCategoriesListe(VUVUserPreferences& group,
                                               std::unique_ptr<CPResourceSet_T<Categorie>> kindSet, uint8_t kind)
    : VUVUserSharedListe(
          group,
          std::make_unique<VUVUserCategorieHandler>(group, kindSet ? *kindSet : TypedCategories(group)),
          std::make_unique<VUVCategorieDataStructure>(kindSet ? kindSet.get() : group.GetCategories()),
          Kind{kVUVUserCategoriesStrings, 12, kVUVCategorieColorColumn, CategoriesName(kind)},
          CategoriesIDs(kind).window,
          CategoriesIDs(kind).prefs, CategoriesIDs(kind).columns),
      mKindSet(std::move(kindSet)) {
    SetDataProvider(new SharedProvider(GetHandler(), GetDescription(), group, kCategoriesColumns,
                                       kVUVCategorieColorColumn, offsetof(Categorie, colorID),
                                       kVUVCategorieTypeColumn),
                    true);
    LoadPreferences();
}

VUVUserCategoriesListe::~VUVUserCategoriesListe() {
    // The provider reads the kind's set, which goes after the viewer's parts.
    SetDataProvider(nullptr, false);
}

void VUVUserCategoriesListe::MergeInCompte(VUVCompte& compte, short from, short to) {
    compte.ChangeCategorie(from, to);
}

// ---- allocations

VUVUserAffectationsListe::VUVUserAffectationsListe(VUVUserPreferences& group)
    : VUVUserSharedListe(group, std::make_unique<VUVUserAffectationHandler>(group),
                         std::make_unique<VUVAffectationDataStructure>(group.GetAffectations()),
                         Kind{kVUVUserAffectationsStrings, 7, kVUVAffectationColorColumn, "Affectations"},
                         kAffectationsIDs.window, kAffectationsIDs.prefs, kAffectationsIDs.columns) {
    SetDataProvider(new SharedProvider(GetHandler(), GetDescription(), group, kAffectationsColumns,
                                       kVUVAffectationColorColumn, offsetof(Affectation, colorID), 0),
                    true);
    LoadPreferences();
}

void VUVUserAffectationsListe::MergeInCompte(VUVCompte& compte, short from, short to) {
    compte.ChangeAffectation(from, to);
}

// ---- families

VUVUserFamillesListe::VUVUserFamillesListe(VUVUserPreferences& group)
    : VUVUserDataViewer(VUVModuleSupervisor(), group, false, kFamillesIDs.window, kFamillesIDs.prefs,
                        kFamillesIDs.columns),
      mDescription(std::make_unique<VUVCatFamilyDataStructure>(group.GetCatFamilies())) {
    SetDataStructure(mDescription.get(), false);
    SetDataProvider(new FamillesProvider(group, *mDescription), true);
    SetOfferSelectCategories(true);
    LoadPreferences();
}

VUVUserFamillesListe::~VUVUserFamillesListe() {
    // The provider reads the description: it goes first.
    SetDataProvider(nullptr, false);
}

CPResourceSet* VUVUserFamillesListe::GetGroupSet() { return GetUserPrefs().GetCatFamilies(); }

bool VUVUserFamillesListe::ClickInLineItem(unsigned long position, short headerId, Point where, bool doubleClick,
                                           short modifiers) {
    if (doubleClick && headerId == kVUVFamilleCategoriesColumn) {
        DoSelectCategories();
        return true;
    }
    return VUVUserDataViewer::ClickInLineItem(position, headerId, where, doubleClick, modifiers);
}

std::unique_ptr<CPDataViewerListView> VUVUserFamillesListe::MakeListView(CPWindow* window, short height) {
    return MakeListView(window, nullptr, height, 2 | 16);
}

std::unique_ptr<CPDataViewerListView> VUVUserFamillesListe::MakeListView(CPWindow* window, CPPane* parent,
                                                                          short height, long resizing) {
    return std::make_unique<VUVColourListView>(*this, GetUserPrefs(), window, height, kVUVFamilleColorColumn,
                                               ColourOfLine(*this, offsetof(UserCatFamily, colorID)),
                                               "Familles comptables", parent, resizing);
}

VUVUserCategoriesListe* VUVOpenUserCategoriesListe(VUVUserPreferences& group, uint8_t kind) {
    return Open(new VUVUserCategoriesListe(group, kind), group, CategoriesIDs(kind).title);
}

VUVUserAffectationsListe* VUVOpenUserAffectationsListe(VUVUserPreferences& group) {
    return Open(new VUVUserAffectationsListe(group), group, kAffectationsIDs.title);
}

VUVUserFamillesListe* VUVOpenUserFamillesListe(VUVUserPreferences& group) {
    return Open(new VUVUserFamillesListe(group), group, kFamillesIDs.title);
}
