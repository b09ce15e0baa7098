#include "mainwindow/VUVLineTexts.h"

#include "account/VUVCompte.h"
#include "core/CPDates.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "mainwindow/VUVStandardList.h"
#include "group/VUVUserPreferences.h"
#include "records/Operation.h"
#include "records/VUVUserServices.h"
#include "records/VUVOpDataStructure.h"
#include "ui/CPListHeader.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The status column's marks, those of the printed register.
constexpr unsigned char kPlannedMark = '?', kCommittedMark = 0xA5, kReconciledMark = 0xC3;

} // namespace

void VUVPascalText(unsigned char* out, const std::string& text) {
    out[0] = uint8_t(std::min<size_t>(text.size(), 255));
    std::memcpy(out + 1, text.data(), out[0]);
}

void VUVCopyPascal(unsigned char* out, const unsigned char* in, size_t capacity) {
    const size_t n = std::min<size_t>(in[0], capacity - 1);
    out[0] = uint8_t(n);
    std::memcpy(out + 1, in + 1, n);
}

void VUVRecordNameText(CPResourceSet* set, CPResID id, unsigned char* text) {
    text[0] = 0;
    if (id == 0 || !set || !set->ResourceExists(id)) return;
    set->GetResourceName(id, text);
}

void VUVQuantityText(double value, short decimals, unsigned char* text) {
    MacNumToStr(value, text, decimals, false);
    std::string s(reinterpret_cast<const char*>(text + 1), text[0]);
    const size_t separator = s.find_first_of(",.");
    if (separator == std::string::npos) return;
    while (s.size() > separator + 1 && s.back() == '0') s.pop_back();
    if (s.size() == separator + 1) s.pop_back();
    text[0] = uint8_t(std::min<size_t>(s.size(), 255));
    std::memcpy(text + 1, s.data(), text[0]);
}

void VUVVatPercentageText(double amount, double vat, unsigned char* text) {
    text[0] = 0;
    const double net = amount - vat;
    if ((vat > -0.0001 && vat < 0.0001) || (net > -0.0001 && net < 0.0001)) return;
    MacNumToStr(vat * 100 / net, text, 2, false);
}

void VUVAccessibleMarkText(CPListHeader* header, short column, uint8_t status, unsigned char* text) {
    if (column == kVUVStdColStatus) {
        const short names[] = {kVUVOpStatusPrevue, kVUVOpStatusEngagee, kVUVOpStatusPointee};
        VUVCopyPascal(text, CPString(kVUVOpStatusNames, names[std::min<int>(status, kOpPointe)]), 256);
    } else if ((column == kVUVStdColNote || column == kVUVStdColPieceJointe) && header) {
        short id = 0;
        bool visible = false;
        header->GetColumn(header->IdToColumn(column), &id, &visible, text);
    }
}

void VUVReadLineNumbers(short* decimals, bool* thousands, short* titresDecimals) {
    if (VUVUserServices* group = VUVGetUserServices()) {
        *decimals = group->GetDecimals();
        *thousands = group->GetThousands();
    }
    if (VUVUserPreferences* group = VUVGetUserPreferences()) *titresDecimals = group->GetTitresQtyDecimals();
}

bool VUVOperationColumnText(const VUVOperationLine& line, short column, unsigned char* text) {
    const Operation& op = line.op;
    const SousOperation& sousOp = line.sousOp;
    VUVCompte& compte = line.compte;
    const bool isOp = line.part == VUVLinePart::kOperation;
    const bool isSplit = line.part == VUVLinePart::kSplit;
    switch (column) {
    // The operation's own fields.
    case kVUVStdColMode:
        if (isOp) VUVRecordNameText(compte.GetModes(), op.mode, text);
        return true;
    case kVUVStdColNoCheque:
        if (isOp) VUVCopyPascal(text, op.noCheque, sizeof op.noCheque);
        return true;
    case kVUVStdColReleve:
        if (isOp) VUVCopyPascal(text, op.releve, sizeof op.releve);
        return true;
    case kVUVStdColNoPiece:
        if (isOp) VUVCopyPascal(text, op.noPiece, sizeof op.noPiece);
        return true;
    case kVUVStdColVirement:
        if (isOp) VUVRecordNameText(compte.GetTargets(), op.virementId, text);
        return true;
    case kVUVStdColCreation:
        if (isOp) CPDateToStr(op.header.creation, text);
        return true;
    case kVUVStdColModification:
        if (isOp) CPDateToStr(op.header.modification, text);
        return true;
    case kVUVStdColQuantite:
        if (isOp) VUVQuantityText(op.isATitre ? op.quantity : 0, line.titresDecimals, text);
        return true;
    case kVUVStdColStatus:
        if (isOp) {
            text[0] = 1;
            text[1] = op.status == kOpPrevu ? kPlannedMark : op.status == kOpPointe ? kReconciledMark : kCommittedMark;
        }
        return true;
    // What the split line has of its own.
    case kVUVStdColCategorie:
        VUVRecordNameText(compte.GetCategories(), isSplit ? sousOp.categorie : op.categorie, text);
        return true;
    case kVUVStdColTiers: VUVRecordNameText(compte.GetTiers(), isSplit ? sousOp.tiers : op.tiers, text); return true;
    case kVUVStdColAffaire:
        VUVRecordNameText(compte.GetAffaires(), isSplit ? sousOp.affaire : op.affaire, text);
        return true;
    case kVUVStdColAffectation:
        VUVRecordNameText(compte.GetAffectations(), isSplit ? sousOp.affectation : op.affectation, text);
        return true;
    case kVUVStdColMois: CPGetMonthName(isSplit ? sousOp.mois : op.mois, text); return true;
    case kVUVStdColLibelle:
        if (isOp) VUVCopyPascal(text, op.libelle, sizeof op.libelle);
        if (isSplit) VUVCopyPascal(text, sousOp.libelle, sizeof sousOp.libelle);
        return true;
    case kVUVStdColPourcentageTva:
        if (isOp) VUVVatPercentageText(op.montant, op.montantTva, text);
        if (isSplit) VUVVatPercentageText(sousOp.montant, sousOp.montantTva, text);
        return true;
    default: return false;
    }
}
