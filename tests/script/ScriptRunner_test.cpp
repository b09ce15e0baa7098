// Scripts run in two passes with labels, jumps, tests, variables, inclusions under the
// same id and sub-scripts under new ones; the variables they leave are read back.
#include "script/CPScriptRunner.h"
#include "script/CPScriptReader.h"

#include "core/CPException.h"
#include "core/CPString.h"
#include "platform/UserInteraction.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <map>
#include <string>
#include <vector>

namespace {

// A runner over a folder of scripts; its call-backs are recorded.
struct Runner : CPSimpleScriptRunner {
    explicit Runner(const FSSpec& folder) : CPSimpleScriptRunner(nullptr, CPFileContainer(folder)) {}
    bool CallBack(const std::vector<CPSimpleScriptCallBackParam>& params) override {
        std::string line;
        for (const auto& p : params)
            line += Text(p.name) + "=" + Text(p.value) + ";";
        callbacks.push_back(line);
        return CPSimpleScriptRunner::CallBack(params);
    }
    std::string Var(const std::string& name, int32_t index = 0) {
        Str255 value;
        return GetVar(Pascal(name), nullptr, value, index) ? Text(value) : "?";
    }
    int32_t Owner(const std::string& name) {
        Str255 value;
        int32_t owner = -1;
        GetVar(Pascal(name), &owner, value, 0);
        return owner;
    }
    std::vector<std::string> callbacks;
};

// Lines are written with "|" for TAB, "/" for CR and "#" for a slash, so the cases
// stay readable.
std::string Lines(std::string text) {
    for (char& c : text)
        c = c == '|' ? '\t' : c == '/' ? '\r' : c == '#' ? '/' : c;
    return text;
}

struct ScriptFolder : HeadlessFixture {
    void SetUp() override {
        HeadlessFixture::SetUp();
        PlatformSetUI(&ui);
    }
    void TearDown() override {
        PlatformSetUI(nullptr);
        HeadlessFixture::TearDown();
    }
    void Run(Runner& runner, const std::string& name, const std::string& text) {
        dir.Write(name, Lines(text));
        runner.ExecuteScript(Pascal(name));
    }
    TempFolder dir;
    PlatformScriptedInteraction ui;
};

} // namespace

TEST_F(ScriptFolder, CommandsLeaveTheirVariables) {
    const struct {
        const char* name;
        const char* script;
        std::map<std::string, std::string> vars; // "?" for none
    } cases[] = {
        {"labels are known before the run", "GOTO|LABEL=end/SET|NAME=x,VALUE=1/LABEL|NAME=end/SET|NAME=y,VALUE=2/",
         {{"x", "?"}, {"y", "2"}}},
        {"the later of two labels wins", "GOTO|LABEL=L/LABEL|NAME=L/SET|NAME=a,VALUE=1/LABEL|NAME=l/SET|NAME=b,VALUE=2/",
         {{"a", "?"}, {"b", "2"}}},
        {"a missing label runs on", "GOTO|LABEL=nowhere/SET|NAME=x,VALUE=1/", {{"x", "1"}}},
        {"a counting loop",
         "SET|NAME=i,VALUE=0/LABEL|NAME=top/SET|NAME=i,VALUE=<i>,INCREMENT=1/"
         "GOTO|LABEL=top,TEST=NOTEQUAL,VALUE1=<i>,VALUE2=5/",
         {{"i", "5"}}},
        {"EQUAL ignores case", "GOTO|TRUE=t,TEST=EQUAL,VALUE1=ABC,VALUE2=abc/SET|NAME=x,VALUE=1/LABEL|NAME=t/",
         {{"x", "?"}}},
        {"an unknown test word is EQUAL", "GOTO|LABEL=t,TEST=notequal,VALUE1=a,VALUE2=b/SET|NAME=x,VALUE=1/LABEL|NAME=t/",
         {{"x", "1"}}},
        {"a failing test goes to FALSE",
         "GOTO|LABEL=t,FALSE=f,TEST=BEGINSWITH,VALUE1=abc,VALUE2=b/LABEL|NAME=t/SET|NAME=t,VALUE=1/LABEL|NAME=f/"
         "SET|NAME=f,VALUE=1/",
         {{"t", "?"}, {"f", "1"}}},
        {"CONTAINS an empty text is false",
         "GOTO|LABEL=t,TEST=CONTAINS,VALUE1=abc/SET|NAME=c,VALUE=1/GOTO|LABEL=u,TEST=DOESNTCONTAIN,VALUE1=abc/"
         "SET|NAME=d,VALUE=1/LABEL|NAME=t/LABEL|NAME=u/",
         {{"c", "1"}, {"d", "?"}}},
        {"ENDSWITH ignores accents", "GOTO|LABEL=t,TEST=ENDSWITH,VALUE1=caf\x8E,VALUE2=FE/SET|NAME=x,VALUE=1/LABEL|NAME=t/",
         {{"x", "?"}}},
        {"DOESNTENDWITH jumps only for another ending",
         "GOTO|LABEL=t,TEST=DOESNTENDWITH,VALUE1=relev\x8E.csv,VALUE2=.CSV/SET|NAME=x,VALUE=1/LABEL|NAME=t/"
         "GOTO|LABEL=u,TEST=DOESNTENDWITH,VALUE1=relev\x8E.csv,VALUE2=.qif/SET|NAME=y,VALUE=1/LABEL|NAME=u/",
         {{"x", "1"}, {"y", "?"}}},
        {"SET transformations",
         "SET|NAME=a,VALUE=abcdef,OFFSETL=2,OFFSETR=2/SET|NAME=b,VALUE=abcdef,OFFSETR=2/"
         "SET|NAME=c,VALUE=abcdef,FROM=cd,TO=e/SET|NAME=d,VALUE=\"1 234,50 EUR\",AS=number/"
         "SET|NAME=e,VALUE=5,INCREMENT=-7/SET|NAME=f,value=low/SET|name=g,VALUE=1/"
         "SET|NAME=h,VALUE=abcdef,LENGTH=3,SHORTEN=1/SET|NAME=i,VALUE=le 05#03#2009.,AS=DATE/"
         "SET|NAME=j,VALUE=abc,SHORTEN=9/SET|NAME=k,VALUE=abc,OFFSET=4/",
         {{"a", "bcde"}, {"b", "abcde"}, {"c", "cde"}, {"d", "1234,50"}, {"e", "-2"}, {"f", "low"}, {"g", "?"},
          {"h", "ab"}, {"i", "05/03/2009"}, {"j", ""}, {"k", ""}}},
        {"indexed variables",
         "SET|NAME=R;2,VALUE=x/SET|NAME=I,VALUE=3/SET|NAME=R;I,VALUE=y/SET|NAME=S;2;3,VALUE=z/"
         "SET|NAME=T;A,VALUE=plain/SET|NAME=U,VALUE=u,INDEX=4/SET|NAME=last,VALUE=<R;LAST>/",
         {{"R;2", "x"}, {"R", ""}, {"R;3", "y"}, {"R;I", "y"}, {"S;4", "z"}, {"S;2;2", "z"}, {"T;A", "plain"},
          {"U;4", "u"}, {"U;LAST", "u"}, {"last", "y"}, {"nothing", "?"}}},
        {"a newer script version ends the run", "SCRIPT|VERS=1.0/SET|NAME=a,VALUE=1/SCRIPT|VERS=2.0/SET|NAME=b,VALUE=1/",
         {{"a", "1"}, {"b", "?"}}},
        {"CALLBACK ends a plain runner", "CALLBACK|A=1/SET|NAME=b,VALUE=1/", {{"b", "?"}}},
        {"BEEP's options are read as a command", "BEEP|NAME=a,VALUE=1/SET|NAME=b,VALUE=2/",
         {{"a", "?"}, {"b", "2"}}},
        {"a script of labels only", "LABEL|NAME=a/LABEL|NAME=b", {{"a", "?"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Runner runner(dir.spec);
        Run(runner, "case", c.script);
        for (const auto& [name, value] : c.vars)
            EXPECT_EQ(runner.Var(name), value) << name;
    }
}

TEST_F(ScriptFolder, IncludesRunUnderTheSameIdAndSubScriptsUnderANewOne) {
    std::filesystem::create_directories(dir.Path("sub"));
    dir.Write("sub/inc", Lines("SET|NAME=fromInclude,VALUE=<who>/"));
    dir.Write("sub/called", Lines("SET|NAME=fromDo,VALUE=<who>/SET|NAME=who,VALUE=changed/"));
    Runner runner(dir.spec);
    Run(runner, "main",
        "SET|NAME=who,VALUE=main/INCLUDE|FOLDER=sub,FILE=inc/DO|FOLDER=sub,SCRIPT=called/SET|NAME=after,VALUE=<who>/");
    EXPECT_EQ(runner.Var("fromInclude"), "main");
    EXPECT_EQ(runner.Var("fromDo"), "main");
    EXPECT_EQ(runner.Var("after"), "changed") << "a sub-script shares the variables";
    EXPECT_EQ(runner.Owner("fromInclude"), 1);
    EXPECT_EQ(runner.Owner("fromDo"), 2);
    EXPECT_EQ(runner.Owner("who"), 1) << "an update keeps the id it was made with";
    EXPECT_EQ(runner.GetScriptCounter(), 2);

    runner.DoReturn(2);
    EXPECT_EQ(runner.Var("fromDo"), "?");
    EXPECT_EQ(runner.Var("fromInclude"), "main");
    runner.DoReturn();
    EXPECT_EQ(runner.Var("who"), "?");

    // An empty name runs nothing; a missing file stops the run with its error.
    Run(runner, "empty", "INCLUDE|FILE=/SET|NAME=x,VALUE=1/");
    EXPECT_EQ(runner.Var("x"), "1");
    try {
        Run(runner, "missing", "INCLUDE|FILE=absent/SET|NAME=y,VALUE=1/");
        ADD_FAILURE() << "no error";
    } catch (const CPException& e) {
        EXPECT_EQ(e.GetError(), kFnfErr);
    }
    EXPECT_EQ(runner.Var("y"), "?");
}

TEST_F(ScriptFolder, ClearErrorsStopBadScripts) {
    const struct {
        const char* name;
        std::string script;
        short code;
        const char* words;
    } cases[] = {
        {"a script that includes itself", "SET|NAME=n,VALUE=<n>,INCREMENT=1/INCLUDE|FILE=case/", kTmfoErr, "32 niveaux"},
        {"an option of more than 255 bytes", "SET|NAME=early,VALUE=1/SET|NAME=x,VALUE=" + std::string(300, 'v') + "/",
         kParamErr, "ligne 2 "},
        {"a command word of more than 255 bytes", "\r\n\r\n" + std::string(256, 'C') + "/", kParamErr, "ligne 3 "},
        {"a folder going up", "DO|FOLDER=..,SCRIPT=x/", kBdNamErr, "\xC7 .. \xC8"},
        {"a folder path", "DO|FOLDER=a#b,SCRIPT=x/", kBdNamErr, "sans s\x8Eparateur"},
        {"a script path", "INCLUDE|FILE=..:x/", kBdNamErr, "simple nom"},
        {"a line of more options than any script needs",
         "SET|NAME=early,VALUE=1/REM|" + [] {
             std::string many;
             for (int i = 0; i <= CPSimpleScriptRunner::kMaxOptionsPerLine; ++i) many += "A=1,";
             return many;
         }() + "/",
         kParamErr, "ligne 2 du script porte plus de 1000 options"},
        {"more labels than any script needs",
         "SET|NAME=early,VALUE=1/" + [] {
             std::string labels;
             for (int i = 0; i <= CPSimpleScriptRunner::kMaxLabels; ++i) labels += "LABEL|NAME=L" + std::to_string(i) + "/";
             return labels;
         }(),
         kParamErr, "ligne 10002, le script d\x8Epasse 10000 \x8Etiquettes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Runner runner(dir.spec);
        try {
            Run(runner, "case", c.script);
            ADD_FAILURE() << "no error";
        } catch (const CPException& e) {
            EXPECT_EQ(e.GetError(), c.code);
            EXPECT_NE(Text(e.GetErrorStr()).find(c.words), std::string::npos) << Text(e.GetErrorStr());
        }
        EXPECT_EQ(runner.Var("early"), "?") << "nothing of a bad script runs";
    }
    Runner runner(dir.spec);
    try {
        Run(runner, "case", "SET|NAME=n,VALUE=<n>,INCREMENT=1/INCLUDE|FILE=case/");
    } catch (const CPException&) {
    }
    EXPECT_EQ(runner.Var("n"), "33") << "32 inclusions ran inside the first run";
}

TEST_F(ScriptFolder, RunsStopAtTheirBoundsWithTheLine) {
    const struct {
        const char* name;
        const char* script;
        const char* words;
        uint32_t waited; // ticks of virtual time spent
        int32_t timeLimit = 0; // milliseconds
    } cases[] = {
        {"a loop that never ends", "SET|NAME=early,VALUE=1/LABEL|NAME=top/GOTO|LABEL=top/",
         "ligne 3, le script a ex\x8E" "cut\x8E 1000000 commandes", 0, 0},
        {"a flood of variables",
         "SET|NAME=i,VALUE=0/LABEL|NAME=top/SET|NAME=i,VALUE=<i>,INCREMENT=1/SET|NAME=v<i>,VALUE=x/GOTO|LABEL=top/",
         "ligne 4, le script d\x8Epasse 50000 variables", 0, 0},
        {"a wait of years", "SET|NAME=early,VALUE=1/WAIT|TIME=2147483647/", "ligne 2, le script attendrait plus de 120 secondes", 0, 0},
        {"waits that add up", "WAIT|TIME=100/WAIT|TIME=20/WAIT|TIME=1/", "ligne 3, le script attendrait", 120 * 60, 0},
        {"a loop past its time", "LABEL|NAME=top/GOTO|LABEL=top/", "le script tourne depuis plus de 0,02 secondes",
         0, 20},
        // Read before it runs: the time runs from the first line.
        {"a long text past its time", nullptr, "le script tourne depuis plus de 0,001 secondes", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Runner runner(dir.spec);
        runner.SetTimeLimit(c.timeLimit);
        const uint32_t start = PlatformEventPump::Shared().Now();
        // From memory: a million steps read from a file would spend the time on the disk.
        CPHandleStream text(true, true);
        std::string lines;
        if (c.script) {
            lines = Lines(c.script);
        } else {
            for (int n = 0; n < 200000; ++n) lines += "REM\r";
            lines += Lines("SET|NAME=ran,VALUE=1/");
        }
        text.WriteData(lines.data(), int32_t(lines.size()));
        text.SetMarker(0, kCPFromStart);
        try {
            runner.ExecuteScript(&text, 1);
            ADD_FAILURE() << "no error";
        } catch (const CPException& e) {
            EXPECT_EQ(e.GetError(), kParamErr);
            EXPECT_NE(Text(e.GetErrorStr()).find(c.words), std::string::npos) << Text(e.GetErrorStr());
        }
        EXPECT_EQ(PlatformEventPump::Shared().Now() - start, c.waited);
        EXPECT_EQ(runner.Var("ran"), "?");
    }

    // The time the application or the user takes is not the script's.
    struct SlowApplication : Runner {
        using Runner::Runner;
        bool CallBack(const std::vector<CPSimpleScriptCallBackParam>&) override {
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            return false;
        }
    } slow(dir.spec);
    slow.SetTimeLimit(50);
    ui.yesNoAnswers = {true};
    Run(slow, "slow", "CALLBACK|A=1/CALLBACK|A=2/YESORNOT|MESSAGE=Encore ?/SET|NAME=done,VALUE=1/");
    EXPECT_EQ(slow.Var("done"), "1");

    // The bounds are the run's: an inclusion's waits count with its caller's, the next
    // run starts afresh, and variables given back make room.
    Runner runner(dir.spec);
    dir.Write("pause", Lines("WAIT|TIME=100/"));
    EXPECT_THROW(Run(runner, "twice", "INCLUDE|FILE=pause/DO|SCRIPT=pause/"), CPException);
    Run(runner, "again", "WAIT|TIME=100/");
    CPHandleStream flood(true, true);
    const std::string lines = Lines("LABEL|NAME=top/SET|NAME=v<i>,VALUE=x/SET|NAME=i,VALUE=<i>,INCREMENT=1/GOTO|LABEL=top/");
    flood.WriteData(lines.data(), int32_t(lines.size()));
    flood.SetMarker(0, kCPFromStart);
    EXPECT_THROW(runner.ExecuteScript(&flood, 7), CPException);
    runner.DoReturn(7);
    Run(runner, "after", "SET|NAME=room,VALUE=1/");
    EXPECT_EQ(runner.Var("room"), "1");
}

TEST_F(ScriptFolder, LinksNeverLeadOutOfTheScriptsFolder) {
    TempFolder outside;
    outside.Write("secret", Lines("SET|NAME=leaked,VALUE=1/"));
    std::filesystem::create_directories(dir.Path("scripts/sub"));
    dir.Write("scripts/sub/own", Lines("SET|NAME=own,VALUE=1/"));
    std::filesystem::create_symlink(outside.Path("secret"), dir.Path("scripts/away"));
    std::filesystem::create_symlink(outside.path, dir.Path("scripts/far"));
    std::filesystem::create_symlink(dir.Path("scripts/sub/own"), dir.Path("scripts/near"));
    std::filesystem::create_symlink(dir.Path("scripts/sub"), dir.Path("scripts/nearby"));
    const struct {
        const char* script;
        bool refused;
    } cases[] = {
        {"INCLUDE|FILE=away/", true},
        {"DO|SCRIPT=away/", true},
        {"DO|FOLDER=far,SCRIPT=secret/", true},
        {"INCLUDE|FILE=near/", false},
        {"DO|FOLDER=nearby,SCRIPT=own/", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        Runner runner(dir.Spec("scripts"));
        dir.Write("scripts/case", Lines(c.script));
        try {
            runner.ExecuteScript(Pascal("case"));
            EXPECT_FALSE(c.refused) << "ran";
            EXPECT_EQ(runner.Var("own"), "1");
        } catch (const CPException& e) {
            EXPECT_TRUE(c.refused) << Text(e.GetErrorStr());
            EXPECT_EQ(e.GetError(), kBdNamErr);
            EXPECT_NE(Text(e.GetErrorStr()).find("hors du dossier"), std::string::npos) << Text(e.GetErrorStr());
        }
        EXPECT_EQ(runner.Var("leaked"), "?");
    }
    // The script the caller names is held to its folder too.
    Runner runner(dir.Spec("scripts"));
    EXPECT_THROW(runner.ExecuteScript(Pascal("away")), CPException);
    EXPECT_EQ(runner.Var("leaked"), "?");
    EXPECT_THROW(CPSimpleScriptRef(dir.Spec("scripts"), Pascal("away")), CPException);
    EXPECT_NO_THROW(CPSimpleScriptRef(dir.Spec("scripts"), Pascal("near")));
}

TEST_F(ScriptFolder, FoldersStartFromSpecialOnesByTheirRawName) {
    Runner runner(dir.spec);
    FSSpec special;
    ASSERT_TRUE(runner.GetSpecialFolder(Pascal("APPFOLDER"), &special));
    EXPECT_FALSE(runner.GetSpecialFolder(Pascal("appfolder"), &special));
    // Through a variable the same word is a plain sub-folder name, here one that does
    // not exist.
    std::filesystem::create_directories(dir.Path("APPFOLDER"));
    dir.Write("APPFOLDER/x", Lines("SET|NAME=local,VALUE=1/"));
    Run(runner, "main", "SET|NAME=f,VALUE=APPFOLDER/DO|FOLDER=<f>,SCRIPT=x/");
    EXPECT_EQ(runner.Var("local"), "1");
}

TEST_F(ScriptFolder, WaitsOnVirtualTime) {
    Runner runner(dir.spec);
    const uint32_t start = PlatformEventPump::Shared().Now();
    Run(runner, "wait", "WAIT|TIME=3/WAIT/WAIT|TIME=-5/SET|NAME=done,VALUE=1/");
    EXPECT_EQ(PlatformEventPump::Shared().Now() - start, 180u);
    EXPECT_EQ(runner.Var("done"), "1");
}

TEST_F(ScriptFolder, QuestionsAreAnsweredByTheDialogs) {
    ui.textAnswers = {std::string("Dupont"), std::nullopt};
    ui.yesNoAnswers = {true, false};
    Runner runner(dir.spec);
    Run(runner, "ask",
        "ASK|MESSAGE=Votre nom ?,VAR=nom,DEFAULT=x,OK=ok,CANCEL=no/SET|NAME=skipped,VALUE=1/LABEL|NAME=ok/"
        "ASK|MESSAGE=Encore ?,VAR=nom2,OK=ok2,CANCEL=no2/LABEL|NAME=ok2/SET|NAME=ok2,VALUE=1/LABEL|NAME=no2/"
        "CONFIRM|MESSAGE=S\xFBr ?,OK=c1/SET|NAME=notConfirmed,VALUE=1/LABEL|NAME=c1/"
        "YESORNOT|MESSAGE=Vraiment ?,CANCEL=n1/SET|NAME=yes,VALUE=1/LABEL|NAME=n1/"
        "ALERT|MESSAGE=Fini/CONFIRM|MESSAGE=/");
    EXPECT_EQ(runner.Var("nom"), "Dupont");
    EXPECT_EQ(runner.Var("skipped"), "?");
    EXPECT_EQ(runner.Var("nom2"), "?") << "a cancelled question stores nothing";
    EXPECT_EQ(runner.Var("ok2"), "?");
    EXPECT_EQ(runner.Var("notConfirmed"), "?");
    EXPECT_EQ(runner.Var("yes"), "?");
    const auto asked = ui.Of(PlatformRequestKind::AskText);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].message.text, "Votre nom ?");
    ASSERT_EQ(ui.Of(PlatformRequestKind::YesNo).size(), 2u) << "an empty question is not asked";
    EXPECT_EQ(ui.Of(PlatformRequestKind::Alert).size() + ui.Of(PlatformRequestKind::Warning).size(), 1u);
}

TEST_F(ScriptFolder, CallBacksGetTheirOptionsInOrder) {
    Runner runner(dir.spec);
    Run(runner, "cb", "SET|NAME=v,VALUE=1,5/CALLBACK|ACTION=DEVISE,COURS=<v>,=skipped,CODE=\"US,D\"/");
    ASSERT_EQ(runner.callbacks.size(), 1u);
    EXPECT_EQ(runner.callbacks[0], "ACTION=DEVISE;COURS=1;CODE=US,D;");
}

TEST(ScriptVariables, LongTextsAreStoredAsArrays) {
    CPFileContainer none;
    CPSimpleScriptRunner runner(nullptr, none);
    const std::string text = std::string(255, 'a') + std::string(255, 'b') + std::string(90, 'c');
    Handle h = PlatformNewHandle(text.size());
    std::memcpy(*h, text.data(), text.size());
    EXPECT_FALSE(runner.SetVarAsArray(1, Pascal("A"), nullptr, 255));
    ASSERT_TRUE(runner.SetVarAsArray(1, Pascal("A"), h, 255));
    Str255 value;
    runner.GetVar(Pascal("A"), nullptr, value, 3);
    EXPECT_EQ(Text(value), std::string(90, 'c'));
    // The end of the text: the last element completed from the one before it.
    ASSERT_TRUE(runner.GetVar(Pascal("A;END"), nullptr, value));
    EXPECT_EQ(Text(value), std::string(91, 'b') + std::string(90, 'c'));
    PlatformSetHandleSize(h, 10);
    runner.SetVarAsArray(1, Pascal("A"), h, 255);
    uint32_t last = 0;
    runner.GetVarLastIndex(Pascal("A"), &last);
    EXPECT_EQ(last, 3u) << "later elements stay";
    std::vector<int32_t> indexes;
    runner.SetVar(1, Pascal("A"), Pascal("plain"));
    ASSERT_TRUE(runner.GetVarIndexes(Pascal("A"), indexes));
    EXPECT_EQ(indexes, (std::vector<int32_t>{0, 1, 2, 3}));
    PlatformDisposeHandle(h);
}

TEST(ScriptVariables, TextsAreEvaluated) {
    CPFileContainer none;
    CPSimpleScriptRunner runner(nullptr, none);
    runner.SetVar(0, Pascal("v"), Pascal("X"));
    const struct {
        const char* text;
        const char* result;
    } cases[] = {
        {"a<v>\"b,<v>\"c", "aXb,<v>c"},
        {"<nope>!", "<nope>!"},
        {"\"q\\zr\"s", "q\\rs"},
        {"<v", "X"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Str255 result;
        EXPECT_EQ(Text(runner.EvaluateVar(Pascal(c.text), result)), c.result);
    }
    Pascal text("[v] [[v] [nope] [v");
    runner.EvaluateStringVars(text, '[', ']');
    EXPECT_EQ(text.str(), "X [X [nope] [v");
}

TEST_F(ScriptFolder, ScriptsRunFromAnArchive) {
    std::filesystem::create_directories(dir.Path("src/sub"));
    dir.Write("src/main", Lines("SET|NAME=who,VALUE=main/INCLUDE|FOLDER=sub,FILE=inc/DO|SCRIPT=absent/"));
    dir.Write("src/sub/inc", Lines("SET|NAME=included,VALUE=<who>/"));
    PlatformScriptedInteraction packing;
    packing.chooseFileAnswers.push_back(dir.Spec("src/main"));
    packing.saveFileAnswers.push_back(dir.Spec("scripts.pack"));
    {
        PlatformScopedUI scope(packing);
        ASSERT_TRUE(CPMakeFilesPack(CPFourCC("PACK"), CPFourCC("ttxt"), Pascal("Scripts")));
    }
    CPFilesPack pack(dir.Spec("scripts.pack"), 64);
    CPSimpleScriptRunner inPack(nullptr, CPFileContainer(&pack, 0));
    inPack.ExecuteScript(Pascal("main"));
    Str255 value;
    ASSERT_TRUE(inPack.GetVar(Pascal("included"), nullptr, value));
    EXPECT_EQ(Text(value), "main");
    EXPECT_EQ(inPack.GetScriptCounter(), 2) << "a name the archive lacks runs as an empty script";
    EXPECT_TRUE(pack.FreeMemory(1)) << "every entry went back to the archive";
}

TEST_F(ScriptFolder, TheLogTracesTheRunAndTheLabelsItMissed) {
    Runner runner(dir.spec);
    CPHandleStream log;
    runner.SetLogStream(&log);
    Run(runner, "trace", "SET|NAME=a,VALUE=1/GOTO|LABEL=nowhere/");
    EXPECT_EQ(std::string(*static_cast<char**>(log), size_t(log.GetLength())),
              "\r\rSCRIPT: SET, NAME=a [a], VALUE=1 [1]\r\rSCRIPT: GOTO, LABEL=nowhere [nowhere]"
              "\rLABEL NOT FOUND: nowhere");
}

// An element name's index is one or two numbers (`A;i` or `A;i;j`); any digits may stand
// there, and a sum outside 1…2^31−1 names no element: the name is then a plain variable.
TEST(ScriptVariables, ElementIndexesAtTheLimitsNameNoElementOutsideTheRange) {
    const std::string many(40, '6');
    const struct {
        std::string name;
        int32_t element; // 0: no element, stored under the whole name
    } cases[] = {
        {"A;1", 1},
        {"A;3;", 3},
        {"A;-1;3", 1},
        {"A;2147483647", INT32_MAX},
        {"A;2147483647;1", INT32_MAX},
        {"A;2147483647;2", 0},
        {"A;2147483646;2147483647", 0},
        {"A;-2147483648;-2147483648", 0},
        {"A;-2147483648", 0},
        {"A;0", 0},
        {"A;;5", 0},
        {"A;-" + many + ";-" + many, 0},
        {"A;" + many + ";" + many, 0},
        {"A;9223372036854775807;9223372036854775807", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CPFileContainer none;
        CPSimpleScriptRunner runner(nullptr, none);
        runner.SetVar(1, Pascal(c.name), Pascal("x"));
        uint32_t last = 0;
        runner.GetVarLastIndex(Pascal("A"), &last);
        EXPECT_EQ(last, uint32_t(c.element));
        // Read back through the same name; reading does not take one off the second part,
        // so only a plain variable or a one-part index reads the same element.
        Str255 value;
        const bool found = runner.GetVar(Pascal(c.name), nullptr, value);
        if (c.element == 0 || c.name.find(';', 2) == std::string::npos) {
            EXPECT_TRUE(found);
            EXPECT_EQ(Text(value), "x");
        }
    }
}

// A script whose element names carry long runs of digits, as the reader's fuzzer met it.
TEST(ScriptVariables, LongIndexesFromAScriptAreRead) {
    const std::string text("SCRIpT\tVERSVA;-6666666666666666666666666666;-6666666666666666666666666666666\r\n"
                           "SEmT\t\"\rE\x91T(A1\tE666\r\nSEmT\t\"\rE\x91T(A1\tE=");
    CPHandleStream stream(true, true);
    stream.WriteData(text.data(), int32_t(text.size()));
    stream.SetMarker(0, kCPFromStart);
    CPFileContainer none;
    CPSimpleScriptRunner runner(nullptr, none);
    CPSimpleScriptReader reader(&runner, &stream);
    unsigned char command[256], name[256], raw[256], value[256], back[256];
    int options = 0;
    while (stream.GetMarker() < stream.GetLength()) {
        const int32_t before = stream.GetMarker();
        bool more = false;
        reader.ReadCommand(command, &more);
        while (more) {
            reader.ReadOption(name, raw, value, &more);
            runner.SetVar(1, name, value);
            runner.GetVar(raw, nullptr, back);
            ++options;
        }
        ASSERT_GT(stream.GetMarker(), before);
    }
    EXPECT_GT(options, 0);
}
