// The order list that an online shop's site answers, read into plain values: the
// answer's status, then every order read whole (its lines included), in document
// order, up to the first order that lacks an element or holds a value that cannot
// be taken (the reader stops there and says why). Nothing here touches the group.
#pragma once

#include "records/Facture.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct ShopOrderLine {
    double quantity = 1;
    Str255 name = {};      // at most 99 characters
    Str255 reference = {}; // at most 12 characters
    double amountPart = 0, amountShip = 0;
    double vatPart = 0, vatShip = 0;
    double ratePart = 0, rateShip = 0; // fractions: 0.196 for 19.6 %
};

struct ShopOrder {
    Str255 id = {};       // decimal digits, at most 11
    int32_t number = 0;   // the id's value
    CPDate date = 0;      // the day, at 00:00
    Str255 payStatus = {};
    Str255 paymentType = {};
    Str255 currency = {};
    // Gross amounts (VAT included), rounded to the group's decimals.
    double amountPart = 0, amountShip = 0, amountDiscount = 0, amountSalesTax = 0;
    double vatPart = 0, vatShip = 0, vatDiscount = 0;
    FactureAddress billto;
    FactureAddress shipto;
    bool hasShipto = false;
    std::vector<ShopOrderLine> lines;
};

enum class VUVPimbrelStatus {
    kSuccess,     // "success" (any case)
    kNoResult,    // no <result> root: an unreadable or empty answer
    kNoStatus,    // no <result.status>
    kSiteMessage, // "error" with a message, in message
    kSiteError,   // any other status
};

struct VUVPimbrelAnswer {
    VUVPimbrelStatus status = VUVPimbrelStatus::kNoResult;
    Str255 message = {}; // the site's own message (Mac Roman)
    std::vector<ShopOrder> orders;
    // The first order that could not be read stops the reading: its message (UTF-8).
    bool stopped = false;
    std::string error;
};

// Reads the answer. With orders false only the status is read. decimals: the group's,
// to which the seven amounts of each order are rounded.
VUVPimbrelAnswer VUVReadPimbrelAnswer(const char* data, size_t size, int16_t decimals, bool orders);

// The same reading, of an answer given piece by piece as it arrives: each order is read
// on its own (one order's text past kMaxBytesPerOrder stops the reading) and handed to
// take as soon as the answer's status is known to be "success", so an answer of any
// length is read in the room of one order. Declared entities read as nothing.
class VUVPimbrelAnswerReader {
public:
    static constexpr size_t kMaxBytesPerOrder = size_t(1) << 20;
    using Take = std::function<void(const ShopOrder&)>;
    VUVPimbrelAnswerReader(int16_t decimals, bool orders, Take take);
    ~VUVPimbrelAnswerReader();
    VUVPimbrelAnswerReader(const VUVPimbrelAnswerReader&) = delete;
    VUVPimbrelAnswerReader& operator=(const VUVPimbrelAnswerReader&) = delete;

    // false once nothing more will be read (the reading stopped at an order, or the
    // text is no XML): the rest of the answer need not come.
    bool Feed(const char* data, size_t size);
    // The end of the answer: its status, and why the reading stopped if it did. The
    // orders were handed to take, not kept here.
    VUVPimbrelAnswer Finish();

    struct State;

private:
    std::unique_ptr<State> mState;
};

// A decimal number written with "." (or ","); anything that is no finite number reads 0.
double VUVPimbrelNumber(const unsigned char* text);
