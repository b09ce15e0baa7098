// Bank-exchange files turned into new accounts of the group: each becomes an
// account file beside the group file, joins the accounts list and is filled by the
// account's operations register. Files exported by other programs come in pairs:
// the main QIF file and its cash companion, named " (caisse)" or " (liquidités)".
#include "group/VUVUserPreferences.h"

#include "account/VUVCompte.h"
#include "account/VUVCompteListServices.h"
#include "account/VUVCompteWindows.h"
#include "app/VUVContainer.h"
#include "core/CPException.h"
#include "core/CPFileStream.h"
#include "core/CPFieldStream.h"
#include "core/CPFiles.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "records/KMBQIFStream.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

constexpr short kImportStrings = 714;
enum : short {
    kFileExistsIndex = 1,
    kCreateTextIndex = 2,
    kNotQIFIndex = 3,
    kUnreadableIndex = 4,
    kNotCreatedIndex = 5,
    kNoRegisterIndex = 6,
    kNothingImportedIndex = 7,
    kStoppedFirstIndex = 8,
    kStoppedIndex = 9,
    kFailedIndex = 10,
};

constexpr size_t kNameLimit = 32;      // an account file's name
constexpr size_t kCompanionLimit = 28; // a pair's name before ".qif"

// Mac Roman: "é" is 0x8E.
const std::string kCompanionSuffixes[] = {" (caisse)", " (liquidit\x8Es)"};

std::string Name(const FSSpec& file) {
    return std::string(reinterpret_cast<const char*>(file.name + 1), file.name[0]);
}

// The name without its extension (what follows the last ".").
std::string BaseName(const FSSpec& file) {
    const std::string name = Name(file);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

bool EndsWithIgnoringCase(const std::string& text, const std::string& suffix) {
    if (text.size() < suffix.size()) return false;
    return CPEqualString(CPString(text.substr(text.size() - suffix.size()).c_str()), CPString(suffix.c_str()),
                         false);
}

FSSpec Sibling(const FSSpec& file, const std::string& name) {
    FSSpec folder, sibling;
    if (!CPGetDirectory(file, &folder)) folder.folder = file.folder;
    CPGetSubFile(folder, CPString(name.c_str()), &sibling);
    return sibling;
}

// Takes the file off the list when it is there.
bool TakeOff(std::vector<FSSpec>& list, const FSSpec& file) {
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const FSSpec& f) { return CPEqualFileSpec(f, file); });
    if (found == list.end()) return false;
    list.erase(found);
    return true;
}

// Text (list 714) with ^1 and ^2 in place.
void Say(short index, const unsigned char* first, const unsigned char* second, unsigned char* text) {
    CPStrCopy(CPString(kImportStrings, index), text);
    CPStrInsertVar(text, 1, first);
    if (second) CPStrInsertVar(text, 2, second);
}

void Tell(short index, const unsigned char* first, const unsigned char* second = nullptr) {
    Str255 text = {};
    Say(index, first, second, text);
    CPAlertDialog(text);
}

// An account made for an import, taken back whole when its import fails: closed,
// off the group's list and its file deleted.
struct MadeCompte {
    FSSpec file;
    VUVUserCompteServices* account = nullptr;
    short position = 0;

    void TakeBack(VUVUserPreferences& group) {
        delete dynamic_cast<VUVCompte*>(account);
        account = nullptr;
        try {
            if (position > 0) group.RemoveCompte(position, false);
        } catch (...) {
            // The account is gone whatever its line became: the failure is told.
            CPReportCurrentException();
        }
        if (gContainer) gContainer->DeleteCompteFile(file);
    }
};

// Creates the account file of that name beside the group file, lists it and opens
// it; false, with the reason in why, when there is no account.
bool MakeCompte(VUVUserPreferences& group, const std::string& name, MadeCompte* made, unsigned char* why) {
    FSSpec groupFile, folder;
    group.GetFileSpec(&groupFile);
    const CPString accountName(name.c_str());
    if (!CPGetDirectory(groupFile, &folder) || !gContainer) {
        Say(kNotCreatedIndex, accountName, nullptr, why);
        return false;
    }
    if (CPGetSubFile(folder, accountName, &made->file)) {
        Say(kFileExistsIndex, accountName, nullptr, why);
        return false;
    }
    if (!gContainer->CreateCompte(made->file)) {
        Say(kNotCreatedIndex, accountName, nullptr, why);
        return false;
    }
    bool listed = true;
    try {
        made->position = group.AddCompte(made->file);
        // The container may leave the account it made open: that one is taken as it is.
        if (!gContainer->GetCompte(made->file, &made->account) &&
            !gContainer->OpenCompte(made->file, &made->account, false, false))
            made->account = nullptr;
    } catch (...) {
        // The top of the account's making: the failure is told, the account taken back.
        CPReportCurrentException();
        listed = false;
    }
    if (!listed || !made->account) {
        made->TakeBack(group);
        Say(kNotCreatedIndex, accountName, nullptr, why);
        return false;
    }
    gContainer->BringCompteToFront(*made->account);
    return true;
}

// The register that fills the account, opened when it is not yet.
VUVCompteListServices* Register(VUVUserCompteServices* account) {
    auto* compte = dynamic_cast<VUVCompte*>(account);
    if (!compte) return nullptr;
    if (!compte->GetCompteList()) {
        try {
            compte->DoUserShowListe(0);
        } catch (...) {
            // A register that could not open is told; the account is then taken back.
            CPReportCurrentException();
        }
    }
    return VUVGetCompteListServices(*compte);
}

std::string AccountName(const FSSpec& main) {
    return BaseName(main).substr(0, kNameLimit);
}

// One new account from a QIF file and its cash companion; an account whose
// operations could not come in is taken back. false with the reason in why.
bool ImportPair(VUVUserPreferences& group, const FSSpec& main, const FSSpec* companion, unsigned char* why) {
    MadeCompte made;
    if (!MakeCompte(group, AccountName(main), &made, why)) return false;
    const CPString accountName(AccountName(main).c_str());
    VUVCompteListServices* list = Register(made.account);
    if (!list) {
        made.TakeBack(group);
        Say(kNoRegisterIndex, accountName, nullptr, why);
        return false;
    }
    bool ok = list->DoUserImport(main, true);
    const FSSpec* failed = ok ? nullptr : &main;
    if (ok && companion && !list->DoUserImport(*companion, false)) {
        ok = false;
        failed = companion;
    }
    if (!ok) {
        made.TakeBack(group);
        Say(kNothingImportedIndex, failed->name, nullptr, why);
    }
    return ok;
}

} // namespace

bool VUVCheckQIFFiles(const std::vector<FSSpec>& files) {
    for (const FSSpec& file : files) {
        short index = 0;
        try {
            CPHandleStream stream;
            CPReadFileIntoStream(file, stream);
            CPTabCrStream fields(stream, true);
            if (!KMBQIFStream::IsQIFStream(fields, nullptr, nullptr, nullptr, nullptr, nullptr))
                index = kNotQIFIndex;
        } catch (...) {
            // Whatever stops the reading, the file is named with the reason.
            index = kUnreadableIndex;
        }
        if (index) {
            Tell(index, file.name);
            return false;
        }
    }
    return true;
}

bool VUVUserPreferences::ImportQIFFiles(const std::vector<FSSpec>& files) {
    // Every file is looked at before any account is made.
    if (!VUVCheckQIFFiles(files)) return false;
    std::vector<FSSpec> list = files;
    Str255 made = {}; // the accounts made so far, named in the message of a stop
    while (!list.empty()) {
        const FSSpec file = list.front();
        list.erase(list.begin());
        const std::string base = BaseName(file);
        FSSpec main = file;
        std::optional<FSSpec> companion;
        const auto suffix = std::find_if(std::begin(kCompanionSuffixes), std::end(kCompanionSuffixes),
                                         [&](const std::string& s) { return EndsWithIgnoringCase(base, s); });
        if (suffix != std::end(kCompanionSuffixes)) {
            const std::string mainName =
                base.substr(0, base.size() - suffix->size()).substr(0, kCompanionLimit);
            const FSSpec pairedMain = Sibling(file, mainName + ".qif");
            if (TakeOff(list, pairedMain)) {
                main = pairedMain;
                companion = file;
            }
        } else {
            for (const std::string& s : kCompanionSuffixes) {
                const FSSpec other = Sibling(file, (base + s).substr(0, kCompanionLimit) + ".qif");
                if (TakeOff(list, other)) {
                    companion = other;
                    break;
                }
            }
        }
        Str255 why = {};
        if (!ImportPair(*this, main, companion ? &*companion : nullptr, why)) {
            Str255 text = {};
            Say(made[0] ? kStoppedIndex : kStoppedFirstIndex, main.name, why, text);
            if (made[0]) CPStrInsertVar(text, 3, made);
            CPAlertDialog(text);
            return false;
        }
        if (made[0]) CPStrConcat(made, CPString(", "));
        CPStrConcat(made, CPString(AccountName(main).c_str()));
    }
    return true;
}

bool VUVUserPreferences::ImportQIFFile(const FSSpec& main, const FSSpec* companion) {
    std::vector<FSSpec> files{main};
    if (companion) files.push_back(*companion);
    if (!VUVCheckQIFFiles(files)) return false;
    Str255 why = {};
    if (ImportPair(*this, main, companion, why)) return true;
    Tell(kFailedIndex, main.name, why);
    return false;
}

bool VUVUserPreferences::ImportTEXTFile(const FSSpec& file) {
    if (!CPYesOrNotDialog(kImportStrings, kCreateTextIndex)) return false;
    std::string name = Name(file);
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".txt") == 0) name.resize(name.size() - 4);
    MadeCompte made;
    Str255 why = {};
    if (MakeCompte(*this, name, &made, why)) {
        VUVCompteListServices* list = Register(made.account);
        if (list && list->DoUserImport(file, false)) return true;
        made.TakeBack(*this);
        Say(list ? kNothingImportedIndex : kNoRegisterIndex, list ? file.name : CPString(name.c_str()), nullptr,
            why);
    }
    Tell(kFailedIndex, file.name, why);
    return false;
}
