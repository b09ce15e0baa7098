#include "accounting/CPComptaImport.h"

#include "accounting/CPComptaExport.h"
#include "core/CPCharset.h"
#include "core/CPException.h"
#include "core/CPFieldStream.h"
#include "core/CPImExStructure.h"
#include "core/CPNumbers.h"
#include "core/CPQuestions.h"
#include "platform/LargeBlocks.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr unsigned char kImBlank = ' ';

// ---- Texts

unsigned char* ImTrim(unsigned char* text) {
    return CPStrRemoveSpaces(text);
}

unsigned char* ImTrimEnd(unsigned char* text) {
    while (text[0] > 0 && text[text[0]] == kImBlank)
        --text[0];
    return text;
}

void ImStore(unsigned char* field, size_t size, const unsigned char* text) {
    CPSetFieldText(field, size, text);
}
#define IM_STORE(field, text) ImStore(field, sizeof(field), text)

void ImStoreC(unsigned char* field, size_t size, const char* text) {
    Str255 s;
    s[0] = uint8_t(std::strlen(text));
    std::memcpy(s + 1, text, s[0]);
    CPSetFieldText(field, size, s);
}

// A number as our layouts write it: with the system's decimal separator, or with a
// point whatever the system uses.
bool ImNumber(const unsigned char* text, double& value) {
    if (MacStrToNum(text, value)) return true;
    Str255 s;
    CPStrCopy(text, s);
    const unsigned char decimal = CPGetDecimalChar();
    if (decimal == '.' || std::count(s + 1, s + 1 + s[0], '.') != 1) return false;
    std::replace(s + 1, s + 1 + s[0], uint8_t('.'), decimal);
    return MacStrToNum(s, value);
}

bool ImDate(const unsigned char* text, uint32_t& date) {
    return text[0] != 0 && CPStrToDate(text, date, false) && date != 0;
}

// ---- Raw characters (layouts 2 and 4): a read past the end throws.

struct ImEndOfData {};

unsigned char ImChar(CPStream& stream) {
    unsigned char c = 0;
    int32_t count = 1;
    stream.ReadData(&c, &count);
    if (count != 1) throw ImEndOfData{};
    return c;
}

unsigned char* ImChars(CPStream& stream, int count, unsigned char* out) {
    out[0] = 0;
    for (int i = 0; i < count; ++i)
        out[++out[0]] = ImChar(stream);
    return out;
}

void ImSkip(CPStream& stream, int count) {
    Str255 s;
    ImChars(stream, count, s);
}

// Decimal digits; -1 when one of them is not a digit.
int ImDigits(CPStream& stream, int count) {
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const unsigned char c = ImChar(stream);
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The non-blank characters of count read.
unsigned char* ImJournal(CPStream& stream, int count, unsigned char* out) {
    Str255 s;
    ImChars(stream, count, s);
    out[0] = 0;
    for (int i = 1; i <= s[0]; ++i)
        if (s[i] != kImBlank) out[++out[0]] = s[i];
    return out;
}

// The text day/month/year of the numbers, read as a date.
bool ImDateOf(int day, int month, int year, uint32_t& date, bool twoDigitYear) {
    if (day < 0 || month < 0 || year < 0) return false;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, twoDigitYear ? "%d/%d/%02d" : "%d/%d/%d", day, month, year);
    Str255 s;
    s[0] = uint8_t(std::strlen(buffer));
    std::memcpy(s + 1, buffer, s[0]);
    return ImDate(s, date);
}

// Passes over the rest of a line, its LF included.
void ImSkipLine(CPStream& stream) {
    while (ImChar(stream) != '\n') {
    }
}

// Passes over the lines that do not begin with the character, and over it.
void ImFindLine(CPStream& stream, unsigned char first) {
    for (unsigned char c; (c = ImChar(stream)) != first;)
        if (c != '\n') ImSkipLine(stream);
}

// ---- Fields

struct ImField {
    Str255 text = {};
    bool endOfRecord = false;
    bool hadData = false; // the data had not ended before the field
    bool tooLong = false; // the field held more than 255 characters: the record is refused
};

ImField ImRead(CPFormattedStream& fields) {
    ImField f;
    const int32_t before = fields.GetMarker();
    f.hadData = before < fields.GetLength();
    fields.ReadField(f.text, &f.endOfRecord);
    const int32_t after = fields.GetMarker();
    if (f.text[0] == 255 && after - before > 256) {
        // The bytes taken less the field's end (TAB, separator, CR, LF or CR LF).
        unsigned char end[2] = {0, 0};
        int32_t count = 2;
        fields.SetMarker(after - 2, kCPFromStart);
        fields.ReadData(end, &count);
        fields.SetMarker(after, kCPFromStart);
        const auto ends = [](unsigned char c) { return c == '\t' || c == '\r' || c == '\n' || c == ',' || c == ';'; };
        int32_t ending = 1;
        if (end[0] == '\r' && end[1] == '\n')
            ending = 2;
        else if (after >= fields.GetLength() && !ends(end[1]))
            ending = 0;
        f.tooLong = after - before - ending > 255;
    }
    return f;
}

// ---- Entries

bool ImSetAmount(CPComptaEcriture& e, const unsigned char* text, bool credit) {
    double amount = 0;
    if (!ImNumber(text, amount)) return false;
    (credit ? e.credit : e.debit) = amount;
    return true;
}

bool ImReadTab(CPStream& stream, CPComptaEcriture& e) {
    CPTabCrStream fields(stream, true);
    if (fields.GetMarker() >= fields.GetLength()) return false;
    // The line's fields are read once, up to its end; how many there are (11, else 14
    // or more) says what each holds. Those past the 17th are read and left.
    constexpr int32_t kKept = 17;
    Str255 kept[kKept];
    ImField f;
    int32_t count = 0;
    do {
        f = ImRead(fields);
        if (f.tooLong) return false;
        if (count < kKept) std::memcpy(kept[count], f.text, size_t(f.text[0]) + 1);
        ++count;
    } while (!f.endOfRecord);
    for (int32_t k = 1; k <= std::min(count, kKept); ++k) {
        unsigned char* t = kept[k - 1];
        if (count == 11) {
            switch (k) {
            case 1: IM_STORE(e.journal, t); break;
            case 3: if (!ImDate(t, e.date)) return false; break;
            case 4: IM_STORE(e.libelle, t); break;
            case 5: if (!ImSetAmount(e, t, false)) return false; break;
            case 6: if (!ImSetAmount(e, t, true)) return false; break;
            case 8: IM_STORE(e.noPiece, t); break;
            default: break;
            }
        } else {
            switch (k) {
            case 1: if (!ImDate(t, e.date)) return false; break;
            case 2: IM_STORE(e.compte.numero, t); break;
            case 3: IM_STORE(e.compte.intitule, t); break;
            case 4: if (!ImSetAmount(e, t, false)) return false; break;
            case 5: if (!ImSetAmount(e, t, true)) return false; break;
            case 6: IM_STORE(e.libelle, t); break;
            case 7: IM_STORE(e.journal, t); break;
            case 10: IM_STORE(e.noPiece, t); break;
            case 13: IM_STORE(e.codeComplementaire, t); break;
            case 17:
                if (t[0] == 1 && t[1] == 'E') ImStoreC(e.devise, sizeof e.devise, "EUR");
                if (t[0] == 1 && t[1] == 'F') ImStoreC(e.devise, sizeof e.devise, "FRF");
                break;
            default: break;
            }
        }
    }
    return f.hadData;
}

bool ImReadFixed138(CPStream& stream, CPComptaEcriture& e) {
    try {
        Str255 s;
        ImSkip(stream, 5);
        ImJournal(stream, 2, s);
        IM_STORE(e.journal, s);
        const int year = ImDigits(stream, 4), month = ImDigits(stream, 2), day = ImDigits(stream, 2);
        if (!ImDateOf(day, month, year, e.date, false)) return false;
        ImSkip(stream, 8);
        IM_STORE(e.noPiece, ImTrim(ImChars(stream, 12, s)));
        IM_STORE(e.compte.numero, ImTrim(ImChars(stream, 11, s)));
        IM_STORE(e.libelle, CPDOSToMac(ImTrim(ImChars(stream, 25, s))));
        double amount = 0;
        if (!ImNumber(ImTrim(ImChars(stream, 13, s)), amount)) return false;
        (ImChar(stream) == 'C' ? e.credit : e.debit) = amount;
        ImSkip(stream, 18);
        IM_STORE(e.compte.intitule, CPDOSToMac(ImTrim(ImChars(stream, 34, s))));
        ImStoreC(e.devise, sizeof e.devise, ImChar(stream) == 'O' ? "FRF" : "EUR");
        return ImChar(stream) == '\r' && ImChar(stream) == '\n';
    } catch (...) {
        // A line the data ends in (or a stream that fails) holds no entry: the reading
        // stops there, as at a line of another layout.
        return false;
    }
}

bool ImReadLines16(CPStream& stream, CPComptaEcriture& e) {
    CPTabCrStream fields(stream, true);
    ImField f = ImRead(fields);
    // The version line that the export writes first.
    if (f.endOfRecord && f.text[0] >= 4 && std::memcmp(f.text + 1, "#VER", 4) == 0) f = ImRead(fields);
    if (!f.hadData || !f.endOfRecord || f.text[0] != 4 || std::memcmp(f.text + 1, "#ECG", 4) != 0) return false;
    double amount = 0;
    for (int line = 2; line <= 16; ++line) {
        f = ImRead(fields);
        const bool named = line <= 5 || line == 7 || line == 10 || line == 11;
        if (f.tooLong || (named && !f.endOfRecord)) return false;
        unsigned char* t = f.text;
        switch (line) {
        case 2: IM_STORE(e.journal, t); break;
        case 3: if (!ImDate(t, e.date)) return false; break;
        case 4: IM_STORE(e.noPiece, t); break;
        case 5: IM_STORE(e.compte.numero, t); break;
        case 7: IM_STORE(e.libelle, t); break;
        case 10: if (!ImNumber(t, amount)) return false; break;
        case 11: (t[0] == 1 && t[1] == '1' ? e.credit : e.debit) = amount; break;
        default: break;
        }
    }
    return f.hadData;
}

bool ImReadFixedE(CPStream& stream, CPComptaEcriture& e) {
    try {
        ImFindLine(stream, 'E');
        Str255 s;
        ImSkip(stream, 1);
        const int year = ImDigits(stream, 2), month = ImDigits(stream, 2);
        ImJournal(stream, 3, s);
        IM_STORE(e.journal, s);
        const int day = ImDigits(stream, 2);
        if (!ImDateOf(day, month, year, e.date, true)) return false;
        ImSkip(stream, 1);
        ImTrimEnd(ImChars(stream, 8, s));
        int zeros = 0;
        while (zeros < s[0] && s[zeros + 1] == '0')
            ++zeros;
        CPStrDelete(s, 1, short(zeros));
        IM_STORE(e.compte.numero, s);
        ImSkip(stream, 11);
        IM_STORE(e.libelle, CPDOSToMac(ImTrim(ImChars(stream, 23, s))));
        const bool credit = ImChar(stream) == 'C';
        // Twelve digits in hundredths.
        ImTrim(ImChars(stream, 12, s));
        if (s[0] == 0 || !std::all_of(s + 1, s + 1 + s[0], [](unsigned char c) { return c >= '0' && c <= '9'; }))
            return false;
        double cents = 0;
        for (int i = 1; i <= s[0]; ++i)
            cents = cents * 10 + (s[i] - '0');
        (credit ? e.credit : e.debit) = cents / 100;
        ImSkipLine(stream);
        return true;
    } catch (...) {
        // A line the data ends in (or a stream that fails) holds no entry: the reading
        // stops there, as at a line of another layout.
        return false;
    }
}

// A value a column could not take, told to the report or shown.
void ImTell(const CPComptaImportReport& report, short code, const unsigned char* message) {
    if (report)
        report(code, message);
    else if (code != 0)
        CPErrorDialog(code, message);
    else
        CPAlertDialog(message);
}

// The fields of one line set into the record through the table, column by column.
bool ImReadColumns(CPStream& stream, void* record, const CPDataStructure& table, const CPImExStructure& columns,
                   const CPComptaImportReport& report) {
    CPTabCrStream fields(stream, true);
    // Each column's property is found once for the whole file, not for each line.
    const std::vector<CPImExStructure::Column>& over = columns.GetColumnsOver(table);
    ImField f;
    for (int16_t k = 1;; ++k) {
        f = ImRead(fields);
        if (f.tooLong) return false;
        ImTrim(f.text);
        const CPImExStructure::Column* column = size_t(k) <= over.size() ? &over[size_t(k - 1)] : nullptr;
        if (column && column->property != 0 && column->used) {
            try {
                CPString text(f.text);
                table.SetProperty(record, column->property, text);
            } catch (const CPException& error) {
                ImTell(report, error.GetError(), error.GetErrorStr());
            } catch (...) {
                // Any other failure of a value is told naming the field and its text; the
                // record goes on with its next field.
                CPString message(kCPErrorStrings, 7);
                CPStrInsertVar(message, 1, f.text);
                CPStrInsertVar(message, 2, CPString(column->name.c_str()));
                ImTell(report, 0, message);
            }
        }
        if (!f.hadData || f.endOfRecord || k == INT16_MAX) break;
    }
    return f.hadData;
}

// ---- Whole files

// The line (from 1) of the data where the marker stands.
int32_t ImLineAt(CPStream& stream, int32_t marker) {
    const int32_t saved = stream.GetMarker();
    stream.SetMarker(0, kCPFromStart);
    int32_t line = 1;
    unsigned char previous = 0;
    for (int32_t at = 0; at < marker; ++at) {
        const unsigned char c = ImChar(stream);
        if (c == '\r' || (c == '\n' && previous != '\r')) ++line;
        previous = c;
    }
    stream.SetMarker(saved, kCPFromStart);
    return line;
}

// How many line ends are left after the marker, which stays where it was: room is made
// for that many records at once rather than the list growing as it is read.
size_t ImLinesLeft(CPStream& stream) {
    const int32_t saved = stream.GetMarker();
    size_t feeds = 0, returns = 0; // lines end in LF, CR LF or CR
    unsigned char buffer[65536];
    for (int32_t left = stream.GetLength() - saved; left > 0;) {
        int32_t count = std::min<int32_t>(left, sizeof buffer);
        stream.ReadData(buffer, &count);
        if (count <= 0) break;
        left -= count;
        for (int32_t i = 0; i < count; ++i) {
            feeds += buffer[i] == '\n';
            returns += buffer[i] == '\r';
        }
    }
    stream.SetMarker(saved, kCPFromStart);
    return std::max(feeds, returns) + 1;
}

// Whether anything but blanks and line ends is left.
bool ImMoreData(CPStream& stream) {
    const int32_t saved = stream.GetMarker(), length = stream.GetLength();
    bool more = false;
    for (int32_t at = saved; at < length && !more; ++at) {
        const unsigned char c = ImChar(stream);
        more = c != kImBlank && c != '\r' && c != '\n' && c != '\t';
    }
    stream.SetMarker(saved, kCPFromStart);
    return more;
}

CPString ImMessage(short index, int32_t line, const unsigned char* detail = nullptr) {
    CPString message(kCPComptaImportStrings, index);
    Str255 number;
    CPStrCopy(CPString(std::to_string(line).c_str()), number);
    CPStrInsertVar(message, 1, number);
    if (detail) CPStrInsertVar(message, 2, detail);
    return message;
}

// Reads records one after another until only blanks are left; the first record
// refused, or a value a column could not take, refuses the file.
template <typename Record, typename Reader>
bool ImReadAll(CPStream& stream, bool header, std::vector<Record>& out, CPString& message, Reader read) {
    if (!header) {
        message = CPString(kCPComptaImportStrings, 2);
        return false;
    }
    // Records are read in place at the end of the list, which is put back as it was
    // when a record is refused: all the file's records or none.
    const size_t first = out.size();
    out.reserve(first + ImLinesLeft(stream));
    // An entry is over a kilobyte: a large file's list is mostly fresh memory.
    PlatformAdviseLargeBlock(out.data() + first, (out.capacity() - first) * sizeof(Record));
    const Record blank; // a fresh record, made once and copied for each line
    CPString problem;
    const CPComptaImportReport report = [&problem](short, const unsigned char* text) {
        if (problem.GetLength() == 0) problem = text;
    };
    while (ImMoreData(stream)) {
        const int32_t start = stream.GetMarker();
        out.push_back(blank);
        const bool read_ = read(out.back(), report);
        if (problem.GetLength() != 0 || !read_) {
            out.resize(first, blank);
            message = problem.GetLength() != 0 ? ImMessage(4, ImLineAt(stream, start), problem)
                                                : ImMessage(1, ImLineAt(stream, start));
            return false;
        }
        if (stream.GetMarker() <= start) { // nothing read: never loop
            out.pop_back();
            break;
        }
    }
    return true;
}

} // namespace

// ---- Entries

bool CPComptaImportEcrituresReadHeader(CPImportComptaFormat format, CPStream& stream, const CPImExStructure*) {
    stream.SetMarker(0, kCPFromStart);
    if (format != kCPImportComptaTab && format != kCPImportComptaLines16)
        return format >= 1 && format <= kCPImportComptaLastFormat;
    CPTabCrStream fields(stream, true);
    bool endOfData = false;
    const int32_t count = fields.GetNbOfFields(true, &endOfData);
    stream.SetMarker(0, kCPFromStart);
    if (format == kCPImportComptaLines16) return count == 1;
    return count == 11 || count == 14 || count == 17;
}

bool CPComptaImportEcrituresReadEcriture(CPImportComptaFormat format, CPStream& stream, CPComptaEcriture* ecriture,
                                         const CPImExStructure* columns, const CPComptaImportReport& report) {
    if (!ecriture) return false;
    switch (format) {
    case kCPImportComptaTab: return ImReadTab(stream, *ecriture);
    case kCPImportComptaFixed138: return ImReadFixed138(stream, *ecriture);
    case kCPImportComptaLines16: return ImReadLines16(stream, *ecriture);
    case kCPImportComptaFixedE: return ImReadFixedE(stream, *ecriture);
    case kCPImportComptaColumns: {
        if (!columns) return false;
        static const CPComptaEcritureStructure table;
        return ImReadColumns(stream, ecriture, table, *columns, report);
    }
    default: return false;
    }
}

void CPComptaImportEcrituresReadEnd(CPImportComptaFormat, CPStream&, const CPImExStructure*) {}

bool CPComptaImportEcritures(CPImportComptaFormat format, CPStream& stream, const CPImExStructure* columns,
                             std::vector<CPComptaEcriture>& entries, CPString& message) {
    const bool header = CPComptaImportEcrituresReadHeader(format, stream, columns) &&
                        (format != kCPImportComptaColumns || columns);
    if (header && format == kCPImportComptaColumns && columns->ExportColumnNames()) {
        CPTabCrStream fields(stream, true);
        fields.GoToNextRecord();
    }
    return ImReadAll(stream, header, entries, message,
                     [&](CPComptaEcriture& e, const CPComptaImportReport& report) {
                         return CPComptaImportEcrituresReadEcriture(format, stream, &e, columns, report);
                     });
}

// ---- Chart of accounts: writing

void CPComptaExportPlanWriteHeader(CPPlanComptableFormat format, CPStream& stream, const CPImExStructure* columns) {
    if (format != 6 || !columns || !columns->ExportColumnNames()) return;
    CPTabCrStream fields(stream, true);
    const int16_t count = columns->GetNbOfRubriques();
    for (int16_t c = 1; c <= count; ++c) {
        Str255 name = {};
        bool used = false;
        columns->GetRubrique(c, name, used);
        fields.WriteField(CPComptaCleanText(name), c == count);
    }
}

void CPComptaExportPlanWriteCompte(const CPComptaCompte& compte, CPPlanComptableFormat format, CPStream& stream,
                                   const CPImExStructure* columns) {
    Str255 numero, intitule;
    CPGetFieldText(compte.numero, sizeof compte.numero, numero);
    CPGetFieldText(compte.intitule, sizeof compte.intitule, intitule);
    CPComptaCleanText(numero);
    CPComptaCleanText(intitule);
    const unsigned char empty[1] = {0};
    switch (format) {
    case 1: {
        CPTabCrStream fields(stream, true);
        fields.WriteField(empty, false);
        fields.WriteField(numero, false);
        fields.WriteField(intitule, true);
        break;
    }
    case 3: {
        // Not quoted: a comma inside a text would make a field of its own.
        CPMacToWin(intitule);
        std::replace(numero + 1, numero + 1 + numero[0], uint8_t(','), kImBlank);
        std::replace(intitule + 1, intitule + 1 + intitule[0], uint8_t(','), kImBlank);
        CPCSVStream fields(stream, ',', false);
        fields.WriteField(numero, false);
        fields.WriteField(intitule, false);
        for (int i = 1; i <= 8; ++i)
            fields.WriteField(empty, i == 8);
        break;
    }
    case 4: {
        if (numero[0] > 8) numero[0] = 8;
        while (numero[0] < 8)
            numero[++numero[0]] = '0';
        CPMacToDOS(intitule);
        if (intitule[0] > 24) intitule[0] = 24;
        while (intitule[0] < 24)
            intitule[++intitule[0]] = kImBlank;
        stream.WriteChar('P');
        stream.WriteChar(' ');
        stream.WriteData(numero + 1, 8);
        stream.WriteChar(' ');
        stream.WriteData(intitule + 1, 24);
        stream.WriteChar('\r');
        stream.WriteChar('\n');
        break;
    }
    case 5: {
        if (intitule[0] > 40) intitule[0] = 40;
        CPTabCrStream fields(stream, false);
        fields.WriteField(numero, false);
        fields.WriteField(intitule, true);
        break;
    }
    case 6: {
        if (!columns) break;
        static const CPComptaCompteStructure table;
        CPTabCrStream fields(stream, true);
        CPWriteColumns(table, &compte, *columns, fields, 0, true);
        break;
    }
    default: break;
    }
}

void CPComptaExportPlanWriteEnd(CPPlanComptableFormat, CPStream&, const CPImExStructure*) {}

// ---- Chart of accounts: reading

bool CPComptaImportPlanReadHeader(CPPlanComptableFormat format, CPStream& stream, const CPImExStructure*) {
    stream.SetMarker(0, kCPFromStart);
    bool endOfData = false;
    int32_t count = 0;
    if (format == 1) {
        CPTabCrStream fields(stream, true);
        count = fields.GetNbOfFields(true, &endOfData);
    } else if (format == 3) {
        CPCSVStream fields(stream, ',', false);
        count = fields.GetNbOfFields(true, &endOfData);
    }
    stream.SetMarker(0, kCPFromStart);
    switch (format) {
    case 1: return count == 3;
    case 3: return count > 1;
    case 4:
    case 6: return true;
    default: return false;
    }
}

bool CPComptaImportPlanReadCompte(CPPlanComptableFormat format, CPStream& stream, CPComptaCompte* compte,
                                  const CPImExStructure* columns, const CPComptaImportReport& report) {
    if (!compte) return false;
    switch (format) {
    case 1: {
        CPTabCrStream fields(stream, true);
        ImField f = ImRead(fields);
        if (f.tooLong || f.endOfRecord) return false;
        f = ImRead(fields);
        if (f.tooLong || f.endOfRecord) return false;
        IM_STORE(compte->numero, f.text);
        f = ImRead(fields);
        if (f.tooLong || !f.endOfRecord) return false;
        IM_STORE(compte->intitule, f.text);
        return f.hadData;
    }
    case 3: {
        CPCSVStream fields(stream, ',', false);
        ImField f = ImRead(fields);
        if (f.tooLong || f.endOfRecord) return false;
        IM_STORE(compte->numero, f.text);
        f = ImRead(fields);
        if (f.tooLong) return false;
        IM_STORE(compte->intitule, f.text);
        const bool hadData = f.hadData;
        while (!f.endOfRecord)
            f = ImRead(fields);
        return hadData;
    }
    case 4:
        try {
            ImFindLine(stream, 'P');
            Str255 s;
            ImSkip(stream, 1);
            IM_STORE(compte->numero, ImTrimEnd(ImChars(stream, 8, s)));
            ImSkip(stream, 1);
            IM_STORE(compte->intitule, ImTrimEnd(ImChars(stream, 24, s)));
            ImSkipLine(stream);
            return true;
        } catch (...) {
            // An account line the data ends in holds no account: the reading stops there.
            return false;
        }
    case 6: {
        if (!columns) return false;
        static const CPComptaCompteStructure table;
        return ImReadColumns(stream, compte, table, *columns, report);
    }
    default: return false;
    }
}

void CPComptaImportPlanReadEnd(CPPlanComptableFormat, CPStream&, const CPImExStructure*) {}

bool CPComptaImportPlan(CPPlanComptableFormat format, CPStream& stream, const CPImExStructure* columns,
                        std::vector<CPComptaCompte>& comptes, CPString& message) {
    const bool header = CPComptaImportPlanReadHeader(format, stream, columns) && (format != 6 || columns);
    if (header && format == 6 && columns->ExportColumnNames()) {
        CPTabCrStream fields(stream, true);
        fields.GoToNextRecord();
    }
    return ImReadAll(stream, header, comptes, message, [&](CPComptaCompte& c, const CPComptaImportReport& report) {
        return CPComptaImportPlanReadCompte(format, stream, &c, columns, report);
    });
}
