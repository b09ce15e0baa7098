#include "ui/CPDialogs.h"

#include "core/CPException.h"
#include "core/CPString.h"
#include "platform/MacRoman.h"
#include "platform/UserInteraction.h"
#include "platform/kit/PlatformAlert.h"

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

} // namespace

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
    for (size_t i = 0; i < answer.size(); ++i)
        text[i + 1] = uint8_t(answer[i]);
    return true;
}

bool CPYesOrNotDialog(short listId, short index) {
    return PlatformUI().YesNo(ListMessage(listId, index));
}

bool CPYesOrNotDialog(const unsigned char* text) {
    return PlatformUI().YesNo(Message(0, 0, text));
}

void CPMessageDialog(short listId, short index) {
    PlatformUI().Message(ListMessage(listId, index));
}

void CPMessageDialog(const unsigned char* text) {
    PlatformUI().Message(Message(0, 0, text));
}

bool CPConfirmDialog(short listId, short index) {
    return PlatformUI().Confirm(ListMessage(listId, index));
}

bool CPConfirmDialog(const unsigned char* text) {
    return PlatformUI().Confirm(Message(0, 0, text));
}

namespace {

enum { kButtonStrings = 257, kYesIndex = 1, kNoIndex = 2, kOKIndex = 3, kCancelIndex = 4 };

std::string ButtonTitle(short index) {
    CPString title(short(kButtonStrings), index);
    return PlatformMacRomanToUTF8(std::string_view(title.Chars(), title.GetLength()));
}

// One panel run to its end: true when the first button answered.
bool RunPanel(const PlatformMessage& message, PlatformAlertStyle style, short first, short second) {
    PlatformAlert alert;
    alert.AddButton(ButtonTitle(first));
    if (second) {
        alert.AddButton(ButtonTitle(second));
        alert.SetButtonKeyEquivalent(0, "\r");
        alert.SetButtonKeyEquivalent(1, "\x1b");
    }
    alert.SetMessageText(PlatformMacRomanToUTF8(message.text));
    alert.SetAlertStyle(style);
    return alert.RunModal() == kPlatformAlertFirstButtonReturn;
}

} // namespace

void CPAlertPanelInteraction::Alert(const PlatformMessage& m) {
    RunPanel(m, PlatformAlertStyle::Warning, kOKIndex, 0);
}

void CPAlertPanelInteraction::Warning(const PlatformMessage& m) {
    RunPanel(m, PlatformAlertStyle::Warning, kOKIndex, 0);
}

void CPAlertPanelInteraction::Message(const PlatformMessage& m) {
    RunPanel(m, PlatformAlertStyle::Informational, kOKIndex, 0);
}

bool CPAlertPanelInteraction::YesNo(const PlatformMessage& m) {
    return RunPanel(m, PlatformAlertStyle::Informational, kYesIndex, kNoIndex);
}

bool CPAlertPanelInteraction::Confirm(const PlatformMessage& m) {
    return RunPanel(m, PlatformAlertStyle::Informational, kOKIndex, kCancelIndex);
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

void CPRunReportingFailure(short listId, short index, const std::function<void()>& work) {
    try {
        work();
    } catch (const CPException& e) {
        if (e.GetError() != 0) CPErrorDialog(e.GetError(), listId, index);
        throw CPException(short(0));
    } catch (short code) {
        if (code != 0) CPErrorDialog(code, listId, index);
        throw CPException(short(0));
    } catch (...) {
        CPAlertDialog(listId, index);
        throw CPException(short(0));
    }
}
