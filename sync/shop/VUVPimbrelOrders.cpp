#include "sync/shop/VUVPimbrelOrders.h"

#include "core/CPDates.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "core/CPXMLDocument.h"
#include "platform/Clock.h"
#include "platform/MemoryHandle.h"

#include <libxml/parser.h>
#include <libxml/SAX2.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <deque>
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
    std::string s = CPTrimmed(std::string_view(reinterpret_cast<const char*>(text + 1), text[0]), " \t\r\n");
    if (s.empty()) return 0;
    for (char& c : s)
        if (c == ',') c = '.';
    if (!s.empty() && s[0] == '+') s.erase(0, 1);
    double value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::fixed);
    if (error != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return 0;
    return value;
}

namespace {

// An element read whole from the answer's text, its XML given back as a document.
Handle DocumentBytes(const std::string& element) {
    static constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    Handle bytes = PlatformNewHandle(kDeclaration.size() + element.size());
    if (!bytes) return nullptr;
    std::memcpy(*bytes, kDeclaration.data(), kDeclaration.size());
    std::memcpy(*bytes + kDeclaration.size(), element.data(), element.size());
    return bytes;
}

// The text of the element's own document (status, message): false when it has none.
bool ElementText(const std::string& element, const char* name, unsigned char* text) {
    Handle bytes = DocumentBytes(element);
    if (!bytes) return false;
    CPXMLDocument document(bytes);
    PlatformDisposeHandle(bytes);
    return ChildText(document, name, text);
}

constexpr size_t kMaxWaitingBytes = size_t(8) << 20;

} // namespace

struct VUVPimbrelAnswerReader::State {
    enum class Part { kNone, kStatus, kMessage, kOrder };

    int16_t decimals = 0;
    bool orders = false;
    Take take;
    xmlSAXHandler sax{};
    xmlParserCtxtPtr parser = nullptr;

    int depth = 0; // of the element open, the root at 1
    bool sawRoot = false, rootIsResult = false, sawOrders = false, inOrders = false;
    bool broken = false; // no XML from some point on
    Part part = Part::kNone;
    int partDepth = 0;
    std::string element; // the part being read, as XML text
    std::string status, message;
    bool sawStatus = false, sawMessage = false;
    int success = -1; // unknown, no, yes
    std::deque<std::string> waiting; // orders read before the status
    size_t waitingBytes = 0;
    std::deque<std::string> ready;   // orders to read, once the parser has returned
    bool tooLong = false;
    VUVPimbrelAnswer answer;

    void Stop(std::string why) {
        if (answer.stopped) return;
        answer.stopped = true;
        answer.error = std::move(why);
        if (parser) xmlStopParser(parser);
    }

    void Open(const std::string& name) {
        ++depth;
        if (part != Part::kNone) {
            element += "<" + name + ">";
            Check();
            return;
        }
        if (depth == 1) {
            sawRoot = true;
            rootIsResult = name == "result";
            return;
        }
        if (!rootIsResult) return;
        if (depth == 2) {
            if (name == "status" && !sawStatus) part = Part::kStatus;
            else if (name == "message" && !sawMessage) part = Part::kMessage;
            else if (name == "orders" && !sawOrders) sawOrders = inOrders = true;
        } else if (depth == 3 && inOrders && name == "order") {
            part = Part::kOrder;
        }
        if (part != Part::kNone) {
            partDepth = depth;
            element = "<" + name + ">";
        }
    }

    void Close(const std::string& name) {
        if (part != Part::kNone) {
            element += "</" + name + ">";
            if (depth == partDepth) Done();
        } else if (depth == 2 && inOrders) {
            inOrders = false;
        }
        --depth;
    }

    void Text(const char* text, int length) {
        if (part == Part::kNone) return;
        for (int i = 0; i < length; ++i) {
            switch (text[i]) {
            case '&': element += "&amp;"; break;
            case '<': element += "&lt;"; break;
            case '>': element += "&gt;"; break;
            default: element += text[i];
            }
        }
        Check();
    }

    void Check() {
        if (element.size() <= kMaxBytesPerOrder) return;
        tooLong = true;
        Stop("Erreur de données lues (une commande de plus de 1 Mo).");
    }

    void Done() {
        const Part done = part;
        part = Part::kNone;
        if (done == Part::kStatus) {
            sawStatus = true;
            status = std::move(element);
            Str255 text;
            const bool has = ElementText(status, "status", text);
            success = has && CPEqualString(text, CPString("success"), false) ? 1 : 0;
            if (success == 1) {
                for (std::string& order : waiting)
                    ready.push_back(std::move(order));
            }
            waiting.clear();
        } else if (done == Part::kMessage) {
            sawMessage = true;
            message = std::move(element);
        } else if (orders && success == 1) {
            ready.push_back(std::move(element));
        } else if (orders && success == -1) {
            waitingBytes += element.size();
            if (waitingBytes > kMaxWaitingBytes)
                Stop("Erreur de données lues (pas de balise <result.status> avant les commandes).");
            else
                waiting.push_back(std::move(element));
        }
        element.clear();
    }

    // The orders read through, each read and taken in turn, outside the parser: taking
    // one books it, which may throw.
    void TakeReady() {
        while (!ready.empty() && !answer.stopped) {
            const std::string order = std::move(ready.front());
            ready.pop_front();
            Handle bytes = DocumentBytes(order);
            if (!bytes) {
                Stop("Erreur de données lues (mémoire insuffisante).");
                return;
            }
            CPXMLDocument document(bytes);
            PlatformDisposeHandle(bytes);
            Node node = Child(document, "order");
            if (!node) continue;
            ShopOrder read;
            try {
                ReadOrder(*node, read, decimals);
            } catch (const Missing& missing) {
                Stop(MissingText(missing.path));
                return;
            } catch (const Refused& refused) {
                Stop(refused.text);
                return;
            }
            take(read);
        }
    }

    // The parser is the callbacks' context, as the library's own declaration handlers
    // need; the reading's state hangs from it.
    static State& Of(void* context) { return *static_cast<State*>(static_cast<xmlParserCtxtPtr>(context)->_private); }
    static std::string NameOf(const xmlChar* name) { return reinterpret_cast<const char*>(name); }
    static void OnStart(void* c, const xmlChar* name, const xmlChar*, const xmlChar*, int, const xmlChar**, int,
                        int, const xmlChar**) {
        Of(c).Open(NameOf(name));
    }
    static void OnEnd(void* c, const xmlChar* name, const xmlChar*, const xmlChar*) { Of(c).Close(NameOf(name)); }
    static void OnText(void* c, const xmlChar* text, int length) {
        Of(c).Text(reinterpret_cast<const char*>(text), length);
    }
    static void OnError(void*, xmlErrorPtr) {}
};

VUVPimbrelAnswerReader::VUVPimbrelAnswerReader(int16_t decimals, bool orders, Take take)
    : mState(std::make_unique<State>()) {
    State& s = *mState;
    s.decimals = decimals;
    s.orders = orders;
    s.take = std::move(take);
    s.sax.initialized = XML_SAX2_MAGIC;
    // The document's own declarations are kept so that references to them are known
    // (and read as nothing); nothing outside the answer is ever loaded.
    s.sax.startDocument = xmlSAX2StartDocument;
    s.sax.internalSubset = xmlSAX2InternalSubset;
    s.sax.entityDecl = xmlSAX2EntityDecl;
    s.sax.getEntity = xmlSAX2GetEntity;
    s.sax.startElementNs = State::OnStart;
    s.sax.endElementNs = State::OnEnd;
    s.sax.characters = State::OnText;
    s.sax.cdataBlock = State::OnText;
    s.sax.ignorableWhitespace = State::OnText;
    s.sax.serror = State::OnError;
    s.parser = xmlCreatePushParserCtxt(&s.sax, nullptr, nullptr, 0, nullptr);
    if (!s.parser) {
        s.broken = true;
        return;
    }
    s.parser->_private = &s;
    xmlCtxtUseOptions(s.parser, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
}

VUVPimbrelAnswerReader::~VUVPimbrelAnswerReader() {
    if (!mState->parser) return;
    if (mState->parser->myDoc) xmlFreeDoc(mState->parser->myDoc);
    mState->parser->myDoc = nullptr;
    xmlFreeParserCtxt(mState->parser);
}

bool VUVPimbrelAnswerReader::Feed(const char* data, size_t size) {
    State& s = *mState;
    while (size > 0 && !s.broken && !s.answer.stopped) {
        const int piece = int(std::min<size_t>(size, 1 << 20));
        if (xmlParseChunk(s.parser, data, piece, 0) != 0 && !s.answer.stopped) s.broken = true;
        data += piece;
        size -= size_t(piece);
        s.TakeReady();
    }
    return !s.broken && !s.answer.stopped;
}

VUVPimbrelAnswer VUVPimbrelAnswerReader::Finish() {
    State& s = *mState;
    if (!s.broken && !s.answer.stopped) {
        if (xmlParseChunk(s.parser, nullptr, 0, 1) != 0 && !s.answer.stopped) s.broken = true;
        s.TakeReady();
    }
    VUVPimbrelAnswer& answer = s.answer;
    // Text that is no XML before the status is read tells nothing of the answer.
    if (!s.rootIsResult || (s.broken && !s.sawStatus)) {
        answer = VUVPimbrelAnswer();
        return std::move(answer);
    }
    if (!s.sawStatus) {
        answer = VUVPimbrelAnswer();
        answer.status = VUVPimbrelStatus::kNoStatus;
        return std::move(answer);
    }
    Str255 status;
    ElementText(s.status, "status", status);
    if (CPEqualString(status, CPString("error"), false)) {
        // An empty message would make an empty alert: the standard text then.
        answer.status = s.sawMessage && ElementText(s.message, "message", answer.message) && answer.message[0] != 0
                            ? VUVPimbrelStatus::kSiteMessage
                            : VUVPimbrelStatus::kSiteError;
    } else if (s.success != 1) {
        answer.status = VUVPimbrelStatus::kSiteError;
    } else {
        answer.status = VUVPimbrelStatus::kSuccess;
        if (s.broken) s.Stop("Erreur de données lues (réponse illisible après les dernières commandes lues).");
    }
    if (answer.status != VUVPimbrelStatus::kSuccess) {
        answer.stopped = false;
        answer.error.clear();
    }
    return std::move(answer);
}

VUVPimbrelAnswer VUVReadPimbrelAnswer(const char* data, size_t size, int16_t decimals, bool orders) {
    std::vector<ShopOrder> read;
    VUVPimbrelAnswerReader reader(decimals, orders, [&](const ShopOrder& order) { read.push_back(order); });
    reader.Feed(data, size);
    VUVPimbrelAnswer answer = reader.Finish();
    if (answer.status == VUVPimbrelStatus::kSuccess) answer.orders = std::move(read);
    return answer;
}
