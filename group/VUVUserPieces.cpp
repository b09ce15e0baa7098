// Purchase piece numbers, document files found by their base name, and the statement
// files downloaded for the group's accounts.
#include "group/VUVDocumentNames.h"
#include "group/VUVNoFactureVarProvider.h"
#include "group/VUVUserPreferences.h"

#include "core/CPException.h"
#include "core/CPFiles.h"
#include "core/CPQuestions.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "records/Mode.h"
#include "records/VUVUserFacturesPrefs.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

constexpr unsigned char kVarOpen = 199, kVarClose = 200; // « and »
constexpr short kNumberLength = 12;

struct Scheme {
    int32_t next;
    const unsigned char* format;
};

// The record is packed: counters are read by copy.
void Schemes(const VUVUserAchatsPrefs& prefs, Scheme (&schemes)[3]) {
    schemes[0] = {prefs.next1, prefs.format1};
    schemes[1] = {prefs.next2, prefs.format2};
    schemes[2] = {prefs.next3, prefs.format3};
}

void Evaluate(VUVUserPreferences* group, const Scheme& scheme, unsigned long date, unsigned char* number) {
    Str255 text;
    CPStrCopy(scheme.format, text);
    VUVNoFactureVarProvider provider(group, scheme.next, date);
    CPEvaluateString(text, true, &provider, kVarOpen, kVarClose);
    if (text[0] > kNumberLength) text[0] = kNumberLength;
    CPStrCopy(text, number);
}

// ---- documents

std::string Bytes(const unsigned char* p) {
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

bool IsHiddenName(const unsigned char* name) {
    return name[0] == 0 || name[1] == '.';
}

// Where the item really is, links followed, lies inside the folder: a link never
// takes a document name out of its folder.
bool ReallyInside(const std::string& realFolder, const FSSpec& item) {
    char buffer[PATH_MAX];
    if (!realpath(PlatformSpecPath(item).c_str(), buffer)) return false;
    const std::string real(buffer);
    return real.size() > realFolder.size() && real.compare(0, realFolder.size(), realFolder) == 0 &&
           real[realFolder.size()] == '/';
}

// A document: a visible file or package, inside the folder.
bool IsDocument(const std::string& realFolder, const FSSpec& item) {
    if (IsHiddenName(item.name) || !CPFileIsVisible(item) || !ReallyInside(realFolder, item)) return false;
    return CPIsFile(item) || CPIsPackage(item);
}

// The item of that exact name in the folder, when it is a document.
bool TryName(const FSSpec& folder, const std::string& realFolder, const std::string& name, FSSpec* found) {
    if (name.size() > 255) return false;
    Str255 pname;
    CPStrCopy(CPString(name.c_str()), pname);
    FSSpec spec;
    if (!CPGetSubDirectory(folder, pname, &spec) || !IsDocument(realFolder, spec)) return false;
    *found = spec;
    return true;
}

// ---- statement files

enum : short {
    kRelevesStrings = 426,
    kReleveName = 88,
    kReleveCarteName = 89,
    kReleveInternetTitle = 91,
    kRelevePDFTitle = 92,
};

void StatementFiles(VUVUserPreferences& group, const FSSpec& compte, const unsigned char* prefix,
                    std::vector<FSSpec>& files) {
    FSSpec folder;
    if (!group.GetRelevesInternetFolder(compte, &folder, false)) return;
    char buffer[PATH_MAX];
    if (!realpath(PlatformSpecPath(folder).c_str(), buffer)) return;
    const std::string realFolder(buffer);
    FSSpec item;
    bool isFolder = false;
    for (short n = 1; CPGetNthDirectoryItem(folder, n, &item, &isFolder); ++n) {
        if (IsHiddenName(item.name) || item.name[0] < prefix[0]) continue;
        if (!CPEqualString(CPString(item.name, short(prefix[0])), prefix, false)) continue;
        // As for documents: a link never brings in a file from outside the folder.
        if (ReallyInside(realFolder, item)) files.push_back(item);
    }
    std::stable_sort(files.begin(), files.end(), [](const FSSpec& a, const FSSpec& b) {
        return CompareRelevesFilesProc(&a, b, 0, nullptr) < 0;
    });
}

// One row per account of the group in its order, each open account followed, when
// cards are wanted, by a row per payment mode kept on a separate statement.
bool ChooseStatementCompte(VUVUserPreferences& group, short title, const FSSpec& current, bool withCards,
                           FSSpec* compte, bool* isCard, unsigned char* cardName) {
    struct Row {
        FSSpec file;
        bool card = false;
        Str255 mode = {};
    };
    std::vector<Row> rows;
    short chosen = -1;
    CPRowChooser dialog(CPString(kRelevesStrings, title));
    for (short position = 1, count = group.GetNbOfComptes(); position <= count; ++position) {
        Row row;
        if (!group.GetNthCompte(position, &row.file, false)) continue;
        if (chosen < 0 && CPEqualFileSpec(row.file, current)) chosen = short(rows.size());
        dialog.AddStringRow(row.file.name);
        rows.push_back(row);
        VUVUserCompteServices* account = nullptr;
        if (!withCards || !group.GetCompte(row.file, &account, false) || !account) continue;
        CPResourceSet* modes = account->GetModes();
        for (short n = 1; modes && n <= modes->GetResourcesCount(); ++n) {
            const short id = modes->GetNthResource(n, true);
            Mode mode;
            modes->GetResource(id, &mode, sizeof mode);
            if (!mode.releveSepare) continue;
            Row card = row;
            card.card = true;
            modes->GetResourceName(id, card.mode);
            Str255 text;
            CPStrCopy(row.file.name, text);
            CPStrConcat(text, CPString(" ("));
            CPStrConcat(text, card.mode);
            CPStrConcat(text, CPString(")"));
            dialog.AddStringRow(text);
            rows.push_back(card);
        }
    }
    if (!dialog.ChooseOneItem(&chosen, group.GetEnumerationPos()) || chosen < 0 || size_t(chosen) >= rows.size())
        return false;
    const Row& row = rows[size_t(chosen)];
    *compte = row.file;
    if (isCard) *isCard = row.card;
    if (row.card && cardName) CPStrCopy(row.mode, cardName);
    return true;
}

} // namespace

bool VUVSplitDocumentName(const FSSpec& folder, const unsigned char* name, FSSpec* parent, std::string* base) {
    const std::string text = Bytes(name);
    // A NUL would end the name on disk early and designate another file.
    if (text.find('\0') != std::string::npos) return false;
    FSSpec current = folder;
    size_t start = 0;
    for (;;) {
        const size_t slash = text.find('\\', start);
        const std::string part = text.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == ".." || part.find(':') != std::string::npos) return false;
        if (slash == std::string::npos) {
            *parent = current;
            *base = part;
            return true;
        }
        FSSpec sub;
        if (!CPGetSubDirectory(current, CPString(part.c_str()), &sub) || !CPIsFolder(sub)) return false;
        current = sub;
        start = slash + 1;
    }
}

bool VUVDocumentNameFits(const std::string& macName) {
    if (macName.empty() || macName.size() > 255) return false;
    Str255 name;
    CPStrCopy(CPString(macName.c_str()), name);
    return PlatformNameToDisk(name).size() + 2 <= NAME_MAX;
}

// ---- purchase piece numbers

bool VUVUserPreferences::GetNextNoPiece(const unsigned char* prefix, unsigned long date, unsigned char* number) {
    if (!prefix || prefix[0] == 0) return false;
    VUVUserAchatsPrefs prefs;
    GetPrefs(&prefs);
    Scheme schemes[3];
    Schemes(prefs, schemes);
    for (const Scheme& scheme : schemes) {
        if (scheme.format[0] == 0) continue;
        if (!CPEqualString(CPString(scheme.format, short(prefix[0])), prefix, false)) continue;
        Evaluate(this, scheme, date, number);
        return true;
    }
    return false;
}

bool VUVUserPreferences::ValidateNextNoPiece(const unsigned char* number, unsigned long date) {
    if (!number || number[0] == 0) return false;
    VUVUserAchatsPrefs prefs;
    GetPrefs(&prefs);
    Scheme schemes[3];
    Schemes(prefs, schemes);
    for (int i = 0; i < 3; ++i) {
        const Scheme& scheme = schemes[i];
        if (scheme.format[0] == 0) continue;
        if (!CPEqualString(CPString(scheme.format, 1), CPString(number, 1), false)) continue;
        Str255 expected;
        Evaluate(this, scheme, date, expected);
        if (!CPEqualString(expected, number, false)) return false;
        if (scheme.next == INT32_MAX) throw CPException(kParamErr); // a damaged counter never wraps
        const int32_t next = scheme.next + 1;
        if (i == 0)
            prefs.next1 = next;
        else if (i == 1)
            prefs.next2 = next;
        else
            prefs.next3 = next;
        SetPrefs(prefs);
        return true;
    }
    return false;
}

// ---- documents

bool VUVUserPreferences::FindDocument(const FSSpec& folder, const unsigned char* name, FSSpec* file) {
    if (!name || name[0] == 0) return false;
    FSSpec parent;
    std::string base;
    if (!VUVSplitDocumentName(folder, name, &parent, &base)) return false;
    char buffer[PATH_MAX];
    if (!realpath(PlatformSpecPath(folder).c_str(), buffer)) return false;
    const std::string realFolder(buffer);

    FSSpec found;
    bool ok = false;
    for (const char* extension : {"", ".doc", ".xls", ".pdf"})
        if ((ok = TryName(parent, realFolder, base + extension, &found))) break;

    Str255 pbase;
    CPStrCopy(CPString(base.c_str()), pbase);
    std::string triedLast;
    FSSpec item;
    bool isFolder = false;
    for (short n = 1; !ok && CPGetNthDirectoryItem(parent, n, &item, &isFolder); ++n) {
        if (IsHiddenName(item.name) || item.name[0] < pbase[0]) continue;
        const std::string extension = Bytes(item.name).substr(pbase[0]);
        if (!extension.empty() && extension[0] == '.' && extension != triedLast) {
            triedLast = extension;
            if ((ok = TryName(parent, realFolder, base + extension, &found))) break;
        }
        if (!CPEqualString(CPString(item.name, short(pbase[0])), pbase, false)) continue;
        if (isFolder && !CPIsPackage(item)) continue;
        if (IsDocument(realFolder, item)) {
            found = item;
            ok = true;
        }
    }
    if (ok && file) *file = found;
    return ok;
}

// ---- statements

bool VUVUserPreferences::ChooseReleveInternetCompte(const FSSpec& current, bool withCards, FSSpec* compte,
                                                    bool* isCard, unsigned char* cardName) {
    return ChooseStatementCompte(*this, kReleveInternetTitle, current, withCards, compte, isCard, cardName);
}

bool VUVUserPreferences::ChooseRelevePDFCompte(const FSSpec& current, FSSpec* compte) {
    return ChooseStatementCompte(*this, kRelevePDFTitle, current, false, compte, nullptr, nullptr);
}

void VUVUserPreferences::GetRelevesInternetFiles(const FSSpec& compte, std::vector<FSSpec>& files) {
    files.clear();
    StatementFiles(*this, compte, CPString(kRelevesStrings, kReleveName), files);
}

void VUVUserPreferences::GetReleveCarteFiles(const FSSpec& compte, const unsigned char* card,
                                             std::vector<FSSpec>& files) {
    files.clear();
    if (!card || card[0] == 0) return;
    Str255 prefix;
    CPStrCopy(CPString(kRelevesStrings, kReleveCarteName), prefix);
    const int room = std::max(0, 25 - int(prefix[0]));
    CPStrConcat(prefix, CPString(card, short(std::min<int>(card[0], room))));
    StatementFiles(*this, compte, prefix, files);
}
