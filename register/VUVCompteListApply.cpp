#include "register/VUVCompteListApply.h"

#include "account/VUVCompte.h"
#include "core/CPDates.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "platform/UserInteraction.h"
#include "records/VUVCompteReferenceSets.h"
#include "register/VUVCompteList.h"
#include "register/VUVCompteListPointer.h"
#include "register/VUVDialogLoop.h"
#include "register/VUVEntryDialogItems.h"
#include "ui/CPDialogPopUpItem.h"
#include "ui/CPDialogTextItem.h"
#include "ui/CPDialogs.h"
#include "ui/CPResourceSetDialogItems.h"

#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace {

enum : short { kUndoList = 409, kUndoIndex = 3, kRedoIndex = 2 };
enum : short { kInvitesList = 353, kRecomputeTvaIndex = 43, kTooLongIndex = 102 };
enum : short { kTvaMenu = 13, kMonthMenu = 14, kModeMenu = 15, kCategoryMenu = 16, kSideMenu = 17,
               kStatusMenu = 18, kVirementMenu = 55, kTiersMenu = 58, kAffaireMenu = 59, kAffectationMenu = 70 };
// What an operation's label and statement number hold.
constexpr short kLibelleLength = short(sizeof(Libelle) - 1);
constexpr short kReleveLength = short(sizeof(Releve) - 1);

std::string Chars(const unsigned char* s) {
    return s ? std::string(reinterpret_cast<const char*>(s + 1), s[0]) : std::string();
}

PlatformMessage Message(short list, short index) {
    return CPListMessage(list, index);
}

// An income keeps its amounts' magnitude, an expense takes it negative.
double Signed(double value, MontantType type) {
    return type == kMontantCredit ? std::fabs(value) : -std::fabs(value);
}

bool SameText(const unsigned char* a, const unsigned char* b) {
    return CPEqualString(a, b, false);
}

} // namespace

// A text the record cannot hold whole is refused, not cut behind the user's back. (A
// field of the dialog's items, so outside the file's unnamed namespace.)
class VUVApplyTextItem : public CPDialogTextItem {
public:
    VUVApplyTextItem(CPDialog* dialog, short item, const unsigned char* text, short maxLength)
        : CPDialogTextItem(dialog, item, text, false, maxLength) {}
    bool IsValid(unsigned char* message) override {
        if (RawText().size() <= size_t(mMaxLength)) return CPDialogTextItem::IsValid(message);
        std::string text = Chars(CPString(kInvitesList, kTooLongIndex));
        const std::string count = std::to_string(mMaxLength);
        if (const size_t at = text.find("^1"); at != std::string::npos) text.replace(at, 2, count);
        if (text.size() > 255) text.resize(255);
        message[0] = uint8_t(text.size());
        std::memcpy(message + 1, text.data(), text.size());
        return false;
    }
};

namespace {

// The record numbers of the lines' operations and splits, the account walked once for
// the operations and each operation with split lines once for its splits.
class LineIndex {
public:
    LineIndex(VUVCompte& compte, const CPArray_T<ListDataItem>& lines) : mCompte(compte) {
        std::unordered_set<OpRefnum> wanted;
        for (uint32_t n = 1; n <= lines.GetNumItems(); ++n) {
            ListDataItem item;
            lines.GetArrayItem(n, &item);
            if (item.type == kVUVListOperationItem) wanted.insert(OpRefnum(item.data.op.op));
            if (item.type == kVUVListSousOperationItem) wanted.insert(OpRefnum(item.data.sousOp.op));
        }
        if (wanted.empty()) return;
        mOperations.reserve(wanted.size());
        Operation op;
        int32_t id = 0;
        for (bool more = compte.GetFirstOperation(op, id); more && mOperations.size() < wanted.size();
             more = compte.GetNextOperation(op, id))
            if (wanted.count(OpRefnum(op.header.dataID))) mOperations.emplace(OpRefnum(op.header.dataID), id);
    }

    bool FindOperation(OpRefnum number, Operation* op, int32_t* id) {
        const auto found = mOperations.find(number);
        if (found == mOperations.end()) return false;
        *id = found->second;
        mCompte.GetOperation(*id, op);
        return !op->header.deleted;
    }

    bool FindSplit(OpRefnum opNumber, DataID number, int32_t* opId, SousOperation* sousOp, int32_t* id) {
        Operation op;
        if (!FindOperation(opNumber, &op, opId)) return false;
        if (mSplitsRead.insert(opNumber).second) {
            SousOperation line;
            int32_t lineId = 0;
            for (bool more = mCompte.GetFirstSousOperation(op, &line, &lineId); more;
                 more = mCompte.GetNextSousOperation(op, &line, &lineId))
                mSplits.emplace(Key(opNumber, line.header.dataID), lineId);
        }
        const auto found = mSplits.find(Key(opNumber, number));
        if (found == mSplits.end()) return false;
        *id = found->second;
        mCompte.GetSousOperation(*id, sousOp);
        return !sousOp->header.deleted;
    }

private:
    static uint64_t Key(OpRefnum op, DataID split) { return (uint64_t(op) << 32) | uint32_t(split); }

    VUVCompte& mCompte;
    std::unordered_map<OpRefnum, int32_t> mOperations;
    std::unordered_set<OpRefnum> mSplitsRead;
    std::unordered_map<uint64_t, int32_t> mSplits;
};

// A flag stays on while every line has the record's value.
template <class Value, class Line> void KeepIfSame(Boolean& flag, Value value, Line line) {
    if (flag && !(value == line)) flag = 0;
}

// What an operation line and a split line both give: the first line sets it, each later
// one keeps its flags.
template <class Line>
void TakeShared(ApplyRecord& r, const unsigned char* libelle, MontantType debCred, const Line& line) {
    CPStrCopy(libelle, r.libelle);
    r.debCred = debCred;
    r.categorie = line.categorie;
    r.affectation = line.affectation;
    r.mois = line.mois;
    r.tiers = line.tiers;
    r.affaire = line.affaire;
}

template <class Line>
void KeepShared(ApplyRecord& r, const unsigned char* libelle, MontantType debCred, const Line& line) {
    if (r.hasLibelle && !SameText(r.libelle, libelle)) r.hasLibelle = 0;
    KeepIfSame(r.hasDebCred, r.debCred, debCred);
    KeepIfSame(r.hasTva, r.tva, line.tva);
    KeepIfSame(r.hasCategorie, r.categorie, line.categorie);
    KeepIfSame(r.hasAffectation, r.affectation, line.affectation);
    KeepIfSame(r.hasMois, r.mois, line.mois);
    KeepIfSame(r.hasTiers, r.tiers, line.tiers);
    KeepIfSame(r.hasAffaire, r.affaire, line.affaire);
}

// The record's values of those fields written into the line, each where its flag is on.
template <class Line> void PutShared(const ApplyRecord& r, Line& line) {
    if (r.hasDebCred) {
        line.montant = Signed(line.montant, r.debCred);
        line.montantTva = Signed(line.montantTva, r.debCred);
        line.montantOrigine = Signed(line.montantOrigine, r.debCred);
    }
    if (r.hasLibelle) CPSetFieldText(line.libelle, sizeof line.libelle, r.libelle);
    if (r.hasTva) line.tva = r.tva;
    if (r.hasCategorie) line.categorie = r.categorie;
    if (r.hasAffectation) line.affectation = r.affectation;
    if (r.hasMois) line.mois = r.mois;
    if (r.hasTiers) line.tiers = r.tiers;
    if (r.hasAffaire) line.affaire = r.affaire;
}

} // namespace

// ---- gathering

bool VUVCompteList::GetApplyRecord(const CPArray_T<ListDataItem>& lines, ApplyRecord& r) {
    VUVCompte& compte = GetCompte();
    LineIndex index(compte, lines);
    bool first = true;
    for (uint32_t n = 1; n <= lines.GetNumItems(); ++n) {
        ListDataItem item;
        lines.GetArrayItem(n, &item);
        Str255 libelle;
        if (item.type == kVUVListOperationItem) {
            Operation op;
            int32_t id = 0;
            if (!index.FindOperation(OpRefnum(item.data.op.op), &op, &id)) continue;
            CPGetFieldText(op.libelle, sizeof op.libelle, libelle);
            Str255 releve;
            CPGetFieldText(op.releve, sizeof op.releve, releve);
            const MontantType debCred = op.montant >= 0 ? kMontantCredit : kMontantDebit;
            if (first) {
                first = false;
                r.hasLibelle = r.hasDebCred = r.hasStatus = r.hasMode = r.hasTva = r.hasDate = r.hasDatePointe =
                    r.hasReleve = r.hasCategorie = r.hasAffectation = r.hasMois = r.hasTiers = r.hasAffaire = 1;
                TakeShared(r, libelle, debCred, op);
                r.status = op.status;
                r.mode = op.mode;
                r.tva = op.tva;
                r.date = op.date;
                r.datePointe = op.datePointe;
                CPSetFieldText(r.releve, sizeof r.releve, releve);
                r.hasVirement = op.virementId != 0;
                r.virement = op.virementId;
                continue;
            }
            KeepShared(r, libelle, debCred, op);
            Str255 ours;
            CPGetFieldText(r.releve, sizeof r.releve, ours);
            if (r.hasReleve && !SameText(ours, releve)) r.hasReleve = 0;
            KeepIfSame(r.hasStatus, r.status, op.status);
            KeepIfSame(r.hasMode, r.mode, op.mode);
            KeepIfSame(r.hasDate, r.date, op.date);
            KeepIfSame(r.hasDatePointe, r.datePointe, op.datePointe);
            KeepIfSame(r.hasVirement, r.virement, op.virementId);
        } else if (item.type == kVUVListSousOperationItem) {
            SousOperation sousOp;
            int32_t opId = 0, id = 0;
            if (!index.FindSplit(OpRefnum(item.data.sousOp.op), item.data.sousOp.sousOp, &opId, &sousOp, &id))
                continue;
            CPGetFieldText(sousOp.libelle, sizeof sousOp.libelle, libelle);
            const MontantType debCred = sousOp.montant >= 0 ? kMontantCredit : kMontantDebit;
            if (first) {
                // A split has no status, mode, VAT flag of its own here, dates, statement
                // or transfer: those stay off.
                first = false;
                r.hasLibelle = r.hasDebCred = r.hasCategorie = r.hasAffectation = r.hasMois = r.hasTiers =
                    r.hasAffaire = 1;
                r.hasStatus = r.hasMode = r.hasTva = r.hasDate = r.hasDatePointe = r.hasReleve = r.hasVirement = 0;
                TakeShared(r, libelle, debCred, sousOp);
                continue;
            }
            KeepShared(r, libelle, debCred, sousOp);
        }
    }
    return !first;
}

void VUVCompteList::DoApplyRecordAction(ApplyRecord& record) {
    GetActionHandler().PostToDoAction(new VUVCompteListApplyRecordAction(*this, record));
}

// ---- applying

VUVCompteListApplyAction::VUVCompteListApplyAction(VUVCompteList& list)
    : VUVCompteListAction(kUndoList, kUndoIndex, kUndoList, kRedoIndex, list) {}

bool VUVCompteListApplyAction::Apply(const ApplyRecord& r) {
    if (mSelection.GetNumItems() == 0) return false;
    const bool recompute = r.hasTva && PlatformUI().YesNo(Message(kInvitesList, kRecomputeTvaIndex));
    const auto tvaOf = [&](double montant) { return r.tva != 0 ? mCompte.CalculateTVA(montant, r.tva, false) : 0.0; };
    LineIndex index(mCompte, mSelection);
    VUVStackCompteLoad load(mCompte);
    bool changed = false;
    for (uint32_t n = 1; n <= mSelection.GetNumItems(); ++n) {
        ListDataItem item;
        mSelection.GetArrayItem(n, &item);
        if (item.type == kVUVListSousOperationItem) {
            SousOperation old;
            int32_t opId = 0, id = 0;
            if (!index.FindSplit(OpRefnum(item.data.sousOp.op), item.data.sousOp.sousOp, &opId, &old, &id)) continue;
            SousOperation s = old;
            PutShared(r, s);
            if (recompute) s.montantTva = tvaOf(s.montant);
            if (std::memcmp(&s, &old, sizeof s) == 0) continue;
            ModifySousOperation(opId, s, id, false);
            changed = true;
        } else if (item.type == kVUVListOperationItem) {
            Operation old;
            int32_t id = 0;
            if (!index.FindOperation(OpRefnum(item.data.op.op), &old, &id)) continue;
            Operation op = old;
            PutShared(r, op);
            if (r.hasStatus) op.status = r.status;
            if (r.hasMode) op.mode = r.mode;
            if (r.hasDate) op.date = r.date;
            if (r.hasDatePointe) op.datePointe = r.datePointe;
            if (r.hasReleve) std::memcpy(op.releve, r.releve, sizeof op.releve);
            if (r.hasVirement) op.virementId = r.virement;
            if (recompute) op.montantTva = tvaOf(op.montant);
            if (std::memcmp(&op, &old, sizeof op) == 0) continue;
            // A change the account refuses leaves this one as it was; the others go on.
            if (!CanModifyOperation(old, op, true)) continue;
            ModifyOperation(id, op, true);
            changed = true;
            if (mCompte.HandleOperationVirement(id, op, true, false, true, true)) ModifyOperation(id, op, true);
        }
    }
    return changed;
}

VUVCompteListApplyDialogAction::VUVCompteListApplyDialogAction(VUVCompteList& list)
    : VUVCompteListApplyAction(list) {}

bool VUVCompteListApplyDialogAction::DoAction() {
    ApplyRecord record;
    if (!mList.GetApplyRecord(mSelection, record)) return false;
    if (!VUVCompteListApplyDialog::Edit(mCompte, record)) return false;
    return Apply(record);
}

VUVCompteListApplyRecordAction::VUVCompteListApplyRecordAction(VUVCompteList& list, const ApplyRecord& record)
    : VUVCompteListApplyAction(list), mRecord(record) {}

bool VUVCompteListApplyRecordAction::DoAction() {
    return Apply(mRecord);
}

// ---- the dialog

namespace {

// Each field's check box, its value item, and for a pop-up the combo behind it.
struct Field {
    short box;
    short value;
};
constexpr Field kTextFields[] = {{kApplyLibelleBox, kApplyLibelle},
                                 {kApplyDateBox, kApplyDate},
                                 {kApplyDatePointeBox, kApplyDatePointe},
                                 {kApplyReleveBox, kApplyReleve}};
constexpr Field kComboFields[] = {{kApplyDebCredBox, kApplyDebCred},         {kApplyStatusBox, kApplyStatus},
                                  {kApplyModeBox, kApplyMode},               {kApplyMoisBox, kApplyMois},
                                  {kApplyTvaBox, kApplyTva},                 {kApplyCategorieBox, kApplyCategorie},
                                  {kApplyAffectationBox, kApplyAffectation}, {kApplyTiersBox, kApplyTiers},
                                  {kApplyAffaireBox, kApplyAffaire},         {kApplyVirementBox, kApplyVirement}};

constexpr unsigned char kEmpty[] = {0};

std::string ItemString(CPDialog& dialog, short item) {
    std::string s;
    PlatformGetDialogItemText(dialog.GetDialog(), item, s);
    return s;
}

Point* ChooserPlace(Point& own) {
    VUVUserPreferences* group = VUVGetUserPreferences();
    PlatformPoint* place = group ? group->GetEnumerationPos() : nullptr;
    return place ? place : &own;
}

} // namespace

struct VUVCompteListApplyDialog::Items {
    Items(CPDialog* d, VUVCompte& compte, const ApplyRecord& r)
        : libelle(d, kApplyLibelle, r.hasLibelle ? r.libelle : kEmpty, kLibelleLength),
          date(d, kApplyDate, r.hasDate ? r.date : 0, false, false),
          datePointe(d, kApplyDatePointe, r.hasDatePointe ? r.datePointe : 0, false, false),
          releve(d, kApplyReleve, r.hasReleve ? ReleveText(r) : kEmpty, kReleveLength),
          debCred(d, kApplyDebCred, kApplyDebCred + 1, kSideMenu, r.hasDebCred ? short(r.debCred + 1) : 0,
                  ChooserPlace(own), false),
          status(d, kApplyStatus, kApplyStatus + 1, kStatusMenu, r.hasStatus ? short(r.status + 1) : 0,
                 ChooserPlace(own), false),
          mode(d, kApplyMode, kApplyMode + 1, kModeMenu, compte.GetModes(), r.hasMode ? r.mode : 0, false, false,
               false, false, ChooserPlace(own), false),
          mois(d, kApplyMois, kApplyMois + 1, kMonthMenu, r.hasMois ? r.mois : 0, ChooserPlace(own), false),
          tva(d, kApplyTva, kApplyTva + 1, kTvaMenu, compte.GetTVAs(), r.hasTva ? r.tva : 0, false, false, false,
              false, ChooserPlace(own), false),
          categorie(d, kApplyCategorie, kApplyCategorie + 1, kCategoryMenu, compte.GetCategories(),
                    r.hasCategorie ? r.categorie : 0, false, false, false, false, ChooserPlace(own), false),
          affectation(d, kApplyAffectation, kApplyAffectation + 1, kAffectationMenu, compte.GetAffectations(),
                      r.hasAffectation ? r.affectation : 0, false, false, false, false, ChooserPlace(own), false),
          tiers(d, kApplyTiers, kApplyTiers + 1, kTiersMenu, compte.GetTiers(), r.hasTiers ? r.tiers : 0, false,
                false, false, false, ChooserPlace(own), false),
          affaire(d, kApplyAffaire, kApplyAffaire + 1, kAffaireMenu, compte.GetAffaires(),
                  r.hasAffaire ? r.affaire : 0, false, false, false, false, ChooserPlace(own), false),
          virement(d, kApplyVirement, kApplyVirement + 1, kVirementMenu, compte.GetTargets(),
                   r.hasVirement ? r.virement : 0, false, false, false, false, ChooserPlace(own), false) {}

    const unsigned char* ReleveText(const ApplyRecord& r) {
        CPGetFieldText(r.releve, sizeof r.releve, releveText);
        return releveText;
    }

    CPDialogComboItem* ComboOf(short item) {
        switch (item) {
        case kApplyDebCred: return &debCred;
        case kApplyStatus: return &status;
        case kApplyMode: return &mode;
        case kApplyMois: return &mois;
        case kApplyTva: return &tva;
        case kApplyCategorie: return &categorie;
        case kApplyAffectation: return &affectation;
        case kApplyTiers: return &tiers;
        case kApplyAffaire: return &affaire;
        case kApplyVirement: return &virement;
        default: return nullptr;
        }
    }

    Point own{-1, -1}; // the choosers' place without a group; first, as the combos keep it
    Str255 releveText = {};
    VUVApplyTextItem libelle;
    CPDialogDateTextItem date, datePointe;
    VUVApplyTextItem releve;
    VUVDepRecComboItem debCred;
    VUVOpStatusComboItem status;
    CPResourceSetComboItem mode;
    CPMonthsComboItem mois;
    CPResourceSetComboItem tva, categorie, affectation, tiers, affaire, virement;
    // What each value item showed at the start, to tell what the user changed.
    std::unordered_map<short, std::string> texts;
    std::unordered_map<short, short> values;
};

VUVCompteListApplyDialog::VUVCompteListApplyDialog(VUVCompte& compte, ApplyRecord& record)
    : CPDialog(kVUVApplyDialogId, CPUpdateFilter), mRecord(record) {
    if (!GetDialog()) return;
    mItems = std::make_unique<Items>(this, compte, record);
    // Dates the 32-bit clock of the files can hold.
    for (CPDialogDateTextItem* date : {&mItems->date, &mItems->datePointe}) {
        date->SetDateMini(CPGetDate(1, 1, 1905));
        date->SetDateMaxi(CPGetDate(31, 12, 2039));
    }
    // Undefined pop-ups show no choice; the other pop-ups show the record's value.
    if (!record.hasMode) mItems->mode.SetUndefined(true);
    if (!record.hasTva) mItems->tva.SetUndefined(true);
    if (!record.hasCategorie) mItems->categorie.SetUndefined(true);
    if (!record.hasVirement) mItems->virement.SetUndefined(true);
    for (const Field& f : kTextFields) mItems->texts[f.value] = ItemString(*this, f.value);
    for (const Field& f : kComboFields) mItems->values[f.value] = mItems->ComboOf(f.value)->GetValue();
    for (const Field& f : kTextFields) Tick(f.box, false);
    for (const Field& f : kComboFields) Tick(f.box, false);
    SetFocusItem(kApplyLibelle);
}

VUVCompteListApplyDialog::~VUVCompteListApplyDialog() = default;

bool VUVCompteListApplyDialog::IsTicked(short box) {
    return CPDialogCheckBox(this, box).GetValue();
}

void VUVCompteListApplyDialog::Tick(short box, bool ticked) {
    CPDialogCheckBox(this, box).SetValue(ticked);
}

CPDialogTextItem& VUVCompteListApplyDialog::TextItem(short item) {
    switch (item) {
    case kApplyDate: return mItems->date;
    case kApplyDatePointe: return mItems->datePointe;
    case kApplyReleve: return mItems->releve;
    default: return mItems->libelle;
    }
}

CPDialogComboItem& VUVCompteListApplyDialog::Combo(short item) {
    CPDialogComboItem* combo = mItems->ComboOf(item);
    return combo ? *combo : mItems->debCred;
}

void VUVCompteListApplyDialog::ItemActed(short item) {
    if (!mItems) return;
    for (const Field& f : kTextFields)
        if (f.value == item && ItemString(*this, item) != mItems->texts[item]) Tick(f.box, true);
    // A pop-up's box says whether its choice moved; its text part counts as the pop-up.
    for (const Field& f : kComboFields)
        if (item == f.value || item == f.value + 1)
            Tick(f.box, mItems->ComboOf(f.value)->GetValue() != mItems->values[f.value]);
    Update();
}

void VUVCompteListApplyDialog::Update() {
    if (!mItems) return;
    for (const Field& f : kComboFields) {
        CPDialogComboItem& combo = *mItems->ComboOf(f.value);
        if (!IsTicked(f.box) || !combo.IsUndefined()) continue;
        // A record pop-up shows its first record; the others their first entry.
        if (auto* records = dynamic_cast<CPResourceSetComboItem*>(&combo)) {
            if (records->GetLastItem() >= records->GetFirstRecordEntry())
                records->CPDialogComboItem::SetValue(records->GetFirstRecordEntry());
        } else {
            combo.SetUndefined(false);
        }
    }
    mItems->date.SetNotEmpty(IsTicked(kApplyDateBox));
    mItems->datePointe.SetNotEmpty(IsTicked(kApplyDatePointeBox));
}

bool VUVCompteListApplyDialog::Store() {
    if (!mItems) return false;
    Update();
    if (!IsValidDialog()) return false;
    ApplyRecord r = mRecord;
    r.hasLibelle = IsTicked(kApplyLibelleBox);
    mItems->libelle.GetText(r.libelle);
    r.hasDate = IsTicked(kApplyDateBox);
    r.date = CPDate(mItems->date.GetDate());
    r.hasDatePointe = IsTicked(kApplyDatePointeBox);
    r.datePointe = CPDate(mItems->datePointe.GetDate());
    r.hasReleve = IsTicked(kApplyReleveBox);
    Str255 releve;
    mItems->releve.GetText(releve);
    CPSetFieldText(r.releve, sizeof r.releve, releve);
    r.hasDebCred = IsTicked(kApplyDebCredBox);
    r.debCred = MontantType(std::max<short>(0, short(mItems->debCred.GetValue() - 1)));
    r.hasStatus = IsTicked(kApplyStatusBox);
    r.status = OpStatus(std::max<short>(0, short(mItems->status.GetValue() - 1)));
    r.hasMode = IsTicked(kApplyModeBox);
    r.mode = mItems->mode.GetValue();
    r.hasMois = IsTicked(kApplyMoisBox);
    r.mois = std::max<short>(1, mItems->mois.GetValue());
    r.hasTva = IsTicked(kApplyTvaBox);
    r.tva = mItems->tva.GetValue();
    r.hasCategorie = IsTicked(kApplyCategorieBox);
    r.categorie = mItems->categorie.GetValue();
    r.hasAffectation = IsTicked(kApplyAffectationBox);
    r.affectation = mItems->affectation.GetValue();
    r.hasTiers = IsTicked(kApplyTiersBox);
    r.tiers = mItems->tiers.GetValue();
    r.hasAffaire = IsTicked(kApplyAffaireBox);
    r.affaire = mItems->affaire.GetValue();
    r.hasVirement = IsTicked(kApplyVirementBox);
    r.virement = mItems->virement.GetValue();
    mRecord = r;
    return true;
}

bool VUVCompteListApplyDialog::Run() {
    if (!GetDialog()) return false;
    VUVOperationDialogPlace position(*this);
    return VUVRunDialog(
        *this,
        [&] {
            for (const Field& f : kTextFields) ItemActed(f.value);
            return Store();
        },
        [&](short item) {
            if (VUVDefaultAction(*this, item)) return true;
            ItemActed(item);
            return false;
        },
        // Only a text leaves a mark when the focus moves on: a pop-up passed through
        // with Tab keeps the box the user set.
        [&](short item) {
            for (const Field& f : kTextFields)
                if (f.value == item) ItemActed(item);
        });
}

bool VUVCompteListApplyDialog::Edit(VUVCompte& compte, ApplyRecord& record) {
    VUVCompteListApplyDialog dialog(compte, record);
    return dialog.Run();
}
