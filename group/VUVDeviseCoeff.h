// An amount of one currency in another by the coefficient between them: 0 for an
// amount that counts as zero, the amount itself for a coefficient of 0 or 1, else the
// product rounded to the decimals. Callers that convert many amounts of one currency
// read the coefficient once.
#pragma once

double VUVApplyDeviseCoeff(double amount, double coeff, short decimals);
