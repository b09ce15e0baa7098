#include "import/VUVInternetData.h"
#include "import/VUVPackedTexts.h"

#include "core/CPDates.h"
#include "core/CPException.h"
#include "core/CPFileStream.h"
#include "core/CPFiles.h"
#include "core/CPNumbers.h"
#include "platform/Collation.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kTagRepo = CPFourCC("REPO");
constexpr uint32_t kTagBcce = CPFourCC("BCCE");
constexpr uint32_t kTagDlos = CPFourCC("DLOS");
constexpr char kTab = '\t';
constexpr char kCR = '\r';

// One record of the file: its bytes without the CR, where it starts and where the
// next starts.
struct Record {
    std::string_view text;
    uint32_t start = 0;
    uint32_t next = 0;
};

// Records end at CR; the last one may lack it.
template <class F> void ForEachRecord(std::string_view bytes, F&& f) {
    size_t at = 0;
    while (at < bytes.size()) {
        size_t end = bytes.find(kCR, at);
        const size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
        if (end == std::string_view::npos) end = bytes.size();
        Record r{bytes.substr(at, end - at), uint32_t(at), uint32_t(next)};
        f(r);
        at = next;
    }
}

std::vector<std::string_view> Fields(std::string_view text) {
    std::vector<std::string_view> fields;
    size_t at = 0;
    for (;;) {
        const size_t tab = text.find(kTab, at);
        if (tab == std::string_view::npos) {
            fields.push_back(text.substr(at));
            return fields;
        }
        fields.push_back(text.substr(at, tab - at));
        at = tab + 1;
    }
}

uint32_t Tag(std::string_view field) {
    if (field.size() != 4) return 0;
    return CPFourCC(field[0], field[1], field[2], field[3]);
}

void ToPascal(std::string_view text, unsigned char* out, size_t max) {
    const size_t n = std::min(text.size(), max);
    out[0] = uint8_t(n);
    std::memcpy(out + 1, text.data(), n);
}

bool Wrapped(std::string_view text, char open, char close) {
    return text.size() >= 2 && text.front() == open && text.back() == close;
}

std::string_view Unwrap(std::string_view text, char open, char close, bool* was) {
    *was = Wrapped(text, open, close);
    return *was ? text.substr(1, text.size() - 2) : text;
}

std::string Wrap(std::string_view text, bool on, char open, char close) {
    std::string s(text);
    if (on) s = open + s + close;
    return s;
}

bool ReadDate(std::string_view text, uint32_t* date) {
    // A date written holds digits; the platform's reader would take any words for none.
    if (!text.empty() && text.find_first_of("0123456789") == std::string_view::npos) return false;
    Str255 s;
    ToPascal(text, s, 255);
    return MacStringToDate(s, *date, false);
}

bool ReadAmount(std::string_view text, double* value) {
    Str255 s;
    ToPascal(text, s, 255);
    return MacStrToNum(s, *value);
}

// A balance record that reads: date and amount.
bool IsBalance(const std::vector<std::string_view>& f, uint32_t* date, double* solde) {
    return f.size() == 3 && ReadDate(f[1], date) && ReadAmount(f[2], solde);
}

// The kind of a statement or card record, by any of its spellings; 0 otherwise.
uint32_t LineKind(uint32_t tag) {
    if (tag == kVUVDataOperation || tag == kTagRepo) return kVUVDataOperation;
    if (tag == kVUVDataCarte || tag == kTagBcce) return kVUVDataCarte;
    return 0;
}

// The label of a line as the markers leave it.
std::string_view BareLabel(std::string_view label, uint32_t kind, bool* forgotten, bool* added) {
    label = Unwrap(label, '(', ')', forgotten);
    *added = false;
    if (kind == kVUVDataCarte) label = Unwrap(label, '{', '}', added);
    return label;
}

void AppendField(std::string& out, std::string_view text) {
    const size_t n = std::min<size_t>(text.size(), 255);
    for (size_t i = 0; i < n; ++i) {
        const char c = text[i];
        out += (c == kTab || c == kCR || c == '\n') ? ' ' : c;
    }
}

std::string_view View(const unsigned char* s) {
    return s ? std::string_view(reinterpret_cast<const char*>(s + 1), s[0]) : std::string_view();
}

std::string DateText(uint32_t date) {
    Str255 s;
    CPDateToStr(date, s);
    return std::string(View(s));
}

std::string AmountText(double montant, const VUVInternetDataFormat& format) {
    Str255 s;
    MacNumToStr(montant, s, format.decimals, format.thousands);
    return std::string(View(s));
}

bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

} // namespace

void VUVReadInternetData(std::string_view bytes, uint32_t now, VUVInternetDataContent& content) {
    content = VUVInternetDataContent();
    // A line a record: room for them all at once.
    // A line a record, its texts never longer than the record: room for them all at once.
    content.lines.reserve(size_t(std::count(bytes.begin(), bytes.end(), kCR)) + 1, bytes.size());
    ForEachRecord(bytes, [&](const Record& r) {
        const std::vector<std::string_view> f = Fields(r.text);
        const uint32_t tag = f.size() > 1 ? Tag(f[0]) : 0;
        if (tag == kVUVDataSolde || tag == kTagDlos) {
            uint32_t date = 0;
            double solde = 0;
            // A balance turned round is one the rewrite drops; only the other sets it.
            if (IsBalance(f, &date, &solde)) {
                if (tag == kTagDlos) return;
                content.hasSolde = true;
                content.soldeDate = date;
                content.solde = solde;
            } else {
                ++content.skipped;
            }
            return;
        }
        const uint32_t kind = LineKind(tag);
        VUVInternetDataItem line;
        if (!kind || f.size() != 6 || !ReadDate(f[1], &line.date) || !ReadAmount(f[3], &line.montant)) {
            ++content.skipped;
            return;
        }
        line.kind = kind;
        line.filePos = r.start;
        const std::string_view label = BareLabel(f[2], kind, &line.forgotten, &line.added);
        std::string_view numero = f[4];
        if (kind == kVUVDataCarte) numero = Unwrap(numero, '[', ']', &line.removedFromCard);
        ToPascal(label, line.libelle, kVUVDataLibelleMax);
        ToPascal(numero, line.numero, kVUVDataNumeroMax);
        ToPascal(f[5], line.memo, kVUVDataLibelleMax);
        // Compared signed: a line dated after now is not old.
        if (line.removedFromCard && int64_t(now) - int64_t(line.date) > kVUVDataCarteKeptSeconds)
            line.deleted = true;
        if (kind == kVUVDataOperation && line.numero[0] == 0 && !VUVFindNoPiece(line.libelle, line.numero))
            VUVFindNoPiece(line.memo, line.numero);
        content.lines.push_back(line);
    });
    // Records are read in offset order: a stable sort by date gives date, then offset.
    std::vector<uint32_t> order(content.lines.size());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return content.lines.Date(a) < content.lines.Date(b); });
    content.lines.PutInOrder(order);
}

// ---- the packed lines

namespace {

constexpr uint8_t kFlagDeleted = 1, kFlagRemoved = 2, kFlagForgotten = 4, kFlagAdded = 8;
// The kind in the flags' upper bits.
constexpr uint8_t kKindShift = 4, kKindOperation = 1, kKindCarte = 2;

} // namespace

uint8_t VUVInternetDataLines::Bit(bool VUVInternetDataItem::*flag) {
    if (flag == &VUVInternetDataItem::deleted) return kFlagDeleted;
    if (flag == &VUVInternetDataItem::removedFromCard) return kFlagRemoved;
    if (flag == &VUVInternetDataItem::forgotten) return kFlagForgotten;
    if (flag == &VUVInternetDataItem::added) return kFlagAdded;
    return 0;
}

void VUVInternetDataLines::reserve(size_t lines, size_t textBytes) {
    mLines.reserve(lines);
    mTexts.reserve(textBytes);
}

void VUVInternetDataLines::clear() {
    mLines.clear();
    mTexts.clear();
}

void VUVInternetDataLines::push_back(const VUVInternetDataItem& line) {
    uint8_t flags = 0;
    for (bool VUVInternetDataItem::*flag : {&VUVInternetDataItem::deleted, &VUVInternetDataItem::removedFromCard,
                                            &VUVInternetDataItem::forgotten, &VUVInternetDataItem::added})
        if (line.*flag) flags |= Bit(flag);
    const uint8_t kind = line.kind == kVUVDataOperation ? kKindOperation : line.kind == kVUVDataCarte ? kKindCarte : 0;
    flags |= uint8_t(kind << kKindShift);
    mLines.push_back({line.montant, line.filePos, line.date, uint32_t(mTexts.size()), flags});
    VUVPackTexts(mTexts, {line.numero, line.libelle, line.memo});
}

const unsigned char* VUVInternetDataLines::Text(size_t index, int which) const {
    const auto* at = reinterpret_cast<const unsigned char*>(mTexts.data()) + mLines[index].text;
    for (; which > 0; --which) at += size_t(*at) + 1;
    return at;
}

uint32_t VUVInternetDataLines::Kind(size_t index) const {
    switch (mLines[index].flags >> kKindShift) {
    case kKindOperation: return kVUVDataOperation;
    case kKindCarte: return kVUVDataCarte;
    default: return 0;
    }
}

void VUVInternetDataLines::Get(size_t index, VUVInternetDataItem& line) const {
    const Packed& p = mLines[index];
    line.deleted = p.flags & kFlagDeleted;
    line.removedFromCard = p.flags & kFlagRemoved;
    line.forgotten = p.flags & kFlagForgotten;
    line.added = p.flags & kFlagAdded;
    line.filePos = p.filePos;
    line.kind = Kind(index);
    line.date = p.date;
    line.montant = p.montant;
    // The texts were packed from a line's fields: each fits its field.
    VUVUnpackTexts(reinterpret_cast<const char*>(Text(index, 0)), {line.numero, line.libelle, line.memo});
}

VUVInternetDataItem VUVInternetDataLines::operator[](size_t index) const {
    VUVInternetDataItem line;
    Get(index, line);
    return line;
}

std::vector<VUVInternetDataItem> VUVInternetDataLines::Unpacked() const {
    std::vector<VUVInternetDataItem> lines(size());
    for (size_t k = 0; k < size(); ++k) Get(k, lines[k]);
    return lines;
}

void VUVInternetDataLines::SetFlag(size_t index, bool VUVInternetDataItem::*flag, bool value) {
    uint8_t& flags = mLines[index].flags;
    flags = value ? uint8_t(flags | Bit(flag)) : uint8_t(flags & ~Bit(flag));
}

void VUVInternetDataLines::PutInOrder(const std::vector<uint32_t>& order) {
    // Only the small records move: the texts stay where they are.
    std::vector<Packed> ordered;
    ordered.reserve(order.size());
    for (uint32_t from : order) ordered.push_back(mLines[from]);
    mLines = std::move(ordered);
}

std::vector<int32_t> VUVInternetDataLines::EraseDeleted() {
    std::vector<int32_t> places(mLines.size(), -1);
    size_t lines = 0, textBytes = 0;
    for (size_t k = 0; k < mLines.size(); ++k)
        if (!(mLines[k].flags & kFlagDeleted)) ++lines, textBytes += size_t(Text(k, 3) - Text(k, 0));
    VUVInternetDataLines kept;
    kept.reserve(lines, textBytes);
    for (size_t k = 0; k < mLines.size(); ++k) {
        const Packed& p = mLines[k];
        if (p.flags & kFlagDeleted) continue;
        places[k] = int32_t(kept.mLines.size());
        const unsigned char* from = Text(k, 0);
        const unsigned char* to = Text(k, 3);
        kept.mLines.push_back({p.montant, p.filePos, p.date, uint32_t(kept.mTexts.size()), p.flags});
        kept.mTexts.append(reinterpret_cast<const char*>(from), size_t(to - from));
    }
    *this = std::move(kept);
    return places;
}

std::string VUVRewriteInternetData(std::string_view bytes,
                                   const std::function<const VUVInternetDataItem*(uint32_t)>& lineAt,
                                   const VUVInternetDataFormat& format,
                                   std::unordered_map<uint32_t, uint32_t>* moved) {
    std::string out;
    out.reserve(bytes.size());
    ForEachRecord(bytes, [&](const Record& r) {
        const std::vector<std::string_view> f = Fields(r.text);
        const uint32_t tag = f.size() > 1 ? Tag(f[0]) : 0;
        uint32_t date = 0;
        double solde = 0;
        if ((tag == kVUVDataSolde || tag == kTagDlos) && IsBalance(f, &date, &solde)) return;
        const uint32_t kind = LineKind(tag);
        const VUVInternetDataItem* line = kind && f.size() == 6 ? lineAt(r.start) : nullptr;
        if (line && line->deleted) return;
        if (moved) (*moved)[r.start] = uint32_t(out.size());
        if (!line) {
            // Not ours to change: copied as it stands, its CR put back when it had one.
            out.append(bytes.substr(r.start, r.next - r.start));
            if (r.next == bytes.size() && (bytes.empty() || bytes.back() != kCR)) out += kCR;
            return;
        }
        bool forgotten = false, added = false, bracketed = false;
        const std::string_view bare = BareLabel(f[2], kind, &forgotten, &added);
        std::string label(bare);
        std::string numero(f[4]);
        if (kind == kVUVDataCarte) {
            label = Wrap(label, line->added, '{', '}');
            numero = std::string(Unwrap(f[4], '[', ']', &bracketed));
            numero = Wrap(numero, line->removedFromCard, '[', ']');
        }
        label = Wrap(label, line->forgotten, '(', ')');
        out += kind == kVUVDataCarte ? "ECCB" : "OPER";
        out += kTab;
        out.append(f[1]);
        out += kTab;
        out += label; // whole: a long label keeps its text in the file
        out += kTab;
        out += AmountText(line->montant, format);
        out += kTab;
        out += numero;
        out += kTab;
        out.append(f[5]);
        out += kCR;
    });
    return out;
}

std::string VUVReadInternetDataBytes(const FSSpec& file, bool create) {
    CPFileStream stream(file);
    if (!stream.Exists()) {
        if (!create) return std::string();
        stream.Create(CPFourCC("ttxt"), CPFourCC("TEXT"), false);
    }
    stream.Open(kCPReadAccess);
    std::string bytes(size_t(std::max<int32_t>(stream.GetLength(), 0)), '\0');
    int32_t count = int32_t(bytes.size());
    if (count) stream.ReadData(bytes.data(), &count);
    bytes.resize(size_t(count));
    stream.Close();
    return bytes;
}

void VUVWriteInternetDataBytes(const FSSpec& file, std::string_view bytes) {
    CPWriteTextFile(file, bytes);
}

void VUVAppendInternetRecord(std::string& out, uint32_t kind, uint32_t date, const unsigned char* libelle,
                             double montant, const unsigned char* numero, const unsigned char* memo,
                             const VUVInternetDataFormat& format) {
    out += kind == kVUVDataCarte ? "ECCB" : "OPER";
    out += kTab;
    out += DateText(date);
    out += kTab;
    AppendField(out, View(libelle));
    out += kTab;
    out += AmountText(montant, format);
    out += kTab;
    AppendField(out, View(numero));
    out += kTab;
    AppendField(out, View(memo));
    out += kCR;
}

void VUVAppendInternetSolde(std::string& out, uint32_t date, double solde, const VUVInternetDataFormat& format) {
    out += "SOLD";
    out += kTab;
    out += DateText(date);
    out += kTab;
    out += AmountText(solde, format);
    out += kCR;
}

bool VUVFindNoPiece(const unsigned char* text, unsigned char* numero) {
    const int n = text[0];
    for (int i = 1; i + 6 <= n; ++i) {
        if (!IsDigit(text[i])) continue;
        // The first digit decides: a run of fewer than seven ends the search.
        int run = 0;
        while (i + run <= n && IsDigit(text[i + run])) ++run;
        if (run < 7) return false;
        numero[0] = 7;
        std::memcpy(numero + 1, text + i + run - 7, 7);
        return true;
    }
    return false;
}

bool VUVFindDate(const unsigned char* text, uint32_t now, uint32_t* date) {
    const int n = text[0];
    PlatformDateTime today;
    PlatformSecondsToDate(now, today);
    int i = 1;
    while (i <= n - 3) {
        if (!IsDigit(text[i])) {
            ++i;
            continue;
        }
        int run = 0;
        while (i + run <= n && IsDigit(text[i + run])) ++run;
        if (run == 7) {
            i += run;
            continue;
        }
        // The token: digits, dots, slashes and spaces.
        int end = i, digits = 0, lastSeparator = 0;
        bool abandoned = false;
        while (end <= n) {
            const unsigned char c = text[end];
            if (IsDigit(c)) {
                ++digits;
            } else if (c == '.' || c == '/' || c == ' ') {
                lastSeparator = end;
            } else {
                break;
            }
            ++end;
            if (digits > 8 || end - i > 10) {
                abandoned = true;
                break;
            }
        }
        if (abandoned) {
            // Resume after the digits that follow the token's last separator.
            int at = lastSeparator ? lastSeparator + 1 : i;
            while (at <= n && IsDigit(text[at])) ++at;
            i = std::max(at, i + 1);
            continue;
        }
        // Trailing spaces are no part of a date.
        int last = end - 1;
        while (last > i && text[last] == ' ') --last;
        if (digits >= 4) {
            Str255 token;
            token[0] = uint8_t(last - i + 1);
            std::memcpy(token + 1, text + i, token[0]);
            uint32_t found = 0;
            if (MacStringToDate(token, found, false) && found != 0 && found <= now) {
                PlatformDateTime fields;
                PlatformSecondsToDate(found, fields);
                if (fields.year == today.year || fields.year == today.year - 1) {
                    *date = found;
                    return true;
                }
            }
        }
        // Resume after the run of digits where the token ended.
        int at = end;
        while (at <= n && IsDigit(text[at])) ++at;
        i = std::max(at, i + 1);
    }
    return false;
}

namespace {

int Sign(double d) {
    return d < 0 ? -1 : d > 0 ? 1 : 0;
}

// What the order of the shown lines reads of a line.
struct SortFields {
    uint32_t date;
    const unsigned char* numero;
    const unsigned char* libelle;
    double montant;
    uint32_t filePos;
};

SortFields FieldsOf(const VUVInternetDataItem& line) {
    return {line.date, line.numero, line.libelle, line.montant, line.filePos};
}

int CompareKey(const SortFields& a, const SortFields& b, short key) {
    switch (key) {
    case 1: return a.date < b.date ? -1 : a.date > b.date ? 1 : 0;
    case 2: return Sign(PlatformCompareText(a.numero, b.numero));
    case 3: return Sign(PlatformCompareText(a.libelle, b.libelle));
    case 4:
    case 5:
    case 6: return Sign(a.montant - b.montant);
    default: return 0;
    }
}

int CompareFields(const SortFields& a, const SortFields& b, const VUVInternetDataSort& sort) {
    if (int c = CompareKey(a, b, sort.key1)) return sort.ascending1 ? c : -c;
    if (int c = CompareKey(a, b, sort.key2)) return sort.ascending2 ? c : -c;
    return a.filePos < b.filePos ? -1 : a.filePos > b.filePos ? 1 : 0;
}

} // namespace

int VUVCompareData(const VUVInternetDataItem& a, const VUVInternetDataItem& b) {
    if (a.date != b.date) return a.date < b.date ? -1 : 1;
    return a.filePos < b.filePos ? -1 : a.filePos > b.filePos ? 1 : 0;
}

int VUVCompareData(const VUVInternetDataItem& a, const VUVInternetDataItem& b, const VUVInternetDataSort& sort) {
    return CompareFields(FieldsOf(a), FieldsOf(b), sort);
}

int VUVInternetDataLines::Compare(size_t a, size_t b, const VUVInternetDataSort& sort) const {
    const auto fields = [&](size_t k) {
        return SortFields{Date(k), Numero(k), Libelle(k), Montant(k), FilePos(k)};
    };
    return CompareFields(fields(a), fields(b), sort);
}
