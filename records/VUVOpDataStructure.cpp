#include "records/VUVOpDataStructure.h"

#include "core/CPDates.h"
#include "platform/TextUtils.h"
#include "records/Operation.h"
#include "records/VUVCompteServices.h"

#include <cstring>

namespace {

constexpr int16_t kOpPropertyCount = 23;
constexpr int16_t kMonthIndex = 9;
constexpr int16_t kStatusIndex = 12;
constexpr int16_t kAmountIndex = 15;

// Reference targets, in the account's tables.
enum : int16_t { kCategories, kAffectations, kTiers, kAffaires, kModes, kTVAs, kTitres };

constexpr uint32_t P = kCPPStrProperty;
constexpr uint32_t N = kCPNumProperty;
constexpr uint32_t D = kCPDateProperty;
constexpr uint32_t B = kCPBoolProperty;

constexpr VUVPropertyRow kOpRows[kOpPropertyCount] = {
    VUVStoredRow(CPFourCC("date"), D, 18, 4),
    VUVStoredRow(CPFourCC("datP"), D, 168, 4),
    VUVStoredRow(CPFourCC("libl"), P, 22, 100),
    VUVStoredRow(CPFourCC("piec"), P, 236, 13),
    VUVReferenceRow(CPFourCC("cate"), 162, kCategories),
    VUVReferenceRow(CPFourCC("affe"), 232, kAffectations),
    VUVReferenceRow(CPFourCC("tier"), 212, kTiers),
    VUVReferenceRow(CPFourCC("affa"), 214, kAffaires),
    VUVSpecialRow(CPFourCC("mois"), P, 164, 256, 2),
    VUVReferenceRow(CPFourCC("mode"), 152, kModes),
    VUVStoredRow(CPFourCC("no  "), P, 154, 8),
    VUVSpecialRow(CPFourCC("stat"), P, 166, 256, 1),
    VUVReferenceRow(CPFourCC("taux"), 132, kTVAs),
    VUVStoredRow(CPFourCC("tva "), N, 134, 8),
    VUVStoredRow(CPFourCC("mont"), N, 124, 8),
    VUVStoredRow(CPFourCC("mntO"), N, 220, 8),
    VUVStoredRow(CPFourCC("devO"), kCPCodeProperty, 216, 4),
    VUVStoredRow(CPFourCC("fict"), B, 122, 1),
    VUVStoredRow(CPFourCC("rele"), P, 172, 6),
    VUVStoredRow(CPFourCC("tit?"), B, 178, 1),
    VUVReferenceRow(CPFourCC("titr"), 180, kTitres),
    VUVStoredRow(CPFourCC("qty "), N, 182, 8),
    VUVStoredRow(CPFourCC("ssop"), kCPShortProperty, 142, 2),
};

constexpr VUVPropertyRow U = VUVUndefinedRow();

constexpr VUVPropertyRow kSousOpRows[kOpPropertyCount] = {
    U,
    U,
    VUVStoredRow(CPFourCC("libl"), P, 20, 100),
    U,
    VUVReferenceRow(CPFourCC("cate"), 138, kCategories),
    VUVReferenceRow(CPFourCC("affe"), 160, kAffectations),
    VUVReferenceRow(CPFourCC("tier"), 144, kTiers),
    VUVReferenceRow(CPFourCC("affa"), 146, kAffaires),
    VUVSpecialRow(CPFourCC("mois"), P, 140, 256, 2),
    U,
    U,
    U,
    VUVReferenceRow(CPFourCC("taux"), 128, kTVAs),
    VUVStoredRow(CPFourCC("tva "), N, 130, 8),
    VUVStoredRow(CPFourCC("mont"), N, 120, 8),
    VUVStoredRow(CPFourCC("mntO"), N, 152, 8),
    VUVStoredRow(CPFourCC("devO"), kCPCodeProperty, 148, 4),
    U,
    U,
    U,
    U,
    U,
    U,
};

constexpr VUVPropertyRow kOpCompRows[kOpPropertyCount] = {
    U,
    U,
    VUVStoredRow(CPFourCC("libl"), P, 22, 100),
    U,
    VUVReferenceRow(CPFourCC("cate"), 162, kCategories),
    VUVReferenceRow(CPFourCC("affe"), 232, kAffectations),
    VUVReferenceRow(CPFourCC("tier"), 212, kTiers),
    VUVReferenceRow(CPFourCC("affa"), 214, kAffaires),
    VUVSpecialRow(CPFourCC("mois"), P, 164, 256, 2),
    U,
    U,
    U,
    VUVReferenceRow(CPFourCC("taux"), 132, kTVAs),
    VUVStoredRow(CPFourCC("tva "), N, 134, 8),
    VUVSpecialRow(CPFourCC("mont"), N, kCPComputedPropertyOffset, 8, 0),
    U,
    U,
    U,
    U,
    U,
    U,
    U,
    U,
};

const short kStatusNames[3] = {kVUVOpStatusPrevue, kVUVOpStatusEngagee, kVUVOpStatusPointee};

} // namespace

VUVOperationDataStructure::VUVOperationDataStructure(VUVCompteServices* compte, const VUVPropertyRow* rows,
                                                     uint32_t recordSize)
    : VUVDataStructure(rows, kOpPropertyCount, kVUVOpPropertyNames, recordSize), mCompte(compte) {}

CPResourceSet* VUVOperationDataStructure::GetTargetSet(int16_t target) const {
    if (!mCompte) return nullptr;
    switch (target) {
    case kCategories:
        return mCompte->GetCategories();
    case kAffectations:
        return mCompte->GetAffectations();
    case kTiers:
        return mCompte->GetTiers();
    case kAffaires:
        return mCompte->GetAffaires();
    case kModes:
        return mCompte->GetModes();
    case kTVAs:
        return mCompte->GetTVAs();
    case kTitres:
        return mCompte->GetTitres();
    default:
        return nullptr;
    }
}

void VUVOperationDataStructure::GetProperty(const void* record, int16_t index, CPString& text) const {
    const VUVPropertyRow& row = Table().Row(index);
    const auto* data = static_cast<const unsigned char*>(record);
    if (index == kMonthIndex && row.kind == VUVPropertyKind::kSpecial) {
        CPMonth month;
        std::memcpy(&month, data + row.offset, sizeof month);
        Str255 name;
        text = CPGetMonthName(month, name);
        return;
    }
    if (index == kStatusIndex && row.kind == VUVPropertyKind::kSpecial) {
        const OpStatus status = data[row.offset];
        text = status < 3 ? CPString{kVUVOpStatusNames, kStatusNames[status]} : CPString();
        return;
    }
    VUVDataStructure::GetProperty(record, index, text);
}

void VUVOperationDataStructure::SetProperty(void* record, int16_t index, CPString& text) const {
    const VUVPropertyRow& row = Table().Row(index);
    auto* data = static_cast<unsigned char*>(record);
    if (index == kMonthIndex && row.kind == VUVPropertyKind::kSpecial) {
        CPMonth month = 0;
        for (int16_t m = 1; m <= 12 && month == 0; ++m) {
            Str255 name;
            if (CPEqualString(text, CPGetMonthName(m, name), false)) month = m;
        }
        if (month == 0) {
            const int32_t n = PlatformStringToNum(text);
            if (n < 1 || n > 12) return; // neither a month name nor 1 to 12
            month = CPMonth(n);
        }
        std::memcpy(data + row.offset, &month, sizeof month);
        return;
    }
    if (index == kStatusIndex && row.kind == VUVPropertyKind::kSpecial) {
        OpStatus status = 1;
        for (OpStatus s = 0; s < 3; ++s) {
            if (CPEqualString(text, CPString{kVUVOpStatusNames, kStatusNames[s]}, false)) {
                status = s;
                break;
            }
        }
        data[row.offset] = status;
        return;
    }
    VUVDataStructure::SetProperty(record, index, text);
}

VUVOpDataStructure::VUVOpDataStructure(VUVCompteServices* compte)
    : VUVOperationDataStructure(compte, kOpRows, sizeof(Operation)) {}

bool VUVOpDataStructure::FindPropertyIndex(const unsigned char* name, int16_t& index) const {
    return VUVOperationDataStructure::FindPropertyIndex(name, index);
}

VUVSousOpDataStructure::VUVSousOpDataStructure(VUVCompteServices* compte)
    : VUVOperationDataStructure(compte, kSousOpRows, sizeof(SousOperation)) {}

VUVOpCompDataStructure::VUVOpCompDataStructure(VUVCompteServices* compte)
    : VUVOperationDataStructure(compte, kOpCompRows, sizeof(Operation)) {}

void VUVOpCompDataStructure::GetSpecial(const void* record, int16_t index, void* value) const {
    if (index != kAmountIndex) {
        VUVOperationDataStructure::GetSpecial(record, index, value);
        return;
    }
    const auto* op = static_cast<const Operation*>(record);
    const Montant rest = op->montant - op->montantSousOp;
    std::memcpy(value, &rest, sizeof rest);
}
