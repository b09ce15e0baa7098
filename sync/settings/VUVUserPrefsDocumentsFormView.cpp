#include "sync/settings/VUVUserPrefsDocumentsFormView.h"

#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "platform/kit/PlatformControl.h"
#include "platform/kit/PlatformTextEditing.h"
#include "ui/CPFormViewContainers.h"
#include "ui/CPFormViewFields.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPTextField.h"

#include <string>

namespace {

constexpr long kResizing = 12;
// Narrower than the items' natural widths so that a counter and its format hold on
// one line of the 710-point tab.
constexpr short kLabelWidth = 160;
constexpr short kFormatLabelWidth = 150;
constexpr short kNumberWidth = 100;
constexpr short kFormatWidth = 200;
// A number format or a comment label holds 31 characters.
constexpr short kShortText = 31;
enum : short { kFrequenceMenu = 44 };

// Screen readers name a field by the label beside it.
void Name(CPTextField& field, const std::string& utf8) {
    if (PlatformTextField* view = field.GetPlatformTextField()) view->SetAccessibleName(utf8);
}

void Name(CPPopUpButton& popUp, const char* utf8) {
    if (PlatformPopUpButton* view = popUp.GetPlatformPopUpButton()) view->SetAccessibleName(utf8);
}

short Left(CPPane& pane) {
    Rect r{};
    pane.GetPosition(&r);
    return r.left;
}

// A label, then its field: the positive counter and the format, both named by their label.
CPFormViewLongField* Counter(CPFormView* form, CPFormViewItemsArranger* arranger, const char* label,
                             uint32_t id, short top, short left) {
    new CPFormViewStaticText(form, arranger, CPStringFromUTF8(label), id, kCPFormDefault, top, kLabelWidth, kCPFormDefault,
                             kResizing);
    auto* field = new CPFormViewPosLongField(form, arranger, 1, id + 1, left, kCPFormSameLine, kNumberWidth,
                                             kCPFormDefault, kResizing);
    Name(*field, label);
    return field;
}

CPFormViewTextField* Format(CPFormView* form, CPFormViewItemsArranger* arranger, const char* label, uint32_t id,
                            short left, short width) {
    new CPFormViewStaticText(form, arranger, CPStringFromUTF8(label), id, kCPFormFirstLine, kCPFormSameLine, kFormatLabelWidth,
                             kCPFormDefault, kResizing);
    auto* field = new CPFormViewTextField(form, arranger, CPStringFromUTF8(""), id + 1, left, kCPFormSameLine, width,
                                          kCPFormDefault, kResizing);
    field->SetMaxLength(kShortText);
    // The label's padding is for the layout only.
    std::string name = label;
    name.erase(name.find_last_not_of(' ') + 1);
    Name(*field, name);
    return field;
}

void GetShort(CPFormViewTextField& field, unsigned char* out) {
    field.GetText(out, kShortText);
}

void SetShort(CPFormViewTextField& field, const unsigned char* text) {
    field.SetText(text, kShortText, false);
}

} // namespace

// ---------------------------------------------------------------- purchases

VUVUserPrefsAchatFormView::VUVUserPrefsAchatFormView(VUVUserPreferences& group, CPWindow* window, CPPane* parent,
                                                     uint32_t id, long left, long top, long width, long height,
                                                     long resizing, CPFormView* superForm)
    : CPFormViewWithDataOwner_T(group, window, parent, id, left, top, width, height, resizing, superForm) {
    group.GetPrefs(&fData);
    static const char* const kCounters[3] = {"Compteur 1", "Compteur 2", "Compteur 3"};
    static const char* const kFormats[3] = {"Format 1", "Format 2", "Format 3"};
    short numberLeft = kCPFormAfter, formatLeft = kCPFormAfter;
    for (int n = 0; n < 3; ++n) {
        fNext[n] = Counter(this, this, kCounters[n], uint32_t(501 + 4 * n),
                           n == 0 ? kCPFormFirstLine : kCPFormNextLine, numberLeft);
        fFormat[n] = Format(this, this, kFormats[n], uint32_t(503 + 4 * n), formatLeft, kFormatWidth);
        if (n == 0) {
            numberLeft = Left(*fNext[0]);
            formatLeft = Left(*fFormat[0]);
        }
    }
    JumpNextLine(1);
    auto* note = new CPFormViewStaticText(
        this, this,
        CPStringFromUTF8("Les formats des compteurs doivent commencer par une lettre à saisir dans le champ \"No de pièce\" "
            "pour afficher\rle prochain numéro. N'oubliez pas de cocher \"Saisie no de pièce\" dans les "
            "préférences Compte du compte."),
        513, kCPFormDefault, kCPFormNextLine, 700, 40, kResizing);
    note->SetWraps(true);
    SetFirstTextField(fNext[0]);
    AdjustSize(true);
}

// The records are packed: their numbers are copied one by one, never through pointers.
void VUVUserPrefsAchatFormView::LoadData(const VUVUserAchatsPrefs& prefs) {
    fNext[0]->SetLong(prefs.next1);
    fNext[1]->SetLong(prefs.next2);
    fNext[2]->SetLong(prefs.next3);
    SetShort(*fFormat[0], prefs.format1);
    SetShort(*fFormat[1], prefs.format2);
    SetShort(*fFormat[2], prefs.format3);
}

void VUVUserPrefsAchatFormView::SaveData(VUVUserAchatsPrefs* prefs) {
    prefs->next1 = int32_t(fNext[0]->GetLong());
    GetShort(*fFormat[0], prefs->format1);
    prefs->next2 = int32_t(fNext[1]->GetLong());
    GetShort(*fFormat[1], prefs->format2);
    prefs->next3 = int32_t(fNext[2]->GetLong());
    GetShort(*fFormat[2], prefs->format3);
    fOwner.SetPrefs(*prefs);
}

// ---------------------------------------------------------------- invoicing

VUVUserPrefsFacturesFormView::VUVUserPrefsFacturesFormView(VUVUserPreferences& group, CPWindow* window,
                                                           CPPane* parent, uint32_t id, long left, long top,
                                                           long width, long height, long resizing,
                                                           CPFormView* superForm)
    : CPFormViewWithDataOwner_T(group, window, parent, id, left, top, width, height, resizing, superForm) {
    group.GetPrefs(&fData);

    auto* numbers =
        new CPFormViewBox(this, this, CPStringFromUTF8("Numérotation"), 600, 20, kCPFormDefault, 710, 100, kResizing);
    static const char* const kCounters[3] = {"Prochain devis         ", "Prochain BL", "Prochaine facture"};
    static const char* const kFormats[3] = {"Format n° devis        ", "Format n° BL", "Format n° facture"};
    short numberLeft = kCPFormAfter, formatLeft = kCPFormAfter;
    for (int n = 0; n < 3; ++n) {
        fNext[n] = Counter(this, numbers, kCounters[n], uint32_t(601 + 4 * n),
                           n == 0 ? kCPFormFirstLine : kCPFormNextLine, numberLeft);
        std::string name = kCounters[n];
        name.erase(name.find_last_not_of(' ') + 1);
        Name(*fNext[n], name);
        fFormat[n] = Format(this, numbers, kFormats[n], uint32_t(603 + 4 * n), formatLeft, kFormatWidth);
        if (n == 0) {
            numberLeft = Left(*fNext[0]);
            formatLeft = Left(*fFormat[0]);
        }
    }
    numbers->AdjustHeight(true);

    auto* labels = new CPFormViewBox(this, this, CPStringFromUTF8("Libellés"), 613, 20, kCPFormAfter, 710, 100, kResizing);
    static const char* const kLabels[4] = {"Libellé 1", "Libellé 2", "Libellé 3", "Libellé 4"};
    short secondLeft = 450;
    for (int n = 0; n < 4; ++n) {
        const uint32_t labelId = uint32_t(614 + 2 * n);
        if (n % 2 == 0) {
            new CPFormViewStaticText(this, labels, CPStringFromUTF8(kLabels[n]), labelId, kCPFormDefault,
                                     n == 0 ? kCPFormFirstLine : kCPFormNextLine, kLabelWidth, kCPFormDefault,
                                     kResizing);
            fLibelle[n] = new CPFormViewTextField(this, labels, CPStringFromUTF8(""), labelId + 1, numberLeft, kCPFormSameLine,
                                                  150, kCPFormDefault, kResizing);
        } else {
            new CPFormViewStaticText(this, labels, CPStringFromUTF8(kLabels[n]), labelId, kCPFormFirstLine, kCPFormSameLine,
                                     80, kCPFormDefault, kResizing);
            fLibelle[n] = new CPFormViewTextField(this, labels, CPStringFromUTF8(""), labelId + 1, secondLeft,
                                                  kCPFormSameLine, 150, kCPFormDefault, kResizing);
        }
        fLibelle[n]->SetMaxLength(kShortText);
        Name(*fLibelle[n], kLabels[n]);
    }
    labels->AdjustHeight(true);

    auto* operations = new CPFormViewBox(this, this, CPStringFromUTF8("Création des opérations"), 622, 20, kCPFormAfter, 710,
                                         100, kResizing);
    fOpPrevue = new CPFormViewCheckBox(this, operations, CPStringFromUTF8("Opération prévue sur BL"), false, 623,
                                       kCPFormDefault, kCPFormFirstLine, 200, kCPFormDefault, kResizing);
    operations->AdjustHeight(true);
    SetFirstTextField(fNext[0]);
    AdjustSize(true);
}

void VUVUserPrefsFacturesFormView::LoadData(const VUVUserFacturesPrefs& prefs) {
    fNext[0]->SetLong(prefs.nextNoDevis);
    SetShort(*fFormat[0], prefs.formatNoDevis);
    fNext[1]->SetLong(prefs.nextNoBL);
    SetShort(*fFormat[1], prefs.formatNoBL);
    fNext[2]->SetLong(prefs.nextNoFacture);
    SetShort(*fFormat[2], prefs.formatNoFacture);
    const unsigned char* libelle[4] = {prefs.libelle1, prefs.libelle2, prefs.libelle3, prefs.libelle4};
    for (int n = 0; n < 4; ++n) SetShort(*fLibelle[n], libelle[n]);
    fOpPrevue->SetValue(prefs.createOpPrevuSiBL ? 1 : 0);
}

void VUVUserPrefsFacturesFormView::SaveData(VUVUserFacturesPrefs* prefs) {
    prefs->nextNoDevis = int32_t(fNext[0]->GetLong());
    GetShort(*fFormat[0], prefs->formatNoDevis);
    prefs->nextNoBL = int32_t(fNext[1]->GetLong());
    GetShort(*fFormat[1], prefs->formatNoBL);
    prefs->nextNoFacture = int32_t(fNext[2]->GetLong());
    GetShort(*fFormat[2], prefs->formatNoFacture);
    unsigned char* libelle[4] = {prefs->libelle1, prefs->libelle2, prefs->libelle3, prefs->libelle4};
    for (int n = 0; n < 4; ++n) GetShort(*fLibelle[n], libelle[n]);
    prefs->createOpPrevuSiBL = fOpPrevue->GetValue() != 0;
    fOwner.SetPrefs(*prefs);
}

// ---------------------------------------------------------------- VAT

VUVUserPrefsTVAFormView::VUVUserPrefsTVAFormView(VUVUserPreferences& group, CPWindow* window, CPPane* parent,
                                                 uint32_t id, long left, long top, long width, long height,
                                                 long resizing, CPFormView* superForm)
    : CPFormViewWithDataOwner_T(group, window, parent, id, left, top, width, height, resizing, superForm) {
    group.GetPrefs(&fData);
    new CPFormViewStaticText(this, this, CPStringFromUTF8("Fréquence des déclarations"), 700, kCPFormDefault, kCPFormFirstLine,
                             210, kCPFormDefault, kResizing);
    fFrequence = new CPFormViewPopUpButton(this, this, kFrequenceMenu, 1, 701, kCPFormAfter, kCPFormSameLine, 150,
                                           kCPFormDefault, kResizing);
    Name(*fFrequence, "Fréquence des déclarations");
    new CPFormViewStaticText(this, this, CPStringFromUTF8("Encours de TVA"), 702, kCPFormDefault, kCPFormNextLine, 200,
                             kCPFormDefault, kResizing);
    fEncours = new CPFormViewNumField(this, this, 0, group.GetDecimals(), group.GetThousands(), 703,
                                      Left(*fFrequence), kCPFormSameLine, 100, kCPFormDefault, kResizing);
    Name(*fEncours, "Encours de TVA");
    fSurDebits = new CPFormViewCheckBox(this, this, CPStringFromUTF8("TVA sur les débits"), false, 704, kCPFormDefault,
                                        kCPFormNextLine, 300, kCPFormDefault, kResizing);
    fDom = new CPFormViewCheckBox(this, this, CPStringFromUTF8("Opérations réalisées dans les DOM"), false, 705, kCPFormDefault,
                                  kCPFormNextLine, 300, kCPFormDefault, kResizing);
    SetFirstTextField(fEncours);
    AdjustSize(true);
}

void VUVUserPrefsTVAFormView::LoadData(const VUVUserCalculTVAPrefs& prefs) {
    // Item n of the menu stands for the stored frequency n - 1.
    fFrequence->SetValue(long(prefs.frequence) + 1);
    fEncours->SetNum(prefs.encours);
    fSurDebits->SetValue(prefs.tvaSurDebits ? 1 : 0);
    fDom->SetValue(prefs.dom ? 1 : 0);
}

void VUVUserPrefsTVAFormView::SaveData(VUVUserCalculTVAPrefs* prefs) {
    const long item = fFrequence->GetValue();
    prefs->frequence = TypeDeclarationTVA(item > 0 ? item - 1 : 0);
    prefs->encours = fEncours->GetNum();
    prefs->tvaSurDebits = fSurDebits->GetValue() != 0;
    prefs->dom = fDom->GetValue() != 0;
    fOwner.SetPrefs(*prefs);
}
