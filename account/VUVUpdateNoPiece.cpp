#include "account/VUVUpdateNoPiece.h"

#include "account/VUVCompte.h"
#include "group/VUVUserPreferences.h"
#include "records/Facture.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr size_t kLibelleLength = 99, kChequeLength = 7, kPieceLength = 12, kNumeroLength = 12;
// The hyphen that ends a leading piece number lies within the first twelve characters.
constexpr size_t kMaxHyphenPosition = 12;

// A stored text, its length byte held to what the field can hold.
std::string Text(const unsigned char* field, size_t maxLength) {
    return std::string(reinterpret_cast<const char*>(field + 1), std::min<size_t>(field[0], maxLength));
}

void SetText(const std::string& text, unsigned char* field, size_t maxLength) {
    const size_t length = std::min(text.size(), maxLength);
    field[0] = uint8_t(length);
    std::memcpy(field + 1, text.data(), length);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "F2007123 - Loyer": the part before the first hyphen is a piece number when it has
// more than three characters and ends in three digits.
bool MoveLeadingPiece(Operation& op) {
    const std::string libelle = Text(op.libelle, kLibelleLength);
    const size_t hyphen = libelle.find('-');
    if (hyphen == std::string::npos || hyphen + 1 > kMaxHyphenPosition) return false;
    const std::string piece = CPTrimmed(libelle.substr(0, hyphen));
    const size_t n = piece.size();
    if (n <= 3 || !IsDigit(piece[n - 1]) || !IsDigit(piece[n - 2]) || !IsDigit(piece[n - 3])) return false;
    SetText(piece, op.noPiece, kPieceLength);
    SetText(CPTrimmed(libelle.substr(hyphen + 1)), op.libelle, kLibelleLength);
    // The cheque field often repeated the number's end.
    const std::string cheque = Text(op.noCheque, kChequeLength);
    if (!cheque.empty() && cheque.size() <= n && piece.compare(n - cheque.size(), cheque.size(), cheque) == 0)
        SetText(std::string(), op.noCheque, kChequeLength);
    return true;
}

} // namespace

bool VUVFactureNumbers::Contains(const unsigned char* numero) {
    if (!mLoaded) {
        mLoaded = true;
        FactureHeader header;
        int32_t key = 0;
        if (mGroup)
            for (bool more = mGroup->GetFirstFacture(&header, &key); more; more = mGroup->GetNextFacture(&header, &key))
                mNumbers.insert(Text(header.numero, kNumeroLength));
    }
    return mNumbers.count(Text(numero, kNumeroLength)) != 0;
}

bool VUVUpdateOperationNoPiece(Operation& op, VUVFactureNumbers* numbers) {
    bool changed = MoveLeadingPiece(op);
    // An invoice number left in the cheque field of a receipt or of an invoiced operation.
    if (op.noCheque[0] != 0 && (op.montant > 0 || op.facture != 0) && numbers && numbers->Contains(op.noCheque)) {
        SetText(Text(op.noCheque, kChequeLength), op.noPiece, kPieceLength);
        SetText(std::string(), op.noCheque, kChequeLength);
        changed = true;
    }
    return changed;
}

void VUVUpdateNoPiece(VUVUserPreferences& group, VUVCompte& account) {
    VUVFactureNumbers numbers(&group);
    // Read everything first, then write: the walk's cursor never sees its own changes.
    std::vector<std::pair<int32_t, Operation>> changed;
    Operation op;
    int32_t id = 0;
    for (bool more = account.GetFirstOperation(op, id); more; more = account.GetNextOperation(op, id)) {
        Operation updated = op;
        if (!VUVUpdateOperationNoPiece(updated, &numbers)) continue;
        if (!account.CanModifyOperation(op, updated)) continue;
        changed.emplace_back(id, updated);
    }
    for (auto& [operationId, operation] : changed) account.ModifyOperation(operationId, operation);
    CPAlertDialog(kVUVNoPieceStrings, kVUVNoPieceDoneIndex);
}
