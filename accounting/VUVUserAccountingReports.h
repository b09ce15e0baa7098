// The group's printed reports by VAT allocation, by third party and by category. Each
// pagination walks the operations and splits of the report's accounts over the period,
// keeps the parts its rule admits as lines, sorts them and cuts them in blocks of one
// inner group (a month, a third party, a category) inside an outer group (an
// allocation, a kind of third party, a family); every outer group starts a page and a
// block that does not fit the rest of a page moves whole to the next. Pages are
// printed in order, each carrying the running totals the previous one left.
//
// A line names its account by the group's record id and keeps the texts it prints
// (labels, rate name): nothing of an account is read after the pagination, so an
// account closed between the pagination and the last page leaves nothing dangling.
#pragma once

#include "accounting/VUVGroupPrintable.h"
#include "records/VUVCategoriesReportInfos.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class VUVCompte;
class VUVUserPreferences;
struct Operation;
struct SousOperation;

// String lists of the reports and their assistants.
enum : short {
    kVUVCategoriesReportStrings = 652, kVUVTiersReportStrings = 653, kVUVTVAReportStrings = 655,
    kVUVHonorairesReportStrings = 656,
};

// The tiers settings keep their option in the byte after whichComptes.
inline bool VUVTiersDatePointage(const VUVTiersReportInfos& s) { return s.pad1 != 0; }
inline void VUVSetTiersDatePointage(VUVTiersReportInfos& s, bool on) { s.pad1 = on ? 1 : 0; }

// The common settings of the three, as the frame uses them.
struct VUVReportPeriod {
    uint32_t debut = 0;
    uint32_t fin = 0;
    uint8_t whichComptes = 0;
    bool option = false; // VAT: by VAT date; others: by reconciliation date
};

// One line of a report.
struct VUVAccountingReportItem {
    short compte = 0;     // the group's record id of the account
    int32_t operation = 0; // the operation's reference
    int32_t sousOperation = 0; // the split's, 0 for the operation's own part
    uint32_t date = 0;    // the line's date (the VAT date for the VAT report)
    uint32_t operationDate = 0;
    uint32_t sortDate = 0;
    short tva = 0;        // the account's VAT rate id
    uint8_t affectation = 0;
    uint8_t typeOfTaux = 0;
    bool immobilisation = false;
    bool datePointe = false; // the VAT date is the reconciliation date
    short groupID = 0;    // tiers: the group's third party; categories: the group's category
    uint8_t tiersType = 0;
    short family = 0;
    double net = 0, tva_ = 0, ttc = 0;
    bool pageStart = false;
    std::string libelle;  // Mac Roman
    std::string tvaName;  // the rate's name, empty when none
    std::string title;    // tiers: the third party's number and name
    // Sort keys and grouping, filled by each report.
    uint32_t outer = 0;   // the outer group
    bool outerAlone = false; // an outer group of its own, whatever follows
    uint32_t inner = 0;   // the inner group
    uint32_t k1 = 0, k2 = 0, k3 = 0;
    std::string s1, s2;
    int32_t p1 = 0, p2 = 0;
};

using KMBTVAReportItem = VUVAccountingReportItem;
using VUVTiersReportItem = VUVAccountingReportItem;
using VUVCategoriesReportItem = VUVAccountingReportItem;

// The frame of the three.
class VUVAccountingReport : public VUVGroupPrintable {
public:
    ~VUVAccountingReport() override;

    void Paginate(Rect r, short* across, short* down, bool* acrossFirst) override;
    void PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect r) override;

    // The accounts: by whichComptes (0 and 2 the group's list, 1 those of the business
    // module); only those open are walked.
    short GetNbOfComptes();
    bool GetNthCompte(short n, VUVCompte** compte);

    const std::vector<VUVAccountingReportItem>& GetItems() const { return mItems; }
    // The grand totals printed on the last page: net, VAT, gross.
    const double* GetGrandTotals() const { return mGrand; }

protected:
    VUVAccountingReport(VUVUserPreferences& group, short strings, const VUVReportPeriod* period);
    void SetPeriod(const VUVReportPeriod& period) { mPeriod = period; }

    // Adds the lines of one part (split null: the operation's own part).
    virtual void Consider(VUVCompte& compte, short compteID, const Operation& op, const SousOperation* split,
                          double net, double tva, double ttc) = 0;
    // Walks the splits of an operation whose own part was considered: by default those of
    // an operation dated in the period by the option.
    virtual bool WalkSplits(const Operation& op) const;
    // The comparison of two lines of the report.
    static bool Less(const VUVAccountingReportItem& a, const VUVAccountingReportItem& b);

    virtual short PrintOuterHeader(CPGraphicEnv* env, const Rect& r, short y, const VUVAccountingReportItem& item) = 0;
    virtual short PrintInnerHeader(CPGraphicEnv* env, const Rect& r, short y, const VUVAccountingReportItem& item) = 0;
    virtual short PrintItem(CPGraphicEnv* env, const Rect& r, short y, const VUVAccountingReportItem& item) = 0;
    virtual short PrintInnerFooter(CPGraphicEnv* env, const Rect& r, short y) = 0;
    virtual short PrintOuterFooter(CPGraphicEnv* env, const Rect& r, short y) = 0;
    virtual short PrintTotalFooter(CPGraphicEnv* env, const Rect& r, short y) = 0;
    virtual short TitleIndex() const = 0;
    virtual short PageIndex() const = 0;
    virtual short HeaderSize() const { return 9; }
    virtual short FooterSize() const { return 9; }
    virtual short BlockGap() const { return 10; }

    using VUVGroupPrintable::DrawText;
    void DrawText(CPGraphicEnv* env, short x, short y, const std::string& text, short width = 0);
    // A dated line with its label, VAT rate and three amounts (third-party and category reports).
    short PrintDatedItem(CPGraphicEnv* env, const Rect& r, short y, const VUVAccountingReportItem& item);
    // Item index of the report's list.
    void DrawItem(CPGraphicEnv* env, short index, short x, short y, const unsigned char* v1 = nullptr,
                  const unsigned char* v2 = nullptr) {
        VUVGroupPrintable::DrawItem(env, mStrings, index, x, y, v1, v2);
    }
    void DrawRate(CPGraphicEnv* env, double net, double tva, short right, short y);
    // Net, VAT and gross in the three amount columns at the right.
    void DrawAmounts(CPGraphicEnv* env, const Rect& r, short y, double net, double tva, double ttc);
    void DrawAmounts(CPGraphicEnv* env, const Rect& r, short y, const double (&totals)[3]) {
        DrawAmounts(env, r, y, totals[0], totals[1], totals[2]);
    }
    // The framed band of the grand totals: the list's item `index`, then the three amounts
    // written textDown below the band's top.
    short PrintTotalBand(CPGraphicEnv* env, const Rect& r, short y, short textDown, short index);
    static std::string Label(const Operation& op, const SousOperation* split);
    // The line of a part: its account, references, label and amounts.
    static VUVAccountingReportItem PartItem(short compteID, const Operation& op, const SousOperation* split, double net,
                                            double tva, double ttc);
    // An operation's date by the period's option (its reconciliation date with the option).
    uint32_t OptionDate(const Operation& op) const;
    bool InPeriod(uint32_t date) const { return date >= mPeriod.debut && date <= mPeriod.fin; }

    VUVReportPeriod mPeriod;
    std::vector<VUVAccountingReportItem> mItems;
    // The print loop.
    size_t mCurrent = 1;
    const VUVAccountingReportItem* mKeys = nullptr; // the current groups' item
    double mInner[3] = {}, mOuter[3] = {}, mGrand[3] = {};
    // What a part's account record gives in the group, found by name once per pass:
    // keyed by account id and record id (tiers, category) or rate id.
    std::map<uint32_t, VUVAccountingReportItem> mLookups;
    std::map<uint32_t, std::string> mRateNames;
    static uint32_t LookupKey(short compte, short id) { return (uint32_t(uint16_t(compte)) << 16) | uint16_t(id); }
    const std::string& RateName(VUVCompte& compte, short compteID, short tva);

    void Gather();
    void SortItems();
    short PrintHeader(CPGraphicEnv* env, const Rect& r);
    short PrintFooter(CPPrintPage& page, CPGraphicEnv* env, const Rect& r);
};

// The settings each report reads its period from.
VUVReportPeriod VUVReportPeriodOf(const KMBTVAReportInfos& settings);
VUVReportPeriod VUVReportPeriodOf(const VUVTiersReportInfos& settings);
VUVReportPeriod VUVReportPeriodOf(const VUVCategoriesReportInfos& settings);
VUVReportPeriod VUVReportPeriodOf(const VUVHonorairesReportInfos& settings);

// A report over its settings record. Made with settings, it opens the accounts they
// name (business ones for 1, all for 2); without, it takes the default settings and
// opens nothing: the owner sets them.
template <class Infos> class VUVSettingsReport_T : public VUVAccountingReport {
public:
    void SetSettings(const Infos& settings) {
        mSettings = settings;
        SetPeriod(VUVReportPeriodOf(settings));
    }
    const Infos& GetSettings() const { return mSettings; }

protected:
    VUVSettingsReport_T(VUVUserPreferences& group, short strings, const Infos& settings)
        : VUVSettingsReport_T(group, strings, settings, VUVReportPeriodOf(settings)) {}
    VUVSettingsReport_T(VUVUserPreferences& group, short strings) : VUVAccountingReport(group, strings, nullptr) {
        SetSettings(Infos());
    }

    Infos mSettings;

private:
    VUVSettingsReport_T(VUVUserPreferences& group, short strings, const Infos& settings, const VUVReportPeriod& period)
        : VUVAccountingReport(group, strings, &period), mSettings(settings) {}
};

// The VAT justification: by allocation and month, net, VAT and the effective rate.
class KMBTVAReport : public VUVSettingsReport_T<KMBTVAReportInfos> {
public:
    // With settings, VAT due as the group's settings say; without, VAT due on payment.
    KMBTVAReport(VUVUserPreferences& group, const KMBTVAReportInfos& settings, CPPrintFormat& format);
    KMBTVAReport(VUVUserPreferences& group, CPPrintFormat&) : VUVSettingsReport_T(group, kVUVTVAReportStrings) {}

    void SetTVASurDebits(bool on) { mSurDebits = on; }

    static void GetTVAAffectationName(uint8_t affectation, uint8_t typeOfTaux, bool immobilisation,
                                      unsigned char* name);

protected:
    void Consider(VUVCompte& compte, short compteID, const Operation& op, const SousOperation* split, double net,
                  double tva, double ttc) override;
    bool WalkSplits(const Operation&) const override { return true; }
    short PrintOuterHeader(CPGraphicEnv* env, const Rect& r, short y, const VUVAccountingReportItem& item) override;
    short PrintInnerHeader(CPGraphicEnv* env, const Rect& r, short y, const VUVAccountingReportItem& item) override;
    short PrintItem(CPGraphicEnv* env, const Rect& r, short y, const VUVAccountingReportItem& item) override;
    short PrintInnerFooter(CPGraphicEnv* env, const Rect& r, short y) override;
    short PrintOuterFooter(CPGraphicEnv* env, const Rect& r, short y) override;
    short PrintTotalFooter(CPGraphicEnv* env, const Rect& r, short y) override;
    short TitleIndex() const override { return 14; }
    short PageIndex() const override { return 15; }
    short HeaderSize() const override { return 10; }
    short FooterSize() const override { return 11; }

private:
    bool mSurDebits = false;
};

// Totals by kind of third party and third party.
class VUVTiersReport : public VUVSettingsReport_T<VUVTiersReportInfos> {
public:
    VUVTiersReport(VUVUserPreferences& group, const VUVTiersReportInfos& settings, CPPrintFormat&)
        : VUVSettingsReport_T(group, kVUVTiersReportStrings, settings) {}
    VUVTiersReport(VUVUserPreferences& group, CPPrintFormat&) : VUVSettingsReport_T(group, kVUVTiersReportStrings) {}

protected:
    void Consider(VUVCompte& compte, short compteID, const Operation& op, const SousOperation* split, double net,
                  double tva, double ttc) override;
    short PrintOuterHeader(CPGraphicEnv* env, const Rect& r, short y, const VUVAccountingReportItem& item) override;
    short PrintInnerHeader(CPGraphicEnv* env, const Rect& r, short y, const VUVAccountingReportItem& item) override;
    short PrintItem(CPGraphicEnv* env, const Rect& r, short y, const VUVAccountingReportItem& item) override;
    short PrintInnerFooter(CPGraphicEnv* env, const Rect& r, short y) override;
    short PrintOuterFooter(CPGraphicEnv* env, const Rect& r, short y) override;
    short PrintTotalFooter(CPGraphicEnv* env, const Rect& r, short y) override;
    short TitleIndex() const override { return VUVTiersDatePointage(mSettings) ? 15 : 14; }
    short PageIndex() const override { return 16; }

private:
    void KindLabel(uint8_t kind, unsigned char* text) const;
};

// Totals by category family and category (expense and income categories).
class VUVCategoriesReport : public VUVSettingsReport_T<VUVCategoriesReportInfos> {
public:
    VUVCategoriesReport(VUVUserPreferences& group, const VUVCategoriesReportInfos& settings, CPPrintFormat&)
        : VUVSettingsReport_T(group, kVUVCategoriesReportStrings, settings) {}
    VUVCategoriesReport(VUVUserPreferences& group, CPPrintFormat&)
        : VUVSettingsReport_T(group, kVUVCategoriesReportStrings) {}

protected:
    void Consider(VUVCompte& compte, short compteID, const Operation& op, const SousOperation* split, double net,
                  double tva, double ttc) override;
    short PrintOuterHeader(CPGraphicEnv* env, const Rect& r, short y, const VUVAccountingReportItem& item) override;
    short PrintInnerHeader(CPGraphicEnv* env, const Rect& r, short y, const VUVAccountingReportItem& item) override;
    short PrintItem(CPGraphicEnv* env, const Rect& r, short y, const VUVAccountingReportItem& item) override;
    short PrintInnerFooter(CPGraphicEnv* env, const Rect& r, short y) override;
    short PrintOuterFooter(CPGraphicEnv* env, const Rect& r, short y) override;
    short PrintTotalFooter(CPGraphicEnv* env, const Rect& r, short y) override;
    short TitleIndex() const override { return mSettings.datePointage ? 15 : 14; }
    short PageIndex() const override { return 16; }
    short BlockGap() const override { return 20; }
};

// The fees statement: the reconciled payments to suppliers flagged as fee earners, one
// framed block per supplier with its identity and billing address; several suppliers
// share a page when they fit, a block that does not fit the rest of a page moves whole
// to the next, and a block taller than a page goes on under its repeated header.
class VUVHonorairesReport : public VUVSettingsReport_T<VUVHonorairesReportInfos> {
public:
    VUVHonorairesReport(VUVUserPreferences& group, const VUVHonorairesReportInfos& settings, CPPrintFormat&)
        : VUVSettingsReport_T(group, kVUVHonorairesReportStrings, settings) {}
    VUVHonorairesReport(VUVUserPreferences& group, CPPrintFormat&)
        : VUVSettingsReport_T(group, kVUVHonorairesReportStrings) {}

    void Paginate(Rect r, short* across, short* down, bool* acrossFirst) override;
    void PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect r) override;

protected:
    void Consider(VUVCompte& compte, short compteID, const Operation& op, const SousOperation* split, double net,
                  double tva, double ttc) override;
    bool WalkSplits(const Operation& op) const override;
    short PrintOuterHeader(CPGraphicEnv* env, const Rect& r, short y, const VUVAccountingReportItem& item) override;
    short PrintInnerHeader(CPGraphicEnv*, const Rect&, short y, const VUVAccountingReportItem&) override { return y; }
    short PrintItem(CPGraphicEnv* env, const Rect& r, short y, const VUVAccountingReportItem& item) override;
    short PrintInnerFooter(CPGraphicEnv* env, const Rect& r, short y) override;
    short PrintOuterFooter(CPGraphicEnv*, const Rect&, short y) override { return y; }
    short PrintTotalFooter(CPGraphicEnv*, const Rect&, short y) override { return y; }
    short TitleIndex() const override { return 11; }
    short PageIndex() const override { return 12; }

private:
    short mSupplier = 0;
    double mTotal = 0;
    bool mContinue = false; // the next page goes on with the current supplier's block
    short mFrameTop = 0;
};
