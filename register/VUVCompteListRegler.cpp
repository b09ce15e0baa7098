#include "register/VUVCompteListRegler.h"

#include "account/VUVCompte.h"
#include "core/CPDates.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "platform/Clock.h"
#include "records/Categorie.h"
#include "records/VUVCompteReferenceSets.h"
#include "register/VUVCompteList.h"
#include "register/VUVCompteListPointer.h"
#include "register/VUVCompteListView.h"
#include "register/VUVDialogLoop.h"
#include "register/VUVOrdreVirement.h"
#include "core/CPException.h"
#include "platform/MacRoman.h"
#include "records/UserCompte.h"
#include "script/CPScriptHooks.h"
#include "script/mail/CPMailSender.h"
#include "script/mail/VUVSendMailForm.h"
#include "app/VUVContainer.h"
#include "app/VUVGlobalPreferences.h"
#include "ui/CPDialogTextItem.h"
#include "ui/CPDialogs.h"
#include "ui/CPResourceSetDialogItems.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unordered_set>

namespace {

constexpr double kTolerance = 0.0001;
constexpr uint32_t kCmdRegler = 3016;
enum : short { kUndoList = 409, kUndoIndex = 33, kRedoIndex = 32 };
enum : short { kSaisieStrings = 444, kTotalTitleIndex = 17, kChequeUsedConfirm = 18, kChequeUsedWarning = 19 };
enum : short { kInvites = 353, kUpdateChequierIndex = 92, kAfterPointageIndex = 93 };
enum : short { kRegistre = 438, kNoPartIndex = 17 };
enum : short { kModesMenu = 15 };
constexpr short kChequeLength = 7;
constexpr int kMaxSkippedNumbers = 10000;
constexpr uint32_t kOneDay = 86400;

std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

uint32_t Today() { return CPGetDate(); }

} // namespace

// ---- the dialog

VUVCompteListReglementDialog::VUVCompteListReglementDialog(VUVCompteList& list, uint32_t count, double total,
                                                           short mode, CPArray_T<ListDataItem>& selection)
    : CPDialog(kVUVReglementDialogId, CPUpdateFilter), mList(list), mCompte(list.GetCompte()),
      mSelection(selection), mTotal(total), mCount(count) {
    if (!GetDialog()) return;
    const VUVCompteListPrefs& prefs = *list.GetPrefs();
    const uint16_t decimals = VUVGroupDecimals();
    // "Règlement (total : -1 234,50)".
    VUVTitleWithTotal(*this, total);
    Str255 figure;

    mDate = std::make_unique<CPDialogDateTextItem>(
        this, kReglementDate, prefs.pointageKeepDate && prefs.pointageDate ? prefs.pointageDate : Today(), true,
        true);
    mKeepDate = std::make_unique<CPDialogCheckBox>(this, kReglementKeepDate, prefs.pointageKeepDate != 0);
    mMode = std::make_unique<CPResourceSetComboItem>(this, kReglementModeText, kReglementModePopUp, kModesMenu,
                                                     mCompte.GetModes(), mode, false, false, false, false,
                                                     VUVEntryDialogPlace(mChooserPlace), false);
    mCheque = std::make_unique<CPDialogTextItem>(this, kReglementCheque, CPString(""), false, kChequeLength);
    mComplet = std::make_unique<CPDialogRadioButton>(this, kReglementTotal, kReglementTotal, kReglementPartiel,
                                                     true);
    mPartiel = std::make_unique<CPDialogRadioButton>(this, kReglementPartiel, kReglementTotal, kReglementPartiel,
                                                     false);
    SetItemEnable(kReglementPartiel, count == 1);
    mMontant = std::make_unique<CPDialogNumTextItem>(this, kReglementMontant, std::fabs(total), decimals, false,
                                                     true);
    MacNumToStr(std::fabs(total), figure, decimals, true);
    PlatformSetDialogItemText(GetDialog(), kReglementTotalText, Text(figure));
    ShowHideItem(kReglementMontant, count == 1);
    ShowHideItem(kReglementTotalText, count > 1);
    mDateValeur = std::make_unique<CPDialogDateTextItem>(this, kReglementDateValeur, 0, false, true);
    mFichier = std::make_unique<CPDialogCheckBox>(this, kReglementFichier, false);
    mEmails = std::make_unique<CPDialogCheckBox>(this, kReglementEmails, false);
    Update();
    SetFocusItem(kReglementDate);
}

VUVCompteListReglementDialog::~VUVCompteListReglementDialog() = default;

void VUVCompteListReglementDialog::Update() {
    const short mode = mMode->GetValue();
    const uint32_t date = uint32_t(mDate->GetDate());
    if (mode == mLastMode && date == mLastDate) return;
    mLastMode = mode;
    mLastDate = date;
    if (mode != 0) {
        uint32_t valeur = 0;
        if (mCompte.DateToDatePointe(date, mode, mTotal >= 0 ? kMontantCredit : kMontantDebit, &valeur))
            mDateValeur->SetDate(valeur);
    }
    unsigned char number[256] = {};
    short book = 0;
    if (mode != 0 && mCompte.GetNextNoCheque(mode, &book, number, 0)) {
        // Numbers already written on operations are passed over: read once.
        std::unordered_set<std::string> used;
        Operation op;
        int32_t id = 0;
        for (bool more = mCompte.GetFirstOperation(op, id); more; more = mCompte.GetNextOperation(op, id))
            if (op.noCheque[0] > 0) {
                unsigned char text[256];
                CPGetFieldText(op.noCheque, sizeof op.noCheque, text);
                used.insert(Text(text));
            }
        for (int skipped = 0; skipped < kMaxSkippedNumbers && used.count(Text(number)) > 0; ++skipped) {
            unsigned char next[256] = {};
            if (!mCompte.MarkNoCheque(book, number) || !mCompte.GetNextNoCheque(book, next)) break;
            CPStrCopy(next, number);
        }
        mChequier = book;
        mCheque->SetText(number);
    } else {
        mChequier = 0;
        mCheque->SetText(CPString(""));
    }
}

bool VUVCompteListReglementDialog::ChequeIsUsed() {
    unsigned char number[256];
    mCheque->GetText(number);
    if (number[0] == 0) return false;
    int32_t other = 0;
    return mCompte.NoChequeIsUsed(number, &other, -1);
}

bool VUVCompteListReglementDialog::Left(short item, short next) {
    if (item == kReglementDate) {
        mDate->SetDate(mDate->GetDate());
        Update();
    }
    if (item != kReglementCheque || next == kReglementCheque || next == GetCancelItem()) return true;
    if (!ChequeIsUsed()) return true;
    if (next == GetDefaultItem()) return CPConfirmDialog(kSaisieStrings, kChequeUsedConfirm);
    CPAlertDialog(kSaisieStrings, kChequeUsedWarning);
    return true;
}

void VUVCompteListReglementDialog::Ticked(short item) {
    if (item == kReglementFichier && mFichier->GetValue() && !mList.CheckForTeletransmission(mSelection, true))
        mFichier->SetValue(false);
    if (item == kReglementEmails && mEmails->GetValue() && !mList.CheckForEmails(mSelection, true))
        mEmails->SetValue(false);
}

bool VUVCompteListReglementDialog::Store(VUVReglementChoices* choices) {
    if (!IsValidDialog()) return false;
    choices->mode = mMode->GetValue();
    choices->chequier = mChequier;
    choices->partiel = mCount == 1 && mPartiel->GetValue();
    choices->dateValeur = CPDate(mDateValeur->GetDate());
    choices->fichier = mFichier->GetValue();
    choices->emails = mEmails->GetValue();
    mCheque->GetText(choices->noCheque);
    if (choices->noCheque[0] > 0 && mChequier != 0) {
        short index = 0;
        if (mCompte.GetNoChequeIndex(mChequier, choices->noCheque, &index))
            mCompte.MarkNoCheque(mChequier, choices->noCheque);
        else if (CPYesOrNotDialog(kInvites, kUpdateChequierIndex))
            mCompte.UpdateChequier(mChequier, choices->noCheque);
    }
    uint32_t last = 0;
    if (choices->dateValeur != 0 && mCompte.GetLastDatePointe(&last) && last != 0 && choices->dateValeur <= last &&
        CPYesOrNotDialog(kInvites, kAfterPointageIndex))
        choices->dateValeur = CPDate(last + kOneDay);
    const double magnitude = std::fabs(mMontant->GetNum());
    choices->montant = mTotal > 0 ? magnitude : -magnitude;
    mList.SetReglementInfos(mKeepDate->GetValue(), uint32_t(mDate->GetDate()));
    return true;
}

bool VUVCompteListReglementDialog::Run(VUVReglementChoices* choices) {
    if (!GetDialog()) return false;
    VUVOperationDialogPlace place(*this);
    bool chequeRefused = false;
    return VUVRunDialog(
        *this,
        [&] {
            if (chequeRefused) {
                chequeRefused = false;
                return false;
            }
            // Return typed in the cheque number leaves it for OK as a click would.
            if (GetFocusItem() == kReglementCheque && !Left(kReglementCheque, GetDefaultItem())) return false;
            return Store(choices);
        },
        [&](short item) {
            const bool ended = VUVDefaultAction(*this, item);
            if (item == kReglementKeepDate && !mKeepDate->GetValue()) mDate->SetDate(Today());
            Ticked(item);
            Update();
            return ended;
        },
        [&](short item) {
            chequeRefused = !Left(item, GetFocusItem() > 0 ? GetFocusItem() : GetDefaultItem());
            Update();
        });
}

// ---- the action

VUVCompteListReglerAction::VUVCompteListReglerAction(VUVCompteList& list)
    : VUVCompteListAction(kUndoList, kUndoIndex, kUndoList, kRedoIndex, list) {}

bool VUVCompteListReglerAction::DoAction() {
    const VUVSelectedOperations selected(mCompte, mSelection);

    uint32_t count = 0;
    short mode = 0;
    const double total = selected.SumUnreconciled(mSelection, &count, [&](const Operation& op) {
        if (mode == 0) mode = op.mode;
    });

    VUVReglementChoices choices;
    choices.montant = total;
    {
        VUVCompteListReglementDialog dialog(mList, count, total, mode, mSelection);
        if (!dialog.Run(&choices)) return false;
    }
    FSSpec file;
    if (choices.fichier && !VUVAskOrdreVirementsFile(&file)) return false;
    const uint16_t decimals = VUVGroupDecimals();

    bool changed = false;
    VUVStackCompteLoad load(mCompte);
    bool stopped = false;
    selected.ForEachUnreconciled(mSelection, [&](const ListDataItem&, Operation old, int32_t id) {
        Operation op = old;
        if (count == 1 && !choices.partiel) {
            if (std::fabs(choices.montant - total) > kTolerance)
                VUVSetMontantWithTVA(mCompte, op, choices.montant, decimals);
        } else if (count == 1) {
            if (op.fictive || op.isATitre || std::fabs(op.montant) < kTolerance) {
                CPAlertDialog(kRegistre, kNoPartIndex);
            } else {
                // A refused partial payment stops the action after what was settled.
                if (!Acompte(id, choices.montant, 0, nullptr, 0, 0, nullptr)) return !(stopped = true);
                mCompte.GetOperation(id, &old);
                op = old;
            }
        }
        op.datePointe = choices.dateValeur;
        op.status = kOpEngage;
        op.mode = choices.mode;
        CPSetFieldText(op.noCheque, sizeof op.noCheque, choices.noCheque);
        if (!CanModifyOperation(old, op, true)) return true;
        ModifyOperation(id, op, true);
        double settled = op.montant;
        mList.AddReglement(settled);
        changed = true;
        return true;
    });
    if (stopped) return changed;
    if (choices.fichier) {
        // The operations stay settled (and undoable) when the file cannot be written:
        // the error is shown and nothing else follows.
        Str255 reference;
        CPStrCopy(choices.noCheque, reference);
        if (!CPTryAction([&] { mList.GenerateTeletransmissionFile(file, mSelection, reference, choices.dateValeur); }))
            return changed;
    }
    // The payment notices of the settled lines.
    if (choices.emails) mList.DisplaySendReglementsEmailsDialog(mSelection);
    return changed;
}

// ---- the command

bool VUVCompteList::GetReglerCommandState(uint32_t command, bool* enabled, bool* checked) {
    if (command != kCmdRegler) return false;
    *checked = false;
    const std::vector<uint32_t> lines = mListView ? mListView->GetSelectedLines() : std::vector<uint32_t>{};
    *enabled = !lines.empty();
    return true;
}

bool VUVCompteList::DoReglerCommand(uint32_t command) {
    if (command != kCmdRegler) return false;
    GetActionHandler().PostToDoAction(new VUVCompteListReglerAction(*this));
    return true;
}

// ---- payment notices

namespace {

std::string MacRoman(const char* utf8) {
    std::string out;
    PlatformUTF8ToMacRoman(utf8, out);
    return out;
}

void ToPascal(const std::string& macRoman, unsigned char* out) {
    const size_t n = std::min<size_t>(macRoman.size(), 255);
    out[0] = uint8_t(n);
    std::memcpy(out + 1, macRoman.data(), n);
}

void Tell(const std::string& macRoman) {
    Str255 text;
    ToPascal(macRoman, text);
    CPMessageDialog(text);
}

void Replace(std::string& text, const std::string& name, const std::string& value) {
    text.replace(text.find(name), name.size(), value);
}

// The four words of reference of the notices' variables.
struct NoticeReference {
    VUVCompteList* list;
    OpRefnum number;
    const Operation* op;
    const UserTiers* tiers;
};

// Each <NAME> of the body that names a variable takes its value, at full length: a
// notice has no fixed layout to keep, so values are never cut to the name's size.
std::string FillNotice(const std::string& body, NoticeReference reference) {
    std::string out;
    out.reserve(body.size());
    size_t from = 0;
    for (;;) {
        const size_t open = body.find('<', from);
        const size_t close = open == std::string::npos ? open : body.find('>', open + 1);
        if (close == std::string::npos) break;
        const std::string name = body.substr(open + 1, close - open - 1);
        Str255 asked, value = {};
        if (name.find('<') == std::string::npos && name.size() < 256) ToPascal(name, asked);
        if (name.find('<') == std::string::npos && name.size() < 256 &&
            VUVCompteList::sSendReglementEmailVariables(asked, value, &reference, sizeof reference)) {
            out.append(body, from, open - from);
            out += Text(value);
            from = close + 1;
        } else {
            out.append(body, from, open + 1 - from);
            from = open + 1;
        }
    }
    out.append(body, from, std::string::npos);
    return out;
}

// The address of a recipient written "Name <address>", or the text itself.
std::string PlainAddress(const std::string& recipient) {
    const size_t open = recipient.rfind('<');
    const size_t close = open == std::string::npos ? open : recipient.find('>', open);
    if (close == std::string::npos) return recipient;
    return recipient.substr(open + 1, close - open - 1);
}

// The attached files' names and bytes; false, with the reason, when one cannot be read:
// a notice is not sent without what the user attached to it.
bool ReadAttachments(const std::vector<FSSpec>& files, std::vector<CPMailAttachment>& out, std::string& error) {
    for (const FSSpec& file : files) {
        const std::string path = PlatformSpecPath(file);
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        if (in) bytes << in.rdbuf();
        if (!in || in.bad()) {
            error = "La pi\xC3\xA8" "ce jointe " + PlatformMacRomanToUTF8(Text(file.name)) + " ne peut \xC3\xAA" "tre lue.";
            return false;
        }
        out.push_back({PlatformMacRomanToUTF8(Text(file.name)), bytes.str()});
    }
    return true;
}

// Where the e-mail form's window belongs.
class NoticeSupervisor : public CPPlateformWindowOwnerSupervisor {};

} // namespace

bool VUVCompteList::SendReglementEmailVariables(const unsigned char* name, unsigned char* value, OpRefnum,
                                                const Operation& op, const UserTiers& tiers) {
    auto is = [&](const char* known) { return CPEqualString(name, CPString(known), false); };
    if (is("NOFACTURE")) {
        CPGetFieldText(op.noPiece, sizeof op.noPiece, value);
    } else if (is("MONTANT")) {
        MacNumToStr(double(op.montant), value, VUVGroupDecimals(), true);
    } else if (is("NOM")) {
        CPGetFieldText(tiers.nom, sizeof tiers.nom, value);
    } else if (is("PRENOM")) {
        CPGetFieldText(tiers.prenom, sizeof tiers.prenom, value);
    } else if (is("NOM_COMPLET")) {
        unsigned char nom[256];
        CPGetFieldText(tiers.prenom, sizeof tiers.prenom, value);
        CPGetFieldText(tiers.nom, sizeof tiers.nom, nom);
        if (value[0] > 0) CPStrConcat(value, CPString(" "));
        CPStrConcat(value, nom);
    } else {
        return false;
    }
    return true;
}

bool VUVCompteList::sSendReglementEmailVariables(const unsigned char* name, unsigned char* value, void* reference,
                                                 long size) {
    if (!reference || size < long(sizeof(NoticeReference))) return false;
    const auto& r = *static_cast<const NoticeReference*>(reference);
    return r.list->SendReglementEmailVariables(name, value, r.number, *r.op, *r.tiers);
}

bool VUVCompteList::CheckForEmails(CPArray_T<ListDataItem>& lines, bool alert) {
    VUVCompte& compte = GetCompte();
    VUVCompteTiersSet* set = compte.GetTiers();
    const VUVSelectedOperations selected(compte, lines);
    return selected.ForEach(lines, [&](uint32_t, const ListDataItem&, const Operation& op, int32_t) {
        unsigned char label[256];
        CPGetFieldText(op.libelle, sizeof op.libelle, label);
        std::string problem;
        UserTiers tiers;
        if (op.tiers == 0) {
            problem = MacRoman("L'opération '^1' n'a pas de tiers !");
        } else if (!set || !set->ReadResource(op.tiers, &tiers, sizeof tiers)) {
            problem = MacRoman("Le tiers de l'opération '^1' n'existe pas !");
        } else {
            unsigned char email[256];
            CPGetFieldText(tiers.email, sizeof tiers.email, email);
            std::string address = Text(email);
            const size_t first = address.find_first_not_of(" \t");
            if (first != std::string::npos) return true;
            Str255 name = {};
            set->GetResourceName(op.tiers, name);
            problem = MacRoman("Le tiers '^1' n'a pas d'email !");
            Replace(problem, "^1", Text(name));
            if (alert) Tell(problem);
            return false;
        }
        Replace(problem, "^1", Text(label));
        if (alert) Tell(problem);
        return false;
    });
}

int VUVCompteList::SendReglementEmails(const CPArray_T<ListDataItem>& lines, const std::string& from,
                                       const std::string& subject, const std::vector<std::string>& to,
                                       const std::string& body, const CPMailServer& server,
                                       const std::vector<std::vector<FSSpec>>& attachments) {
    int sent = 0;
    if (to.size() == lines.GetNumItems()) {
        VUVCompte& compte = GetCompte();
        VUVCompteTiersSet* set = compte.GetTiers();
        const VUVSelectedOperations selected(compte, lines);
        selected.ForEach(lines, [&](uint32_t n, const ListDataItem& item, const Operation& op, int32_t) {
            UserTiers tiers;
            if (op.tiers == 0 || !set || !set->ReadResource(op.tiers, &tiers, sizeof tiers)) return true;
            CPMailMessage message;
            message.from = from;
            message.to = to[n - 1];
            message.subject = PlatformMacRomanToUTF8(subject);
            message.body = PlatformMacRomanToUTF8(FillNotice(body, {this, OpRefnum(item.data.op.op), &op, &tiers}));
            std::string error;
            if (n <= attachments.size() && !ReadAttachments(attachments[n - 1], message.attachments, error)) {
                Tell(MacRoman(error.c_str()));
                return true;
            }
            if (!CPSendMailMessage(server, message, error, 30)) {
                Tell(MacRoman(error.c_str()));
                return true;
            }
            ++sent;
            return true;
        });
    }
    if (sent == 0)
        Tell(MacRoman("Aucun mail envoyé."));
    else if (sent == 1)
        Tell(MacRoman("Mail envoyé."));
    else {
        std::string text = MacRoman("^1 mails envoyés.");
        Replace(text, "^1", std::to_string(sent));
        Tell(text);
    }
    return sent;
}

bool VUVCompteList::DisplaySendReglementsEmailsDialog(CPArray_T<ListDataItem>& lines) {
    VUVCompte& compte = GetCompte();
    VUVCompteTiersSet* set = compte.GetTiers();
    std::vector<std::string> recipients;
    // Recipient i belongs to line i of the lines kept: only the operation lines are kept.
    CPArray_T<ListDataItem> kept;
    const VUVSelectedOperations selected(compte, lines);
    const bool all = selected.ForEach(lines, [&](uint32_t, const ListDataItem& item, const Operation& op, int32_t) {
        UserTiers tiers;
        if (op.tiers == 0 || !set || !set->ReadResource(op.tiers, &tiers, sizeof tiers)) return false;
        unsigned char email[256], prenom[256], nom[256];
        CPGetFieldText(tiers.email, sizeof tiers.email, email);
        CPGetFieldText(tiers.prenom, sizeof tiers.prenom, prenom);
        CPGetFieldText(tiers.nom, sizeof tiers.nom, nom);
        std::string address = Text(email);
        const size_t first = address.find_first_not_of(" \t");
        if (first == std::string::npos) return false;
        address = address.substr(first, address.find_last_not_of(" \t") - first + 1);
        std::string display;
        if (prenom[0] > 0 && nom[0] > 0)
            display = Text(prenom) + " " + Text(nom);
        else if (nom[0] > 0)
            display = Text(nom);
        else {
            Str255 name = {};
            set->GetResourceName(op.tiers, name);
            display = Text(name);
        }
        recipients.push_back(display.empty() ? address : display + " <" + address + ">");
        kept.AddItem(item);
        return true;
    });
    if (!all) return false;
    // Without the mail module's form there is nothing to write the notices in.
    const VUVSendMailFormFunction form = gScriptHooks.sendMailForm;
    if (!form) return false;
    mReglementMailLines = kept;

    Str255 sender = {};
    FSSpec models;
    if (VUVUserPreferences* group = VUVGetUserPreferences()) {
        VUVUserAddress address;
        group->GetUserAddress(&address);
        CPStrCopy(address.email, sender);
        if (!group->GetModelsFolder(20, &models, true)) models = FSSpec();
    }
    VUVSendMailServer server;
    if (gGlobalPrefs)
        gGlobalPrefs->GetSMTPPreferences(server.server, &server.port, &server.authentication, server.login,
                                         server.password);
    VUVSendMailOptions options;
    options.pairAttachments = options.showCopyOption = options.receiveCopy = options.showModels = true;
    auto* supervisor = dynamic_cast<CPPlateformWindowOwnerSupervisor*>(gContainer);
    static NoticeSupervisor none; // holds nothing: only names the windows' side
    Str255 title;
    ToPascal(MacRoman("Envoi d'emails d'avis de règlements"), title);
    return form(supervisor ? *supervisor : none, title, sender, CPString(""), recipients, nullptr, nullptr, {},
                options, models, server, this, &VUVCompteList::sSendReglementEmails, nullptr);
}

void VUVCompteList::sSendReglementEmails(void* reference, const unsigned char* sender, const unsigned char* subject,
                                         const CPArray_T<VUVSendMailDestinataire>& recipients, Handle body,
                                         const std::vector<VUVSendMailEnclosure>& enclosures,
                                         const unsigned char* server, int32_t port, bool authentication,
                                         const unsigned char* login, const unsigned char* password, bool) {
    auto* list = static_cast<VUVCompteList*>(reference);
    std::vector<std::string> to;
    std::vector<std::vector<FSSpec>> attachments;
    // The attachments by recipient key, gathered in one pass.
    std::unordered_map<uint32_t, std::vector<FSSpec>> byKey;
    for (const VUVSendMailEnclosure& e : enclosures) byKey[e.recipient].push_back(e.file);
    for (uint32_t n = 1; n <= recipients.GetNumItems(); ++n) {
        VUVSendMailDestinataire d;
        recipients.GetArrayItem(n, d);
        to.push_back(PlatformMacRomanToUTF8(PlainAddress(Text(d.address))));
        std::vector<FSSpec> files = byKey[0];
        const auto own = byKey.find(d.number);
        if (d.number != 0 && own != byKey.end()) files.insert(files.end(), own->second.begin(), own->second.end());
        attachments.push_back(std::move(files));
    }
    CPMailServer where;
    where.host = PlatformMacRomanToUTF8(Text(server));
    where.port = port;
    where.authentication = authentication;
    if (authentication) {
        where.login = PlatformMacRomanToUTF8(Text(login));
        where.password = PlatformMacRomanToUTF8(Text(password));
    }
    const std::string text = body ? std::string(*body, PlatformGetHandleSize(body)) : std::string();
    list->SendReglementEmails(list->mReglementMailLines, PlatformMacRomanToUTF8(Text(sender)), Text(subject), to,
                              text, where, attachments);
    std::fill(where.password.begin(), where.password.end(), '\0');
}
