#include "ui/CPDialogQuestions.h"

#include "core/CPArray.h"
#include "core/CPCoreHooks.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "platform/UserInteraction.h"
#include "ui/CPChoosers.h"
#include "ui/CPDialDialog.h"

#include <algorithm>

void CPDialogQuestions::Alert(const PlatformMessage& m) {
    PlatformUI().Alert(m);
}

void CPDialogQuestions::Warning(const PlatformMessage& m) {
    PlatformUI().Warning(m);
}

void CPDialogQuestions::Message(const PlatformMessage& m) {
    PlatformUI().Message(m);
}

bool CPDialogQuestions::YesNo(const PlatformMessage& m) {
    return PlatformUI().YesNo(m);
}

bool CPDialogQuestions::Confirm(const PlatformMessage& m) {
    return PlatformUI().Confirm(m);
}

bool CPDialogQuestions::AskText(const PlatformMessage& prompt, std::string& text) {
    return PlatformUI().AskText(prompt, text);
}

bool CPDialogQuestions::AskPassword(const PlatformMessage& prompt, std::string& password) {
    return PlatformUI().AskPassword(prompt, password);
}

bool CPDialogQuestions::AskNumber(const PlatformMessage& prompt, int32_t& value, int32_t min, int32_t max) {
    return PlatformUI().AskNumber(prompt, value, min, max);
}

bool CPDialogQuestions::OpenFile(const PlatformFileRequest& request, FSSpec& chosen) {
    return PlatformUI().OpenFileDialog(request, chosen);
}

bool CPDialogQuestions::ChooseFolder(const PlatformFileRequest& request, FSSpec& chosen) {
    return PlatformUI().ChooseFolderDialog(request, chosen);
}

bool CPDialogQuestions::SaveFile(const PlatformFileRequest& request, FSSpec& chosen, bool& replacing) {
    return PlatformUI().SaveFileDialog(request, chosen, replacing);
}

bool CPDialogQuestions::ChooseRow(const unsigned char* prompt, const std::vector<std::string>& rows, short& row,
                                  PlatformPoint* where) {
    CPChooseItemListDialog dialog(prompt, nullptr, false);
    for (const std::string& text : rows) {
        Str255 line = {};
        line[0] = uint8_t(std::min<size_t>(text.size(), 255));
        std::copy_n(text.begin(), line[0], line + 1);
        dialog.AddStringRow(line);
    }
    short chosen = row;
    if (!dialog.ChooseOneItem(&chosen, where)) return false;
    row = chosen;
    return true;
}

bool CPDialogQuestions::ChooseRecord(const unsigned char* title, CPResourceSet& set, short& id, bool withNone,
                                     bool editable, PlatformPoint& position) {
    CPChooseResourceSetDialog dialog(title, nullptr, &set, withNone, nullptr, editable);
    short chosen = id;
    if (!dialog.ChooseOneItem(&chosen, &position)) return false;
    id = chosen;
    return true;
}

bool CPDialogQuestions::ChooseRecords(const unsigned char* title, CPResourceSet& set, std::vector<short>& ids,
                                      bool withNone, PlatformPoint& position) {
    CPArray_T<short> working;
    for (short id : ids) working.AddItem(id);
    CPChooseResourceSetDialog dialog(title, nullptr, &set, withNone, nullptr, false);
    if (!dialog.ChooseItems(working, 0, true, &position)) return false;
    ids.clear();
    for (uint32_t n = 1; n <= working.GetNumItems(); ++n) {
        short id = 0;
        working.GetArrayItem(n, id);
        ids.push_back(id);
    }
    return true;
}

void CPDialogQuestions::ShowRecords(const unsigned char* title, CPResourceSet& set, PlatformPoint& position) {
    CPChooseResourceSetDialog dialog(title, nullptr, &set, false, nullptr, false);
    dialog.ChooseItems(0, &position);
}

namespace {

class DialProgress : public CPProgress {
public:
    DialProgress(const unsigned char* message, short value, short delay) : mDial(message, value, delay) {}
    bool ShowIfTime() override { return mDial.ShowIfTime(); }
    void NextCursor() override { mDial.NextCursor(); }
    void SetMessage(const unsigned char* text) override { mDial.SetMessage(text); }
    void SetMessage(short listId, short index) override { mDial.SetMessage(listId, index); }
    void SetLimits(short low, short high) override { mDial.SetLimits(low, high); }
    void SetValue(short percent) override { mDial.SetValue(percent); }
    short GetValue() override { return mDial.GetValue(); }

private:
    CPDialDialog mDial;
};

} // namespace

std::unique_ptr<CPProgress> CPDialogQuestions::BeginProgress(const unsigned char* message, short value,
                                                             short delay) {
    return std::make_unique<DialProgress>(message, value, delay);
}

void CPInstallDialogQuestions() {
    // Stateless: one for the whole run.
    static CPDialogQuestions questions;
    gCoreHooks.questions = &questions;
}
