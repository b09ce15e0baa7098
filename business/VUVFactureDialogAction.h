// What the invoice editor asks to do with an invoice once it is saved: whether its
// payment becomes an operation, in which account, and for how much. The online-shop
// download fills one for every invoice it stores.
#pragma once

#include "records/Facture.h"

struct VUVFactureDialogAction {
    explicit VUVFactureDialogAction(const Facture& facture);

    bool payment = false;        // book the payment as an operation
    CPResID compte = 0;          // the account's record id in the group
    bool planned = false;        // an unpaid invoice's operation is planned
    bool paid = false;           // the invoice is paid
    bool wholeAmount = true;     // the whole total, not partialAmount
    double partialAmount = 0;
};
