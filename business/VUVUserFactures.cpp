#include "business/VUVUserFactures.h"

#include "account/VUVCompte.h"
#include "business/VUVBusinessHooks.h"
#include "business/VUVFactureDialog.h"
#include "business/VUVFactureDialogAction.h"
#include "business/VUVFacturePrintable.h"
#include "business/VUVUserFacturesListe.h"
#include "business/VUVUserListeTiers.h"
#include "core/CPDates.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "core/CocoaStrings.h"
#include "group/VUVFacturesReader.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserTotaux.h"
#include "mainwindow/VUVModule.h"
#include "mainwindow/VUVPrint.h"
#include "platform/Files.h"
#include "records/UserCompte.h"
#include "records/VUVCompteDisplaySets.h"
#include "records/VUVUserSynchroPrefs.h"
#include "script/CPScriptHooks.h"
#include "script/mail/VUVSendMailForm.h"
#include "ui/CPWindow.h"

#include <algorithm>

namespace {

constexpr short kVUVFacturesModuleID = 1026;
enum : short { kVUVFacturesStrings = 606, kVUVFacturesNoCompteIndex = 17 };

} // namespace

VUVUserFactures::VUVUserFactures(VUVUserPreferences& group, bool registered)
    : VUVUserModule(group, kModulePro, kVUVFacturesModuleID), mRegistered(registered) {
    if (mRegistered) group.UserModuleSlot(kVUVUserFacturesModule) = this;
    // The rows of the last session, until a request lists them again.
    if (VUVUserTotaux* totaux = group.GetUserTotaux()) {
        CPArray_T<FacturesDataItem>* rows = nullptr;
        if (totaux->GetPreloadFacturesArray(&rows) && rows) {
            for (uint32_t i = 1, count = rows->GetNumItems(); i <= count; ++i) {
                FacturesDataItem item;
                rows->GetArrayItem(i, item);
                if (item.type == kFacturesRowFacture) mKeys.push_back(int32_t(item.data));
            }
            // Rows of the last session are kept only while each still stands for a
            // document of the group (the keys are places in the group's file): a short
            // or stale content is dropped and every document listed again.
            if (KeepOnlyLiveRows()) return;
            mKeys.clear();
        }
    }
    Reload();
}

VUVUserFactures::~VUVUserFactures() {
    if (mRegistered && GetUserPrefs().UserModuleSlot(kVUVUserFacturesModule) == this)
        GetUserPrefs().UserModuleSlot(kVUVUserFacturesModule) = nullptr;
}

uint32_t VUVUserFactures::GetModuleType() { return CPFourCC("eFac"); }

VUVFactureDialogAction::VUVFactureDialogAction(const Facture& facture) : compte(facture.header.compte) {}

bool VUVUserFactures::HandleFactureAction(VUVFactureDialogAction& action, Facture& facture, bool takeMode) {
    if (!action.payment) return false;
    VUVUserPreferences& group = GetUserPrefs();
    short position = 0;
    VUVCompte* compte = nullptr;
    if (action.compte != 0 && group.GetCompteIndex(action.compte, &position)) {
        VUVUserCompteServices* open = nullptr;
        if (!group.GetCompte(action.compte, &open, false) || !open) open = group.OpenCompte(position, false, false);
        compte = dynamic_cast<VUVCompte*>(open);
    }
    if (!compte) {
        CPAlertDialog(kVUVFacturesStrings, kVUVFacturesNoCompteIndex);
        return false;
    }
    FactureHeader& h = facture.header;
    const bool settle = action.paid && action.wholeAmount && h.total_ttc >= 0;
    int32_t operation = 0;
    const OpStatus status = settle || !action.planned ? kOpEngage : kOpPrevu;
    group.FactureToOperation(facture, *compte, &operation, status, takeMode, false, 0);
    if (operation == 0) return false;
    // The invoice keeps the operation's own number in the account.
    Operation added;
    compte->GetOperation(operation, &added);
    h.compte = action.compte;
    h.operation = int32_t(added.header.dataID);
    if (settle) {
        h.soldee = 1;
        h.solde = 0;
    }
    return true;
}

bool VUVUserFactures::DoUserPimbrel() {
    if (!gBusinessHooks.shopDownload) return false;
    VUVUserPreferences& group = GetUserPrefs();
    VUVUserSiteMarchandPrefs prefs;
    group.GetPrefs(&prefs);
    const bool done = gBusinessHooks.shopDownload(group, &prefs, this, false);
    // Stored whatever the result: the orders booked before a failure stay booked.
    group.SetPrefs(prefs);
    return done;
}

bool VUVUserFactures::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    if (command != kVUVFacturesPimbrelCommand) return VUVUserModule::GetCommandState(command, enabled, checked);
    VUVUserSiteMarchandPrefs prefs;
    GetUserPrefs().GetPrefs(&prefs);
    *enabled = gBusinessHooks.shopDownload && prefs.pimbrel != 0;
    if (checked) *checked = false;
    return true;
}

bool VUVUserFactures::DoCommand(uint32_t command) {
    if (command != kVUVFacturesPimbrelCommand) return VUVUserModule::DoCommand(command);
    DoUserPimbrel();
    return true;
}

void VUVUserFactures::ShowDetail(const VUVFacturesRequest& request) {
    mRequest = request;
    Reload();
}

bool VUVUserFactures::KeepOnlyLiveRows() {
    if (!std::is_sorted(mKeys.begin(), mKeys.end()) ||
        std::adjacent_find(mKeys.begin(), mKeys.end()) != mKeys.end())
        return false;
    // One walk over the group's documents, in the keys' order.
    VUVUserPreferences& group = GetUserPrefs();
    FactureHeader header;
    int32_t key = 0;
    auto row = mKeys.begin();
    double total = 0;
    for (bool more = group.GetFirstFacture(&header, &key); more && row != mKeys.end();
         more = group.GetNextFacture(&header, &key)) {
        if (key < *row) continue;
        if (key > *row || header.header.deleted) return false;
        total += header.total_ht;
        ++row;
    }
    if (row != mKeys.end()) return false;
    mTotalHT = total;
    return true;
}

bool VUVUserFactures::NamesMissingRecord() {
    VUVUserPreferences& group = GetUserPrefs();
    const auto holds = [](CPResourceSet* set, CPResID id) { return set && set->ResourceExists(id); };
    return (mRequest.article != 0 && !holds(group.GetArticles(), mRequest.article)) ||
           (mRequest.client != 0 && !holds(group.GetTiers(), mRequest.client));
}

bool VUVUserFactures::Passes(const Facture& facture) {
    return mRequest.Admits(facture, CPGetDate()) && !NamesMissingRecord();
}

void VUVUserFactures::Reload() {
    mKeys.clear();
    mTotalHT = 0;
    VUVUserPreferences& group = GetUserPrefs();
    const CPDate today = CPGetDate();
    FactureHeader header;
    const auto take = [&](int32_t key) {
        if (!mRequest.AdmitsHeader(header, today)) return;
        mKeys.push_back(key);
        mTotalHT += header.total_ht;
    };
    if (NamesMissingRecord()) {
        // Nothing listed.
    } else if (mRequest.article != 0) {
        // Only the documents naming the article, by their headers.
        for (int32_t key : DocumentsOfArticle(mRequest.article)) {
            group.GetFacture(key, &header);
            take(key);
        }
    } else {
        int32_t key = 0;
        for (bool more = group.GetFirstFacture(&header, &key); more; more = group.GetNextFacture(&header, &key))
            take(key);
    }
    SaveRows();
}

const std::vector<int32_t>& VUVUserFactures::DocumentsOfArticle(CPResID article) {
    if (!mByArticleValid) {
        mByArticle.clear();
        VUVForEachFacture(GetUserPrefs(), [this](int32_t key, const Facture& facture) {
            for (uint32_t n = 1, count = facture.lignes.GetNumItems(); n <= count; ++n) {
                LigneFacture ligne;
                facture.lignes.GetArrayItem(n, ligne);
                // A document naming the article on several lines is listed once.
                std::vector<int32_t>& keys = mByArticle[ligne.article];
                if (keys.empty() || keys.back() != key) keys.push_back(key);
            }
        });
        mByArticleValid = true;
    }
    static const std::vector<int32_t> kNone;
    const auto found = mByArticle.find(article);
    return found == mByArticle.end() ? kNone : found->second;
}

void VUVUserFactures::SaveRows() {
    BroadcastMessage(kVUVFacturesListMessage, kVUVFacturesListChanged, nullptr);
    if (!mRegistered) return;
    VUVUserTotaux* totaux = GetUserPrefs().GetUserTotaux();
    if (!totaux) return;
    CPArray_T<FacturesDataItem> rows;
    for (int32_t key : mKeys) {
        FacturesDataItem item;
        item.type = kFacturesRowFacture;
        item.data = uint32_t(key);
        rows.AddItem(item);
    }
    totaux->SetPreloadFacturesArray(rows);
}

void VUVUserFactures::AddFacture(void* data) {
    VUVUserModule::AddFacture(data);
    mByArticleValid = false;
    const auto* message = static_cast<const VUVFactureMessage*>(data);
    if (!message || !message->facture || !Passes(*message->facture)) return;
    const auto at = std::lower_bound(mKeys.begin(), mKeys.end(), message->position);
    if (at != mKeys.end() && *at == message->position) return;
    mKeys.insert(at, message->position);
    mTotalHT += message->facture->header.total_ht;
    SaveRows();
}

void VUVUserFactures::ModifyFacture(void* data) {
    VUVUserModule::ModifyFacture(data);
    mByArticleValid = false;
    const auto* message = static_cast<const VUVFactureMessage*>(data);
    if (!message || !message->facture) return;
    const auto at = std::lower_bound(mKeys.begin(), mKeys.end(), message->position);
    const bool listed = at != mKeys.end() && *at == message->position;
    const bool passes = Passes(*message->facture);
    if (!listed && !passes) return;
    if (listed) mTotalHT -= message->old ? message->old->header.total_ht : 0;
    if (passes) mTotalHT += message->facture->header.total_ht;
    if (passes && !listed)
        mKeys.insert(at, message->position);
    else if (!passes && listed)
        mKeys.erase(at);
    SaveRows();
}

void VUVUserFactures::DeleteFacture(void* data) {
    VUVUserModule::DeleteFacture(data);
    mByArticleValid = false;
    const auto* message = static_cast<const VUVFactureMessage*>(data);
    if (!message) return;
    const auto at = std::lower_bound(mKeys.begin(), mKeys.end(), message->position);
    if (at == mKeys.end() || *at != message->position) return;
    mKeys.erase(at);
    if (message->old) mTotalHT -= message->old->header.total_ht;
    else if (message->facture) mTotalHT -= message->facture->header.total_ht;
    SaveRows();
}

// ---------------------------------------------------------------- one document

namespace {

// The printed document's preview owns the document's pages it shows.
struct FacturePages {
    explicit FacturePages(VUVUserPreferences& group, const Facture& facture) : pages(group, facture) {}
    VUVFacturePrintable pages;
};

class FacturePreview : private FacturePages, public VUVPrintPreview {
public:
    FacturePreview(VUVUserPreferences& group, const Facture& facture, VUVWindowPosSet& positions)
        : FacturePages(group, facture),
          VUVPrintPreview(VUVModuleSupervisor(), group, &pages, CPPrintFormat(),
                          CPString(CPStringFromUTF8(pages.Title().c_str())), positions) {}
};

void Tell(const char* utf8) {
    Str255 text = {};
    CPMessageDialog(stringToPString(std::string(utf8), text));
}

// A file name of one component made from a document's title: no folder separator.
std::string FileName(std::string title) {
    for (char& c : title)
        if (c == '/' || c == ':' || c == '\\') c = '-';
    return title + ".pdf";
}

} // namespace

bool VUVUserFactures::Lists(int32_t key) const {
    return std::binary_search(mKeys.begin(), mKeys.end(), key);
}

bool VUVUserFactures::DoUserOpenPrintDoc(int32_t key, bool print) {
    VUVUserPreferences& group = GetUserPrefs();
    if (!Lists(key)) return false;
    Facture facture;
    group.GetFacture(key, &facture);
    if (print) {
        VUVFacturePrintable pages(group, facture);
        CPPrintFormat format;
        CPPrintHandler handler(pages, format);
        handler.PrintDocument(true);
        return true;
    }
    auto* positions = dynamic_cast<VUVWindowPosSet*>(group.GetWindowPos());
    if (!positions) return false;
    // Goes with its window, or with the group when it closes first.
    auto* preview = new FacturePreview(group, facture, *positions);
    preview->IPrintPreview(nullptr, nullptr, true);
    return true;
}

bool VUVUserFactures::DoUserSendByEmail(int32_t key) {
    VUVUserPreferences& group = GetUserPrefs();
    if (!Lists(key)) return false;
    Facture facture;
    group.GetFacture(key, &facture);
    UserTiers client;
    Str255 name = {};
    if (facture.header.client == 0 || !group.GetTiers(facture.header.client, client, name)) {
        Tell("Ce document n'a pas de client.");
        return false;
    }
    const std::string address = VUVTiersEmailAddress(client);
    if (address.empty()) {
        Tell("Ce client n'a pas d'adresse email.");
        return false;
    }
    // Without the mail module's form there is nothing to write the mail in.
    const VUVSendMailFormFunction form = gScriptHooks.sendMailForm;
    if (!form) return false;
    const VUVFacturePrintable pages(group, facture);
    FSSpec folder, pdf;
    Str255 file = {};
    stringToPString(FileName(pages.Title()), file);
    if (PlatformFindFolder(PlatformFolderKind::Temporary, true, &folder) != kNoErr ||
        PlatformMakeSpec(PlatformSpecPath(folder), file, &pdf) != kNoErr)
        return false;
    if (!VUVWriteFacturePDF(group, facture, pdf)) {
        Tell("Le document n'a pas pu être enregistré en PDF.");
        return false;
    }
    Str255 subject = {};
    stringToPString(pages.Title(), subject);
    return VUVShowMailToEach(group, "Envoi du document par email", subject, {address}, {pdf});
}

namespace {

// The next number of the document's kind into the field of its state; consume takes it
// for good.
void Number(VUVUserPreferences& group, Facture& facture, bool consume) {
    FactureHeader& h = facture.header;
    const unsigned long date = GetDate(h);
    switch (h.etat) {
    case 1: group.GetNextNoDevis(nullptr, date, h.no_devis, consume); break;
    case 2: group.GetNextNoBL(nullptr, date, h.no_bl, consume); break;
    default: group.GetNextNoFacture(nullptr, date, h.numero, consume); break;
    }
}

} // namespace

int32_t VUVUserFactures::DoUserAddFacture(EtatFacture etat, CPResID client) {
    VUVUserPreferences& group = GetUserPrefs();
    Facture facture(&group);
    FactureHeader& h = facture.header;
    h.etat = etat == 1 || etat == 2 ? etat : 3;
    const CPDate today = CPGetDate();
    h.date = h.date_devis = h.date_bl = h.echeance = today;
    h.mois = CPMonth(CPGetMonth(today));
    h.client = client;
    // The number is only shown until the document is confirmed: a cancelled one leaves
    // no gap in the numbering.
    Number(group, facture, false);
    int32_t key = 0;
    group.AddFacture(facture, &key, false);
    return key;
}

bool VUVUserFactures::DoUserEditFacture(int32_t key, bool added) {
    VUVUserPreferences& group = GetUserPrefs();
    Facture facture;
    group.GetFacture(key, &facture);
    if (!VUVEditFacture(group, facture)) {
        if (added) group.DeleteFacture(key);
        return false;
    }
    if (added) Number(group, facture, true);
    group.ModifyFacture(key, facture);
    return true;
}

void VUVShowUserFactures(VUVUserPreferences& group, const VUVFacturesRequest& request) {
    if (auto* factures = dynamic_cast<VUVUserFactures*>(group.GetUserFactures())) {
        factures->ShowDetail(request);
        // Shown in the list's window when it has one.
        if (CPWindow* window = factures->GetWindowShown()) window->MoveToFront();
        return;
    }
    VUVShowUserFacturesWindow(group).ShowDetail(request);
}
