// The texts of an operation list's cells that the account's list and the detail window
// write alike: a record's name, a security quantity, a VAT percentage.
#pragma once

#include "core/CPResourceSet.h"

// The record's name in its set; empty for id 0 or a record the set does not have.
void VUVRecordNameText(CPResourceSet* set, CPResID id, unsigned char* text);

// A quantity with its decimals, less the zeros that end them (and a lone separator).
void VUVQuantityText(double value, short decimals, unsigned char* text);

// VAT x 100 / (amount - VAT) with 2 decimals; empty when the VAT or the net is about 0.
void VUVVatPercentageText(double amount, double vat, unsigned char* text);
