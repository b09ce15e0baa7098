#include "core/CPQuestions.h"

#include "core/CPException.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "platform/System.h"
#include "platform/UserInteraction.h"
#include "tests/support/MemoryResourceStorage.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kType = CPFourCC("CATE");

std::string Text(const unsigned char* p) {
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

short Add(CPResourceSet& set, const char* name) {
    const short id = set.GetUniqueID();
    int32_t value = 0;
    set.AddResource(id, CPString(name), &value, sizeof value, nullptr);
    return id;
}

// Answers from fixed values and keeps what it was asked.
class AnsweringQuestions : public CPQuestions {
public:
    std::vector<PlatformMessage> alerts, prompts;
    std::vector<std::string> initialTexts, titles;
    std::string textAnswer;
    short recordAnswer = 0;
    short firstRecord = -1;
    FSSpec fileAnswer;
    std::vector<std::string> progress;

    void Alert(const PlatformMessage& m) override { alerts.push_back(m); }
    bool AskText(const PlatformMessage& m, std::string& text) override {
        prompts.push_back(m);
        initialTexts.push_back(text);
        text = textAnswer;
        return true;
    }
    bool ChooseRecord(const unsigned char* title, CPResourceSet&, short& id, bool, bool,
                      PlatformPoint&) override {
        titles.push_back(Text(title));
        firstRecord = id;
        id = recordAnswer;
        return true;
    }
    bool OpenFile(const PlatformFileRequest& request, FSSpec& chosen) override {
        titles.push_back(request.title.text);
        chosen = fileAnswer;
        return true;
    }
    std::unique_ptr<CPProgress> BeginProgress(const unsigned char* message, short value, short delay) override {
        progress.push_back(Text(message));
        return CPQuestions::BeginProgress(message, value, delay);
    }
};

// Log lines, caught for the life of a scope.
struct CaughtLog {
    std::vector<std::string> lines;
    CaughtLog() {
        PlatformSetLogSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~CaughtLog() { PlatformSetLogSink({}); }
};

} // namespace

TEST(CPQuestions, EngineQuestionsReachTheInstalledOnesWithTheirTextsAndTakeTheirAnswers) {
    MemoryResourceStorage store;
    CPResourceSet set(store, kType, 4);
    const short a = Add(set, "Alpha"), b = Add(set, "Beta");
    AnsweringQuestions questions;
    CPScopedQuestions scope(&questions);

    // Renaming asks 269/6 with the current name, and takes the name typed.
    questions.textAnswer = "Gamma";
    Str255 name = {};
    set.GetResourceName(b, name);
    ASSERT_TRUE(set.RenameResource(b, name));
    ASSERT_EQ(questions.prompts.size(), 1u);
    EXPECT_EQ(questions.prompts[0].listId, 269);
    EXPECT_EQ(questions.prompts[0].index, 6);
    EXPECT_EQ(questions.prompts[0].text, Text(CPString(short(269), short(6))));
    EXPECT_EQ(questions.initialTexts[0], "Beta");
    Str255 renamed = {};
    set.GetResourceName(b, renamed);
    EXPECT_EQ(Text(renamed), "Gamma");

    // The record chooser gets the title and the first choice; the record answered is the one kept.
    questions.recordAnswer = b;
    short id = a;
    EXPECT_TRUE(set.ChooseResource(CPString("Choisir"), id, false));
    EXPECT_EQ(questions.firstRecord, a);
    EXPECT_EQ(id, b);

    // A file request shows the title without its trailing colon and space.
    questions.fileAnswer.name[0] = 1;
    questions.fileAnswer.name[1] = 'f';
    FSSpec chosen;
    EXPECT_TRUE(CPStandardChooseFile(CPString("Ouvrir :"), nullptr, nullptr, -1, false, nullptr, &chosen));
    EXPECT_EQ(Text(chosen.name), "f");
    EXPECT_EQ(questions.titles, (std::vector<std::string>{"Choisir", "Ouvrir"}));

    // A failure is reported as 261/3, its code, 261/4 and the caller's text, then stops the caller silently.
    try {
        CPRunReportingFailure(269, 6, [] { throw short(-34); });
        ADD_FAILURE() << "the failure went through";
    } catch (const CPException& e) {
        EXPECT_EQ(e.GetError(), 0);
    }
    ASSERT_EQ(questions.alerts.size(), 1u);
    EXPECT_EQ(questions.alerts[0].listId, kCPErrorDialogStrings);
    const std::string said = questions.alerts[0].text;
    const std::string prefix = Text(CPString(short(261), short(3))) + "-34" + Text(CPString(short(261), short(4)));
    EXPECT_EQ(said.substr(0, prefix.size()), prefix);

    // Progress is the installed one's.
    {
        CPProgressDial dial(CPString("Export"), 0, 0);
        dial.SetValue(50);
        EXPECT_EQ(dial.GetValue(), 50);
    }
    EXPECT_EQ(questions.progress, (std::vector<std::string>{"Export"}));
}

TEST(CPQuestions, WithNobodyToAskEveryQuestionTakesTheSafeAnswerAndIsLogged) {
    MemoryResourceStorage store;
    CPResourceSet set(store, kType, 4);
    const short a = Add(set, "Alpha");
    CPScopedQuestions nobody(nullptr);
    // Even a user interaction ready to say yes to everything is not asked.
    PlatformScriptedInteraction ui;
    ui.yesNoAnswers = {true, true};
    ui.textAnswers = {std::string("Gamma"), std::string("Gamma")};
    ui.passwordAnswers = {std::string("secret")};
    ui.numberAnswers = {std::string("12")};
    ui.chooseAnswers = {std::vector<int16_t>{0}, std::vector<int16_t>{0}};
    PlatformScopedUI scope(ui);
    CaughtLog log;

    Str255 name = {};
    set.GetResourceName(a, name);
    short id = a;
    std::vector<short> ids{a};
    Str255 password = {};
    int32_t number = 7;
    FSSpec file;
    file.name[0] = 1;
    file.name[1] = 'x';
    bool replacing = false;
    CPRowChooser rows(CPString("Choix"));
    rows.AddStringRow(CPString("Un"));
    short row = 0;
    struct Case {
        const char* what;
        std::function<bool()> ask;
    };
    const std::vector<Case> cases = {
        {"rename", [&] { return set.RenameResource(a, name); }},
        {"choose a record", [&] { return set.ChooseResource(CPString("Choisir"), id, true); }},
        {"choose records", [&] { return CPChooseResources(CPString("Choisir"), &set, ids, false, gResourceSetDialogPos); }},
        {"yes or no", [] { return CPYesOrNotDialog(CPString("Supprimer ?")); }},
        {"confirm", [] { return CPConfirmDialog(CPString("Continuer ?")); }},
        {"text", [&] { return CPAskDialog(CPString("Nom"), name); }},
        {"password", [&] { return CPAskPasswordDialog(CPString("Mot de passe"), password); }},
        {"number", [&] { return CPAskLongDialog(CPString("Nombre"), number); }},
        {"open", [&] { return CPStandardOpenFile(CPString("Ouvrir"), nullptr, nullptr, -1, false, nullptr, &file); }},
        {"folder", [&] { return CPStandardChooseFolder(CPString("Dossier"), &file); }},
        {"save", [&] {
             return CPStandardSaveFile(CPString("Enregistrer"), CPString("b"), nullptr, 0, &file, &replacing);
         }},
        {"row", [&] { return rows.ChooseOneItem(&row, nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t logged = log.lines.size();
        EXPECT_FALSE(c.ask());
        ASSERT_EQ(log.lines.size(), logged + 1);
        EXPECT_NE(log.lines.back().find("nobody to ask"), std::string::npos);
    }
    // Nothing answered was taken.
    EXPECT_EQ(Text(name), "Alpha");
    Str255 kept = {};
    set.GetResourceName(a, kept);
    EXPECT_EQ(Text(kept), "Alpha");
    EXPECT_EQ(id, a);
    EXPECT_EQ(ids, std::vector<short>{a});
    EXPECT_EQ(password[0], 0);
    EXPECT_EQ(number, 7);
    EXPECT_EQ(Text(file.name), "x");
    EXPECT_EQ(row, 0);
    EXPECT_TRUE(ui.requests.empty());

    // An alert is logged with its words.
    CPAlertDialog(CPString("Disque plein"));
    EXPECT_NE(log.lines.back().find("Disque plein"), std::string::npos);
    // Progress nobody sees still keeps its value.
    CPProgressDial dial(CPString("Export"), 0, 0);
    dial.SetValue(40);
    EXPECT_EQ(dial.GetValue(), 40);
}
