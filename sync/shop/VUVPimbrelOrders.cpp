#include "sync/shop/VUVPimbrelOrders.h"

#include "core/CPDates.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "core/CPXMLDocument.h"
#include "platform/Clock.h"
#include "platform/MemoryHandle.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Names are length-prefixed for the XML reader.
struct Name {
    unsigned char b[64] = {};
    explicit Name(const char* s) {
        b[0] = uint8_t(std::strlen(s));
        std::memcpy(b + 1, s, b[0]);
    }
    operator const unsigned char*() const { return b; }
};

// A node handed out by the reader, deleted with its holder.
using Node = std::unique_ptr<CPXMLNode>;

Node Child(CPXMLTree& parent, const char* name) {
    CPXMLNode* node = nullptr;
    if (!parent.GetNode(Name(name), node)) return nullptr;
    return Node(node);
}

// The text of a child, cut to max characters; false when there is no such child.
bool ChildText(CPXMLTree& parent, const char* name, unsigned char* text, uint8_t max = 254) {
    text[0] = 0;
    Node node = Child(parent, name);
    if (!node) return false;
    if (!node->GetValue(text)) text[0] = 0;
    if (text[0] > max) text[0] = max;
    return true;
}

bool ChildNumber(CPXMLTree& parent, const char* name, double& value) {
    Str255 text;
    if (!ChildText(parent, name, text)) return false;
    value = VUVPimbrelNumber(text);
    return true;
}

struct Missing {
    std::string path;
};

// The message of a required element that is not there.
std::string MissingText(const std::string& path) {
    return "Erreur de données lues (pas de balise <result.orders.order." + path + ">).";
}

void Require(bool found, const char* path) {
    if (!found) throw Missing{path};
}

struct Refused {
    std::string text;
};

bool Digit(unsigned char c) {
    return c >= '0' && c <= '9';
}

int Digits(const unsigned char* text, int from, int count) {
    int value = 0;
    for (int i = from; i < from + count; ++i) value = value * 10 + (text[i] - '0');
    return value;
}

// Year, month and day of "yyyy-mm-dd…", checked: a wrong date would book the order on
// another day without a word.
CPDate ReadDate(const unsigned char* text, const unsigned char* id) {
    bool ok = text[0] >= 10;
    for (int i : {1, 2, 3, 4, 6, 7, 9, 10}) ok = ok && Digit(text[i]);
    const int year = ok ? Digits(text, 1, 4) : 0, month = ok ? Digits(text, 6, 2) : 0,
              day = ok ? Digits(text, 9, 2) : 0;
    PlatformDateTime fields{};
    fields.year = int16_t(year);
    fields.month = int16_t(month);
    fields.day = int16_t(day);
    if (!ok || year < 1904 || year > 2039 || !IsAValidDate(fields))
        throw Refused{"Erreur de données lues (date illisible dans la commande " +
                      std::string(reinterpret_cast<const char*>(id + 1), id[0]) + ")."};
    return CPGetDate(uint16_t(day), uint16_t(month), uint16_t(year));
}

// Only decimal ids of at most 11 digits make a number "U" + id that the 12 characters
// of a piece or invoice number hold, and the next start position must follow from it.
int32_t ReadId(const unsigned char* text) {
    bool ok = text[0] >= 1 && text[0] <= 11;
    int64_t value = 0;
    for (int i = 1; ok && i <= text[0]; ++i) {
        ok = Digit(text[i]);
        value = value * 10 + (text[i] - '0');
    }
    if (!ok || value >= INT32_MAX) throw Refused{"Erreur de données lues (numéro de commande illisible)."};
    return int32_t(value);
}

void ReadAddress(CPXMLTree& node, FactureAddress& address) {
    ChildText(node, "firstname", address.prenom, sizeof address.prenom - 1);
    ChildText(node, "lastname", address.nom, sizeof address.nom - 1);
    ChildText(node, "address", address.adresse1, sizeof address.adresse1 - 1);
    ChildText(node, "city", address.ville, sizeof address.ville - 1);
    ChildText(node, "state", address.adresse2, sizeof address.adresse2 - 1);
    ChildText(node, "zip", address.cp, sizeof address.cp - 1);
    ChildText(node, "country", address.pays, sizeof address.pays - 1);
}

void ReadLine(CPXMLTree& node, ShopOrderLine& line) {
    Str255 text;
    if (ChildText(node, "quantity", text)) line.quantity = VUVPimbrelNumber(text);
    Node item = Child(node, "item");
    Require(item != nullptr, "lines.line.item");
    ChildText(*item, "name", line.name, 99);
    ChildText(*item, "reference", line.reference, 12);
    Node amount = Child(node, "amount");
    Require(amount != nullptr, "lines.line.amount");
    ChildNumber(*amount, "part", line.amountPart);
    ChildNumber(*amount, "ship", line.amountShip);
    Node vat = Child(node, "vat");
    Require(vat != nullptr, "lines.line.vat");
    ChildNumber(*vat, "part", line.vatPart);
    ChildNumber(*vat, "ship", line.vatShip);
    Node rate = Child(node, "vatrate");
    Require(rate != nullptr, "lines.line.vatrate");
    ChildNumber(*rate, "part", line.ratePart);
    ChildNumber(*rate, "ship", line.rateShip);
}

void ReadOrder(CPXMLTree& node, ShopOrder& order, int16_t decimals) {
    Str255 text;
    Require(ChildText(node, "id", order.id), "id");
    order.number = ReadId(order.id);
    Require(ChildText(node, "date", text), "date");
    order.date = ReadDate(text, order.id);
    Require(ChildText(node, "status", text), "status");
    Require(ChildText(node, "payStatus", order.payStatus), "payStatus");
    Require(ChildText(node, "paymenttype", order.paymentType), "paymenttype");
    Require(ChildText(node, "taxtype", text), "taxtype");
    Require(ChildText(node, "shipcalctype", text), "shipcalctype");
    Require(ChildText(node, "currency", order.currency), "currency");
    Node amount = Child(node, "amount");
    Require(amount != nullptr, "amount");
    Require(ChildNumber(*amount, "part", order.amountPart), "amount.part");
    Require(ChildNumber(*amount, "ship", order.amountShip), "amount.ship");
    Require(ChildNumber(*amount, "discount", order.amountDiscount), "amount.discount");
    Require(ChildNumber(*amount, "salestax", order.amountSalesTax), "amount.salestax");
    Node vat = Child(node, "vat");
    Require(vat != nullptr, "vat");
    Require(ChildNumber(*vat, "part", order.vatPart), "vat.part");
    Require(ChildNumber(*vat, "ship", order.vatShip), "vat.ship");
    Require(ChildNumber(*vat, "discount", order.vatDiscount), "vat.discount");
    Node billto = Child(node, "billto");
    Require(billto != nullptr, "billto");
    ReadAddress(*billto, order.billto);
    if (Node shipto = Child(node, "shipto")) {
        order.hasShipto = true;
        ReadAddress(*shipto, order.shipto);
    }
    const uint16_t d = uint16_t(std::max<int16_t>(decimals, 0));
    for (double* a : {&order.amountPart, &order.amountShip, &order.amountDiscount, &order.amountSalesTax,
                      &order.vatPart, &order.vatShip, &order.vatDiscount})
        *a = CPArrondi(*a, d);
    Node lines = Child(node, "lines");
    Require(lines != nullptr, "lines");
    const int32_t count = lines->CountNodes(Name("line"));
    order.lines.reserve(size_t(std::max(count, 0)));
    for (int32_t n = 1; n <= count; ++n) {
        CPXMLNode* raw = nullptr;
        if (!lines->GetNthNode(Name("line"), n, raw)) break;
        Node line(raw);
        ReadLine(*line, order.lines.emplace_back());
    }
}

} // namespace

double VUVPimbrelNumber(const unsigned char* text) {
    std::string s(reinterpret_cast<const char*>(text + 1), text[0]);
    const size_t first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return 0;
    s = s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
    for (char& c : s)
        if (c == ',') c = '.';
    if (!s.empty() && s[0] == '+') s.erase(0, 1);
    double value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::fixed);
    if (error != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return 0;
    return value;
}

VUVPimbrelAnswer VUVReadPimbrelAnswer(const char* data, size_t size, int16_t decimals, bool orders) {
    VUVPimbrelAnswer answer;
    Handle bytes = PlatformNewHandle(size);
    if (!bytes) return answer;
    if (size) std::memcpy(*bytes, data, size);
    CPXMLDocument document(bytes);
    PlatformDisposeHandle(bytes);

    Node result = Child(document, "result");
    if (!result) return answer;
    Str255 status;
    if (!ChildText(*result, "status", status)) {
        answer.status = VUVPimbrelStatus::kNoStatus;
        return answer;
    }
    if (CPEqualString(status, CPString("error"), false)) {
        // An empty message would make an empty alert: the standard text then.
        answer.status = ChildText(*result, "message", answer.message) && answer.message[0] != 0
                            ? VUVPimbrelStatus::kSiteMessage
                            : VUVPimbrelStatus::kSiteError;
        return answer;
    }
    if (!CPEqualString(status, CPString("success"), false)) {
        answer.status = VUVPimbrelStatus::kSiteError;
        return answer;
    }
    answer.status = VUVPimbrelStatus::kSuccess;
    if (!orders) return answer;
    Node list = Child(*result, "orders");
    if (!list) return answer;
    const int32_t count = list->CountNodes(Name("order"));
    for (int32_t n = 1; n <= count; ++n) {
        CPXMLNode* raw = nullptr;
        if (!list->GetNthNode(Name("order"), n, raw)) break;
        Node node(raw);
        ShopOrder order;
        try {
            ReadOrder(*node, order, decimals);
        } catch (const Missing& missing) {
            answer.stopped = true;
            answer.error = MissingText(missing.path);
            return answer;
        } catch (const Refused& refused) {
            answer.stopped = true;
            answer.error = refused.text;
            return answer;
        }
        answer.orders.push_back(std::move(order));
    }
    return answer;
}
