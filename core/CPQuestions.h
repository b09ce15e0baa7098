// Everything the engine asks the person at the keyboard: alerts, yes/no questions and
// confirmations, text, password and number prompts, file requests and choice lists.
// The engine calls the functions below, which build the texts and hand them to the
// installed CPQuestions: the window floors install the dialogs at start-up, tests
// install their own. With nothing installed nobody is asked: every question answers
// no or cancel, and a line in the log says what could not be asked.
#pragma once

#include "platform/Files.h"
#include "platform/GrafPort.h"
#include "platform/PlatformTypes.h"
#include "platform/UserInteraction.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CPResourceSet;

// The progress of long work as the person sees it: a message above a bar.
class CPProgress {
public:
    virtual ~CPProgress() = default;
    // Shows the window once its delay has passed; true when it is shown.
    virtual bool ShowIfTime() = 0;
    // Turns the busy cursor one step.
    virtual void NextCursor() = 0;
    virtual void SetMessage(const unsigned char* text) = 0;
    virtual void SetMessage(short listId, short index) = 0;
    // The part of the bar that percentages map to from now on, within 0..100.
    virtual void SetLimits(short low, short high) = 0;
    // Percent of the current part.
    virtual void SetValue(short percent) = 0;
    // The value the bar shows.
    virtual short GetValue() = 0;
};

// Each call answers as nobody would (no, cancel, nothing chosen) and logs that nobody
// was asked; the dialogs and the tests override what they answer.
class CPQuestions {
public:
    virtual ~CPQuestions() = default;
    // Texts come finished: the string list and item they came from (0, 0 for a text
    // built by the program) and the words shown, Mac Roman.
    // An alert with one OK button (stop icon); Warning the same with the caution icon.
    virtual void Alert(const PlatformMessage& message);
    virtual void Warning(const PlatformMessage& message);
    // An informational message with one OK button.
    virtual void Message(const PlatformMessage& message);
    // true for yes; Confirm: true for OK.
    virtual bool YesNo(const PlatformMessage& message);
    virtual bool Confirm(const PlatformMessage& message);
    // One line of text: text holds the initial value and receives the answer.
    virtual bool AskText(const PlatformMessage& prompt, std::string& text);
    virtual bool AskPassword(const PlatformMessage& prompt, std::string& password);
    // A whole number within min..max; value holds the initial value and receives the answer.
    virtual bool AskNumber(const PlatformMessage& prompt, int32_t& value, int32_t min, int32_t max);
    // The file requests: a file to read, a folder, a file to write (and whether it
    // replaces one). false when cancelled; chosen is then left alone.
    virtual bool OpenFile(const PlatformFileRequest& request, FSSpec& chosen);
    virtual bool ChooseFolder(const PlatformFileRequest& request, FSSpec& chosen);
    virtual bool SaveFile(const PlatformFileRequest& request, FSSpec& chosen, bool& replacing);
    // One row of a list of texts (Mac Roman) under prompt; row holds the first choice
    // (-1 for none) and receives the answer. where, when given, is the list's position.
    virtual bool ChooseRow(const unsigned char* prompt, const std::vector<std::string>& rows, short& row,
                           PlatformPoint* where);
    // Records of a set: one (id 0 for the row of no record, withNone), in a list that
    // adds, modifies, duplicates and deletes records when editable; several; or the set
    // only shown. position is where the list opens and receives where it was left.
    virtual bool ChooseRecord(const unsigned char* title, CPResourceSet& set, short& id, bool withNone,
                              bool editable, PlatformPoint& position);
    virtual bool ChooseRecords(const unsigned char* title, CPResourceSet& set, std::vector<short>& ids,
                               bool withNone, PlatformPoint& position);
    virtual void ShowRecords(const unsigned char* title, CPResourceSet& set, PlatformPoint& position);
    // The progress of work that starts now: message above the bar, value its first
    // percent; delay 0 shows it at once, a positive number of seconds once that much
    // time has passed, a negative one never. By default nothing is shown.
    virtual std::unique_ptr<CPProgress> BeginProgress(const unsigned char* message, short value, short delay);
};

// The installed questions (gCoreHooks.questions, core/CPCoreHooks.h), or the ones that
// answer for nobody.
CPQuestions& CPAsk();

// Installs questions for the life of a scope, and puts back the previous ones.
class CPScopedQuestions {
public:
    explicit CPScopedQuestions(CPQuestions* questions);
    ~CPScopedQuestions();
    CPScopedQuestions(const CPScopedQuestions&) = delete;
    CPScopedQuestions& operator=(const CPScopedQuestions&) = delete;

private:
    CPQuestions* mPrevious;
};

// ---- alerts and questions

enum { kCPErrorDialogStrings = 261, kCPErrorPrefixIndex = 3, kCPErrorMiddleIndex = 4 };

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
// A length-prefixed text as a message for the user interaction, under the list and
// index that name it.
PlatformMessage CPTextMessage(short listId, short index, const unsigned char* text);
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

// ---- file requests

// A file to open: only files whose type is one of typeCount types (every file for a
// count of -1), not an open one when hideOpenFiles, never the excluded file. The
// dialog opens in the folder of startLocation when given. A title loses one trailing
// colon, then one trailing space. false when the user cancels or the dialog fails;
// chosen is then left as it was. parentWindow is kept for callers.
bool CPStandardOpenFile(const unsigned char* title, const FSSpec* startLocation, const uint32_t* types,
                        short typeCount, bool hideOpenFiles, const FSSpec* excluded, FSSpec* chosen,
                        void* parentWindow = nullptr);
// The same for a file in general.
bool CPStandardChooseFile(const unsigned char* title, const FSSpec* startLocation, const uint32_t* types,
                          short typeCount, bool hideOpenFiles, const FSSpec* excluded, FSSpec* chosen,
                          void* parentWindow = nullptr);
// A folder.
bool CPStandardChooseFolder(const unsigned char* title, FSSpec* folder, void* parentWindow = nullptr);

// The folder and name of a file to write, defaultName offered, and whether it replaces
// an existing file. creator is kept for callers. false when cancelled.
bool CPStandardSaveFile(const unsigned char* title, const unsigned char* defaultName,
                        const FSSpec* startLocation, uint32_t creator, FSSpec* chosen, bool* replacing,
                        void* parentWindow = nullptr);

// The title a dialog shows for a caller's title: one trailing colon, then one trailing
// space, taken off ("Enregistrer sous :" shows "Enregistrer sous").
std::string CPFileDialogTitle(const unsigned char* title);

// ---- choice lists

// A list of texts to choose one from, rows added one by one.
class CPRowChooser {
public:
    explicit CPRowChooser(const unsigned char* prompt);

    // A row at the end of the list.
    void AddStringRow(const unsigned char* text);
    short GetRowsCount() const { return short(mRows.size()); }
    // *row holds the first choice (-1 for none) and receives the row chosen; where,
    // when given, is the list's position. false when cancelled.
    bool ChooseOneItem(short* row, PlatformPoint* where);

private:
    std::string mPrompt;  // length-prefixed
    std::vector<std::string> mRows;
};

// The saved position of the record chooser, shared by every set.
extern PlatformPoint gResourceSetDialogPos;

// One record, chosen in a plain list; id holds the first choice and receives the answer.
// false when cancelled.
bool CPChooseResource(const unsigned char* title, CPResourceSet* set, short& id, bool withNone,
                      PlatformPoint& position);
// The same in a list whose buttons add, modify, duplicate and delete records.
bool CPChooseAndEditResource(const unsigned char* title, CPResourceSet* set, short& id, bool withNone,
                             PlatformPoint& position);
// Several records; ids holds the first choice and receives the answer, unchanged when cancelled.
bool CPChooseResources(const unsigned char* title, CPResourceSet* set, std::vector<short>& ids, bool withNone,
                       PlatformPoint& position);
// The records of the set, shown in a plain list; the answer is ignored.
void CPDisplayResources(const unsigned char* title, CPResourceSet* set, PlatformPoint& position);

// The progress window of long work, for the life of a scope: the message from a string
// list or as a length-prefixed text, the first value in percent, and the delay before
// it shows (see CPQuestions::BeginProgress).
class CPProgressDial : public CPProgress {
public:
    CPProgressDial(short listId, short index, short value, short delay);
    CPProgressDial(const unsigned char* message, short value, short delay);

    bool ShowIfTime() override { return mShown->ShowIfTime(); }
    void NextCursor() override { mShown->NextCursor(); }
    void SetMessage(const unsigned char* text) override { mShown->SetMessage(text); }
    void SetMessage(short listId, short index) override { mShown->SetMessage(listId, index); }
    void SetLimits(short low, short high) override { mShown->SetLimits(low, high); }
    void SetValue(short percent) override { mShown->SetValue(percent); }
    short GetValue() override { return mShown->GetValue(); }

private:
    std::unique_ptr<CPProgress> mShown;
};
