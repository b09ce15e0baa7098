// A form dialog with every kind of item (a label, an amount and a day count with
// bounds, a date with an earliest day, a code typed unseen, a pop-up, a check box, and
// a tab view holding a box of radio buttons and a sub-form with a note and a list),
// and an assistant of three pages (a name, a choice in a list, a summary). The
// opener's status line shows what each gave back.
#include "Scenes.h"

#include "core/CPDates.h"
#include "platform/MacRoman.h"
#include "tests/support/TestStrings.h"
#include "ui/CPAssistantForm.h"
#include "ui/CPFormViewContainers.h"
#include "ui/CPFormViewFields.h"
#include "ui/CPWindow.h"

#include <memory>
#include <string>

namespace {

PStr Mac(const std::string& utf8) {
    std::string mac;
    PlatformUTF8ToMacRoman(utf8, mac);
    return PStr(mac);
}

std::string UTF8(CPTextFieldBase& field) {
    unsigned char text[256] = {0};
    field.GetText(text, 255);
    return PlatformMacRomanToUTF8(std::string(reinterpret_cast<const char*>(text + 1), text[0]));
}

class Supervisor : public CPPlateformWindowOwnerSupervisor {};

// What the opener shows.
struct Status {
    CPStaticText* text = nullptr;
    void Show(const std::string& utf8) {
        if (text) text->SetText(Mac(utf8), false);
    }
};

// The notes tab: a form of its own inside the outer one.
class NotesSubForm : public CPFormViewSubForm {
public:
    NotesSubForm(CPFormView* form, CPFormViewItemsArranger* arranger, uint32_t id)
        : CPFormViewSubForm(form, arranger, id, 0, 0, 440, 150, 0) {
        fInner = new CPFormView(form->GetWindow(), this, 1, 0, 0, -1, -1, 12, form);
        new CPFormViewStaticText(fInner, fInner, Mac("Note"), 40, kCPFormDefault, kCPFormFirstLine, 60,
                                 kCPFormDefault, 0);
        note = new CPFormViewTextField(fInner, fInner, Mac(""), 41, kCPFormAfter, kCPFormSameLine, 300,
                                       kCPFormDefault, 0);
        list = new CPFormViewSimpleTextList(fInner, fInner, Mac("Catégorie"), 42, kCPFormDefault, kCPFormNextLine,
                                            300, 80, 0);
        for (const char* name : {"Loyer", "Alimentation", "Loisirs", "Banque"}) list->AddStringRow(Mac(name), true);
        list->SetSelectionMode(-128);
    }
    ~NotesSubForm() override {
        fInner->DetachFromParent();
        delete fInner;
    }
    CPFormView* GetSubForm() override { return fInner; }
    CPFormViewTextField* note;
    CPFormViewSimpleTextList* list;

private:
    CPFormView* fInner;
};

class EntryForm : public CPFormView {
public:
    EntryForm(CPCommandHandler* handler, CPWindow* window, CPPane* parent, uint32_t id, long left, long top,
              long width, long height, long resizing, CPFormView* superForm)
        : CPFormView(window, parent, id, left, top, width, height, resizing, superForm) {
        SetPosition(Rect{0, 0, 400, 500}, false);
        auto label = [&](uint32_t id, const char* text, short left, short top) {
            new CPFormViewStaticText(this, this, Mac(text), id, left, top, 70, kCPFormDefault, 0);
        };
        label(1, "Libellé", kCPFormDefault, kCPFormFirstLine);
        libelle = new CPFormViewTextField(this, this, Mac("Loyer"), 10, kCPFormAfter, kCPFormSameLine,
                                          kCPFormSameLeft, kCPFormDefault, 0);
        label(2, "Montant", kCPFormDefault, kCPFormNextLine);
        montant = new CPFormViewMinMaxNumField(this, this, 650, 0, 10000, 2, true, 11, kCPFormAfter, kCPFormSameLine,
                                               120, kCPFormDefault, 0);
        label(3, "Jours", kCPFormAfter, kCPFormSameLine);
        jours = new CPFormViewMinMaxLongField(this, this, 30, 1, 31, 12, kCPFormAfter, kCPFormSameLine, 60,
                                              kCPFormDefault, 0);
        label(4, "Date", kCPFormDefault, kCPFormNextLine);
        date = new CPFormViewDateField(this, this, CPGetDate(1, 3, 2024), 13, kCPFormAfter, kCPFormSameLine, 120,
                                       kCPFormDefault, 0);
        date->SetDateMini(CPGetDate(1, 1, 2024));
        label(5, "Code", kCPFormAfter, kCPFormSameLine);
        code = new CPFormViewPasswordField(this, this, 14, kCPFormAfter, kCPFormSameLine, 120, kCPFormDefault, 0);
        mode = new CPFormViewPopUpButton(this, this, 0, 1, 15, kCPFormDefault, kCPFormNextLine, 150, kCPFormDefault,
                                         0);
        for (const char* name : {"Chèque", "Virement", "Carte"}) mode->AddItem(Mac(name), true, false, false);
        pointe = new CPFormViewCheckBox(this, this, Mac("Pointé"), false, 16, kCPFormAfter, kCPFormSameLine, 100,
                                        kCPFormDefault, 0);
        tabs = new CPFormViewTab(this, this, 20, kCPFormDefault, kCPFormAfter, kCPFormSameLeft, 200, 0);
        auto* box = new CPFormViewBox(this, tabs, Mac("Périodicité"), 21, 0, 0, 440, 150, 0);
        mensuel = new CPFormViewRadioButton(this, box, 1, Mac("Mensuel"), true, 22, kCPFormDefault, kCPFormFirstLine,
                                            150, kCPFormDefault, 0);
        annuel = new CPFormViewRadioButton(this, box, 1, Mac("Annuel"), false, 23, kCPFormDefault, kCPFormNextLine,
                                           150, kCPFormDefault, 0);
        notes = new NotesSubForm(this, tabs, 24);
        tabs->SetTabItemTitle(21, Mac("Général"));
        tabs->SetTabItemTitle(24, Mac("Notes"));
        cancel = new CPFormViewButton(this, this, handler, kCPFormCancelCommand, kCPMomentaryButton, Mac("Annuler"),
                                      30, 275, kCPFormAfter, kCPFormDefault, kCPFormDefault, 0);
        cancel->SetEscapeButton(true);
        ok = new CPFormViewButton(this, this, handler, kCPFormOKCommand, kCPMomentaryButton, Mac("OK"), 31,
                                  kCPFormAfter, kCPFormSameLeft, kCPFormDefault, kCPFormDefault, 0);
        ok->SetDefaultButton(true);
    }
    void LoadData() override {
        mode->SetValue(1);
        CPFormView::LoadData();
    }
    void SaveData() override {
        short row = -1;
        unsigned char category[256] = {0};
        if (notes->list->GetFirstSelectedRow(&row)) notes->list->GetStringRow(row, category);
        unsigned char day[256] = {0};
        CPDateToStr(uint32_t(date->GetDate()), day);
        unsigned char modeText[256] = {0};
        mode->GetValue(modeText);
        const auto text = [](const unsigned char* p) {
            return PlatformMacRomanToUTF8(std::string(reinterpret_cast<const char*>(p + 1), p[0]));
        };
        saved = "ok " + UTF8(*libelle) + " montant=" + UTF8(*montant) + " jours=" + std::to_string(jours->GetLong()) +
                " date=" + text(day) + " code=" + std::to_string(UTF8(*code).size()) + " car. mode=" + text(modeText) +
                " pointé=" + std::to_string(pointe->GetValue()) + " annuel=" + std::to_string(annuel->GetValue()) +
                " note=" + UTF8(*notes->note) + " catégorie=" + text(category);
        CPFormView::SaveData();
    }
    CPFormViewTextField* libelle;
    CPFormViewMinMaxNumField* montant;
    CPFormViewMinMaxLongField* jours;
    CPFormViewDateField* date;
    CPFormViewPasswordField* code;
    CPFormViewPopUpButton* mode;
    CPFormViewCheckBox* pointe;
    CPFormViewTab* tabs;
    CPFormViewRadioButton *mensuel, *annuel;
    NotesSubForm* notes;
    CPFormViewButton *cancel, *ok;
    std::string saved = "annulé";
};

class EntryDialog : public CPFormViewDialog_T<EntryForm> {
public:
    EntryDialog(Supervisor& s, Status& status) : CPFormViewDialog_T(s, Mac("Fiche"), nullptr), fStatus(status) {}
    ~EntryDialog() override { fStatus.Show(GetForm()->saved); }

private:
    Status& fStatus;
};

// Three pages: a name (required), a category from a list, a summary with a date.
class EntryAssistant : public CPAssistantForm {
public:
    EntryAssistant(Supervisor& s, Status& status) : CPAssistantForm(s, Mac("Nouveau compte")), fStatus(status) {}
    ~EntryAssistant() override { fStatus.Show(fResult); }

    class NamePanel : public CPAssistantFormPanel {
    public:
        explicit NamePanel(EntryAssistant* a) : CPAssistantFormPanel(a, 40), fA(a) {
            SetTitle(Mac("Nom du compte"));
            SetComment(Mac("Donnez un nom au compte et le nombre de chéquiers."));
            new CPAssistantFormStaticText(this, 3, 0, 120, 10, 10, 20, Mac("Nom"));
            name = new CPAssistantFormEditText(this, 14, 10, 220, 19, -2, 22, Mac(a->fName), true);
            new CPAssistantFormStaticText(this, 3, 0, 120, 10, 14, 20, Mac("Chéquiers"));
            books = new CPAssistantFormLongEditText(this, 14, 10, 80, 19, -2, 22, a->fBooks, false);
        }
        void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override {
            const std::string text = UTF8(*name);
            SetButtonState(kCPAssistantNextButton, !text.empty());
            if (item->GetID() == kCPAssistantNextButton) {
                fA->fName = text;
                fA->fBooks = books->GetLong();
            }
            CPAssistantFormPanel::HandleItemEvent(form, item, event);
        }
        CPAssistantFormEditText* name;
        CPAssistantFormLongEditText* books;
        EntryAssistant* fA;
    };
    class ListPanel : public CPAssistantFormPanel {
    public:
        explicit ListPanel(EntryAssistant* a) : CPAssistantFormPanel(a, 40), fA(a) {
            SetTitle(Mac("Type de compte"));
            SetComment(Mac("Choisissez le type du compte."));
            list = new CPAssistantFormList(this, 3, 0, 300, 10, 10, 120, Mac("Type"), false);
            for (const char* kind : {"Courant", "Épargne", "Titres", "Caisse"}) list->AddStringRow(Mac(kind), false);
            list->SetSelectionMode(-128);
            list->SelectOneRow(a->fKind);
        }
        void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override {
            short line = 0;
            if (list->GetFirstSelectedRow(&line)) fA->fKind = line;
            CPAssistantFormPanel::HandleItemEvent(form, item, event);
        }
        CPAssistantFormList* list;
        EntryAssistant* fA;
    };
    class SummaryPanel : public CPAssistantFormPanel {
    public:
        explicit SummaryPanel(EntryAssistant* a) : CPAssistantFormPanel(a, 40), fA(a) {
            SetTitle(Mac("Ouverture"));
            SetComment(Mac("Date d’ouverture du compte."));
            date = new CPAssistantFormDateEditText(this, 3, 0, 120, 10, 10, 22, CPGetDate(1, 3, 2024), true, true);
            date->SetDateMaxi(CPGetDate(31, 12, 2024));
        }
        void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override {
            if (item->GetID() == kCPAssistantNextButton) {
                unsigned char day[256] = {0};
                CPDateToStr(uint32_t(date->GetDate()), day);
                fA->fDay = PlatformMacRomanToUTF8(std::string(reinterpret_cast<const char*>(day + 1), day[0]));
            }
            CPAssistantFormPanel::HandleItemEvent(form, item, event);
        }
        CPAssistantFormDateEditText* date;
        EntryAssistant* fA;
    };

    CPAssistantFormPanel* GetPanel(short n) override {
        switch (n) {
        case 1: return new NamePanel(this);
        case 2: return new ListPanel(this);
        case 3: return new SummaryPanel(this);
        default: return nullptr;
        }
    }
    bool GetNextPanel(short* n) override {
        if (*n >= 3) return *n = -1, true;
        return ++*n, true;
    }
    bool GetPreviousPanel(short* n) override {
        if (*n <= 1) return false;
        return --*n, true;
    }
    void DoQuit(bool finished) override {
        static const char* const kinds[] = {"Courant", "Épargne", "Titres", "Caisse"};
        fResult = finished ? "assistant fini " + fName + " chéquiers=" + std::to_string(fBooks) +
                                 " type=" + kinds[fKind & 3] + " ouverture=" + fDay
                           : std::string("assistant quitté");
        CPAssistantForm::DoQuit(finished);
    }

    std::string fName;
    int32_t fBooks = 1;
    short fKind = 0;
    std::string fDay;

private:
    Status& fStatus;
    std::string fResult;
};

struct FormScene : ScriptScene {
    FormScene() {
        CPWindowPos pos{Rect{60, 40, 150, 640}};
        window = new CPWindow(nullptr, kCPDocumentWindow, Mac("Formulaires"), kCPWindowClosable, &pos);
        openForm = std::make_unique<CPButton>(&opener, nullptr, 1, window, nullptr, 1, 10, 10, 100, 24, 0,
                                              kCPMomentaryButton, Mac("Fiche"));
        openAssistant = std::make_unique<CPButton>(&opener, nullptr, 2, window, nullptr, 2, 120, 10, 100, 24, 0,
                                                   kCPMomentaryButton, Mac("Assistant"));
        statusText = std::make_unique<CPStaticText>(&opener, nullptr, 0, window, nullptr, 3, 10, 44, 580, 40, 0,
                                                    Mac("prêt"));
        statusText->SetWraps(true);
        statusText->GetCocoaView()->SetIdentifier("etat");
        status.text = statusText.get();
        opener.scene = this;
        window->Show();
    }
    ~FormScene() override {
        status.text = nullptr;
        for (CPPane* pane : std::initializer_list<CPPane*>{openForm.get(), openAssistant.get(), statusText.get()})
            pane->DetachFromParent();
        openForm.reset();
        openAssistant.reset();
        statusText.reset();
        window->Kill();
    }
    struct Opener : CPCommandHandler {
        void BecomeTheTarget() override {}
        bool GetCommandState(uint32_t, bool* enabled, bool*) override { return *enabled = true; }
        bool DoCommand(uint32_t command) override {
            if (command == 1) (new EntryDialog(scene->supervisor, scene->status))->BeginEdition();
            if (command == 2) (new EntryAssistant(scene->supervisor, scene->status))->Start(true);
            return true;
        }
        FormScene* scene = nullptr;
    } opener;
    Supervisor supervisor;
    Status status;
    CPWindow* window;
    std::unique_ptr<CPButton> openForm, openAssistant;
    std::unique_ptr<CPStaticText> statusText;
};

SceneRegistration sForms("forms", [] { return std::make_unique<FormScene>(); });

}  // namespace
