// kambrio_rescomp -o OUT [--extract NAME FILE]... FILE...: compiles the application's
// resource sources (UTF-8 text) into one resource file (Mac Roman inside); each
// --extract also writes the picture of that name as a PNG file (for pages shipped
// beside the program, which show the same pictures).
//
// The kind of a source is the name of its folder; each kind has one compiler below.
//   strings/NNN-name.txt: one 'STR#' list, id NNN. Lines: '#' comments, blank lines,
//   an optional "@name Text" (the resource's name), items "<index> <text>" (the text is
//   everything after the first space; "<index>" alone is an empty item). Escapes:
//   \r \n \t \\ and \xHH (a raw Mac Roman byte). Missing indices become empty items.
//   images/index.txt: the application's pictures, one 'PNGf' resource each, named by its
//   logical name, ids from 128 in the order of the lines. Lines: '#' comments, blank
//   lines, "<name> <width>x<height> <recipe>" (a picture drawn by PlatformDrawPictogram)
//   or "<name> <file>.png" (a PNG beside the index, shipped as it is).
//   dialogs/NNN-name.dlg: a dialog ('DLOG'), its item list ('DITL') and its controls
//   ('CNTL'), in their published layouts; the source form is given at CompileDialog.
//   menus/NNN-name.menu: a menu ('MENU') with its commands ('Mcmd') and modifier keys
//   ('xmnu'); the source form is given at CompileMenu.
//   cursors/NNN-name.cur: a cursor ('CURS'), drawn in text (see CompileCursor).
//   help/NAME.txt: help records ('KMBH') and balloon tips ('BHLP'), see CompileHelp.
//   icons/NNN-name.svg: an icon family and a small icon drawn from the SVG (see CompileIcon).
// Any error is reported as file:line and nothing is written.
//
// Resources are written sorted by type code, then id (see PlatformResourceFork for the
// rest of the layout), so the same sources always give the same bytes.
#include "platform/MacRoman.h"
#include "platform/ResourceFork.h"
#include "platform/gfx/PlatformImage.h"
#include "platform/gfx/PlatformPictogram.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Source {
    std::string path;
    std::string folder; // the kind
    std::string fileName;
};

class Diagnostics {
public:
    void Error(const std::string& path, size_t line, const std::string& message) {
        std::cerr << path;
        if (line > 0) std::cerr << ':' << line;
        std::cerr << ": error: " << message << '\n';
        ++count_;
    }
    int Count() const { return count_; }

private:
    int count_ = 0;
};

bool ParseNumber(std::string_view text, long max, long& value) {
    if (text.empty() || text.size() > 6) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value <= max;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Source text (UTF-8 with escapes) to Mac Roman; false with a message when it cannot be.
bool DecodeText(std::string_view text, std::string& out, std::string& message) {
    out.clear();
    std::string run, converted;
    auto flush = [&]() {
        if (!PlatformUTF8ToMacRoman(run, converted)) {
            message = "text is not valid UTF-8 or holds a character that Mac Roman lacks: \"" + run + "\"";
            return false;
        }
        out += converted;
        run.clear();
        return true;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            run += text[i];
            continue;
        }
        if (!flush()) return false;
        char next = i + 1 < text.size() ? text[i + 1] : '\0';
        switch (next) {
        case 'r':
            out += '\r';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case '\\':
            out += '\\';
            break;
        case 'x': {
            int high = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
            int low = i + 3 < text.size() ? HexDigit(text[i + 3]) : -1;
            if (high < 0 || low < 0) {
                message = "\\x needs two hexadecimal digits";
                return false;
            }
            out += char(high * 16 + low);
            i += 2;
            break;
        }
        default:
            message = "unknown escape";
            return false;
        }
        ++i;
    }
    if (!flush()) return false;
    if (out.size() > 255) {
        message = "text is " + std::to_string(out.size()) + " bytes in Mac Roman, over 255";
        return false;
    }
    return true;
}

// The leading number of NNN-name.txt.
bool ListIdOf(const Source& source, int16_t& id) {
    size_t digits = 0;
    while (digits < source.fileName.size() && std::isdigit(uint8_t(source.fileName[digits])))
        ++digits;
    long value;
    if (!ParseNumber(std::string_view(source.fileName).substr(0, digits), 32767, value)) return false;
    id = int16_t(value);
    return true;
}

bool CompileStringList(const Source& source, const std::string& text, Diagnostics& diag,
                       std::vector<PlatformResource>& out) {
    const int before = diag.Count();
    PlatformResource res;
    res.type = CPFourCC("STR#");
    if (!ListIdOf(source, res.id)) {
        diag.Error(source.path, 0, "the file name must start with the list id (0 to 32767)");
        return false;
    }
    std::map<long, std::string> items;
    std::istringstream lines(text);
    std::string line;
    for (size_t number = 1; std::getline(lines, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        std::string message, decoded;
        if (line.starts_with("@name ")) {
            if (res.hasName)
                diag.Error(source.path, number, "a second @name");
            else if (!DecodeText(std::string_view(line).substr(6), decoded, message))
                diag.Error(source.path, number, message);
            res.hasName = true;
            res.name = decoded;
            continue;
        }
        size_t space = line.find(' ');
        std::string_view indexText = std::string_view(line).substr(0, space);
        long index;
        if (!ParseNumber(indexText, 32767, index) || index == 0) {
            diag.Error(source.path, number, "expected \"<index> <text>\" with an index from 1 to 32767");
            continue;
        }
        if (items.count(index)) {
            diag.Error(source.path, number, "index " + std::to_string(index) + " given twice");
            continue;
        }
        std::string_view itemText =
            space == std::string::npos ? "" : std::string_view(line).substr(space + 1);
        if (!DecodeText(itemText, decoded, message)) {
            diag.Error(source.path, number, message);
            continue;
        }
        items[index] = decoded;
    }
    if (diag.Count() != before) return false;

    const long count = items.empty() ? 0 : items.rbegin()->first;
    res.data += char(count >> 8);
    res.data += char(count);
    for (long index = 1; index <= count; ++index) {
        auto it = items.find(index);
        const std::string item = it == items.end() ? std::string() : it->second;
        res.data += char(item.size());
        res.data += item;
    }
    out.push_back(std::move(res));
    return true;
}

bool CompileImages(const Source& source, const std::string& text, Diagnostics& diag,
                   std::vector<PlatformResource>& out) {
    if (source.fileName != "index.txt") {
        diag.Error(source.path, 0, "pictures are listed in images/index.txt; other files are named from there");
        return false;
    }
    const int before = diag.Count();
    const std::string folder = source.path.substr(0, source.path.size() - source.fileName.size());
    std::map<std::string, size_t> seen;
    std::vector<PlatformResource> pictures;
    std::istringstream lines(text);
    std::string line;
    for (size_t number = 1; std::getline(lines, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#' || line.find_first_not_of(" \t") == std::string::npos) continue;
        std::istringstream words(line);
        std::string name, second;
        words >> name >> second;
        std::string recipe;
        std::getline(words, recipe);
        if (second.empty()) {
            diag.Error(source.path, number, "expected \"<name> <width>x<height> <recipe>\" or \"<name> <file>.png\"");
            continue;
        }
        if (name.size() > 255 || name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_.-") != std::string::npos) {
            diag.Error(source.path, number, "a picture's name is up to 255 letters, digits, '_', '.' or '-'");
            continue;
        }
        if (auto [it, added] = seen.try_emplace(name, number); !added) {
            diag.Error(source.path, number, "\"" + name + "\" is also given on line " + std::to_string(it->second));
            continue;
        }
        std::optional<PlatformImage> image;
        if (second.ends_with(".png") && recipe.find_first_not_of(" \t") == std::string::npos) {
            if (second.find('/') != std::string::npos) {
                diag.Error(source.path, number, "a shipped picture lies beside the index");
                continue;
            }
            std::ifstream in(folder + second, std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (!in.is_open() || !PlatformImage::FromPngData(bytes)) {
                diag.Error(source.path, number, "\"" + second + "\" is missing or not a PNG");
                continue;
            }
            PlatformResource res;
            res.type = CPFourCC("PNGf");
            res.hasName = true;
            res.name = name;
            res.data = std::move(bytes);
            pictures.push_back(std::move(res));
            continue;
        }
        long width = 0, height = 0;
        const size_t x = second.find('x');
        if (x == std::string::npos || !ParseNumber(std::string_view(second).substr(0, x), 512, width) ||
            !ParseNumber(std::string_view(second).substr(x + 1), 512, height)) {
            diag.Error(source.path, number, "expected the size as <width>x<height>, each 1 to 512");
            continue;
        }
        std::string message;
        image = PlatformDrawPictogram(int(width), int(height), recipe, message);
        if (!image) {
            diag.Error(source.path, number, message);
            continue;
        }
        PlatformResource res;
        res.type = CPFourCC("PNGf");
        res.hasName = true;
        res.name = name;
        res.data = image->PngData();
        pictures.push_back(std::move(res));
    }
    if (diag.Count() != before) return false;
    if (pictures.size() > 32767 - 128) {
        diag.Error(source.path, 0, "too many pictures");
        return false;
    }
    for (size_t i = 0; i < pictures.size(); ++i) {
        pictures[i].id = int16_t(128 + i);
        out.push_back(std::move(pictures[i]));
    }
    return true;
}

// ---- Shared by the line-based kinds (dialogs, menus, cursors, help) ----

void Put16(std::string& out, long value) {
    out += char((value >> 8) & 0xFF);
    out += char(value & 0xFF);
}

void Put32(std::string& out, long value) {
    Put16(out, (value >> 16) & 0xFFFF);
    Put16(out, value & 0xFFFF);
}

void PutPascal(std::string& out, const std::string& text) {
    out += char(text.size());
    out += text;
}

// One word of a source line; a quoted word keeps its text without the quotes.
struct Word {
    std::string text;
    bool quoted = false;
};

// Splits a line into words: blanks separate them, "..." is one word (\" inside it stands
// for a quote), '#' at the start of a word comments out the rest of the line.
bool SplitWords(const std::string& line, std::vector<Word>& words, std::string& message) {
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        if (line[i] == '#') break;
        Word word;
        if (line[i] == '"') {
            word.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '"') {
                    word.text += "\\x22";
                    i += 2;
                } else if (line[i] == '\\' && i + 1 < line.size()) {
                    word.text += line.substr(i, 2);
                    i += 2;
                } else if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                } else {
                    word.text += line[i++];
                }
            }
            if (!closed) {
                message = "a quoted text is not closed";
                return false;
            }
            if (i < line.size() && line[i] != ' ' && line[i] != '\t') {
                message = "a blank must follow a quoted text";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t')
                word.text += line[i++];
        }
        words.push_back(std::move(word));
    }
    return true;
}

// Calls each(number, words) for every line that holds words; false when a line could not
// be split (reported).
template <class Each>
bool ForEachLine(const Source& source, const std::string& text, Diagnostics& diag, Each each) {
    bool sound = true;
    std::istringstream lines(text);
    std::string line;
    std::vector<Word> words;
    for (size_t number = 1; std::getline(lines, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string message;
        if (!SplitWords(line, words, message)) {
            diag.Error(source.path, number, message);
            sound = false;
            continue;
        }
        if (!words.empty()) each(number, words);
    }
    return sound;
}

bool ParseSigned(std::string_view text, long min, long max, long& value) {
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) text.remove_prefix(1);
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    long long magnitude = 0;
    for (char c : text)
        magnitude = magnitude * 10 + (c - '0');
    const long long signedValue = negative ? -magnitude : magnitude;
    if (signedValue < min || signedValue > max) return false;
    value = long(signedValue);
    return true;
}

struct Rect16 {
    long top = 0, left = 0, bottom = 0, right = 0;
};

// "top,left,bottom,right"; false with a message when it is not a sound rectangle.
bool ParseRect(const std::string& text, Rect16& rect, std::string& message) {
    long v[4];
    size_t start = 0;
    for (int k = 0; k < 4; ++k) {
        const size_t comma = k < 3 ? text.find(',', start) : text.size();
        if (comma == std::string::npos ||
            !ParseSigned(std::string_view(text).substr(start, comma - start), -32768, 32767, v[k])) {
            message = "bad rectangle \"" + text + "\": expected top,left,bottom,right, each from -32768 to 32767";
            return false;
        }
        start = comma + 1;
    }
    rect = {v[0], v[1], v[2], v[3]};
    if (rect.bottom < rect.top || rect.right < rect.left) {
        message = "bad rectangle \"" + text + "\": its bottom is above its top or its right left of its left";
        return false;
    }
    return true;
}

void PutRect(std::string& out, const Rect16& r) {
    Put16(out, r.top);
    Put16(out, r.left);
    Put16(out, r.bottom);
    Put16(out, r.right);
}

// Options of a line: "name=value" words and bare flags.
class Options {
public:
    // Takes the words from `first` on; false (message set) on a word that is no option.
    bool Parse(const std::vector<Word>& words, size_t first, std::string& message) {
        for (size_t i = first; i < words.size(); ++i) {
            if (words[i].quoted) {
                message = "unexpected text \"" + words[i].text + "\"";
                return false;
            }
            const size_t eq = words[i].text.find('=');
            const std::string name = words[i].text.substr(0, eq);
            if (values_.count(name)) {
                message = "option \"" + name + "\" given twice";
                return false;
            }
            values_[name] = eq == std::string::npos ? std::string() : words[i].text.substr(eq + 1);
            flags_[name] = eq == std::string::npos;
        }
        return true;
    }
    // Fails (message set) when an option is not in the allowed list.
    bool OnlyKnown(std::initializer_list<const char*> valued, std::initializer_list<const char*> flags,
                   std::string& message) const {
        for (const auto& entry : values_) {
            const std::string& name = entry.first;
            const auto& allowed = flags_.at(name) ? flags : valued;
            if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return name == a; })) {
                message = "unknown option \"" + name + (flags_.at(name) ? "\"" : "=\"");
                return false;
            }
        }
        return true;
    }
    bool Has(const std::string& name) const { return values_.count(name) > 0; }
    const std::string& Value(const std::string& name) const { return values_.at(name); }
    // The number of an option (def when absent); false with a message when out of range.
    bool Number(const std::string& name, long min, long max, long def, long& value, std::string& message) const {
        value = def;
        if (!Has(name)) return true;
        if (ParseSigned(Value(name), min, max, value)) return true;
        message = "option " + name + "=" + Value(name) + ": expected a number from " + std::to_string(min) +
                  " to " + std::to_string(max);
        return false;
    }

private:
    std::map<std::string, std::string> values_;
    std::map<std::string, bool> flags_;
};

// The leading id of NNN-name.ext, checked against the extension.
bool SourceId(const Source& source, const char* extension, Diagnostics& diag, int16_t& id) {
    if (!source.fileName.ends_with(extension)) {
        diag.Error(source.path, 0, std::string("the file name must end with ") + extension);
        return false;
    }
    if (!ListIdOf(source, id)) {
        diag.Error(source.path, 0, "the file name must start with the resource id (0 to 32767)");
        return false;
    }
    return true;
}

// ---- dialogs/NNN-name.dlg: 'DLOG', 'DITL' and a 'CNTL' per control item ----
//
//   @dialog ID "title" [proc=modal|movable-modal|plain|shadow|document|no-grow] [visible=yes|no]
//           [goaway=yes|no] bounds=top,left,bottom,right [position=none|center|alert|stagger|
//           parent-center|parent-alert]
//   or @items ID bounds=... for an item list alone (a pane laid over a dialog's window)
//   item N button|checkbox|radio "text" RECT [disabled]
//   item N static|edit "text" RECT [disabled]
//   item N icon|picture RESID RECT [disabled]
//   item N user RECT [disabled]
//   item N control KIND ["title"] RECT [min=] [max=] [value=] [menu=] [titlewidth=] [id=]
//          [hidden] [disabled]
// KIND: progress, tabs ("A|B|C": the tab names, kept in a 'tab#' of the control's id),
// popup (menu=ID), groupbox, separator, arrows. Items are numbered 1, 2, 3... in order and
// lie inside the dialog's bounds. A control's 'CNTL' id is dialog id x 16 + the control's
// rank in the dialog (0 to 15) unless id= gives it.

struct DialogProc {
    const char* name;
    int16_t proc;
};
constexpr DialogProc kDialogProcs[] = {
    {"document", 0}, {"modal", 1}, {"plain", 2}, {"shadow", 3}, {"no-grow", 4}, {"movable-modal", 5},
};

struct DialogPosition {
    const char* name;
    uint16_t code;
};
constexpr DialogPosition kDialogPositions[] = {
    {"none", 0x0000},          {"center", 0x280A},        {"alert", 0x300A},
    {"stagger", 0x380A},       {"parent-center", 0xA80A}, {"parent-alert", 0xB00A},
};

// Item type bytes of an item list.
enum : uint8_t {
    kItemUser = 0,
    kItemButton = 4,
    kItemCheckBox = 5,
    kItemRadio = 6,
    kItemResourceControl = 7,
    kItemStatic = 8,
    kItemEdit = 16,
    kItemIcon = 32,
    kItemPicture = 64,
    kItemDisabled = 128,
};

struct ControlKind {
    const char* name;
    int16_t proc;
};
constexpr ControlKind kControlKinds[] = {
    {"progress", 80}, {"arrows", 96}, {"tabs", 128}, {"separator", 144}, {"groupbox", 160}, {"popup", 400},
};

bool YesNo(const Options& options, const std::string& name, bool def, bool& value, std::string& message) {
    value = def;
    if (!options.Has(name)) return true;
    if (options.Value(name) == "yes" || options.Value(name) == "no") {
        value = options.Value(name) == "yes";
        return true;
    }
    message = "option " + name + "= takes yes or no";
    return false;
}

// Sets message to why and answers false: the parsers below report through their message.
bool Refuse(std::string& message, std::string why) {
    message = std::move(why);
    return false;
}

// The entry of a table named name; null when none is.
template <class Entry, size_t N>
const Entry* FindNamed(const Entry (&table)[N], const std::string& name) {
    const Entry* found = std::find_if(std::begin(table), std::end(table), [&](const Entry& e) { return name == e.name; });
    return found == std::end(table) ? nullptr : found;
}

// What a dialog's lines build, line after line.
struct DialogBuild {
    int16_t id = 0;
    PlatformResource dlog, ditl;
    std::vector<PlatformResource> controls;
    Rect16 bounds;
    bool haveHeader = false, itemsOnly = false;
    long itemCount = 0;
    std::map<long, size_t> itemLines;
    std::string items;
    int controlRank = 0;
};

// "@items ID bounds=...": the bounds of an item list alone.
bool ParseItemsHeader(const std::vector<Word>& w, int16_t id, Rect16& bounds, std::string& message) {
    long headerId;
    Options options;
    if (w.size() < 2 || !ParseNumber(w[1].text, 32767, headerId)) return Refuse(message, "expected @items ID bounds=...");
    if (headerId != id) return Refuse(message, "the item list's id differs from the file name's " + std::to_string(id));
    if (!options.Parse(w, 2, message) || !options.OnlyKnown({"bounds"}, {}, message)) return false;
    if (!options.Has("bounds")) return Refuse(message, "the item list needs bounds=top,left,bottom,right");
    return ParseRect(options.Value("bounds"), bounds, message);
}

// "@dialog ID "title" options": the dialog's bounds and its 'DLOG', which names the item
// list of the same id.
bool CompileDialogHeader(const std::vector<Word>& w, int16_t id, Rect16& bounds, std::string& dlog,
                         std::string& message) {
    long headerId;
    if (w.size() < 3 || !w[2].quoted || !ParseNumber(w[1].text, 32767, headerId))
        return Refuse(message, "expected @dialog ID \"title\" options");
    if (headerId != id) return Refuse(message, "the dialog id differs from the file name's " + std::to_string(id));
    std::string title;
    Options options;
    bool visible, goAway;
    if (!DecodeText(w[2].text, title, message) || !options.Parse(w, 3, message) ||
        !options.OnlyKnown({"proc", "visible", "goaway", "bounds", "position"}, {}, message) ||
        !YesNo(options, "visible", false, visible, message) || !YesNo(options, "goaway", false, goAway, message))
        return false;
    if (!options.Has("bounds")) return Refuse(message, "the dialog needs bounds=top,left,bottom,right");
    if (!ParseRect(options.Value("bounds"), bounds, message)) return false;
    int16_t proc = 1;
    if (options.Has("proc")) {
        const DialogProc* named = FindNamed(kDialogProcs, options.Value("proc"));
        if (!named) return Refuse(message, "unknown window kind proc=" + options.Value("proc"));
        proc = named->proc;
    }
    uint16_t position = 0x300A;
    if (options.Has("position")) {
        const DialogPosition* named = FindNamed(kDialogPositions, options.Value("position"));
        if (!named) return Refuse(message, "unknown position=" + options.Value("position"));
        position = named->code;
    }
    PutRect(dlog, bounds);
    Put16(dlog, proc);
    dlog += char(visible ? 1 : 0);
    dlog += '\0';
    dlog += char(goAway ? 1 : 0);
    dlog += '\0';
    Put32(dlog, 0); // reference constant
    Put16(dlog, id); // its item list
    PutPascal(dlog, title);
    if (dlog.size() % 2) dlog += '\0';
    Put16(dlog, position);
    return true;
}

// The item's kind and what follows it up to its rectangle, from w[at] on (at moves past
// them): its type byte and data (text or resource id), or a control's kind and title.
bool ParseItemKind(const std::vector<Word>& w, size_t& at, uint8_t& type, std::string& data,
                   const ControlKind*& control, std::string& controlTitle, std::string& message) {
    const std::string& kind = w[at++].text;
    if (kind == "button" || kind == "checkbox" || kind == "radio" || kind == "static" || kind == "edit") {
        type = kind == "button" ? kItemButton : kind == "checkbox" ? kItemCheckBox
             : kind == "radio"  ? kItemRadio  : kind == "static"   ? kItemStatic : kItemEdit;
        if (w.size() <= at || !w[at].quoted) return Refuse(message, "a " + kind + " item needs its text in quotes");
        return DecodeText(w[at++].text, data, message);
    }
    if (kind == "icon" || kind == "picture") {
        type = kind == "icon" ? kItemIcon : kItemPicture;
        long resId;
        if (w.size() <= at || !ParseSigned(w[at++].text, -32768, 32767, resId))
            return Refuse(message, "a " + kind + " item needs its resource id");
        Put16(data, resId);
        return true;
    }
    if (kind == "user") {
        type = kItemUser;
        return true;
    }
    if (kind != "control") return Refuse(message, "unknown item kind \"" + kind + "\"");
    type = kItemResourceControl;
    if (w.size() <= at) return Refuse(message, "a control item needs its kind");
    control = FindNamed(kControlKinds, w[at].text);
    if (!control) return Refuse(message, "unknown control kind \"" + w[at].text + "\"");
    ++at;
    return !(w.size() > at && w[at].quoted && !DecodeText(w[at++].text, controlTitle, message));
}

// The 'tab#' of a tabs control: its tab names, given as "A|B|C".
bool CompileTabNames(const std::string& joined, long id, PlatformResource& tabs, std::string& message) {
    if (joined.empty()) return Refuse(message, "a tabs control needs its tab names as \"A|B|C\"");
    tabs.type = CPFourCC("tab#");
    tabs.id = int16_t(id);
    std::vector<std::string> names;
    for (size_t start = 0;;) {
        const size_t bar = joined.find('|', start);
        names.push_back(joined.substr(start, bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    Put16(tabs.data, 0); // version
    Put16(tabs.data, long(names.size()));
    for (const std::string& name : names) {
        if (name.empty()) return Refuse(message, "a tab name is empty");
        Put16(tabs.data, 0); // no icon
        PutPascal(tabs.data, name);
        Put32(tabs.data, 0);
        Put16(tabs.data, 0);
    }
    return true;
}

// The 'CNTL' of the dialog's control of that rank (and a tabs control's 'tab#') into
// controls; the control's id goes to the item's data.
bool CompileControl(const ControlKind& control, std::string title, const Rect16& rect, const Options& options,
                    int16_t dialogId, long rank, std::string& data, std::vector<PlatformResource>& controls,
                    std::string& message) {
    PlatformResource cntl;
    cntl.type = CPFourCC("CNTL");
    long cntlId, value, min, max;
    if (!options.Number("id", 0, 32767, long(dialogId) * 16 + rank, cntlId, message)) return false;
    if (!options.Has("id") && (rank > 15 || long(dialogId) * 16 + rank > 32767))
        return Refuse(message, "give this control its resource id with id= (dialog id x 16 + rank is out of range)");
    if (!options.Number("value", -32768, 32767, 0, value, message) ||
        !options.Number("min", -32768, 32767, 0, min, message) ||
        !options.Number("max", -32768, 32767, 0, max, message))
        return false;
    const std::string kindName = control.name;
    if (kindName == "popup") {
        // The published pop-up keeps its menu id in min and its title's width in max.
        if (!options.Has("menu")) return Refuse(message, "a popup control needs menu=ID");
        if (options.Has("min") || options.Has("max"))
            return Refuse(message, "a popup control takes menu= and titlewidth=, not min= or max=");
        if (!options.Number("menu", 0, 32767, 0, min, message) ||
            !options.Number("titlewidth", 0, 32767, 0, max, message))
            return false;
    } else if (options.Has("menu") || options.Has("titlewidth")) {
        return Refuse(message, "menu= and titlewidth= belong to popup controls");
    }
    if (kindName == "tabs") {
        // The tab names go to a 'tab#' of the control's id, which the control's value names.
        PlatformResource tabs;
        if (!CompileTabNames(title, cntlId, tabs, message)) return false;
        controls.push_back(std::move(tabs));
        value = cntlId;
        min = 0;
        max = 0;
        title.clear();
    } else if (kindName == "popup") {
        // min and max hold the menu and the title's width: no range to check
    } else if (min > max) {
        return Refuse(message, "min= is above max=");
    } else if (value < min || value > max) {
        return Refuse(message, "value= lies outside min= to max=");
    }
    cntl.id = int16_t(cntlId);
    PutRect(cntl.data, rect);
    Put16(cntl.data, value);
    cntl.data += char(options.Has("hidden") ? 0 : 1);
    cntl.data += '\0';
    Put16(cntl.data, max);
    Put16(cntl.data, min);
    Put16(cntl.data, control.proc);
    Put32(cntl.data, 0); // reference constant
    PutPascal(cntl.data, title);
    Put16(data, cntlId);
    controls.push_back(std::move(cntl));
    return true;
}

// "item N KIND ...": the item's entry in the item list, and its control's resources.
bool CompileDialogItem(const std::vector<Word>& w, size_t number, DialogBuild& d, std::string& message) {
    long n;
    if (w.size() < 3 || !ParseNumber(w[1].text, 32767, n) || n == 0)
        return Refuse(message, "expected item N KIND ... with N from 1");
    if (auto it = d.itemLines.find(n); it != d.itemLines.end())
        return Refuse(message, "item " + std::to_string(n) + " is also given on line " + std::to_string(it->second));
    d.itemLines[n] = number;
    if (n != d.itemCount + 1)
        return Refuse(message, "items are numbered 1, 2, 3... in order: expected item " + std::to_string(d.itemCount + 1));
    ++d.itemCount;

    size_t at = 2;
    uint8_t type;
    std::string data;
    std::string controlTitle;
    const ControlKind* control = nullptr;
    if (!ParseItemKind(w, at, type, data, control, controlTitle, message)) return false;
    Rect16 rect;
    if (w.size() <= at) return Refuse(message, "the item needs its rectangle top,left,bottom,right");
    if (!ParseRect(w[at++].text, rect, message)) return false;
    const Rect16& bounds = d.bounds;
    if (rect.top < 0 || rect.left < 0 || rect.bottom > bounds.bottom - bounds.top ||
        rect.right > bounds.right - bounds.left)
        return Refuse(message, "the item's rectangle lies outside the dialog (" +
                                   std::to_string(bounds.bottom - bounds.top) + " high, " +
                                   std::to_string(bounds.right - bounds.left) + " wide)");
    Options options;
    if (!options.Parse(w, at, message)) return false;
    if (control) {
        if (!options.OnlyKnown({"min", "max", "value", "menu", "titlewidth", "id"}, {"disabled", "hidden"}, message))
            return false;
    } else if (!options.OnlyKnown({}, {"disabled"}, message)) {
        return false;
    }
    if (options.Has("disabled")) type |= kItemDisabled;
    if (control &&
        !CompileControl(*control, controlTitle, rect, options, d.id, d.controlRank++, data, d.controls, message))
        return false;
    Put32(d.items, 0); // placeholder for the item's handle
    PutRect(d.items, rect);
    d.items += char(type);
    d.items += char(data.size());
    d.items += data;
    if (data.size() % 2) d.items += '\0';
    return true;
}

// One line of a dialog's source: its header or one of its items.
bool CompileDialogLine(const std::vector<Word>& w, size_t number, DialogBuild& d, std::string& message) {
    if (!w[0].quoted && (w[0].text == "@items" || w[0].text == "@dialog")) {
        if (d.haveHeader) return Refuse(message, "a second header line");
        d.haveHeader = true;
        if (w[0].text == "@dialog") return CompileDialogHeader(w, d.id, d.bounds, d.dlog.data, message);
        d.itemsOnly = true;
        return ParseItemsHeader(w, d.id, d.bounds, message);
    }
    if (w[0].text != "item" || w[0].quoted) return Refuse(message, "expected @dialog or item, not \"" + w[0].text + "\"");
    if (!d.haveHeader) return Refuse(message, "@dialog or @items must come before the items");
    return CompileDialogItem(w, number, d, message);
}

bool CompileDialog(const Source& source, const std::string& text, Diagnostics& diag,
                   std::vector<PlatformResource>& out) {
    DialogBuild d;
    if (!SourceId(source, ".dlg", diag, d.id)) return false;
    const int before = diag.Count();
    d.dlog.type = CPFourCC("DLOG");
    d.ditl.type = CPFourCC("DITL");
    d.dlog.id = d.ditl.id = d.id;

    ForEachLine(source, text, diag, [&](size_t number, const std::vector<Word>& w) {
        std::string message;
        if (!CompileDialogLine(w, number, d, message)) diag.Error(source.path, number, message);
    });
    if (diag.Count() != before) return false;
    if (!d.haveHeader) {
        diag.Error(source.path, 0, "no @dialog or @items line");
        return false;
    }
    if (d.itemCount == 0) {
        diag.Error(source.path, 0, "a dialog needs at least one item");
        return false;
    }
    Put16(d.ditl.data, d.itemCount - 1);
    d.ditl.data += d.items;
    if (!d.itemsOnly) out.push_back(std::move(d.dlog));
    out.push_back(std::move(d.ditl));
    for (PlatformResource& c : d.controls)
        out.push_back(std::move(c));
    return true;
}

// ---- menus/NNN-name.menu: 'MENU', 'Mcmd' and 'xmnu' of one id ----
//
//   @menu ID "title" [disabled]
//   item "text" [key=K] [cmd=N] [mods=shift+option+control] [disabled]
//   separator
//   submenu "text" MENUID [disabled]
// 'Mcmd' holds every item's command (0 when none is given); 'xmnu' holds an entry per item,
// of type 1 (command and modifier keys) where mods= is given, of type 0 elsewhere.

// One item of a menu as its resources hold it.
struct MenuItem {
    std::string name;
    uint8_t key = 0, mark = 0;
    long command = 0;
    int modifiers = -1; // -1: no type-1 entry
    bool enabled = true;
};

// What a menu's lines build, line after line.
struct MenuBuild {
    int16_t id = 0;
    std::vector<MenuItem> items;
    std::string title;
    bool haveHeader = false, menuEnabled = true;
};

// mods=: shift, option and control joined by + (bits 1, 2 and 4).
bool ParseModifiers(const std::string& mods, int& modifiers, std::string& message) {
    modifiers = 0;
    for (size_t start = 0;;) {
        const size_t plus = mods.find('+', start);
        const std::string mod = mods.substr(start, plus - start);
        if (mod == "shift") modifiers |= 1;
        else if (mod == "option") modifiers |= 2;
        else if (mod == "control") modifiers |= 4;
        else return Refuse(message, "mods= takes shift, option and control joined by +, not \"" + mod + "\"");
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
    return true;
}

// "item "text" options".
bool ParseMenuItem(const std::vector<Word>& w, MenuItem& item, std::string& message) {
    Options options;
    if (w.size() < 2 || !w[1].quoted) return Refuse(message, "expected item \"text\" options");
    if (!DecodeText(w[1].text, item.name, message) || !options.Parse(w, 2, message) ||
        !options.OnlyKnown({"key", "cmd", "mods"}, {"disabled"}, message) ||
        !options.Number("cmd", 0, 0x7FFFFFFF, 0, item.command, message))
        return false;
    if (item.name.empty() || item.name == "-") return Refuse(message, "an item needs a text (use separator for a line)");
    if (options.Has("key")) {
        std::string key;
        if (!DecodeText(options.Value("key"), key, message)) return false;
        if (key.size() != 1 || uint8_t(key[0]) < 0x20) return Refuse(message, "key= takes one printable character");
        item.key = uint8_t(key[0]);
    }
    if (options.Has("mods")) {
        if (!ParseModifiers(options.Value("mods"), item.modifiers, message)) return false;
        if (!item.key) return Refuse(message, "mods= needs key=");
    }
    item.enabled = !options.Has("disabled");
    return true;
}

// "submenu "text" MENUID options": an item whose mark names the sub-menu.
bool ParseSubmenu(const std::vector<Word>& w, int16_t id, MenuItem& item, std::string& message) {
    long sub;
    Options options;
    if (w.size() < 3 || !w[1].quoted || !ParseNumber(w[2].text, 255, sub) || sub == 0)
        return Refuse(message, "expected submenu \"text\" MENUID (1 to 255)");
    if (!DecodeText(w[1].text, item.name, message) || !options.Parse(w, 3, message) ||
        !options.OnlyKnown({}, {"disabled"}, message))
        return false;
    if (sub == id) return Refuse(message, "a menu cannot hold itself");
    item.key = 27; // a sub-menu: its id in the mark
    item.mark = uint8_t(sub);
    item.enabled = !options.Has("disabled");
    return true;
}

// One line of a menu's source: its header or one of its items.
bool CompileMenuLine(const std::vector<Word>& w, MenuBuild& m, std::string& message) {
    const std::string& keyword = w[0].quoted ? std::string() : w[0].text;
    if (keyword == "@menu") {
        if (m.haveHeader) return Refuse(message, "a second @menu");
        m.haveHeader = true;
        long headerId;
        Options options;
        if (w.size() < 3 || !w[2].quoted || !ParseNumber(w[1].text, 32767, headerId))
            return Refuse(message, "expected @menu ID \"title\"");
        if (headerId != m.id) return Refuse(message, "the menu id differs from the file name's " + std::to_string(m.id));
        if (!DecodeText(w[2].text, m.title, message) || !options.Parse(w, 3, message) ||
            !options.OnlyKnown({}, {"disabled"}, message))
            return false;
        m.menuEnabled = !options.Has("disabled");
        return true;
    }
    if (!m.haveHeader) return Refuse(message, "@menu must come first");
    MenuItem item;
    if (keyword == "separator") {
        if (w.size() > 1) return Refuse(message, "a separator takes nothing more");
        item.name = "-";
        item.enabled = false;
    } else if (keyword == "item") {
        if (!ParseMenuItem(w, item, message)) return false;
    } else if (keyword == "submenu") {
        if (!ParseSubmenu(w, m.id, item, message)) return false;
    } else {
        return Refuse(message, "expected @menu, item, separator or submenu, not \"" + w[0].text + "\"");
    }
    m.items.push_back(std::move(item));
    return true;
}

// The menu's 'MENU', 'Mcmd' and 'xmnu', of its id.
void EncodeMenu(const MenuBuild& m, PlatformResource& menu, PlatformResource& commands, PlatformResource& extended) {
    menu.type = CPFourCC("MENU");
    commands.type = CPFourCC("Mcmd");
    extended.type = CPFourCC("xmnu");
    menu.id = commands.id = extended.id = m.id;
    // Bit 0 enables the menu, bit n item n; items past 31 are always enabled.
    uint32_t enable = m.menuEnabled ? 1 : 0;
    for (size_t i = 0; i < m.items.size() && i + 1 <= 31; ++i)
        if (m.items[i].enabled) enable |= 1u << (i + 1);
    Put16(menu.data, m.id);
    Put16(menu.data, 0); // width and height, worked out when shown
    Put16(menu.data, 0);
    Put16(menu.data, 0); // the standard text menu
    Put16(menu.data, 0);
    Put32(menu.data, long(enable));
    PutPascal(menu.data, m.title);
    Put16(commands.data, long(m.items.size()));
    Put16(extended.data, 0); // version
    Put16(extended.data, long(m.items.size()));
    for (const MenuItem& item : m.items) {
        PutPascal(menu.data, item.name);
        menu.data += '\0'; // no icon
        menu.data += char(item.key);
        menu.data += char(item.mark);
        menu.data += '\0'; // plain style
        Put32(commands.data, item.command);
        if (item.modifiers < 0) {
            Put16(extended.data, 0);
            continue;
        }
        Put16(extended.data, 1);
        std::string entry(28, '\0');
        entry[0] = char(item.command >> 24);
        entry[1] = char(item.command >> 16);
        entry[2] = char(item.command >> 8);
        entry[3] = char(item.command);
        entry[4] = char(item.modifiers);
        extended.data += entry;
    }
    menu.data += '\0';
}

bool CompileMenu(const Source& source, const std::string& text, Diagnostics& diag,
                 std::vector<PlatformResource>& out) {
    MenuBuild m;
    if (!SourceId(source, ".menu", diag, m.id)) return false;
    const int before = diag.Count();

    ForEachLine(source, text, diag, [&](size_t number, const std::vector<Word>& w) {
        std::string message;
        if (!CompileMenuLine(w, m, message)) diag.Error(source.path, number, message);
    });
    if (diag.Count() != before) return false;
    if (!m.haveHeader) {
        diag.Error(source.path, 0, "no @menu line");
        return false;
    }
    if (m.items.size() > 32767) {
        diag.Error(source.path, 0, "too many items");
        return false;
    }
    PlatformResource menu, commands, extended;
    EncodeMenu(m, menu, commands, extended);
    out.push_back(std::move(menu));
    out.push_back(std::move(commands));
    out.push_back(std::move(extended));
    return true;
}

// ---- cursors/NNN-name.cur: one 'CURS' ----
//
// 16 rows of 16 pixels, top row first: '#' black, 'o' white, '.' transparent; then
// "hotspot ROW,COLUMN" (0 to 15). Comments are lines starting with "# " (or "#" alone),
// which no row can be.

bool CompileCursor(const Source& source, const std::string& text, Diagnostics& diag,
                   std::vector<PlatformResource>& out) {
    PlatformResource cursor;
    cursor.type = CPFourCC("CURS");
    if (!SourceId(source, ".cur", diag, cursor.id)) return false;
    const int before = diag.Count();
    uint16_t image[16] = {}, mask[16] = {};
    int rows = 0;
    long hotRow = -1, hotColumn = -1;
    size_t lastRowLine = 0;
    std::istringstream lines(text);
    std::string line;
    for (size_t number = 1; std::getline(lines, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
        if (line.empty() || line == "#" || line.starts_with("# ") || line.starts_with("#\t")) continue;
        if (line.starts_with("hotspot")) {
            const size_t comma = line.find(',');
            if (hotRow >= 0) {
                diag.Error(source.path, number, "a second hotspot");
            } else if (line.size() < 9 || (line[7] != ' ' && line[7] != '\t') || comma == std::string::npos ||
                       !ParseNumber(std::string_view(line).substr(8, comma - 8), 15, hotRow) ||
                       !ParseNumber(std::string_view(line).substr(comma + 1), 15, hotColumn)) {
                hotRow = 0;
                diag.Error(source.path, number, "expected hotspot ROW,COLUMN, each from 0 to 15");
            }
            continue;
        }
        if (line.size() != 16 || line.find_first_not_of("#o.") != std::string::npos) {
            diag.Error(source.path, number, "a row is 16 pixels of '#' (black), 'o' (white) or '.' (transparent)");
            continue;
        }
        if (rows == 16) {
            diag.Error(source.path, number, "more than 16 rows");
            continue;
        }
        for (int x = 0; x < 16; ++x) {
            const uint16_t bit = uint16_t(0x8000u >> x);
            if (line[size_t(x)] == '#') image[rows] |= bit;
            if (line[size_t(x)] != '.') mask[rows] |= bit;
        }
        ++rows;
        lastRowLine = number;
    }
    if (diag.Count() != before) return false;
    if (rows != 16) {
        diag.Error(source.path, lastRowLine, "a cursor has 16 rows, not " + std::to_string(rows));
        return false;
    }
    if (hotRow < 0) {
        diag.Error(source.path, lastRowLine, "missing hotspot ROW,COLUMN after the rows");
        return false;
    }
    for (uint16_t row : image)
        Put16(cursor.data, row);
    for (uint16_t row : mask)
        Put16(cursor.data, row);
    Put16(cursor.data, hotRow);
    Put16(cursor.data, hotColumn);
    out.push_back(std::move(cursor));
    return true;
}

// ---- help/NAME.txt: help records ('KMBH') and balloon tips ('BHLP') ----
//
//   help ID kind=1|2|3|4 [number=N] "text"    (268 bytes: kind, number, 4 zero bytes,
//                                              the text in 256 bytes)
//   balloon ID "text"                        (262 bytes: 6 zero bytes, the text in 256)

bool CompileHelp(const Source& source, const std::string& text, Diagnostics& diag,
                 std::vector<PlatformResource>& out) {
    if (!source.fileName.ends_with(".txt")) {
        diag.Error(source.path, 0, "the file name must end with .txt");
        return false;
    }
    const int before = diag.Count();
    std::vector<PlatformResource> records;
    ForEachLine(source, text, diag, [&](size_t number, const std::vector<Word>& w) {
        std::string message, decoded;
        auto fail = [&](const std::string& m) { diag.Error(source.path, number, m); };
        const bool help = !w[0].quoted && w[0].text == "help";
        if (!help && (w[0].quoted || w[0].text != "balloon"))
            return fail("expected help or balloon, not \"" + w[0].text + "\"");
        long id;
        if (w.size() < 3 || !ParseSigned(w[1].text, -32768, 32767, id) || !w.back().quoted)
            return fail(help ? "expected help ID kind=K [number=N] \"text\"" : "expected balloon ID \"text\"");
        Options options;
        std::vector<Word> optionWords(w.begin(), w.end() - 1);
        long kind = 0, page = 0;
        if (!options.Parse(optionWords, 2, message) || !DecodeText(w.back().text, decoded, message))
            return fail(message);
        PlatformResource record;
        record.id = int16_t(id);
        if (help) {
            if (!options.OnlyKnown({"kind", "number"}, {}, message)) return fail(message);
            if (!options.Has("kind")) return fail("a help record needs kind=1 (page), 2 (book page), 3 (anchor) or 4 (keyword)");
            if (!options.Number("kind", 1, 4, 0, kind, message) ||
                !options.Number("number", -2147483647, 2147483647, 0, page, message))
                return fail(message);
            record.type = CPFourCC("KMBH");
            Put32(record.data, kind);
            Put32(record.data, page);
            Put32(record.data, 0);
        } else {
            if (!options.OnlyKnown({}, {}, message)) return fail(message);
            record.type = CPFourCC("BHLP");
            record.data.assign(6, '\0');
        }
        std::string field(256, '\0');
        field[0] = char(decoded.size());
        std::copy(decoded.begin(), decoded.end(), field.begin() + 1);
        record.data += field;
        records.push_back(std::move(record));
    });
    if (diag.Count() != before) return false;
    for (PlatformResource& r : records)
        out.push_back(std::move(r));
    return true;
}

// ---- icons/NNN-name.svg: an icon family ('icns') and a small icon ('SICN') ----
//
// The picture is drawn by librsvg at 16, 32 and 64 pixels; the family holds the three as
// PNG elements ('icp4', 'icp5', 'icp6'), and the small icon is the 16-pixel drawing in one
// bit: black wherever it is at least half opaque and darker than light grey.

// The drawing at size x size, premultiplied ARGB rows; false with a message.
bool RenderSvg(RsvgHandle* handle, int size, std::vector<uint32_t>& pixels, std::string& png, std::string& message) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, double(size), double(size)};
    GError* error = nullptr;
    const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
    cairo_destroy(cr);
    if (!drawn) {
        message = std::string("the picture cannot be drawn: ") + (error ? error->message : "unknown reason");
        if (error) g_error_free(error);
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_surface_flush(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    pixels.assign(size_t(size) * size, 0);
    for (int y = 0; y < size; ++y)
        std::memcpy(&pixels[size_t(y) * size], data + size_t(y) * stride, size_t(size) * 4);
    png.clear();
    cairo_surface_write_to_png_stream(
        surface,
        [](void* closure, const unsigned char* bytes, unsigned int length) {
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(bytes), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &png);
    cairo_surface_destroy(surface);
    return true;
}

// A pixel of the one-bit icon: at least half opaque and darker than light grey.
bool IsDarkInk(uint32_t argb) {
    const uint32_t alpha = argb >> 24;
    if (alpha < 0x80) return false;
    // Premultiplied: the colour's own lightness is the sum over the alpha.
    const uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return (r * 299 + g * 587 + b * 114) < 600u * alpha;
}

bool CompileIcon(const Source& source, const std::string& text, Diagnostics& diag,
                 std::vector<PlatformResource>& out) {
    int16_t id;
    if (!SourceId(source, ".svg", diag, id)) return false;
    GError* error = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), gsize(text.size()), &error);
    if (!handle) {
        diag.Error(source.path, 0, std::string("not an SVG picture: ") + (error ? error->message : "unknown reason"));
        if (error) g_error_free(error);
        return false;
    }
    PlatformResource family, small;
    family.type = CPFourCC("icns");
    small.type = CPFourCC("SICN");
    family.id = small.id = id;
    std::string elements;
    const struct {
        const char* code;
        int size;
    } sizes[] = {{"icp4", 16}, {"icp5", 32}, {"icp6", 64}};
    for (const auto& [code, size] : sizes) {
        std::vector<uint32_t> pixels;
        std::string png, message;
        if (!RenderSvg(handle, size, pixels, png, message)) {
            diag.Error(source.path, 0, message);
            g_object_unref(handle);
            return false;
        }
        elements += code;
        Put32(elements, long(png.size() + 8));
        elements += png;
        if (size != 16) continue;
        bool any = false;
        for (int y = 0; y < 16; ++y) {
            uint16_t row = 0;
            for (int x = 0; x < 16; ++x)
                if (IsDarkInk(pixels[size_t(y) * 16 + x])) row |= uint16_t(0x8000u >> x);
            any = any || row != 0;
            Put16(small.data, row);
        }
        if (!any) {
            diag.Error(source.path, 0, "the picture draws nothing at 16 pixels");
            g_object_unref(handle);
            return false;
        }
    }
    g_object_unref(handle);
    family.data = "icns";
    Put32(family.data, long(elements.size() + 8));
    family.data += elements;
    out.push_back(std::move(family));
    out.push_back(std::move(small));
    return true;
}

using Compiler = bool (*)(const Source&, const std::string& text, Diagnostics&,
                          std::vector<PlatformResource>&);

// One entry per kind of source, by folder name.
const std::map<std::string, Compiler> kCompilers = {
    {"strings", CompileStringList},
    {"images", CompileImages},
    {"dialogs", CompileDialog},
    {"menus", CompileMenu},
    {"cursors", CompileCursor},
    {"help", CompileHelp},
    {"icons", CompileIcon},
};

int Usage() {
    std::cerr << "usage: kambrio_rescomp -o OUTPUT [--extract NAME FILE]... SOURCE...\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string output;
    std::vector<Source> sources;
    std::vector<std::pair<std::string, std::string>> extracts; // picture name, PNG file
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-o") {
            if (++i >= argc) return Usage();
            output = argv[i];
            continue;
        }
        if (arg == "--extract") {
            if (i + 2 >= argc) return Usage();
            extracts.emplace_back(argv[i + 1], argv[i + 2]);
            i += 2;
            continue;
        }
        Source source;
        source.path = arg;
        size_t slash = arg.rfind('/');
        source.fileName = slash == std::string::npos ? arg : arg.substr(slash + 1);
        std::string folder = slash == std::string::npos ? "." : arg.substr(0, slash);
        source.folder = folder.substr(folder.rfind('/') == std::string::npos ? 0 : folder.rfind('/') + 1);
        sources.push_back(source);
    }
    if (output.empty()) return Usage();

    Diagnostics diag;
    std::vector<PlatformResource> resources;
    std::map<std::pair<uint32_t, int16_t>, std::string> origins;
    for (const Source& source : sources) {
        auto compiler = kCompilers.find(source.folder);
        if (compiler == kCompilers.end()) {
            diag.Error(source.path, 0, "unknown kind of resource source (folder \"" + source.folder + "\")");
            continue;
        }
        std::ifstream in(source.path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.is_open() || in.bad()) {
            diag.Error(source.path, 0, "cannot read the file");
            continue;
        }
        const size_t first = resources.size();
        if (!compiler->second(source, text, diag, resources)) continue;
        for (size_t i = first; i < resources.size(); ++i) {
            auto [it, added] = origins.try_emplace({resources[i].type, resources[i].id}, source.path);
            if (!added)
                diag.Error(source.path, 0,
                           "resource id " + std::to_string(resources[i].id) + " is also given by " +
                               it->second);
        }
    }

    std::stable_sort(resources.begin(), resources.end(),
                     [](const PlatformResource& a, const PlatformResource& b) {
                         return a.type != b.type ? a.type < b.type : a.id < b.id;
                     });
    if (diag.Count() > 0) return 1;

    for (const auto& extract : extracts) {
        const auto& name = extract.first;
        const auto& file = extract.second;
        const auto picture = std::find_if(resources.begin(), resources.end(), [&](const PlatformResource& r) {
            return r.type == CPFourCC("PNGf") && r.name == name;
        });
        if (picture == resources.end()) {
            diag.Error(name, 0, "no picture of that name to extract");
            continue;
        }
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(picture->data.data()), std::streamsize(picture->data.size()));
        if (!out) diag.Error(file, 0, "cannot write the picture");
    }
    if (diag.Count() > 0) return 1;

    PlatformResourceFork fork;
    fork.resources = std::move(resources);
    int16_t error;
    if (!fork.WriteFile(output, error)) {
        diag.Error(output, 0, "cannot write the resource file (error " + std::to_string(error) + ")");
        return 1;
    }
    return 0;
}
