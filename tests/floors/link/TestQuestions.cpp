// The question functions of ui/CPDialogs.h, defined here for the programs that do not
// link the user interface: each notes what it was asked and answers no.
#include "tests/floors/link/TestQuestions.h"

#include "ui/CPDialogs.h"

namespace {

std::vector<std::string> gAsked;

std::string Text(const unsigned char* text) {
    return text ? std::string(reinterpret_cast<const char*>(text + 1), text[0]) : std::string();
}

void Note(const char* what, short listId, short index) {
    TestQuestionsAsked().push_back(std::string(what) + " " + std::to_string(listId) + "/" + std::to_string(index));
}

void Note(const char* what, const unsigned char* text) {
    TestQuestionsAsked().push_back(std::string(what) + " " + Text(text));
}

} // namespace

std::vector<std::string>& TestQuestionsAsked() {
    return gAsked;
}

void CPAlertDialog(short listId, short index) { Note("alert", listId, index); }
void CPAlertDialog(const unsigned char* text) { Note("alert", text); }
void CPErrorDialog(short code, const unsigned char* text) { Note(("error " + std::to_string(code)).c_str(), text); }
void CPErrorDialog(short code, short listId, short index) {
    Note(("error " + std::to_string(code)).c_str(), listId, index);
}
void CPRunReportingFailure(short listId, short index, const std::function<void()>& work) {
    try {
        work();
    } catch (...) {
        // The failure is reported as the dialog would, then passed on.
        Note("failure", listId, index);
        throw;
    }
}
bool CPAskDialog(short listId, short index, unsigned char*) { return Note("ask", listId, index), false; }
bool CPAskDialog(short listId, short index, const unsigned char*, unsigned char*) {
    return Note("ask", listId, index), false;
}
bool CPAskDialog(const unsigned char* prompt, unsigned char*) { return Note("ask", prompt), false; }
bool CPYesOrNotDialog(short listId, short index) { return Note("yes-no", listId, index), false; }
bool CPYesOrNotDialog(const unsigned char* text) { return Note("yes-no", text), false; }
bool CPConfirmDialog(short listId, short index) { return Note("confirm", listId, index), false; }
bool CPConfirmDialog(const unsigned char* text) { return Note("confirm", text), false; }
void CPMessageDialog(short listId, short index) { Note("message", listId, index); }
void CPMessageDialog(const unsigned char* text) { Note("message", text); }
