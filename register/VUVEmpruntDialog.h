// The loan and investment calculator: the growth of a sum, of regular deposits, the
// capital behind regular withdrawals, and a constant-instalment loan with its
// repayment table; and the financial functions it computes with.
#pragma once

#include "records/OperationAuto.h"

// (1 + r)^n.
double compound(double r, double n);
// The present value of n payments of 1 at the rate r: (1 - (1 + r)^-n) / r, n when r is 0.
double annuity(double r, double n);

// The factor of an investment (kind 1 to 3 of the calculator's pop-up) at the monthly
// rate r over n months: a known amount times it gives the other amount.
double VUVPlacementFactor(short kind, double r, short n);

// A loan of capital at the monthly rate r over n months: the instalment without
// insurance, the total paid (with the insurance when it is an amount per instalment)
// and its cost (the total less the capital).
struct VUVEmpruntFigures {
    double instalment = 0, total = 0, cost = 0;
};
VUVEmpruntFigures VUVEmpruntCompute(double capital, double r, short n, double insuranceAmount);

// The monthly rate and the months the calculator works with, from what was typed:
// an investment's yearly rate is turned into its equivalent monthly rate, a loan's
// into the proportional one with the insurance rate added first. 0 months when the
// duration is not one the calculator takes.
struct VUVCalculTerms {
    double rate = 0;
    short months = 0;
};
VUVCalculTerms VUVPlacementTerms(double ratePercent, bool yearlyRate, long duration, bool years);
VUVCalculTerms VUVEmpruntTerms(double ratePercent, bool yearlyRate, long duration, bool years,
                                double insuranceRatePercent);

// The duration of a record in months.
short VUVPlacementEmpruntMonths(const PlacementEmprunt& record);

// Runs the calculator on the record (null: the items' defaults, nothing stored); true
// when closed with OK, the record then holding what was typed and computed.
bool VUVEmpruntPlacementDialog(PlacementEmprunt* record, bool showCancel);
// On a new record of that kind, without Cancel; the record is dropped afterwards.
bool VUVEmpruntPlacementDialog(PlacementEmpruntType type);
