// kambrio [--headless] [--script FILE] [--files DIR] [--out DIR] [--goldens DIR] [FILE...]
// The files given are the platform's open-file requests. Under a display (and without
// --headless or a script) the program runs on the desktop: its main window carries the
// menu strip. Otherwise it runs headless: driven by an
// event script when one is given, else it opens the files, tells what it opened and
// ends. A document that cannot be opened is named on standard error with the reason,
// and the exit status is then 1.
#include "VUVCocoaApplication.h"

#include "app/CPPreferences.h"
#include "app/VUVDocumentCheck.h"
#include "account/VUVCompte.h"
#include "accountmodules/VUVCompteCategoriesListe.h"
#include "mainwindow/VUVCompteDetail.h"
#include "account/VUVSmallNoteHandler.h"
#include "core/CPException.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "mainwindow/VUVUserDataViewer.h"
#include "mainwindow/VUVCompteListes.h"
#include "prefs/VUVUserListes.h"
#include "platform/ColourPicker.h"
#include "group/VUVUserModuleCreator.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserResourceHandler.h"
#include "group/VUVUserSets.h"
#include "mainwindow/VUVMainWindow.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/MacRoman.h"
#include "platform/MemoryHandle.h"
#include "platform/NumberText.h"
#include "platform/backend/PlatformDesktopModule.h"
#include "platform/backend/PlatformHeadless.h"
#include "platform/kit/PlatformMenu.h"
#include "platform/kit/PlatformMenuStrip.h"
#include "platform/event/PlatformEvent.h"
#include "platform/testkit/PlatformScript.h"
#include "platform/toolbox/PlatformDialogs.h"
#include "platform/web/PlatformWebEngine.h"
#include "platform/wm/PlatformWindow.h"
#include "records/MonthCode.h"
#include "records/Operation.h"
#include "records/VUVCompteDefaultValues.h"
#include "records/VUVModuleDisplayPrefs.h"
#include "records/VUVSharedDataStructures.h"
#include "ui/CPDialogQuestions.h"
#include "ui/CPDialogs.h"
#include "ui/CPMenuBar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>

namespace {

std::string UTF8(const unsigned char* pascal) {
    return PlatformMacRomanToUTF8(std::string_view(reinterpret_cast<const char*>(pascal + 1), pascal[0]));
}

bool PathToSpec(const std::string& path, FSSpec* spec) {
    const std::string absolute = std::filesystem::absolute(path).lexically_normal().string();
    return PlatformPathToSpec(absolute, spec) == 0;
}

// The open account whose name (its file's name) is the given UTF-8 text.
VUVCompte* FindCompte(VUV3Container& app, const std::string& name) {
    for (short n = 1; n <= app.GetNbOfComptes(); ++n) {
        auto* compte = dynamic_cast<VUVCompte*>(app.GetNthCompte(n));
        Str255 own = {};
        if (compte && UTF8(compte->GetName(own)) == name) return compte;
    }
    return nullptr;
}

// The position of the account in the open group's list, 0 when it is not listed.
short FindListedCompte(VUVUserPreferences& group, const std::string& name) {
    for (short p = 1, count = group.GetNbOfComptes(); p <= count; ++p) {
        FSSpec file;
        if (group.GetNthCompte(p, &file, false) && UTF8(file.name) == name) return p;
    }
    return 0;
}

// A day written YYYY-MM-DD, at noon; false for anything else, and for a day the files
// cannot hold (their dates count seconds from 1904 in 32 bits: 1904 to early 2040), which
// would otherwise come back as another day.
bool ParseDate(const std::string& text, uint32_t* date) {
    PlatformDateTime d{};
    int used = 0;
    if (std::sscanf(text.c_str(), "%4hd-%2hd-%2hd%n", &d.year, &d.month, &d.day, &used) != 3 ||
        size_t(used) != text.size())
        return false;
    d.hour = 12;
    const uint32_t seconds = PlatformDateToSeconds(d);
    PlatformDateTime back{};
    PlatformSecondsToDate(seconds, back);
    if (d.year < 1904 || back.year != d.year || back.month != d.month || back.day != d.day) return false;
    *date = seconds;
    return true;
}

std::string Amount(double value) {
    return PlatformFixedText(value, 2);
}

// The largest amount the entry form takes, either way.
constexpr double kMaxAmount = 999999999999.99;

// An amount written as the README says: an optional sign, digits and at most one point
// with digits after it (no exponent, no hexadecimal, no spaces); false too for one that
// rounds to 0 at the group's decimals or passes the entry form's largest amount.
bool ParseAmount(const std::string& text, uint16_t decimals, double* value) {
    size_t at = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    size_t digits = 0;
    bool point = false;
    for (size_t i = at; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9')
            ++digits;
        else if (text[i] == '.' && !point && i + 1 < text.size())
            point = true;
        else
            return false;
    }
    if (!digits || digits > 30) return false;
    double typed = 0;
    // Read without the C library's locale; the plain form was checked above.
    if (!PlatformParseDouble(std::string_view(text).substr(text[0] == '+' ? 1 : 0), typed)) return false;
    if (!std::isfinite(typed) || std::fabs(typed) > kMaxAmount) return false;
    if (CPArrondi(typed, decimals) == 0) return false;
    *value = typed;
    return true;
}

// Characters below the space and DEL: no label keeps them.
bool IsControl(uint8_t c) {
    return c < 0x20 || c == 0x7F;
}

// A text with its control characters written as \t, \r, \n or \xHH (and the backslash
// doubled), so that a listing shows them instead of acting on them.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char ch : text) {
        const uint8_t c = uint8_t(ch);
        if (c == '\\') out += "\\\\";
        else if (c == '\t') out += "\\t";
        else if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else if (IsControl(c)) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", unsigned(c));
            out += hex;
        } else
            out += ch;
    }
    return out;
}

// The program's questions with the answers they took, written to standard error so
// that a run nobody watches can be read back: the answers are the headless default's
// (no, cancelled), or those of another interaction (a script's) when one is given.
// While a document opens, its alerts are kept instead, to say why it failed or to be
// shown once it opened.
class ProgramInteraction : public PlatformHeadlessInteraction {
public:
    explicit ProgramInteraction(PlatformUserInteraction* answers = nullptr) : mAnswers(answers) {}

    void Alert(const PlatformMessage& m) override { Show(m, false); }
    void Warning(const PlatformMessage& m) override { Show(m, true); }
    bool YesNo(const PlatformMessage& m) override {
        const bool yes = mAnswers && mAnswers->YesNo(m);
        Answered("question", m, yes ? "oui" : "non");
        return yes;
    }
    bool AskText(const PlatformMessage& m, std::string& text) override {
        const bool ok = mAnswers && mAnswers->AskText(m, text);
        Answered("saisie", m, ok ? "« " + PlatformMacRomanToUTF8(text) + " »" : "annulée");
        return ok;
    }
    // The password itself is never written.
    bool AskPassword(const PlatformMessage& m, std::string& password) override {
        const bool ok = mAnswers && mAnswers->AskPassword(m, password);
        Answered("mot de passe", m, ok ? "donné" : "annulé");
        return ok;
    }
    bool AskNumber(const PlatformMessage& m, int32_t& value, int32_t min, int32_t max) override {
        const bool ok = mAnswers && mAnswers->AskNumber(m, value, min, max);
        Answered("nombre", m, ok ? std::to_string(value) : "annulé");
        return ok;
    }
    bool ChooseFile(const PlatformMessage& m, const FSSpec* where, const std::vector<uint32_t>& types,
                    FSSpec& chosen) override {
        const bool ok = mAnswers && mAnswers->ChooseFile(m, where, types, chosen);
        Answered("choix de fichier", m, ok ? PlatformSpecPath(chosen) : "annulé");
        return ok;
    }
    bool SaveFile(const PlatformMessage& m, const std::string& name, const FSSpec* where, FSSpec& chosen,
                  bool& replacing) override {
        const bool ok = mAnswers && mAnswers->SaveFile(m, name, where, chosen, replacing);
        Answered("enregistrement", m, ok ? PlatformSpecPath(chosen) : "annulé");
        return ok;
    }
    bool ChooseFolderDialog(const PlatformFileRequest& request, FSSpec& chosen) override {
        const bool ok = mAnswers && mAnswers->ChooseFolderDialog(request, chosen);
        Answered("choix de dossier", request.title, ok ? PlatformSpecPath(chosen) : "annulé");
        return ok;
    }
    bool PageSetupDialog(PlatformPageSetupChoice& choice) override {
        const bool ok = mAnswers && mAnswers->PageSetupDialog(choice);
        Answered("format d'impression", {}, ok ? choice.paper : "annulé");
        return ok;
    }
    bool PrintDialog(int pages, const std::vector<std::string>& printers, PlatformPrintChoice& choice) override {
        const bool ok = mAnswers && mAnswers->PrintDialog(pages, printers, choice);
        Answered("impression", {}, ok ? (choice.pdfPath.empty() ? choice.printer : choice.pdfPath) : "annulée");
        return ok;
    }
    // A choice made in the program's own dialog is the user's, not written here.
    PlatformChoiceAnswer ChooseRows(const PlatformChoiceRequest& request, std::vector<int16_t>& rows) override {
        const PlatformChoiceAnswer answer =
            mAnswers ? mAnswers->ChooseRows(request, rows) : PlatformChoiceAnswer::Cancelled;
        if (answer == PlatformChoiceAnswer::InDialog) return answer;
        std::string chosen;
        for (int16_t row : rows) chosen += (chosen.empty() ? "ligne " : ", ") + std::to_string(row);
        Answered("choix", request.prompt, answer == PlatformChoiceAnswer::Chosen ? chosen : "annulé");
        return answer;
    }
    void ProgressBegin(const PlatformMessage& m) override {
        if (mAnswers) mAnswers->ProgressBegin(m);
    }
    void ProgressValue(int percent) override {
        if (mAnswers) mAnswers->ProgressValue(percent);
    }
    void ProgressMessage(const PlatformMessage& m) override {
        if (mAnswers) mAnswers->ProgressMessage(m);
    }
    void ProgressEnd() override {
        if (mAnswers) mAnswers->ProgressEnd();
    }

    void Keep() {
        mKeeping = true;
        mKept.clear();
    }
    // Stops keeping; the kept alerts' texts (UTF-8), shown first when asked.
    std::string Release(bool show) {
        mKeeping = false;
        std::string texts;
        for (const Kept& k : mKept) {
            if (show) Show(k.message, k.warning);
            if (!texts.empty()) texts += ' ';
            texts += PlatformMacRomanToUTF8(Reason(k.message));
        }
        mKept.clear();
        return texts;
    }

private:
    struct Kept {
        PlatformMessage message;
        bool warning;
    };

    // An error shown as "Erreur n°1 : text" is a message with no code of its own (code 1):
    // the reason is the text alone.
    static std::string Reason(const PlatformMessage& m) {
        if (m.listId != kCPErrorDialogStrings || m.index != kCPErrorPrefixIndex) return m.text;
        const CPString prefix{short(kCPErrorDialogStrings), short(kCPErrorPrefixIndex)};
        const CPString middle{short(kCPErrorDialogStrings), short(kCPErrorMiddleIndex)};
        const auto text = [](const CPString& t) {
            const unsigned char* p = t;
            return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
        };
        const std::string plain = text(prefix) + "1" + text(middle);
        return m.text.rfind(plain, 0) == 0 ? m.text.substr(plain.size()) : m.text;
    }

    void Show(const PlatformMessage& m, bool warning) {
        if (mKeeping)
            mKept.push_back({m, warning});
        else if (mAnswers)
            warning ? mAnswers->Warning(m) : mAnswers->Alert(m);
        else
            warning ? PlatformHeadlessInteraction::Warning(m) : PlatformHeadlessInteraction::Alert(m);
    }
    static void Answered(const char* what, const PlatformMessage& m, const std::string& answer) {
        std::cerr << "[" << what << " " << m.listId << "/" << m.index << "] " << PlatformMacRomanToUTF8(m.text)
                  << " \u2192 " << answer << "\n";
    }

    PlatformUserInteraction* mAnswers;
    bool mKeeping = false;
    std::vector<Kept> mKept;
};

std::string OpenText(short index) {
    CPString text(kVUVOpenStrings, index);
    return UTF8(text);
}

// One line on standard error: the document and why it could not be opened.
void ReportNotOpened(const std::string& path, const std::string& reason) {
    std::cerr << "kambrio: " << path << " : " << reason << "\n";
}

// Opens a document as the desktop asks; false, with the document named on standard
// error with the reason, when it cannot be. What can be seen from outside is told
// before the document reads the file; anything else is what the opening said.
bool OpenFile(ProgramInteraction* ui, const FSSpec& spec, const std::string& shown, bool expected,
              const std::function<bool()>& open) {
    if (const std::string problem = VUVDocumentFileProblem(spec, expected); !problem.empty()) {
        ReportNotOpened(shown, PlatformMacRomanToUTF8(problem));
        return false;
    }
    if (ui) ui->Keep();
    const bool opened = open();
    const std::string said = ui ? ui->Release(opened) : std::string();
    if (!opened) ReportNotOpened(shown, said.empty() ? OpenText(kVUVOpenFailedIndex) : said);
    return opened;
}

// What the program holds now, for the person who runs it; false when an account of the
// group could not be opened (it is listed as such, and named on standard error).
bool Describe(VUV3Container& app, ProgramInteraction* ui, std::ostream& out) {
    auto* group = VUVGetUserPreferences();
    if (!group) {
        out << "Aucun groupe ouvert.\n";
        return true;
    }
    Str255 name = {};
    FSSpec file;
    group->GetFileSpec(&file);
    out << "Groupe ouvert : " << UTF8(group->GetName(name)) << " (" << PlatformSpecPath(file) << ")\n";
    out << "Comptes du groupe : " << group->GetNbOfComptes() << "\n";
    bool all = true;
    for (short p = 1, count = group->GetNbOfComptes(); p <= count; ++p) {
        FSSpec compteFile;
        if (!group->GetNthCompte(p, &compteFile, false)) {
            // The account's file is not where the group knows it: what lies at its name
            // beside the group tells why, when anything does.
            short id = 0;
            Str255 listed = {};
            if (group->GetNthCompte(p, &id)) group->GetComptes()->GetResourceName(id, listed);
            out << "  " << UTF8(listed) << " : " << OpenText(kVUVOpenNotOpenedIndex) << "\n";
            FSSpec beside;
            std::string reason = OpenText(kVUVOpenNotFoundIndex);
            std::string shown = UTF8(listed);
            if (PlatformMakeSpec(file.folder, listed, &beside) == kNoErr) {
                shown = PlatformSpecPath(beside);
                if (const std::string problem = VUVDocumentFileProblem(beside, true); !problem.empty())
                    reason = PlatformMacRomanToUTF8(problem);
            }
            ReportNotOpened(shown, reason);
            all = false;
            continue;
        }
        VUVUserCompteServices* services = nullptr;
        const bool wasOpen = app.GetCompte(compteFile, &services);
        if (!wasOpen && !OpenFile(ui, compteFile, PlatformSpecPath(compteFile), true, [&] {
                return app.OpenCompte(compteFile, &services, false, false);
            })) {
            out << "  " << UTF8(compteFile.name) << " : " << OpenText(kVUVOpenNotOpenedIndex) << "\n";
            all = false;
            continue;
        }
        auto* compte = dynamic_cast<VUVCompte*>(services);
        if (!compte) continue;
        MontantSet sums;
        compte->GetSumsValues(&sums);
        out << "  " << UTF8(compteFile.name) << " : " << compte->GetNbOfOperations()
            << " opération(s), solde " << Amount(sums.Total()) << "\n";
        Operation op;
        int32_t id = 0;
        for (int32_t n = 1; compte->GetNthOperation(n, &op, &id); ++n) {
            PlatformDateTime d{};
            PlatformSecondsToDate(op.date, d);
            char date[32];
            std::snprintf(date, sizeof date, "%04d-%02d-%02d", int(d.year), int(d.month), int(d.day));
            out << "    " << date << "  " << Amount(op.montant) << "  " << Escaped(UTF8(op.libelle)) << "\n";
        }
        if (!wasOpen) delete compte;
    }
    return all;
}

// Asks the front dialog to close as its close box does (its loop hits the cancel item).
void RequestFrontDialogClose() {
    PlatformWindowServer& server = PlatformWindowServer::Shared();
    PlatformWindow* front = nullptr;
    for (PlatformWindow* w : {server.ModalWindow(), server.KeyWindow()})
        if (!front && w && PlatformGetWindowDialog(w)) front = w;
    for (PlatformWindow* w : server.Windows())
        if (!front && w->IsVisible() && PlatformGetWindowDialog(w)) front = w;
    if (!front) return;
    PlatformEvent e;
    e.kind = PlatformEventKind::AppDefined;
    e.window = front->Id();
    e.data = kPlatformDialogCloseRequest;
    PlatformEventPump::Shared().Post(e);
}

// Whether a dialog (or another modal loop) is open: the documents it works on must not
// close under it.
bool DialogsOpen() {
    if (PlatformEventPump::Shared().ModalDepth() > 0) return true;
    for (PlatformWindow* w : PlatformWindowServer::Shared().Windows())
        if (w->IsVisible() && PlatformGetWindowDialog(w)) return true;
    return false;
}

// The program's own script commands.
class Commands {
public:
    Commands(std::unique_ptr<VUVCocoaApplication>& app, std::ostream& out) : mApp(app), mOut(out) {}

    // Whether commands wait for dialogs to close.
    // A dialog that does not close within ten seconds leaves them unrun.
    bool Waiting() const { return !mDeferred.empty() && PlatformEventPump::Shared().Now() < mGiveUpAt; }

    // Stops waiting for dialogs to close, before the pump forgets its timers.
    void Finish() { StopClosing(); }

    // The failures of commands that waited for the dialogs to close, and those still waiting.
    const std::vector<std::string>& LateFailures() const { return mLateFailures; }
    const std::vector<PlatformScriptCommand>& Unrun() const { return mDeferred; }

    bool Run(const PlatformScriptCommand& c, std::string& why) {
        if (!mApp) {
            why = "the program has quit";
            return false;
        }
        // A command that may close documents waits while dialogs are open: they work on
        // the documents' records from further down the stack, so they close first (each
        // as its close box would), and the command runs once their loops have ended.
        if (ClosesDocuments(c) && DialogsOpen()) {
            Defer(c);
            return true;
        }
        return RunNow(c, why);
    }

private:
    static bool ClosesDocuments(const PlatformScriptCommand& c) {
        return c.verb == "quit" || c.verb == "menu" ||
               (c.verb == "do" && !c.words.empty() && (c.words[0] == "close" || c.words[0] == "close-group"));
    }
    void Defer(const PlatformScriptCommand& c) {
        if (mDeferred.empty()) mGiveUpAt = PlatformEventPump::Shared().Now() + 10 * 60;
        mDeferred.push_back(c);
        // While a dialog's loop waits, its close is asked for; the main loop's own timer
        // runs the commands when no dialog is left.
        if (!mCloser)
            mCloser = PlatformTimer::Schedule(0.1, true, {PlatformRunLoopMode::ModalPanel},
                                              [] { RequestFrontDialogClose(); });
        RequestFrontDialogClose();
        if (!mRunner) ScheduleRunner();
    }
    void ScheduleRunner() {
        mRunner = PlatformTimer::Schedule(0, false, {PlatformRunLoopMode::Default}, [this] {
            mRunner = nullptr;
            if (DialogsOpen()) {
                RequestFrontDialogClose();
                ScheduleRunner();
                return;
            }
            StopClosing();
            std::vector<PlatformScriptCommand> commands;
            commands.swap(mDeferred);
            for (const PlatformScriptCommand& c : commands) {
                std::string why;
                if (!mApp) why = "the program has quit";
                if (!mApp || !RunNow(c, why))
                    mLateFailures.push_back(c.verb + ": " + (why.empty() ? "the program refused the command" : why));
            }
        });
    }
    void StopClosing() {
        if (mCloser) mCloser->Invalidate();
        mCloser = nullptr;
        if (mRunner) mRunner->Invalidate();
        mRunner = nullptr;
    }

    bool RunNow(const PlatformScriptCommand& c, std::string& why) {
        if (c.verb == "quit") {
            const bool all = Describe(*mApp, nullptr, mOut);
            mApp.reset();
            if (!all) why = "an account of the group could not be opened";
            return all;
        }
        if (c.verb == "menu") {
            auto it = c.options.find("cmd");
            if (it == c.options.end()) {
                why = "only menu cmd=N is known";
                return false;
            }
            const uint32_t command = uint32_t(std::strtoul(it->second.c_str(), nullptr, 10));
            bool enabled = false, checked = false;
            if (mApp->GetCommandState(command, &enabled, &checked) && enabled) {
                mApp->DoCommand(command);
                return true;
            }
            // A command of a window's own menu (a module's window, a table) that the program
            // does not take: chosen from the menus, as the user would, so the window in front
            // takes it.
            PlatformMenuBar& bar = PlatformMenuBar::Shared();
            bar.Update();
            PlatformMenuItem* item = bar.MainMenu().FindItemWithTag(int32_t(command));
            if (!item || item->Submenu() || item->IsSeparator() || !item->IsEnabled()) {
                why = "menu command " + it->second + " is disabled";
                return false;
            }
            item->Perform();
            return true;
        }
        const std::string what = c.words.empty() ? std::string() : c.words[0];
        auto word = [&](size_t i) { return i < c.words.size() ? c.words[i] : std::string(); };
        auto option = [&](const char* key) {
            auto it = c.options.find(key);
            return it == c.options.end() ? std::string() : it->second;
        };
        if (what == "operation")
            return AddOperation(word(1), option("date"), option("amount"), option("label"), why);
        if (what == "backup") return Backup(option("delay"), why);
        if (what == "backup-flag") return BackupFlag(word(1), word(2) != "off", why);
        if (what == "expect-group") return ExpectGroup(word(1), why);
        if (what == "expect-operations")
            return ExpectOperations(word(1), option("count"), option("balance"), why);
        if (what == "note") return OpenNote(word(1), option("label"), why);
        if (what == "expect-note") return ExpectNote(word(1), option("label"), option("text"), why);
        if (what == "expect-elements")
            return ExpectElements(word(1), option("count"), option("position"), option("name"), why);
        if (what == "list") return c.words.size() > 2 ? OpenCompteList(word(1), word(2), why) : OpenList(word(1), why);
        if (what == "module") return ShowModule(word(1), why);
        if (what == "list-command") return ListCommand(word(1), why);
        if (what == "record") return AddRecord(word(1), word(2), why);
        if (what == "expect-record")
            return ExpectRecord(word(1), word(2), word(3), option("closed") == "yes", why);
        if (what == "expect-post") return ExpectPost(word(1), option("categories"), why);
        if (what == "expect-list") return ExpectList(word(1), why);
        if (what == "detail") return OpenDetail(word(1), option("status"), why);
        if (what == "close") return CloseCompte(word(1), why);
        if (what == "close-group") return CloseGroup(why);
        if (what == "expect-unmapped")
            return ExpectUnmapped(std::vector<std::string>(c.words.begin() + 1, c.words.end()), why);
        why = "unknown action '" + what + "'";
        return false;
    }

    std::vector<PlatformScriptCommand> mDeferred;
    std::vector<std::string> mLateFailures;
    PlatformTimer* mCloser = nullptr;
    PlatformTimer* mRunner = nullptr;
    uint32_t mGiveUpAt = 0;
    VUVDataViewer* mList = nullptr;  // the list window opened last; the group deletes it

    VUVCompte* Compte(const std::string& name, std::string& why) {
        if (VUVCompte* open = FindCompte(*mApp, name)) return open;
        auto* group = VUVGetUserPreferences();
        if (!group) {
            why = "no group is open";
            return nullptr;
        }
        const short position = FindListedCompte(*group, name);
        FSSpec file;
        VUVUserCompteServices* services = nullptr;
        if (!position || !group->GetNthCompte(position, &file, false) ||
            !mApp->OpenCompte(file, &services, false, false)) {
            why = "no account '" + name + "' in the group";
            return nullptr;
        }
        return dynamic_cast<VUVCompte*>(services);
    }

    // The operation as the entry form makes it: the account's defaults, then the month,
    // value date and VAT the form proposes for the date and amount typed, amounts rounded
    // to the group's decimals. A label or date the file cannot hold is refused, not altered.
    bool AddOperation(const std::string& name, const std::string& date, const std::string& amount,
                      const std::string& label, std::string& why) {
        VUVCompte* compte = Compte(name, why);
        if (!compte) return false;
        Operation op(compte, false);
        uint32_t when = op.date; // the record is packed: its fields are read and written whole
        if (!date.empty() && !ParseDate(date, &when)) {
            why = "bad date '" + date + "': a day from 1904-01-01 to 2040-02-05 written YYYY-MM-DD";
            return false;
        }
        op.date = when;
        auto* group = VUVGetUserPreferences();
        const uint16_t decimals = uint16_t(group ? group->GetDecimals() : 2);
        double typed = 0;
        if (!ParseAmount(amount, decimals, &typed)) {
            why = "bad amount '" + amount + "': a decimal number written with a point, other than 0 once rounded to " +
                  std::to_string(decimals) + " decimals, at most " + Amount(kMaxAmount) + " either way";
            return false;
        }
        std::string mac;
        if (!PlatformUTF8ToMacRoman(label, mac)) {
            why = "the label '" + label + "' holds a character the account's files cannot store";
            return false;
        }
        if (std::any_of(mac.begin(), mac.end(), [](char c) { return IsControl(uint8_t(c)); })) {
            why = "the label '" + Escaped(label) + "' holds a control character (tab, line end, escape, delete…)";
            return false;
        }
        if (mac.empty() || mac.size() > sizeof op.libelle - 1) {
            why = "the label must hold 1 to " + std::to_string(sizeof op.libelle - 1) + " characters";
            return false;
        }
        op.libelle[0] = uint8_t(mac.size());
        std::memcpy(op.libelle + 1, mac.data(), mac.size());

        VUVCompteDefaultValues defaults;
        compte->GetDefaultValues(&defaults);
        if (defaults.mois == kMonthCurrent || defaults.mois == kMonthNext || defaults.mois == kMonthPrevious)
            op.mois = MonthOfDefaultCode(defaults.mois, op.date);
        const MontantType side = typed < 0 ? kMontantDebit : kMontantCredit;
        uint32_t valueDate = when;
        compte->DateToDatePointe(when, op.mode, side, &valueDate);
        op.datePointe = valueDate;
        if (compte->GetType() == 5) op.status = kOpPointe;
        op.montant = CPArrondi(typed, decimals);
        const double tva = compte->CalculateTVA(std::fabs(op.montant), op.tva, false);
        op.montantTva = CPArrondi(side == kMontantDebit ? -tva : tva, decimals);

        if (!compte->CanAddOperation(op)) {
            why = "the operation falls in the account's locked period";
            return false;
        }
        int32_t id = 0;
        try {
            compte->AddOperation(op, &id, false);
        } catch (const CPException& e) {
            why = "the account refused the operation: " + UTF8(e.GetErrorStr());
            return false;
        } catch (short code) {
            why = "the account refused the operation (error " + std::to_string(code) + ")";
            return false;
        }
        return true;
    }

    bool Backup(const std::string& delay, std::string& why) {
        auto* group = VUVGetUserPreferences();
        if (!group) {
            why = "no group is open";
            return false;
        }
        VUVUserBackupPrefs prefs;
        group->GetPrefs(&prefs);
        prefs.enabled = 1;
        prefs.nextDate = PlatformNow();
        if (!delay.empty()) prefs.delay = uint32_t(std::strtoul(delay.c_str(), nullptr, 10));
        group->SetPrefs(prefs);
        return true;
    }

    bool BackupFlag(const std::string& name, bool on, std::string& why) {
        auto* group = VUVGetUserPreferences();
        const short position = group ? FindListedCompte(*group, name) : 0;
        UserCompte record;
        if (!position || !group->GetCompteInfos(position, &record)) {
            why = "no account '" + name + "' in the group";
            return false;
        }
        record.save = on ? 1 : 0;
        group->SetCompteInfos(position, record);
        return true;
    }

    // None of the libraries named (by the start of their file names: "libgtk-3") is
    // mapped into the program now: what a run loaded shows in its memory map.
    static bool ExpectUnmapped(const std::vector<std::string>& names, std::string& why) {
        std::ifstream maps("/proc/self/maps");
        if (!maps) {
            why = "the program's memory map cannot be read";
            return false;
        }
        std::string line;
        while (std::getline(maps, line)) {
            const size_t slash = line.rfind('/');
            if (slash == std::string::npos) continue;
            const std::string file = line.substr(slash + 1);
            for (const std::string& name : names)
                if (file.rfind(name, 0) == 0) {
                    why = file + " is mapped";
                    return false;
                }
        }
        return true;
    }

    bool ExpectGroup(const std::string& name, std::string& why) {
        auto* group = VUVGetUserPreferences();
        Str255 own = {};
        if (name.empty() ? group != nullptr : (!group || UTF8(group->GetName(own)) != name)) {
            why = group ? "the open group is '" + UTF8(group->GetName(own)) + "'" : "no group is open";
            return false;
        }
        return true;
    }

    bool ExpectOperations(const std::string& name, const std::string& count, const std::string& balance,
                          std::string& why) {
        VUVCompte* compte = Compte(name, why);
        if (!compte) return false;
        if (!count.empty() && std::to_string(compte->GetNbOfOperations()) != count) {
            why = "the account holds " + std::to_string(compte->GetNbOfOperations()) + " operations";
            return false;
        }
        MontantSet sums;
        compte->GetSumsValues(&sums);
        if (!balance.empty() && Amount(sums.Total()) != balance) {
            why = "the balance is " + Amount(sums.Total());
            return false;
        }
        return true;
    }

    // The operation of the account whose label is the given text; 0 when none is.
    int32_t FindOperation(VUVCompte& compte, const std::string& label) {
        Operation op;
        int32_t id = 0;
        for (int32_t n = 1; compte.GetNthOperation(n, &op, &id); ++n)
            if (UTF8(op.libelle) == label) return id;
        return 0;
    }

    // Opens the small note of an operation, as its register's note command does.
    // The operations behind the account's total of the statuses given (bits: 1 planned,
    // 2 committed, 4 reconciled; 7 by default), as a click on that total opens them.
    bool OpenDetail(const std::string& name, const std::string& status, std::string& why) {
        VUVCompte* compte = Compte(name, why);
        if (!compte) return false;
        const long mask = status.empty() ? 7 : std::strtol(status.c_str(), nullptr, 10);
        if (mask < 0 || mask > 7) {
            why = "bad status '" + status + "': 0 to 7";
            return false;
        }
        auto* filter = new VUVCompteDetailFilter(*compte, false, true, short(mask), 2, 2);
        if (!VUVDetail::sCreateDetail(*compte, filter, 0, compte->GetWindowPos(), compte->GetPageSetup(), true)) {
            why = "no detail window could be opened";
            return false;
        }
        return true;
    }

    // Closes an open account, as its last window closing would.
    bool CloseCompte(const std::string& name, std::string& why) {
        VUVCompte* compte = FindCompte(*mApp, name);
        if (!compte) {
            why = "no open account '" + name + "'";
            return false;
        }
        delete compte;
        return true;
    }

    // The open group closed, its accounts first, as when the program quits; "open"
    // brings it back.
    bool CloseGroup(std::string& why) {
        if (!gUserPrefs) {
            why = "no group is open";
            return false;
        }
        mList = nullptr; // goes with the group
        mApp->CloseAllComptes();
        mApp->CloseUserPreferences(&gUserPrefs);
        return true;
    }

    bool OpenNote(const std::string& name, const std::string& label, std::string& why) {
        VUVCompte* compte = Compte(name, why);
        if (!compte) return false;
        const int32_t opId = FindOperation(*compte, label);
        if (!opId) {
            why = "no operation '" + label + "' in '" + name + "'";
            return false;
        }
        compte->EditNote(opId);
        SmallNoteItem item;
        item.handler = compte;
        item.kind = kVUVOperationNote;
        item.id = opId;
        if (!mApp->FindSmallNote(item, nullptr)) {
            why = "no note window was opened";
            return false;
        }
        return true;
    }

    bool ExpectNote(const std::string& name, const std::string& label, const std::string& expected,
                    std::string& why) {
        VUVCompte* compte = Compte(name, why);
        if (!compte) return false;
        const int32_t opId = FindOperation(*compte, label);
        CPText text;
        VUVSmallNoteInfos infos;
        if (!opId || !compte->GetNote(kVUVOperationNote, opId, 0, text, infos)) {
            why = "the operation '" + label + "' has no note";
            return false;
        }
        const size_t size = PlatformGetHandleSize(text.text);
        const std::string stored =
            PlatformMacRomanToUTF8(std::string_view(size ? *text.text : "", size));
        if (stored != expected) {
            why = "the note reads '" + stored + "'";
            return false;
        }
        return true;
    }

    // A module of the group by its code ("eBud"), shown as a script's new 'Modu' object
    // shows it: the group's show command, then the module it keeps.
    bool ShowModule(const std::string& code, std::string& why) {
        VUVUserPreferences* group = VUVGetUserPreferences();
        if (!group) {
            why = "no group is open";
            return false;
        }
        if (code.size() != 4) {
            why = "a module's code has four characters, not '" + code + "'";
            return false;
        }
        VUVUserModuleCreatorObject creator(*group, group);
        if (!creator.SetObjectProperty(kVUVModuleCodeProperty,
                                       CPModelValue::Unsigned(CPFourCC(code[0], code[1], code[2], code[3]))) ||
            !creator.GetPlatformModelObject()) {
            why = "the group shows no module '" + code + "'";
            return false;
        }
        return true;
    }

    // The group's list windows: its categories and payment modes (carried into the
    // accounts) and its budget posts (whose categories are chosen).
    bool OpenList(const std::string& table, std::string& why) {
        VUVUserPreferences* group = VUVGetUserPreferences();
        if (!group) {
            why = "no group is open";
            return false;
        }
        std::string title;
        VUVDataViewer* viewer = nullptr;
        if (table == "categories") {
            title = "Catégories";
            viewer = new VUVUserTableDataViewer(*mApp, *group, std::make_unique<VUVUserCategorieHandler>(*group),
                                                std::make_unique<VUVCategorieDataStructure>(group->GetCategories()),
                                                true, 0, 0, 0);
        } else if (table == "modes" || table == "devises" || table == "couleurs") {
            mList = VUVOpenUserListe(*mApp, *group, table);
            return true;
        } else if (table == "postes") {
            title = "Postes budgétaires";
            viewer = new VUVUserPostesDataViewer(*mApp, *group);
        } else {
            why = "no list '" + table + "': categories, modes, devises, couleurs or postes";
            return false;
        }
        std::string mac;
        PlatformUTF8ToMacRoman(title, mac);
        viewer->MakeWindow(CPString(mac.c_str()));
        mList = viewer;
        return true;
    }

    // An account's list window of one of its tables, by the table's word.
    bool OpenCompteList(const std::string& table, const std::string& account, std::string& why) {
        static constexpr std::pair<const char*, VUVCompteListeKind> kTables[] = {
            {"automatiques", VUVCompteListeKind::kOpAutos},  {"predefinies", VUVCompteListeKind::kOpPreds},
            {"sous-predefinies", VUVCompteListeKind::kSousOpPreds},
            {"destinations", VUVCompteListeKind::kDestinations}, {"libelles", VUVCompteListeKind::kLibelles},
            {"chequiers", VUVCompteListeKind::kChequiers},    {"titres", VUVCompteListeKind::kTitres},
            {"modes", VUVCompteListeKind::kModes},            {"selections", VUVCompteListeKind::kSelections},
            {"dictionnaire", VUVCompteListeKind::kDico},
        };
        const auto* found = std::find_if(std::begin(kTables), std::end(kTables),
                                         [&](const auto& t) { return table == t.first; });
        if (found == std::end(kTables) && table != "categories") {
            why = "no account list '" + table + "'";
            return false;
        }
        VUVCompte* compte = Compte(account, why);
        if (!compte) return false;
        // The categories' window is the one the account's own command opens.
        if (found == std::end(kTables))
            mList = VUVOpenCompteCategoriesListe(*compte);
        else
            mList = VUVOpenCompteListe(*mApp, *compte, found->second);
        return true;
    }

    // A command of the list window opened last, as its window's menus would give it.
    bool ListCommand(const std::string& number, std::string& why) {
        const std::optional<int32_t> command = PlatformParseNumber(number, 1, 32767);
        if (!mList || !command) {
            why = mList ? "a command number is expected" : "no list window is open";
            return false;
        }
        if (!mList->ExecuteCommand(uint32_t(*command))) {
            why = "the list's command " + number + " is disabled";
            return false;
        }
        return true;
    }

    // A record of the group's categories or budget posts, made as their editors would
    // with nothing set.
    bool AddRecord(const std::string& table, const std::string& name, std::string& why) {
        VUVUserPreferences* group = VUVGetUserPreferences();
        CPResourceSet* set = !group                  ? nullptr
                             : table == "categories" ? group->GetCategories()
                             : table == "postes"     ? group->GetPostes()
                                                     : nullptr;
        std::string mac;
        if (!set || !PlatformUTF8ToMacRoman(name, mac) || mac.empty() || mac.size() > 255) {
            why = !group ? "no group is open"
                  : set  ? "a name of 1 to 255 characters is expected"
                         : "records are made in categories or postes";
            return false;
        }
        std::vector<unsigned char> record(set->GetDefaultBufferSize());
        if (!record.empty()) set->GetDefaultResource(0, record.data());
        CPString pascal(mac.c_str());
        set->AddResource(set->GetUniqueID(), pascal, record.data(), uint32_t(record.size()), nullptr);
        return true;
    }

    // Whether the account's table (categories, modes or VAT rates) holds the name; with
    // closed, the account must not be open and is opened for the check, then closed again.
    bool ExpectRecord(const std::string& table, const std::string& account, const std::string& name, bool closed,
                      std::string& why) {
        if (table != "categories" && table != "modes" && table != "tva") {
            why = "an account's categories, modes or VAT rates are checked";
            return false;
        }
        VUVCompte* open = FindCompte(*mApp, account);
        if (closed && open) {
            why = "the account '" + account + "' is open";
            return false;
        }
        VUVCompte* compte = open ? open : Compte(account, why);
        if (!compte) return false;
        std::string mac;
        PlatformUTF8ToMacRoman(name, mac);
        CPResourceSet* set = table == "modes" ? static_cast<CPResourceSet*>(compte->GetModes())
                             : table == "tva" ? static_cast<CPResourceSet*>(compte->GetTVAs())
                                              : static_cast<CPResourceSet*>(compte->GetCategories());
        const bool found = set->ResourceExists(CPString(mac.c_str()));
        if (!open) delete compte;
        if (!found) why = "no " + table + " record '" + name + "' in '" + account + "'";
        return found;
    }

    // The names of the lines the list window opened last shows, in order.
    bool ExpectList(const std::string& expected, std::string& why) {
        auto* list = dynamic_cast<VUVUserDataViewer*>(mList);
        if (!list) {
            why = "no list window of the group is open";
            return false;
        }
        CPArray_T<unsigned long> shown;
        list->GetSelection(shown);
        std::string names;
        for (uint32_t n = 1, count = shown.GetNumItems(); n <= count; ++n) {
            unsigned long index = 0;
            shown.GetArrayItem(n, index);
            Str255 name = {};
            list->GetDataRefAsString(short(list->CPDataViewer::DataIndexToDataRef(index)), name);
            names += (n > 1 ? "," : "") + UTF8(name);
        }
        if (names != expected) {
            why = "the list shows '" + names + "'";
            return false;
        }
        return true;
    }

    // The group's budget post and its categories, in the set's order.
    bool ExpectPost(const std::string& post, const std::string& expected, std::string& why) {
        VUVUserPreferences* group = VUVGetUserPreferences();
        std::string mac;
        PlatformUTF8ToMacRoman(post, mac);
        CPResourceSet* postes = group ? group->GetPostes() : nullptr;
        const short id = postes ? postes->GetResourceID(CPString(mac.c_str())) : short(0);
        if (!id) {
            why = "no budget post '" + post + "'";
            return false;
        }
        std::string names;
        for (short n = 1, count = postes->GetSubResourcesCount(id); n <= count; ++n) {
            Str255 name = {};
            group->GetCategories()->GetResourceName(postes->GetNthSubResource(id, n), name);
            names += (n > 1 ? "," : "") + UTF8(name);
        }
        if (names != expected) {
            why = "the post's categories are '" + names + "'";
            return false;
        }
        return true;
    }

    // What a script finds among the application's elements of a class: their count,
    // and the name of the one at a position.
    bool ExpectElements(const std::string& className, const std::string& count, const std::string& position,
                        const std::string& name, std::string& why) {
        if (className.size() != 4) {
            why = "a class is four characters";
            return false;
        }
        const uint32_t code = CPFourCC(className[0], className[1], className[2], className[3]);
        uint32_t found = 0;
        if (!mApp->GetSubModelCount(code, found)) {
            why = "the application has no elements '" + className + "'";
            return false;
        }
        if (!count.empty() && std::to_string(found) != count) {
            why = "the application has " + std::to_string(found) + " elements '" + className + "'";
            return false;
        }
        if (position.empty()) return true;
        CPModelObject* node = nullptr;
        if (!mApp->GetSubModelByAbsolutePosition(code, uint32_t(std::strtoul(position.c_str(), nullptr, 10)),
                                                 node) ||
            !node) {
            why = "no element '" + className + "' at " + position;
            return false;
        }
        CPModelValue value;
        const std::string own = node->GetObjectProperty(kCPObjectNameProperty, value) ? UTF8(value.GetText()) : "";
        if (own != name) {
            why = "the element is named '" + own + "'";
            return false;
        }
        return true;
    }

    std::unique_ptr<VUVCocoaApplication>& mApp;
    std::ostream& mOut;
};

// Opens the documents given on the command line; false when one could not be.
bool OpenFiles(VUVCocoaApplication& app, ProgramInteraction& ui, const std::vector<std::string>& files) {
    bool ok = true;
    for (const std::string& path : files) {
        FSSpec spec;
        if (!PathToSpec(path, &spec)) {
            ReportNotOpened(path, OpenText(kVUVOpenFailedIndex));
            ok = false;
            continue;
        }
        ok = OpenFile(&ui, spec, path, false, [&] { return app.OpenDocument(spec); }) && ok;
    }
    return ok;
}

// The desktop's answers: the kit's own alert and prompt panels, and the desktop's file
// chooser for the file requests.
class DesktopInteraction : public CPAlertPanelInteraction {
public:
    explicit DesktopInteraction(PlatformDesktopModule& desktop) : mDesktop(desktop) {}

    // Choice lists are the program's own choice dialogs.
    PlatformChoiceAnswer ChooseRows(const PlatformChoiceRequest&, std::vector<int16_t>&) override {
        return PlatformChoiceAnswer::InDialog;
    }
    bool ChooseFile(const PlatformMessage& m, const FSSpec* where, const std::vector<uint32_t>& types,
                    FSSpec& chosen) override {
        std::string path;
        if (!mDesktop.ChooseFile(PlatformMacRomanToUTF8(m.text), where ? PlatformSpecPath(*where) : std::string(),
                                 types, path))
            return false;
        return PathToSpec(path, &chosen);
    }
    bool SaveFile(const PlatformMessage& m, const std::string& name, const FSSpec* where, FSSpec& chosen,
                  bool& replacing) override {
        std::string path;
        if (!mDesktop.SaveFile(PlatformMacRomanToUTF8(m.text), where ? PlatformSpecPath(*where) : std::string(),
                               PlatformMacRomanToUTF8(name), path))
            return false;
        std::error_code error;
        replacing = std::filesystem::exists(path, error);
        return PathToSpec(path, &chosen);
    }

private:
    PlatformDesktopModule& mDesktop;
};

// Quitting is the application's own item, not a command of the container.
constexpr int32_t kQuitTag = int32_t(CPFourCC('q', 'u', 'i', 't'));

// The application's delegate: menu items carry container commands, validated and
// performed by the container; it ends the run when asked to quit.
class MainController : public PlatformResponder {
public:
    explicit MainController(std::unique_ptr<VUVCocoaApplication>& app) : mApp(app) {}

    std::optional<bool> Validate(PlatformMenuItem& item) override {
        // A dialog's documents stay until it ends: the menus wait for it.
        if (DialogsOpen()) return false;
        if (item.Tag() == kQuitTag) return true;
        bool enabled = false, checked = false;
        if (!mApp || !mApp->GetCommandState(uint32_t(item.Tag()), &enabled, &checked)) return false;
        return enabled;
    }
    bool MenuAction(PlatformMenuItem& item) override {
        if (DialogsOpen()) return true;
        if (item.Tag() == kQuitTag) {
            // With no window left on the screen, the main loop ends.
            for (PlatformWindow* w : std::vector<PlatformWindow*>(PlatformWindowServer::Shared().Windows())) w->OrderOut();
            return true;
        }
        if (mApp) mApp->DoCommand(uint32_t(item.Tag()));
        return true;
    }

private:
    std::unique_ptr<VUVCocoaApplication>& mApp;
};

// What the main menu holds from the start, where nothing filled it: the application
// menu's about and quit items, and the file menu (menu 1) with the container's commands
// to make and open documents. The menu resources, when present, fill menu 1 instead.
void FillStartMenus() {
    CPMenuBar bar;
    auto pascal = [](const std::string& utf8) {
        std::string mac;
        PlatformUTF8ToMacRoman(utf8, mac);
        std::vector<unsigned char> p(std::min<size_t>(mac.size(), 255) + 1);
        p[0] = uint8_t(p.size() - 1);
        std::memcpy(p.data() + 1, mac.data(), p[0]);
        return p;
    };
    int32_t file = 0;
    if (bar.GetMenuByID(1, &file) && bar.GetNbOfMenuItems(file) == 0) {
        bar.AddMenuItem(file, pascal("Nouveau groupe…").data(), 1024, 'N');
        bar.AddMenuItem(file, pascal("Ouvrir…").data(), 1025, 'O');
        bar.AddMenuItem(file, pascal("").data(), 0);
        bar.AddMenuItem(file, pascal("Nouveau compte…").data(), 2);
        bar.AddMenuItem(file, pascal("Ouvrir un compte…").data(), 3);
    }
    PlatformMenu& main = PlatformMenuBar::Shared().MainMenu();
    PlatformMenu* application = main.Count() > 0 ? main.ItemAt(0)->Submenu() : nullptr;
    if (application && application->Count() == 0) {
        application->AddItem(std::make_unique<PlatformMenuItem>("À propos de Kambrio", 1));
        application->AddItem(PlatformMenuItem::Separator());
        application->AddItem(std::make_unique<PlatformMenuItem>("Quitter Kambrio", kQuitTag, "q", kPlatformCmdKey));
    }
}

// The run on the desktop: until every window is closed.
int RunDesktop(PlatformDesktopModule& desktop, const std::vector<std::string>& files) {
    const std::unique_ptr<PlatformDesktopPresenter> backend = desktop.NewPresenter(true);
    if (const char* key = std::getenv("KAMBRIO_COMMAND_KEY"); key && std::string(key) == "super") {
        backend->SetCommandKey(PlatformGtkCommandKey::Super);
        // The menus name their shortcuts after the key that gives them.
        PlatformMenuBar::Shared().SetCommandKey(PlatformCommandKey::Super);
    }
    // Web panes show their pages in the desktop's web engine, over their window's drawing;
    // the engine takes long to make: a window shows before its first page is made.
    PlatformSetWebEngineFactory(desktop.WebEngines(), true);
    DesktopInteraction answers(desktop);
    ProgramInteraction ui(&answers);
    PlatformScopedUI scoped(ui);
    PlatformDesktopColourPicker colours(desktop);
    auto app = std::make_unique<VUVCocoaApplication>();
    MainController controller(app);
    PlatformWindowServer::Shared().SetApplicationResponder(&controller);
    app->Startup();
    FillStartMenus();
    PlatformMenuBar::Shared().Install();
    bool ok = OpenFiles(*app, ui, files);
    {
        // Linux desktops have no screen-wide menu bar: the main window carries the
        // menu strip across its top.
        PlatformMenuStrip strip;
        if (VUVMainWindow* main = app->GetFirstMainWindow()) main->SetTopStrip(&strip, kPlatformMenuStripHeight);
        try {
            PlatformEventPump::Shared().RunMain();
        } catch (const std::exception& e) {
            std::cerr << "kambrio: " << e.what() << "\n";
            ok = false;
        }
    }
    app.reset();
    PlatformWindowServer::Shared().Reset();
    PlatformEventPump::Shared().Reset();
    PlatformMenuBar::Shared().Reset();
    PlatformSetWebEngineFactory(nullptr);
    return ok ? 0 : 1;
}

// A display to show windows on, unless the run is asked to stay headless.
bool DesktopWanted(bool headless, const std::string& script) {
    if (headless || !script.empty()) return false;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

} // namespace

constexpr const char* kUsage =
    "usage: kambrio [--headless] [--script FILE] [--files DIR] [--out DIR] [--goldens DIR] [FILE...]\n"
    "  FILE...        documents to open (group and account files, by their type); under a\n"
    "                 display the program opens its window; headless, without a script,\n"
    "                 it prints what it holds and ends\n"
    "  --headless     no window even under a display\n"
    "  --script FILE  run the event script FILE\n"
    "  --files DIR    where the script's relative file names lie (default: beside the script)\n"
    "  --out DIR      where the script's snapshots and dumps go (default: the working folder)\n"
    "  --goldens DIR  the pictures the script's snapshots must match (default: the out folder)\n"
    "exit status: 0 when every document opened (and the script passed), 1 when a document\n"
    "could not be opened (each is named on standard error with the reason) or the script\n"
    "failed, 2 for a wrong command line or a script that cannot be read\n";

namespace {

// What the command line asks for.
struct Arguments {
    std::string scriptPath, outDir = ".", filesDir, goldenDir;
    std::vector<std::string> files;
    bool headless = false;
};

// The command line read; an exit status when the run ends there (help, or a bad option).
std::optional<int> ReadArguments(int argc, char** argv, Arguments& out) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool valued = arg == "--script" || arg == "--out" || arg == "--files" || arg == "--goldens";
        if (valued && i + 1 >= argc) {
            std::cerr << "kambrio: " << arg << " needs a value\n" << kUsage;
            return 2;
        }
        if (arg == "--script")
            out.scriptPath = argv[++i];
        else if (arg == "--out")
            out.outDir = argv[++i];
        else if (arg == "--files")
            out.filesDir = argv[++i];
        else if (arg == "--goldens")
            out.goldenDir = argv[++i];
        else if (arg == "--headless")
            out.headless = true;
        else if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (arg.size() > 1 && arg[0] == '-') {
            std::cerr << "kambrio: unknown option " << arg << "\n" << kUsage;
            return 2;
        } else
            out.files.push_back(arg);
    }
    return std::nullopt;
}

// An event script run over the headless screen: the exit status; the script's failures
// and the alerts shown go to the error and the standard output.
int RunScript(std::unique_ptr<VUVCocoaApplication>& app, PlatformHeadlessBackend& backend, const Arguments& args,
              bool ok) {
    const std::string& scriptPath = args.scriptPath;
    std::ifstream in(scriptPath);
    if (!in) {
        std::cerr << "kambrio: " << scriptPath << " cannot be read\n";
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    PlatformScriptOptions options;
    options.baseDir = args.filesDir.empty() ? std::filesystem::absolute(scriptPath).parent_path().string()
                                            : std::filesystem::absolute(args.filesDir).string();
    options.outDir = args.outDir;
    options.goldenDir = args.goldenDir.empty() ? args.outDir : args.goldenDir;
    options.open = [&](const std::string& path) {
        std::filesystem::path p(path);
        if (p.is_relative() && !options.baseDir.empty()) p = std::filesystem::path(options.baseDir) / p;
        FSSpec spec;
        return app && PathToSpec(p.string(), &spec) && app->OpenDocument(spec);
    };
    Commands commands(app, std::cout);
    options.command = [&](const PlatformScriptCommand& c, std::string& why) { return commands.Run(c, why); };
    // As on the desktop, the menu bar takes the command keys (command-Z undoes in the
    // window in front).
    FillStartMenus();
    PlatformMenuBar::Shared().Install();
    options.busy = [&] { return commands.Waiting(); };
    PlatformScriptRunner runner(backend, options);
    ProgramInteraction echo(&runner.Interaction());
    PlatformScopedUI echoed(echo);
    std::string error;
    if (!runner.Load(text.str(), error)) {
        std::cerr << scriptPath << ": " << error << "\n";
        return 2;
    }
    ok = runner.Run([] { PlatformEventPump::Shared().RunMain(); }) && ok;
    commands.Finish();
    for (const auto& c : commands.Unrun()) {
        std::cerr << scriptPath << ": " << c.verb << ": never run: a dialog stayed open\n";
        ok = false;
    }
    for (const auto& r : runner.Interaction().requests)
        if (r.kind == PlatformRequestKind::Alert || r.kind == PlatformRequestKind::Warning)
            std::cout << "Alerte : " << PlatformMacRomanToUTF8(r.message.text) << "\n";
    for (const std::string& failure : runner.Failures())
        std::cerr << scriptPath << ": " << failure << "\n";
    for (const std::string& failure : commands.LateFailures()) {
        std::cerr << scriptPath << ": " << failure << "\n";
        ok = false;
    }
    app.reset();
    PlatformWindowServer::Shared().Reset();
    PlatformEventPump::Shared().Reset();
    PlatformMenuBar::Shared().Reset();
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    Arguments args;
    if (const std::optional<int> status = ReadArguments(argc, argv, args)) return *status;

    // The engine's questions are the program's dialogs, on the desktop and headless alike.
    CPInstallDialogQuestions();
    // The desktop presenter is a module loaded only here; without it the run goes on
    // headless, as without a display.
    if (DesktopWanted(args.headless, args.scriptPath))
        if (PlatformDesktopModule* desktop = PlatformLoadDesktopModule(); desktop && desktop->OpenDisplay(&argc, &argv))
            return RunDesktop(*desktop, args.files);

    ProgramInteraction ui;
    PlatformScopedUI answers(ui);
    PlatformHeadlessBackend backend;
    auto app = std::make_unique<VUVCocoaApplication>();
    // The listing only looks: its documents are opened read-only and nothing is written,
    // the preferences included.
    app->SetReadOnly(args.scriptPath.empty());
    CPPreferences::KeepChangesInMemory(args.scriptPath.empty());
    // Nobody is there to read what the site would say: no update check, and the network
    // library stays unloaded.
    app->SetCheckAtStart(false);
    app->Startup();
    const bool ok = OpenFiles(*app, ui, args.files);
    if (!args.scriptPath.empty()) return RunScript(app, backend, args, ok);
    const bool described = Describe(*app, &ui, std::cout) && ok;
    app.reset();
    return described ? 0 : 1;
}
