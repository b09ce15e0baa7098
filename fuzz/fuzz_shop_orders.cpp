// What an online shop's site answers: the order list read as the download reads it,
// every order whole or the reading stopped with a message, and nothing read beyond
// the fields' widths.
#include "sync/shop/VUVPimbrelOrders.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const VUVPimbrelAnswer answer = VUVReadPimbrelAnswer(reinterpret_cast<const char*>(data), size, 2, true);
    if (answer.stopped == answer.error.empty()) abort();
    if (answer.status != VUVPimbrelStatus::kSuccess && !answer.orders.empty()) abort();
    for (const ShopOrder& order : answer.orders) {
        if (order.id[0] == 0 || order.id[0] > 11 || order.number < 0) abort();
        if (order.billto.nom[0] > 31 || order.billto.adresse1[0] > 70 || order.billto.cp[0] > 8) abort();
        for (double amount : {order.amountPart, order.amountShip, order.amountDiscount, order.vatPart})
            if (!std::isfinite(amount)) abort();
        for (const ShopOrderLine& line : order.lines)
            if (line.name[0] > 99 || line.reference[0] > 12 || !std::isfinite(line.quantity)) abort();
    }
    return 0;
}
