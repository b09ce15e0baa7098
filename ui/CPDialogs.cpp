#include "ui/CPDialogs.h"

#include "core/CPString.h"
#include "platform/UserInteraction.h"

#include <cstdio>

namespace {

PlatformMessage Message(short listId, short index, const unsigned char* text) {
    PlatformMessage m;
    m.listId = listId;
    m.index = index;
    m.text.assign(reinterpret_cast<const char*>(text + 1), text[0]);
    return m;
}

PlatformMessage ListMessage(short listId, short index) {
    CPString s(listId, index);
    return Message(listId, index, s);
}

}  // namespace

void CPAlertDialog(short listId, short index) {
    PlatformUI().Alert(ListMessage(listId, index));
}

void CPAlertDialog(const unsigned char* text) {
    PlatformUI().Warning(Message(0, 0, text));
}

void CPErrorDialog(short code, const unsigned char* text) {
    CPString message{short(kCPErrorDialogStrings), short(kCPErrorPrefixIndex)};
    char digits[8];
    std::snprintf(digits, sizeof digits, "%d", code);
    CPStrConcat(message, CPString(digits));
    CPStrConcat(message, CPString(short(kCPErrorDialogStrings), short(kCPErrorMiddleIndex)));
    CPStrConcat(message, text);
    unsigned char* m = message;
    if (m[0] >= 2 && m[m[0] - 1] == ' ') m[m[0] - 1] = 0xCA;
    PlatformMessage pm = Message(kCPErrorDialogStrings, kCPErrorPrefixIndex, message);
    PlatformUI().Alert(pm);
}

void CPErrorDialog(short code, short listId, short index) {
    CPErrorDialog(code, CPString(listId, index));
}

bool CPAskDialog(short listId, short index, unsigned char* text) {
    return CPAskDialog(listId, index, nullptr, text);
}

bool CPAskDialog(short listId, short index, const unsigned char* value, unsigned char* text) {
    CPString prompt(listId, index);
    if (value) CPStrInsertVar(prompt, 1, value);
    std::string answer(reinterpret_cast<const char*>(text + 1), text[0]);
    if (!PlatformUI().AskText(Message(listId, index, prompt), answer)) return false;
    if (answer.size() > 255) answer.resize(255);
    text[0] = uint8_t(answer.size());
    for (size_t i = 0; i < answer.size(); ++i) text[i + 1] = uint8_t(answer[i]);
    return true;
}

bool CPYesOrNotDialog(short listId, short index) {
    return PlatformUI().YesNo(ListMessage(listId, index));
}

CPDialDialog::CPDialDialog(const unsigned char* title, short, short) {
    PlatformUI().ProgressBegin(Message(0, 0, title));
}

CPDialDialog::~CPDialDialog() {
    PlatformUI().ProgressEnd();
}

void CPDialDialog::SetValue(short percent) {
    if (percent < 0) percent = 0;
    if (percent > 100) percent = 100;
    mValue = percent;
    if (mValue - mShownValue >= 2 || mShownValue - mValue >= 2) {
        mShownValue = mValue;
        PlatformUI().ProgressValue(mValue);
    }
}

void CPDialDialog::SetMessage(const unsigned char* text) {
    PlatformUI().ProgressMessage(Message(0, 0, text));
}
