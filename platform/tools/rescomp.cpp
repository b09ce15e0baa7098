// kambrio_rescomp -o OUT FILE...: compiles the application's resource sources (UTF-8 text)
// into one resource file (Mac Roman inside).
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
// Any error is reported as file:line and nothing is written.
//
// Resources are written sorted by type code, then id (see PlatformResourceFork for the
// rest of the layout), so the same sources always give the same bytes.
#include "platform/MacRoman.h"
#include "platform/ResourceFork.h"
#include "platform/gfx/PlatformImage.h"
#include "platform/gfx/PlatformPictogram.h"

#include <algorithm>
#include <cctype>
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

using Compiler = bool (*)(const Source&, const std::string& text, Diagnostics&,
                          std::vector<PlatformResource>&);

// One entry per kind of source, by folder name.
const std::map<std::string, Compiler> kCompilers = {
    {"strings", CompileStringList},
    {"images", CompileImages},
};

int Usage() {
    std::cerr << "usage: kambrio_rescomp -o OUTPUT SOURCE...\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string output;
    std::vector<Source> sources;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-o") {
            if (++i >= argc) return Usage();
            output = argv[i];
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

    PlatformResourceFork fork;
    fork.resources = std::move(resources);
    int16_t error;
    if (!fork.WriteFile(output, error)) {
        diag.Error(output, 0, "cannot write the resource file (error " + std::to_string(error) + ")");
        return 1;
    }
    return 0;
}
