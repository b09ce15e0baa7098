#include "business/VUVUserFacturesListe.h"

#include "business/VUVUserFactures.h"
#include "core/CPDates.h"
#include "core/CPElision.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "graphics/CPGraphicEnv.h"
#include "group/VUVUserPreferences.h"
#include "records/FactureTotals.h"
#include "records/UserCompte.h"
#include "records/VUVUserFacturesPrefs.h"

#include <type_traits>
#include "ui/CPPaneAccessibility.h"
#include "ui/CPWindow.h"

namespace {

constexpr short kPrintID = 1046, kSettingsID = 1059, kColumnsID = 10019;
enum : short { kNumero = 1, kDate, kClient, kKind, kTotal };
// The group's colours: text, negative and positive amounts, then three in a row
// (planned, committed, reconciled) that the three kinds of document take.
enum : short { kTextColour = 0, kNegativeColour = 1, kPositiveColour = 2, kFirstKindColour = 3 };
enum : ColorMode {
    kColourOne = 0,
    kColourSign = 1,
    kColourMode = 4,
    kColourKind = 5,
    kColourClient = 6,
    kColourAffaire = 7,
    kColourAffectation = 8
};

PlatformRGBColor GroupColour(VUVUserPreferences& group, short index) {
    PlatformRGBColor colour = kCPBlackColor;
    group.GetColor(index, colour, nullptr);
    return colour;
}

// The record's colour as its set gives it, else the group colour the record names (the
// group's third parties and deals keep only its number).
template <class Record> PlatformRGBColor RecordColour(VUVUserPreferences& group, CPResourceSet* set, CPResID id) {
    PlatformRGBColor colour = kCPBlackColor;
    if (id == 0 || !set || !set->ResourceExists(id)) return kCPBlackColor;
    if (set->GetResourceColor(id, colour)) return colour;
    if constexpr (!std::is_void_v<Record>) {
        Record record;
        if (set->ReadResource(id, &record, sizeof record) && record.colorID > 0)
            return GroupColour(group, record.colorID);
    }
    return kCPBlackColor;
}

} // namespace

PlatformRGBColor VUVFactureLineColour(VUVUserPreferences& group, const FactureHeader& h, ColorMode mode) {
    switch (mode) {
    case kColourOne:
        return GroupColour(group, kTextColour);
    case kColourSign:
        return GroupColour(group, h.total_ttc < 0 ? kNegativeColour : kPositiveColour);
    case kColourMode:
        return RecordColour<void>(group, group.GetModes(), h.mode);
    case kColourKind:
        return h.etat >= 1 && h.etat <= 3 ? GroupColour(group, short(kFirstKindColour + h.etat - 1))
                                          : kCPBlackColor;
    case kColourClient:
        return RecordColour<UserTiers>(group, group.GetTiers(), h.client);
    case kColourAffaire:
        return RecordColour<UserAffaire>(group, group.GetAffaires(), h.affaire);
    case kColourAffectation:
        return RecordColour<void>(group, group.GetAffectations(), h.affectation);
    default:
        return kCPBlackColor;
    }
}

VUVUserFacturesProvider::VUVUserFacturesProvider(VUVUserPreferences& group) : mGroup(group) {
    mListened = List();
    if (mListened) mListened->AddListener(this, true);
    TakeKeys();
}

void VUVUserFacturesProvider::TakeKeys() {
    VUVUserFactures* list = List();
    mKeys = list ? list->GetKeys() : std::vector<int32_t>();
    mLines.clear();
}

long VUVUserFacturesProvider::DataIndexToDataRef(unsigned long index) {
    return index >= 1 && index <= mKeys.size() ? long(mKeys[index - 1]) : 0;
}

unsigned long VUVUserFacturesProvider::DataRefToDataIndex(long ref) {
    if (mLines.empty() && !mKeys.empty()) {
        mLines.reserve(mKeys.size());
        for (size_t i = 0; i < mKeys.size(); ++i) mLines.emplace(mKeys[i], i + 1);
    }
    const auto found = ref >= INT32_MIN && ref <= INT32_MAX ? mLines.find(int32_t(ref)) : mLines.end();
    return found == mLines.end() ? 0 : found->second;
}

VUVUserFacturesProvider::~VUVUserFacturesProvider() {
    if (mListened && mListened == List()) mListened->RemoveListener(this);
}

VUVUserFactures* VUVUserFacturesProvider::List() const {
    return dynamic_cast<VUVUserFactures*>(mGroup.GetUserFactures());
}

bool VUVUserFacturesProvider::GetHeaderIndex(short id, unsigned short* index) {
    if (id < 1 || id > kVUVFacturesListeColumns) return false;
    *index = uint16_t(id);
    return true;
}

void VUVUserFacturesProvider::GetHeaderName(short id, unsigned char* name) {
    name[0] = 0;
    if (id >= 1 && id <= kVUVFacturesListeColumns)
        CPString(kVUVFacturesListeStrings, short(kVUVFacturesListeColumnIndex + id - 1)).GetString(name);
}

bool VUVUserFacturesProvider::GetHeader(short id, bool* alwaysVisible, bool* initiallyVisible, short* width,
                                        short* minWidth, short* maxWidth, unsigned char* title, uint16_t* style,
                                        short* insertAfter) {
    if (id < 1 || id > kVUVFacturesListeColumns) return false;
    CPDataViewerDataProvider::GetHeader(id, alwaysVisible, initiallyVisible, width, minWidth, maxWidth, title, style,
                                        insertAfter);
    GetHeaderName(id, title);
    *initiallyVisible = true;
    *alwaysVisible = id == kNumero;
    static constexpr short kWidths[] = {80, 90, 120, 70, 90};
    *width = kWidths[id - 1];
    *style = id == kTotal ? 1 : 0; // amounts to the right
    return true;
}

unsigned long VUVUserFacturesProvider::GetNbOfLines() { return mKeys.size(); }

void VUVUserFacturesProvider::GetNthLine(unsigned long index, short headerID, unsigned char* text) {
    text[0] = 0;
    if (index < 1 || index > mKeys.size()) return;
    // Every column reads from the header alone: the lines are not read for a cell.
    FactureHeader h;
    mGroup.GetFacture(mKeys[index - 1], &h);
    switch (headerID) {
    case kNumero: GetNumero(h, text); break;
    case kDate: CPDateToShortString(GetDate(h), text); break;
    case kClient:
        if (CPResourceSet* tiers = mGroup.GetTiers(); tiers && h.client && tiers->ResourceExists(h.client))
            tiers->GetResourceName(h.client, text);
        break;
    case kKind:
        if (h.etat >= 1 && h.etat <= 3)
            CPString(kVUVFacturesListeStrings, short(kVUVFacturesListeKindIndex + h.etat - 1)).GetString(text);
        break;
    case kTotal: MacNumToStr(h.total_ht, text, mGroup.GetDecimals(), mGroup.GetThousands()); break;
    default: break;
    }
}

void VUVUserFacturesProvider::SetStyle(CPGraphicEnv& env, unsigned long index) {
    if (index < 1 || index > mKeys.size()) return;
    VUVUserFacturesPrefs prefs;
    mGroup.GetPrefs(&prefs);
    FactureHeader h;
    mGroup.GetFacture(mKeys[index - 1], &h);
    env.SetForeColor(VUVFactureLineColour(mGroup, h, prefs.colorMode));
}

void VUVUserFacturesProvider::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void*) {
    if (sender != static_cast<CPBroadcaster*>(mListened)) return;
    if (broadcastClass == kVUVFacturesListMessage && code == kVUVFacturesListChanged) {
        BroadcastMessage(kCPDataProviderMessage, kCPDataLoadingStarts, nullptr);
        TakeKeys();
        BroadcastMessage(kCPDataProviderMessage, kCPDataLoadingEnds, nullptr);
    }
}

VUVUserFacturesListe::VUVUserFacturesListe(VUVUserPreferences& group)
    : VUVUserDataViewer(VUVModuleSupervisor(), group, false, kPrintID, kSettingsID, kColumnsID) {
    SetDataProvider(new VUVUserFacturesProvider(group), true);
}

VUVUserFacturesListe::~VUVUserFacturesListe() {
    if (auto* list = dynamic_cast<VUVUserFactures*>(GetUserPrefs().GetUserFactures())) list->SetWindowShown(nullptr);
    SetDataProvider(nullptr, false);
}

VUVUserFacturesBottomView::VUVUserFacturesBottomView(VUVUserPreferences& group, VUVUserFactures& list,
                                                     CPWindow* window, CPPane* parent, uint32_t id, long left,
                                                     long top, long width, long height, long resizing, bool placard)
    : CPView(window, parent, id, left, top, width, height, resizing), mGroup(group), mList(list), mPlacard(placard) {
    mList.AddListener(this, true);
}

VUVUserFacturesBottomView::~VUVUserFacturesBottomView() { mList.RemoveListener(this); }

void VUVUserFacturesBottomView::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void*) {
    if (sender == static_cast<CPBroadcaster*>(&mList) && broadcastClass == kVUVFacturesListMessage &&
        code == kVUVFacturesListChanged)
        Refresh();
}

void VUVUserFacturesBottomView::GetStatusText(unsigned char* text) {
    const size_t count = mList.GetKeys().size();
    CPString(kVUVFacturesListeStrings, short(kVUVFacturesListeTotalIndex + (count > 1 ? 1 : 0))).GetString(text);
    unsigned char number[256] = {0}, total[256] = {0};
    const std::string digits = std::to_string(count);
    number[0] = uint8_t(digits.size());
    std::copy(digits.begin(), digits.end(), number + 1);
    MacNumToStr(mList.GetTotalHT(), total, mGroup.GetDecimals(), mGroup.GetThousands());
    CPStrInsertName(text, 1, number);
    CPStrInsertName(text, 2, total);
}

void VUVUserFacturesBottomView::DescribeAccessibility(PlatformAccessibleInfo& info) {
    unsigned char text[256];
    GetStatusText(text);
    CPDescribeAccessibleGroup(info, kCPAccessibleListStatus, CPAccessibleText(text), PlatformAccessibleRole::Label);
}

void VUVUserFacturesBottomView::DrawContents(CPGraphicEnv* env, Rect frame, Rect) {
    if (!env) return;
    if (mPlacard) {
        env->SetForeColor(kCPLightGrayColor);
        env->PaintRect(frame);
    }
    unsigned char text[256] = {0};
    GetStatusText(text);
    env->SetForeColor(kCPBlackColor);
    env->SetTextStyle(0, 10, 0, 1);
    env->DrawLeftString(short(frame.left + 6), short(frame.top + 14), text);
}

VUVUserFactures& VUVShowUserFacturesWindow(VUVUserPreferences& group) {
    auto* list = dynamic_cast<VUVUserFactures*>(group.GetUserFactures());
    if (!list) {
        list = new VUVUserFactures(group, true);
        list->IUserFactures();
    }
    if (CPWindow* shown = list->GetWindowShown()) {
        shown->MoveToFront();
        return *list;
    }
    auto* liste = new VUVUserFacturesListe(group);
    unsigned char title[256] = {0}, name[256] = {0};
    CPString(kVUVFacturesListeStrings, kVUVFacturesListeTitleIndex).GetString(title);
    group.GetName(name);
    CPStrInsertName(title, 1, name);
    liste->MakeWindow(title);
    list->SetWindowShown(liste->GetWindow());
    return *list;
}
