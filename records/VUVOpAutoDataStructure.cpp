#include "records/VUVOpAutoDataStructure.h"

#include "records/VUVSelectionCriteria.h"

#include "core/CPArray.h"
#include "core/CPException.h"
#include "core/CPResourceSet.h"
#include "platform/MemoryHandle.h"
#include "records/OperationAuto.h"
#include "records/Schedules.h"
#include "records/VUVCompteBanqueInfos.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t P = kCPPStrProperty;
constexpr uint32_t D = kCPDateProperty;
constexpr uint32_t B = kCPBoolProperty;
constexpr uint32_t E = kCPEnumProperty;
constexpr uint32_t S = kCPShortProperty;
constexpr VUVPropertyRow U = VUVUndefinedRow();
constexpr VUVPropertyRow kName = VUVNameRow();

// ---- Scheduled and predefined operations

enum : int16_t {
    kOpLists, // the split-line list set ('AUSO' or 'PDSO')
    kOpSousOps,
    kOpCategories,
    kOpAffectations,
    kOpModes,
    kOpTargets,
    kOpTVAs,
    kOpTiers,
    kOpAffaires,
};

constexpr VUVPropertyRow SplitListRow(uint32_t code, int32_t offset) {
    return VUVListRow(code, offset, 2, kOpSousOps);
}

constexpr int16_t kOpAutoFilterIndex = 6;
constexpr VUVPropertyRow kOpAutoRows[29] = {
    kName,
    VUVStoredRow(CPFourCC("next"), D, 0, 4),
    VUVStoredRow(CPFourCC("nday"), S, 4, 2),
    VUVStoredRow(CPFourCC("dlay"), S, 6, 2),
    VUVStoredRow(CPFourCC("dlau"), E, 8, 1),
    VUVSpecialRow(CPFourCC("filt"), P, 10, 256, 4),
    VUVStoredRow(CPFourCC("lin?"), B, 14, 1),
    VUVStoredRow(CPFourCC("limd"), D, 16, 4),
    VUVStoredRow(CPFourCC("lid?"), B, 20, 1),
    VUVStoredRow(CPFourCC("limn"), S, 22, 2),
    VUVStoredRow(CPFourCC("bef?"), B, 26, 1),
    VUVStoredRow(CPFourCC("befo"), S, 28, 2),
    VUVStoredRow(CPFourCC("befu"), E, 30, 1),
    VUVStoredRow(CPFourCC("np2e"), B, 568, 1),
    U,
    VUVStoredRow(CPFourCC("nth "), S, 24, 2),
    VUVStoredRow(CPFourCC("libl"), P, 32, 256),
    VUVStoredRow(CPFourCC("type"), E, 288, 1),
    VUVStoredRow(CPFourCC("mont"), P, 290, 256),
    VUVStoredRow(CPFourCC("fict"), B, 558, 1),
    VUVReferenceRow(CPFourCC("mode"), 548, kOpModes),
    VUVReferenceRow(CPFourCC("vire"), 564, kOpTargets),
    VUVReferenceRow(CPFourCC("cate"), 550, kOpCategories),
    VUVReferenceRow(CPFourCC("affe"), 566, kOpAffectations),
    VUVStoredRow(CPFourCC("mois"), S, 552, 2),
    SplitListRow(CPFourCC("ssop"), 554),
    VUVReferenceRow(CPFourCC("tva "), 546, kOpTVAs),
    VUVReferenceRow(CPFourCC("tier"), 560, kOpTiers),
    VUVReferenceRow(CPFourCC("affa"), 562, kOpAffaires),
};

constexpr VUVPropertyRow kOpPredRows[18] = {
    kName,
    VUVStoredRow(CPFourCC("libl"), P, 0, 256),
    VUVStoredRow(CPFourCC("type"), E, 256, 1),
    VUVStoredRow(CPFourCC("mon?"), B, 257, 1),
    VUVStoredRow(CPFourCC("mont"), P, 258, 256),
    VUVStoredRow(CPFourCC("fict"), B, 514, 1),
    VUVStoredRow(CPFourCC("dat?"), B, 518, 1),
    VUVStoredRow(CPFourCC("date"), D, 520, 4),
    VUVStoredRow(CPFourCC("stat"), E, 524, 1),
    VUVReferenceRow(CPFourCC("mode"), 526, kOpModes),
    VUVReferenceRow(CPFourCC("vire"), 538, kOpTargets),
    VUVReferenceRow(CPFourCC("cate"), 528, kOpCategories),
    VUVReferenceRow(CPFourCC("affe"), 540, kOpAffectations),
    VUVStoredRow(CPFourCC("mois"), S, 530, 2),
    SplitListRow(CPFourCC("ssop"), 532),
    VUVReferenceRow(CPFourCC("tva "), 516, kOpTVAs),
    VUVReferenceRow(CPFourCC("tier"), 534, kOpTiers),
    VUVReferenceRow(CPFourCC("affa"), 536, kOpAffaires),
};

// ---- Predefined split lines, bank-label rules and selections share the order of
// their reference sets.
enum : int16_t { kCategories, kAffectations, kModes, kTVAs, kTiers, kAffaires };

constexpr VUVPropertyRow kSousOpPredRows[14] = {
    kName,
    VUVStoredRow(CPFourCC("libl"), P, 0, 256),
    VUVStoredRow(CPFourCC("type"), E, 256, 1),
    VUVStoredRow(CPFourCC("mon?"), B, 257, 1),
    VUVStoredRow(CPFourCC("mont"), P, 258, 256),
    VUVStoredRow(CPFourCC("ocat"), B, 516, 1),
    VUVReferenceRow(CPFourCC("cate"), 518, kCategories),
    VUVReferenceRow(CPFourCC("affe"), 532, kAffectations),
    VUVStoredRow(CPFourCC("mois"), S, 520, 2),
    VUVReferenceRow(CPFourCC("tva "), 514, kTVAs),
    VUVStoredRow(CPFourCC("otie"), B, 522, 1),
    VUVReferenceRow(CPFourCC("tier"), 524, kTiers),
    VUVStoredRow(CPFourCC("oaff"), B, 526, 1),
    VUVReferenceRow(CPFourCC("affa"), 528, kAffaires),
};

constexpr int16_t kSimulationFilterIndex = 9;
constexpr VUVPropertyRow kSimulationRows[17] = {
    kName,
    VUVStoredRow(CPFourCC("kind"), E, 0, 1),
    VUVStoredRow(CPFourCC("enab"), E, 1, 1),
    VUVStoredRow(CPFourCC("link"), E, 2, 1),
    VUVStoredRow(CPFourCC("next"), D, 4, 4),
    VUVStoredRow(CPFourCC("nday"), S, 8, 2),
    VUVStoredRow(CPFourCC("dlay"), S, 10, 2),
    VUVStoredRow(CPFourCC("dlau"), E, 12, 1),
    VUVSpecialRow(CPFourCC("filt"), P, 14, 256, 4),
    VUVStoredRow(CPFourCC("lid?"), B, 18, 1),
    VUVStoredRow(CPFourCC("limd"), D, 20, 4),
    VUVStoredRow(CPFourCC("lin?"), B, 24, 1),
    VUVStoredRow(CPFourCC("limn"), S, 26, 2),
    VUVStoredRow(CPFourCC("nth "), S, 28, 2),
    VUVStoredRow(CPFourCC("libl"), P, 30, 256),
    VUVStoredRow(CPFourCC("type"), E, 286, 1),
    VUVStoredRow(CPFourCC("mont"), P, 288, 256),
};

// The label is a 256-byte field of which the property keeps 100 characters.
constexpr VUVPropertyRow kLibelleTelRows[10] = {
    kName,
    VUVStoredRow(CPFourCC("libl"), P, 0, 100, 256),
    VUVReferenceRow(CPFourCC("mode"), 256, kModes),
    VUVStoredRow(CPFourCC("mois"), S, 258, 2),
    VUVReferenceRow(CPFourCC("cate"), 260, kCategories),
    VUVReferenceRow(CPFourCC("affe"), 270, kAffectations),
    VUVStoredRow(CPFourCC("poin"), B, 262, 1),
    VUVReferenceRow(CPFourCC("taux"), 264, kTVAs),
    VUVReferenceRow(CPFourCC("tier"), 266, kTiers),
    VUVReferenceRow(CPFourCC("affa"), 268, kAffaires),
};

// Text sizes count characters; the fields are one byte longer, except the
// statement bounds, given 7 but kept in 6-byte fields.
constexpr uint32_t kSelectionSize = 540;
constexpr int16_t kSelectionMonthIndex = 21;
constexpr int16_t kFilterSetIndex = 40;
constexpr int32_t kMaskListField = 4;
constexpr VUVPropertyRow MaskListRow(uint32_t code, int32_t offset, int16_t target) {
    return VUVListRow(code, offset, kMaskListField, target);
}
constexpr VUVPropertyRow kSelectionRows[40] = {
    kName,
    VUVStoredRow(CPFourCC("libM"), S, 0, 2),
    VUVStoredRow(CPFourCC("libO"), E, 2, 1),
    VUVStoredRow(CPFourCC("libl"), P, 3, 256, 256),
    VUVStoredRow(CPFourCC("mntM"), S, 260, 2),
    VUVStoredRow(CPFourCC("mntT"), S, 262, 2),
    VUVStoredRow(CPFourCC("mnt<"), kCPNumProperty, 264, 8),
    VUVStoredRow(CPFourCC("mnt>"), kCPNumProperty, 272, 8),
    VUVStoredRow(CPFourCC("datM"), S, 280, 2),
    VUVStoredRow(CPFourCC("dat<"), P, 282, 32, 33),
    VUVStoredRow(CPFourCC("dat>"), P, 315, 32, 33),
    VUVStoredRow(CPFourCC("prev"), B, 348, 1),
    VUVStoredRow(CPFourCC("enga"), B, 349, 1),
    VUVStoredRow(CPFourCC("poin"), B, 350, 1),
    MaskListRow(CPFourCC("mode"), 352, kModes),
    VUVStoredRow(CPFourCC("chqM"), S, 356, 2),
    VUVStoredRow(CPFourCC("chq<"), P, 358, 7, 8),
    VUVStoredRow(CPFourCC("chq>"), P, 366, 7, 8),
    MaskListRow(CPFourCC("cate"), 374, kCategories),
    MaskListRow(CPFourCC("affe"), 378, kAffectations),
    VUVSpecialRow(CPFourCC("mois"), P, 382, 12, 12),
    VUVStoredRow(CPFourCC("daPM"), S, 418, 2),
    VUVStoredRow(CPFourCC("daP<"), P, 420, 32, 33),
    VUVStoredRow(CPFourCC("daP>"), P, 453, 32, 33),
    VUVStoredRow(CPFourCC("relM"), S, 486, 2),
    VUVStoredRow(CPFourCC("rel<"), P, 488, 7, 6),
    VUVStoredRow(CPFourCC("rel>"), P, 494, 7, 6),
    VUVStoredRow(CPFourCC("selM"), S, 500, 2),
    VUVStoredRow(CPFourCC("ssop"), B, 502, 1),
    VUVStoredRow(CPFourCC("pieM"), S, 504, 2),
    VUVStoredRow(CPFourCC("pie<"), P, 506, 12, 13),
    VUVStoredRow(CPFourCC("pie>"), P, 519, 12, 13),
    MaskListRow(CPFourCC("tva "), 394, kTVAs),
    VUVStoredRow(CPFourCC("tvaM"), S, 398, 2),
    VUVStoredRow(CPFourCC("tvaT"), S, 400, 2),
    VUVStoredRow(CPFourCC("tva<"), kCPNumProperty, 402, 8),
    VUVStoredRow(CPFourCC("tva>"), kCPNumProperty, 410, 8),
    MaskListRow(CPFourCC("tier"), 532, kTiers),
    MaskListRow(CPFourCC("affa"), 536, kAffaires),
    // Computed from the filter sets: the offset the table gives, no field.
    VUVSpecialRow(CPFourCC("fset"), P, 0, 256, 0),
};

constexpr VUVPropertyRow kFilterSetRows[1] = {kName};

// A record's month filter read into, or written from, the record bytes.
template <class R> uint32_t MonthMask(const std::vector<unsigned char>& data) {
    R r;
    std::memcpy(static_cast<void*>(&r), data.data(), sizeof r);
    uint32_t mask = 0;
    for (uint16_t m = 1; m <= 12; ++m)
        if (VUVSchedule::IsValidMonth(r, m)) mask |= 1u << (m - 1);
    return mask;
}
template <class R> void SetMonthMask(std::vector<unsigned char>& data, uint32_t mask) {
    R r;
    std::memcpy(static_cast<void*>(&r), data.data(), sizeof r);
    for (uint16_t m = 1; m <= 12; ++m)
        VUVSchedule::SetMonthFilter(r, m, (mask >> (m - 1)) & 1u);
    std::memcpy(data.data(), static_cast<const void*>(&r), sizeof r);
}

short FieldShort(const std::vector<unsigned char>& data, int32_t offset) {
    short v;
    std::memcpy(&v, data.data() + offset, sizeof v);
    return v;
}

// 'ssop' of scheduled and predefined operations: the list saved under sousOpsID.
void GetSplitList(const VUVResourceDataStructure& table, const std::vector<unsigned char>& data,
                  const VUVPropertyRow& row, void* value) {
    auto* text = static_cast<unsigned char*>(value);
    text[0] = 0;
    CPResourceSet* lists = table.GetTargetSet(kOpLists);
    if (!lists) return;
    CPArray_T<short> array;
    if (!lists->LoadArray(FieldShort(data, row.offset), array)) return;
    std::vector<short> ids(array.GetNumItems());
    for (uint32_t i = 1; i <= array.GetNumItems(); ++i)
        array.GetArrayItem(i, &ids[i - 1]);
    VUVListText(table.GetTargetSet(row.target), ids, text);
}

void SetSplitList(const VUVResourceDataStructure& table, short id, const std::vector<unsigned char>& data,
                  const VUVPropertyRow& row, const void* value) {
    CPResourceSet* lists = table.GetTargetSet(kOpLists);
    if (!lists) return;
    CPArray_T<short> array;
    for (short item : VUVListIDs(table.GetTargetSet(row.target), static_cast<const unsigned char*>(value)))
        array.AddItem(&item);
    Str255 name;
    table.GetResourceSet()->GetResourceName(id, name);
    lists->SaveArray(FieldShort(data, row.offset), name, array);
}

} // namespace

// ---- VUVSplitListDataStructure

VUVSplitListDataStructure::VUVSplitListDataStructure(const VUVPropertyRow* rows, int16_t count,
                                                     short nameList, uint32_t recordSize, CPResourceSet* set,
                                                     CPResourceSet* sousOpsLists, CPResourceSet* sousOpsPred,
                                                     CPResourceSet* categories, CPResourceSet* affectations,
                                                     CPResourceSet* modes, CPResourceSet* targets,
                                                     CPResourceSet* tvas, CPResourceSet* tiers,
                                                     CPResourceSet* affaires)
    : VUVResourceDataStructure(
          rows, count, nameList, recordSize, set,
          {sousOpsLists, sousOpsPred, categories, affectations, modes, targets, tvas, tiers, affaires}) {}

void VUVSplitListDataStructure::GetSpecial(short id, const std::vector<unsigned char>& data, int16_t index,
                                           void* value) const {
    const VUVPropertyRow& row = Table().Row(index);
    if (row.kind == VUVPropertyKind::kList) return GetSplitList(*this, data, row, value);
    VUVResourceDataStructure::GetSpecial(id, data, index, value);
}

bool VUVSplitListDataStructure::SetSpecial(short id, std::vector<unsigned char>& data, int16_t index,
                                           const void* value) const {
    const VUVPropertyRow& row = Table().Row(index);
    if (row.kind != VUVPropertyKind::kList) return false;
    SetSplitList(*this, id, data, row, value);
    return true; // written back unchanged
}

// ---- VUVOpAutoDataStructure

VUVOpAutoDataStructure::VUVOpAutoDataStructure(CPResourceSet* set, CPResourceSet* sousOpsLists,
                                               CPResourceSet* sousOpsPred, CPResourceSet* categories,
                                               CPResourceSet* affectations, CPResourceSet* modes,
                                               CPResourceSet* targets, CPResourceSet* tvas,
                                               CPResourceSet* tiers, CPResourceSet* affaires)
    : VUVSplitListDataStructure(kOpAutoRows, 29, kVUVOpAutoPropertyNames, sizeof(OperationAuto), set,
                                sousOpsLists, sousOpsPred, categories, affectations, modes, targets, tvas,
                                tiers, affaires) {}

void VUVOpAutoDataStructure::GetSpecial(short id, const std::vector<unsigned char>& data, int16_t index,
                                        void* value) const {
    if (index == kOpAutoFilterIndex) {
        VUVMonthFilterText(MonthMask<OperationAuto>(data), static_cast<unsigned char*>(value));
        return;
    }
    VUVSplitListDataStructure::GetSpecial(id, data, index, value);
}

bool VUVOpAutoDataStructure::SetSpecial(short id, std::vector<unsigned char>& data, int16_t index,
                                        const void* value) const {
    if (index == kOpAutoFilterIndex) {
        SetMonthMask<OperationAuto>(data, VUVMonthFilterMask(static_cast<const unsigned char*>(value)));
        return true;
    }
    return VUVSplitListDataStructure::SetSpecial(id, data, index, value);
}

// ---- VUVOpPredDataStructure

VUVOpPredDataStructure::VUVOpPredDataStructure(CPResourceSet* set, CPResourceSet* sousOpsLists,
                                               CPResourceSet* sousOpsPred, CPResourceSet* categories,
                                               CPResourceSet* affectations, CPResourceSet* modes,
                                               CPResourceSet* targets, CPResourceSet* tvas,
                                               CPResourceSet* tiers, CPResourceSet* affaires)
    : VUVSplitListDataStructure(kOpPredRows, 18, kVUVOpPredPropertyNames, sizeof(OpPredefinie), set,
                                sousOpsLists, sousOpsPred, categories, affectations, modes, targets, tvas,
                                tiers, affaires) {}

// ---- VUVSousOpPredDataStructure

VUVSousOpPredDataStructure::VUVSousOpPredDataStructure(CPResourceSet* set, CPResourceSet* categories,
                                                       CPResourceSet* affectations, CPResourceSet* tvas,
                                                       CPResourceSet* tiers, CPResourceSet* affaires)
    : VUVResourceDataStructure(kSousOpPredRows, 14, kVUVSousOpPredPropertyNames, sizeof(SousOpPredefinie),
                               set, {categories, affectations, nullptr, tvas, tiers, affaires}) {}

// ---- VUVSimulationDataStructure

VUVSimulationDataStructure::VUVSimulationDataStructure(CPResourceSet* set)
    : VUVResourceDataStructure(kSimulationRows, 17, kVUVSimulationPropertyNames, sizeof(Simulation), set,
                               {}) {}

void VUVSimulationDataStructure::GetSpecial(short id, const std::vector<unsigned char>& data, int16_t index,
                                            void* value) const {
    if (index == kSimulationFilterIndex) {
        VUVMonthFilterText(MonthMask<Simulation>(data), static_cast<unsigned char*>(value));
        return;
    }
    VUVResourceDataStructure::GetSpecial(id, data, index, value);
}

bool VUVSimulationDataStructure::SetSpecial(short, std::vector<unsigned char>& data, int16_t index,
                                            const void* value) const {
    if (index != kSimulationFilterIndex) return false;
    SetMonthMask<Simulation>(data, VUVMonthFilterMask(static_cast<const unsigned char*>(value)));
    return true;
}

// ---- VUVLibelleTelDataStructure

VUVLibelleTelDataStructure::VUVLibelleTelDataStructure(CPResourceSet* set, CPResourceSet* categories,
                                                       CPResourceSet* affectations, CPResourceSet* modes,
                                                       CPResourceSet* tvas, CPResourceSet* tiers,
                                                       CPResourceSet* affaires)
    : VUVResourceDataStructure(kLibelleTelRows, 10, kVUVLibelleTelPropertyNames, sizeof(LibelleTelematique),
                               set, {categories, affectations, modes, tvas, tiers, affaires},
                               VUVTextSize::kCharacters) {}

// ---- VUVSelectionDataStructure

VUVSelectionDataStructure::VUVSelectionDataStructure(CPResourceSet* set, CPResourceSet* categories,
                                                     CPResourceSet* affectations, CPResourceSet* modes,
                                                     CPResourceSet* tvas, CPResourceSet* tiers,
                                                     CPResourceSet* affaires)
    : VUVSelectionDataStructure(39, set, categories, affectations, modes, tvas, tiers, affaires) {}

VUVSelectionDataStructure::VUVSelectionDataStructure(int16_t nbOfProperties, CPResourceSet* set,
                                                     CPResourceSet* categories, CPResourceSet* affectations,
                                                     CPResourceSet* modes, CPResourceSet* tvas,
                                                     CPResourceSet* tiers, CPResourceSet* affaires)
    : VUVResourceDataStructure(kSelectionRows, std::clamp<int16_t>(nbOfProperties, 0, 40),
                               kVUVSelectionPropertyNames, kSelectionSize, set,
                               {categories, affectations, modes, tvas, tiers, affaires},
                               VUVTextSize::kCharacters) {}

std::vector<short> VUVSelectionDataStructure::GetMaskList(const unsigned char* field) {
    uint32_t ref;
    std::memcpy(&ref, field, sizeof ref);
    Handle h = CPHandleTable::Find(ref);
    std::vector<short> ids;
    const int16_t count = GetIdListCount(h);
    for (int16_t n = 1; n <= count; ++n) ids.push_back(GetIdListItem(h, n));
    return ids;
}

// The mask's list handles hold a 16-bit count, then the ids.
void VUVSelectionDataStructure::SetMaskList(unsigned char* field, const std::vector<short>& ids) {
    uint32_t ref;
    std::memcpy(&ref, field, sizeof ref);
    Handle h = CPHandleTable::Find(ref);
    const int16_t count = int16_t(std::min<size_t>(ids.size(), 0x7FFF));
    const size_t size = sizeof(int16_t) * (size_t(count) + 1);
    if (!h) {
        h = PlatformNewHandle(size);
        if (!h) throw CPException(kMemFullErr);
        ref = CPHandleTable::Register(h);
        std::memcpy(field, &ref, sizeof ref);
    } else if (!PlatformSetHandleSize(h, size)) {
        throw CPException(kMemFullErr);
    }
    std::memcpy(*h, &count, sizeof count);
    if (count) std::memcpy(*h + sizeof count, ids.data(), sizeof(short) * size_t(count));
}

void VUVSelectionDataStructure::GetSpecial(short id, const std::vector<unsigned char>& data, int16_t index,
                                           void* value) const {
    const VUVPropertyRow& row = Table().Row(index);
    auto* text = static_cast<unsigned char*>(value);
    if (row.kind == VUVPropertyKind::kList) {
        if (Table().FieldWidth(row, data.size()) < kMaskListField) return;
        VUVListText(GetTargetSet(row.target), GetMaskList(data.data() + row.offset), text);
        return;
    }
    if (index == kSelectionMonthIndex) {
        uint32_t mask = 0;
        for (int m = 0; m < 12; ++m)
            if (data[size_t(row.offset + m)]) mask |= 1u << m;
        VUVMonthFilterText(mask, text);
        return;
    }
    VUVResourceDataStructure::GetSpecial(id, data, index, value);
}

bool VUVSelectionDataStructure::SetSpecial(short, std::vector<unsigned char>& data, int16_t index,
                                           const void* value) const {
    const VUVPropertyRow& row = Table().Row(index);
    const auto* text = static_cast<const unsigned char*>(value);
    if (row.kind == VUVPropertyKind::kList) {
        if (Table().FieldWidth(row, data.size()) < kMaskListField) return false;
        const std::vector<short> ids = VUVListIDs(GetTargetSet(row.target), text);
        if (ids.empty()) return false; // no name found: the stored list stays
        SetMaskList(data.data() + row.offset, ids);
        return true;
    }
    if (index == kSelectionMonthIndex) {
        const uint32_t mask = VUVMonthFilterMask(text);
        for (int m = 0; m < 12; ++m)
            data[size_t(row.offset + m)] = (mask >> m) & 1u;
        return true;
    }
    return false;
}

// ---- VUVFilterDataStructure

VUVFilterDataStructure::VUVFilterDataStructure(CPResourceSet* set, CPResourceSet* categories,
                                               CPResourceSet* affectations, CPResourceSet* modes,
                                               CPResourceSet* tvas, CPResourceSet* tiers,
                                               CPResourceSet* affaires, CPResourceSet* filterSets)
    : VUVSelectionDataStructure(40, set, categories, affectations, modes, tvas, tiers, affaires),
      mFilterSets(filterSets) {}

unsigned char* VUVFilterDataStructure::GetPropertyName(int16_t index, unsigned char* name) const {
    if (index == kFilterSetIndex) return CPStrCopy(CPString{kVUVFilterPropertyNames, 1}, name);
    return VUVSelectionDataStructure::GetPropertyName(index, name);
}

void VUVFilterDataStructure::GetSpecial(short id, const std::vector<unsigned char>& data, int16_t index,
                                        void* value) const {
    if (index != kFilterSetIndex) {
        VUVSelectionDataStructure::GetSpecial(id, data, index, value);
        return;
    }
    auto* text = static_cast<unsigned char*>(value);
    text[0] = 0;
    short parent = 0;
    if (mFilterSets && mFilterSets->GetSupResourceID(id, parent) && parent != 0)
        mFilterSets->GetResourceName(parent, text);
}

bool VUVFilterDataStructure::SetSpecial(short id, std::vector<unsigned char>& data, int16_t index,
                                        const void* value) const {
    if (index != kFilterSetIndex) return VUVSelectionDataStructure::SetSpecial(id, data, index, value);
    const auto* name = static_cast<const unsigned char*>(value);
    if (!mFilterSets || name[0] == 0) return false;
    mFilterSets->CheckIndex();
    if (!mFilterSets->ResourceExists(name)) return false; // no filter set of that name: left in place
    const short setLine = mFilterSets->GetResourceIndex(mFilterSets->GetResourceID(name), true);
    short line = 0;
    if (!mFilterSets->GetSubResourceIndex(id, line)) return false;
    // Directly behind the set's line; a filter above the set lands one line higher
    // once it has left its place.
    mFilterSets->MoveResourceTo(line, line < setLine ? setLine : short(setLine + 1));
    return false; // the order changed, not the record
}

// ---- VUVFilterSetDataStructure

VUVFilterSetDataStructure::VUVFilterSetDataStructure(CPResourceSet* set)
    : VUVResourceDataStructure(kFilterSetRows, 1, kVUVFilterSetPropertyNames, 0, set, {}) {}
