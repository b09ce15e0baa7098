// Bank-exchange files turned into new accounts of the group: each becomes an
// account file beside the group file, joins the accounts list and is filled by the
// account's operations register. Files exported by other programs come in pairs:
// the main QIF file and its cash companion, named " (caisse)" or " (liquidités)".
#include "group/VUVUserPreferences.h"

#include "account/VUVCompte.h"
#include "account/VUVCompteListServices.h"
#include "account/VUVCompteWindows.h"
#include "app/VUVContainer.h"
#include "core/CPFiles.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"

#include <algorithm>
#include <string>

namespace {

constexpr short kImportStrings = 714;
enum : short { kFileExistsIndex = 1, kCreateTextIndex = 2 };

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

} // namespace

bool VUVUserPreferences::ImportQIFFiles(const std::vector<FSSpec>& files) {
    std::vector<FSSpec> list = files;
    while (!list.empty()) {
        const FSSpec file = list.front();
        list.erase(list.begin());
        const std::string base = BaseName(file);
        bool ok = false;
        const auto suffix = std::find_if(std::begin(kCompanionSuffixes), std::end(kCompanionSuffixes),
                                         [&](const std::string& s) { return EndsWithIgnoringCase(base, s); });
        if (suffix != std::end(kCompanionSuffixes)) {
            const std::string mainName =
                base.substr(0, base.size() - suffix->size()).substr(0, kCompanionLimit);
            const FSSpec main = Sibling(file, mainName + ".qif");
            ok = TakeOff(list, main) ? ImportQIFFile(main, &file) : ImportQIFFile(file, nullptr);
        } else {
            bool paired = false;
            for (const std::string& s : kCompanionSuffixes) {
                const FSSpec companion = Sibling(file, (base + s).substr(0, kCompanionLimit) + ".qif");
                if (TakeOff(list, companion)) {
                    ok = ImportQIFFile(file, &companion);
                    paired = true;
                    break;
                }
            }
            if (!paired) ok = ImportQIFFile(file, nullptr);
        }
        if (!ok) return false;
    }
    return true;
}

namespace {

// Creates the account file of that name beside the group file, lists it and opens
// it; the account's register, or null when the account has none.
bool MakeCompte(VUVUserPreferences& group, const std::string& name, VUVCompteListServices** list) {
    *list = nullptr;
    FSSpec groupFile, folder, file;
    group.GetFileSpec(&groupFile);
    if (!CPGetDirectory(groupFile, &folder)) return false;
    const CPString accountName(name.c_str());
    if (CPGetSubFile(folder, accountName, &file)) {
        Str255 text;
        CPStrCopy(CPString(kImportStrings, kFileExistsIndex), text);
        CPStrInsertVar(text, 1, accountName);
        CPAlertDialog(text);
        return false;
    }
    if (!gContainer || !gContainer->CreateCompte(file)) return false;
    group.AddCompte(file);
    VUVUserCompteServices* account = nullptr;
    // The container may leave the account it made open: that one is taken as it is.
    if (!gContainer->GetCompte(file, &account) && !gContainer->OpenCompte(file, &account, false, false))
        return false;
    if (!account) return false;
    gContainer->BringCompteToFront(*account);
    if (auto* compte = dynamic_cast<VUVCompte*>(account))
        *list = VUVGetCompteListServices(*compte);
    return true;
}

} // namespace

bool VUVUserPreferences::ImportQIFFile(const FSSpec& main, const FSSpec* companion) {
    VUVCompteListServices* list = nullptr;
    if (!MakeCompte(*this, BaseName(main).substr(0, kNameLimit), &list) || !list) return false;
    // What the register could not import is not reported as imported.
    bool ok = list->DoUserImport(main, true);
    if (companion) ok = list->DoUserImport(*companion, false) && ok;
    return ok;
}

bool VUVUserPreferences::ImportTEXTFile(const FSSpec& file) {
    if (!CPYesOrNotDialog(kImportStrings, kCreateTextIndex)) return false;
    std::string name = Name(file);
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".txt") == 0) name.resize(name.size() - 4);
    VUVCompteListServices* list = nullptr;
    if (!MakeCompte(*this, name, &list) || !list) return false;
    return list->DoUserImport(file, false);
}
