// The script reader cuts a text into commands and options byte for byte; sources open
// a script's text from a folder, an archive or an address.
#include "script/CPScriptReader.h"

#include "core/CPException.h"
#include "core/CPString.h"
#include "script/CPScriptRunner.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Script {
    explicit Script(const std::string& text) : stream(true, true) {
        stream.WriteData(text.data(), int32_t(text.size()));
        stream.SetMarker(0, kCPFromStart);
    }
    CPHandleStream stream;
};

struct Read {
    std::string name, raw, value;
    bool more;
};

// Every option of the line after its command word.
std::vector<Read> Options(CPSimpleScriptReader& reader, bool hasOptions) {
    std::vector<Read> out;
    for (bool more = hasOptions; more;) {
        Str255 name, raw, value;
        reader.ReadOption(name, raw, value, &more);
        out.push_back({Text(name), Text(raw), Text(value), more});
    }
    return out;
}

} // namespace

TEST(ScriptReader, CutsCommandWords) {
    Script s("ONE\r\nTWO\tA=1\r\tB=2\r" + std::string(300, 'x'));
    CPSimpleScriptReader reader(nullptr, &s.stream);
    Str255 command;
    bool has = true;
    EXPECT_FALSE(reader.ReadCommand(command, &has));
    EXPECT_EQ(Text(command), "ONE");
    EXPECT_FALSE(has);
    reader.ReadCommand(command, &has); // the LF of CR LF: an empty line
    EXPECT_EQ(Text(command), "");
    EXPECT_FALSE(has);
    reader.ReadCommand(command, &has);
    EXPECT_EQ(Text(command), "TWO");
    ASSERT_TRUE(has);
    const int32_t two = reader.GetLastMarker();
    EXPECT_EQ(Options(reader, has).size(), 1u);
    reader.ReadCommand(command, &has); // a line that begins with a TAB
    EXPECT_EQ(Text(command), "");
    EXPECT_TRUE(has);
    Options(reader, has);
    reader.ReadCommand(command, &has);
    EXPECT_EQ(Text(command).size(), 255u);
    EXPECT_TRUE(reader.WasCut());
    EXPECT_TRUE(reader.ReadCommand(command, &has)) << "the end of the text";
    EXPECT_EQ(Text(command).size(), 45u);
    EXPECT_FALSE(reader.WasCut());

    ASSERT_TRUE(reader.GotoMarker(two));
    reader.ReadCommand(command, &has);
    EXPECT_EQ(Text(command), "TWO");
    EXPECT_FALSE(reader.GotoMarker(100000));
}

TEST(ScriptReader, ReadsOptionsWithQuotesAndVariables) {
    CPFileContainer none;
    CPSimpleScriptRunner runner(nullptr, none);
    runner.SetVar(0, Pascal("who"), Pascal("Lea"));
    const struct {
        const char* line;
        std::vector<Read> options;
    } cases[] = {
        {"V=\"a,b\"\r", {{"V", "\"a,b\"", "a,b", false}}},
        {"V=a,b\r", {{"V", "a", "a", true}, {"b", "", "", false}}},
        {"V=\"say \\\"hi\\\"\"\r", {{"V", "\"say \\\"hi\\\"\"", "say \\\"hi\\\"", false}}},
        {"V=<nope>x\tW=<who> ok\r", {{"V", "<nope>x", "x", true}, {"W", "<who> ok", "Lea ok", false}}},
        {"V=\"<who>\"\r", {{"V", "\"<who>\"", "<who>", false}}},
        {"N A M E= x\r", {{"NAME", " x", " x", false}}},
        {"FLAG\r", {{"FLAG", "", "", false}}},
        {"V=\"open,\rNEXT\r", {{"V", "\"open,\rNEXT\r", "", false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Script s(std::string("CMD\t") + c.line);
        CPSimpleScriptReader reader(&runner, &s.stream);
        Str255 command;
        bool has = false;
        reader.ReadCommand(command, &has);
        const std::vector<Read> got = Options(reader, has);
        ASSERT_EQ(got.size(), c.options.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].name, c.options[i].name);
            EXPECT_EQ(got[i].raw, c.options[i].raw);
            EXPECT_EQ(got[i].value, c.options[i].value);
            EXPECT_EQ(got[i].more, c.options[i].more);
        }
    }
}

TEST(ScriptReader, AnUnclosedQuoteStopsAtItsWindow) {
    Script s("CMD\tV=\"" + std::string(400, 'q') + "\rNEXT\r");
    CPSimpleScriptReader reader(nullptr, &s.stream);
    Str255 command, name, raw, value;
    bool has = false, more = true;
    reader.ReadCommand(command, &has);
    EXPECT_FALSE(reader.ReadOption(name, raw, value, &more));
    EXPECT_FALSE(more);
    EXPECT_EQ(Text(raw).size(), 253u);
    EXPECT_EQ(Text(value), "");
    EXPECT_TRUE(reader.WasCut()) << "the rest would be read as commands";
}

TEST(ScriptReader, WritesWhatItReadsToTheLog) {
    CPHandleStream log;
    Script s("SET\tNAME=x,VALUE=\"1\"\rEND\r");
    CPSimpleScriptReader reader(nullptr, &s.stream);
    reader.SetLogStream(&log);
    Str255 command;
    bool has = false;
    reader.ReadCommand(command, &has);
    Options(reader, has);
    reader.ReadCommand(command, &has);
    EXPECT_EQ(std::string(*static_cast<char**>(log), size_t(log.GetLength())), "\r\rSCRIPT: SET, NAME=x [x], VALUE=\"1\" [1]\r\rSCRIPT: END");
}

TEST(ScriptSource, OpensFilesArchivesAndAddresses) {
    TempFolder dir;
    dir.Write("a.txt", "SET\tNAME=x\r");
    CPSimpleScriptRef none;
    EXPECT_EQ(none.GetStream(), nullptr);

    CPSimpleScriptRef file(dir.spec, Pascal("a.txt"));
    ASSERT_NE(file.GetStream(), nullptr);
    EXPECT_EQ(file.GetStream()->GetLength(), 11);
    CPSimpleScriptRef viaContainer(CPFileContainer(dir.spec), Pascal("a.txt"));
    EXPECT_EQ(viaContainer.GetKind(), CPSimpleScriptRef::kFile);
    try {
        CPSimpleScriptRef missing(dir.spec, Pascal("absent.txt"));
        ADD_FAILURE() << "a missing file opens";
    } catch (const CPException& e) {
        EXPECT_EQ(e.GetError(), kFnfErr);
    }

    LocalHttpServer server([](const std::string& target) -> LocalHttpServer::Answer {
        if (target == "/s/rates.ksc") return {200, "SET\tNAME=r,VALUE=1\r", ""};
        return {404, "", ""};
    });
    CPSimpleScriptRef local(Pascal(server.Base() + "/s/"), Pascal("rates.ksc"));
    EXPECT_EQ(local.GetKind(), CPSimpleScriptRef::kDownloaded);
    EXPECT_EQ(local.GetStream()->GetLength(), 19);
    CPSimpleScriptRef prefix(CPFileContainer(Pascal(server.Base() + "/s/")), Pascal("rates.ksc"));
    EXPECT_EQ(prefix.GetStream()->GetLength(), 19);
    // Scripts reach the network over https only.
    for (const char* address : {"http://scripts.example/rates.ksc", "ftp://127.0.0.1/x", "file:///etc/passwd"}) {
        SCOPED_TRACE(address);
        try {
            CPSimpleScriptRef refused{Pascal(address)};
            ADD_FAILURE() << "downloaded";
        } catch (const CPException& e) {
            EXPECT_NE(Text(e.GetErrorStr()).find("https"), std::string::npos);
        }
    }
}

TEST(ScriptSource, NamesOverAnAddressStayUnderItAsTheServerDecodesThem) {
    // The server decodes the path and resolves its dots, as web servers do.
    LocalHttpServer server([](const std::string& target) -> LocalHttpServer::Answer {
        const std::string path = std::filesystem::path(CPScriptUnescaped(target)).lexically_normal().string();
        if (path == "/s/main.ksc") return {200, "SET\tNAME=main,VALUE=1\r", ""};
        if (path == "/s/sub/inc.ksc") return {200, "SET\tNAME=inc,VALUE=1\r", ""};
        if (path == "/secret.ksc") return {200, "SET\tNAME=leaked,VALUE=1\r", ""};
        return {404, "", ""};
    });
    const CPFileContainer scripts(Pascal(server.Base() + "/s/"));
    const struct {
        const char* name;
        bool refused;
    } cases[] = {
        {"main.ksc", false},
        {"%2e%2e%2fsecret.ksc", true},
        {"%2E%2E/secret.ksc", true},
        {"%252e%252e%252fsecret.ksc", true},
        {"..%5csecret.ksc", true},
        {"sub%2finc.ksc", true},
        {"x.ksc%3f", true},
        {"..", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CPSimpleScriptRunner runner(nullptr, scripts);
        try {
            runner.ExecuteScript(Pascal(c.name));
            EXPECT_FALSE(c.refused) << "fetched";
        } catch (const CPException& e) {
            EXPECT_TRUE(c.refused) << Text(e.GetErrorStr());
            EXPECT_EQ(e.GetError(), kBdNamErr);
        }
        Str255 value;
        EXPECT_FALSE(runner.GetVar(Pascal("leaked"), nullptr, value));
    }
    // INCLUDE in a downloaded script is held to the same rule; FOLDER steps stay plain.
    CPSimpleScriptRunner runner(nullptr, CPFileContainer(Pascal(server.Base() + "/")));
    CPHandleStream text(true, true);
    const std::string script = "INCLUDE\tFOLDER=s/,FILE=%2e%2e%2fsecret.ksc\r";
    text.WriteData(script.data(), int32_t(script.size()));
    text.SetMarker(0, kCPFromStart);
    EXPECT_THROW(runner.ExecuteScript(&text, 1), CPException);
    Str255 value;
    EXPECT_FALSE(runner.GetVar(Pascal("leaked"), nullptr, value));

    EXPECT_EQ(CPScriptUnescaped("%252e%2E%zz%4"), "..%zz%4");
}

TEST(ScriptReader, AWindowEndingAtTheLineEndIsNotCut) {
    const struct {
        std::string text;
        bool cut;
    } cases[] = {
        {std::string(255, 'c') + "\r\n", false},
        {std::string(255, 'c'), false},
        {std::string(255, 'c') + "\tV=1\r", true},
        {"CMD\tV=" + std::string(253, 'v') + "\rNEXT", false},
        {"CMD\tV=" + std::string(253, 'v') + ",W=1\r", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.size());
        Script s(c.text);
        CPSimpleScriptReader reader(nullptr, &s.stream);
        Str255 command, name, raw, value;
        bool has = false, more = false;
        reader.ReadCommand(command, &has);
        if (has) reader.ReadOption(name, raw, value, &more);
        EXPECT_EQ(reader.WasCut(), c.cut);
    }
}
