#include "prefs/VUVUserPrefsPanes.h"
#include "prefs/VUVPrefsTabsFormView.h"

#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "platform/Clock.h"
#include "platform/MacRoman.h"
#include "platform/kit/PlatformTextEditing.h"
#include "ui/CPFormViewContainers.h"
#include "ui/CPFormViewFields.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

namespace {

constexpr long kResizing = 12;

// ---- identity

// One row of the identity: its label, where label and field stand, the field's width,
// the record field and its maximum length.
struct IdentityRow {
    const char* label;
    short labelLeft, labelTop, labelWidth;
    short fieldLeft, fieldTop, fieldWidth;
    size_t offset;
    short maxLength;
};

// Labels at the left margin take what the fields at 120 leave them; those within a line
// only their words.
constexpr short kRowLabel = 100, kInLineLabel = 60;

const IdentityRow kIdentityRows[VUVUserPrefsIdentityFormView::kRows] = {
    {"Nom", kCPFormDefault, kCPFormFirstLine, kRowLabel, 120, kCPFormSameLine, 280,
     offsetof(VUVUserAddress, lastName), 31},
    {"Prénom", kCPFormAfter, kCPFormSameLine, kInLineLabel, kCPFormAfter, kCPFormSameLine, kCPFormSameLeft,
     offsetof(VUVUserAddress, firstName), 31},
    {"Société", kCPFormDefault, kCPFormNextLine, kRowLabel, 120, kCPFormSameLine, kCPFormAfter,
     offsetof(VUVUserAddress, company), 31},
    {"Adresse", kCPFormDefault, kCPFormNextLine, kRowLabel, 120, kCPFormSameLine, kCPFormAfter,
     offsetof(VUVUserAddress, address1), 31},
    {"Complément", kCPFormDefault, kCPFormNextLine, kRowLabel, 120, kCPFormSameLine, kCPFormAfter,
     offsetof(VUVUserAddress, address2), 31},
    {"CP", kCPFormDefault, kCPFormNextLine, kRowLabel, 120, kCPFormSameLine, 80, offsetof(VUVUserAddress, cp),
     31},
    {"Ville", kCPFormAfter, kCPFormSameLine, kInLineLabel, kCPFormAfter, kCPFormSameLine, 260,
     offsetof(VUVUserAddress, town), 31},
    {"Pays", kCPFormAfter, kCPFormSameLine, kInLineLabel, kCPFormAfter, kCPFormSameLine, kCPFormAfter,
     offsetof(VUVUserAddress, country), 31},
    {"Téléphone", kCPFormDefault, kCPFormNextLine, kRowLabel, 120, kCPFormSameLine, 250,
     offsetof(VUVUserAddress, phone), 31},
    {"Fax", kCPFormAfter, kCPFormSameLine, kInLineLabel, kCPFormAfter, kCPFormSameLine, kCPFormAfter,
     offsetof(VUVUserAddress, fax), 31},
    {"Email", kCPFormDefault, kCPFormNextLine, kRowLabel, 120, kCPFormSameLine, kCPFormAfter,
     offsetof(VUVUserAddress, email), 62},
    {"SIREN", kCPFormDefault, kCPFormNextLine, kRowLabel, 120, kCPFormSameLine, 90,
     offsetof(VUVUserAddress, siren), 9},
    {"Etablissement", kCPFormAfter, kCPFormSameLine, kRowLabel, kCPFormAfter, kCPFormSameLine, 60,
     offsetof(VUVUserAddress, etablissement), 5},
    {"Code APE", kCPFormDefault, kCPFormNextLine, kRowLabel, 120, kCPFormSameLine, 60,
     offsetof(VUVUserAddress, codeAPE), 5},
};
constexpr int kCompanyNumbersRow = 11; // the rows from here stand half a line apart

// The name screen readers say for a field, which has no text of its own.
void Name(CPTextField& field, const char* utf8) {
    if (PlatformTextField* view = field.GetPlatformTextField()) view->SetAccessibleName(utf8);
}

// The password typed at a prompt of list 378; false when cancelled.
bool AskPassword(short index, unsigned char* typed) {
    typed[0] = 0;
    return CPAskPasswordDialog(kVUVUserPasswordStrings, index, typed);
}

// Clears a password from memory once it has served.
void Forget(unsigned char* text, size_t size) {
    std::fill(text, text + size, 0);
}

} // namespace

// ---------------------------------------------------------------- identity

VUVUserPrefsIdentityFormView::VUVUserPrefsIdentityFormView(VUVUserPreferences& group, CPWindow* window,
                                                           CPPane* parent, uint32_t id, long left, long top,
                                                           long width, long height, long resizing,
                                                           CPFormView* superForm)
    : CPFormViewWithDataOwner_T(group, window, parent, id, left, top, width, height, resizing, superForm) {
    group.GetUserAddress(&fData);
    for (int n = 0; n < kRows; ++n) {
        const IdentityRow& row = kIdentityRows[n];
        if (n == kCompanyNumbersRow) JumpNextLine(0.5);
        const uint32_t labelId = uint32_t(101 + 2 * n);
        new CPFormViewStaticText(this, this, VUVPrefsText(row.label), labelId, row.labelLeft, row.labelTop,
                                 row.labelWidth, kCPFormDefault, kResizing);
        fFields[n] = new CPFormViewTextField(this, this, CPString(""), labelId + 1, row.fieldLeft,
                                             row.fieldTop, row.fieldWidth, kCPFormDefault, kResizing);
        fFields[n]->SetMaxLength(row.maxLength);
        Name(*fFields[n], row.label);
    }
    SetFirstTextField(fFields[0]);
    AdjustSize(true);
}

void VUVUserPrefsIdentityFormView::LoadData(const VUVUserAddress& address) {
    for (int n = 0; n < kRows; ++n)
        VUVPrefsShowText(*fFields[n], VUVPrefsRowText(address, kIdentityRows[n]), kIdentityRows[n].maxLength);
}

void VUVUserPrefsIdentityFormView::SaveData(VUVUserAddress* address) {
    for (int n = 0; n < kRows; ++n)
        fFields[n]->GetText(VUVPrefsRowText(*address, kIdentityRows[n]), kIdentityRows[n].maxLength);
    fOwner.SetUserAddress(*address);
}

// ---------------------------------------------------------------- numbers, password, fiscal year

VUVUserPrefsGroupeFormView::VUVUserPrefsGroupeFormView(VUVUserPreferences& group, CPWindow* window,
                                                       CPPane* parent, uint32_t id, long left, long top,
                                                       long width, long height, long resizing,
                                                       CPFormView* superForm)
    : CPFormView(window, parent, id, left, top, width, height, resizing, superForm), fGroup(group) {
    // A label and its field on one line; the field stands at 400, not 350, so that the
    // longest label holds on its line in our type.
    constexpr short kLabelWidthGroupe = 370, kFieldLeft = 400;
    auto decimals = [&](CPFormViewBox* box, const char* label, uint32_t labelId, long maximum) {
        new CPFormViewStaticText(this, box, VUVPrefsText(label), labelId, kCPFormDefault, kCPFormNextLine,
                                 kLabelWidthGroupe, kCPFormDefault, kResizing);
        auto* field = new CPFormViewMinMaxLongField(this, box, 2, 0, maximum, labelId + 1, kFieldLeft,
                                                    kCPFormSameLine, 30, kCPFormDefault, kResizing);
        Name(*field, label);
        return field;
    };

    fNumbers =
        new CPFormViewBox(this, this, VUVPrefsText("Nombres"), 200, 20, kCPFormDefault, 710, 100, kResizing);
    fThousands = new CPFormViewCheckBox(this, fNumbers, VUVPrefsText("Séparateur de milliers"), false, 201,
                                        kCPFormDefault, kCPFormFirstLine, 400, kCPFormDefault, kResizing);
    fDecimals = decimals(fNumbers, "Nombre de décimales par défaut", 202, 4);
    fResultsDecimals = decimals(fNumbers, "Nombre de décimales pour les montants d'analyse", 204, 4);
    fTitresQtyDecimals = decimals(fNumbers, "Nombre de décimales pour les quantités de titres", 206, 5);
    fNumbers->AdjustHeight(true);

    fOpening =
        new CPFormViewBox(this, this, VUVPrefsText("Ouverture"), 210, 20, kCPFormAfter, 710, 100, kResizing);
    fPassword = new CPFormViewButton(this, fOpening, kCPMomentaryButton, VUVPrefsText("Mot de passe"), 211,
                                     kCPFormDefault, kCPFormFirstLine, 140, kCPFormDefault, kResizing);
    fOpening->AdjustHeight(true);

    fActivity =
        new CPFormViewBox(this, this, VUVPrefsText("Activité"), 220, 20, kCPFormAfter, 710, 100, kResizing);
    new CPFormViewStaticText(this, fActivity, VUVPrefsText("Date de fin d'exercice"), 221, kCPFormDefault,
                             kCPFormFirstLine, kLabelWidthGroupe, kCPFormDefault, kResizing);
    fFinExercice = new CPFormViewDateField(this, fActivity, PlatformNow(), 222, kFieldLeft, kCPFormSameLine,
                                           70, kCPFormDefault, kResizing);
    Name(*fFinExercice, "Date de fin d'exercice");
    fActivity->AdjustHeight(true);

    SetFirstTextField(fDecimals);
    AdjustSize(true);
}

void VUVUserPrefsGroupeFormView::LoadData() {
    fThousands->SetValue(fGroup.GetThousands() ? 1 : 0);
    fDecimals->SetLong(fGroup.GetDecimals());
    fResultsDecimals->SetLong(fGroup.GetResultsDecimals());
    fTitresQtyDecimals->SetLong(fGroup.GetTitresQtyDecimals());
    VUVUserImmosPrefs immos;
    fGroup.GetPrefs(&immos);
    fFinExercice->SetDate(immos.finExercice);
    CPFormView::LoadData();
}

void VUVUserPrefsGroupeFormView::SaveData() {
    // All five, whatever changed: each setter tells the group's listeners.
    fGroup.SetThousands(fThousands->GetValue() != 0);
    fGroup.SetDecimals(short(fDecimals->GetLong()));
    fGroup.SetResultsDecimals(short(fResultsDecimals->GetLong()));
    fGroup.SetTitresQtyDecimals(short(fTitresQtyDecimals->GetLong()));
    VUVUserImmosPrefs immos;
    fGroup.GetPrefs(&immos);
    immos.finExercice = CPDate(fFinExercice->GetDate());
    fGroup.SetPrefs(immos);
    CPFormView::SaveData();
}

void VUVUserPrefsGroupeFormView::LoadDefault() {
    const VUVProUserPrefs prefs;
    fThousands->SetValue(prefs.milliers ? 1 : 0);
    fDecimals->SetLong(prefs.decimales);
    fResultsDecimals->SetLong(prefs.resultDecimals);
    fTitresQtyDecimals->SetLong(prefs.titresQtyDecimals);
    fFinExercice->SetDate(VUVUserImmosPrefs().finExercice);
    CPFormView::LoadDefault();
}

void VUVUserPrefsGroupeFormView::HandleItemEvent(CPFormView* form, CPFormViewItem* item,
                                                 CPFormViewEvent event) {
    if (event == kCPFormButtonClicked && item == fPassword) EditPassword();
    CPFormView::HandleItemEvent(form, item, event);
}

// The password is written into the group file's header at once, outside the tabs' OK
// and Annuler. Cancelling any prompt changes nothing; only an empty new password
// confirmed with OK removes the protection.
void VUVUserPrefsGroupeFormView::EditPassword() {
    Str255 current = {}, typed = {}, again = {};
    struct Wipe {
        unsigned char* a;
        unsigned char* b;
        unsigned char* c;
        ~Wipe() {
            Forget(a, sizeof(Str255));
            Forget(b, sizeof(Str255));
            Forget(c, sizeof(Str255));
        }
    } wipe{current, typed, again};

    const bool protectedGroup = fGroup.GetPassword(current);
    if (protectedGroup) {
        if (!AskPassword(kVUVPasswordOldIndex, typed)) return;
        if (!CPEqualString(typed, current, false)) {
            CPAlertDialog(kVUVUserPasswordStrings, kVUVPasswordWrongIndex);
            return;
        }
    }
    if (!AskPassword(kVUVPasswordNewIndex, typed)) return;
    if (typed[0] == 0) {
        if (!protectedGroup) return;
        fGroup.SetPassword(typed);
        CPAlertDialog(kVUVPasswordMessageStrings, kVUVPasswordRemovedIndex);
        return;
    }
    if (!AskPassword(kVUVPasswordAgainIndex, again)) return;
    if (!CPEqualString(typed, again, false)) {
        CPAlertDialog(kVUVUserPasswordStrings, kVUVPasswordDifferIndex);
        return;
    }
    fGroup.SetPassword(typed);
    CPAlertDialog(kVUVPasswordMessageStrings, kVUVPasswordStoredIndex);
}

// ---------------------------------------------------------------- lists

VUVUserPrefsListsFormView::VUVUserPrefsListsFormView(VUVUserPreferences& group, CPWindow* window,
                                                     CPPane* parent, uint32_t id, long left, long top,
                                                     long width, long height, long resizing,
                                                     CPFormView* superForm)
    : CPFormView(window, parent, id, left, top, width, height, resizing, superForm), fGroup(group) {
    fColumnsSep = new CPFormViewCheckBox(this, this, VUVPrefsText("Séparateur de colonnes"), false, 301,
                                         kCPFormDefault, kCPFormFirstLine, 200, kCPFormDefault, kResizing);
    fLinesSep = new CPFormViewCheckBox(this, this, VUVPrefsText("Séparateur de lignes"), false, 302,
                                       kCPFormAfter, kCPFormSameLine, 200, kCPFormDefault, kResizing);
    fLinesListing = new CPFormViewCheckBox(this, this, VUVPrefsText("Effet listing"), false, 303,
                                           kCPFormAfter, kCPFormSameLine, 200, kCPFormDefault, kResizing);
    AdjustSize(true);
}

void VUVUserPrefsListsFormView::LoadData() {
    fColumnsSep->SetValue(fGroup.GetColumnsSep() ? 1 : 0);
    fLinesSep->SetValue(fGroup.GetLinesSep() ? 1 : 0);
    fLinesListing->SetValue(fGroup.GetLinesListing() ? 1 : 0);
    CPFormView::LoadData();
}

void VUVUserPrefsListsFormView::SaveData() {
    fGroup.SetColumnsSep(fColumnsSep->GetValue() != 0);
    fGroup.SetLinesSep(fLinesSep->GetValue() != 0);
    fGroup.SetLinesListing(fLinesListing->GetValue() != 0);
    CPFormView::SaveData();
}

void VUVUserPrefsListsFormView::LoadDefault() {
    const VUVProUserPrefs prefs;
    fColumnsSep->SetValue(prefs.columnsSep ? 1 : 0);
    fLinesSep->SetValue(prefs.linesSep ? 1 : 0);
    fLinesListing->SetValue(prefs.linesListing ? 1 : 0);
    CPFormView::LoadDefault();
}

// ---------------------------------------------------------------- backup

VUVUserPrefsBackupFormView::VUVUserPrefsBackupFormView(VUVUserPreferences& group, CPWindow* window,
                                                       CPPane* parent, uint32_t id, long left, long top,
                                                       long width, long height, long resizing,
                                                       CPFormView* superForm)
    : CPFormViewWithDataOwner_T(group, window, parent, id, left, top, width, height, resizing, superForm) {
    group.GetPrefs(&fData);
    fEnabled = new CPFormViewCheckBox(this, this, VUVPrefsText("Activer la sauvegarde automatique"), false,
                                      401, kCPFormDefault, kCPFormFirstLine, 400, kCPFormDefault, kResizing);
    new CPFormViewStaticText(this, this, VUVPrefsText("Prochaine sauvegarde le"), 402, kCPFormDefault,
                             kCPFormNextLine, 170, kCPFormDefault, kResizing);
    fNextDate = new CPFormViewDateField(this, this, PlatformNow(), 403, kCPFormAfter, kCPFormSameLine, 70,
                                        kCPFormDefault, kResizing);
    Name(*fNextDate, "Prochaine sauvegarde le");
    new CPFormViewStaticText(this, this, VUVPrefsText("puis tous les"), 404, kCPFormAfter, kCPFormSameLine,
                             90, kCPFormDefault, kResizing);
    fDelay = new CPFormViewMinMaxLongField(this, this, 1, 1, 90, 405, kCPFormAfter, kCPFormSameLine, 30,
                                           kCPFormDefault, kResizing);
    Name(*fDelay, "Intervalle en jours");
    new CPFormViewStaticText(this, this, VUVPrefsText("jours"), 406, kCPFormAfter, kCPFormSameLine, 50,
                             kCPFormDefault, kResizing);
    SetFirstTextField(fNextDate);
    AdjustSize(true);
}

void VUVUserPrefsBackupFormView::LoadData(const VUVUserBackupPrefs& prefs) {
    fEnabled->SetValue(prefs.enabled ? 1 : 0);
    fNextDate->SetDate(prefs.nextDate);
    const uint32_t delay = prefs.delay;
    fDelay->SetLong(long(std::min<uint32_t>(delay, 0x7FFFFFFF)));
}

void VUVUserPrefsBackupFormView::SaveData(VUVUserBackupPrefs* prefs) {
    prefs->enabled = fEnabled->GetValue() != 0;
    prefs->nextDate = CPDate(fNextDate->GetDate());
    prefs->delay = uint32_t(std::max<long>(fDelay->GetLong(), 0));
    fOwner.SetPrefs(*prefs);
}
