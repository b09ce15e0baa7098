// The repayment schedule of a constant-instalment loan, month by month: the column
// titles, and the list whose rows are computed from the loan's figures as they are
// drawn. The list keeps no schedule, only where the last row drawn left off, so rows
// drawn in order cost one step each.
#pragma once

#include "ui/CPDialogListItem.h"

// The group's amount format: its decimals (2 without a group) and whether thousands
// are grouped (not without a group).
void VUVAmortissementFormat(short* decimals, bool* thousands);

// One month of the schedule, and the step that leads to the next.
struct VUVAmortissementStep {
    VUVAmortissementStep(double capital, double cost) : capitalDue(capital), costToPay(cost) {}
    void Next(double rate, double instalment) {
        interest = capitalDue * rate;
        principal = instalment - interest;
        costToPay -= interest;
        capitalDue -= principal;
    }
    // What is left, a tiny negative remainder read as nothing.
    double ShownCapitalDue() const { return capitalDue < 0 ? 0 : capitalDue; }
    double ShownCostToPay() const { return costToPay < 0 ? 0 : costToPay; }

    short month = 0;
    double interest = 0, principal = 0, capitalDue, costToPay;
};

// The six texts of a row (month from 1), each a length-prefixed string.
struct VUVAmortissementTexts {
    unsigned char month[256], year[256], interest[256], principal[256], cost[256], capital[256];
};
void VUVAmortissementRowTexts(const VUVAmortissementStep& step, short decimals, bool thousands,
                              VUVAmortissementTexts& out);
// The six column titles.
void VUVAmortissementTitles(VUVAmortissementTexts& out);
// Draws the six texts in their columns between the left and right edges, baseline at v.
void VUVAmortissementDrawColumns(CPGraphicEnv* env, short left, short right, short v, VUVAmortissementTexts& texts);

class VUVAmortissementHeader : public CPDialogCustomItem {
public:
    VUVAmortissementHeader(CPDialog* dialog, short item);
    void Draw(CPGraphicEnv* env) override;
    void Describe(PlatformAccessibleInfo& info) override;
};

class VUVAmortissementTable : public CPDialogListItem {
public:
    VUVAmortissementTable(CPDialog* dialog, short item, bool grow, const double& capital, const double& rate,
                          const double& instalment, const double& cost);
    void DrawLine(short row, Rect* r, bool selected) override;
    void Describe(PlatformAccessibleInfo& info) override;

    // The month of a row (from 0), computed from the loan's figures as they stand.
    VUVAmortissementStep Row(short row);

private:
    const double& mCapital;
    const double& mRate;
    const double& mInstalment;
    const double& mCost;
    // Where the last row computed left off, with the figures it was computed from.
    VUVAmortissementStep mLast{0, 0};
    double mLastCapital = 0, mLastRate = 0, mLastInstalment = 0, mLastCost = 0;
};
