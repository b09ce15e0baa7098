// The statement of one client's or one supplier's account: every operation and split of
// the group's open accounts that names that third party, whatever its date, under the
// third party's heading with its totals. The third party is held as the group's record
// id, 0 (none, an empty statement) until one is given; the lines are found again each
// time the statement is paginated, for the third party it then holds.
#pragma once

#include "accounting/VUVUserAccountingReports.h"

class CPPrintFormat;

class VUVCompteTiersReport : public VUVTiersReport {
public:
    void SetTiersID(short tiers) { mTiers = tiers; }
    short GetTiersID() const { return mTiers; }

protected:
    // titleIndex: the page title in the third-party report's strings.
    VUVCompteTiersReport(VUVUserPreferences& group, CPPrintFormat& format, short titleIndex);
    void Consider(VUVCompte& compte, short compteID, const Operation& op, const SousOperation* split, double net,
                  double tva, double ttc) override;
    short TitleIndex() const override { return mTitle; }

private:
    short mTiers = 0;
    short mTitle;
};

class VUVCompteClientReport : public VUVCompteTiersReport {
public:
    VUVCompteClientReport(VUVUserPreferences& group, CPPrintFormat& format);
};

class VUVCompteFournisseurReport : public VUVCompteTiersReport {
public:
    VUVCompteFournisseurReport(VUVUserPreferences& group, CPPrintFormat& format);
};
