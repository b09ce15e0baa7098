#include "accountmodules/VUVCompteCategoriesListe.h"

#include "account/VUVCompte.h"
#include "account/VUVDetailWindows.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "graphics/CPGraphicEnv.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSets.h"
#include "mainwindow/VUVModule.h"
#include "records/VUVSharedDataStructures.h"
#include "ui/CPListHeader.h"
#include "ui/CPWindow.h"

#include <charconv>

namespace {

// The list's page setup, settings and columns kept in the account.
constexpr short kPrintID = 1057, kPrefsID = 1067, kColumnsID = 10023;
// The category's detail window: kind, and sorted by date.
constexpr short kCategorieDetailKind = 16, kDateColumn = 2;
// Columns by property number.
enum : short {
    kNameColumn = 1, kTypeColumn = 2, kPosteColumn = 3, kObjectifColumn = 4, kColourColumn = 5,
    kNumeroColumn = 6, kFamilleColumn = 7, kNoExportColumn = 8, kNoTiersColumn = 9,
};
constexpr short kNameWidth = 250, kTypeWidth = 100, kObjectifWidth = 120, kColourWidth = 80;
constexpr uint16_t kJustifyLeft = 0;
// The kinds' names: expense, income, savings.
enum : short { kTypeStrings = 350, kTypeDepense = 4, kTypeRecette = 7, kTypeEpargne = 70 };

// A whole decimal text, or false.
bool WholeNumber(const unsigned char* text, int* value) {
    const char* first = reinterpret_cast<const char*>(text + 1);
    const auto [end, error] = std::from_chars(first, first + text[0], *value);
    return error == std::errc() && end == first + text[0];
}

// The categories with the list's starting columns, the type as a word.
class CategoriesProvider : public CPDataViewerResourceProvider {
public:
    using CPDataViewerResourceProvider::CPDataViewerResourceProvider;

    bool GetHeader(short id, bool* alwaysVisible, bool* initiallyVisible, short* width, short* minWidth,
                   short* maxWidth, unsigned char* title, uint16_t* style, short* insertAfter) override {
        if (!CPDataViewerResourceProvider::GetHeader(id, alwaysVisible, initiallyVisible, width, minWidth, maxWidth,
                                                     title, style, insertAfter))
            return false;
        auto left = [&] { *style = uint16_t((*style & ~kCPColumnJustifyMask) | kJustifyLeft); };
        *initiallyVisible = true;
        switch (id) {
        case kNameColumn: *width = kNameWidth; break;
        case kTypeColumn: *width = kTypeWidth, left(); break;
        case kObjectifColumn: *width = kObjectifWidth; break;
        case kColourColumn: *width = kColourWidth, left(); break;
        case kFamilleColumn: left(); break;
        default: *initiallyVisible = false; break;
        }
        return true;
    }

    void GetNthLine(unsigned long index, short headerID, unsigned char* text) override {
        CPDataViewerResourceProvider::GetNthLine(index, headerID, text);
        int type = 0;
        if (headerID != kTypeColumn || !WholeNumber(text, &type) || type == 0) return;
        const short item = type == 1 ? kTypeDepense : type == 2 ? kTypeRecette : kTypeEpargne;
        CPString(kTypeStrings, item).GetString(text);
    }
};

} // namespace

// ---------------------------------------------------------------- detail filter

VUVCompteCategorieDetailFilter::VUVCompteCategorieDetailFilter(VUVCompte& compte, short categorie)
    : VUVCompteCategorieFilterAddOn(compte, categorie),
      VUVCompteDetailFilter(compte, true, true, 7, MontantType(2), TvaFilter(2)) {
    mKind = kCategorieDetailKind;
    SetFilterAddOn(*this);
    SetSortColumn(kDateColumn);
}

// ---------------------------------------------------------------- the list

VUVCompteCategoriesParts::VUVCompteCategoriesParts(VUVCompte& compte)
    : mDescription(std::make_unique<VUVCategorieDataStructure>(compte.GetCategories())),
      mProvider(new CategoriesProvider(*compte.GetCategories(), *mDescription)) {}

VUVCompteCategoriesListe::VUVCompteCategoriesListe(CPPlateformWindowOwnerSupervisor& supervisor, VUVCompte& compte)
    : VUVCompteCategoriesParts(compte),
      VUVCompteDataViewer(supervisor, compte, *compte.GetCategories(), *mDescription, mProvider, kPrintID, kPrefsID,
                          kColumnsID) {}

void VUVCompteCategoriesListe::IDataViewer(CPWindow* host) {
    VUVCompteDataViewer::IDataViewer(host);
    if (GetListView()) GetListView()->SetCanMoveSelection(true);
}

short VUVCompteCategoriesListe::GetColourColumn() const { return kColourColumn; }

VUVDetailFilter* VUVCompteCategoriesListe::NewDetailFilter(short categorie) {
    auto* filter = new VUVCompteCategorieDetailFilter(GetCompte(), categorie);
    filter->SetShowSolde(true);
    return filter;
}

VUVCompteCategoriesListe* VUVOpenCompteCategoriesListe(VUVCompte& compte) {
    auto* liste = new VUVCompteCategoriesListe(VUVModuleSupervisor(), compte);
    liste->MakeWindow(CPStringFromUTF8(liste->GetTitle()));
    return liste;
}
