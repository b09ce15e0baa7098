#include "platform/VCard.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

bool ValidUTF8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        size_t n = 0;
        if (c < 0x80) n = 0;
        else if (c >= 0xC2 && c <= 0xDF) n = 1;
        else if ((c & 0xF0) == 0xE0) n = 2;
        else if (c >= 0xF0 && c <= 0xF4) n = 3;
        else return false;
        if (s.size() - i <= n) return false;
        for (size_t k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n + 1;
    }
    return true;
}

std::string Latin1ToUTF8(std::string_view s) {
    std::string out;
    for (char ch : s) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string DecodeQuotedPrintable(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '=' && i + 2 < s.size() && HexDigit(s[i + 1]) >= 0 && HexDigit(s[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(s[i + 1]) * 16 + HexDigit(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::string Unescape(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        const char next = s[++i];
        out += (next == 'n' || next == 'N') ? '\n' : next;
    }
    return out;
}

const PlatformVCardParam* Param(const PlatformVCardProperty& p, std::string_view name) {
    for (const PlatformVCardParam& param : p.params)
        if (param.name == name) return &param;
    return nullptr;
}

bool IsEncoding(const PlatformVCardProperty& p, std::string_view encoding) {
    const PlatformVCardParam* e = Param(p, "ENCODING");
    if (e && EqualNoCase(e->value, encoding)) return true;
    // Older cards name the encoding bare, read as a type.
    for (const PlatformVCardParam& param : p.params)
        if (param.name == "TYPE" && EqualNoCase(param.value, encoding)) return true;
    return false;
}

// The raw value with quoted-printable undone and its bytes made UTF-8.
std::string DecodedValue(const PlatformVCardProperty& p) {
    std::string raw = IsEncoding(p, "QUOTED-PRINTABLE") ? DecodeQuotedPrintable(p.value) : p.value;
    return ValidUTF8(raw) ? raw : Latin1ToUTF8(raw);
}

bool IsBinary(const PlatformVCardProperty& p) {
    return IsEncoding(p, "B") || IsEncoding(p, "BASE64");
}

bool ValidName(std::string_view name) {
    if (name.empty()) return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; });
}

// One unfolded content line into a property; false when it is not one.
bool ParseLine(std::string_view line, PlatformVCardProperty& p) {
    // The name and parameters end at the first colon outside quotes.
    size_t colon = std::string_view::npos;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        else if (line[i] == ':' && !quoted) {
            colon = i;
            break;
        }
    }
    if (colon == std::string_view::npos) return false;
    std::vector<std::string_view> parts;
    size_t start = 0;
    quoted = false;
    for (size_t i = 0; i <= colon; ++i) {
        if (i < colon && line[i] == '"') quoted = !quoted;
        if (i == colon || (line[i] == ';' && !quoted)) {
            parts.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    std::string_view name = parts[0];
    const size_t dot = name.find('.');
    if (dot != std::string_view::npos) {
        p.group = std::string(name.substr(0, dot));
        name.remove_prefix(dot + 1);
        if (!ValidName(p.group)) return false;
    }
    if (!ValidName(name)) return false;
    p.name = Upper(name);
    for (size_t i = 1; i < parts.size(); ++i) {
        std::string_view param = parts[i];
        if (param.empty()) continue;
        const size_t eq = param.find('=');
        std::string pname = eq == std::string_view::npos ? "TYPE" : Upper(param.substr(0, eq));
        std::string_view pvalue = eq == std::string_view::npos ? param : param.substr(eq + 1);
        if (!ValidName(pname)) return false;
        std::string value;
        for (char c : pvalue)
            if (c != '"') value += c;
        p.params.push_back({std::move(pname), std::move(value)});
    }
    p.value = std::string(line.substr(colon + 1));
    return true;
}

bool LineIs(std::string_view line, std::string_view text) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    return EqualNoCase(line, text);
}

// The quoted-printable soft break of older cards: a line of such a property that ends
// with "=" goes on at the next line.
bool QuotedPrintableGoesOn(std::string_view line) {
    if (line.empty() || line.back() != '=') return false;
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) return false;
    return Upper(line.substr(0, colon)).find("QUOTED-PRINTABLE") != std::string::npos;
}

std::vector<std::string> Unfold(std::string_view text) {
    std::vector<std::string> lines;
    bool continuesQP = false;
    size_t i = 0;
    while (i <= text.size()) {
        size_t end = text.find_first_of("\r\n", i);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(i, end - i);
        // A fold first: a folded line may end with any character, "=" included.
        if (!line.empty() && (line[0] == ' ' || line[0] == '\t') && !lines.empty()) {
            lines.back() += line.substr(1);
        } else if (continuesQP && !lines.empty()) {
            lines.back().pop_back(); // the soft break's "="
            lines.back() += line;
        } else if (!line.empty()) {
            lines.emplace_back(line);
        }
        continuesQP = !lines.empty() && QuotedPrintableGoesOn(lines.back());
        if (end == text.size()) break;
        i = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
    return lines;
}

std::string ParamValue(std::string_view value) {
    std::string out;
    for (char c : value)
        if (c != '"' && c != '\r' && c != '\n') out += c;
    if (out.find_first_of(":;") != std::string::npos) return '"' + out + '"';
    return out;
}

void AppendFolded(std::string& out, std::string_view line) {
    size_t width = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        // Break before a byte that starts a character, once 75 bytes are on the line.
        if (width >= 75 && (c & 0xC0) != 0x80) {
            out += "\r\n ";
            width = 1;
        }
        out += line[i];
        ++width;
    }
    out += "\r\n";
}

} // namespace

std::vector<std::string> PlatformVCardProperty::Types() const {
    std::vector<std::string> types;
    for (const PlatformVCardParam& param : params) {
        if (param.name != "TYPE") continue;
        size_t start = 0;
        while (start <= param.value.size()) {
            size_t comma = param.value.find(',', start);
            if (comma == std::string::npos) comma = param.value.size();
            if (comma > start) types.push_back(Lower(std::string_view(param.value).substr(start, comma - start)));
            start = comma + 1;
        }
    }
    return types;
}

bool PlatformVCardProperty::HasType(std::string_view type) const {
    const std::vector<std::string> types = Types();
    return std::any_of(types.begin(), types.end(), [&](const std::string& t) { return EqualNoCase(t, type); });
}

std::string PlatformVCardProperty::Text() const {
    if (IsBinary(*this)) return {};
    return Unescape(DecodedValue(*this));
}

std::vector<std::string> PlatformVCardProperty::Components() const {
    std::vector<std::string> parts;
    if (IsBinary(*this)) return parts;
    const std::string raw = DecodedValue(*this);
    std::string current;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\' && i + 1 < raw.size()) {
            current += raw[i];
            current += raw[++i];
        } else if (raw[i] == ';') {
            parts.push_back(Unescape(current));
            current.clear();
        } else {
            current += raw[i];
        }
    }
    parts.push_back(Unescape(current));
    return parts;
}

std::string PlatformVCardEscape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' || c == ',' || c == ';') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            if (i + 1 == text.size() || text[i + 1] != '\n') out += "\\n";
        } else {
            out += c;
        }
    }
    return out;
}

PlatformVCardProperty PlatformVCardProperty::MakeText(std::string name, std::string_view text,
                                                      const std::vector<std::string>& types) {
    PlatformVCardProperty p;
    p.name = Upper(name);
    for (const std::string& t : types) p.params.push_back({"TYPE", t});
    p.value = PlatformVCardEscape(text);
    return p;
}

PlatformVCardProperty PlatformVCardProperty::MakeStructured(std::string name, const std::vector<std::string>& parts,
                                                            const std::vector<std::string>& types) {
    PlatformVCardProperty p = MakeText(std::move(name), "", types);
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) p.value += ';';
        p.value += PlatformVCardEscape(parts[i]);
    }
    return p;
}

const PlatformVCardProperty* PlatformVCard::Find(std::string_view name) const {
    for (const PlatformVCardProperty& p : properties)
        if (p.name == name) return &p;
    return nullptr;
}

PlatformVCardProperty* PlatformVCard::Find(std::string_view name) {
    for (PlatformVCardProperty& p : properties)
        if (p.name == name) return &p;
    return nullptr;
}

std::string PlatformVCard::Text(std::string_view name) const {
    const PlatformVCardProperty* p = Find(name);
    return p ? p->Text() : std::string();
}

namespace {

// A property given a new value forgets how its old one was encoded.
void DropEncoding(PlatformVCardProperty& p) {
    std::erase_if(p.params, [](const PlatformVCardParam& param) {
        return param.name == "ENCODING" || param.name == "CHARSET" ||
               (param.name == "TYPE" && (EqualNoCase(param.value, "QUOTED-PRINTABLE") ||
                                         EqualNoCase(param.value, "B") || EqualNoCase(param.value, "BASE64")));
    });
}

} // namespace

void PlatformVCard::SetText(std::string_view name, std::string_view text) {
    PlatformVCardProperty* p = Find(name);
    if (!p) {
        properties.push_back(PlatformVCardProperty::MakeText(std::string(name), text));
        return;
    }
    DropEncoding(*p);
    p->value = PlatformVCardEscape(text);
}

void PlatformVCard::SetStructured(std::string_view name, const std::vector<std::string>& parts) {
    PlatformVCardProperty made = PlatformVCardProperty::MakeStructured(std::string(name), parts);
    PlatformVCardProperty* p = Find(name);
    if (!p) {
        properties.push_back(std::move(made));
        return;
    }
    DropEncoding(*p);
    p->value = std::move(made.value);
}

void PlatformVCard::RemoveAll(std::string_view name) {
    std::erase_if(properties, [&](const PlatformVCardProperty& p) { return p.name == name; });
}

std::vector<PlatformVCard> PlatformReadVCards(std::string_view text, int* skipped) {
    std::vector<PlatformVCard> cards;
    int damaged = 0;
    bool inCard = false, broken = false;
    PlatformVCard card;
    const std::vector<std::string> lines = Unfold(text);
    size_t end = 0; // the line that ends the card being read, or the last line
    for (size_t k = 0; k < lines.size(); ++k) {
        const std::string& line = lines[k];
        if (LineIs(line, "BEGIN:VCARD")) {
            if (inCard) ++damaged; // the card before never ended
            inCard = true;
            broken = false;
            card = PlatformVCard();
            // Room for every line of the card at once: grown one property at a time,
            // the lists cost most of a folder's first reading.
            if (end <= k)
                for (end = k + 1; end < lines.size() && !LineIs(lines[end], "END:VCARD");) ++end;
            card.properties.reserve(end - k - 1);
            continue;
        }
        if (!inCard) continue;
        if (LineIs(line, "END:VCARD")) {
            if (broken) ++damaged;
            else cards.push_back(std::move(card));
            inCard = false;
            continue;
        }
        PlatformVCardProperty p;
        if (broken || !ParseLine(line, p) || p.name == "BEGIN" || p.name == "END") {
            broken = true;
            continue;
        }
        card.properties.push_back(std::move(p));
    }
    if (inCard) ++damaged;
    if (skipped) *skipped = damaged;
    return cards;
}

std::string PlatformWriteVCard(const PlatformVCard& card) {
    std::string out = "BEGIN:VCARD\r\n";
    if (!card.Find("VERSION")) out += "VERSION:3.0\r\n";
    for (const PlatformVCardProperty& p : card.properties) {
        std::string line;
        if (!p.group.empty()) line = p.group + '.';
        line += p.name;
        for (const PlatformVCardParam& param : p.params) line += ';' + param.name + '=' + ParamValue(param.value);
        line += ':';
        for (char c : p.value)
            if (c != '\r' && c != '\n') line += c;
        AppendFolded(out, line);
    }
    out += "END:VCARD\r\n";
    return out;
}
