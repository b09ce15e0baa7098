// The modal alerts, questions and progress dialog the core and the documents use.
// They go through the platform's user-interaction interface.
#pragma once

#include <functional>

#include "platform/PlatformTypes.h"
#include "platform/UserInteraction.h"
#include "ui/CPDialDialog.h"

// Alert with the text of item index of string list listId.
void CPAlertDialog(short listId, short index);
// Warning with one OK button and the given length-prefixed text.
void CPAlertDialog(const unsigned char* text);
// Error report: 261/3, the code in decimal, 261/4, then the text; a space just
// before the last character becomes a no-break space so the last word never stands alone.
void CPErrorDialog(short code, const unsigned char* text);
void CPErrorDialog(short code, short listId, short index);
// Runs work; a failure is shown with the text (listId, index), with its code when it has
// one, and thrown again as a silent CPException(0) so that callers stop without a second
// message.
void CPRunReportingFailure(short listId, short index, const std::function<void()>& work);
// One line of text under the prompt (list, index); text is the initial value and the answer.
bool CPAskDialog(short listId, short index, unsigned char* text);
// The same with the prompt's ^1 replaced by value.
bool CPAskDialog(short listId, short index, const unsigned char* value, unsigned char* text);
// The same under a prompt given as text.
bool CPAskDialog(const unsigned char* prompt, unsigned char* text);
// A password typed unseen (at most 255 characters); password only receives the answer.
bool CPAskPasswordDialog(const unsigned char* prompt, unsigned char* password);
bool CPAskPasswordDialog(short listId, short index, unsigned char* password);
// A whole number; value holds the initial value and receives the answer.
bool CPAskLongDialog(const unsigned char* prompt, int32_t& value);
bool CPAskLongDialog(short listId, short index, int32_t& value);
// A whole number within min..max: OK does not end the dialog on a number outside them.
bool CPAskMinMaxLongDialog(const unsigned char* prompt, int32_t& value, int32_t min, int32_t max);
bool CPAskMinMaxLongDialog(short listId, short index, int32_t& value, int32_t min, int32_t max);
// The text of a string list's item as a message for the user interaction, "^1" replaced
// by p1 (when given).
PlatformMessage CPListMessage(short listId, short index, const unsigned char* p1 = nullptr);
// A yes/no question; true for yes.
bool CPYesOrNotDialog(short listId, short index);
bool CPYesOrNotDialog(const unsigned char* text);
// An informational message with one OK button.
void CPMessageDialog(short listId, short index);
void CPMessageDialog(const unsigned char* text);
// An OK/Cancel confirmation; true for OK.
bool CPConfirmDialog(short listId, short index);
bool CPConfirmDialog(const unsigned char* text);

// The message and question functions as alert panels of the kit (buttons from string
// list 257: yes and no answer Return and Escape, so do OK and Cancel), and the input
// prompts as modal prompt panels (the prompt broken into lines of 44 characters, OK
// and Cancel from list 257); the page-setup and print requests as the program's own
// dialogs.
class CPAlertPanelInteraction : public PlatformHeadlessInteraction {
public:
    bool PageSetupDialog(PlatformPageSetupChoice& choice) override;
    bool PrintDialog(int totalPages, const std::vector<std::string>& printers, PlatformPrintChoice& choice) override;
    bool AskText(const PlatformMessage& prompt, std::string& text) override;
    bool AskPassword(const PlatformMessage& prompt, std::string& password) override;
    bool AskNumber(const PlatformMessage& prompt, int32_t& value, int32_t min, int32_t max) override;
    void Alert(const PlatformMessage& message) override;
    void Warning(const PlatformMessage& message) override;
    void Message(const PlatformMessage& message) override;
    bool YesNo(const PlatformMessage& message) override;
    bool Confirm(const PlatformMessage& message) override;
};

enum { kCPErrorDialogStrings = 261, kCPErrorPrefixIndex = 3, kCPErrorMiddleIndex = 4 };
