// kambrio [--script FILE] [--files DIR] [--out DIR] [FILE...]
// The files given are the platform's open-file requests. Without a window system the
// program runs headless: driven by an event script when one is given, otherwise it opens
// the files, tells what it opened and ends.
#include "VUVCocoaApplication.h"

#include "account/VUVCompte.h"
#include "account/VUVSmallNoteHandler.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/MacRoman.h"
#include "platform/MemoryHandle.h"
#include "platform/backend/PlatformHeadless.h"
#include "platform/event/PlatformEvent.h"
#include "platform/testkit/PlatformScript.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Operation.h"
#include "records/VUVModuleDisplayPrefs.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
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

bool ParseDate(const std::string& text, uint32_t* date) {
    PlatformDateTime d{};
    if (std::sscanf(text.c_str(), "%hd-%hd-%hd", &d.year, &d.month, &d.day) != 3) return false;
    d.hour = 12;
    *date = PlatformDateToSeconds(d);
    return true;
}

std::string Amount(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// What the program holds now, for the person who runs it.
void Describe(VUV3Container& app, std::ostream& out) {
    auto* group = VUVGetUserPreferences();
    if (!group) {
        out << "Aucun groupe ouvert.\n";
        return;
    }
    Str255 name = {};
    FSSpec file;
    group->GetFileSpec(&file);
    out << "Groupe ouvert : " << UTF8(group->GetName(name)) << " (" << PlatformSpecPath(file) << ")\n";
    out << "Comptes du groupe : " << group->GetNbOfComptes() << "\n";
    for (short p = 1, count = group->GetNbOfComptes(); p <= count; ++p) {
        FSSpec compteFile;
        if (!group->GetNthCompte(p, &compteFile, false)) continue;
        VUVUserCompteServices* services = nullptr;
        const bool wasOpen = app.GetCompte(compteFile, &services);
        if (!wasOpen && !app.OpenCompte(compteFile, &services, false, false)) continue;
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
            out << "    " << date << "  " << Amount(op.montant) << "  " << UTF8(op.libelle) << "\n";
        }
        if (!wasOpen) delete compte;
    }
}

// The program's own script commands.
class Commands {
public:
    Commands(std::unique_ptr<VUVCocoaApplication>& app, std::ostream& out) : mApp(app), mOut(out) {}

    bool Run(const PlatformScriptCommand& c, std::string& why) {
        if (!mApp) {
            why = "the program has quit";
            return false;
        }
        if (c.verb == "quit") {
            Describe(*mApp, mOut);
            mApp.reset();
            return true;
        }
        if (c.verb == "menu") {
            auto it = c.options.find("cmd");
            if (it == c.options.end()) {
                why = "only menu cmd=N is known";
                return false;
            }
            const uint32_t command = uint32_t(std::strtoul(it->second.c_str(), nullptr, 10));
            bool enabled = false, checked = false;
            if (!mApp->GetCommandState(command, &enabled, &checked) || !enabled) {
                why = "menu command " + it->second + " is disabled";
                return false;
            }
            mApp->DoCommand(command);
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
        why = "unknown action '" + what + "'";
        return false;
    }

private:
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

    bool AddOperation(const std::string& name, const std::string& date, const std::string& amount,
                      const std::string& label, std::string& why) {
        VUVCompte* compte = Compte(name, why);
        if (!compte) return false;
        Operation op;
        uint32_t when = op.date;
        if (!date.empty() && !ParseDate(date, &when)) {
            why = "bad date '" + date + "'";
            return false;
        }
        op.date = when;
        char* end = nullptr;
        op.montant = std::strtod(amount.c_str(), &end);
        if (amount.empty() || *end) {
            why = "bad amount '" + amount + "'";
            return false;
        }
        std::string mac;
        if (!PlatformUTF8ToMacRoman(label, mac)) mac.clear();
        mac.resize(std::min<size_t>(mac.size(), sizeof op.libelle - 1));
        op.libelle[0] = uint8_t(mac.size());
        std::memcpy(op.libelle + 1, mac.data(), mac.size());
        int32_t id = 0;
        try {
            compte->AddOperation(op, &id, false);
        } catch (...) {
            why = "the account refused the operation";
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

} // namespace

int main(int argc, char** argv) {
    std::string scriptPath, outDir = ".", filesDir;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--script" && i + 1 < argc)
            scriptPath = argv[++i];
        else if (arg == "--out" && i + 1 < argc)
            outDir = argv[++i];
        else if (arg == "--files" && i + 1 < argc)
            filesDir = argv[++i];
        else if (arg == "--help" || arg == "-h") {
            std::cout
                << "usage: kambrio [--script FILE] [--files DIR] [--out DIR] [FILE...]\n"
                   "  --files DIR: where the script's relative file names lie (default: beside the script)\n";
            return 0;
        } else
            files.push_back(arg);
    }

    PlatformHeadlessBackend backend;
    auto app = std::make_unique<VUVCocoaApplication>();
    // The listing only looks: its documents are opened read-only and nothing is written.
    app->SetReadOnly(scriptPath.empty());
    app->Startup();
    bool ok = true;
    for (const std::string& path : files) {
        FSSpec spec;
        if (!PathToSpec(path, &spec) || !app->OpenDocument(spec)) {
            std::cerr << "kambrio: " << path << " n’a pas pu être ouvert.\n";
            ok = false;
        }
    }

    if (!scriptPath.empty()) {
        std::ifstream in(scriptPath);
        if (!in) {
            std::cerr << "kambrio: " << scriptPath << " cannot be read\n";
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        PlatformScriptOptions options;
        options.baseDir = filesDir.empty() ? std::filesystem::absolute(scriptPath).parent_path().string()
                                           : std::filesystem::absolute(filesDir).string();
        options.outDir = outDir;
        options.open = [&](const std::string& path) {
            std::filesystem::path p(path);
            if (p.is_relative() && !options.baseDir.empty()) p = std::filesystem::path(options.baseDir) / p;
            FSSpec spec;
            return app && PathToSpec(p.string(), &spec) && app->OpenDocument(spec);
        };
        Commands commands(app, std::cout);
        options.command = [&](const PlatformScriptCommand& c, std::string& why) {
            return commands.Run(c, why);
        };
        PlatformScriptRunner runner(backend, options);
        std::string error;
        if (!runner.Load(text.str(), error)) {
            std::cerr << scriptPath << ": " << error << "\n";
            return 2;
        }
        ok = runner.Run([] { PlatformEventPump::Shared().RunMain(); }) && ok;
        for (const auto& r : runner.Interaction().requests)
            if (r.kind == PlatformRequestKind::Alert || r.kind == PlatformRequestKind::Warning)
                std::cout << "Alerte : " << PlatformMacRomanToUTF8(r.message.text) << "\n";
        for (const std::string& failure : runner.Failures())
            std::cerr << scriptPath << ": " << failure << "\n";
        app.reset();
        PlatformWindowServer::Shared().Reset();
        PlatformEventPump::Shared().Reset();
    } else if (app) {
        Describe(*app, std::cout);
        app.reset();
    }
    return ok ? 0 : 1;
}
