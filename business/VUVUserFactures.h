// The group's invoice list as a module: the documents it lists are those that pass the
// request it was last given (every document at first). The sales tables and the
// dashboard hand it the request behind a cell; the rows are the documents' keys in the
// group's order, kept in the group's totals engine between sessions.
#pragma once

#include "mainwindow/VUVUserModule.h"
#include "group/VUVFacturesRequest.h"
#include "records/VUVCompteListGroupPref.h"

#include <unordered_map>
#include <vector>

// The list's news to its window: its documents changed.
constexpr uint32_t kVUVFacturesListMessage = CPFourCC("FACL");
enum : uint32_t { kVUVFacturesListChanged = 1 };

class CPWindow;
class Facture;
class VUVUserFactures;
struct VUVFactureDialogAction;
struct VUVUserSiteMarchandPrefs;

// The list's command that downloads the online shop's orders as invoices with payments.
enum : uint32_t { kVUVFacturesPimbrelCommand = 6134 };

// Kinds of rows of the list.
enum : uint8_t { kFacturesRowFacture = 1 };

class VUVUserFactures : public VUVUserModule {
public:
    // registered: the group's own invoice list, kept in the group's slot.
    VUVUserFactures(VUVUserPreferences& group, bool registered);
    ~VUVUserFactures() override;
    // Follows the group's documents from then on.
    void IUserFactures() { IUserModule(); }

    // Keeps the request and lists again the documents that pass it. A request naming an
    // article or a client the group no longer holds lists nothing: the documents that
    // still carry the number are not those of the record asked for.
    virtual void ShowDetail(const VUVFacturesRequest& request);
    // Every document, no restriction left.
    void ShowAll() { ShowDetail(VUVFacturesRequest{}); }
    const VUVFacturesRequest& GetRequest() const { return mRequest; }
    // The total without tax of the documents listed, kept with the list.
    double GetTotalHT() const { return mTotalHT; }

    // The documents listed: the group's keys, in the group's order.
    const std::vector<int32_t>& GetKeys() const { return mKeys; }
    void Reload();
    // The keys of the documents naming the article on a line, in the group's order; the
    // index is read in one walk over the documents when first asked after they changed.
    const std::vector<int32_t>& DocumentsOfArticle(CPResID article);

    // Documents added, changed or removed follow the request.
    void AddFacture(void* data) override;
    void ModifyFacture(void* data) override;
    void DeleteFacture(void* data) override;

    uint32_t GetModuleType() override;

    // Books the payment the action asks for as an operation of its account and links
    // the invoice to it (compte, operation; a paid invoice settled). false, the invoice
    // unlinked, when the action asks nothing or the account cannot be had (an alert).
    // The invoice is changed in memory only: the caller stores it.
    virtual bool HandleFactureAction(VUVFactureDialogAction& action, Facture& facture, bool takeMode);
    // Downloads the online shop's orders, this list booking their payments; the group's
    // settings are stored back afterwards.
    bool DoUserPimbrel();
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;

    // The printed document of that key, one the list holds: shown in a print-preview window, or with print
    // the print dialog on it. false when the list holds no document of that key.
    bool DoUserOpenPrintDoc(int32_t key, bool print);
    // The e-mail form addressed to the document's client, the document attached as a
    // PDF. A document without a client, or a client without an address, is told so and
    // nothing is written. true when the form shows.
    bool DoUserSendByEmail(int32_t key);

    // A new document of that kind (1 a quote, 2 a delivery note, else an invoice) for
    // that client (0 none), dated today, shown with the next number of its kind, written
    // to the group: its key, 0 when the group could not store it.
    int32_t DoUserAddFacture(EtatFacture etat, CPResID client);
    // The document of that key in the editor. Confirmed, it is written once, a new one
    // taking the number of its kind for good; cancelled, a new one (added) is removed
    // and an existing one left as it was. true when confirmed.
    bool DoUserEditFacture(int32_t key, bool added);

    // The window that shows the list, when one does.
    CPWindow* GetWindowShown() const { return mWindowShown; }
    void SetWindowShown(CPWindow* window) { mWindowShown = window; }

private:
    // The list holds that document.
    bool Lists(int32_t key) const;
    void SaveRows();
    bool NamesMissingRecord();
    bool KeepOnlyLiveRows();
    bool Passes(const Facture& facture);

    VUVFacturesRequest mRequest;
    std::vector<int32_t> mKeys;
    double mTotalHT = 0;
    std::unordered_map<CPResID, std::vector<int32_t>> mByArticle;
    bool mByArticleValid = false;
    bool mRegistered;
    CPWindow* mWindowShown = nullptr;
};

// Hands the request to the group's invoice list, made and shown in its window when the
// group has none yet.
void VUVShowUserFactures(VUVUserPreferences& group, const VUVFacturesRequest& request);
