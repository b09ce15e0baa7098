#include "register/VUVOrdreVirement.h"

#include "account/VUVCompte.h"
#include "core/CPCharset.h"
#include "core/CPDates.h"
#include "core/CPException.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/TextUtils.h"
#include "records/Identifiers.h"
#include "records/VUVCompteBanqueInfos.h"
#include "records/VUVCompteTiersSets.h"
#include "register/VUVCompteList.h"
#include "register/VUVCompteListPointer.h"
#include "ui/CPDialogs.h"
#include "ui/CPFileDialogs.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

enum : short { kUndoList = 409, kUndoIndex = 7, kRedoIndex = 6 };
constexpr size_t kRecordLength = 160;
constexpr uint32_t kTextType = CPFourCC("TEXT"), kTextCreator = CPFourCC("ttxt");
constexpr uint8_t kReferenceLength = 7, kEmitterLength = 6;
constexpr double kZero = 0.0000001;

std::string Text(const unsigned char* p) {
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

// A record's text field, read never past its own bytes.
template <size_t N> std::string Field(const unsigned char (&field)[N]) {
    Str255 text;
    CPGetFieldText(field, N, text);
    return Text(text);
}

// Control characters would break the fixed records apart: they are written as blanks.
char Printable(unsigned char c) {
    return c < 32 || c == 127 ? ' ' : char(c);
}

std::string Blanks(size_t n) {
    return std::string(n, ' ');
}

// The value's last n characters, padded on the left with blanks to n (the bank
// fields never pass n: they are checked before anything is made).
std::string RightAligned(const std::string& value, size_t n) {
    std::string out = value.size() >= n ? value.substr(value.size() - n) : Blanks(n - value.size()) + value;
    for (char& c : out)
        c = Printable(uint8_t(c));
    return out;
}

// The first n characters as stored, padded on the right.
std::string LeftText(const std::string& value, size_t n) {
    std::string out;
    for (size_t i = 0; i < n && i < value.size(); ++i)
        out += Printable(uint8_t(value[i]));
    return out + Blanks(n - out.size());
}

// The first n characters in upper case without accents, in Windows-1252, padded.
std::string UpperText(const std::string& value, size_t n) {
    std::string out;
    for (size_t i = 0; i < n && i < value.size(); ++i) {
        const unsigned char folded = PlatformFoldChar(uint8_t(value[i]), false, false);
        out += Printable(CPMacToWin(folded));
    }
    return out + Blanks(n - out.size());
}

// Two decimals, no separators, in cents, on 16 digits.
std::string Amount(double value) {
    if (std::fabs(value) < kZero) value = 0;
    Str255 text;
    MacNumToStr(value, text, 2, false);
    std::string figure = Text(text);
    if (figure.size() >= 3) figure.erase(figure.size() - 3, 1);
    if (figure.size() >= 16) return figure.substr(figure.size() - 16);
    return std::string(16 - figure.size(), '0') + figure;
}

std::string TwoDigits(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value % 100);
    return text;
}

bool IsDigitOrLetter(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool FieldFits(const unsigned char* field, uint8_t width) {
    if (field[0] > width) return false;
    for (int i = 1; i <= field[0]; ++i)
        if (!IsDigitOrLetter(field[i])) return false;
    return true;
}

// "^n" replaced in a string of the list.
CPString Message(short index, const unsigned char* one, const unsigned char* two = nullptr,
                 const unsigned char* three = nullptr) {
    Str255 text;
    CPStrCopy(CPString(kVUVOrdreVirementStrings, index), text);
    if (one) CPStrInsertVar(text, 1, one);
    if (two) CPStrInsertVar(text, 2, two);
    if (three) CPStrInsertVar(text, 3, three);
    return CPString(text);
}

// The message of a bank field that cannot be held, naming what it belongs to.
CPString BadFieldMessage(short messageIndex, const unsigned char* owner, short fieldIndex, uint8_t width) {
    Str255 figure;
    MacNumToStr(width, figure, 0, false);
    return Message(messageIndex, owner, CPString(kVUVOrdreVirementStrings, fieldIndex), figure);
}

bool HasRIB(const UserTiers& tiers) {
    Str255 rib;
    UserTiersIdentifiers::GetRIB(tiers, rib);
    CPStrRemoveSpaces(rib);
    return rib[0] != 0;
}

// The common start of the three records: code, operation "02", blanks, emitter.
std::string Start(const char* code, const std::string& emitter) {
    return std::string(code) + "02" + Blanks(8) + RightAligned(emitter, kEmitterLength);
}

std::string Finish(std::string record) {
    // Every record is exactly 160 characters whatever a field held.
    record.resize(kRecordLength, ' ');
    return record + "\r\n";
}

} // namespace

bool VUVFindOrdreTiers(VUVCompte& compte, CPResID id, UserTiers* tiers, unsigned char* name) {
    VUVCompteTiersSet* set = compte.GetTiers();
    if (!set || id == 0 || !set->ResourceExists(id)) return false;
    set->GetResource(id, tiers, sizeof *tiers);
    set->GetResourceName(id, name);
    if (HasRIB(*tiers)) return true;
    // Bank details kept in the group's third party of the same name.
    VUVUserPreferences* group = VUVGetUserPreferences();
    CPResourceSet* shared = group ? group->GetTiers() : nullptr;
    if (!shared) return true;
    UserTiers other;
    short otherId = 0;
    if (shared->ReadResource(name, &otherId, &other, sizeof other)) *tiers = other;
    return true;
}

short VUVOrdreBadBankField(const unsigned char* etablissement, const unsigned char* guichet,
                           const unsigned char* numeroCompte, uint8_t* width) {
    const struct {
        const unsigned char* field;
        uint8_t width;
        short name;
    } fields[] = {
        {etablissement, kOrdreBankCodeWidth, kOrdreBankCodeIndex},
        {guichet, kOrdreBranchWidth, kOrdreBranchIndex},
        {numeroCompte, kOrdreAccountNumberWidth, kOrdreAccountNumberIndex},
    };
    for (const auto& f : fields) {
        if (FieldFits(f.field, f.width)) continue;
        if (width) *width = f.width;
        return f.name;
    }
    return 0;
}

void VUVNormaliseOrdreReference(unsigned char* reference) {
    const std::string value = RightAligned(Text(reference), kReferenceLength);
    reference[0] = kReferenceLength;
    std::memcpy(reference + 1, value.data(), kReferenceLength);
}

std::string VUVMakeOrdreVirementsFile(VUVCompte& compte, const CPArray_T<ListDataItem>& lines,
                                      const unsigned char* reference, CPDate date) {
    VUVUserAddress address;
    compte.GetUserAddress(&address);
    VUVCompteBanqueInfos banque;
    compte.GetBanqueInfos(&banque);
    const std::string emitter = Field(banque.noEmetteur);

    // The bank fields are only copied: one that does not fit would send the money elsewhere.
    auto refuse = [](short messageIndex, const unsigned char* owner, const unsigned char* etablissement,
                     const unsigned char* guichet, const unsigned char* numeroCompte) {
        uint8_t width = 0;
        if (const short field = VUVOrdreBadBankField(etablissement, guichet, numeroCompte, &width))
            throw CPException(BadFieldMessage(messageIndex, owner, field, width));
    };
    refuse(kOrdreCompteFieldIndex, nullptr, banque.etablissement, banque.guichet, banque.numeroCompte);
    Str255 etablissement, guichet, numeroCompte;
    CPGetFieldText(banque.etablissement, sizeof banque.etablissement, etablissement);
    CPGetFieldText(banque.guichet, sizeof banque.guichet, guichet);
    CPGetFieldText(banque.numeroCompte, sizeof banque.numeroCompte, numeroCompte);

    Str255 ref;
    CPStrCopy(reference, ref);
    VUVNormaliseOrdreReference(ref);
    std::string file;
    file.reserve((lines.GetNumItems() + 2) * (kRecordLength + 2));
    file += Finish(Start("03", emitter) + Blanks(7) + TwoDigits(CPGetDayOfMonth(date)) +
                   TwoDigits(CPGetMonth(date)) + std::to_string(CPGetYear(date) % 10) +
                   UpperText(Field(address.company), 24) + Text(ref) + Blanks(19) + "E" + Blanks(5) +
                   RightAligned(Text(guichet), 5) + RightAligned(Text(numeroCompte), 11) + Blanks(16) +
                   Blanks(31) + RightAligned(Text(etablissement), 5) + Blanks(6));

    const std::unordered_map<OpRefnum, int32_t> ids = VUVIndexSelectedOperations(compte, lines);
    double total = 0;
    for (uint32_t n = 1; n <= lines.GetNumItems(); ++n) {
        ListDataItem item;
        lines.GetArrayItem(n, &item);
        if (item.type != kVUVListOperationItem) continue;
        const auto found = ids.find(OpRefnum(item.data.op.op));
        if (found == ids.end()) throw CPException(CPString(kVUVOrdreVirementStrings, kOrdreGoneIndex));
        Operation op;
        compte.GetOperation(found->second, &op);
        UserTiers tiers;
        Str255 name = {0};
        if (!VUVFindOrdreTiers(compte, op.tiers, &tiers, name))
            throw CPException(Message(kOrdreMissingTiersIndex, op.libelle));
        refuse(kOrdreTiersFieldIndex, op.libelle, tiers.banqueEtablissement, tiers.banqueGuichet,
               tiers.banqueNoCompte);
        CPGetFieldText(tiers.banqueEtablissement, sizeof tiers.banqueEtablissement, etablissement);
        CPGetFieldText(tiers.banqueGuichet, sizeof tiers.banqueGuichet, guichet);
        CPGetFieldText(tiers.banqueNoCompte, sizeof tiers.banqueNoCompte, numeroCompte);

        std::string beneficiary;
        for (const std::string& candidate :
             {Field(tiers.facturation.societe), Field(tiers.facturation.nom), Field(tiers.nom), Text(name)})
            if (!candidate.empty()) {
                beneficiary = candidate;
                break;
            }
        file += Finish(Start("06", emitter) + LeftText(Field(op.noPiece), 12) + UpperText(beneficiary, 24) +
                       LeftText(Field(tiers.banqueName), 24) + Blanks(8) + RightAligned(Text(guichet), 5) +
                       RightAligned(Text(numeroCompte), 11) + Amount(-op.montant) +
                       UpperText(Field(op.libelle), 31) + RightAligned(Text(etablissement), 5) + Blanks(6));
        total -= op.montant;
    }
    file += Finish(Start("08", emitter) + Blanks(84) + Amount(total) + Blanks(42));
    return file;
}

void VUVWriteWholeTextFile(const FSSpec& file, const std::string& bytes) {
    // The bytes go to a new file beside the target, which takes the target's place
    // only once it is complete and synced.
    std::string temporary;
    int16_t err = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary =
            file.folder + "/.kambrio-" + std::to_string(PlatformProcessId()) + "-" + std::to_string(attempt) + ".tmp";
        err = PlatformWriteNewFile(temporary, bytes, 0644);
        if (err != kDupFNErr) break;
    }
    if (err != kNoErr) throw CPException(err, kVUVOrdreVirementStrings, kOrdreWriteFailedIndex);
    FSSpec written;
    err = PlatformPathToSpec(temporary, &written);
    PlatformFInfo info;
    info.fdType = kTextType;
    info.fdCreator = kTextCreator;
    if (err == kNoErr) err = PlatformSetFInfo(written, info);
    if (err == kNoErr) {
        PlatformItemInfo existing;
        if (PlatformGetItemInfo(file, &existing) == kNoErr) {
            err = PlatformExchangeFiles(written, file);
            if (err == kNoErr) PlatformDelete(written);
        } else {
            err = PlatformRename(written, file.name);
        }
    }
    if (err != kNoErr) {
        PlatformDelete(written);
        throw CPException(err, kVUVOrdreVirementStrings, kOrdreWriteFailedIndex);
    }
}

bool VUVAskOrdreVirementsFile(FSSpec* file) {
    Str255 name;
    CPStrCopy(CPString(kVUVOrdreVirementStrings, kOrdreFileNameIndex), name);
    Str255 todayText;
    CPStrInsertVar(name, 1, CPDateToStr(CPGetDate(), todayText));
    bool replacing = false;
    return CPStandardSaveFile(CPString(kVUVOrdreVirementStrings, kOrdreSavePromptIndex), name, nullptr,
                              kTextCreator, file, &replacing);
}

// ---- the register's check and writer

bool VUVCompteList::CheckForTeletransmission(CPArray_T<ListDataItem>& lines, bool alert) {
    VUVCompte& compte = GetCompte();
    const std::unordered_map<OpRefnum, int32_t> ids = VUVIndexSelectedOperations(compte, lines);
    auto fail = [&](const CPString& message) {
        if (alert) CPAlertDialog(message);
        return false;
    };
    for (uint32_t n = 1; n <= lines.GetNumItems(); ++n) {
        ListDataItem item;
        lines.GetArrayItem(n, &item);
        if (item.type != kVUVListOperationItem) continue;
        const auto found = ids.find(OpRefnum(item.data.op.op));
        if (found == ids.end()) return fail(CPString(kVUVOrdreVirementStrings, kOrdreGoneIndex));
        Operation op;
        compte.GetOperation(found->second, &op);
        if (!(op.montant < 0)) return fail(Message(kOrdreNotExpenseIndex, op.libelle));
        if (op.status == kOpPointe) return fail(Message(kOrdreReconciledIndex, op.libelle));
        if (op.tiers == 0) return fail(Message(kOrdreNoTiersIndex, op.libelle));
        UserTiers tiers;
        Str255 name = {0};
        if (!VUVFindOrdreTiers(compte, op.tiers, &tiers, name))
            return fail(Message(kOrdreMissingTiersIndex, op.libelle));
        if (!HasRIB(tiers)) return fail(Message(kOrdreNoRIBIndex, name));
        uint8_t width = 0;
        if (const short field = VUVOrdreBadBankField(tiers.banqueEtablissement, tiers.banqueGuichet,
                                                     tiers.banqueNoCompte, &width))
            return fail(BadFieldMessage(kOrdreTiersFieldIndex, op.libelle, field, width));
    }
    return true;
}

bool VUVCompteList::GenerateTeletransmissionFile(const FSSpec& file, CPArray_T<ListDataItem>& lines,
                                                 unsigned char* reference, CPDate date) {
    // Made whole in memory first: a refusal or a missing record leaves no file behind.
    const std::string bytes = VUVMakeOrdreVirementsFile(GetCompte(), lines, reference, date);
    VUVNormaliseOrdreReference(reference);
    VUVWriteWholeTextFile(file, bytes);
    return true;
}

// ---- the action

VUVListOrdreVirementsAction::VUVListOrdreVirementsAction(VUVCompteList& list)
    : VUVCompteListAction(kUndoList, kUndoIndex, kUndoList, kRedoIndex, list) {}

bool VUVListOrdreVirementsAction::DoAction() {
    const CPDate today = CPGetDate();
    VUVCompteBanqueInfos banque;
    mCompte.GetBanqueInfos(&banque);
    Str255 emitter;
    CPGetFieldText(banque.noEmetteur, sizeof banque.noEmetteur, emitter);
    if (emitter[0] < kEmitterLength) {
        CPAlertDialog(CPString(kVUVOrdreVirementStrings, kOrdreShortEmitterIndex));
        return false;
    }
    // The account's own bank fields are written into the header.
    uint8_t width = 0;
    if (const short field =
            VUVOrdreBadBankField(banque.etablissement, banque.guichet, banque.numeroCompte, &width)) {
        CPAlertDialog(BadFieldMessage(kOrdreCompteFieldIndex, nullptr, field, width));
        return false;
    }
    if (!mList.CheckForTeletransmission(mSelection, true)) return false;

    Str255 reference = {0};
    if (!CPAskDialog(CPString(kVUVOrdreVirementStrings, kOrdreReferencePromptIndex), reference)) return false;
    Str255 dateText;
    CPDateToStr(today, dateText);
    uint32_t date = 0;
    if (!CPAskDialog(CPString(kVUVOrdreVirementStrings, kOrdreDatePromptIndex), dateText)) return false;
    if (!CPStrToDate(dateText, date, false) || date == 0) {
        CPAlertDialog(CPString(kVUVOrdreVirementStrings, kOrdreBadDateIndex));
        return false;
    }
    FSSpec file;
    if (!VUVAskOrdreVirementsFile(&file)) return false;
    mList.GenerateTeletransmissionFile(file, mSelection, reference, date);

    if (!CPYesOrNotDialog(CPString(kVUVOrdreVirementStrings, kOrdreSettleIndex))) return false;
    const std::unordered_map<OpRefnum, int32_t> ids = VUVIndexSelectedOperations(mCompte, mSelection);
    for (uint32_t n = 1; n <= mSelection.GetNumItems(); ++n) {
        ListDataItem item;
        mSelection.GetArrayItem(n, &item);
        if (item.type != kVUVListOperationItem) continue;
        const auto found = ids.find(OpRefnum(item.data.op.op));
        if (found == ids.end()) continue;
        Operation op;
        mCompte.GetOperation(found->second, &op);
        op.status = kOpEngage;
        CPSetFieldText(op.noCheque, sizeof op.noCheque, reference);
        ModifyOperation(found->second, op, true);
    }
    // The settled operations are not offered for undo.
    return false;
}
