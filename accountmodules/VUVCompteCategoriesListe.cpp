#include "accountmodules/VUVCompteCategoriesListe.h"

#include "account/VUVCompte.h"
#include "account/VUVDetailWindows.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "graphics/CPGraphicEnv.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSets.h"
#include "mainwindow/VUVModule.h"
#include "platform/MacRoman.h"
#include "records/VUVSharedDataStructures.h"
#include "ui/CPListHeader.h"
#include "ui/CPWindow.h"

#include <charconv>
#include <cstring>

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

std::string UTF8(const unsigned char* p) {
    return PlatformMacRomanToUTF8(std::string_view(reinterpret_cast<const char*>(p + 1), p[0]));
}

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

void VUVCompteCategoriesListe::GetLineString(unsigned long position, short headerId, unsigned char* text) {
    VUVCompteDataViewer::GetLineString(position, headerId, text);
    short colourID = 0;
    if (headerId != kColourColumn || !GetCategorieColour(ListToDataIndex(position), &colourID)) return;
    unsigned char name[256] = {0};
    PlatformRGBColor colour{};
    VUVGetUserPreferences()->GetColor(colourID, &colour, name);
    std::memcpy(text, name, size_t(name[0]) + 1);
}

bool VUVCompteCategoriesListe::GetCategorieColour(unsigned long index, short* colourID) {
    *colourID = 0;
    if (index < 1 || index > mProvider->GetNbOfLines()) return false;
    unsigned char text[256] = {0};
    mProvider->GetNthLine(index, kColourColumn, text);
    int value = 0;
    if (!WholeNumber(text, &value) || value == 0) return false;
    VUVUserPreferences* group = VUVGetUserPreferences();
    VUVUserColorsSet* colours = group ? group->GetColors() : nullptr;
    if (!colours || !colours->ResourceExists(short(value))) return false;
    *colourID = short(value);
    return true;
}

void VUVCompteCategoriesListe::DoOpenDetail(unsigned long index) {
    const short id = short(DataIndexToDataRef(short(index)));
    if (!id) return;
    VUVCompte& compte = GetCompte();
    VUVOpenCompteDetail(compte, NewDetailFilter(id), 1, compte.GetWindowPos(), compte.GetPageSetup(), true);
}

VUVDetailFilter* VUVCompteCategoriesListe::NewDetailFilter(short categorie) {
    auto* filter = new VUVCompteCategorieDetailFilter(GetCompte(), categorie);
    filter->SetShowSolde(true);
    return filter;
}

std::string VUVCompteCategoriesListe::GetTitle() {
    Str255 name = {};
    GetCompte().GetName(name);
    return "Catégories du compte " + UTF8(name);
}

std::unique_ptr<CPDataViewerListView> VUVCompteCategoriesListe::MakeListView(CPWindow* window, short height) {
    return std::make_unique<VUVCompteCategoriesListView>(*this, window, height);
}

std::unique_ptr<CPDataViewerListView> VUVCompteCategoriesListe::MakeListView(CPWindow* window, CPPane* parent,
                                                                             uint32_t id, long top) {
    constexpr long kFollowSize = 16 | 32;
    return std::make_unique<VUVCompteCategoriesListView>(*this, window, -1, parent, id, top, kFollowSize);
}

VUVCompteCategoriesListView::VUVCompteCategoriesListView(VUVCompteCategoriesListe& liste, CPWindow* window,
                                                         short height, CPPane* parent, uint32_t id, long top,
                                                         long resizing)
    : CPDataViewerListView(&liste, window, parent, id, 0, top, -1, height, resizing, liste.GetListHeader()),
      mListe(liste) {
    SetDrawFocusRing(false);
    if (VUVUserPreferences* group = VUVGetUserPreferences()) SetLinesListing(group->GetLinesListing());
}

void VUVCompteCategoriesListView::DrawLineItem(CPGraphicEnv* env, short line, short columnId, Rect r,
                                               uint16_t style, bool selected) {
    constexpr short kSwatchWidth = 25, kTextShift = 27;
    short colourID = 0;
    VUVUserPreferences* group = VUVGetUserPreferences();
    if (!env || !group || columnId != kColourColumn ||
        !mListe.GetCategorieColour(mListe.ListToDataIndex((unsigned long)line), &colourID)) {
        CPDataViewerListView::DrawLineItem(env, line, columnId, r, style, selected);
        return;
    }
    // A swatch of the colour (inset by 2, one pixel up, 25 wide), then its name.
    PlatformRGBColor colour{};
    group->GetColor(colourID, &colour, nullptr);
    env->SetForeColor(colour);
    const Rect swatch{short(r.top + 2 - 1), short(r.left + 2), short(r.bottom - 2 - 1), short(r.left + 2 + kSwatchWidth)};
    env->PaintRect(swatch);
    Rect text = r;
    text.left = short(text.left + kTextShift);
    CPDataViewerListView::DrawLineItem(env, line, columnId, text, style, selected);
}

VUVCompteCategoriesListe* VUVOpenCompteCategoriesListe(VUVCompte& compte) {
    auto* liste = new VUVCompteCategoriesListe(VUVModuleSupervisor(), compte);
    liste->MakeWindow(CPStringFromUTF8(liste->GetTitle()));
    return liste;
}
