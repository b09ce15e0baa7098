#include "graphics/CPDocVariablesProvider.h"

#include "core/CPCharset.h"
#include "core/CPException.h"
#include "core/CPFiles.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "platform/Files.h"
#include "platform/MacRoman.h"
#include "platform/TextUtils.h"

#include <zlib.h>

#include <cstring>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <string_view>

CPDocVariablesProvider* CPDocVariablesProvider::sLastDocVariablesProvider = nullptr;

namespace {

constexpr uint32_t Code(const char (&c)[5]) {
    return uint32_t(uint8_t(c[0])) << 24 | uint32_t(uint8_t(c[1])) << 16 | uint32_t(uint8_t(c[2])) << 8 |
           uint32_t(uint8_t(c[3]));
}
constexpr unsigned char kQuestionMark = 0xC0; // the inverted question mark in Mac Roman
constexpr short kErrorStrings = 258;
constexpr size_t kMaxText = 255;

std::string Text(const unsigned char* s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }

void ToPascal(std::string_view text, unsigned char* out) {
    const size_t n = std::min(text.size(), kMaxText);
    out[0] = uint8_t(n);
    std::memcpy(out + 1, text.data(), n);
}

// Name and extension tests ignore case and diacritics.
bool EndsWith(std::string_view text, std::string_view end) {
    if (text.size() < end.size()) return false;
    return PlatformEqualText(reinterpret_cast<const unsigned char*>(text.data() + text.size() - end.size()),
                             end.size(), reinterpret_cast<const unsigned char*>(end.data()), end.size(), false,
                             false);
}
bool Contains(std::string_view text, std::string_view part) {
    for (size_t at = 0; at + part.size() <= text.size(); ++at)
        if (EndsWith(text.substr(0, at + part.size()), part)) return true;
    return false;
}

bool IsNameChar(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '%';
}

// Characters a plausible question is made of, besides letters and digits.
bool IsQuestionChar(unsigned char c) {
    static constexpr unsigned char kOthers[] = {'&', 0x8E, '"', '\'', '(', 0xA4, 0x8F, '!', 0x8D, 0x88,
                                                ')', '=',  '/', '*',  '-', '+',  '$',  0xDB, 0xA3, '?',
                                                ',', ';',  '.', ':',  '<', '>',  '@',  '#',  ' '};
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return std::memchr(kOthers, c, sizeof kOthers) != nullptr;
}

// The value of a placeholder's text: a question asked of the user or a variable.
bool ValueOf(const std::string& text, CPDocVariableProc proc, void* context, uint32_t kind, unsigned char* value) {
    value[0] = 0;
    if (!text.empty() && uint8_t(text[0]) == kQuestionMark) {
        Str255 prompt;
        ToPascal(std::string_view(text).substr(1), prompt);
        return CPAskDialog(prompt, value);
    }
    if (!proc) return false;
    Str255 name;
    ToPascal(text, name);
    return proc(name, value, context, kind);
}

std::string ReadAll(const FSSpec& file, size_t limit = std::string::npos) {
    std::ifstream in(PlatformSpecPath(file), std::ios::binary);
    if (!in) throw CPException(short(kFnfErr));
    std::string bytes;
    if (limit == std::string::npos) {
        std::ostringstream all;
        all << in.rdbuf();
        bytes = all.str();
    } else {
        bytes.resize(limit);
        in.read(bytes.data(), std::streamsize(limit));
        bytes.resize(size_t(in.gcount()));
    }
    if (in.bad()) throw CPException(short(kIoErr));
    return bytes;
}

void WriteNew(const FSSpec& file, std::string_view bytes, uint32_t creator, uint32_t type) {
    const int16_t err = PlatformWriteNewFile(PlatformSpecPath(file), bytes, 0644);
    if (err != 0) throw CPException(err);
    if (creator || type) {
        PlatformFInfo info;
        PlatformGetFInfo(file, &info);
        info.fdCreator = creator;
        info.fdType = type;
        if (const int16_t set = PlatformSetFInfo(file, info); set != 0) throw CPException(set);
    }
}

// Pages and XML texts: the marks are a character reference or a UTF-8 pair; markup
// outside a placeholder is copied untouched.
enum class Markup { kPages, kXML };

std::string FillMarkedText(const std::string& in, Markup format, CPDocVariableProc proc, void* context) {
    const bool pages = format == Markup::kPages;
    const std::string_view openMark = pages ? std::string_view("&#xAB;") : std::string_view("\xC2\xAB");
    const std::string_view closeMark = pages ? std::string_view("&#xBB;") : std::string_view("\xC2\xBB");
    const unsigned char lead = pages ? '&' : 0xC2;
    const size_t width = openMark.size();
    std::string out;
    out.reserve(in.size());
    std::string text;
    bool inMarkup = false, inPlaceholder = false;
    const size_t size = in.size();
    // A mark is only looked for where its whole width and more follows.
    const auto markAt = [&](size_t i) { return uint8_t(in[i]) == lead && size - i > width; };
    for (size_t i = 0; i < size; ++i) {
        const char c = in[i];
        if (!inPlaceholder) {
            if (inMarkup) {
                out += c;
                if (c == '>') inMarkup = false;
            } else if (c == '<') {
                inMarkup = true;
                out += c;
            } else if (markAt(i)) {
                const std::string_view mark(in.data() + i, width);
                if (mark == openMark) {
                    inPlaceholder = true;
                    text.clear();
                } else {
                    out += mark;
                }
                i += width - 1;
            } else {
                out += c;
            }
            continue;
        }
        if (!markAt(i)) {
            if (text.size() < kMaxText) text += c;
            continue;
        }
        const std::string_view mark(in.data() + i, width);
        i += width - 1;
        if (mark != closeMark) {
            out += mark;
            continue;
        }
        inPlaceholder = false;
        Str255 value;
        if (!ValueOf(text, proc, context, pages ? kCPDocVariablePages : kCPDocVariableXML, value)) value[0] = 0;
        for (int k = 1; k <= value[0]; ++k) {
            const unsigned char v = value[k];
            if (v < 0x80) {
                out += char(v);
            } else if (pages) {
                char ref[16];
                std::snprintf(ref, sizeof ref, "&#x%04X;", unsigned(PlatformMacRomanToUnicode(v)));
                out += ref;
            } else {
                unsigned char utf8[4];
                CPMacToUTF8(v, utf8);
                for (unsigned char b : utf8)
                    if (b) out += char(b);
            }
        }
    }
    if (inPlaceholder) {
        out += openMark;
        out += text;
    }
    return out;
}

// A ".pages" package's index.xml.gz unpacked beside it as index.xml.
bool Gunzip(const std::string& from, const std::string& to) {
    gzFile in = gzopen(from.c_str(), "rb");
    if (!in) return false;
    std::string bytes;
    char buffer[65536];
    int n;
    while ((n = gzread(in, buffer, sizeof buffer)) > 0) bytes.append(buffer, size_t(n));
    const bool ok = n == 0;
    gzclose(in);
    return ok && PlatformWriteNewFile(to, bytes, 0644) == 0;
}

bool FillPages(const FSSpec& model, FSSpec* document, CPDocVariableProc proc, void* context) {
    if (!EndsWith(Text(model.name), ".pages")) return false;
    std::string name = Text(document->name);
    if (!EndsWith(name, ".pages")) {
        name += ".pages";
        if (name.size() > kMaxText) return false;
        ToPascal(name, document->name);
    }
    FSSpec folder;
    if (PlatformPathToSpec(document->folder, &folder) != 0) return false;
    if (!CPCopyPackage(model, folder, document->name)) return false;
    FSSpec gz, index;
    const bool hasGz = CPGetSubDirectory(*document, CPString("index.xml.gz"), &gz);
    const bool hasIndex = CPGetSubDirectory(*document, CPString("index.xml"), &index);
    if (hasGz) {
        const bool unpacked = hasIndex || Gunzip(PlatformSpecPath(gz), PlatformSpecPath(index));
        CPDeleteFile(gz);
        if (!unpacked) return false;
    } else if (!hasIndex) {
        return false;
    }
    const std::string filled = FillMarkedText(ReadAll(index), Markup::kPages, proc, context);
    if (const int16_t err = PlatformDelete(index); err != 0) throw CPException(err);
    WriteNew(index, filled, 0, 0);
    return true;
}

bool IsOfficeXML(std::string_view head) {
    return head.size() >= 5 && PlatformEqualText(reinterpret_cast<const unsigned char*>(head.data()), 5,
                                                 reinterpret_cast<const unsigned char*>("<?xml"), 5, false, false) &&
           (Contains(head, "progid=\"Word.Document\"") || Contains(head, "progid=\"Excel.Sheet\""));
}

bool FillXML(const FSSpec& model, const PlatformFInfo& info, FSSpec* document, CPDocVariableProc proc,
             void* context) {
    if (CPIsFile(*document)) CPDeleteFile(*document);
    // Another kind of XML has no placeholders this program knows: nothing is made.
    if (!IsOfficeXML(ReadAll(model, 255))) return false;
    WriteNew(*document, FillMarkedText(ReadAll(model), Markup::kXML, proc, context), info.fdCreator, info.fdType);
    return true;
}

bool FillOther(const FSSpec& model, const PlatformFInfo& info, FSSpec* document, CPDocVariableProc proc,
               void* context) {
    const char* extension = nullptr;
    if (info.fdCreator == Code("XCEL") && info.fdType == Code("XLS8")) extension = ".xls";
    if (info.fdCreator == Code("MSWD") && (info.fdType == Code("W6BN") || info.fdType == Code("W8BN")))
        extension = ".doc";
    if (extension) {
        std::string name = Text(document->name);
        if (!EndsWith(name, extension)) {
            name += extension;
            if (name.size() > kMaxText) return false;
            ToPascal(name, document->name);
        }
    }
    if (CPIsFile(*document)) CPDeleteFile(*document);
    const std::string bytes = ReadAll(model);
    Handle text = PlatformNewHandle(bytes.size());
    if (!text) throw CPException(short(kMemFullErr));
    struct Owner {
        Handle h;
        ~Owner() { PlatformDisposeHandle(h); }
    } owner{text};
    if (!bytes.empty()) std::memcpy(*text, bytes.data(), bytes.size());
    if (extension) CPFindAndReplaceDocVariables(text, true, proc, context, 0xAB, 0xBB);
    else CPFindAndReplaceDocVariables(text, false, proc, context, 0xC7, 0xC8);
    WriteNew(*document, std::string_view(*text, PlatformGetHandleSize(text)), info.fdCreator, info.fdType);
    return true;
}

} // namespace

CPDocVariablesProvider::~CPDocVariablesProvider() {
    if (sLastDocVariablesProvider == this) sLastDocVariablesProvider = nullptr;
}

bool CPDocVariablesProvider::MakeDoc(const FSSpec& model, FSSpec* document) {
    if (!document) return false;
    std::string companionName = Text(model.name) + " (Script)";
    FSSpec companion;
    if (companionName.size() <= kMaxText &&
        PlatformMakeSpec(model.folder, CPString(companionName.c_str()), &companion) == 0 && CPIsFile(companion)) {
        // The document is a plain copy, opened for the user; companion scripts have no
        // interpreter here and are never handed to the desktop, which could run one. A
        // copy that failed makes no document, so it is not reported as made.
        FSSpec folder;
        if (PlatformPathToSpec(document->folder, &folder) != 0) return false;
        if (!CPCopyFile(model, folder, document->name)) return false;
        sLastDocVariablesProvider = this;
        CPOpenFile(*document, false);
        return true;
    }
    return CPFindAndReplaceDocVariables(model, document, &sCheckDocVariableNameProc, this);
}

bool CPDocVariablesProvider::sCheckDocVariableNameProc(const unsigned char* name, unsigned char* value,
                                                       void* context, uint32_t kind) {
    if (!context) return false;
    return static_cast<const CPDocVariablesProvider*>(context)->EvaluateVariable(name, value, kind);
}

bool CPFindAndReplaceDocVariables(const FSSpec& model, FSSpec* document, CPDocVariableProc proc, void* context) {
    if (!document) return false;
    try {
        if (CPIsPackage(model) || CPIsFolder(model)) return FillPages(model, document, proc, context);
        if (!CPIsFile(model)) return false;
        PlatformFInfo info;
        if (const int16_t err = PlatformGetFInfo(model, &info); err != 0) throw CPException(err);
        if (info.fdType == Code("XML ") || EndsWith(Text(model.name), ".xml"))
            return FillXML(model, info, document, proc, context);
        return FillOther(model, info, document, proc, context);
    } catch (const CPException& e) {
        if (e.GetError() != 0) CPErrorDialog(e.GetError(), kErrorStrings, 1);
        return false;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        CPAlertDialog(kErrorStrings, 1);
        return false;
    }
}

namespace {

// One placeholder being read in a text kept at its length.
struct Placeholder {
    bool open = false;
    size_t start = 0;
    bool right = false, zeroSeen = false, evaluated = false;
    std::string name, value;
};

// Whether a question is plausible: enough of it reads as words.
bool PlausibleQuestion(const std::string& name) {
    if (name.size() < 2) return false;
    size_t count = 0;
    for (size_t k = 1; k < name.size(); ++k)
        if (IsQuestionChar(uint8_t(name[k]))) ++count;
    return double(count) > 0.6 * double(name.size());
}

// The name read so far joins the value; false abandons the placeholder.
bool Evaluate(Placeholder& ph, CPDocVariableProc proc, void* context) {
    Str255 answer;
    answer[0] = 0;
    if (uint8_t(ph.name[0]) == kQuestionMark) {
        if (!PlausibleQuestion(ph.name)) return false;
        Str255 prompt;
        ToPascal(std::string_view(ph.name).substr(1), prompt);
        if (CPAskDialog(prompt, answer)) ph.value += Text(answer);
    } else {
        for (char c : ph.name)
            if (!IsNameChar(uint8_t(c))) return false;
        Str255 name;
        ToPascal(ph.name, name);
        if (proc && proc(name, answer, context, kCPDocVariableBinary)) ph.value += Text(answer);
        ph.evaluated = true;
    }
    if (ph.value.size() > kMaxText) ph.value.resize(kMaxText);
    ph.name.clear();
    return true;
}

// Writes the value over the placeholder from its opening mark to its closing mark at end.
void Replace(unsigned char* bytes, const Placeholder& ph, size_t end, bool toWindows) {
    size_t n = 0;
    for (size_t k = ph.start; k <= end; ++k)
        if (bytes[k] != 0) ++n;
    std::string value = CPTrimmed(ph.value);
    if (value.size() > n) value.resize(n);
    size_t p = ph.start;
    const auto space = [&] {
        if (p > end) return;
        if (bytes[p] == 0) {
            ++p;
            return;
        }
        bytes[p++] = ' ';
        if (p <= end && bytes[p] == 0) ++p;
    };
    const size_t pad = n - value.size();
    if (ph.right)
        for (size_t k = 0; k < pad; ++k) space();
    for (char ch : value) {
        if (p > end) break;
        const unsigned char c = uint8_t(ch);
        if (p < end && bytes[p + 1] == 0) {
            CPMacToUnicode(c, bytes[p], bytes[p + 1]);
            p += 2;
        } else {
            bytes[p++] = toWindows ? CPMacToWin(c) : c;
        }
    }
    if (!ph.right)
        for (size_t k = 0; k < pad; ++k) space();
}

} // namespace

void CPFindAndReplaceDocVariables(Handle text, bool toWindows, CPDocVariableProc proc, void* context,
                                  unsigned char openMark, unsigned char closeMark) {
    if (!text || !*text) return;
    const size_t size = PlatformGetHandleSize(text);
    Placeholder ph;
    for (size_t i = 0; i < size; ++i) {
        // The callback and the dialog may move memory: the block is read afresh each time.
        unsigned char* bytes = reinterpret_cast<unsigned char*>(*text);
        const unsigned char c = bytes[i];
        if (c == openMark) {
            ph = Placeholder{};
            ph.open = true;
            ph.start = i;
            continue;
        }
        if (!ph.open) continue;
        if (c == closeMark && ph.name.empty() && !ph.evaluated) {
            ph.open = false;
            continue;
        }
        if ((c == '#' || c == closeMark) && !ph.name.empty() && !Evaluate(ph, proc, context)) {
            ph.open = false;
            continue;
        }
        bytes = reinterpret_cast<unsigned char*>(*text);
        if (c == 0) {
            ph.zeroSeen = true;
        } else if (c == closeMark) {
            Replace(bytes, ph, i, toWindows);
            ph.open = false;
        } else if (c == '#') {
            if (i == ph.start + 1 || (ph.zeroSeen && i == ph.start + 2)) {
                ph.right = true;
            } else if (ph.value.size() >= kMaxText) {
                ph.open = false;
            } else if (!ph.value.empty()) {
                ph.value += ' ';
            }
        } else {
            const bool question = !ph.name.empty() && uint8_t(ph.name[0]) == kQuestionMark;
            const bool accepted = IsNameChar(c) || question || (ph.name.empty() && c == kQuestionMark);
            if (!accepted || ph.name.size() >= kMaxText) ph.open = false;
            else ph.name += char(c);
        }
    }
}

namespace {

std::string FileName(const unsigned char* name) { return std::string(reinterpret_cast<const char*>(name + 1), name[0]); }

// What lies at a place: 0 nothing, 1 a file, 2 a folder or package.
int ItemAt(const FSSpec& spec) {
    PlatformItemInfo info;
    if (PlatformGetItemInfo(spec, &info) != 0) return 0;
    return info.isFolder ? 2 : 1;
}

void DeleteItem(const FSSpec& spec) {
    const int kind = ItemAt(spec);
    if (kind == 1) CPDeleteFile(spec);
    else if (kind == 2) CPDeleteFolder(spec);
}

} // namespace

bool CPMakeDocReplacing(const FSSpec& model, FSSpec* chosen, CPDocVariableProc proc, void* context) {
    const std::string base = FileName(chosen->name);
    FSSpec work;
    std::string workName;
    for (int n = 1;; ++n) {
        workName = base + " (" + std::to_string(n) + ")~";
        if (workName.size() > 255) workName = "~" + std::to_string(n);
        if (PlatformMakeSpec(chosen->folder, CPString(workName.c_str()), &work) != 0) return false;
        if (ItemAt(work) == 0) break;
    }
    if (!CPFindAndReplaceDocVariables(model, &work, proc, context)) {
        DeleteItem(work);
        return false;
    }
    // The filler may have given the work file an ending (".doc", ".pages"): the
    // document gets it too, unless its chosen name already ends so.
    const std::string made = FileName(work.name);
    const std::string ending = made.substr(std::min(workName.size(), made.size()));
    std::string finalName = base;
    if (!ending.empty() &&
        (base.size() < ending.size() || base.compare(base.size() - ending.size(), ending.size(), ending) != 0))
        finalName += ending;
    FSSpec target;
    if (finalName.size() > 255 || PlatformMakeSpec(chosen->folder, CPString(finalName.c_str()), &target) != 0) {
        DeleteItem(work);
        return false;
    }
    int16_t err = 0;
    const int existing = ItemAt(target);
    if (existing == 1 && ItemAt(work) == 1) {
        err = PlatformExchangeFiles(work, target);
        if (err == 0) CPDeleteFile(work); // now the old document
    } else {
        // A package replaced: the old one goes only now that the new one is whole.
        if (existing == 2 && !CPDeleteFolder(target)) err = kFBsyErr;
        else if (existing == 1 && !CPDeleteFile(target)) err = kFBsyErr;
        if (err == 0) err = PlatformRename(work, target.name);
    }
    if (err != 0) {
        DeleteItem(work);
        throw CPException(err);
    }
    *chosen = target;
    return true;
}
