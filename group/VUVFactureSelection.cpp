#include "group/VUVFactureSelection.h"

#include "core/CPHandle.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "records/FactureTotals.h"
#include "records/VUVSelectionCriteria.h"

#include <cstring>

namespace {

// A text field of a record, its length byte bounded by the field.
template <size_t N> void FieldText(const unsigned char (&field)[N], unsigned char* out) {
    const uint8_t length = std::min<uint8_t>(field[0], uint8_t(N - 1));
    out[0] = length;
    std::memcpy(out + 1, field + 1, length);
}

template <size_t N> void CopyBounded(const unsigned char* from, unsigned char (&to)[N]) {
    const uint8_t length = std::min<uint8_t>(from[0], uint8_t(N - 1));
    to[0] = length;
    std::memcpy(to + 1, from + 1, length);
}

Handle Duplicate(Handle list) {
    return list ? CPNewHandle(list) : nullptr;
}

template <size_t N>
void AddTextRange(Handle h, const CPDataEncoding& e, CPSelectionSubject subject, const VUVSelTextRange<N>& range,
                  uint32_t capacity) {
    AddStringRangeCriteria(h, e, kCPSelectionAnd, subject, range.kind, range.from, range.to, capacity);
}

template <size_t N>
void ReadDateRange(Handle h, const CPDataEncoding& e, const CPSelectionCriteria& c, uint32_t* offset,
                   VUVSelTextRange<N>& range) {
    unsigned char first[256] = {0}, second[256] = {0};
    GetDateRangeCriteria(h, e, c, offset, &range.kind, first, second);
    CopyBounded(first, range.from);
    CopyBounded(second, range.to);
}

template <size_t N>
void ReadTextRange(Handle h, const CPDataEncoding& e, const CPSelectionCriteria& c, uint32_t* offset,
                   VUVSelTextRange<N>& range) {
    unsigned char first[256] = {0}, second[256] = {0};
    GetStringRangeCriteria(h, e, c, offset, &range.kind, first, second, 255);
    CopyBounded(first, range.from);
    CopyBounded(second, range.to);
}

void ReadMontant(Handle h, const CPDataEncoding& e, const CPSelectionCriteria& c, uint32_t* offset,
                 VUVSelMontantRange& range) {
    GetAbsMontantCriteria(h, e, c, offset, &range.kind, &range.min, &range.max);
}

void ReadStates(Handle h, const CPDataEncoding& e, const CPSelectionCriteria& c, uint32_t* offset, bool flags[3]) {
    const uint8_t state = GetByteCriteria(h, e, c, offset);
    for (uint8_t k = 1; k <= 3; ++k) flags[k - 1] = (state == k) != (c.negative != 0);
}

} // namespace

// ---- the mask

VUVFacturesSelMask::VUVFacturesSelMask(const VUVFacturesSelMask& other) {
    CopySelectionMask(other);
}

VUVFacturesSelMask& VUVFacturesSelMask::operator=(const VUVFacturesSelMask& other) {
    if (this != &other) CopySelectionMask(other);
    return *this;
}

VUVFacturesSelMask::~VUVFacturesSelMask() {
    ReleaseLists();
}

void VUVFacturesSelMask::ReleaseLists() {
    for (Handle* list : {&modes, &tiers, &affaires, &affectations}) CPDisposeHandle(*list);
}

void VUVFacturesSelMask::ISelectionMask() {
    const VUVFacturesSelMask defaults; // the member initialisers are the defaults
    CopySelectionMask(defaults);
    leading = 1;
}

void VUVFacturesSelMask::CopySelectionMask(const VUVFacturesSelMask& s) {
    ReleaseLists();
    date = s.date;
    numero = s.numero;
    spare = s.spare;
    libelleOperator = s.libelleOperator;
    std::memcpy(libelle, s.libelle, sizeof libelle);
    std::memcpy(etats, s.etats, sizeof etats);
    std::memcpy(etatsDevis, s.etatsDevis, sizeof etatsDevis);
    dateDevis = s.dateDevis;
    noDevis = s.noDevis;
    dateBL = s.dateBL;
    noBL = s.noBL;
    dateFacture = s.dateFacture;
    noFacture = s.noFacture;
    std::memcpy(reference, s.reference, sizeof reference);
    totalHT = s.totalHT;
    totalTTC = s.totalTTC;
    echeance = s.echeance;
    solde = s.solde;
    soldee = s.soldee;
    nonSoldee = s.nonSoldee;
    relancesKind = s.relancesKind;
    relancesFrom = s.relancesFrom;
    relancesTo = s.relancesTo;
    std::memcpy(mois, s.mois, sizeof mois);
    modes = Duplicate(s.modes);
    tiers = Duplicate(s.tiers);
    affaires = Duplicate(s.affaires);
    affectations = Duplicate(s.affectations);
}

bool VUVFacturesSelMask::ConvertMaskToSelection(Handle* selection, const CPDataEncoding& e,
                                                VUVUserPreferences& group) const {
    try {
        *selection = NewSelection(e);
        Handle h = *selection;
        AddTextRange(h, e, kFacCritDate, date, 32);
        AddTextRange(h, e, kFacCritNumero, numero, 13);
        AddStringCriteria(h, e, kCPSelectionAnd, kFacCritLibelle, libelle, libelleOperator);
        AddEtatFactureCriteria(h, e, kFacCritEtat, etats[0], etats[1], etats[2]);
        AddEtatDevisFactureCriteria(h, e, kFacCritEtatDevis, etatsDevis[0], etatsDevis[1], etatsDevis[2]);
        AddTextRange(h, e, kFacCritDateDevis, dateDevis, 32);
        AddTextRange(h, e, kFacCritNoDevis, noDevis, 13);
        AddTextRange(h, e, kFacCritDateBL, dateBL, 32);
        AddTextRange(h, e, kFacCritNoBL, noBL, 13);
        AddTextRange(h, e, kFacCritDateFacture, dateFacture, 32);
        AddTextRange(h, e, kFacCritNoFacture, noFacture, 13);
        AddStringCriteria(h, e, kCPSelectionAnd, kFacCritReference, reference, 1);
        AddMontantRangeCriteria(h, e, kCPSelectionAnd, kFacCritTotalHT, totalHT.kind, totalHT.min, totalHT.max);
        AddMontantRangeCriteria(h, e, kCPSelectionAnd, kFacCritTotalTTC, totalTTC.kind, totalTTC.min, totalTTC.max);
        AddTextRange(h, e, kFacCritEcheance, echeance, 32);
        AddMontantRangeCriteria(h, e, kCPSelectionAnd, kFacCritSolde, solde.kind, solde.min, solde.max);
        AddBoolCriteria(h, e, kFacCritSoldee, soldee, nonSoldee);
        AddShortRangeCriteria(h, e, kCPSelectionAnd, kFacCritRelances, relancesKind, int16_t(relancesFrom),
                              int16_t(relancesTo));
        AddMonthCriteria(h, e, kFacCritMois, mois);
        AddResNameListCriteria(h, e, kFacCritClient, group.GetTiers(), tiers);
        AddResNameListCriteria(h, e, kFacCritAffaire, group.GetAffaires(), affaires);
        AddResNameListCriteria(h, e, kFacCritAffectation, group.GetAffectations(), affectations);
        AddResNameListCriteria(h, e, kFacCritMode, group.GetModes(), modes);
        return true;
    } catch (const std::bad_alloc&) {
        throw; // out of memory is never answered by a default
    } catch (...) {
        // Criteria that cannot be built are none.
        return false;
    }
}

bool VUVFacturesSelMask::ConvertSelectionToMask(Handle h, const CPDataEncoding& e, VUVUserPreferences& group) {
    CPSelection header;
    uint32_t offset = 0;
    if (!IsValidSelection(h, e) || !GetSelection(h, e, &header, &offset)) return false;
    ISelectionMask();
    for (int16_t n = 0; n < header.count; ++n) {
        CPSelectionCriteria c;
        if (!GetSelectionCriteria(h, e, &c, &offset)) break;
        const uint32_t end = offset + c.param.size;
        switch (c.subject) {
        case kFacCritDate: ReadDateRange(h, e, c, &offset, date); break;
        case kFacCritDateDevis: ReadDateRange(h, e, c, &offset, dateDevis); break;
        case kFacCritDateBL: ReadDateRange(h, e, c, &offset, dateBL); break;
        case kFacCritDateFacture: ReadDateRange(h, e, c, &offset, dateFacture); break;
        case kFacCritEcheance: ReadDateRange(h, e, c, &offset, echeance); break;
        case kFacCritNumero: ReadTextRange(h, e, c, &offset, numero); break;
        case kFacCritNoDevis: ReadTextRange(h, e, c, &offset, noDevis); break;
        case kFacCritNoBL: ReadTextRange(h, e, c, &offset, noBL); break;
        case kFacCritNoFacture: ReadTextRange(h, e, c, &offset, noFacture); break;
        case kFacCritLibelle: GetStringCriteria(h, e, c, &offset, libelle, &libelleOperator); break;
        case kFacCritReference: {
            unsigned char text[256];
            GetStringCriteria(h, e, c, &offset, text, nullptr);
            CopyBounded(text, reference);
            break;
        }
        case kFacCritTotalHT: ReadMontant(h, e, c, &offset, totalHT); break;
        case kFacCritTotalTTC: ReadMontant(h, e, c, &offset, totalTTC); break;
        case kFacCritSolde: ReadMontant(h, e, c, &offset, solde); break;
        case kFacCritEtat: ReadStates(h, e, c, &offset, etats); break;
        case kFacCritEtatDevis: ReadStates(h, e, c, &offset, etatsDevis); break;
        case kFacCritSoldee:
            soldee = GetBoolCriteria(h, e, c, &offset);
            nonSoldee = !soldee;
            break;
        case kFacCritRelances: {
            int16_t from = 0, to = 0;
            GetShortRangeCriteria(h, e, c, &offset, &relancesKind, &from, &to);
            relancesFrom = from; // widened with its sign
            relancesTo = to;
            break;
        }
        case kFacCritMois: GetMonthCriteria(h, e, c, &offset, mois); break;
        case kFacCritClient:
            CPDisposeHandle(tiers);
            tiers = GetResNameListCriteria(h, e, c, &offset, group.GetTiers());
            break;
        case kFacCritAffaire:
            CPDisposeHandle(affaires);
            affaires = GetResNameListCriteria(h, e, c, &offset, group.GetAffaires());
            break;
        case kFacCritMode:
            CPDisposeHandle(modes);
            modes = GetResNameListCriteria(h, e, c, &offset, group.GetModes());
            break;
        case kFacCritAffectation:
            CPDisposeHandle(affectations);
            affectations = GetResNameListCriteria(h, e, c, &offset, group.GetAffectations());
            break;
        default:
            break;
        }
        offset = end;
    }
    return true;
}

// ---- evaluation

namespace {

struct Context {
    VUVUserPreferences* group;
};

CPDate HeaderDate(const FactureHeader& h, CPSelectionSubject subject) {
    switch (subject) {
    case kFacCritDate: return GetDate(h);
    case kFacCritDateDevis: return h.date_devis;
    case kFacCritDateBL: return h.date_bl;
    case kFacCritDateFacture: return h.date;
    default: return h.echeance;
    }
}

void HeaderText(const FactureHeader& h, CPSelectionSubject subject, unsigned char* out) {
    switch (subject) {
    case kFacCritNumero: GetNumero(h, out); break;
    case kFacCritLibelle: FieldText(h.libelle, out); break;
    case kFacCritNoDevis: FieldText(h.no_devis, out); break;
    case kFacCritNoBL: FieldText(h.no_bl, out); break;
    case kFacCritNoFacture: FieldText(h.numero, out); break;
    default: FieldText(h.reference, out); break;
    }
}

bool Test(void* object, void* context, Handle selection, const CPDataEncoding& encoding,
          CPSelectionSubject subject, bool negative, CPSelectionComparator comparator,
          const CPSelectionParam& param, uint32_t* offset) {
    return IsValidFactureCriteria(*static_cast<Context*>(context)->group, *static_cast<FactureHeader*>(object),
                                  selection, encoding, subject, negative, comparator, param, offset);
}

} // namespace

bool IsValidFactureCriteria(VUVUserPreferences& group, const FactureHeader& h, Handle sel, const CPDataEncoding& e,
                            CPSelectionSubject subject, bool negative, CPSelectionComparator comparator,
                            const CPSelectionParam& param, uint32_t* offset) {
    const uint32_t end = *offset + param.size;
    bool result = true;
    switch (subject) {
    case kFacCritDate:
    case kFacCritDateDevis:
    case kFacCritDateBL:
    case kFacCritDateFacture:
    case kFacCritEcheance: {
        uint32_t date = 0;
        GetSelectionParamDate(sel, e, param, &date, offset);
        result = SelectionTest(int32_t(int64_t(HeaderDate(h, subject)) - int64_t(date)), comparator);
        break;
    }
    case kFacCritNumero:
    case kFacCritLibelle:
    case kFacCritNoDevis:
    case kFacCritNoBL:
    case kFacCritNoFacture:
    case kFacCritReference: {
        unsigned char text[256], reference[256] = {0};
        GetSelectionParamString(sel, e, param, reference, 255, offset);
        HeaderText(h, subject, text);
        result = SelectionTest(text, reference, comparator);
        break;
    }
    case kFacCritTotalHT:
    case kFacCritTotalTTC:
    case kFacCritSolde: {
        double amount = 0;
        GetSelectionParamMontant(sel, e, param, &amount, offset);
        const double value = subject == kFacCritTotalHT ? h.total_ht : subject == kFacCritTotalTTC ? h.total_ttc
                                                                                                   : h.solde;
        result = SelectionTest(value, amount, comparator, group.GetDecimals());
        break;
    }
    case kFacCritEtat:
    case kFacCritSoldee:
    case kFacCritEtatDevis: {
        uint8_t value = 0;
        if (param.size >= 1) GetSelectionParamContent(sel, e, param, param.type, &value, 1, offset);
        const uint8_t field = subject == kFacCritEtat ? h.etat : subject == kFacCritSoldee ? h.soldee : h.etatDevis;
        result = subject == kFacCritSoldee ? (value != 0) == (field != 0) : value == field;
        break;
    }
    case kFacCritRelances:
    case kFacCritMois: {
        int16_t value = 0;
        GetSelectionParamContent(sel, e, param, kCPSelectionParamMonth, &value, sizeof value, offset);
        if (CPNeedByteSwapping(e)) value = CPByteSwap(value);
        result = param.type == kCPSelectionParamMonth &&
                 (subject == kFacCritRelances ? SelectionTest(int32_t(h.relances), int32_t(value), comparator)
                                              : h.mois == value);
        break;
    }
    case kFacCritClient:
    case kFacCritAffaire:
    case kFacCritMode:
    case kFacCritAffectation: {
        const CPResID id = subject == kFacCritClient    ? h.client
                           : subject == kFacCritAffaire ? h.affaire
                           : subject == kFacCritMode    ? h.mode
                                                        : h.affectation;
        CPResourceSet* set = subject == kFacCritClient    ? group.GetTiers()
                             : subject == kFacCritAffaire ? group.GetAffaires()
                             : subject == kFacCritMode    ? group.GetModes()
                                                          : group.GetAffectations();
        if (param.type == kCPSelectionParamID) {
            int16_t value = 0;
            GetSelectionParamContent(sel, e, param, kCPSelectionParamID, &value, sizeof value, offset);
            if (CPNeedByteSwapping(e)) value = CPByteSwap(value);
            result = id == value;
        } else if (param.type == kCPSelectionParamString) {
            unsigned char reference[256] = {0}, name[256] = {0};
            GetSelectionParamString(sel, e, param, reference, 255, offset);
            if (reference[0] == 0) {
                result = id == 0;
            } else if (id == 0 || !set || !set->ResourceExists(id)) {
                result = false;
            } else {
                set->GetResourceName(id, name);
                result = SelectionTest(name, reference, comparator);
            }
        } else {
            result = false;
        }
        break;
    }
    default:
        break;
    }
    *offset = end;
    return result != negative;
}

bool FactureIsSelected(VUVUserPreferences& group, const FactureHeader& header, Handle selection,
                       const CPDataEncoding& encoding) {
    CPSelection head;
    uint32_t offset = 0;
    if (!GetSelection(selection, encoding, &head, &offset)) return false;
    Context context{&group};
    FactureHeader copy = header;
    return ApplySelection(&copy, &context, selection, encoding, head, &offset, &Test);
}
