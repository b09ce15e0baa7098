// Everything that asks the user something goes through one interface, until the
// windowing layer exists. The headless default gives documented answers; the
// scripted one (tests) answers from a queue and records every request.
#pragma once

#include "platform/Files.h"
#include "platform/PlatformTypes.h"

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the user is shown: the string list and item the text came from (0, 0 for a
// text built by the program) and the final text with its placeholders filled, Mac Roman.
struct PlatformMessage {
    int16_t listId = 0;
    int16_t index = 0;
    std::string text;
};

enum class PlatformRequestKind { Alert, Warning, YesNo, AskText, Password, ProgressBegin, ProgressValue,
                                 ProgressMessage, ProgressEnd, ChooseFile, SaveFile, AskNumber, ChooseFolder,
                                 PageSetup, Print, ChooseRows };

// What a file dialog shows: its title, where it opens, and which items it lists.
struct PlatformFileRequest {
    PlatformMessage title;
    const FSSpec* startLocation = nullptr;  // its folder is where the dialog opens
    bool allTypes = true;                   // every file, else only those of the types below
    std::vector<uint32_t> types;
    bool hideOpenFiles = false;             // files open here for writing are not listed
    const FSSpec* excluded = nullptr;       // a file never listed
    std::string defaultName;                // save dialogs: the name offered (Mac Roman)
    // Whether the dialog lists an item (folders are always listed).
    bool Shows(const FSSpec& item) const;
};

// A choice list: the prompt (its window title), the rows (Mac Roman) and whether
// several rows may be chosen. Rows count from 0, so equal texts stay apart.
struct PlatformChoiceRequest {
    PlatformMessage prompt;
    std::vector<std::string> rows;
    bool multiple = false;
};
// Chosen and Cancelled: the interaction answered; InDialog: the user answers in the
// program's own choice dialog.
enum class PlatformChoiceAnswer { Chosen, Cancelled, InDialog };

// The answers of the page-setup and print dialogs.
struct PlatformPageSetupChoice {
    std::string paper;         // one of the papers offered
    uint16_t orientation = 1;  // 1 portrait, 2 landscape, 3 and 4 reversed
    uint16_t scale = 100;      // percent
};
struct PlatformPrintChoice {
    std::string printer;   // one of the printers offered, or
    std::string pdfPath;   // a PDF file to write (full path)
    uint32_t firstPage = 1, lastPage = 0xFFFFFFFF;  // 0xFFFFFFFF: to the end
    uint16_t copies = 1;
};

class PlatformUserInteraction {
public:
    virtual ~PlatformUserInteraction() = default;
    // A modal alert with one OK button (stop icon); Warning is the same with the caution icon.
    virtual void Alert(const PlatformMessage& message) = 0;
    virtual void Warning(const PlatformMessage& message) = 0;
    // true for yes.
    virtual bool YesNo(const PlatformMessage& message) = 0;
    // An informational message with one OK button, and an OK/Cancel confirmation (true
    // for OK); by default the same as Alert and YesNo.
    virtual void Message(const PlatformMessage& message) { Alert(message); }
    virtual bool Confirm(const PlatformMessage& message) { return YesNo(message); }
    // One line of text under a prompt; text holds the initial value and receives the answer.
    virtual bool AskText(const PlatformMessage& prompt, std::string& text) = 0;
    // A password: false when cancelled.
    virtual bool AskPassword(const PlatformMessage& prompt, std::string& password) = 0;
    // A whole number within min..max; value holds the initial value and receives the
    // answer. false when cancelled (by default: cancelled).
    virtual bool AskNumber(const PlatformMessage& prompt, int32_t& value, int32_t min, int32_t max);
    // Progress of a long operation: percent from 0 to 100.
    virtual void ProgressBegin(const PlatformMessage& title) = 0;
    virtual void ProgressValue(int percent) = 0;
    virtual void ProgressMessage(const PlatformMessage& message) = 0;
    virtual void ProgressEnd() = 0;
    // The choose-file dialog: a file of one of the types (any file when types is
    // empty), starting in defaultLocation when given. false when cancelled.
    virtual bool ChooseFile(const PlatformMessage& prompt, const FSSpec* defaultLocation,
                            const std::vector<uint32_t>& types, FSSpec& chosen);
    // The save-file dialog: the folder and name to write (defaultName, Mac Roman, is
    // offered) and whether an existing file is being replaced. false when cancelled.
    virtual bool SaveFile(const PlatformMessage& prompt, const std::string& defaultName,
                          const FSSpec* defaultLocation, FSSpec& chosen, bool& replacing);
    // The full forms of the file dialogs, with what they list. By default the file
    // dialogs are the two above (a chosen file the request would not list is refused)
    // and the folder dialog cancels.
    virtual bool OpenFileDialog(const PlatformFileRequest& request, FSSpec& chosen);
    virtual bool ChooseFolderDialog(const PlatformFileRequest& request, FSSpec& chosen);
    virtual bool SaveFileDialog(const PlatformFileRequest& request, FSSpec& chosen, bool& replacing);
    // The page-setup and print dialogs: choice holds the current values and receives
    // the answer; false when cancelled (by default: cancelled, nothing is printed).
    virtual bool PageSetupDialog(PlatformPageSetupChoice& choice);
    virtual bool PrintDialog(int totalPages, const std::vector<std::string>& printers, PlatformPrintChoice& choice);
    // A choice list: rows holds the rows selected at first and receives the chosen
    // ones. By default the choice dialog asks the user.
    virtual PlatformChoiceAnswer ChooseRows(const PlatformChoiceRequest& request, std::vector<int16_t>& rows);
};

// Headless answers: alerts and warnings are written to standard error (UTF-8);
// yes/no answers no; text, password, file prompts and choice lists are cancelled;
// progress is silent.
class PlatformHeadlessInteraction : public PlatformUserInteraction {
public:
    void Alert(const PlatformMessage& message) override;
    void Warning(const PlatformMessage& message) override;
    bool YesNo(const PlatformMessage& message) override;
    bool AskText(const PlatformMessage& prompt, std::string& text) override;
    bool AskPassword(const PlatformMessage& prompt, std::string& password) override;
    void ProgressBegin(const PlatformMessage&) override {}
    void ProgressValue(int) override {}
    void ProgressMessage(const PlatformMessage&) override {}
    void ProgressEnd() override {}
    bool ChooseFile(const PlatformMessage& prompt, const FSSpec* defaultLocation,
                    const std::vector<uint32_t>& types, FSSpec& chosen) override;
    bool SaveFile(const PlatformMessage& prompt, const std::string& defaultName, const FSSpec* defaultLocation,
                  FSSpec& chosen, bool& replacing) override;
    PlatformChoiceAnswer ChooseRows(const PlatformChoiceRequest&, std::vector<int16_t>&) override {
        return PlatformChoiceAnswer::Cancelled;
    }
};

// Records every request; answers yes/no and prompts from queues (an empty queue
// answers like the headless default: no, cancel).
class PlatformScriptedInteraction : public PlatformUserInteraction {
public:
    struct Request {
        Request(PlatformRequestKind k, PlatformMessage m = {}, int v = 0) : kind(k), message(std::move(m)), value(v) {}
        PlatformRequestKind kind;
        PlatformMessage message;
        int value = 0;  // progress percent; the page count a print dialog was shown
        // What the file, print and page-setup dialogs answered (UTF-8): the path chosen,
        // the destination with its pages and copies, the paper; "annulé" when cancelled.
        std::string answer;
    };
    std::vector<Request> requests;
    std::deque<bool> yesNoAnswers;
    std::deque<std::optional<std::string>> textAnswers;      // nullopt cancels
    std::deque<std::optional<std::string>> passwordAnswers;  // nullopt cancels
    // Texts typed into number prompts, each followed by OK: one that is no number
    // within the bounds is refused and the next is taken; nullopt cancels.
    std::deque<std::optional<std::string>> numberAnswers;
    // Files chosen in the choose-file and save-file dialogs; nullopt cancels. A saved
    // file replaces one when it exists.
    std::deque<std::optional<FSSpec>> chooseFileAnswers;
    std::deque<std::optional<FSSpec>> saveFileAnswers;
    std::deque<std::optional<FSSpec>> chooseFolderAnswers;
    // The page-setup and print dialogs' answers; nullopt cancels.
    std::deque<std::optional<PlatformPageSetupChoice>> pageSetupAnswers;
    std::deque<std::optional<PlatformPrintChoice>> printAnswers;
    // Rows chosen in choice lists; nullopt cancels. Rows past the list, or several
    // where one is chosen, choose nothing. With no answer queued the choice dialog
    // asks when a window server takes input, else the list is cancelled.
    std::deque<std::optional<std::vector<int16_t>>> chooseAnswers;
    std::vector<PlatformChoiceRequest> choiceRequests;
    // The last file dialog's request, and the folder it opened in ("" when none was given).
    std::vector<uint32_t> lastFileTypes;
    std::string lastStartFolder;

    void Alert(const PlatformMessage& message) override;
    void Warning(const PlatformMessage& message) override;
    bool YesNo(const PlatformMessage& message) override;
    bool AskText(const PlatformMessage& prompt, std::string& text) override;
    bool AskPassword(const PlatformMessage& prompt, std::string& password) override;
    bool AskNumber(const PlatformMessage& prompt, int32_t& value, int32_t min, int32_t max) override;
    void ProgressBegin(const PlatformMessage& title) override;
    void ProgressValue(int percent) override;
    void ProgressMessage(const PlatformMessage& message) override;
    void ProgressEnd() override;
    bool ChooseFile(const PlatformMessage& prompt, const FSSpec* defaultLocation,
                    const std::vector<uint32_t>& types, FSSpec& chosen) override;
    bool SaveFile(const PlatformMessage& prompt, const std::string& defaultName, const FSSpec* defaultLocation,
                  FSSpec& chosen, bool& replacing) override;
    bool ChooseFolderDialog(const PlatformFileRequest& request, FSSpec& chosen) override;
    bool PageSetupDialog(PlatformPageSetupChoice& choice) override;
    bool PrintDialog(int totalPages, const std::vector<std::string>& printers, PlatformPrintChoice& choice) override;
    PlatformChoiceAnswer ChooseRows(const PlatformChoiceRequest& request, std::vector<int16_t>& rows) override;

    // Requests of one kind, in order.
    std::vector<Request> Of(PlatformRequestKind kind) const;
};

// A request kind's name in dumps ("alert", "save", "print", …).
const char* PlatformRequestKindName(PlatformRequestKind kind);

// The number a prompt's text makes: an optional minus sign then decimal digits, within
// min..max; null for anything else.
std::optional<int32_t> PlatformParseNumber(std::string_view text, int32_t min, int32_t max);

PlatformUserInteraction& PlatformUI();
// Installs an interaction (not owned); null goes back to the headless one.
void PlatformSetUI(PlatformUserInteraction* ui);

// Installs a scripted interaction for the life of a scope.
class PlatformScopedUI {
public:
    explicit PlatformScopedUI(PlatformUserInteraction& ui);
    ~PlatformScopedUI();
    PlatformScopedUI(const PlatformScopedUI&) = delete;
    PlatformScopedUI& operator=(const PlatformScopedUI&) = delete;

private:
    PlatformUserInteraction* mPrevious;
};
