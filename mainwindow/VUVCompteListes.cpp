#include "mainwindow/VUVCompteListes.h"

#include "account/VUVCompte.h"
#include "account/VUVCompteDetailFilters.h"
#include "account/VUVDetailWindows.h"
#include "core/CPDates.h"
#include "core/CPFiles.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSets.h"
#include "platform/MacRoman.h"
#include "records/Mode.h"
#include "records/VUVCompteResourceSets.h"
#include "records/VUVOpAutoDataStructure.h"
#include "records/VUVSharedDataStructures.h"
#include "ui/CPDataViewerPanes.h"
#include "ui/CPLocalMenus.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

using Column = VUVCompteListeColumn;
// A detail's amount type that admits debits and credits alike.
constexpr MontantType kAllAmounts = 2;
using Words = VUVCompteListeWords;
using WordsColumn = VUVCompteListeWordsColumn;

enum : short { kLeft = 0, kRight = 1, kCentred = 2, kTypeJustification = -1 };
constexpr short kNameWidth = 250;

// Texts of the lists' words and titles.
enum : short {
    kMenuDebitKinds = 30,
    kMenuModeKinds = 31,
    kFlagStrings = 257,
    kFlagIndex = 1,
    kDestinationFileIndex = 5,
    kUnitStrings = 268,
    kTypeStrings = 350,
    kMonthStrings = 375,
};

// The destination's file column: the one the destinations list adds to the set's.
constexpr short kDestinationFileColumn = 2;
constexpr short kDestinationFileWidth = 2024, kDestinationFileMaxWidth = 4048;

constexpr Column kOpAutosColumns[] = {
    {1, true, kNameWidth, kTypeJustification}, {16, true, 100, kRight}, {19, true, 150, kRight},
    {21, true, 100, kLeft}, {23, true, 100, kLeft}, {24, true, 100, kLeft}, {25, true, 100, kLeft},
};
constexpr Column kOpPredsColumns[] = {
    {1, true, kNameWidth, kTypeJustification}, {5, true, 100, kRight}, {10, true, 100, kLeft},
    {12, true, 100, kLeft}, {13, true, 100, kLeft}, {14, true, 100, kLeft}, {16, true, 100, kLeft},
};
constexpr Column kSousOpPredsColumns[] = {
    {1, true, kNameWidth, kTypeJustification}, {5, true, 100, kRight}, {7, true, 100, kLeft},
    {8, true, 100, kLeft}, {9, true, 100, kLeft},
};
constexpr Column kDestinationsColumns[] = {
    {1, true, kNameWidth, kTypeJustification},
    {kDestinationFileColumn, true, kDestinationFileWidth, kLeft},
};
constexpr Column kLibellesColumns[] = {
    {1, true, kNameWidth, kTypeJustification}, {2, true, 400, kLeft}, {3, true, 120, kLeft},
    {4, true, 120, kLeft}, {5, true, 120, kLeft}, {6, true, 120, kLeft},
};
constexpr Column kChequiersColumns[] = {
    {1, true, kNameWidth, kTypeJustification}, {2, true, 100, kLeft}, {3, true, 100, kLeft},
    {4, true, 100, kLeft}, {5, true, 100, kTypeJustification},
};
constexpr Column kTitresColumns[] = {
    {1, true, kNameWidth, kTypeJustification}, {2, true, 250, kTypeJustification}, {7, true, 250, kRight},
    {8, true, 250, kRight},
};
constexpr Column kModesColumns[] = {
    {1, true, kNameWidth, kTypeJustification}, {2, true, 120, kLeft},   {5, true, 120, kLeft},
    {8, true, 120, kLeft},                     {16, true, 80, kLeft},   {3, false, 120, kLeft},
    {4, false, 120, kLeft},                    {11, false, 200, kLeft}, {12, false, 100, kRight},
    {15, false, 100, kCentred},
};
constexpr Column kNameColumns[] = {{1, true, kNameWidth, kTypeJustification}};

constexpr WordsColumn kOpAutosWords[] = {
    {5, Words::kPeriodUnit}, {13, Words::kPeriodUnit}, {18, Words::kOperationType}, {25, Words::kMonth}};
constexpr WordsColumn kOpPredsWords[] = {{3, Words::kOperationType}, {14, Words::kMonth}};
constexpr WordsColumn kSousOpPredsWords[] = {{3, Words::kOperationType}, {9, Words::kMonth}};
constexpr WordsColumn kLibellesWords[] = {{4, Words::kLabelMonth}};
constexpr WordsColumn kModesWords[] = {
    {2, Words::kModeKind}, {5, Words::kDebitKind}, {8, Words::kDebitKind}, {15, Words::kFlag}, {16, Words::kColour}};

template <class Set> CPResourceSet* Of(Set* set) { return set; }

std::unique_ptr<CPDataStructure> OpAutos(VUVCompte& c) {
    return std::make_unique<VUVOpAutoDataStructure>(c.GetOpAutomatiques(), c.GetOpAutoSousOps(),
                                                    c.GetSousOpPredefinies(), c.GetCategories(), c.GetAffectations(),
                                                    c.GetModes(), c.GetTargets(), c.GetTVAs(), c.GetTiers(),
                                                    c.GetAffaires());
}
std::unique_ptr<CPDataStructure> OpPreds(VUVCompte& c) {
    return std::make_unique<VUVOpPredDataStructure>(c.GetOpPredefinies(), c.GetOpPredSousOps(),
                                                    c.GetSousOpPredefinies(), c.GetCategories(), c.GetAffectations(),
                                                    c.GetModes(), c.GetTargets(), c.GetTVAs(), c.GetTiers(),
                                                    c.GetAffaires());
}
std::unique_ptr<CPDataStructure> SousOpPreds(VUVCompte& c) {
    return std::make_unique<VUVSousOpPredDataStructure>(c.GetSousOpPredefinies(), c.GetCategories(),
                                                        c.GetAffectations(), c.GetTVAs(), c.GetTiers(),
                                                        c.GetAffaires());
}
std::unique_ptr<CPDataStructure> Destinations(VUVCompte& c) {
    return std::make_unique<VUVDestinationDataStructure>(c.GetTargets());
}
std::unique_ptr<CPDataStructure> Libelles(VUVCompte& c) {
    return std::make_unique<VUVLibelleTelDataStructure>(c.GetLibelles(), c.GetCategories(), c.GetAffectations(),
                                                        c.GetModes(), c.GetTVAs(), c.GetTiers(), c.GetAffaires());
}
std::unique_ptr<CPDataStructure> Chequiers(VUVCompte& c) {
    return std::make_unique<VUVChequierDataStructure>(c.GetChequiers());
}
std::unique_ptr<CPDataStructure> Titres(VUVCompte& c) {
    return std::make_unique<VUVTitreDataStructure>(c.GetTitres(), false);
}
std::unique_ptr<CPDataStructure> Modes(VUVCompte& c) {
    return std::make_unique<VUVModeDataStructure>(c.GetModes(), c.GetChequiers());
}
std::unique_ptr<CPDataStructure> Selections(VUVCompte& c) {
    return std::make_unique<VUVSelectionDataStructure>(c.GetSelections(), c.GetCategories(), c.GetAffectations(),
                                                       c.GetModes(), c.GetTVAs(), c.GetTiers(), c.GetAffaires());
}
std::unique_ptr<CPDataStructure> Dico(VUVCompte& c) { return std::make_unique<VUVDicoDataStructure>(c.GetDico()); }

using Kind = VUVCompteListeKind;
using Detail = VUVCompteListeDetail;

// The ids are stored data: an account file keeps each list's records under them.
const VUVCompteListeDef kVUVCompteListes[] = {
    {Kind::kOpAutos, "Opérations automatiques", 1059, 1069, 10025,
     [](VUVCompte& c) { return Of(c.GetOpAutomatiques()); }, OpAutos, kOpAutosColumns, kOpAutosWords,
     Detail::kAutomatique},
    {Kind::kOpPreds, "Opérations prédéfinies", 1060, 1070, 10026,
     [](VUVCompte& c) { return Of(c.GetOpPredefinies()); }, OpPreds, kOpPredsColumns, kOpPredsWords, Detail::kNone},
    {Kind::kSousOpPreds, "Sous-opérations prédéfinies", 1061, 1071, 10027,
     [](VUVCompte& c) { return Of(c.GetSousOpPredefinies()); }, SousOpPreds, kSousOpPredsColumns,
     kSousOpPredsWords, Detail::kNone},
    {Kind::kDestinations, "Destinations de virements", 1062, 1072, 10028,
     [](VUVCompte& c) { return Of(c.GetTargets()); }, Destinations, kDestinationsColumns, {}, Detail::kNone},
    {Kind::kLibelles, "Libellés bancaires", 1063, 1073, 10029, [](VUVCompte& c) { return Of(c.GetLibelles()); },
     Libelles, kLibellesColumns, kLibellesWords, Detail::kNone},
    {Kind::kChequiers, "Chéquiers", 1064, 1074, 10030, [](VUVCompte& c) { return Of(c.GetChequiers()); },
     Chequiers, kChequiersColumns, {}, Detail::kChequier},
    {Kind::kTitres, "Titres", 1065, 1075, 10031, [](VUVCompte& c) { return Of(c.GetTitres()); }, Titres,
     kTitresColumns, {}, Detail::kNone},
    {Kind::kModes, "Modes de paiement", 1066, 1076, 10032, [](VUVCompte& c) { return Of(c.GetModes()); }, Modes,
     kModesColumns, kModesWords, Detail::kMode},
    {Kind::kSelections, "Sélections", 1072, 1084, 10037, [](VUVCompte& c) { return Of(c.GetSelections()); },
     Selections, kNameColumns, {}, Detail::kNone},
    {Kind::kDico, "Dictionnaire", 1073, 1085, 10038, [](VUVCompte& c) { return Of(c.GetDico()); }, Dico,
     kNameColumns, {}, Detail::kNone},
};

void Copy(const unsigned char* from, unsigned char* to) { std::memcpy(to, from, size_t(from[0]) + 1); }

void SetText(unsigned char* text, const CPString& value) { Copy(value, text); }

// The cell's text as a whole number; false when it is not one.
bool ReadNumber(const unsigned char* text, long& value) {
    const char* first = reinterpret_cast<const char*>(text + 1);
    const char* last = first + text[0];
    if (first == last) return false;
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last;
}

std::string UTF8(const unsigned char* pascal) {
    return PlatformMacRomanToUTF8(std::string_view(reinterpret_cast<const char*>(pascal + 1), pascal[0]));
}

// A code of a column as its word; the text stays where no word applies.
void ToWords(Words words, long n, unsigned char* text) {
    const auto listed = [&](short list, short index) { SetText(text, CPString(list, index)); };
    switch (words) {
    case Words::kNone: return;
    case Words::kModeKind:
        if (n < 1) text[0] = 0;
        else if (!gGetLocalMenuDefaultItem(kMenuModeKinds, short(n + 1), text)) return;
        return;
    case Words::kDebitKind:
        if (n < 1) text[0] = 0;
        else if (!gGetLocalMenuDefaultItem(kMenuDebitKinds, short(n), text)) return;
        return;
    case Words::kFlag:
        if (n >= 1) listed(kFlagStrings, kFlagIndex);
        else text[0] = 0;
        return;
    case Words::kColour: {
        VUVUserPreferences* group = VUVGetUserPreferences();
        VUVUserColorsSet* colours = group ? group->GetColors() : nullptr;
        if (!colours || n < INT16_MIN || n > INT16_MAX || !colours->ResourceExists(short(n))) return;
        PlatformRGBColor colour{};
        Str255 name = {};
        group->GetColor(short(n), &colour, name);
        Copy(name, text);
        return;
    }
    case Words::kPeriodUnit:
        if (n >= 3 && n <= 7) listed(kUnitStrings, short(7 + 2 * (n - 3)));
        return;
    case Words::kOperationType:
        if (n == 0) listed(kTypeStrings, 4);
        else if (n == 1) listed(kTypeStrings, 7);
        else text[0] = 0;
        return;
    case Words::kMonth:
    case Words::kLabelMonth: {
        const long code = words == Words::kLabelMonth ? n - 1 : n;
        if (code == -3) listed(kMonthStrings, 1);
        else if (code == -2) listed(kMonthStrings, 2);
        else if (code == -1) listed(kMonthStrings, 4);
        else if (n >= 1 && n <= 12) CPGetMonthName(int16_t(n), text);
        return;
    }
    }
}

} // namespace

void VUVApplyListeColumns(std::span<const VUVCompteListeColumn> columns, short id, bool* initiallyVisible,
                          short* width, uint16_t* style) {
    const auto found = std::find_if(columns.begin(), columns.end(), [&](const Column& c) { return c.id == id; });
    if (found == columns.end()) {
        *initiallyVisible = false;
        return;
    }
    *initiallyVisible = found->shown;
    if (found->width) *width = found->width;
    if (found->justification != kTypeJustification)
        *style = uint16_t((*style & ~kCPColumnJustifyMask) | uint16_t(found->justification));
}

std::span<const VUVCompteListeDef> VUVCompteListeDefs() { return kVUVCompteListes; }

const VUVCompteListeDef& VUVGetCompteListeDef(VUVCompteListeKind kind) {
    return kVUVCompteListes[static_cast<size_t>(kind)];
}

// ---- the viewer bound to an account

VUVCompteDataViewer::VUVCompteDataViewer(CPPlateformWindowOwnerSupervisor& supervisor, VUVCompte& compte,
                                         CPResourceSet& set, CPDataStructure& description,
                                         CPDataViewerResourceProvider* provider, short printID, short prefsID,
                                         short columnsID)
    : VUVDataViewer(supervisor, set, false,
                    VUVDataViewerSettings{compte.GetPreferences(), prefsID, columnsID, compte.GetPageSetup(), printID,
                                          provider},
                    &description),
      CPLifeDependant(compte), mCompte(compte) {}

bool VUVCompteDataViewer::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    if (VUVDataViewer::GetCommandState(command, enabled, checked)) return true;
    VUVUserPreferences* group = VUVGetUserPreferences();
    return (group && group->GetCommandState(command, enabled, checked)) ||
           mCompte.GetCommandState(command, enabled, checked);
}

bool VUVCompteDataViewer::DoCommand(uint32_t command) {
    if (VUVDataViewer::DoCommand(command)) return true;
    VUVUserPreferences* group = VUVGetUserPreferences();
    return (group && group->DoCommand(command)) || mCompte.DoCommand(command);
}

void VUVCompteDataViewer::DoOpenDetail(unsigned long index) {
    const short id = short(DataIndexToDataRef(short(index)));
    VUVDetailFilter* filter = id ? NewDetailFilter(id) : nullptr;
    if (filter) VUVOpenCompteDetail(mCompte, filter, 1, mCompte.GetWindowPos(), mCompte.GetPageSetup(), true);
}

std::string VUVCompteDataViewer::GetTitle() {
    Str255 name = {};
    mCompte.GetName(name);
    return GetListName() + " du compte " + UTF8(name);
}

bool VUVCompteDataViewer::GetSwatchColour(unsigned long index, short columnId, short* colourID) {
    *colourID = 0;
    const short column = GetColourColumn();
    CPDataViewerDataProvider* provider = GetDataProvider();
    if (column == 0 || columnId != column || !provider || index < 1 || index > provider->GetNbOfLines()) return false;
    unsigned char text[256] = {0};
    provider->GetNthLine(index, column, text);
    int value = 0;
    const char* first = reinterpret_cast<const char*>(text + 1);
    const auto [end, error] = std::from_chars(first, first + text[0], value);
    if (error != std::errc() || end != first + text[0] || value == 0) return false;
    VUVUserPreferences* group = VUVGetUserPreferences();
    VUVUserColorsSet* colours = group ? group->GetColors() : nullptr;
    if (!colours || !colours->ResourceExists(short(value))) return false;
    *colourID = short(value);
    return true;
}

void VUVCompteDataViewer::GetLineString(unsigned long position, short headerId, unsigned char* text) {
    VUVDataViewer::GetLineString(position, headerId, text);
    short colourID = 0;
    if (GetColourColumn() == 0 || !GetSwatchColour(ListToDataIndex(position), headerId, &colourID)) return;
    unsigned char name[256] = {0};
    PlatformRGBColor colour{};
    VUVGetUserPreferences()->GetColor(colourID, &colour, name);
    std::memcpy(text, name, size_t(name[0]) + 1);
}

namespace {

// The list pane of an account list: read by a screen reader with the list's title, lines
// shaded as the group says, and where the list gives a line a colour, a swatch of it
// before the text.
class CompteListeView : public CPDataViewerListView {
public:
    CompteListeView(VUVCompteDataViewer& liste, CPWindow* window, CPPane* parent, uint32_t id, long top, long height,
                    long resizing)
        : CPDataViewerListView(&liste, window, parent, id, 0, top, -1, height, resizing, liste.GetListHeader()),
          mListe(liste) {
        SetDrawFocusRing(false);
        if (VUVUserPreferences* group = VUVGetUserPreferences()) SetLinesListing(group->GetLinesListing());
    }
    std::string GetAccessibleName() override { return mListe.GetTitle(); }

    void DrawLineItem(CPGraphicEnv* env, short line, short columnId, Rect r, uint16_t style,
                      bool selected) override {
        constexpr short kSwatchWidth = 25, kSwatchCorner = 4, kTextShift = 27;
        short colourID = 0;
        VUVUserPreferences* group = VUVGetUserPreferences();
        if (!env || !group || !mListe.GetSwatchColour(mListe.ListToDataIndex((unsigned long)line), columnId, &colourID)) {
            CPDataViewerListView::DrawLineItem(env, line, columnId, r, style, selected);
            return;
        }
        PlatformRGBColor colour{};
        group->GetColor(colourID, &colour, nullptr);
        env->SetForeColor(colour);
        const Rect swatch{short(r.top + 1), short(r.left + 2), short(r.bottom - 3), short(r.left + 2 + kSwatchWidth)};
        if (mListe.RoundsSwatches()) env->PaintRoundRect(swatch, kSwatchCorner);
        else env->PaintRect(swatch);
        Rect text = r;
        text.left = short(text.left + kTextShift);
        CPDataViewerListView::DrawLineItem(env, line, columnId, text, style, selected);
    }

private:
    VUVCompteDataViewer& mListe;
};

} // namespace

std::unique_ptr<CPDataViewerListView> VUVCompteDataViewer::MakeListView(CPWindow* window, short height) {
    return std::make_unique<CompteListeView>(*this, window, nullptr, 1, 0, height, 2 | 16);
}

std::unique_ptr<CPDataViewerListView> VUVCompteDataViewer::MakeListView(CPWindow* window, CPPane* parent, uint32_t id,
                                                                        long top) {
    constexpr long kFollowSize = 16 | 32;
    return std::make_unique<CompteListeView>(*this, window, parent, id, top, -1, kFollowSize);
}

// ---- the provider

VUVCompteListeProvider::VUVCompteListeProvider(const VUVCompteListeDef& def, VUVCompte& compte, CPResourceSet& set,
                                               CPDataStructure& description)
    : CPDataViewerResourceProvider(set, description), mDef(def), mCompte(compte) {}

// The destinations list shows the name and the file, and has no order column.
unsigned short VUVCompteListeProvider::GetNbOfHeaders() {
    return mDef.kind == Kind::kDestinations ? 2 : CPDataViewerResourceProvider::GetNbOfHeaders();
}

short VUVCompteListeProvider::GetNthHeader(unsigned short index) {
    if (mDef.kind == Kind::kDestinations) return index >= 1 && index <= 2 ? short(index) : short(0);
    return CPDataViewerResourceProvider::GetNthHeader(index);
}

bool VUVCompteListeProvider::GetHeaderIndex(short id, unsigned short* index) {
    if (mDef.kind != Kind::kDestinations) return CPDataViewerResourceProvider::GetHeaderIndex(id, index);
    if (id < 1 || id > 2) return false;
    *index = (unsigned short)id;
    return true;
}

bool VUVCompteListeProvider::HasCustomSortColumn() {
    return mDef.kind != Kind::kDestinations && CPDataViewerResourceProvider::HasCustomSortColumn();
}

bool VUVCompteListeProvider::GetHeader(short id, bool* alwaysVisible, bool* initiallyVisible, short* width,
                                       short* minWidth, short* maxWidth, unsigned char* title, uint16_t* style,
                                       short* insertAfter) {
    if (mDef.kind == Kind::kDestinations && id == kDestinationFileColumn) {
        CPDataViewerDataProvider::GetHeader(id, alwaysVisible, initiallyVisible, width, minWidth, maxWidth, title,
                                            style, insertAfter);
        SetText(title, CPString(kFlagStrings, kDestinationFileIndex));
        *initiallyVisible = true;
        *width = kDestinationFileWidth;
        *maxWidth = kDestinationFileMaxWidth;
        *style = uint16_t(*style & ~kCPColumnJustifyMask);
        return true;
    }
    if (!CPDataViewerResourceProvider::GetHeader(id, alwaysVisible, initiallyVisible, width, minWidth, maxWidth,
                                                 title, style, insertAfter))
        return false;
    if (id != kCPCustomOrderHeaderID) VUVApplyListeColumns(mDef.columns, id, initiallyVisible, width, style);
    return true;
}

void VUVCompteListeProvider::GetNthLine(unsigned long index, short headerID, unsigned char* text) {
    if (mDef.kind == Kind::kDestinations && headerID == kDestinationFileColumn) {
        // The file the destination resolves to, "?" when it does not.
        SetText(text, CPString("?"));
        const short id = short(DataIndexToDataRef(index));
        CompteTarget target;
        Str255 name = {};
        CPResourceSet& set = GetResourceSet();
        if (!id || !set.ReadResource(id, &target, sizeof target)) return;
        set.GetResourceName(id, name);
        FSSpec file;
        Str255 path = {};
        if (mCompte.CompteTargetToCompteId(target, name, &file, false) && CPFileSpecToString(file, path))
            Copy(path, text);
        return;
    }
    CPDataViewerResourceProvider::GetNthLine(index, headerID, text);
    for (const WordsColumn& column : mDef.words) {
        if (column.id != headerID) continue;
        long n = 0;
        if (column.words == Words::kFlag)
            n = text[0] && !ReadNumber(text, n) && !CPEqualString(text, CPString("non"), false) ? 1 : n;
        if (column.words == Words::kFlag || ReadNumber(text, n)) ToWords(column.words, n, text);
    }
}

// ---- the list

VUVCompteListeParts::VUVCompteListeParts(const VUVCompteListeDef& def, VUVCompte& compte)
    : mDef(def), mDescription(def.structure(compte)) {}

VUVCompteListe::VUVCompteListe(CPPlateformWindowOwnerSupervisor& supervisor, VUVCompte& compte,
                               VUVCompteListeKind kind)
    : VUVCompteListeParts(VUVGetCompteListeDef(kind), compte),
      VUVCompteDataViewer(supervisor, compte, *mDef.set(compte), *mDescription,
                          new VUVCompteListeProvider(mDef, compte, *mDef.set(compte), *mDescription), mDef.printID,
                          mDef.prefsID, mDef.columnsID) {}

void VUVCompteListe::IDataViewer(CPWindow* host) {
    VUVCompteDataViewer::IDataViewer(host);
    if (GetListView() && mDef.kind != Kind::kDestinations) GetListView()->SetCanMoveSelection(true);
}

bool VUVCompteListe::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    if (mDef.kind == Kind::kTitres && command == kVUVUpdateRatesCommand) {
        if (enabled) *enabled = true;
        if (checked) *checked = false;
        return true;
    }
    return VUVCompteDataViewer::GetCommandState(command, enabled, checked);
}

bool VUVCompteListe::DoCommand(uint32_t command) {
    if (mDef.kind == Kind::kTitres && command == kVUVUpdateRatesCommand) {
        GetCompte().UpdateRatesOnInternet();
        return true;
    }
    return VUVCompteDataViewer::DoCommand(command);
}

VUVDetailFilter* VUVCompteListe::NewDetailFilter(VUVCompteListeDetail detail, short id) {
    VUVCompte& compte = GetCompte();
    VUVDetailFilter* filter = nullptr;
    switch (detail) {
    case Detail::kMode: filter = new VUVCompteModeDetailFilter(compte, id); break;
    case Detail::kChequier: filter = new VUVCompteChequierDetailFilter(compte, id); break;
    case Detail::kAutomatique: filter = new VUVCompteAutomatiqueDetailFilter(compte, id); break;
    case Detail::kDestination: filter = new VUVCompteDestinationDetailFilter(compte, id); break;
    // Every operation of the security, bought or sold, whatever its status.
    case Detail::kTitre: filter = new VUVCompteTitresDetailFilter(compte, false, false, 7, kAllAmounts, id); break;
    case Detail::kNone: return nullptr;
    }
    filter->SetShowSolde(true);
    return filter;
}

bool VUVCompteListe::GetSwatchColour(unsigned long index, short columnId, short* colourID) {
    constexpr short kColourColumn = 16;
    *colourID = 0;
    VUVUserPreferences* group = VUVGetUserPreferences();
    if (mDef.kind != Kind::kModes || columnId != kColourColumn || !group) return false;
    const short id = DataIndexToDataRef(short(index));
    Mode mode;
    VUVUserColorsSet* colours = group->GetColors();
    CPResourceSet* modes = GetCompte().GetModes();
    if (id && modes && modes->ResourceExists(id)) GetCompte().GetModes()->GetResource(id, &mode);
    if (!id || !colours || !mode.colorID || !colours->ResourceExists(mode.colorID)) return false;
    *colourID = mode.colorID;
    return true;
}

VUVCompteListe* VUVOpenCompteListe(CPPlateformWindowOwnerSupervisor& supervisor, VUVCompte& compte,
                                   VUVCompteListeKind kind) {
    auto* liste = new VUVCompteListe(supervisor, compte, kind);
    std::string title;
    PlatformUTF8ToMacRoman(liste->GetTitle(), title);
    liste->MakeWindow(CPString(title.c_str()));
    return liste;
}
