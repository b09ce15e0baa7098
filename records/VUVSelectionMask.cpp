#include "records/VUVSelectionMask.h"

#include "records/VUVCompteServices.h"
#include "records/VUVRecordHooks.h"
#include "records/VUVSelectionCriteria.h"
#include "core/CPHandle.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "records/VUVUserPreferencesServices.h"
#include "records/Operation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

namespace {

template <size_t N> void CopyBounded(const unsigned char* from, unsigned char (&to)[N]) {
    const uint8_t length = std::min<uint8_t>(from[0], uint8_t(N - 1));
    to[0] = length;
    std::memcpy(to + 1, from + 1, length);
}

// A text of a record field, its length bounded by the field.
template <size_t N> void FieldText(const unsigned char (&field)[N], unsigned char* out) {
    const uint8_t length = std::min<uint8_t>(field[0], uint8_t(N - 1));
    out[0] = length;
    std::memcpy(out + 1, field + 1, length);
}

// Left-padded with spaces to width characters (longer texts are kept whole).
void PadLeft(unsigned char* text, uint8_t width) {
    if (text[0] >= width) return;
    const uint8_t pad = uint8_t(width - text[0]);
    std::memmove(text + 1 + pad, text + 1, text[0]);
    std::memset(text + 1, ' ', pad);
    text[0] = width;
}

constexpr uint32_t VUVSelectionMask::*kLists[] = {&VUVSelectionMask::mode, &VUVSelectionMask::cate,
                                                  &VUVSelectionMask::affe, &VUVSelectionMask::tva,
                                                  &VUVSelectionMask::tier, &VUVSelectionMask::affa};

// The list fields are packed: read and written byte-wise, never through a uint32_t*.
uint32_t Load(const VUVSelectionMask& mask, uint32_t VUVSelectionMask::*field) {
    uint32_t value;
    std::memcpy(&value, static_cast<const void*>(&(mask.*field)), sizeof value);
    return value;
}
void Store(VUVSelectionMask& mask, uint32_t VUVSelectionMask::*field, uint32_t value) {
    std::memcpy(static_cast<void*>(&(mask.*field)), &value, sizeof value);
}

uint32_t DuplicateList(uint32_t field) {
    Handle h = CPHandleTable::Find(field);
    return h ? CPHandleTable::Register(CPNewHandle(h)) : 0;
}

VUVUserPreferencesServices* OpenGroup() {
    return gUserPrefs;
}

} // namespace

// ---- the record

VUVSelectionMask::VUVSelectionMask() {
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    ISelectionMask();
}

VUVSelectionMask::VUVSelectionMask(const VUVSelectionMask& other) {
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    CopySelectionMask(other);
}

VUVSelectionMask& VUVSelectionMask::operator=(const VUVSelectionMask& other) {
    if (this != &other) CopySelectionMask(other);
    return *this;
}

VUVSelectionMask::~VUVSelectionMask() {
    ReleaseLists();
}

void VUVSelectionMask::ReleaseLists() {
    for (auto field : kLists) SetList(field, nullptr);
}

void VUVSelectionMask::ISelectionMask() {
    ReleaseLists();
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    libM = 4;
    libO = kCPSelectionListAny;
    mntM = mntT = datM = chqM = tvaM = tvaT = daPM = relM = selM = pieM = 1;
    prev = enga = poin = 1;
    std::fill(std::begin(mois), std::end(mois), uint8_t(1));
    ssop = 1;
}

void VUVSelectionMask::CopySelectionMask(const VUVSelectionMask& source) {
    ReleaseLists();
    std::memcpy(static_cast<void*>(this), &source, sizeof *this);
    for (auto field : kLists) Store(*this, field, DuplicateList(Load(source, field)));
}

VUVSelectionMask VUVSelectionMask::FromBytes(const void* data, size_t size) {
    VUVSelectionMask bytes;
    bytes.ReleaseLists();
    if (data) std::memcpy(static_cast<void*>(&bytes), data, std::min(size, sizeof bytes));
    VUVSelectionMask mask(bytes);
    // The bytes' lists belong to their buffer: not released with this copy.
    for (auto field : kLists) Store(bytes, field, 0);
    return mask;
}

void VUVSelectionMask::MoveToBytes(void* data, size_t size) {
    if (!data) return;
    std::memcpy(data, static_cast<const void*>(this), std::min(size, sizeof *this));
    if (size >= sizeof *this) {
        for (auto field : kLists) Store(*this, field, 0);
    }
}

Handle VUVSelectionMask::GetList(uint32_t field) const {
    return CPHandleTable::Find(field);
}

void VUVSelectionMask::SetList(ListField field, Handle list) {
    const uint32_t id = Load(*this, field);
    if (Handle old = CPHandleTable::Find(id)) {
        CPHandleTable::Unregister(id);
        CPDisposeHandle(old);
    }
    Store(*this, field, list ? CPHandleTable::Register(list) : 0);
}

// ---- conversions

bool VUVSelectionMask::ConvertMaskToSelection(Handle* selection, const CPDataEncoding& e, CPResourceSet* categories,
                                              CPResourceSet* affectations, CPResourceSet* modes, CPResourceSet* tiers,
                                              CPResourceSet* affaires, CPResourceSet* tvas) const {
    *selection = nullptr;
    try {
        CPStackHandle h(NewSelection(e));
        AddStatusOpCriteria(h, e, kSelStatus, prev != 0, enga != 0, poin != 0);
        AddMontantAsCompCriteria(h, e, kSelAbsMontant, kSelMontant, mntM, mntT, mntMin, mntMax);
        AddMontantAsCompCriteria(h, e, kSelAbsMontantTva, kSelMontantTva, tvaM, tvaT, tvaMin, tvaMax);
        AddDateRangeCriteria(h, e, kCPSelectionAnd, kSelDate, datM, datMin, datMax);
        AddResNameListCriteria(h, e, kSelCategorie, categories, GetList(cate));
        AddResNameListCriteria(h, e, kSelAffectation, affectations, GetList(affe));
        AddResNameListCriteria(h, e, kSelMode, modes, GetList(mode));
        AddStringRangeCriteria(h, e, kCPSelectionAnd, kSelNoPiece, pieM, pieMin, pieMax, 13);
        AddResNameListCriteria(h, e, kSelTiers, tiers, GetList(tier));
        AddResNameListCriteria(h, e, kSelAffaire, affaires, GetList(affa));
        if (tvas) AddResNameListCriteria(h, e, kSelTva, tvas, GetList(tva));
        bool months[12];
        for (int m = 0; m < 12; ++m) months[m] = mois[m] != 0;
        AddMonthCriteria(h, e, kSelMois, months);
        AddStringRangeCriteria(h, e, kCPSelectionAnd, kSelNoCheque, chqM, chqMin, chqMax, 8);
        AddDateRangeCriteria(h, e, kCPSelectionAnd, kSelDatePointe, daPM, daPMin, daPMax);
        AddStringRangeCriteria(h, e, kCPSelectionAnd, kSelReleve, relM, relMin, relMax, 6);
        AddStringCriteria(h, e, kCPSelectionAnd, kSelLibelle, libl, libO);
        CPSelection header;
        if (ssop && GetSelection(h, e, &header, nullptr) && header.count > 0) AddSousOpCriteria(h, e, true);
        *selection = h.Release();
        return true;
    } catch (const std::bad_alloc&) {
        throw; // out of memory is never answered by a default
    } catch (const std::exception&) {
        return false;
    }
}

bool VUVSelectionMask::ConvertMaskToSelection(Handle* selection, const CPDataEncoding& e,
                                              VUVCompteServices& compte) const {
    return ConvertMaskToSelection(selection, e, compte.GetCategories(), compte.GetAffectations(), compte.GetModes(),
                                  compte.GetTiers(), compte.GetAffaires(), compte.GetTVAs());
}

bool VUVSelectionMask::ConvertMaskToSelection(Handle* selection, const CPDataEncoding& e,
                                              VUVUserPreferencesServices& group) const {
    return ConvertMaskToSelection(selection, e, group.GetCategories(), group.GetAffectations(), group.GetModes(),
                                  group.GetTiers(), group.GetAffaires(), group.GetTVAs());
}

bool VUVSelectionMask::ConvertSelectionToMask(Handle h, const CPDataEncoding& e, CPResourceSet* categories,
                                              CPResourceSet* affectations, CPResourceSet* modes, CPResourceSet* tiers,
                                              CPResourceSet* affaires, CPResourceSet* tvas) {
    CPSelection header;
    uint32_t offset = 0;
    if (!h || !IsValidSelection(h, e) || !GetSelection(h, e, &header, &offset)) return false;
    ISelectionMask();
    ssop = 0;
    for (int16_t n = 0; n < header.count; ++n) {
        CPSelectionCriteria c;
        if (!GetSelectionCriteria(h, e, &c, &offset)) break;
        const uint32_t end = offset + c.param.size;
        unsigned char first[256] = {0}, second[256] = {0};
        int16_t kind = 1, direction = 1;
        double low = 0, high = 0;
        const auto list = [&](ListField field, CPResourceSet* set) {
            SetList(field, GetResNameListCriteria(h, e, c, &offset, set));
        };
        // A range read into first and second: its mode and its two bounds.
        const auto range = [&](auto& modeField, auto& min, auto& max) {
            modeField = kind;
            CopyBounded(first, min);
            CopyBounded(second, max);
        };
        const auto textRange = [&](auto& modeField, auto& min, auto& max, int16_t length) {
            GetStringRangeCriteria(h, e, c, &offset, &kind, first, second, length);
            range(modeField, min, max);
        };
        switch (c.subject) {
        case kSelDate:
        case kSelDatePointe:
            GetDateRangeCriteria(h, e, c, &offset, &kind, first, second);
            if (c.subject == kSelDate) range(datM, datMin, datMax);
            else range(daPM, daPMin, daPMax);
            break;
        case kSelLibelle: {
            uint8_t op = libO;
            GetStringCriteria(h, e, c, &offset, first, &op);
            CopyBounded(first, libl);
            libO = op;
            break;
        }
        case kSelMontant:
        case kSelMontantTva:
            GetMontantCriteria(h, e, c, &offset, &kind, &direction, &low, &high);
            [[fallthrough]];
        case kSelAbsMontant:
        case kSelAbsMontantTva:
            if (c.subject == kSelAbsMontant || c.subject == kSelAbsMontantTva)
                GetAbsMontantCriteria(h, e, c, &offset, &kind, &low, &high);
            if (c.subject == kSelMontant || c.subject == kSelAbsMontant) {
                mntM = kind, mntT = direction, mntMin = low, mntMax = high;
            } else {
                tvaM = kind, tvaT = direction, tvaMin = low, tvaMax = high;
            }
            break;
        case kSelMode: list(&VUVSelectionMask::mode, modes); break;
        case kSelCategorie: list(&VUVSelectionMask::cate, categories); break;
        case kSelTiers: list(&VUVSelectionMask::tier, tiers); break;
        case kSelAffaire: list(&VUVSelectionMask::affa, affaires); break;
        case kSelAffectation: list(&VUVSelectionMask::affe, affectations); break;
        case kSelTva:
            if (tvas) list(&VUVSelectionMask::tva, tvas);
            break;
        case kSelNoCheque: textRange(chqM, chqMin, chqMax, 7); break;
        case kSelReleve: textRange(relM, relMin, relMax, 5); break;
        case kSelNoPiece: textRange(pieM, pieMin, pieMax, 12); break;
        case kSelStatus: {
            const uint8_t s = GetByteCriteria(h, e, c, &offset);
            const bool negative = c.negative != 0;
            prev = (s == 0) != negative;
            enga = (s == 1) != negative;
            poin = (s == 2) != negative;
            break;
        }
        case kSelMois: {
            bool months[12];
            GetMonthCriteria(h, e, c, &offset, months);
            for (int m = 0; m < 12; ++m) mois[m] = months[m] ? 1 : 0;
            break;
        }
        case kSelSousOpSubject: ssop = 1; break;
        default: break;
        }
        offset = end;
    }
    return true;
}

bool VUVSelectionMask::ConvertSelectionToMask(Handle h, const CPDataEncoding& e, VUVCompteServices& compte) {
    return ConvertSelectionToMask(h, e, compte.GetCategories(), compte.GetAffectations(), compte.GetModes(),
                                  compte.GetTiers(), compte.GetAffaires(), compte.GetTVAs());
}

bool VUVSelectionMask::ConvertSelectionToMask(Handle h, const CPDataEncoding& e,
                                              VUVUserPreferencesServices& group) {
    return ConvertSelectionToMask(h, e, group.GetCategories(), group.GetAffectations(), group.GetModes(),
                                  group.GetTiers(), group.GetAffaires(), group.GetTVAs());
}

// ---- evaluation

namespace {

// The ids of the set whose names the comparator admits against the reference (the
// list's name parameter at offset), looked up once for the pass: later tests only
// compare the name's bytes. Null for an unreadable parameter.
const std::vector<short>* NamedIds(VUVSelectionPass& pass, CPResourceSet& set, Handle h, const CPDataEncoding& e,
                                   CPSelectionComparator comparator, const CPSelectionParam& param,
                                   uint32_t offset) {
    if (uint64_t(offset) + param.size > CPGetHandleSize(h)) return nullptr;
    const std::string_view raw(*h + offset, param.size);
    auto& slot = pass.names[offset];
    for (const auto& names : slot)
        if (names.set == &set && names.comparator == comparator && names.raw == raw) return &names.ids;
    unsigned char reference[256] = {0}, name[256];
    if (!GetSelectionParamString(h, e, param, reference, 255, &offset)) return nullptr;
    VUVSelectionPass::Names& names = slot.emplace_back(VUVSelectionPass::Names{&set, comparator, std::string(raw), {}});
    for (short n = 1, count = set.GetResourcesCount(); n <= count; ++n) {
        const short id = set.GetNthResource(n, false);
        if (id != 0 && SelectionTest(set.GetResourceName(id, name), reference, comparator)) names.ids.push_back(id);
    }
    std::sort(names.ids.begin(), names.ids.end());
    return &names.ids;
}

// A record-id attribute against an id or a record name of the set.
bool TestId(short id, CPResourceSet* set, Handle h, const CPDataEncoding& e, CPSelectionComparator comparator,
            const CPSelectionParam& param, uint32_t* offset, VUVSelectionPass* pass) {
    if (param.type == kCPSelectionParamID) {
        int16_t value = 0;
        GetSelectionParamContent(h, e, param, kCPSelectionParamID, &value, sizeof value, offset);
        if (CPNeedByteSwapping(e)) value = CPByteSwap(value);
        return id == value;
    }
    if (param.type != kCPSelectionParamString) return false;
    // No name (an empty one) stands for no record; records are named by the set.
    if (pass && set && id != 0 && param.size > 1 && *offset < CPGetHandleSize(h) && (*h)[*offset] != 0) {
        const std::vector<short>* ids = NamedIds(*pass, *set, h, e, comparator, param, *offset);
        if (ids) return std::binary_search(ids->begin(), ids->end(), id);
    }
    unsigned char reference[256] = {0}, name[256] = {0};
    GetSelectionParamString(h, e, param, reference, 255, offset);
    if (reference[0] == 0) return id == 0;
    if (id == 0 || !set || !set->ResourceExists(id)) return false;
    set->GetResourceName(id, name);
    return SelectionTest(name, reference, comparator);
}

CPResourceSet* IdSet(VUVCompteServices* compte, CPSelectionSubject subject) {
    if (!compte) return nullptr;
    switch (subject) {
    case kSelMode: return compte->GetModes();
    case kSelTva: return compte->GetTVAs();
    case kSelCategorie: return compte->GetCategories();
    case kSelTiers: return compte->GetTiers();
    case kSelAffaire: return compte->GetAffaires();
    default: return compte->GetAffectations();
    }
}

bool TestText(const unsigned char* text, Handle h, const CPDataEncoding& e, CPSelectionComparator comparator,
              const CPSelectionParam& param, uint32_t* offset) {
    unsigned char reference[256] = {0};
    GetSelectionParamString(h, e, param, reference, 255, offset);
    return SelectionTest(text, reference, comparator);
}

// Cheque numbers and statement references compare padded to their width, except
// for "begins with" and "ends with", which would otherwise only match equal texts.
bool TestPadded(unsigned char* text, uint8_t width, Handle h, const CPDataEncoding& e,
                CPSelectionComparator comparator, const CPSelectionParam& param, uint32_t* offset) {
    unsigned char reference[256] = {0};
    GetSelectionParamString(h, e, param, reference, 255, offset);
    if (comparator != kSelCompBeginsWith && comparator != kSelCompEndsWith) {
        PadLeft(text, width);
        PadLeft(reference, width);
    }
    return SelectionTest(text, reference, comparator);
}

bool TestAmount(double value, Handle h, const CPDataEncoding& e, CPSelectionComparator comparator,
                const CPSelectionParam& param, uint32_t* offset, VUVSelectionPass* pass) {
    double reference = 0;
    if (!pass || uint64_t(*offset) + param.size > CPGetHandleSize(h)) {
        GetSelectionParamMontant(h, e, param, &reference, offset);
        return SelectionTest(value, reference, comparator);
    }
    const std::string_view raw(*h + *offset, param.size);
    auto& slot = pass->amounts[*offset];
    for (const auto& amount : slot)
        if (amount.raw == raw) return SelectionTest(value, amount.value, comparator);
    uint32_t at = *offset;
    GetSelectionParamMontant(h, e, param, &reference, &at);
    slot.push_back({std::string(raw), reference});
    return SelectionTest(value, reference, comparator);
}

int16_t Read16(Handle h, const CPDataEncoding& e, const CPSelectionParam& param, uint32_t* offset) {
    int16_t value = 0;
    if (param.type != kCPSelectionParamMonth) return -1;
    GetSelectionParamContent(h, e, param, kCPSelectionParamMonth, &value, sizeof value, offset);
    return CPNeedByteSwapping(e) ? CPByteSwap(value) : value;
}

// A date bound: stored dates as they are, expressions once per pass.
uint32_t CriterionDate(Handle h, const CPDataEncoding& e, const CPSelectionParam& param, uint32_t* offset,
                       VUVSelectionPass* pass) {
    uint32_t date = 0;
    if (!pass || param.type != kCPSelectionParamString) {
        GetSelectionParamDate(h, e, param, &date, offset);
        return date;
    }
    unsigned char text[256] = {0};
    uint32_t at = *offset;
    GetSelectionParamString(h, e, param, text, 255, &at);
    const std::string key(reinterpret_cast<const char*>(text + 1), text[0]);
    for (const auto& [expression, value] : pass->dates)
        if (expression == key) {
            *offset = at;
            return value;
        }
    GetSelectionParamDate(h, e, param, &date, offset);
    pass->dates.emplace_back(key, date);
    return date;
}

bool TestOperation(VUVCompteServices* compte, Operation* op, Handle h, const CPDataEncoding& e,
                   CPSelectionSubject subject, bool negative, CPSelectionComparator comparator,
                   const CPSelectionParam& param, uint32_t* offset, VUVSelectionPass* pass);

struct OperationContext {
    VUVCompteServices* compte;
    VUVSelectionPass* pass;
};

bool OperationTest(void* object, void* context, Handle h, const CPDataEncoding& e, CPSelectionSubject subject,
                   bool negative, CPSelectionComparator comparator, const CPSelectionParam& param,
                   uint32_t* offset) {
    const auto* c = static_cast<OperationContext*>(context);
    return TestOperation(c->compte, static_cast<Operation*>(object), h, e, subject, negative, comparator, param,
                         offset, c->pass);
}

bool SousOperationTest(void* object, void* context, Handle h, const CPDataEncoding& e, CPSelectionSubject subject,
                       bool negative, CPSelectionComparator comparator, const CPSelectionParam& param,
                       uint32_t* offset) {
    return IsValidSousOperationCriteria(static_cast<SousOpSelectionOwner*>(context),
                                        static_cast<SousOperation*>(object), h, e, subject, negative, comparator,
                                        param, offset);
}

bool SousOperationSelected(SousOpSelectionOwner& owner, SousOperation& sousOp, Handle h, const CPDataEncoding& e) {
    CPSelection header;
    uint32_t offset = 0;
    if (!GetSelection(h, e, &header, &offset)) return false;
    return ApplySelection(&sousOp, &owner, h, e, header, &offset, &SousOperationTest);
}

bool OperationSelected(VUVCompteServices* compte, Operation& op, Handle h, const CPDataEncoding& e,
                       VUVSelectionPass* pass) {
    CPSelection header;
    uint32_t offset = 0;
    if (!GetSelection(h, e, &header, &offset)) return false;
    OperationContext context{compte, pass};
    return ApplySelection(&op, &context, h, e, header, &offset, &OperationTest);
}

bool TestOperation(VUVCompteServices* compte, Operation* op, Handle h, const CPDataEncoding& e,
                   CPSelectionSubject subject, bool negative, CPSelectionComparator comparator,
                   const CPSelectionParam& param, uint32_t* offset, VUVSelectionPass* pass) {
    const uint32_t end = *offset + param.size;
    bool result = true;
    unsigned char text[256];
    switch (subject) {
    case kSelDate:
    case kSelDatePointe: {
        const uint32_t date = CriterionDate(h, e, param, offset, pass);
        const CPDate value = subject == kSelDate ? op->date : op->GetDatePointe();
        result = SelectionTest(int32_t(int64_t(value) - int64_t(date)), comparator);
        break;
    }
    case kSelLibelle:
        FieldText(op->libelle, text);
        result = TestText(text, h, e, comparator, param, offset);
        break;
    case kSelNoPiece:
        FieldText(op->noPiece, text);
        result = TestText(text, h, e, comparator, param, offset);
        break;
    case kSelNoCheque:
        FieldText(op->noCheque, text);
        result = TestPadded(text, 7, h, e, comparator, param, offset);
        break;
    case kSelReleve:
        FieldText(op->releve, text);
        result = TestPadded(text, 5, h, e, comparator, param, offset);
        break;
    case kSelMontant: result = TestAmount(op->montant, h, e, comparator, param, offset, pass); break;
    case kSelAbsMontant: result = TestAmount(std::fabs(op->montant), h, e, comparator, param, offset, pass); break;
    case kSelMontantTva: result = TestAmount(op->montantTva, h, e, comparator, param, offset, pass); break;
    case kSelAbsMontantTva:
        result = TestAmount(std::fabs(op->montantTva), h, e, comparator, param, offset, pass);
        break;
    case kSelMode: result = TestId(op->mode, IdSet(compte, subject), h, e, comparator, param, offset, pass); break;
    case kSelTva: result = TestId(op->tva, IdSet(compte, subject), h, e, comparator, param, offset, pass); break;
    case kSelCategorie:
        result = TestId(op->categorie, IdSet(compte, subject), h, e, comparator, param, offset, pass);
        break;
    case kSelTiers:
        result = TestId(op->tiers, IdSet(compte, subject), h, e, comparator, param, offset, pass);
        break;
    case kSelAffaire:
        result = TestId(op->affaire, IdSet(compte, subject), h, e, comparator, param, offset, pass);
        break;
    case kSelAffectation:
        result = TestId(op->affectation, IdSet(compte, subject), h, e, comparator, param, offset, pass);
        break;
    case kSelStatus: {
        uint8_t value = 0xFF;
        if (param.size >= 1) GetSelectionParamContent(h, e, param, param.type, &value, 1, offset);
        result = value == uint8_t(op->status);
        break;
    }
    case kSelMois: result = Read16(h, e, param, offset) == int16_t(op->mois); break;
    case kSelSousOpSubject: {
        SousOperation sousOp;
        int32_t id = 0;
        result = false;
        if (!compte || param.type != kCPSelectionParamCriteria || !compte->GetFirstSousOperation(*op, &sousOp, &id))
            break;
        CPStackHandle embedded(GetSelectionParamContent(h, e, param, offset));
        if (!embedded.Get()) break;
        SousOpSelectionOwner owner{compte, op, pass};
        do {
            if (SousOperationSelected(owner, sousOp, embedded.Get(), e)) {
                result = true;
                break;
            }
        } while (compte->GetNextSousOperation(*op, &sousOp, &id));
        break;
    }
    default: break;
    }
    *offset = end;
    return result != negative;
}

} // namespace

bool IsValidOperationCriteria(VUVCompteServices* compte, Operation* op, Handle h, const CPDataEncoding& e,
                              CPSelectionSubject subject, bool negative, CPSelectionComparator comparator,
                              const CPSelectionParam& param, uint32_t* offset) {
    return TestOperation(compte, op, h, e, subject, negative, comparator, param, offset, nullptr);
}

bool IsValidSousOperationCriteria(SousOpSelectionOwner* owner, SousOperation* s, Handle h, const CPDataEncoding& e,
                                  CPSelectionSubject subject, bool negative, CPSelectionComparator comparator,
                                  const CPSelectionParam& param, uint32_t* offset) {
    const uint32_t end = *offset + param.size;
    VUVCompteServices* compte = owner->compte;
    bool result = true;
    unsigned char text[256];
    switch (subject) {
    case kSelLibelle:
        FieldText(s->libelle, text);
        result = TestText(text, h, e, comparator, param, offset);
        break;
    case kSelMontant: result = TestAmount(s->montant, h, e, comparator, param, offset, owner->pass); break;
    case kSelAbsMontant:
        result = TestAmount(std::fabs(s->montant), h, e, comparator, param, offset, owner->pass);
        break;
    case kSelMontantTva: result = TestAmount(s->montantTva, h, e, comparator, param, offset, owner->pass); break;
    case kSelAbsMontantTva:
        result = TestAmount(std::fabs(s->montantTva), h, e, comparator, param, offset, owner->pass);
        break;
    case kSelTva: result = TestId(s->tva, IdSet(compte, subject), h, e, comparator, param, offset, owner->pass); break;
    case kSelCategorie:
        result = TestId(s->categorie, IdSet(compte, subject), h, e, comparator, param, offset, owner->pass);
        break;
    case kSelTiers:
        result = TestId(s->tiers, IdSet(compte, subject), h, e, comparator, param, offset, owner->pass);
        break;
    case kSelAffaire:
        result = TestId(s->affaire, IdSet(compte, subject), h, e, comparator, param, offset, owner->pass);
        break;
    case kSelAffectation:
        result = TestId(s->affectation, IdSet(compte, subject), h, e, comparator, param, offset, owner->pass);
        break;
    case kSelMois: result = Read16(h, e, param, offset) == int16_t(s->mois); break;
    default:
        result = TestOperation(compte, owner->operation, h, e, subject, false, comparator, param, offset, owner->pass);
        break;
    }
    *offset = end;
    return result != negative;
}

// ---- the program's module

bool VUVOpSelectionModule::ConvertMaskToSelection(const VUVSelectionMask& mask, Handle& selection,
                                                  const CPDataEncoding& encoding, VUVCompteServices* compte) {
    Handle made = nullptr;
    bool done = false;
    if (compte) {
        done = mask.ConvertMaskToSelection(&made, encoding, *compte);
    } else if (VUVUserPreferencesServices* group = OpenGroup()) {
        done = mask.ConvertMaskToSelection(&made, encoding, *group);
    }
    if (done) selection = made;
    return done;
}

void VUVOpSelectionModule::ConvertSelectionToMask(VUVSelectionMask& mask, Handle selection,
                                                  const CPDataEncoding& encoding, VUVCompteServices* compte) {
    if (compte) {
        mask.ConvertSelectionToMask(selection, encoding, *compte);
    } else if (VUVUserPreferencesServices* group = OpenGroup()) {
        mask.ConvertSelectionToMask(selection, encoding, *group);
    }
}

bool VUVOpSelectionModule::SelectionDialog(VUVCompteServices* compte, unsigned char* name, VUVSelectionMask& mask,
                                           bool flag1, bool flag2, bool flag3, bool flag4) {
    return gRecordHooks.selectionEditor &&
           gRecordHooks.selectionEditor(compte, name, mask, flag1, flag2, flag3, flag4);
}

bool VUVOpSelectionModule::OperationIsSelected(VUVCompteServices* compte, Operation& op, Handle criteria,
                                               const CPDataEncoding& encoding) {
    return OperationSelected(compte, op, criteria, encoding, nullptr);
}

bool OperationIsSelected(VUVCompteServices* compte, Operation& op, Handle criteria,
                         const CPDataEncoding& encoding, VUVSelectionPass& pass) {
    return OperationSelected(compte, op, criteria, encoding, &pass);
}

bool SousOperationIsSelected(VUVCompteServices* compte, Operation& op, SousOperation& sousOp, Handle criteria,
                             const CPDataEncoding& encoding, VUVSelectionPass& pass) {
    SousOpSelectionOwner owner{compte, &op, &pass};
    return SousOperationSelected(owner, sousOp, criteria, encoding);
}

bool VUVOpSelectionModule::SousOperationIsSelected(VUVCompteServices* compte, Operation& op,
                                                   SousOperation& sousOp, Handle criteria,
                                                   const CPDataEncoding& encoding) {
    SousOpSelectionOwner owner{compte, &op};
    return SousOperationSelected(owner, sousOp, criteria, encoding);
}

bool VUVOpSelectionModule::RemoveSousOperationCriteria(Handle criteria, const CPDataEncoding& encoding) {
    if (!IsValidSelection(criteria, encoding)) return false;
    CPSelectionCriteria found;
    uint32_t offset = 0;
    if (!FindSelectionCriteria(criteria, encoding, kSelSousOpSubject, &found, &offset)) return false;
    return RemoveSelectionCriteria(criteria, encoding, found, offset);
}

VUVOpSelectionModule& VUVGetOpSelectionModule() {
    static VUVOpSelectionModule module; // stateless: shared by every document
    return module;
}

bool VUVOpSelectionModule::CanEditSelection() const {
    return gRecordHooks.selectionEditor != nullptr;
}

// ---- through the installed module

bool VUVCanEditSelection() {
    return gRecordHooks.selectionModule && gRecordHooks.selectionModule->CanEditSelection();
}

bool ConvertMaskToSelection(const VUVSelectionMask& mask, Handle& selection, const CPDataEncoding& encoding,
                            VUVCompteServices* compte) {
    return gRecordHooks.selectionModule &&
           gRecordHooks.selectionModule->ConvertMaskToSelection(mask, selection, encoding, compte);
}

void ConvertSelectionToMask(VUVSelectionMask& mask, Handle selection, const CPDataEncoding& encoding,
                            VUVCompteServices* compte) {
    if (gRecordHooks.selectionModule)
        gRecordHooks.selectionModule->ConvertSelectionToMask(mask, selection, encoding, compte);
}

bool VUVCompteSelectionDialog(VUVCompteServices* compte, unsigned char* name, VUVSelectionMask& mask,
                              bool flag1, bool flag2, bool flag3, bool flag4) {
    return gRecordHooks.selectionModule &&
           gRecordHooks.selectionModule->SelectionDialog(compte, name, mask, flag1, flag2, flag3, flag4);
}

bool OperationIsSelected(VUVCompteServices* compte, Operation& op, Handle criteria,
                         const CPDataEncoding& encoding) {
    return gRecordHooks.selectionModule && criteria &&
           gRecordHooks.selectionModule->OperationIsSelected(compte, op, criteria, encoding);
}

bool SousOperationIsSelected(VUVCompteServices* compte, Operation& op, SousOperation& sousOp, Handle criteria,
                             const CPDataEncoding& encoding) {
    return gRecordHooks.selectionModule && criteria &&
           gRecordHooks.selectionModule->SousOperationIsSelected(compte, op, sousOp, criteria, encoding);
}

bool RemoveSousOperationCriteria(Handle criteria, const CPDataEncoding& encoding) {
    return gRecordHooks.selectionModule && criteria &&
           gRecordHooks.selectionModule->RemoveSousOperationCriteria(criteria, encoding);
}
