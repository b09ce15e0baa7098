// Transfers between account files and the cheque numbers of an account's cheque
// books. A transfer's counterpart in the other account carries the source's key;
// with the other account open it is written there directly, with it closed an event
// is left in its file for it to apply when it opens.
#include "account/VUVCompte.h"
#include "account/VUVCompteWindows.h"
#include "account/VUVDocumentHooks.h"
#include "app/VUVContainer.h"
#include "core/CPException.h"
#include "core/CPFieldStream.h"
#include "core/CPFileAlias.h"
#include "core/CPImExStructure.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "platform/Clock.h"
#include "platform/UserInteraction.h"
#include "records/VUVOpDataStructure.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr short kInvitesStrings = 353;
constexpr short kChequierEpuiseIndex = 5;
constexpr short kCreateIndex = 31, kUpdateIndex = 32, kKillIndex = 33, kCommitIndex = 34;
constexpr short kClosedCreateIndex = 35, kClosedUpdateIndex = 36, kClosedKillIndex = 37,
                kClosedCommitIndex = 38;
constexpr short kNoChequeEpuiseIndex = 40; // list 431
constexpr short kEnsemblesStrings = 269, kLocateCompteIndex = 15;
constexpr uint32_t kCompteFileType = CPFourCC("CPT3");

std::string Chars(const unsigned char* s) {
    return s ? std::string(reinterpret_cast<const char*>(s + 1), s[0]) : std::string();
}

void ReplaceParam(std::string& text, const char* param, const std::string& value) {
    for (size_t at = text.find(param); at != std::string::npos; at = text.find(param, at + value.size()))
        text.replace(at, 2, value);
}

// A question of the account's prompts, ^1 and ^2 filled; without ask the answer is yes.
bool Ask(bool ask, short index, const unsigned char* p1, const unsigned char* p2) {
    if (!ask) return true;
    PlatformMessage message;
    message.listId = kInvitesStrings;
    message.index = index;
    message.text = Chars(CPString(kInvitesStrings, index));
    ReplaceParam(message.text, "^1", Chars(p1));
    ReplaceParam(message.text, "^2", Chars(p2));
    return PlatformUI().YesNo(message);
}

// The open account of a file, or null.
VUVCompte* OpenCompte(const FSSpec& file) {
    VUVUserCompteServices* services = nullptr;
    if (!gContainer || !gContainer->GetCompte(file, &services)) return nullptr;
    return dynamic_cast<VUVCompte*>(services);
}

bool SameDevise(uint32_t a, uint32_t b) {
    return a == b;
}

// Digits only (an empty text counts as 0); false otherwise.
bool DigitsValue(const unsigned char* s, int from, int64_t* value) {
    int64_t v = 0;
    for (int i = from; i <= s[0]; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        if (v > 1000000000000LL) return false;
        v = v * 10 + (s[i] - '0');
    }
    *value = v;
    return true;
}

} // namespace

// ---- cheque numbers

bool VUVCompte::GetNextNoCheque(short chequierId, unsigned char* noCheque) {
    VUVCompteChequiersSet* books = GetChequiers();
    Chequier book;
    if (chequierId == 0 || !books || !books->ReadResource(chequierId, &book)) return false;
    std::string text;
    if (book.next <= book.number) {
        char digits[32];
        std::snprintf(digits, sizeof digits, "%07lld", (long long)book.first + book.next - 1);
        text = digits;
    } else {
        text = Chars(CPString(kVUVComptePrefsNameStrings, kNoChequeEpuiseIndex));
    }
    // The prefix takes the place of the leading characters.
    const size_t prefixLength = std::min<size_t>(book.prefix[0], 6);
    if (text.size() < prefixLength) text.resize(prefixLength, ' ');
    text.replace(0, prefixLength, reinterpret_cast<const char*>(book.prefix + 1), prefixLength);
    if (text.size() > 7) text.resize(7);
    noCheque[0] = uint8_t(text.size());
    std::memcpy(noCheque + 1, text.data(), text.size());
    return true;
}

bool VUVCompte::GetNextNoCheque(short modeId, short* chequierId, unsigned char* noCheque, short) {
    VUVCompteModesSet* modes = GetModes();
    Mode mode;
    if (modeId == 0 || !modes || !modes->ReadResource(modeId, &mode)) return false;
    // A mode without a fixed book has the user choose one, when it asks for one.
    short book = mode.chequierID;
    if (book == 0) {
        if (!mode.askForChequier) return false;
        const auto choose = gDocumentHooks.compte.chooseChequier;
        if (!choose || !choose(this, true, &book, nullptr, nullptr, nullptr)) return false;
    }
    *chequierId = book;
    return GetNextNoCheque(book, noCheque);
}

bool VUVCompte::GetNoChequeIndex(short chequierId, const unsigned char* noCheque, short* index) {
    VUVCompteChequiersSet* books = GetChequiers();
    Chequier book;
    if (chequierId == 0 || !books || !books->ReadResource(chequierId, &book)) return false;
    int64_t v = 0;
    if (!DigitsValue(noCheque, book.prefix[0] + 1, &v)) return false;
    if (v < book.first || v >= int64_t(book.first) + book.number) return false;
    if (index) *index = short(v - book.first + 1);
    return true;
}

bool VUVCompte::MarkNoCheque(short chequierId, const unsigned char* noCheque) {
    short index = 0;
    if (!GetNoChequeIndex(chequierId, noCheque, &index)) return false;
    VUVCompteChequiersSet* books = GetChequiers();
    Chequier book;
    books->GetResource(chequierId, &book);
    book.next = int16_t(index + 1);
    if (book.next > book.number) {
        Str255 name;
        books->GetResourceName(chequierId, name);
        if (Ask(true, kChequierEpuiseIndex, name, nullptr) && books->EditResource(name, &book))
            books->SetResourceName(chequierId, name);
    }
    books->SetResource(chequierId, book);
    return true;
}

void VUVCompte::UnmarkNoCheque(short, const unsigned char*) {}

bool VUVCompte::UpdateChequier(short chequierId, const unsigned char* noCheque) {
    VUVCompteChequiersSet* books = GetChequiers();
    Chequier book;
    if (chequierId == 0 || !books || !books->ReadResource(chequierId, &book)) return false;
    int64_t v = 0;
    if (!DigitsValue(noCheque, book.prefix[0] + 1, &v) || v > INT32_MAX) return false;
    book.first = int32_t(v);
    book.next = 2;
    Str255 name;
    books->GetResourceName(chequierId, name);
    if (!books->EditResource(name, &book)) return false;
    books->SetResource(chequierId, book);
    return true;
}

bool VUVCompte::NoChequeIsUsed(const unsigned char* noCheque, int32_t* opId, int32_t skipId) {
    Operation op;
    int32_t id = 0;
    for (bool more = GetFirstOperation(op, id); more; more = GetNextOperation(op, id)) {
        if (skipId != 0 && id == skipId) continue;
        if (CPEqualString(op.noCheque, noCheque, true)) {
            if (opId) *opId = id;
            return true;
        }
    }
    return false;
}

// ---- transfer targets

bool VUVCompte::GetVirementTarget(short* targetId, short, bool ask) {
    *targetId = 0;
    if (!ask) return false;
    // The chooser opens where the group's list dialogs were last left.
    VUVUserPreferences* group = VUVGetUserPreferences();
    const auto choose = gDocumentHooks.compte.chooseVirement;
    return choose && choose(this, false, targetId, nullptr, nullptr, group ? group->GetEnumerationPos() : nullptr);
}

bool VUVCompte::GetVirementTarget(short modeId, short* targetId, short position, bool ask) {
    VUVCompteModesSet* modes = GetModes();
    Mode mode;
    if (modeId == 0 || !modes || !modes->ReadResource(modeId, &mode)) return false;
    if (!mode.askForVirement) {
        if (mode.virementID == 0) return false;
        VUVCompteTargetsSet* targets = GetTargets();
        if (targets && targets->ResourceExists(mode.virementID)) {
            *targetId = mode.virementID;
            return true;
        }
    }
    return GetVirementTarget(targetId, position, ask);
}

bool VUVCompte::AddCompteTarget(const FSSpec& file, const unsigned char* name, short* newId,
                                CompteTarget& target) {
    VUVCompteTargetsSet* targets = GetTargets();
    CPResourceStorage* storage = GetResourceStorage();
    if (!targets || !storage) return false;
    FSSpec document;
    GetAliasRelativeFileSpec(&document);
    short aliasId = 0;
    if (!CPMakeAliasResource(&document, file, *storage, &aliasId)) return false;
    target.aliasID = aliasId;
    const short id = targets->GetUniqueID();
    Str255 copy;
    CPStrCopy(name, copy);
    targets->AddResource(id, copy, target, nullptr);
    *newId = id;
    return true;
}

bool VUVCompte::CompteTargetToCompteId(const CompteTarget& target, const unsigned char* name, FSSpec* file,
                                       bool mayAsk) {
    CPResourceStorage* storage = GetResourceStorage();
    if (!storage) return false;
    std::string prompt = Chars(CPString(kEnsemblesStrings, kLocateCompteIndex));
    ReplaceParam(prompt, "^1", Chars(name));
    CPString text(prompt.c_str());
    FSSpec document;
    GetAliasRelativeFileSpec(&document);
    const uint32_t types[] = {kCompteFileType};
    return CPResolveAliasResource(*storage, target.aliasID, mayAsk, text, types, 1, &document, file);
}

// ---- keys

namespace {
int16_t sVirementCounter = 0;
} // namespace

uint32_t VUVCompte::GetNewVirementKey() {
    ++sVirementCounter;
    const int32_t remainder = sVirementCounter % 100; // takes the counter's sign
    return PlatformTickCount() * 100u + uint32_t(remainder);
}

bool VUVCompte::FindTargetOperation(uint32_t key, int32_t* id, Operation* op) {
    if (key == 0) return false;
    Operation o;
    int32_t i = 0;
    for (bool more = GetFirstOperation(o, i); more; more = GetNextOperation(o, i)) {
        if (o.virementTargetKey != key) continue;
        *id = i;
        *op = o;
        return true;
    }
    return false;
}

namespace {

// A key already carried by an operation, as source or as counterpart.
bool KeyIsUsed(VUVCompte& compte, uint32_t key) {
    Operation op;
    int32_t id = 0;
    for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id))
        if (op.virementKey == key || op.virementTargetKey == key) return true;
    return false;
}

// The tick count restarts with the program and the counter wraps: a key is drawn
// again until neither account knows it, so a counterpart found by key is always ours.
uint32_t NewUniqueKey(VUVCompte& compte, VUVCompte* target) {
    for (;;) {
        const uint32_t key = compte.GetNewVirementKey();
        if (key != 0 && !KeyIsUsed(compte, key) && !(target && KeyIsUsed(*target, key))) return key;
    }
}

} // namespace

// ---- keeping the counterpart in step

bool VUVCompte::HandleOperationVirement(int32_t opId, Operation& op, bool reverse, bool commit, bool ask,
                                        bool mayLocate) {
    VUVCompteTargetsSet* targets = GetTargets();
    if (op.virementId == 0 || !targets || !targets->ResourceExists(op.virementId)) return false;
    CompteTarget target;
    targets->GetResource(op.virementId, &target);
    Str255 targetName;
    targets->GetResourceName(op.virementId, targetName);
    FSSpec file;
    if (!CompteTargetToCompteId(target, targetName, &file, mayLocate)) return false;
    VUVCompte* other = OpenCompte(file);

    if (other) {
        Str255 otherName;
        other->GetName(otherName);
        Operation counterpart;
        int32_t counterpartId = 0;
        if (op.virementKey != 0 && other->FindTargetOperation(op.virementKey, &counterpartId, &counterpart)) {
            if (commit) {
                if (counterpart.status != kOpPrevu) return false;
                if (!Ask(ask, kCommitIndex, op.libelle, otherName)) return false;
                counterpart.status = kOpEngage;
                other->ModifyOperation(counterpartId, counterpart);
                return false;
            }
            if (!Ask(ask, kUpdateIndex, op.libelle, otherName)) return false;
            other->UpdateTargetOperation(*this, op, counterpart, reverse);
            other->ModifyOperation(counterpartId, counterpart);
            return false;
        }
        if (!Ask(ask, kCreateIndex, op.libelle, otherName)) return false;
        const uint32_t entryKey = op.virementKey;
        counterpart = Operation(other, false);
        other->CreateTargetOperation(*this, op, counterpart, reverse);
        if (op.virementKey == 0) op.virementKey = NewUniqueKey(*this, other);
        counterpart.virementTargetKey = op.virementKey;
        if (SameDevise(counterpart.deviseOrigine, other->GetCompteDevise())) {
            counterpart.deviseOrigine = 0;
            counterpart.montantOrigine = 0;
        }
        try {
            other->AddOperation(counterpart, &counterpartId, false);
        } catch (...) {
            // Any failure: what was begun is undone, then the failure goes on.
            op.virementKey = entryKey;
            throw;
        }
        // A counterpart without all its splits would be found by key next time and
        // never completed: it goes when a split cannot be added.
        try {
            SousOperation line;
            int32_t lineId = 0;
            for (bool more = GetFirstSousOperation(op, &line, &lineId); more;
                 more = GetNextSousOperation(op, &line, &lineId)) {
                other->GetOperation(counterpartId, &counterpart);
                SousOperation copy(counterpart);
                other->CreateTargetSousOperation(*this, line, copy, reverse);
                if (SameDevise(copy.deviseOrigine, other->GetCompteDevise())) {
                    copy.deviseOrigine = 0;
                    copy.montantOrigine = 0;
                }
                int32_t copyId = 0;
                other->AddSousOperation(counterpartId, copy, &copyId);
            }
        } catch (...) {
            // Any failure: what was begun is undone, then the failure goes on.
            op.virementKey = entryKey;
            try {
                other->DeleteOperation(counterpartId);
            } catch (...) {
                // Undoing after a failure: the first failure is the one passed on.
            }
            throw;
        }
        return true;
    }

    // The other account is closed: an event waits in its file.
    if (op.virementKey != 0) {
        if (!commit) {
            if (Ask(ask, kClosedUpdateIndex, nullptr, targetName))
                PostVirementUpdateEventToCompte(file, opId, op, reverse);
        } else if (Ask(ask, kClosedCommitIndex, nullptr, targetName)) {
            PostVirementConvertEventToCompte(file, op, reverse);
        }
        return false;
    }
    if (!Ask(ask, kClosedCreateIndex, nullptr, targetName)) return false;
    op.virementKey = NewUniqueKey(*this, nullptr);
    try {
        PostVirementCreateEventToCompte(file, opId, op, reverse);
    } catch (...) {
        // Any failure: what was begun is undone, then the failure goes on.
        op.virementKey = 0;
        throw;
    }
    return true;
}

void VUVCompte::KillOperationVirement(Operation& op, bool ask) {
    VUVCompteTargetsSet* targets = GetTargets();
    if (op.virementId == 0 || op.virementKey == 0 || !targets || !targets->ResourceExists(op.virementId))
        return;
    CompteTarget target;
    targets->GetResource(op.virementId, &target);
    Str255 targetName;
    targets->GetResourceName(op.virementId, targetName);
    FSSpec file;
    if (!CompteTargetToCompteId(target, targetName, &file, false)) return;
    if (VUVCompte* other = OpenCompte(file)) {
        Operation counterpart;
        int32_t counterpartId = 0;
        if (!other->FindTargetOperation(op.virementKey, &counterpartId, &counterpart)) return;
        Str255 otherName;
        other->GetName(otherName);
        if (Ask(ask, kKillIndex, op.libelle, otherName)) other->DeleteOperation(counterpartId);
        return;
    }
    if (Ask(ask, kClosedKillIndex, nullptr, targetName)) PostVirementKillEventToCompte(file, op);
}

// ---- the counterpart

bool VUVCompte::CreateTargetOperation(VUVCompte& source, const Operation& sourceOp, Operation& op,
                                      bool reverse) {
    const Operation copy = sourceOp;
    ConvertVirementToOperation(copy, op, source.GetCompteDevise());
    if (reverse) {
        op.montant = -op.montant;
        op.montantTva = -op.montantTva;
        op.montantOrigine = -op.montantOrigine;
    }
    op.mode = source.CompteToCompteMode(op.mode, *this, true);
    op.categorie = source.CompteToCompteCategorie(op.categorie, *this, true);
    op.affectation = source.CompteToCompteAffectation(op.affectation, *this, true);
    op.tva = source.CompteToCompteTauxTVA(op.tva, *this, true);
    op.tiers = source.CompteToCompteTiers(op.tiers, *this, true);
    op.affaire = source.CompteToCompteAffaire(op.affaire, *this, true);
    return true;
}

bool VUVCompte::UpdateTargetOperation(VUVCompte& source, const Operation& sourceOp, Operation& op,
                                      bool reverse) {
    // The counterpart's reconciliation is its own.
    const OpStatus before = op.status;
    CreateTargetOperation(source, sourceOp, op, reverse);
    if (sourceOp.status != kOpPointe && before == kOpPointe) op.status = kOpPointe;
    if (sourceOp.status == kOpPointe && before != kOpPointe) op.status = before;
    return true;
}

bool VUVCompte::CreateTargetSousOperation(VUVCompte& source, const SousOperation& sourceSousOp,
                                          SousOperation& sousOp, bool reverse) {
    const SousOperation copy = sourceSousOp;
    ConvertVirementToSousOperation(copy, sousOp, source.GetCompteDevise());
    if (reverse) {
        sousOp.montant = -sousOp.montant;
        sousOp.montantTva = -sousOp.montantTva;
    }
    sousOp.categorie = source.CompteToCompteCategorie(sousOp.categorie, *this, true);
    sousOp.affectation = source.CompteToCompteAffectation(sousOp.affectation, *this, true);
    sousOp.tva = source.CompteToCompteTauxTVA(sousOp.tva, *this, true);
    sousOp.tiers = source.CompteToCompteTiers(sousOp.tiers, *this, true);
    sousOp.affaire = source.CompteToCompteAffaire(sousOp.affaire, *this, true);
    return true;
}

namespace {

// An amount of the source currency in the receiving account's, through the group's
// reference currency; copied when the currencies agree or there is no group.
double ConvertAmount(double amount, uint32_t from, uint32_t to) {
    VUVUserPreferences* group = VUVGetUserPreferences();
    if (SameDevise(from, to) || !group) return amount;
    return group->MontantToDevise(to, group->DeviseToMontant(from, amount));
}

template <class S> void CopyLabel(const S& source, unsigned char* libelle) {
    CPStrCopy(source.libelle, libelle, 99);
}

} // namespace

void VUVCompte::ConvertVirementToOperation(const Operation& source, Operation& op, uint32_t sourceDevise) {
    const uint32_t cur = GetCompteDevise();
    CopyLabel(source, op.libelle);
    op.deviseOrigine = 0;
    op.montantOrigine = 0;
    if (source.deviseOrigine != 0 && !SameDevise(source.deviseOrigine, cur)) {
        op.deviseOrigine = source.deviseOrigine;
        op.montantOrigine = source.montantOrigine;
    } else if (sourceDevise != 0 && !SameDevise(sourceDevise, cur)) {
        op.deviseOrigine = sourceDevise;
        op.montantOrigine = source.montant;
    }
    op.montant = ConvertAmount(source.montant, sourceDevise, cur);
    op.montantTva = ConvertAmount(source.montantTva, sourceDevise, cur);
    op.date = source.date;
    op.fictive = source.fictive;
    op.mode = source.mode;
    op.categorie = source.categorie;
    op.affectation = source.affectation;
    op.mois = source.mois;
    op.datePointe = source.datePointe;
    op.tva = source.tva;
    op.affaire = source.affaire;
    op.tiers = source.tiers;
    std::memcpy(op.noPiece, source.noPiece, sizeof op.noPiece);
    if (GetType() == 5 && (source.status == kOpEngage || source.status == kOpPointe))
        op.status = kOpPointe;
    else
        op.status = source.status == kOpPointe ? OpStatus(kOpEngage) : source.status;
    op.isATitre = 0;
    op.automatique = 0;
    op.facture = 0;
}

namespace {

// A counterpart line from an operation or a line of the other account, in this
// account's currency, keeping the amount as it was there.
template <class S>
void FillVirementLine(const S& source, SousOperation& sousOp, uint32_t sourceDevise, uint32_t devise) {
    CopyLabel(source, sousOp.libelle);
    sousOp.montantOrigine = source.montant;
    sousOp.deviseOrigine = sourceDevise;
    sousOp.montant = ConvertAmount(source.montant, sourceDevise, devise);
    sousOp.montantTva = ConvertAmount(source.montantTva, sourceDevise, devise);
    sousOp.categorie = source.categorie;
    sousOp.affectation = source.affectation;
    sousOp.mois = source.mois;
    sousOp.tva = source.tva;
    sousOp.affaire = source.affaire;
    sousOp.tiers = source.tiers;
}

} // namespace

void VUVCompte::ConvertVirementToSousOperation(const Operation& source, SousOperation& sousOp,
                                               uint32_t sourceDevise) {
    FillVirementLine(source, sousOp, sourceDevise, GetCompteDevise());
}

void VUVCompte::ConvertVirementToSousOperation(const SousOperation& source, SousOperation& sousOp,
                                               uint32_t sourceDevise) {
    FillVirementLine(source, sousOp, sourceDevise, GetCompteDevise());
}

// ---- events of a closed account: record 1 is the source operation, each further
// record one of its split lines, as text lines over the whole operation table. The
// amounts travel in the group's reference currency.

namespace {

CPImExStructure EventColumns() {
    static const VUVOpDataStructure kTable(nullptr);
    std::vector<int16_t> columns;
    for (int16_t c = 1; c <= kTable.GetNbOfProperties(); ++c)
        columns.push_back(c);
    return CPImExStructure(&kTable, columns, false);
}

double ToReference(uint32_t devise, double amount) {
    VUVUserPreferences* group = VUVGetUserPreferences();
    return group ? group->DeviseToMontant(devise, amount) : amount;
}

} // namespace

bool VUVCompte::ConvertVirementToEvent(int32_t, Operation& op, bool reverse, CPStream& stream) {
    stream.SetMarker(0, kCPFromStart);
    stream.SetLength(0);
    const CPImExStructure columns = EventColumns();
    CPTabCrStream fields(stream);
    const uint32_t devise = GetCompteDevise();
    Operation copy = op;
    if (reverse) {
        copy.montant = -copy.montant;
        copy.montantTva = -copy.montantTva;
        copy.montantOrigine = -copy.montantOrigine;
    }
    copy.montant = ToReference(devise, copy.montant);
    copy.montantTva = ToReference(devise, copy.montantTva);
    if (!WriteOperation(copy, columns, fields)) return true;
    SousOperation line;
    int32_t lineId = 0;
    for (bool more = GetFirstSousOperation(op, &line, &lineId); more;
         more = GetNextSousOperation(op, &line, &lineId)) {
        SousOperation lineCopy = line;
        if (reverse) {
            lineCopy.montant = -lineCopy.montant;
            lineCopy.montantTva = -lineCopy.montantTva;
        }
        lineCopy.montant = ToReference(devise, lineCopy.montant);
        lineCopy.montantTva = ToReference(devise, lineCopy.montantTva);
        WriteSousOperation(lineCopy, columns, fields);
    }
    return true;
}

namespace {

// Record n of an event's text, read into op through the operation table; a value that
// does not read is left out. The split count stays the receiving operation's own: its
// lines are added one by one.
bool ReadEventRecord(VUVCompte& compte, CPTabCrStream& fields, int32_t n, Operation& read) {
    if (!fields.GoToRecord(n)) return false;
    const CPImExStructure columns = EventColumns();
    VUVOpDataStructure table(&compte);
    bool end = false;
    for (int16_t c = 1; c <= columns.GetNbOfRubriques() && !end; ++c) {
        Str255 text = {};
        const bool endOfData = fields.ReadField(text, &end);
        Str255 name = {};
        bool used = false;
        columns.GetRubrique(c, name, used);
        int16_t index = 0;
        if (name[0] != 0 && table.FindPropertyIndex(name, index) && index != 23) {
            try {
                CPString value(text);
                table.SetProperty(&read, index, value);
            } catch (const CPException&) {
                // A value that does not read is left out.
            } catch (short) {
                // Property tables refuse a text they cannot read with a bare code.
            }
        }
        if (endOfData) break;
    }
    return true;
}

} // namespace

bool VUVCompte::ConvertEventToVirement(CPStream& stream, Operation& op) {
    stream.SetMarker(0, kCPFromStart);
    if (stream.GetLength() <= 0) return false;
    CPTabCrStream fields(stream);
    Operation read(this, false);
    if (!ReadEventRecord(*this, fields, 1, read)) return false;
    VUVUserPreferences* group = VUVGetUserPreferences();
    ConvertVirementToOperation(read, op, group ? group->GetDeviseRef() : GetCompteDevise());
    return true;
}

void VUVCompte::AddEventSousOperations(CPStream& stream, int32_t opId, const Operation& op) {
    stream.SetMarker(0, kCPFromStart);
    if (stream.GetLength() <= 0) return;
    CPTabCrStream fields(stream);
    const int32_t records = fields.GetNbOfRecords(true);
    VUVUserPreferences* group = VUVGetUserPreferences();
    const uint32_t reference = group ? group->GetDeviseRef() : GetCompteDevise();
    for (int32_t n = 2; n <= records; ++n) {
        Operation read(this, false);
        if (!ReadEventRecord(*this, fields, n, read)) break;
        SousOperation line(op);
        ConvertVirementToSousOperation(read, line, reference);
        int32_t lineId = 0;
        AddSousOperation(opId, line, &lineId);
    }
}
