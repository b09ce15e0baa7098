// The group's printed trial balance, general ledger and journals. None of them reads a
// book: each pagination converts the operations of the report's accounts into entries,
// once for the period and once for everything before it, adds the opening balances
// (computed from the carried-forward reconciled balances, or read from the period's
// opening-balances file), then cuts the lines into blocks that never split a group
// across a page unless it is taller than a page. Pages are printed in order, each
// carrying the position and the running totals the previous one left.
#pragma once

#include "accounting/VUVGroupPrintable.h"
#include "records/CPComptaEcriture.h"
#include "records/VUVExportComptableInfos.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <iterator>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class VUVCompte;
class VUVUserPreferences;
class CPTabCrStream;

// String lists of the three printables and their assistants.
enum : short { kVUVJournauxStrings = 647, kVUVGrandLivreStrings = 6480, kVUVBalanceStrings = 649 };

// ---- the opening-balances file: "Compte", "Libellé", "Débit", "Crédit" then one record
// per account; records end with CR (LF and CR LF are taken too), fields with TAB.

struct VUVANouveauRecord {
    CPComptaCompte compte;
    double debit = 0;
    double credit = 0;
};

// The records after the title record, the first of each account number only; a number
// is cut to 14 characters, an amount that is no number counts 0.
std::vector<VUVANouveauRecord> VUVReadANouveaux(const void* bytes, size_t size);
// The file of the period start as the group places it; false with nothing read when the
// group gives no place or there is no file.
bool VUVReadANouveauxFile(VUVUserPreferences& group, uint32_t start, std::vector<VUVANouveauRecord>& records);
// The title record, as the assistants write it into a new file.
std::string VUVANouveauxTitle();

// ---- the accounts of a report: by whichComptes (0 and 2 the group's list, 1 those
// ticked for the business module), only those open.
short VUVLedgerNbOfComptes(VUVUserPreferences& group, ReportWhichComptes which);
short VUVLedgerNbOfComptes(VUVUserPreferences& group, const VUVExportComptableInfos& settings);
// The n-th account of the report when open, with its place in the group's list.
bool VUVLedgerNthCompte(VUVUserPreferences& group, ReportWhichComptes which, short n, VUVCompte** compte,
                        short* position = nullptr);
bool VUVLedgerNthCompte(VUVUserPreferences& group, const VUVExportComptableInfos& settings, short n,
                        VUVCompte** compte);
// The places in the group's list of every account of the report, in list order, found
// in one walk: a walk of the report's accounts uses these rather than the n-th one.
std::vector<short> VUVLedgerComptesPositions(VUVUserPreferences& group, ReportWhichComptes which);
// The account at a place of the group's list when it is open: nothing is opened here.
VUVCompte* VUVLedgerOpenCompte(VUVUserPreferences& group, short position);

// ---- block pagination. A block is a run of lines that stays on one page when it fits;
// its need is its height with the headers and footers it opens or closes.
struct VUVLedgerBlock {
    size_t first = 0; // index of its first line
    short need = 0;
    bool startsGroup = false; // opens a class (a month for the journals)
    bool endsGroup = false;
    bool pageStart = false; // out: a page starts with it
};
// The number of pages for a body of height body; a block that opens a group starts a
// page when groupOnNewPage.
short VUVPaginateBlocks(std::vector<VUVLedgerBlock>& blocks, short body, bool groupOnNewPage);

// ---- the frame shared by the three printables.
class VUVUserLedger : public VUVGroupPrintable {
public:
    ~VUVUserLedger() override;

    // The settings the next pagination uses.
    void SetSettings(const VUVExportComptableInfos& settings) { mSettings = settings; }
    const VUVExportComptableInfos& GetSettings() const { return mSettings; }
    short GetNbOfComptes() { return VUVLedgerNbOfComptes(*mGroup, mSettings); }
    bool GetNthCompte(short n, VUVCompte** compte) { return VUVLedgerNthCompte(*mGroup, mSettings, n, compte); }
    // Whether a conversion of the last pagination reported a problem.
    bool ConversionFailed() const { return mFailed; }
    // The opening counterpart account of the last pagination.
    const CPComptaCompte& GetContrepartie() const { return mContrepartie; }

    // What the conversions give, in order: the openings (file records, or carried-forward
    // balances and earlier entries, each already rounded and redirected), then the period.
    class Sink {
    public:
        virtual ~Sink() = default;
        virtual void Opening(const CPComptaCompte& compte, double debit, double credit, bool fromFile) = 0;
        virtual void Entry(const CPComptaEcriture& entry) = 0;
    };
    // Runs the conversions of every account of the report, then asks about the report of
    // problems when one of them failed.
    void Gather(Sink& sink);

protected:
    VUVUserLedger(VUVUserPreferences& group, const VUVExportComptableInfos* settings, short strings);

    // Page pieces shared by the three: each answers the next y (the header the body's top,
    // the footer the body's bottom limit).
    short PrintHeader(CPGraphicEnv* env, const Rect& r);
    short PrintFooter(CPPrintPage& page, CPGraphicEnv* env, const Rect& r);

    VUVExportComptableInfos mSettings;
    short mTextSize = 8;
    bool mFailed = false;
    CPComptaCompte mContrepartie;
};

// ---- the trial balance: a line per account, by class and sub-class.
struct VUVBalanceItem {
    CPComptaCompte compte;
    double anDebit = 0;
    double anCredit = 0;
    double periodDebit = 0;
    double periodCredit = 0;
    bool pageStart = false;

    char GetClasse() const { return compte.numero[0] ? char(compte.numero[1]) : 0; }
    std::string GetSousClasse() const;
};

class VUVUserBalance : public VUVUserLedger {
public:
    // With settings: the accounts they name are opened first (business ones for 1, all
    // for 2). Without: default settings, nothing opened; the owner sets them later.
    VUVUserBalance(VUVUserPreferences& group, const VUVExportComptableInfos& settings, CPPrintFormat& format);
    VUVUserBalance(VUVUserPreferences& group, CPPrintFormat& format);

    void Paginate(Rect r, short* across, short* down, bool* acrossFirst) override;
    void PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect r) override;

    const std::vector<VUVBalanceItem>& GetItems() const { return mItems; }

private:
    short PrintClasseHeader(CPGraphicEnv* env, const Rect& r, short y);
    short PrintItem(CPGraphicEnv* env, const Rect& r, short y, const VUVBalanceItem& item);
    short PrintSousClasseFooter(CPGraphicEnv* env, const Rect& r, short y);
    short PrintClasseFooter(CPGraphicEnv* env, const Rect& r, short y);
    short PrintTotalFooter(CPGraphicEnv* env, const Rect& r, short y);
    void DrawAmounts(CPGraphicEnv* env, const Rect& r, short y, const double (&totals)[4]);

    std::vector<VUVBalanceItem> mItems;
    size_t mCurrent = 1;
    std::string mSousClasse;
    char mClasse = 0;
    double mSousClasseTotals[4] = {};
    double mClasseTotals[4] = {};
    double mGrandTotals[4] = {};
};

// ---- one entry line of the ledger or of the journals: what they print, sort and group
// by. Its account and its label are kept once in the tables of the lines that hold it.
class VUVLedgerLines;
struct VUVGrandLivreItem {
    double debit = 0;
    double credit = 0;
    uint32_t date = 0;
    int32_t mouvement = 0;
    CPComptaJournal journal = {};
    CPComptaNoPiece noPiece = {};
    CPComptaDevise devise = {};
    bool aNouveau = false;
    bool pageStart = false;

    const CPComptaCompte& Compte() const { return *mCompte; }
    const unsigned char* Libelle() const { return mLibelle; }
    char GetClasse() const { return mCompte->numero[0] ? char(mCompte->numero[1]) : 0; }

private:
    friend class VUVLedgerLines;
    const CPComptaCompte* mCompte = nullptr;
    const unsigned char* mLibelle = nullptr;
};
using VUVJournauxItem = VUVGrandLivreItem;

// The lines of the ledger or of the journals, read in the order given last. Lines,
// accounts and labels stay where they were gathered, in blocks that never move; the
// blocks are kept for the next gathering.
class VUVLedgerLines {
public:
    VUVLedgerLines() = default;
    VUVLedgerLines(const VUVLedgerLines&) = delete;
    VUVLedgerLines& operator=(const VUVLedgerLines&) = delete;
    ~VUVLedgerLines();

    // The lines in order.
    size_t size() const { return mOrder.size(); }
    bool empty() const { return mOrder.empty(); }
    const VUVGrandLivreItem& operator[](size_t i) const { return Gathered(mOrder[i]); }
    VUVGrandLivreItem& operator[](size_t i) { return Gathered(mOrder[i]); }

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = VUVGrandLivreItem;
        using difference_type = std::ptrdiff_t;
        using pointer = const VUVGrandLivreItem*;
        using reference = const VUVGrandLivreItem&;
        const_iterator() = default;
        const_iterator(const VUVLedgerLines* lines, size_t index) : mLines(lines), mIndex(index) {}
        reference operator*() const { return (*mLines)[mIndex]; }
        pointer operator->() const { return &(*mLines)[mIndex]; }
        const_iterator& operator++() {
            ++mIndex;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++mIndex;
            return before;
        }
        bool operator==(const const_iterator&) const = default;

    private:
        const VUVLedgerLines* mLines = nullptr;
        size_t mIndex = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // Gathering: every line, account and label goes (their room stays), lines are added
    // one by one, then the order names those read, by their place in the gathering.
    void Clear();
    // The entry's line.
    VUVGrandLivreItem& Add(const CPComptaEcriture& entry);
    // A line of the account and label, with nothing else set.
    VUVGrandLivreItem& Add(const CPComptaCompte& compte, const unsigned char* libelle);
    size_t GatheredCount() const { return mCount; }
    VUVGrandLivreItem& Gathered(size_t i) { return mBlocks[i / kBlock][i % kBlock]; }
    const VUVGrandLivreItem& Gathered(size_t i) const { return mBlocks[i / kBlock][i % kBlock]; }
    void SetOrder(std::vector<uint32_t> order) { mOrder = std::move(order); }
    // The distinct accounts of the lines gathered (numbers and labels alike).
    size_t ComptesCount() const { return mComptes.size(); }

private:
    VUVGrandLivreItem& NewLine(const CPComptaCompte& compte, const unsigned char* libelle);
    const CPComptaCompte* Intern(const CPComptaCompte& compte);
    const unsigned char* Keep(const unsigned char* text);

    static constexpr size_t kBlock = 1024;
    static constexpr size_t kTextBlock = 64 * 1024;
    std::vector<VUVGrandLivreItem*> mBlocks;
    size_t mCount = 0;
    std::vector<uint32_t> mOrder;
    // Each distinct account once, found by its number and label.
    std::deque<CPComptaCompte> mComptes;
    std::unordered_map<std::string, const CPComptaCompte*> mComptesIndex;
    std::string mKey; // the key being looked for, its room kept
    const CPComptaCompte* mLastCompte = nullptr;
    // The labels one after the other, each as a length byte and its characters.
    std::vector<std::unique_ptr<unsigned char[]>> mTexts;
    size_t mTextBlock = 0; // the block being filled
    size_t mTextUsed = 0;  // in it
};

// The ledger and the journals: entries in blocks of one inner group (an account, a
// journal) inside an outer group (a class, a month) that starts a page; debit and
// credit are totalled by inner group, by outer group and over all, each total rounded.
class VUVUserEntriesLedger : public VUVUserLedger {
public:
    void PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect r) override;

    const VUVLedgerLines& GetItems() const { return mItems; }

protected:
    using VUVUserLedger::VUVUserLedger;

    // Whether a line opens another outer or inner group than the one printed last.
    virtual bool OtherOuter(const VUVGrandLivreItem& item) const = 0;
    virtual bool OtherInner(const VUVGrandLivreItem& item) const = 0;
    // A line's groups become the ones printed.
    virtual void KeepGroups(const VUVGrandLivreItem& item) = 0;
    virtual short PrintOuterHeader(CPGraphicEnv* env, const Rect& r, short y) = 0;
    virtual short PrintInnerHeader(CPGraphicEnv* env, const Rect& r, short y) = 0;
    virtual short PrintItem(CPGraphicEnv* env, const Rect& r, short y, const VUVGrandLivreItem& item) = 0;
    virtual short PrintInnerFooter(CPGraphicEnv* env, const Rect& r, short y) = 0;
    virtual short PrintOuterFooter(CPGraphicEnv* env, const Rect& r, short y) = 0;
    virtual short PrintTotalFooter(CPGraphicEnv* env, const Rect& r, short y) = 0;

    // Before a gathering: no line, nothing totalled, printing from the first line.
    void Restart();
    // The sorted lines in blocks of one inner group, a block a run of lines sameOuter and
    // sameInner; the pages they take, each outer group starting one, and the lines that
    // start a page marked.
    using SameGroup = bool (*)(const VUVGrandLivreItem& a, const VUVGrandLivreItem& b);
    void CutPages(const Rect& r, SameGroup sameOuter, SameGroup sameInner, short* across, short* down,
                  bool* acrossFirst);

    VUVLedgerLines mItems;
    size_t mCurrent = 1;
    double mInnerTotals[2] = {};
    double mOuterTotals[2] = {};
    double mGrandTotals[2] = {};
};

// The general ledger: by class and account, each account's opening first, then its
// entries by date with a running balance; every class starts a page.
class VUVUserGrandLivre : public VUVUserEntriesLedger {
public:
    VUVUserGrandLivre(VUVUserPreferences& group, const VUVExportComptableInfos& settings, CPPrintFormat& format);
    VUVUserGrandLivre(VUVUserPreferences& group, CPPrintFormat& format);

    void Paginate(Rect r, short* across, short* down, bool* acrossFirst) override;

private:
    bool OtherOuter(const VUVGrandLivreItem& item) const override;
    bool OtherInner(const VUVGrandLivreItem& item) const override;
    void KeepGroups(const VUVGrandLivreItem& item) override;
    short PrintOuterHeader(CPGraphicEnv* env, const Rect& r, short y) override;
    short PrintInnerHeader(CPGraphicEnv* env, const Rect& r, short y) override;
    short PrintItem(CPGraphicEnv* env, const Rect& r, short y, const VUVGrandLivreItem& item) override;
    short PrintInnerFooter(CPGraphicEnv* env, const Rect& r, short y) override;
    short PrintOuterFooter(CPGraphicEnv* env, const Rect& r, short y) override;
    short PrintTotalFooter(CPGraphicEnv* env, const Rect& r, short y) override;

    CPComptaNoCompte mCompte = {};
    char mClasse = 0;
};

// The journals: by month and journal code, the openings first; every month starts a page.
class VUVUserJournaux : public VUVUserEntriesLedger {
public:
    VUVUserJournaux(VUVUserPreferences& group, const VUVExportComptableInfos& settings, CPPrintFormat& format);
    VUVUserJournaux(VUVUserPreferences& group, CPPrintFormat& format);

    void Paginate(Rect r, short* across, short* down, bool* acrossFirst) override;

private:
    bool OtherOuter(const VUVGrandLivreItem& item) const override;
    bool OtherInner(const VUVGrandLivreItem& item) const override;
    void KeepGroups(const VUVGrandLivreItem& item) override;
    short PrintOuterHeader(CPGraphicEnv* env, const Rect& r, short y) override;
    short PrintInnerHeader(CPGraphicEnv* env, const Rect& r, short y) override;
    short PrintItem(CPGraphicEnv* env, const Rect& r, short y, const VUVJournauxItem& item) override;
    short PrintInnerFooter(CPGraphicEnv* env, const Rect& r, short y) override;
    short PrintOuterFooter(CPGraphicEnv* env, const Rect& r, short y) override;
    short PrintTotalFooter(CPGraphicEnv* env, const Rect& r, short y) override;

    CPComptaJournal mJournal = {};
    uint32_t mDate = 0;
};

// Puts the group's makers of the three printables in place.
void VUVInstallLedgers();
