// The bank statements of the sample group's current account, in the window of their
// own that the account's "Relevés bancaires" command opens. January's operations are
// reconciled on statements "R01" and "R02", the payments by the account's first mode
// kept apart, and the first statement has its PDF document filed.
// A hidden status view tells the statements and their documents.
// In "releves-fenetre" the account is the main window's instead, its first statement's
// document a real PDF page, and the status tells the text of the account's first note.
#include "Scenes.h"
#include "SampleGroupCopy.h"

#include "account/VUVCompte.h"
#include "accountmodules/VUVCompteReleves.h"
#include "core/CPDates.h"
#include "core/CPFiles.h"
#include "core/CPHandle.h"
#include "mainwindow/VUVMainWindow.h"
#include "platform/Files.h"
#include "platform/gfx/PlatformCGContext.h"
#include "records/VUVCompteSettingsSets.h"
#include "ui/CPHierarchicView.h"
#include "platform/MacRoman.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Mode.h"
#include "records/Operation.h"
#include "records/VUVCompteReferenceSets.h"
#include "tests/support/TestStrings.h"
#include "ui/CPWindow.h"

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#ifdef KAMBRIO_SAMPLE_DIR
namespace {

struct RelevesScene;

class RelevesStatus : public PlatformView {
public:
    explicit RelevesStatus(RelevesScene& scene) : PlatformView(PlatformMakeRect(0, 0, 1, 1)), fScene(scene) {
        SetIdentifier("status");
        SetHidden(true);
    }
    std::string DumpValue() const override;

private:
    RelevesScene& fScene;
};

// The current account opened with its statements reconciled.
struct RelevesAccount {
    explicit RelevesAccount(const char* name) : sample(name) {
        FSSpec file;
        PlatformPathToSpec(sample.folder + "/Exemples/Compte courant", &file);
        VUVUserCompteServices* services = nullptr;
        if (!sample.container->OpenCompte(file, &services, false, false))
            throw std::runtime_error("the current account did not open");
        compte = dynamic_cast<VUVCompte*>(services);
        if (!compte) throw std::runtime_error("the current account is no account");
        Reconcile();
    }
    void Reconcile();
    FSSpec DocumentOf(const char* number) {
        FSSpec pdf;
        if (!compte->GetRelevePDFFileSpec(PStr(number).data, &pdf)) throw std::runtime_error("no statements folder");
        return pdf;
    }

    SampleGroupCopy sample;
    VUVCompte* compte = nullptr;
};

struct RelevesScene : ScriptScene, RelevesAccount {
    RelevesScene() : RelevesAccount("releves-compte") {
        CPWriteWholeFile(DocumentOf("R01"), "%PDF-1.4\n%%EOF\n", CPFourCC("prvw"), CPFourCC("PDF "));
        if (!compte->DoCommand(kVUVRelevesShowCommand)) throw std::runtime_error("no statements command");
        releves = dynamic_cast<VUVCompteReleves*>(compte->GetCompteReleves());
        if (!releves || !releves->GetWindow() || !releves->GetFrontTableView())
            throw std::runtime_error("the statements did not open");
        releves->GetWindow()->SetPosition(Rect{60, 40, 260, 1120});
        status = std::make_unique<RelevesStatus>(*this);
        releves->GetWindow()->GetCocoaWindow()->ContentView()->AddSubview(status.get());
    }
    ~RelevesScene() override {
        status.reset();
        sample.Close();
    }

    VUVCompteReleves* releves = nullptr;
    std::unique_ptr<RelevesStatus> status;
};

// The operations up to the 8th reconciled on "R01" on the 10th, the others on "R02" on
// the 25th; the shopping and the electricity paid by the account's first payment mode (a
// card made for an account without any), kept on separate statements.
void RelevesAccount::Reconcile() {
    VUVCompteModesSet* modes = compte->GetModes();
    if (!modes) throw std::runtime_error("the account has no payment modes");
    // An account made without modes gets the card.
    if (modes->GetResourcesCount() == 0) modes->AddResource(modes->GetUniqueID(), PStr("Carte").data, Mode(), nullptr);
    const short carte = modes->GetNthResource(1, true);
    Operation op;
    int32_t id = 0;
    std::vector<std::pair<int32_t, Operation>> changed;
    for (bool more = compte->GetFirstOperation(op, id); more; more = compte->GetNextOperation(op, id)) {
        if (op.fictive || CPGetYear(op.date) != 2024) continue;
        const bool first = op.date <= CPGetDate(8, 1, 2024);
        const char* number = first ? "R01" : "R02";
        op.status = kOpPointe;
        op.datePointe = first ? CPGetDate(10, 1, 2024) : CPGetDate(25, 1, 2024);
        std::memset(op.releve, 0, sizeof op.releve);
        op.releve[0] = uint8_t(std::strlen(number));
        std::memcpy(op.releve + 1, number, op.releve[0]);
        const std::string label(reinterpret_cast<const char*>(op.libelle + 1), op.libelle[0]);
        if (label.rfind("Supermarch", 0) == 0 || label.find("lectricit") != std::string::npos) op.mode = carte;
        changed.emplace_back(id, op);
    }
    for (auto& [opId, record] : changed) compte->ModifyOperation(opId, record);
    Mode mode;
    if (modes->ReadResource(carte, &mode)) {
        mode.releveSepare = 1;
        modes->SetResource(carte, mode);
    }
}

std::string RelevesStatus::DumpValue() const {
    auto* r = fScene.compte ? dynamic_cast<VUVCompteReleves*>(fScene.compte->GetCompteReleves()) : nullptr;
    if (!r) return "closed";
    std::string text = "releves=";
    for (size_t n = 1; n <= r->GetNbOfReleves(); ++n) {
        VUVReleveItem item;
        r->GetReleveItem(n, item);
        text += (n > 1 ? "|" : "") + item.releve + ":" + std::to_string(item.nbOperations);
        if (item.nbOperations > 0 && r->HasDocument(item)) text += "+pdf";
    }
    VUVReleveItem selected;
    text += " selected=" + (r->GetSelectedReleve(selected) ? selected.releve : std::string("-"));
    return PlatformMacRomanToUTF8(text);
}

SceneRegistration sReleves("releves-compte", [] { return std::make_unique<RelevesScene>(); });

// What the account's first note holds, tabs shown as "<tab>".
class NoteStatus : public PlatformView {
public:
    explicit NoteStatus(VUVCompte& compte) : PlatformView(PlatformMakeRect(0, 0, 1, 1)), fCompte(compte) {
        SetIdentifier("status");
        SetHidden(true);
    }
    std::string DumpValue() const override {
        VUVCompteNotesTextSet* texts = fCompte.GetCompteNotesText();
        if (!texts || texts->GetResourcesCount() == 0) return "none";
        unsigned char name[256] = {0};
        CPText text;
        fCompte.GetNote(texts->GetNthResource(1, false), name, text);
        std::string chars(text.text ? *text.text : "", CPGetHandleSize(text.text));
        chars = chars.substr(0, chars.find('\0'));
        std::string shown;
        for (char c : chars) shown += c == '\t' ? std::string("<tab>") : std::string(1, c);
        return PlatformMacRomanToUTF8(shown);
    }

private:
    VUVCompte& fCompte;
};

// The statements and notes in the main window: the account selected, its operations list
// shown; the first statement's document a page with its title and a frame.
struct RelevesFenetreScene : ScriptScene, RelevesAccount {
    RelevesFenetreScene() : RelevesAccount("releves-fenetre") {
        WritePage(PlatformSpecPath(DocumentOf("R01")));
        shown = std::make_unique<SampleGroupMainWindow>(*sample.container);
        VUVMainWindow& window = *shown->window;
        if (!window.SelectDocumentItem(1001, false, true))
            throw std::runtime_error("the current account is not in the main window");
        window.GetDocumentsView()->SelectItemByID(1001);
        status = std::make_unique<NoteStatus>(*compte);
        window.GetWindow()->GetCocoaWindow()->ContentView()->AddSubview(status.get());
    }
    ~RelevesFenetreScene() override {
        status.reset();
        shown.reset();
        sample.Close();
    }
    static void WritePage(const std::string& path) {
        const PlatformFRect box = PlatformMakeRect(0, 0, 595, 842);
        auto pdf = PlatformCGContext::ForPdfFile(path, box);
        if (!pdf) throw std::runtime_error("the statement's document was not written");
        pdf->BeginPage(box);
        pdf->SetRGBStrokeColor(PlatformRGBA{0.18f, 0.44f, 0.79f, 1});
        pdf->SetLineWidth(4);
        pdf->StrokeRect(PlatformMakeRect(40, 40, 515, 762));
        PlatformTextStyle style;
        style.family = "Helvetica";
        style.size = 40;
        pdf->SetRGBFillColor(PlatformRGBA{0, 0, 0, 1});
        pdf->SetTextPosition(80, 720);
        pdf->ShowText(style, "Relevé R01");
        pdf->SetRGBFillColor(PlatformRGBA{0.18f, 0.44f, 0.79f, 1});
        pdf->FillRect(PlatformMakeRect(80, 560, 435, 90));
        pdf->EndPage();
    }

    std::unique_ptr<SampleGroupMainWindow> shown;
    std::unique_ptr<NoteStatus> status;
};

SceneRegistration sRelevesFenetre("releves-fenetre", [] { return std::make_unique<RelevesFenetreScene>(); });

}  // namespace
#endif
