// The program as a person runs it: a document that cannot be opened is named on
// standard error with the reason in words, the exit status says so, and nothing on disk
// changes; scripted operations are built as the entry form builds them.
#include "account/VUV3Compte.h"
#include "group/VUVUserPreferences.h"
#include "platform/Files.h"
#include "platform/ResourceFork.h"
#include "records/VUVCompteDefaultValues.h"
#include "sync/journal/VUVSyncJournal.h"
#include "tests/support/PrintingFixtures.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const std::string kProgram = std::string(KAMBRIO_BINARY_DIR) + "/program/kambrio";
const std::string kSample = std::string(KAMBRIO_SOURCE_DIR) + "/resources/sample/Exemple.kscript";

struct ProgramRun {
    int status = -1;
    std::string out, err;
};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the program with its own settings folder and a closed port for its update check;
// as user nobody when asked and run as root, whom no permission stops.
ProgramRun RunProgram(const std::vector<std::string>& args, const std::string& work, bool asNobody = false,
                      const std::vector<std::string>& moreEnv = {}) {
    const std::string config = work + "/config", outPath = work + "/stdout", errPath = work + "/stderr";
    std::filesystem::create_directories(config);
    chmod(work.c_str(), 0777);
    chmod(config.c_str(), 0777);
    std::vector<std::string> env = {"XDG_CONFIG_HOME=" + config, "HOME=" + config,
                                    "KAMBRIO_WEBSITE=http://127.0.0.1:1/"};
    env.insert(env.end(), moreEnv.begin(), moreEnv.end());
    for (const char* keep : {"PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (const char* value = std::getenv(keep)) env.push_back(std::string(keep) + "=" + value);
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(127);
        // Another user than root is already stopped by the file's rights.
        if (asNobody && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(126);
        std::vector<char*> argv{const_cast<char*>(kProgram.c_str())}, envp;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        execve(kProgram.c_str(), argv.data(), envp.data());
        _exit(125);
    }
    ProgramRun run;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    run.out = ReadAll(outPath);
    run.err = ReadAll(errPath);
    return run;
}

// Why user nobody cannot start the program (a checkout under a private folder, as
// /root is), or empty when it can or the tests do not run as root.
std::string WhyNobodyCannotRun() {
    if (geteuid() != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        _exit(access(kProgram.c_str(), X_OK) == 0 ? 0 : 1);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return "user nobody could not be tried";
    if (WEXITSTATUS(status) == 2) return "this system has no user nobody to become";
    if (WEXITSTATUS(status) == 1) return "user nobody cannot reach " + kProgram + " (a folder above it is private)";
    return {};
}

// Whether standard error names the document on a line of its own with that reason.
bool Names(const std::string& err, const std::string& path, const std::string& reason) {
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);)
        if (line == "kambrio: " + path + " : " + reason) return true;
    return false;
}

// Every file of a folder (sidecars and journals too) with its bytes.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files[entry.path().string()] = ReadAll(entry.path().string());
    return files;
}

// The sample group (two accounts) made by the program from its script in a folder of
// its own: a copy of another group's folder would still find that group's accounts.
class ProgramRuns : public ::testing::Test {
protected:
    static void CopyGroup(const std::string& to) {
        std::filesystem::create_directories(to);
        TempFolder work;
        const ProgramRun made = RunProgram({"--script", kSample, "--files", to}, work.path);
        ASSERT_EQ(made.status, 0) << made.err;
    }
    // One of this folder's scripts run on a copy of the sample group in dir, its pictures
    // compared with the program's goldens.
    static ProgramRun RunOnSample(const std::string& script, TempFolder& dir, TempFolder& work) {
        CopyGroup(dir.Path("g"));
        const std::string source = KAMBRIO_SOURCE_DIR;
        return RunProgram({"--script", source + "/tests/program/" + script, "--files", dir.Path("g"), "--out",
                           work.path, "--goldens", source + "/tests/goldens/program"},
                          work.path);
    }
};

void Overwrite(const std::string& path, size_t at, const std::string& bytes) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(std::streamoff(at));
    f.write(bytes.data(), std::streamsize(bytes.size()));
}

TEST_F(ProgramRuns, SoundGroupListsEveryAccountAndEndsWithZero) {
    TempFolder dir, work;
    CopyGroup(dir.Path("g"));
    const ProgramRun run = RunProgram({dir.Path("g/Exemple")}, work.path);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Compte courant : 5 opération(s), solde 1112.75"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Livret A : 2 opération(s), solde 3150.00"), std::string::npos) << run.out;
}

// Each run on a document that cannot be opened: the document named with the reason on
// standard error, exit status 1, and every file as it was.
TEST_F(ProgramRuns, DocumentsThatCannotBeOpenedAreNamedWithTheReason) {
    struct Case {
        const char* what;
        std::function<std::string(const std::string& dir)> make; // gives the path to open
        std::string reason;                                         // on stderr after "<path> : "
        std::string named;                                          // the file named, when not the one opened
        bool asNobody;
    };
    const Case cases[] = {
        {"missing file", [](const std::string& d) { return d + "/Absent"; }, "Fichier introuvable.", "", false},
        {"empty file",
         [](const std::string& d) {
             std::ofstream(d + "/Vide");
             return d + "/Vide";
         },
         "Ce n’est pas un document de Kambrio : il n’a ni type ni ressources (aucun fichier « ._Vide » ne "
         "les garde).",
         "", false},
        {"random bytes",
         [](const std::string& d) {
             std::mt19937 random(32);
             std::string bytes(4096, '\0');
             for (char& c : bytes)
                 c = char(random());
             std::ofstream(d + "/Hasard", std::ios::binary) << bytes;
             return d + "/Hasard";
         },
         "Ce n’est pas un document de Kambrio : il n’a ni type ni ressources (aucun fichier « ._Hasard » ne "
         "les garde).",
         "", false},
        {"folder",
         [](const std::string& d) {
             std::filesystem::create_directory(d + "/Dossier");
             return d + "/Dossier";
         },
         "C’est un dossier, pas un document.", "", false},
        {"unreadable group",
         [](const std::string& d) {
             CopyGroup(d + "/g");
             chmod((d + "/g/Exemple").c_str(), 0);
             return d + "/g/Exemple";
         },
         "Permission refusée : cet utilisateur n’a pas le droit de lire ce fichier.", "", true},
        {"group whose account file is damaged",
         [](const std::string& d) {
             CopyGroup(d + "/g");
             Overwrite(d + "/g/Livret A", kVUV3CompteHeaderSize, std::string(4, '\0')); // the first block's marker
             return d + "/g/Exemple";
         },
         "Le bloc n° 1 du fichier du compte est endommagé. Réparez-le avant de l’ouvrir.", "/g/Livret A", false},
        {"group whose sidecar is cut",
         [](const std::string& d) {
             CopyGroup(d + "/g");
             std::filesystem::resize_file(d + "/g/._Exemple", std::filesystem::file_size(d + "/g/._Exemple") / 2);
             return d + "/g/Exemple";
         },
         "Le fichier « ._Exemple », qui garde le type et les ressources du document, est tronqué.", "", false},
    };
    const std::string nobodyCannotRun = WhyNobodyCannotRun();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.asNobody && !nobodyCannotRun.empty()) {
            // The case needs a user whom the file's rights stop.
            std::cout << "[  SKIPPED ] " << c.what << ": " << nobodyCannotRun << "\n";
            continue;
        }
        TempFolder dir, work;
        const std::string path = c.make(dir.path);
        const auto before = Snapshot(dir.path);
        const ProgramRun run = RunProgram({path}, work.path, c.asNobody);
        EXPECT_EQ(run.status, 1) << run.out << run.err;
        const std::string named = c.named.empty() ? path : dir.path + c.named;
        EXPECT_TRUE(Names(run.err, named, c.reason)) << run.err;
        EXPECT_EQ(Snapshot(dir.path), before);
    }
}

// A copy of a group's folder works on its own accounts: an operation added in the copy
// leaves every file of the original as it was, and the run says which file it took.
TEST_F(ProgramRuns, ACopiedGroupFolderChangesOnlyItsOwnAccounts) {
    TempFolder dir, work;
    CopyGroup(dir.Path("g"));
    std::filesystem::copy(dir.Path("g"), dir.Path("copie"), std::filesystem::copy_options::recursive);
    const auto before = Snapshot(dir.Path("g"));
    const std::string script = work.path + "/copy.kscript";
    std::ofstream(script) << "clock 2024-03-05 09:00\nopen \"" << dir.Path("copie/Exemple") << "\"\n"
                          << "do operation \"Compte courant\" date=2024-03-05 amount=-7.50 label=\"Dans la copie\"\n"
                          << "do expect-operations \"Compte courant\" count=6\nquit\n";
    const ProgramRun run = RunProgram({"--script", script}, work.path);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(Snapshot(dir.Path("g")), before);
    EXPECT_NE(run.out.find("Alerte : Le compte « Compte courant » est pris à côté du groupe, dans « " +
                           dir.Path("copie/Compte courant") + " »"),
              std::string::npos)
        << run.out;
    const ProgramRun copy = RunProgram({dir.Path("copie/Exemple")}, work.path);
    EXPECT_NE(copy.out.find("Compte courant : 6 opération(s)"), std::string::npos) << copy.out << copy.err;
    const ProgramRun original = RunProgram({dir.Path("g/Exemple")}, work.path);
    EXPECT_NE(original.out.find("Compte courant : 5 opération(s)"), std::string::npos) << original.out;

    // A look at another copy, which writes nothing, tells each account once.
    std::filesystem::copy(dir.Path("g"), dir.Path("autre"), std::filesystem::copy_options::recursive);
    const ProgramRun look = RunProgram({dir.Path("autre/Exemple")}, work.path);
    const std::string both = look.out + look.err;
    for (const std::string account : {"Compte courant", "Livret A"}) {
        const std::string told = "Le compte « " + account + " » est pris à côté du groupe";
        size_t count = 0;
        for (size_t at = both.find(told); at != std::string::npos; at = both.find(told, at + 1)) ++count;
        EXPECT_EQ(count, 1u) << account << "\n" << both;
    }
}

TEST_F(ProgramRuns, AccountThatFailsIsListedAsNotOpened) {
    TempFolder dir, work;
    CopyGroup(dir.Path("g"));
    std::filesystem::remove(dir.Path("g/._Livret A"));
    const ProgramRun run = RunProgram({dir.Path("g/Exemple")}, work.path);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("Comptes du groupe : 2"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  Livret A : n’a pas pu être ouvert"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Compte courant : 5 opération(s)"), std::string::npos) << run.out;
    EXPECT_TRUE(Names(run.err, dir.Path("g/Livret A"),
                      "Le fichier « ._Livret A », qui garde le type et les ressources du document, est absent."))
        << run.err;
}

// A group with one account from a script, and the script's own lines after it.
// Its dumps and snapshots go to the work folder.
ProgramRun RunScript(const std::string& folder, const std::string& work, const std::string& lines) {
    const std::string script = work + "/run.kscript";
    std::ofstream(script) << "clock 2024-03-01 09:00\nanswer save \"Famille\"\nmenu cmd=1024\n"
                             "wait 10\nwindow \"Nouveau groupe de comptes\"\nanswer alert button=2\nkey Escape\nwait 2\n"
                             "menu cmd=2\nwait 10\nwindow \"Nouveau compte\"\nkey Return\nkey Tab\nkey Space\n"
                             "key Return\ntype \"Courant\"\nkey Return\nwait 10\n"
                          << lines << "quit\n";
    return RunProgram({"--script", script, "--files", folder, "--out", work}, work);
}

// A script's points stay within their bound, and its dumps and snapshots inside --out.
TEST_F(ProgramRuns, ScriptsNeitherOverflowPointsNorWriteOutOfTheirFolder) {
    TempFolder work;
    std::filesystem::create_directories(work.Path("out"));
    const std::string far = work.path + "/far.kscript";
    std::ofstream(far) << "screen 800x600\nclick 1e30,1e30\nquit\n";
    const ProgramRun refused = RunProgram({"--script", far}, work.path);
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("line 2: click takes X,Y"), std::string::npos) << refused.err;

    for (const char* line : {"dump \"../escape.json\"", "snapshot \"../escape\""}) {
        SCOPED_TRACE(line);
        const std::string script = work.path + "/out.kscript";
        std::ofstream(script) << line << "\nquit\n";
        const ProgramRun run = RunProgram({"--script", script, "--out", work.Path("out")}, work.path);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("stays inside the out folder"), std::string::npos) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(work.Path("escape.json")));
    EXPECT_FALSE(std::filesystem::exists(work.Path("escape-actual.png")));
}

// The program starts on its main window; the group and its account fill its documents
// pane (the new account shown in it), and command 9391 opens a second main window,
// numbered, on the group's accounts list.
TEST_F(ProgramRuns, TheMainWindowShowsTheGroupAndANewOneIsNumbered) {
    TempFolder dir, work;
    const ProgramRun run = RunScript(dir.path, work.path,
                                     "expect window \"Kambrio - Courant\"\nmenu cmd=9391\nexpect window \"Kambrio 2 - Famille\"\n"
                                     "dump \"windows.json\"\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string dump = ReadAll(work.path + "/windows.json");
    // A spacer, the group's row and its account's, in each window.
    size_t at = 0, panes = 0;
    while ((at = dump.find("\"id\": \"documents\"", at)) != std::string::npos) {
        const size_t value = dump.find("\"value\": \"rows=3 ", at);
        EXPECT_EQ(value != std::string::npos && value < dump.find('}', at), true) << dump.substr(at, 200);
        ++panes;
        ++at;
    }
    EXPECT_EQ(panes, 2u) << dump;
}

uint32_t Be(const std::string& bytes, size_t at, size_t width) {
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i)
        value = value << 8 | uint8_t(bytes.at(at + i));
    return value;
}

// The entry form's month follows the operation's date (the account's default month
// code is the date's own month), and its value date is the date when no mode moves it.
TEST_F(ProgramRuns, ScriptedOperationIsBuiltAsTheEntryFormBuildsIt) {
    TempFolder dir, work;
    const ProgramRun run = RunScript(dir.path, work.path, "do operation \"Courant\" date=2024-05-20 amount=-12.504 label=\"Pain\"\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Courant : 1 opération(s), solde -12.50"), std::string::npos) << run.out;
    const std::string file = dir.Read("Courant");
    const size_t block = kVUV3CompteHeaderSize;
    ASSERT_GE(file.size(), block + sizeof(Operation));
    EXPECT_EQ(Be(file, block + offsetof(Operation, mois), 2), 5u);
    EXPECT_EQ(Be(file, block + offsetof(Operation, datePointe), 4), Be(file, block + offsetof(Operation, date), 4));
}

// What the files cannot hold is refused with the reason, and nothing is stored.
TEST_F(ProgramRuns, ScriptedOperationRefusesWhatTheFileCannotHold) {
    const struct {
        const char* what;
        std::string line;
        std::string reason;
    } cases[] = {
        {"label outside Mac Roman", "date=2024-03-02 amount=-1 label=\"Neige \u2603\"", "holds a character"},
        {"before 1904", "date=1903-12-31 amount=-1 label=\"Ancien\"", "bad date '1903-12-31'"},
        {"after 2040", "date=2040-03-01 amount=-1 label=\"Futur\"", "bad date '2040-03-01'"},
        {"no such day", "date=2024-02-30 amount=-1 label=\"Trente\"", "bad date '2024-02-30'"},
        {"no amount", "date=2024-03-02 amount=abc label=\"Rien\"", "bad amount 'abc'"},
        {"amount rounding to 0", "date=2024-03-02 amount=0.001 label=\"Rien\"", "bad amount '0.001'"},
        {"amount too large", "date=2024-03-02 amount=1e308 label=\"Tout\"", "bad amount '1e308'"},
        {"amount past the form's largest", "date=2024-03-02 amount=-1000000000000 label=\"Tout\"",
         "bad amount '-1000000000000'"},
        {"hexadecimal amount", "date=2024-03-02 amount=0x10 label=\"Seize\"", "bad amount '0x10'"},
        {"amount with an exponent", "date=2024-03-02 amount=1e3 label=\"Mille\"", "bad amount '1e3'"},
        {"label with a tab", "date=2024-03-02 amount=-1 label=\"Loyer\tjuin\"", "label 'Loyer\\tjuin' holds a control"},
        {"label with escape", "date=2024-03-02 amount=-1 label=\"Eau\x1b[2J\"", "label 'Eau\\x1B[2J' holds a control"},
        {"label with delete", "date=2024-03-02 amount=-1 label=\"Gaz\x7f\"", "label 'Gaz\\x7F' holds a control"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir, work;
        const ProgramRun run = RunScript(dir.path, work.path, "do operation \"Courant\" " + c.line + "\n");
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        const ProgramRun listing = RunProgram({dir.Path("Famille")}, work.path);
        EXPECT_NE(listing.out.find("Courant : 0 opération(s)"), std::string::npos) << listing.out << listing.err;
    }
}

// A label that holds control characters (written by another program) is listed with
// them escaped, never sent raw to the terminal.
TEST_F(ProgramRuns, TheListingEscapesControlCharactersOfLabels) {
    TempFolder dir, work;
    ASSERT_EQ(RunScript(dir.path, work.path, "do operation \"Courant\" date=2024-03-02 amount=-1 label=\"AxBxC\"\n").status, 0);
    std::string file = dir.Read("Courant");
    const size_t label = kVUV3CompteHeaderSize + offsetof(Operation, libelle);
    ASSERT_EQ(file.substr(label, 6), std::string("\x05" "AxBxC"));
    file[label + 2] = '\t';
    file[label + 4] = '\x1b';
    dir.Write("Courant", file);
    const ProgramRun listing = RunProgram({dir.Path("Famille")}, work.path);
    EXPECT_NE(listing.out.find("  -1.00  A\\tB\\x1BC\n"), std::string::npos) << listing.out << listing.err;
}

// A question nobody answers (the script gives no answer) is written with the answer it
// took. (A look without a script converts an older group in memory and asks nothing.)
TEST_F(ProgramRuns, QuestionsArePrintedWithTheirAnswers) {
    TempFolder dir, work;
    CopyGroup(dir.Path("g"));
    std::string sidecar = dir.Read("g/._Exemple");
    const size_t at = sidecar.find("SOC3");
    ASSERT_NE(at, std::string::npos);
    sidecar.replace(at, 4, "USR3"); // an older group: converting it is asked
    dir.Write("g/._Exemple", sidecar);
    const std::string script = work.path + "/open.kscript";
    std::ofstream(script) << "open \"" << dir.Path("g/Exemple") << "\"\nquit\n";
    const ProgramRun run = RunProgram({"--script", script}, work.path);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("[question 603/7] "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("\u2192 non\n"), std::string::npos) << run.err;
}

// The main window over the sample group, walked by an event script: rows picked in both
// panes, back and forward, the side pane folded; each main state matches its picture.
TEST_F(ProgramRuns, TheMainWindowIsWalkedOverTheSampleGroup) {
    TempFolder dir, work;
    const ProgramRun run = RunOnSample("mainwindow.kscript", dir, work);
    ASSERT_EQ(run.status, 0) << run.err;
    // Back in its place, the side pane keeps the width it had.
    const std::string dump = ReadAll(work.path + "/unfolded.json");
    EXPECT_NE(dump.find("\"vertical wanted=200 0,0,200,"), std::string::npos) << dump.substr(0, 2000);
}

// An account's own tables reached from the displays pane, by event script: each row of
// "Paramètres du compte" shows its list beside the pane, as its picture shows. The
// script's own checks fail the run.
TEST_F(ProgramRuns, TheAccountsTablesAreReachedFromTheDisplaysPane) {
    TempFolder dir, work;
    const ProgramRun run = RunOnSample("accountlists.kscript", dir, work);
    ASSERT_EQ(run.status, 0) << run.err;
}

// The group's lists over the sample group, by event script: payment modes copied into
// both accounts and a change carried into both, the closed one checked by opening it,
// the group's list keeping the changed record alone; a budget post's categories
// chosen. The script's own checks fail the run.
TEST_F(ProgramRuns, GroupListsCarryTheirRecordsIntoTheAccounts) {
    TempFolder dir, work;
    const ProgramRun run = RunOnSample("grouplists.kscript", dir, work);
    ASSERT_EQ(run.status, 0) << run.err;
    // Every question was answered by the script, none by default.
    EXPECT_NE(run.err.find("Reporter aussi ce changement dans les comptes du groupe ? → oui"), std::string::npos)
        << run.err;
}

// The group budget reached by the script's module action, which runs the group's show
// command. The script's own checks fail the run.
TEST_F(ProgramRuns, TheGroupsBudgetOpensInItsOwnWindow) {
    TempFolder dir, work;
    const ProgramRun run = RunOnSample("budget.kscript", dir, work);
    ASSERT_EQ(run.status, 0) << run.err;
}

// The group's VAT table reached by the script's module action, which runs the group's
// show command. The script's own checks fail the run.
TEST_F(ProgramRuns, TheGroupsVATTableOpensInItsOwnWindow) {
    TempFolder dir, work;
    const ProgramRun run = RunOnSample("tva.kscript", dir, work);
    ASSERT_EQ(run.status, 0) << run.err;
}

// The group's cash position from its menu shows in the main window, its accounts
// already open behind the accounts list. The script's own checks fail the run.
TEST_F(ProgramRuns, TheGroupsCashPositionShowsInTheMainWindow) {
    TempFolder dir, work;
    const ProgramRun run = RunOnSample("tresorerie.kscript", dir, work);
    ASSERT_EQ(run.status, 0) << run.err;
}

// Once the sample group is open, the group's menu is in the bar although the accounts
// list it shows first is an empty area: the fixed assets, the export assistant
// and the summary are chosen from it.
TEST_F(ProgramRuns, TheGroupsMenuIsReachedAsSoonAsTheGroupIsOpen) {
    TempFolder dir, work;
    const ProgramRun run = RunOnSample("groupmenu.kscript", dir, work);
    ASSERT_EQ(run.status, 0) << run.err;
}

// A VAT return typed into its form from the VAT table's menu, then a second one whose
// payment is planned in the chosen account. The script's own checks fail the run.
TEST_F(ProgramRuns, AVATReturnIsMadeAndItsPaymentPlannedFromTheTablesMenu) {
    TempFolder dir, work;
    const ProgramRun run = RunOnSample("tvadeclaration.kscript", dir, work);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("2024-03-16  -120.00  Paiement de la TVA 2/2024"), std::string::npos) << run.out;
}

// "Calcul de TVA" chosen from the group's menu shows the VAT table in the main window; a
// return is stored from there, its payment account chosen, and the table printed to a
// PDF file beside the group: two pages, the group and the day at the top of each, the
// period, the return's lines and its declared VAT (200), due and to be paid.
TEST_F(ProgramRuns, TheVATTableIsReachedFromTheGroupsMenuAndPrinted) {
    TempFolder dir, work;
    const ProgramRun run = RunOnSample("tvatableau.kscript", dir, work);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string pdf = dir.Path("g/tva.pdf");
    ASSERT_EQ(PdfPageCount(pdf), 2);
    const std::string first = PdfText(pdf, 1), second = PdfText(pdf, 2);
    for (const char* wanted : {"Exemple \u2014 imprim\u00e9 le 01/03/2024 \u00e0 09:00", "F\u00e9vrier 2024", "Ventes", "200,00",
                               "-200,00", "Page 1 sur 2"})
        EXPECT_NE(first.find(wanted), std::string::npos) << wanted << "\n" << first;
    for (const char* wanted : {"F\u00e9vrier 2024", "TVA due", "TVA \u00e0 reverser", "200,00", "Page 2 sur 2"})
        EXPECT_NE(second.find(wanted), std::string::npos) << wanted << "\n" << second;
}

// VAT rates made, edited and deleted by keyboard in the group's and the account's rate
// lists, two sales entered with the group's rate, April's sales opened from the VAT
// table, and the forecast payments planned: one per forecast period, dated 19 days into
// the month after it, updated rather than doubled when planned again.
TEST_F(ProgramRuns, VATRatesAreMadeInTheirListsAndTheForecastPaymentsPlanned) {
    TempFolder dir, work;
    const ProgramRun run = RunOnSample("tvataux.kscript", dir, work);
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* wanted : {"2024-04-10  1200.00  Vente conseil", "2024-05-10  600.00  Vente formation",
                               "2024-05-19  -200.00  Paiement de la TVA 4/2024",
                               "2024-06-19  -100.00  Paiement de la TVA 5/2024"})
        EXPECT_NE(run.out.find(wanted), std::string::npos) << wanted << "\n" << run.out;
}

// The sample group's first account reached by keyboard: its operations list comes up in
// the main window when the account is selected, an operation is entered, edited, deleted
// and brought back with the balance following (the script checks each step and each
// picture); "Liste" and Return in the main window keep the list there and open no
// register window.
TEST_F(ProgramRuns, AnAccountsRegisterIsReachedAndKeptByKeyboard) {
    TempFolder dir, work;
    const ProgramRun run = RunOnSample("register.kscript", dir, work);
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* dump : {"devant.json", "liste.json", "retour.json"}) {
        SCOPED_TRACE(dump);
        const std::string windows = ReadAll(work.path + "/" + dump);
        EXPECT_NE(windows.find("\"title\": \"Kambrio - Compte courant\""), std::string::npos) << windows.substr(0, 600);
        EXPECT_EQ(windows.find("\"title\": \"Opérations de Compte courant\""), std::string::npos)
            << "no register window";
    }
}

// The script lines that open the new-operation dialog over the sample's current account,
// from its detail window, and send the next lines to the dialog.
constexpr const char* kNewOperationDialog =
    "screen 1440x900\nclock 2024-03-01 09:00\nopen \"Exemple\"\n"
    "do detail \"Compte courant\"\nwindow \"Compte courant : Opérations (TVA comprise)\"\n"
    "click 300,70\nkey Return mods=option\nwindow \"Opérations de Compte courant\"\n"
    "key Return mods=cmd\nexpect window \"Nouvelle opération\"\nwindow \"Nouvelle opération\"\n";

// Quitting, closing the account or switching groups while the new-operation dialog is
// open over the account's register: the dialog closes first (cancelled), then the
// command runs; nothing is added and nothing is read after it was freed.
TEST_F(ProgramRuns, ACommandThatClosesTheAccountClosesItsDialogFirst) {
    const struct {
        const char* what;
        std::string lines;
        std::string out;
    } cases[] = {
        {"quit", "quit\n", "Compte courant : 5 opération(s), solde 1112.75"},
        {"the account closed", "do close \"Compte courant\"\nexpect no window \"Nouvelle opération\"\n"
                               "do expect-operations \"Compte courant\" count=5\nquit\n",
         "Compte courant : 5 opération(s)"},
        {"the last group reopened", "menu cmd=2900\ndo expect-group \"Exemple\"\nquit\n", "Groupe ouvert : Exemple"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir, work;
        CopyGroup(dir.Path("g"));
        const std::string script = work.path + "/dialog.kscript";
        std::ofstream(script) << kNewOperationDialog << "type \"Pain\"\n" << c.lines;
        const ProgramRun run = RunProgram({"--script", script, "--files", dir.Path("g"), "--out", work.path}, work.path);
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.err.find("AddressSanitizer"), std::string::npos) << run.err;
        EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
    }
}

// A file chooser cancelled (open an account or a group, a new group) is asked once: the
// command is not handed on to be asked again.
TEST_F(ProgramRuns, ACancelledFileChooserIsAskedOnce) {
    const struct {
        const char* keys;
        const char* asked;
    } cases[] = {
        {"key o mods=cmd", "[choix de fichier 407/4]"},
        {"key o mods=cmd,shift", "[choix de fichier 407/2]"},
        {"key n mods=cmd,shift", "[enregistrement 407/1]"},
    };
    TempFolder dir;
    CopyGroup(dir.Path("g"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        TempFolder work;
        const std::string script = work.path + "/cancel.kscript";
        std::ofstream(script) << "open \"Exemple\"\nwait idle\nanswer cancel\n" << c.keys << "\nwait idle\nquit\n";
        const ProgramRun run = RunProgram({"--script", script, "--files", dir.Path("g"), "--out", work.path}, work.path);
        EXPECT_EQ(run.status, 0) << run.err;
        size_t asked = 0;
        for (size_t at = run.err.find(c.asked); at != std::string::npos; at = run.err.find(c.asked, at + 1)) ++asked;
        EXPECT_EQ(asked, 1u) << run.err;
    }
}

// A script that ends while the new-operation dialog waits for its input fails, naming the
// dialog's loop; the end of the input is not taken for an error of the entry (no generic
// alert, no success).
TEST_F(ProgramRuns, AScriptEndingInsideTheEntryDialogFailsNamingTheDialog) {
    TempFolder dir, work;
    CopyGroup(dir.Path("g"));
    const std::string script = work.path + "/dialog.kscript";
    std::ofstream(script) << kNewOperationDialog << "type \"Pain\"\n";
    const ProgramRun run = RunProgram({"--script", script, "--files", dir.Path("g"), "--out", work.path}, work.path);
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("Nouvelle opération"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("script ended"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("Une erreur s'est produite"), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find("Une erreur s'est produite"), std::string::npos) << run.err;
}

// Typing in a field of the new-operation dialog over one of the group's lists opens the
// list's chooser titled with what it chooses (the window manager and screen readers show
// the title; it is not left unnamed).
TEST_F(ProgramRuns, TypingInAListFieldOpensAChooserNamedForTheList) {
    const struct {
        const char* click;
        const char* title;
    } cases[] = {{"500,252", "Catégorie"}, {"500,284", "Affectation"}, {"190,316", "Tiers"},
                 {"500,316", "Affaire"}, {"100,192", "Mode de paiement"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        TempFolder dir, work;
        CopyGroup(dir.Path("g"));
        const std::string script = work.path + "/chooser.kscript";
        std::ofstream(script) << kNewOperationDialog << "click " << c.click
                              << "\nanswer choose cancel\ntype \"a\"\nquit\n";
        const ProgramRun run = RunProgram({"--script", script, "--files", dir.Path("g"), "--out", work.path}, work.path);
        EXPECT_NE(run.err.find(std::string("[choix 0/0] ") + c.title + " \u2192 annulé"), std::string::npos) << run.err;
    }
}

// A total of the sample's current account opened into its detail window: the five
// operations listed by date, the window's picture, and the window gone with its account.
TEST_F(ProgramRuns, ADetailWindowListsTheOperationsOfATotalAndClosesWithItsAccount) {
    TempFolder dir, work;
    CopyGroup(dir.Path("g"));
    const std::string source = KAMBRIO_SOURCE_DIR;
    const ProgramRun run = RunProgram({"--script", source + "/tests/program/detail.kscript", "--files",
                                       dir.Path("g"), "--out", work.path, "--goldens", source + "/tests/goldens/program"},
                                      work.path);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string closed = ReadAll(work.path + "/closed.json");
    ASSERT_FALSE(closed.empty()) << "the script dumps the windows left";
    EXPECT_EQ(closed.find("Compte courant :"), std::string::npos);
}

// The desktop's large libraries (the presenter with GTK and ATK, the web engine, the
// off-screen GL with the compiler it brings, the network library) and the drawing ones
// (cairo, pango, gdk-pixbuf, fontconfig and the GLib under them) are loaded at their
// first use: the program needs none of them to start (what --help maps), and a headless
// run over the sample group, with windows, a register and a web pane, has none mapped at
// its end. A headless script that takes no picture draws nothing: its main window
// (toolbar pictures and labels included) is neither drawn nor measured, and the drawing
// libraries stay unmapped too.
TEST_F(ProgramRuns, AHeadlessRunMapsNoneOfTheDesktopLibraries) {
    TempFolder work;
    const ProgramRun needed = RunProgram({"--help"}, work.path, false, {"LD_TRACE_LOADED_OBJECTS=1"});
    ASSERT_NE(needed.out.find("libc.so"), std::string::npos) << needed.out;
    for (const char* library : {"libgtk-3", "libgdk-3", "libatk", "libwebkit2gtk", "libjavascriptcoregtk", "libOSMesa",
                                "libLLVM", "libGLU", "libcurl", "libcairo", "libpango", "libgdk_pixbuf",
                                "libfontconfig", "libharfbuzz", "libglib", "libgobject"})
        EXPECT_EQ(needed.out.find(library), std::string::npos) << library << " is needed at start:\n" << needed.out;

    TempFolder dir;
    const ProgramRun run = RunOnSample("libraries.kscript", dir, work);
    EXPECT_EQ(run.status, 0) << run.err;

    const std::string script = work.Path("nothing-drawn.kscript");
    std::ofstream(script) << "expect window \"Kambrio\"\n"
                             "do expect-unmapped \"libcairo\" \"libpango\" \"libgdk_pixbuf\" \"libfontconfig\" "
                             "\"libharfbuzz\" \"libfreetype\" \"libglib\" \"libgobject\"\n";
    const ProgramRun quiet = RunProgram({"--headless", "--script", script, "--out", work.path}, work.path);
    EXPECT_EQ(quiet.status, 0) << quiet.err;
}

// A module missing at run time is named on standard error, in words, and the run goes
// on without it: with no presenter to show windows, headless, as without a display.
TEST_F(ProgramRuns, AMissingModuleIsNamedAndTheRunGoesOnWithoutIt) {
    TempFolder dir, work, empty;
    CopyGroup(dir.Path("g"));
    const ProgramRun run = RunProgram({dir.Path("g/Exemple")}, work.path, false,
                                      {"DISPLAY=:4097", "KAMBRIO_MODULE_DIR=" + empty.path});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Groupe ouvert : Exemple"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("kambrio : la biblioth\u00e8que kambrio-desktop.so ne peut pas \u00eatre charg\u00e9e "
                           "(introuvable dans " + empty.path + ") : pas de fen\u00eatre sur le bureau."),
              std::string::npos)
        << run.err;
}

} // namespace

// The account's and the group's lists by event script: a payment mode of the current
// account added in its dialog, edited with Return, renamed and deleted from the
// keyboard; the securities list; a group colour chosen through the scripted colour
// picker and found again after the group is closed and opened. The script's checks and
// pictures fail the run.
TEST_F(ProgramRuns, AccountAndGroupListsAreKeptFromTheKeyboard) {
    TempFolder dir, work;
    const ProgramRun run = RunOnSample("lists.kscript", dir, work);
    ASSERT_EQ(run.status, 0) << run.err;
}

namespace {

// The group's synchronisation key, as every station copied from the group holds it:
// put in the group file's resources, where the synchroniser keeps it.
constexpr std::string_view kGroupSyncKey = "0123456789abcdef0123456789abcdef";

void GiveGroupSyncKey(const std::string& group) {
    FSSpec spec;
    ASSERT_EQ(PlatformPathToSpec(group, &spec), 0);
    std::string bytes;
    ASSERT_EQ(PlatformReadResourceForkBytes(spec, &bytes), 0);
    PlatformResourceFork fork;
    int16_t error = 0;
    ASSERT_TRUE(PlatformResourceFork::Parse(bytes, fork, error)) << error;
    PlatformResource key;
    key.type = CPFourCC("PREF");
    key.id = kVUVUserPrefSynchroKey;
    key.data = std::string(kGroupSyncKey);
    fork.Put(key);
    ASSERT_TRUE(fork.Serialize(bytes, error)) << error;
    ASSERT_EQ(PlatformWriteResourceForkBytes(spec, bytes), 0);
}

// A journal that station 2 left for station 1 in the shared folder, sealed with the
// group's key: one third party added.
void LeaveStationTwoJournal(const std::string& shared, int index, const std::string& day, const std::string& name) {
    std::filesystem::create_directories(shared + "/1");
    char file[64];
    std::snprintf(file, sizeof file, "/1/VUVSync_02_01_%05d_%s.xmd", index, day.c_str());
    const std::string n = std::to_string(index);
    std::ostringstream journal;
    journal
        << "<XMD>\r\t<HEADER>\r\t\t<VERSION>1</VERSION>\r\t\t<CHARSET>MAC</CHARSET>\r\t\t<CREATOR>VUV5</CREATOR>\r"
           "\t\t<CONTENT_TYPE>SYNCHRO</CONTENT_TYPE>\r\t\t<CONTENT_VERS>2</CONTENT_VERS>\r\t</HEADER>\r"
           "\t<FROM>\r\t\t<BASE_ID>2</BASE_ID>\r\t</FROM>\r\t<ADD_TIERS>\r\t\t<ORIGIN_BASE_ID>2</ORIGIN_BASE_ID>\r"
           "\t\t<SENDER_BASE_ID>2</SENDER_BASE_ID>\r\t\t<EVENT_NO>"
        << n << "</EVENT_NO>\r\t\t<ID>12</ID>\r\t\t<NAME>" << name
        << "</NAME>\r\t\t<DATA>\r\t\t</DATA>\r\t</ADD_TIERS>\r</XMD>\r";
    std::ofstream(shared + file, std::ios::binary) << vuvsync::SignJournal(kGroupSyncKey, journal.str());
}

std::vector<std::string> FilesOf(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

size_t Occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

} // namespace

// Synchronisation in the program, by event script: with synchronisation off the
// toolbar's command cannot be given and no file changes; switched on in the group's
// settings, the synchroniser's opening pass replays the journal station 2 left in the
// shared folder. Then each moment runs its pass: the toolbar's command a whole one and
// a beep, sending the category made since to station 2 alone; the closing a sending
// one that leaves no empty journal; the opening again an incoming one, after which the
// command is still offered, over an account too.
TEST_F(ProgramRuns, SynchronisationSwitchedOnReplaysWhatTheOtherStationLeft) {
    TempFolder dir, work;
    CopyGroup(dir.Path("g"));
    const std::string shared = dir.Path("g/partage"), sync = dir.Path("g/Synchronisation");
    {
        const auto before = Snapshot(dir.Path("g"));
        const std::string script = work.path + "/off.kscript";
        std::ofstream(script) << "open \"" << dir.Path("g/Exemple") << "\"\ntoolbar 2400\nquit\n";
        const ProgramRun run = RunProgram({"--script", script}, work.path);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("toolbar button 2400 is disabled"), std::string::npos) << run.out << run.err;
        EXPECT_EQ(Snapshot(dir.Path("g")), before);
    }
    GiveGroupSyncKey(dir.Path("g/Exemple"));
    LeaveStationTwoJournal(shared, 1, "240301", "Durand");
    const std::string source = KAMBRIO_SOURCE_DIR;
    const ProgramRun run = RunProgram({"--script", source + "/tests/program/synchro.kscript", "--files",
                                       dir.Path("g"), "--out", work.path},
                                      work.path);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
        const std::string log = ReadAll(sync + "/Log/240301 Log.txt");
    EXPECT_EQ(Occurrences(log, "Fin de lecture de VUVSync_02_01_00001_240301.xmd"), 1u) << log;
    EXPECT_EQ(FilesOf(sync + "/Réception/Traités"), std::vector<std::string>{"VUVSync_02_01_00001_240301.xmd"});
    EXPECT_TRUE(FilesOf(shared + "/1").empty());

    // The passes in their order: switched on; the command; closed; opened; the command;
    // closed when the program quits.
    std::string passes;
    for (size_t at = log.find("Fin de synchronisation "); at != std::string::npos;
         at = log.find("Fin de synchronisation ", at + 1))
        passes += log.compare(at + 23, 3, "Out") == 0 ? "Out " : "In ";
    EXPECT_EQ(passes, "In In Out Out In In Out Out ") << log;
    EXPECT_NE(ReadAll(work.path + "/synchro-command.json").find("\"beeps\": 1,"), std::string::npos);
    EXPECT_NE(ReadAll(work.path + "/synchro-reopened.json").find("\"beeps\": 2,"), std::string::npos);
    EXPECT_EQ(FilesOf(shared + "/2"), std::vector<std::string>{"VUVSync_01_02_00001_240301.xmd"});
    const std::string sent = ReadAll(shared + "/2/VUVSync_01_02_00001_240301.xmd");
    EXPECT_EQ(Occurrences(sent, "<ADD_CATEGORIE>"), 1u) << sent;
    EXPECT_EQ(Occurrences(sent, "<NAME>Courses</NAME>"), 1u) << sent;
    EXPECT_EQ(Occurrences(sent, "Durand"), 0u) << sent;
    EXPECT_EQ(FilesOf(sync + "/Émission/Archivés"), std::vector<std::string>{"VUVSync_01_00_00001_240301.xmd"});
    EXPECT_TRUE(FilesOf(sync + "/Émission").empty());
}
