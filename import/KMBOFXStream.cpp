#include "import/KMBOFXStream.h"

#include "core/CPCharset.h"
#include "core/CPDates.h"
#include "core/CPException.h"
#include "core/CPFieldStream.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "import/KMBDialectFields.h"
#include "records/KMBQIFStream.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr short kErrorStrings = 258;
enum : short { kBadDateIndex = 9, kBadNumberIndex = 11 };

unsigned char Upper(unsigned char c) {
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c;
}

// Where tag is in the field ignoring case, from 1; 0 when it is not.
int Find(const unsigned char* field, const char* tag) {
    const int n = field[0], m = int(std::strlen(tag));
    for (int i = 1; i + m - 1 <= n; ++i) {
        int k = 0;
        while (k < m && Upper(field[i + k]) == Upper(static_cast<unsigned char>(tag[k]))) ++k;
        if (k == m) return i;
    }
    return 0;
}

void Cut(unsigned char* s, uint8_t max) {
    if (s[0] > max) s[0] = max;
}

// The character references both forms of the format write for <, >, &, " and ';
// any other '&' is text as it stands.
void References(unsigned char* s) {
    static const struct {
        const char* name;
        unsigned char c;
    } kReferences[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    int j = 0;
    for (int i = 1; i <= s[0];) {
        bool replaced = false;
        if (s[i] == '&') {
            for (const auto& r : kReferences) {
                const int n = int(std::strlen(r.name));
                if (i + n - 1 <= s[0] && std::memcmp(s + i, r.name, size_t(n)) == 0) {
                    s[++j] = r.c;
                    i += n;
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) s[++j] = s[i++];
    }
    s[0] = static_cast<unsigned char>(j);
}

} // namespace

KMBOFXStream::KMBOFXStream(CPTabCrStream* stream) : mStream(stream), mSource(stream) {
    // The file is read from a copy in memory: the scan goes back and forth over each
    // aggregate, which a file would answer with a system call each time. The bytes go
    // straight into the copy's memory.
    const int32_t length = std::max<int32_t>(mSource->GetLength(), 0);
    auto copy = std::make_unique<CPHandleStream>();
    copy->SetLength(length);
    char** handle = *copy;
    if (length > 0 && (!handle || copy->GetLength() != length)) throw CPException(kMemFullErr);
    mSource->SetMarker(0, kCPFromStart);
    int32_t n = length;
    if (n > 0) mSource->ReadData(*handle, &n);
    copy->SetLength(std::max<int32_t>(n, 0));
    auto useCopy = [&](std::unique_ptr<CPHandleStream> bytes) {
        mCopyFields.reset();
        mCopy = std::move(bytes);
        mCopyFields = std::make_unique<CPTabCrStream>(*mCopy, false);
        mStream = mCopyFields.get();
    };
    useCopy(std::move(copy));
    mStream->SetMarker(0, kCPFromStart);
    Str255 field;
    for (;;) {
        const int32_t start = mStream->GetMarker();
        if (start >= mStream->GetLength()) break;
        const bool end = mStream->ReadField(field, nullptr);
        if (Find(field, "<OFX>")) {
            if (end) {
                // The whole body is the last line: read with one tag a line.
                mBodyLine = KMBLineEndsBefore(*mStream, start) + 1;
                const std::string_view bytes = Text();
                std::string lines;
                lines.reserve(bytes.size() + bytes.size() / 8);
                for (size_t from = 0;;) {
                    const size_t lt = bytes.find('<', from);
                    lines.append(bytes.substr(from, lt == std::string_view::npos ? std::string_view::npos : lt - from));
                    if (lt == std::string_view::npos) break;
                    lines += '\r';
                    lines += '<';
                    from = lt + 1;
                }
                auto split = std::make_unique<CPHandleStream>();
                int32_t written = int32_t(lines.size());
                if (written) split->WriteData(lines.data(), &written);
                useCopy(std::move(split));
            }
            break;
        }
        if (Find(field, "</OFX>") || end) break;
    }
    mSource->SetMarker(0, kCPFromStart);
    mStream->SetMarker(0, kCPFromStart);
}

KMBOFXStream::~KMBOFXStream() {
    mCopyFields.reset();
    mCopy.reset();
}

bool KMBOFXStream::IsOFXStream(CPTabCrStream& stream) {
    return KMBProbe(stream, [&] {
        bool ofx = false;
        stream.SetMarker(0, kCPFromStart);
        KMBOFXStream reader(&stream);
        ofx = reader.GoToTag("<OFX>", "</OFX>");
        return ofx;
    });
}

std::string_view KMBOFXStream::Text() const {
    const char* text = mCopy ? *static_cast<char**>(*mCopy) : nullptr;
    return text ? std::string_view(text, size_t(std::max<int32_t>(0, mCopy->GetLength()))) : std::string_view();
}

size_t KMBOFXStream::CountTag(const char* tag, size_t limit) const {
    const std::string_view text = Text();
    const size_t n = std::strlen(tag);
    size_t count = 0;
    for (size_t at = text.find('<'); at != std::string_view::npos && at + n <= text.size() && count < limit;
         at = text.find('<', at + 1)) {
        size_t k = 1;
        while (k < n && Upper(static_cast<unsigned char>(text[at + k])) == static_cast<unsigned char>(tag[k])) ++k;
        count += k == n;
    }
    return count;
}

size_t KMBOFXStream::CountTransactions() const {
    return CountTag("<STMTTRN>", SIZE_MAX);
}

bool KMBOFXStream::HasTag(const char* tag) const {
    return CountTag(tag, 1) > 0;
}

std::vector<std::string> KMBOFXStream::GetMessageSets() const {
    const std::string_view text = Text();
    std::vector<std::string> sets;
    for (size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        const size_t gt = text.find_first_of("<>", at + 1);
        if (gt == std::string_view::npos || text[gt] != '>' || text[at + 1] == '/') continue;
        std::string name(text.substr(at + 1, gt - at - 1));
        for (char& c : name) c = char(Upper(static_cast<unsigned char>(c)));
        // A message set's name ends in "MSGSRSV" and its version.
        const size_t end = name.rfind("MSGSRSV");
        if (end == std::string::npos || end == 0 || end + 8 != name.size()) continue;
        if (std::find(sets.begin(), sets.end(), name) == sets.end()) sets.push_back(name);
    }
    return sets;
}

uint32_t KMBOFXStream::GetLastLine() {
    if (mBodyLine) return mBodyLine;
    return KMBLineEndsBefore(*mStream, mLastField) + 1;
}

bool KMBOFXStream::ReadTagField(unsigned char* field, bool* endOfData) {
    const int32_t start = mStream->GetMarker();
    field[0] = 0;
    if (start >= mStream->GetLength()) return false;
    mLastField = start;
    *endOfData = mStream->ReadField(field, nullptr);
    // Indented lines too: the tag after the spaces.
    int first = 1;
    while (first <= field[0] && field[first] == ' ') ++first;
    if (first < field[0] && field[first] == '<') {
        for (int i = first; i < field[0]; ++i) {
            if (field[i] == '>' && field[i + 1] == '<') {
                field[0] = static_cast<unsigned char>(i);
                mStream->SetMarker(start + i, kCPFromStart);
                *endOfData = false;
                break;
            }
        }
    }
    return true;
}

bool KMBOFXStream::GoToTag(const char* tag, const char* stop) {
    Str255 field;
    bool end = false;
    while (ReadTagField(field, &end)) {
        if (Find(field, tag)) return true;
        if (stop && Find(field, stop)) return false;
    }
    return false;
}

bool KMBOFXStream::Extract(const unsigned char* found, const char* tag, unsigned char* value) {
    Str255 field, text;
    CPStrCopy(found, field);
    CPStrRemoveSpaces(field);
    const int gt = CPStrPos(field, '>');
    if (gt <= 0) return false;
    text[0] = static_cast<unsigned char>(field[0] - gt);
    std::memcpy(text + 1, field + gt + 1, text[0]);
    CPStrRemoveSpaces(text);
    const std::string closing = std::string("</") + (tag + 1);
    if (const int at = Find(text, closing.c_str())) {
        text[0] = static_cast<unsigned char>(at - 1);
        CPStrRemoveSpaces(text);
    }
    // UTF-8 when the bytes are well-formed UTF-8, else Windows text.
    if (IsUTF8String(text))
        CPUTF8ToMac(text);
    else
        CPWinToMac(text);
    References(text);
    Cut(text, kOFXTextMax);
    std::memcpy(value, text, size_t(text[0]) + 1);
    return true;
}

bool KMBOFXStream::GetValue(const char* tag, const char* stop, unsigned char* value, bool restore) {
    value[0] = 0;
    const int32_t before = mStream->GetMarker();
    Str255 field;
    bool end = false, found = false;
    while (ReadTagField(field, &end)) {
        if (Find(field, tag)) {
            found = true;
            break;
        }
        if (stop && Find(field, stop)) break;
    }
    if (restore) mStream->SetMarker(before, kCPFromStart);
    return found && Extract(field, tag, value);
}

namespace {
// An amount as banks write it: a sign first, then digits grouped and ended by points,
// commas or spaces. The reader below is lenient (it drops what is not a digit before the
// decimal mark), so anything else is refused here: "huit,9O" is no 0,9.
bool LooksLikeAmount(const unsigned char* text) {
    bool digit = false, signAllowed = true;
    for (int i = 1; i <= text[0]; ++i) {
        const unsigned char c = text[i];
        if (c >= '0' && c <= '9') {
            digit = true;
            signAllowed = false;
        } else if ((c == '-' || c == '+') && signAllowed) {
            signAllowed = false;
        } else if (c == ' ') {
            signAllowed = signAllowed && !digit;
        } else if (c == '.' || c == ',') {
            signAllowed = false;
        } else {
            return false;
        }
    }
    return digit;
}
} // namespace

double KMBOFXStream::Montant(const unsigned char* text) {
    // Either decimal mark; an amount that is there and cannot be read is an error, not 0.
    double v = 0;
    if (!LooksLikeAmount(text) || !KMBQIFStream::GetMontant(text, &v))
        throw CPException(kErrorStrings, kBadNumberIndex);
    return v;
}

uint32_t KMBOFXStream::Date(const unsigned char* text) {
    bool digits = text[0] >= 8;
    for (int i = 1; digits && i <= 8; ++i) digits = text[i] >= '0' && text[i] <= '9';
    if (digits) {
        // YYYYMMDD, then the time and zone, which are not used.
        auto number = [&](int from, int count) {
            int v = 0;
            for (int i = from; i < from + count; ++i) v = v * 10 + (text[i] - '0');
            return v;
        };
        const int year = number(1, 4), month = number(5, 2), day = number(7, 2);
        if (year >= 1904 && month >= 1 && month <= 12 && day >= 1 && day <= 31)
            return CPGetDate(uint16_t(day), uint16_t(month), uint16_t(year));
        throw CPException(kErrorStrings, kBadDateIndex);
    }
    uint32_t d = 0;
    if (!text[0] || !CPStrToDate(text, d, false)) throw CPException(kErrorStrings, kBadDateIndex);
    return d;
}

bool KMBOFXStream::GetMontant(const char* tag, const char* stop, double* value, bool restore) {
    Str255 text;
    if (!GetValue(tag, stop, text, restore)) return false;
    *value = Montant(text);
    return true;
}

bool KMBOFXStream::GetDate(const char* tag, const char* stop, uint32_t* date, bool restore) {
    Str255 text;
    if (!GetValue(tag, stop, text, restore)) return false;
    *date = Date(text);
    return true;
}

bool KMBOFXStream::GetNextTag(unsigned char* tag, unsigned char* rest, const char* stop) {
    tag[0] = rest[0] = 0;
    Str255 field;
    bool end = false;
    for (;;) {
        if (!ReadTagField(field, &end)) return false;
        if (field[0]) break;
    }
    if (stop && Find(field, stop)) return false;
    int lt = 0, gt = 0;
    for (int i = 1; i <= field[0] && !gt; ++i) {
        if (!lt && field[i] == '<') lt = i;
        else if (lt && field[i] == '>') gt = i;
    }
    if (!lt || !gt) return false;
    tag[0] = static_cast<unsigned char>(gt - lt + 1);
    std::memcpy(tag + 1, field + lt, tag[0]);
    rest[0] = static_cast<unsigned char>(field[0] - gt);
    std::memcpy(rest + 1, field + gt + 1, rest[0]);
    return true;
}

bool KMBOFXStream::GetHeader(OFXHeader&) {
    mStream->SetMarker(0, kCPFromStart);
    if (!GoToTag("<OFX>", "</OFX>")) return false;
    const int32_t body = mStream->GetMarker();
    if (GoToTag("<SIGNONMSGSRSV1>", "</OFX>")) {
        mVersion = 1;
        return GoToTag("</SIGNONMSGSRSV1>", "</OFX>");
    }
    mStream->SetMarker(body, kCPFromStart);
    if (GoToTag("<SIGNONMSGSRSV2>", "</OFX>")) {
        mVersion = 2;
        return GoToTag("</SIGNONMSGSRSV2>", "</OFX>");
    }
    // Without a sign-on block the statements are read all the same: the message sets
    // tell the version.
    mStream->SetMarker(body, kCPFromStart);
    return true;
}

bool KMBOFXStream::GetSegment(OFX_SegmentType* type) {
    *type = kOFXNoSegment;
    Str255 tag, rest;
    while (GetNextTag(tag, rest, "</OFX>")) {
        struct Known {
            const char* tag;
            OFX_SegmentType type;
            short version;
        };
        static const Known known[] = {{"<BANKMSGSRSV1>", kOFXBankSegment, 1},
                                      {"<BANKMSGSRSV2>", kOFXBankSegment, 2},
                                      {"<CREDITCARDMSGSRSV1>", kOFXCreditCardSegment, 1},
                                      {"<CREDITCARDMSGSRSV2>", kOFXCreditCardSegment, 2}};
        for (const Known& k : known) {
            if (tag[0] == std::strlen(k.tag) && Find(tag, k.tag) == 1) {
                *type = k.type;
                mVersion = k.version;
                return true;
            }
        }
    }
    return false;
}

bool KMBOFXStream::GetAccount(OFX_SegmentType type, OFXAccount* account) {
    *account = OFXAccount();
    if (mVersion != 1 && mVersion != 2) return false;
    if (type == kOFXBankSegment) {
        if (!GoToTag("<STMTTRNRS>", ByVersion("</BANKMSGSRSV1>", "</BANKMSGSRSV2>"))) return false;
        if (!GoToTag("<STMTRS>", "</STMTTRNRS>")) return false;
        const int32_t at = mStream->GetMarker();
        if (GoToTag("<BANKACCTFROM>", "</STMTRS>")) {
            GetValue("<ACCTID>", "</BANKACCTFROM>", account->acctId, true);
            GetValue("<ACCTTYPE>", "</BANKACCTFROM>", account->acctType, true);
        } else {
            mStream->SetMarker(at, kCPFromStart);
        }
        return GoToTag("<BANKTRANLIST>", "</STMTTRNRS>");
    }
    if (type == kOFXCreditCardSegment) {
        if (!GoToTag("<CCSTMTTRNRS>", ByVersion("</CREDITCARDMSGSRSV1>", "</CREDITCARDMSGSRSV2>"))) return false;
        if (!GoToTag("<CCSTMTRS>", "</CCSTMTTRNRS>")) return false;
        const int32_t at = mStream->GetMarker();
        if (GoToTag("<CCACCTFROM>", "</CCSTMTRS>"))
            GetValue("<ACCTID>", "</CCACCTFROM>", account->acctId, true);
        else
            mStream->SetMarker(at, kCPFromStart);
        return GoToTag("<BANKTRANLIST>", "</CCSTMTTRNRS>");
    }
    return false;
}

bool KMBOFXStream::GetEcriture(OFXEcriture* e) {
    *e = OFXEcriture();
    if (!GoToTag("<STMTTRN>", "</BANKTRANLIST>")) return false;
    // The transaction's fields are read once, up to its end, and its elements looked up
    // among them: the same values as one search from its start for each.
    mFields.clear();
    mFieldStarts.clear();
    Str255 field;
    bool end = false, closed = false;
    while (ReadTagField(field, &end)) {
        mFields.emplace_back(reinterpret_cast<const char*>(field), size_t(field[0]) + 1);
        mFieldStarts.push_back(mLastField);
        if (Find(field, "</STMTTRN>")) {
            closed = true;
            break;
        }
        if (Find(field, "</BANKTRANLIST>")) break;
    }
    const int32_t after = mStream->GetMarker(), last = mLastField;
    auto value = [&](const char* tag, unsigned char* out) {
        for (size_t i = 0; i < mFields.size(); ++i) {
            const auto* f = reinterpret_cast<const unsigned char*>(mFields[i].data());
            if (Find(f, tag)) {
                mLastField = mFieldStarts[i];
                return Extract(f, tag, out);
            }
            if (Find(f, "</STMTTRN>")) break;
        }
        return false;
    };
    Str255 text;
    if (value("<TRNAMT>", text)) e->montant = Montant(text);
    if (value("<DTPOSTED>", text)) e->date = Date(text);
    value("<NAME>", e->name);
    value("<MEMO>", e->memo);
    value("<CHECKNUM>", e->checkNum);
    mLastField = last;
    mStream->SetMarker(after, kCPFromStart);
    return closed;
}

bool KMBOFXStream::GetSolde(double* solde) {
    // A statement without a ledger balance: the stream stays in it, so that the search
    // for its end does not run on through the next statement and pass it over.
    const int32_t before = mStream->GetMarker();
    if (!GoToTag("<LEDGERBAL>", "</STMTTRNRS>")) {
        mStream->SetMarker(before, kCPFromStart);
        return false;
    }
    GetMontant("<BALAMT>", "</LEDGERBAL>", solde, true);
    return GoToTag("</LEDGERBAL>", "</STMTTRNRS>");
}

bool KMBOFXStream::GoToNextAccount(OFX_SegmentType type) {
    if (type == kOFXBankSegment) {
        if (!GoToTag("</STMTRS>", "</STMTTRNRS>")) return false;
        return GoToTag("</STMTTRNRS>", ByVersion("</BANKMSGSRSV1>", "</BANKMSGSRSV2>"));
    }
    if (type == kOFXCreditCardSegment) {
        if (!GoToTag("</CCSTMTRS>", "</CCSTMTTRNRS>")) return false;
        return GoToTag("</CCSTMTTRNRS>", ByVersion("</CREDITCARDMSGSRSV1>", "</CREDITCARDMSGSRSV2>"));
    }
    return false;
}

bool KMBOFXStream::GoToNextSegment(OFX_SegmentType type) {
    if (type == kOFXBankSegment) return GoToTag(ByVersion("</BANKMSGSRSV1>", "</BANKMSGSRSV2>"), "</OFX>");
    if (type == kOFXCreditCardSegment)
        return GoToTag(ByVersion("</CREDITCARDMSGSRSV1>", "</CREDITCARDMSGSRSV2>"), "</OFX>");
    return false;
}
