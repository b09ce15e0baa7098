#include "ui/CPChoosers.h"

#include "core/CPResourceSet.h"
#include "platform/UserInteraction.h"
#include "ui/CPFileDialogs.h"

#include <cstring>
#include <sstream>

namespace {

std::string Chars(const unsigned char* s) {
    return s ? std::string(reinterpret_cast<const char*>(s + 1), s[0]) : std::string();
}

void ToPascal(const std::string& text, unsigned char* out) {
    out[0] = (unsigned char)std::min<size_t>(text.size(), 255);
    std::memcpy(out + 1, text.data(), out[0]);
}

// The record of that name, or 0 for the undefined row; false when none.
bool FindRecord(CPResourceSet* set, bool undefinedRow, const std::string& undefinedName, const std::string& text,
                short& id) {
    if (undefinedRow && text == undefinedName) {
        id = 0;
        return true;
    }
    unsigned char name[256];
    ToPascal(text, name);
    if (text.empty() || !set->ResourceExists(name)) return false;
    id = set->GetResourceID(name);
    return true;
}

std::string RecordName(CPResourceSet* set, short id) {
    if (id == 0 || !set->ResourceExists(id)) return std::string();
    unsigned char name[256] = {};
    set->GetResourceName(id, name);
    return Chars(name);
}

} // namespace

CPChooseItemListDialog::CPChooseItemListDialog(const unsigned char* title, const unsigned char*, bool)
    : mTitle(Chars(title)) {}

void CPChooseItemListDialog::AddStringRow(const unsigned char* text) {
    mRows.push_back(Chars(text));
}

bool CPChooseItemListDialog::ChooseOneItem(short* row, PlatformPoint*) {
    std::string answer;
    if (*row >= 0 && *row < short(mRows.size())) answer = mRows[size_t(*row)];
    if (!PlatformUI().AskText({0, 0, mTitle}, answer)) return false;
    for (size_t n = 0; n < mRows.size(); ++n) {
        if (mRows[n] == answer) {
            *row = short(n);
            return true;
        }
    }
    return false;
}

CPChooseResourceSetDialog::CPChooseResourceSetDialog(const unsigned char* title, const unsigned char*,
                                                     CPResourceSet* set, bool undefinedRow,
                                                     const unsigned char* undefinedName, bool)
    : mTitle(Chars(title)), mSet(set), mUndefinedRow(undefinedRow), mUndefinedName(Chars(undefinedName)) {}

bool CPChooseResourceSetDialog::ChooseOneItem(short* id, PlatformPoint*) {
    if (!mSet) return false;
    std::string answer = *id == 0 && mUndefinedRow ? mUndefinedName : RecordName(mSet, *id);
    if (!PlatformUI().AskText({0, 0, mTitle}, answer)) return false;
    short chosen = 0;
    if (!FindRecord(mSet, mUndefinedRow, mUndefinedName, answer, chosen)) return false;
    *id = chosen;
    return true;
}

bool CPChooseResourceSetDialog::ChooseItems(Handle ids, Handle initial, PlatformPoint*) {
    if (!mSet || !ids) return false;
    std::string answer;
    const size_t count = initial ? PlatformGetHandleSize(initial) / sizeof(short) : 0;
    for (size_t n = 0; n < count; ++n) {
        short id;
        std::memcpy(&id, *initial + n * sizeof id, sizeof id);
        if (!answer.empty()) answer += ';';
        answer += RecordName(mSet, id);
    }
    if (!PlatformUI().AskText({0, 0, mTitle}, answer)) return false;
    std::vector<short> chosen;
    std::istringstream names(answer);
    for (std::string name; std::getline(names, name, ';');) {
        if (name.empty()) continue;
        short id = 0;
        if (!FindRecord(mSet, mUndefinedRow, mUndefinedName, name, id)) return false;
        chosen.push_back(id);
    }
    if (!PlatformSetHandleSize(ids, chosen.size() * sizeof(short))) return false;
    if (!chosen.empty()) std::memcpy(*ids, chosen.data(), chosen.size() * sizeof(short));
    return true;
}
