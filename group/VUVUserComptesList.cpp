// The group's accounts as lists: the open account of an id, the files and the open
// accounts of the list, and the user's choice of one account.
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSets.h"

bool VUVUserPreferences::GetCompte(short id, VUVUserCompteServices** account, bool flag) {
    // By id: finding the entry's place in the list would walk it.
    UserCompte record;
    VUVUserComptesSet* set = GetComptes();
    return id != 0 && set && set->ReadResource(id, &record) && OpenCompteOf(id, record, account, flag);
}

short VUVUserPreferences::GetComptes(std::vector<FSSpec>& files, bool interactive) {
    files.clear();
    for (short p = 1, count = GetNbOfComptes(); p <= count; ++p) {
        FSSpec file;
        if (GetNthCompte(p, &file, interactive)) files.push_back(file);
    }
    return short(files.size());
}

short VUVUserPreferences::GetOpenComptes(std::vector<VUVUserCompteServices*>& accounts) {
    accounts.clear();
    for (short p = 1, count = GetNbOfComptes(); p <= count; ++p) {
        VUVUserCompteServices* account = nullptr;
        if (GetNthCompte(p, &account, false)) accounts.push_back(account);
    }
    return short(accounts.size());
}

bool VUVUserPreferences::ChooseCompte(const unsigned char* title, short* id) {
    const short count = GetNbOfComptes();
    if (count == 0) return false;
    CPRowChooser dialog(title);
    for (short p = 1; p <= count; ++p) {
        // An account whose file cannot be found silently shows as an empty row.
        FSSpec file;
        Str255 empty = {};
        dialog.AddStringRow(GetNthCompte(p, &file, false) ? file.name : empty);
    }
    short row = -1;
    if (!dialog.ChooseOneItem(&row, GetEnumerationPos())) return false;
    return GetNthCompte(short(row + 1), id);
}
