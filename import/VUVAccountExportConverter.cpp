#include "import/VUVAccountExportConverter.h"

#include "core/CPDates.h"
#include "core/CPException.h"
#include "core/CPFieldStream.h"
#include "core/CPFileStream.h"
#include "core/CPFiles.h"
#include "core/CPNumbers.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "group/VUVCompteFileNames.h"
#include "platform/Collation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

namespace {

enum : short {
    kConvertStrings = 482,
    kConfirmIndex = 1,
    kNotAnExportIndex = 2,
    kProgressIndex = 3,
    kNameMiddleIndex = 4,
    kNameEndIndex = 5,
    kCompteMessageIndex = 6,
    kFirstTitleIndex = 7, // to 15
    kPointeIndex = 16,
    kNonPointeIndex = 17,
    kDoneIndex = 18,
    kUnreadableIndex = 19,
};

constexpr size_t kFileNameLimit = 31;
constexpr int kFieldsUsed = 8;

std::string Text(const unsigned char* s) {
    return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}

std::string Text(short index) {
    return Text(CPString(kConvertStrings, index));
}

struct Record {
    uint32_t date = 0;
    bool flag = false;
    std::string texte3, compte, texte6, texte7, texte8;
    double montant = 0;
};

// One record's first eight fields, trimmed; count receives how many it has.
int ReadRecord(CPTabCrStream& fields, unsigned char (*values)[256]) {
    int count = 0;
    bool endOfRecord = false;
    while (!endOfRecord) {
        Str255 text = {};
        if (fields.ReadField(text, &endOfRecord)) endOfRecord = true;
        if (count < kFieldsUsed) {
            CPStrRemoveSpaces(text);
            std::memcpy(values[count], text, size_t(text[0]) + 1);
        }
        ++count;
    }
    for (int n = std::min(count, kFieldsUsed); n < kFieldsUsed; ++n)
        values[n][0] = 0;
    return count;
}

bool ReadDate(const unsigned char* text, uint32_t* date) {
    return text[0] != 0 && CPIsValidDateStr(text) && CPStrToDate(text, *date, false) && *date != 0;
}

bool ReadAmount(const unsigned char* text, double* amount) {
    return text[0] != 0 && MacStrToNum(text, *amount) && std::isfinite(*amount);
}

// The whole source, read once: the records that read, and those that do not.
struct Source {
    std::vector<Record> records;
    std::vector<int32_t> unreadable;
    bool notAnExport = false;
};

Source ReadSource(const FSSpec& file) {
    Source source;
    // Read once into memory: the field stream then walks bytes, not the file.
    CPHandleStream stream;
    CPReadFileIntoStream(file, stream);
    CPTabCrStream fields(stream, true);
    const int32_t length = fields.GetLength();
    unsigned char values[kFieldsUsed][256];
    int32_t number = 0;
    while (fields.GetMarker() < length) {
        const int32_t start = fields.GetMarker();
        ++number;
        const int count = ReadRecord(fields, values);
        if (number == 1 && count < kFieldsUsed) {
            source.notAnExport = true;
            break;
        }
        bool blank = true;
        for (int n = 0; n < std::min(count, kFieldsUsed); ++n)
            blank = blank && values[n][0] == 0;
        if (!blank) {
            // A record takes nothing from the one before it: a value that does not read
            // leaves the record out, named at the end; missing texts are empty.
            Record r;
            if (count < 5 || !ReadDate(values[0], &r.date) || !ReadAmount(values[4], &r.montant)) {
                source.unreadable.push_back(number);
            } else {
                r.flag = values[1][0] != 0;
                r.texte3 = Text(values[2]);
                r.compte = Text(values[3]);
                r.texte6 = Text(values[5]);
                r.texte7 = Text(values[6]);
                r.texte8 = Text(values[7]);
                if (!r.compte.empty()) source.records.push_back(std::move(r));
            }
        }
        if (fields.GetMarker() <= start) break;
    }
    if (number == 0) source.notAnExport = true;
    return source;
}

void AddField(std::string& out, const std::string& text, bool last) {
    out += text;
    out += last ? '\r' : '\t';
}

std::string Line(const Record& r, const std::string& pointe, const std::string& nonPointe) {
    Str255 date, month, amount;
    CPDateToStr(r.date, date);
    CPGetMonthName(CPGetMonth(r.date), month);
    MacNumToStr(r.montant, amount, 2, false);
    std::string out;
    AddField(out, Text(date), false);
    AddField(out, Text(date), false);
    AddField(out, r.texte8, false);
    AddField(out, r.texte7, false);
    AddField(out, r.texte6, false);
    AddField(out, Text(month), false);
    AddField(out, r.texte3, false);
    AddField(out, r.flag ? pointe : nonPointe, false);
    AddField(out, Text(amount), true);
    return out;
}

// The output's name for an account: made one file of the folder, cut, and never one
// that this conversion or its source already holds.
std::string OutputName(const std::string& base, std::set<std::string>& taken) {
    const std::string wanted = CompteFileName(base.substr(0, kFileNameLimit));
    for (int n = 1;; ++n) {
        const std::string suffix = n == 1 ? std::string() : " " + std::to_string(n);
        const std::string name = wanted.substr(0, kFileNameLimit - suffix.size()) + suffix;
        if (taken.insert(name).second) return name;
    }
}

} // namespace

VUVAccountExportResult VUVConvertAccountExport(const FSSpec& source) {
    VUVAccountExportResult result;
    Source read = ReadSource(source);
    result.unreadable = read.unreadable;
    if (read.notAnExport) {
        result.notAnExport = true;
        return result;
    }
    // The records of each account, in source order; the accounts in the system's order.
    std::unordered_map<std::string, std::vector<const Record*>> byCompte;
    std::vector<std::string> comptes;
    for (const Record& r : read.records) {
        auto& list = byCompte[r.compte];
        if (list.empty()) comptes.push_back(r.compte);
        list.push_back(&r);
    }
    std::sort(comptes.begin(), comptes.end(), [](const std::string& a, const std::string& b) {
        return PlatformCompareText(CPString(a.c_str()), CPString(b.c_str())) < 0;
    });

    std::string title;
    for (short index = kFirstTitleIndex; index < kFirstTitleIndex + 9; ++index)
        AddField(title, Text(index), index == kFirstTitleIndex + 8);
    const std::string pointe = Text(kPointeIndex), nonPointe = Text(kNonPointeIndex);
    const std::string middle = Text(kNameMiddleIndex), end = Text(kNameEndIndex);
    std::set<std::string> taken{Text(source.name)};
    const std::unique_ptr<CPProgress> progress =
        CPAsk().BeginProgress(CPString(kConvertStrings, kProgressIndex), 0, 0);
    size_t done = 0;
    for (const std::string& compte : comptes) {
        if (progress) {
            progress->SetMessage(
                CPString(CPString(kConvertStrings, kCompteMessageIndex), CPString(compte.c_str())));
        }
        std::string bytes = title;
        for (const Record* r : byCompte[compte])
            bytes += Line(*r, pointe, nonPointe);
        const std::string name = OutputName(Text(source.name) + middle + compte + end, taken);
        FSSpec file;
        if (const int16_t error = PlatformMakeSpec(source.folder, CPString(name.c_str()), &file))
            throw CPException(error);
        // Written beside and renamed over: an earlier file is replaced only by a whole one.
        CPWriteWholeFile(file, bytes, CPFourCC("ttxt"), CPFourCC("TEXT"));
        result.files.push_back(file);
        done += byCompte[compte].size();
        if (progress && !read.records.empty()) progress->SetValue(short(done * 100 / read.records.size()));
    }
    return result;
}

bool VUVIsAccountExportFile(const FSSpec& source) {
    try {
        CPFileStream stream(source);
        stream.Open(kCPReadAccess);
        CPTabCrStream fields(stream, true);
        unsigned char values[kFieldsUsed][256];
        if (fields.GetLength() <= 0) return false;
        const int count = ReadRecord(fields, values);
        uint32_t date = 0;
        double amount = 0;
        return count >= kFieldsUsed && ReadDate(values[0], &date) && values[3][0] != 0 &&
               ReadAmount(values[4], &amount);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // A file that cannot be read is not offered for conversion.
        return false;
    }
}

bool VUVRunAccountExportConversion(const FSSpec& source) {
    if (!CPConfirmDialog(kConvertStrings, kConfirmIndex)) return false;
    const VUVAccountExportResult result = VUVConvertAccountExport(source);
    if (result.notAnExport) {
        CPAlertDialog(kConvertStrings, kNotAnExportIndex);
        return true;
    }
    std::string text = Text(kDoneIndex);
    if (!result.unreadable.empty()) {
        // The records left out by their numbers, as many as the message holds.
        std::string numbers;
        for (const int32_t n : result.unreadable) {
            const std::string next = (numbers.empty() ? "" : ", ") + std::to_string(n);
            if (numbers.size() + next.size() > 120) {
                numbers += "\xC9"; // an ellipsis in Mac Roman
                break;
            }
            numbers += next;
        }
        Str255 more;
        CPStrCopy(CPString(kConvertStrings, kUnreadableIndex), more);
        CPStrInsertVar(more, 1, CPString(std::to_string(result.unreadable.size()).c_str()));
        CPStrInsertVar(more, 2, CPString(numbers.c_str()));
        text += ' ' + Text(more);
    }
    CPMessageDialog(CPString(text.c_str()));
    return true;
}
