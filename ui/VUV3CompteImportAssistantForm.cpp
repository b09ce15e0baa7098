#include "ui/VUV3CompteImportAssistantForm.h"

#include "account/VUV3Compte.h"
#include "account/VUV3CompteImportAssistant.h"
#include "core/CPString.h"

namespace {

enum : short {
    kTitle = 20,
    kDeviseTitle = 21,
    kDeviseComment = 22,
    kDeviseButton = 23,
    kDeviseText = 24,
    kKeepLinkedBalance = 28,
    kKeepBalance = 29,
    kAddToBalance = 30,
    kImportTitle = kVUV3CompteAssistantImportTitleIndex,  // also the import button
    kImportComment = 32,
};
constexpr short kDevisePrefsPane = 2;

CPString Item(short index) { return CPString(kVUV3CompteAssistantStrings, index); }

// The account is no window supervisor of its own yet.
CPPlateformWindowOwnerSupervisor& Supervisor() {
    static CPPlateformWindowOwnerSupervisor supervisor;
    return supervisor;
}

VUV3Compte& CompteOf(CPAssistantFormPanel& panel) {
    return static_cast<VUV3CompteImportAssistantForm&>(*panel.GetAssistant()).GetCompte();
}

class VUV3CompteImporAssistantImportDevisePanel : public CPAssistantFormPanel {
public:
    explicit VUV3CompteImporAssistantImportDevisePanel(CPAssistantForm* form) : CPAssistantFormPanel(form, 60) {
        SetTitle(Item(kDeviseTitle));
        SetComment(Item(kDeviseComment));
        mButton = new CPAssistantFormButton(this, 1, 0, 200, 10, 20, 24, Item(kDeviseButton));
        new CPAssistantFormStaticText(this, 3, 0, 380, 10, 16, 40, Item(kDeviseText));
    }
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override {
        if (item == mButton) {
            VUV3Compte& compte = CompteOf(*this);
            compte.SetDefaultPrefsPane(kDevisePrefsPane);
            compte.EditParametres();
        }
        CPAssistantFormPanel::HandleItemEvent(form, item, event);
    }

private:
    CPAssistantFormButton* mButton;
};

class VUV3CompteImporAssistantImportImportPanel : public CPAssistantFormPanel {
public:
    explicit VUV3CompteImporAssistantImportImportPanel(CPAssistantForm* form) : CPAssistantFormPanel(form, 60) {
        SetTitle(Item(kImportTitle));
        SetComment(Item(kImportComment));
        VUV3Compte& compte = CompteOf(*this);
        FSSpec link;
        const bool linked = compte.GetReportLink(&link);
        const bool titres = compte.HasTitres();
        mKeep = new CPAssistantFormRadioBtn(this, 3, 10, 380, 10, 10, 34,
                                            Item(linked ? kKeepLinkedBalance : kKeepBalance), 1, !titres);
        mKeep->SetEnabled(!titres);
        new CPAssistantFormRadioBtn(this, 3, 10, 380, 10, 6, 20, Item(kAddToBalance), 1, titres);
        mImport = new CPAssistantFormButton(this, 1, 0, 220, 10, 20, 24, Item(kImportTitle));
    }
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override {
        CPAssistantFormPanel::HandleItemEvent(form, item, event);
        if (item == mImport) Import();
    }

private:
    void Import() { VUV3CompteImportOtherFile(CompteOf(*this), mKeep->IsOn()); }

    CPAssistantFormRadioBtn* mKeep;
    CPAssistantFormButton* mImport;
};

}  // namespace

VUV3CompteImportAssistantForm::VUV3CompteImportAssistantForm(VUV3Compte& compte, bool update)
    : CPAssistantForm(Supervisor(), Item(kTitle)), mCompte(compte), mUpdate(update) {
    fFirstPanel = update ? kVUV3CompteImportDevisePanel : kVUV3CompteImportImportPanel;
}

CPAssistantFormPanel* VUV3CompteImportAssistantForm::GetPanel(short number) {
    if (number == kVUV3CompteImportDevisePanel) return new VUV3CompteImporAssistantImportDevisePanel(this);
    if (number == kVUV3CompteImportImportPanel) return new VUV3CompteImporAssistantImportImportPanel(this);
    return nullptr;
}

bool VUV3CompteImportAssistantForm::GetNextPanel(short* number) {
    if (*number != kVUV3CompteImportDevisePanel || !mUpdate) return false;
    *number = -1;
    return true;
}

bool VUV3CompteImportAssistantForm::GetPreviousPanel(short* number) {
    if (*number != kVUV3CompteImportImportPanel || !mUpdate) return false;
    *number = kVUV3CompteImportDevisePanel;
    return true;
}

bool VUVShowCompteAssistant(VUV3Compte& compte, bool update) {
    (new VUV3CompteImportAssistantForm(compte, update))->Start(true);
    return true;
}
