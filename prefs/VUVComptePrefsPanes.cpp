#include "prefs/VUVComptePrefsPanes.h"
#include "prefs/VUVPrefsTabsFormView.h"

#include "account/VUVCompte.h"
#include "core/CPBankNumbers.h"
#include "core/CPClipboard.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserRecordSets.h"
#include "platform/MacRoman.h"
#include "platform/kit/PlatformControl.h"
#include "platform/kit/PlatformTextEditing.h"
#include "records/Identifiers.h"
#include "records/MontantSet.h"
#include "register/VUVCompteList.h"
#include "ui/CPFormViewContainers.h"
#include "ui/CPFormViewFields.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

namespace {

constexpr long kResizing = 12;
constexpr uint32_t kTEXT = 0x54455854; // 'TEXT'

std::string Bytes(const unsigned char* pascal) {
    return std::string(reinterpret_cast<const char*>(pascal + 1), pascal[0]);
}

void ToPascal(const std::string& bytes, unsigned char* out) {
    const size_t n = std::min<size_t>(bytes.size(), 255);
    out[0] = uint8_t(n);
    std::memcpy(out + 1, bytes.data(), n);
}

// The name screen readers say for a field, which has no text of its own.
void Name(CPTextField& field, const char* utf8) {
    if (PlatformTextField* view = field.GetPlatformTextField()) view->SetAccessibleName(utf8);
}
void Name(CPControl& control, const char* utf8) {
    if (PlatformControl* view = control.GetPlatformControl()) view->SetAccessibleName(utf8);
}

CPFormViewStaticText* Label(CPFormView* form, CPFormViewItemsArranger* arranger, const char* text,
                            uint32_t id, short left, short top, short width) {
    return new CPFormViewStaticText(form, arranger, VUVPrefsText(text), id, left, top, width, kCPFormDefault,
                                    kResizing);
}

CPFormViewTextField* Field(CPFormView* form, CPFormViewItemsArranger* arranger, const char* name, uint32_t id,
                           short left, short top, short width, short maxLength) {
    auto* field = new CPFormViewTextField(form, arranger, CPString(""), id, left, top, width, kCPFormDefault,
                                          kResizing);
    if (maxLength > 0) field->SetMaxLength(maxLength);
    Name(*field, name);
    return field;
}

CPFormViewCheckBox* Box(CPFormView* form, CPFormViewItemsArranger* arranger, const char* title, uint32_t id,
                        short left, short top, short width) {
    return new CPFormViewCheckBox(form, arranger, VUVPrefsText(title), false, id, left, top, width,
                                  kCPFormDefault, kResizing);
}

bool Checked(CPFormViewCheckBox* box) {
    return box->GetValue() != 0;
}

// The password typed at a prompt of list 378; false when cancelled.
bool AskPassword(short index, unsigned char* typed) {
    typed[0] = 0;
    return CPAskPasswordDialog(kVUVComptePasswordStrings, index, typed);
}

void Forget(unsigned char* text, size_t size) {
    std::fill(text, text + size, 0);
}

struct Wipe {
    unsigned char* a;
    unsigned char* b;
    ~Wipe() {
        Forget(a, sizeof(Str255));
        Forget(b, sizeof(Str255));
    }
};

VUVUserPreferences* Group() {
    return VUVGetUserPreferences();
}
short Decimals() {
    VUVUserPreferences* group = Group();
    return group ? group->GetDecimals() : short(2);
}
bool Thousands() {
    VUVUserPreferences* group = Group();
    return group && group->GetThousands();
}

// The account's open register, if any.
VUVCompteList* OpenList(VUVCompte& compte) {
    return dynamic_cast<VUVCompteList*>(compte.GetCompteList());
}

} // namespace

// ---------------------------------------------------------------- "Compte"

namespace {

// A text of a record: its label, its place in the record and its limit.
struct TextRow {
    const char* label;
    size_t offset;
    short maxLength;
};

// Bank record fields of the account panel with their limits.
const TextRow kBankParts[6] = {
    {"Établissement", offsetof(VUVCompteBanqueInfos, etablissement), 5},
    {"Guichet", offsetof(VUVCompteBanqueInfos, guichet), 5},
    {"Numéro de compte", offsetof(VUVCompteBanqueInfos, numeroCompte), 11},
    {"Clé RIB", offsetof(VUVCompteBanqueInfos, cleRIB), 2},
    {"IBAN", offsetof(VUVCompteBanqueInfos, prefixIBAN), 4},
    {"BIC", offsetof(VUVCompteBanqueInfos, bic), 11},
};
constexpr short kEmetteurMax = 6;

} // namespace

VUVComptePrefsCompteFormView::VUVComptePrefsCompteFormView(VUVCompte& compte, CPWindow* window,
                                                           CPPane* parent, uint32_t id, long left, long top,
                                                           long width, long height, long resizing,
                                                           CPFormView* superForm)
    : CPFormView(window, parent, id, left, top, width, height, resizing, superForm), fCompte(compte) {
    // The labels' column is wider than the usual 120 so that "Télétransmission" holds.
    constexpr short kHead = 115, kCol = 135;
    if (VUVUserPreferences* group = Group())
        if (group->GetDevises()) fMonnaies = std::make_unique<VUVUserMonnaiesSet>(group->GetDevises());

    Label(this, this, "Type de compte", 101, kCPFormDefault, kCPFormFirstLine, kHead);
    fType = new CPFormViewPopUpButton(this, this, 71, 1, 102, kCol, kCPFormSameLine, 240, kCPFormDefault,
                                      kResizing);
    Name(*fType, "Type de compte");
    fTitres = Box(this, this, "Compte titres", 103, kCPFormAfter, kCPFormSameLine, 150);
    Label(this, this, "Devise", 104, kCPFormAfter, kCPFormSameLine, 50);
    if (fMonnaies) {
        fDevise = new CPFormViewResSetPopUpButton(this, this, fMonnaies.get(), 26, 1, 30, 105, kCPFormAfter,
                                                  kCPFormSameLine, 160, kCPFormDefault, kResizing);
        Name(*fDevise, "Devise");
    }
    JumpNextLine(0.5);

    Label(this, this, "Reports", 106, kCPFormDefault, kCPFormNextLine, kHead);
    const char* reports[3] = {"Pointé", "Engagé", "Prévu"};
    const int status[3] = {2, 1, 0};
    for (int n = 0; n < 3; ++n) {
        Label(this, this, reports[n], uint32_t(107 + 2 * n), n == 0 ? kCol : short(kCPFormAfter),
              kCPFormSameLine, 55);
        fReports[status[n]] =
            new CPFormViewNumField(this, this, 0.0, Decimals(), Thousands(), uint32_t(108 + 2 * n),
                                   kCPFormAfter, kCPFormSameLine, 100, kCPFormDefault, kResizing);
        Name(*fReports[status[n]], (std::string("Report ") + reports[n]).c_str());
    }
    JumpNextLine(0.5);

    Label(this, this, "Ouverture", 113, kCPFormDefault, kCPFormNextLine, kHead);
    fHasPassword = Box(this, this, "Protéger le compte par mot de passe", 114, kCol, kCPFormSameLine, 275);
    fPasswordButton =
        new CPFormViewButton(this, this, kCPMomentaryButton, VUVPrefsText("Mot de passe..."), 115,
                             kCPFormAfter, kCPFormSameLine, 150, kCPFormDefault, kResizing);
    fGenerate = Box(this, this, "Traiter les événements comme les opérations automatiques", 116, kCol,
                    kCPFormNextLine, kCPFormSameLeft);
    Label(this, this, "Saisie", 117, kCPFormDefault, kCPFormNextLine, kHead);
    fTVA = Box(this, this, "Saisie avec TVA", 118, kCol, kCPFormSameLine, kCPFormSameLeft);
    fNoPiece = Box(this, this, "Saisie du numéro de pièce pour les opérations d'achat", 119, kCol,
                   kCPFormNextLine, kCPFormSameLeft);
    JumpNextLine(0.5);

    Label(this, this, "Comptabilité", 120, kCPFormDefault, kCPFormNextLine, kHead);
    Label(this, this, "Date de verrouillage", 121, kCol, kCPFormSameLine, 150);
    fLockDate = new CPFormViewDateField(this, this, 0, 122, kCPFormAfter, kCPFormSameLine, 70, kCPFormDefault,
                                        kResizing);
    Name(*fLockDate, "Date de verrouillage");
    JumpNextLine(0.5);

    Label(this, this, "Télétransmission", 123, kCPFormDefault, kCPFormNextLine, kHead);
    Label(this, this, "Numéro d'émetteur", 124, kCol, kCPFormSameLine, 150);
    fEmetteur = Field(this, this, "Numéro d'émetteur", 125, kCPFormAfter, kCPFormSameLine, 100, kEmetteurMax);
    JumpNextLine(0.5);

    Label(this, this, "RIB", 126, kCPFormDefault, kCPFormNextLine, kHead);
    Label(this, this, "Établissement", 127, kCol, kCPFormSameLine, 95);
    fBank[0] = Field(this, this, kBankParts[0].label, 128, kCPFormAfter, kCPFormSameLine, 56, 5);
    Label(this, this, "Guichet", 129, kCPFormAfter, kCPFormSameLine, 55);
    fBank[1] = Field(this, this, kBankParts[1].label, 130, kCPFormAfter, kCPFormSameLine, 56, 5);
    CPFormViewStaticText* numero = Label(this, this, "Numéro", 131, kCPFormAfter, kCPFormSameLine, 55);
    fBank[2] = Field(this, this, kBankParts[2].label, 132, kCPFormAfter, kCPFormSameLine, 112, 11);
    Label(this, this, "Clé", 133, kCPFormAfter, kCPFormSameLine, 25);
    fBank[3] = Field(this, this, kBankParts[3].label, 134, kCPFormAfter, kCPFormSameLine, 32, 2);
    fStatus = new CPFormViewStaticText(this, this, CPString(""), 135, kCPFormAfter, kCPFormSameLine, 110,
                                       kCPFormDefault, kResizing);
    Name(*fStatus, "État du RIB");

    Label(this, this, "IBAN", 136, kCPFormDefault, kCPFormNextLine, kHead);
    fBank[4] = Field(this, this, kBankParts[4].label, 137, kCol, kCPFormSameLine, 60, 4);
    fGrouped = new CPFormViewStaticText(this, this, CPString(""), 138, kCPFormAfter, kCPFormSameLine, 215,
                                        kCPFormDefault, kResizing);
    Name(*fGrouped, "Numéro de compte international");
    Label(this, this, "BIC", 139, numero->GetLeft(), kCPFormSameLine, 55);
    fBank[5] = Field(this, this, kBankParts[5].label, 140, fBank[2]->GetLeft(), kCPFormSameLine,
                     fBank[2]->GetWidth(), 11);
    fCopy = new CPFormViewButton(this, this, kCPMomentaryButton, VUVPrefsText("Copier RIB"), 141,
                                 kCPFormAfter, kCPFormSameLine, 110, kCPFormDefault, kResizing);

    SetFirstTextField(fReports[2]);
    AdjustSize(true);
}

VUVComptePrefsCompteFormView::~VUVComptePrefsCompteFormView() {
    Forget(fPassword, sizeof fPassword);
    // The currency pop-up listens to the currencies' view, which goes with this object's
    // members, before the items: the pop-up goes first.
    if (fDevise) {
        fDevise->DetachFromParent();
        delete fDevise;
        fDevise = nullptr;
    }
}

bool VUVComptePrefsCompteFormView::PasswordIs(const unsigned char* password) const {
    return CPEqualString(fPassword, password, true);
}

std::string VUVComptePrefsCompteFormView::FieldText(int n) const {
    Str255 text = {};
    fBank[n]->GetText(text, kBankParts[n].maxLength);
    return Bytes(text);
}

void VUVComptePrefsCompteFormView::LoadData() {
    MontantSet reports;
    fCompte.GetReportValues(&reports);
    VUVCompteBanqueInfos infos;
    fCompte.GetBanqueInfos(&infos);

    fType->SetValue(TypeOfCompte2MenuItem(fCompte.GetType()));
    fTitres->SetValue(fCompte.HasTitres() ? 1 : 0);
    // An unknown code shows as no currency; saving writes the currency only when the
    // user chose one.
    if (fDevise) {
        VUVUserPreferences* group = Group();
        fDevise->SetValue(group ? group->DeviseCodeToId(fCompte.GetCompteDevise()) : 0);
    }
    fReports[2]->SetNum(reports.pointe);
    fReports[1]->SetNum(reports.engage);
    fReports[0]->SetNum(reports.prevu);
    fHasPassword->SetValue(fCompte.GetPassword(fPassword) ? 1 : 0);
    fGenerate->SetValue(fCompte.GetGenerateOpAuto() ? 1 : 0);
    for (int n = 0; n < 6; ++n)
        VUVPrefsShowText(*fBank[n], VUVPrefsRowText(infos, kBankParts[n]), kBankParts[n].maxLength);
    fPasswordButton->SetEnabled(Checked(fHasPassword));
    fTVA->SetValue(fCompte.HasTVA() ? 1 : 0);
    fNoPiece->SetValue(fCompte.HasNoPiece() ? 1 : 0);
    fLockDate->SetDate(fCompte.GetLockDate());
    VUVPrefsShowText(*fEmetteur, infos.noEmetteur, kEmetteurMax);
    UpdateRIB();
    CPFormView::LoadData();
}

void VUVComptePrefsCompteFormView::SaveData() {
    MontantSet reports;
    fCompte.GetReportValues(&reports);
    fCompte.SetType(MenuItem2TypeOfCompte(int16_t(fType->GetValue())));
    fCompte.SetHasTitres(Checked(fTitres));
    if (fDevise && fDevise->IsChanged())
        if (VUVUserPreferences* group = Group())
            fCompte.SetCompteDevise(group->DeviseIdToCode(short(fDevise->GetValue())));
    reports.pointe = fReports[2]->GetNum();
    reports.engage = fReports[1]->GetNum();
    reports.prevu = fReports[0]->GetNum();
    fCompte.SetReportValues(reports);
    if (Checked(fHasPassword) && fPassword[0]) {
        fCompte.SetPassword(true, fPassword);
    } else {
        const unsigned char none[1] = {0};
        fCompte.SetPassword(false, none);
    }
    fCompte.SetGenerateOpAuto(Checked(fGenerate));
    // Read afresh: the bank panel's fields of the same record keep what it saved.
    VUVCompteBanqueInfos infos;
    fCompte.GetBanqueInfos(&infos);
    for (int n = 0; n < 6; ++n)
        fBank[n]->GetText(VUVPrefsRowText(infos, kBankParts[n]), kBankParts[n].maxLength);
    fCompte.SetHasTVA(Checked(fTVA));
    fCompte.SetHasNoPiece(Checked(fNoPiece));
    fCompte.SetLockDate(uint32_t(fLockDate->GetDate()));
    fEmetteur->GetText(infos.noEmetteur, kEmetteurMax);
    fCompte.SetBanqueInfos(infos);
    CPFormView::SaveData();
}

void VUVComptePrefsCompteFormView::LoadDefault() {
    fType->SetValue(1);
    fTitres->SetValue(0);
    if (fDevise) fDevise->SetValue(Group() ? Group()->DeviseCodeToId(Group()->GetDeviseRef()) : 0);
    for (CPFormViewNumField* field : fReports)
        field->SetNum(0);
    fHasPassword->SetValue(0);
    fPasswordButton->SetEnabled(false);
    fGenerate->SetValue(1);
    for (CPFormViewTextField* field : fBank)
        field->SetText(CPString(""), -1, false);
    fEmetteur->SetText(CPString(""), -1, false);
    fTVA->SetValue(1);
    fNoPiece->SetValue(1);
    fLockDate->SetDate(0);
    UpdateRIB();
    CPFormView::LoadDefault();
}

void VUVComptePrefsCompteFormView::HandleItemEvent(CPFormView* form, CPFormViewItem* item,
                                                   CPFormViewEvent event) {
    if (item == static_cast<CPFormViewItem*>(fHasPassword) && event == kCPFormValueChanged)
        PasswordBoxChanged();
    else if (item == static_cast<CPFormViewItem*>(fPasswordButton) && event == kCPFormButtonClicked)
        PasswordButton();
    fPasswordButton->SetEnabled(Checked(fHasPassword));
    UpdateRIB();
    if (item == static_cast<CPFormViewItem*>(fCopy) && event == kCPFormButtonClicked) CopyRIB();
    CPFormView::HandleItemEvent(form, item, event);
}

// Turning protection on asks the new password twice; turning it off asks the current
// one. Whatever is kept here is written with the panel.
void VUVComptePrefsCompteFormView::PasswordBoxChanged() {
    Str255 typed = {}, again = {};
    Wipe wipe{typed, again};
    if (Checked(fHasPassword)) {
        if (!AskPassword(kVUVComptePasswordNewIndex, typed) ||
            !AskPassword(kVUVComptePasswordAgainIndex, again)) {
            fHasPassword->SetValue(0);
            return;
        }
        if (!CPEqualString(typed, again, false)) {
            CPAlertDialog(kVUVComptePasswordStrings, kVUVComptePasswordDifferIndex);
            fHasPassword->SetValue(0);
        } else if (typed[0] == 0) {
            CPAlertDialog(kVUVComptePasswordStrings, kVUVComptePasswordRemovedIndex);
            fHasPassword->SetValue(0);
            Forget(fPassword, sizeof fPassword);
        } else {
            CPMessageDialog(kVUVComptePasswordStrings, kVUVComptePasswordStoredIndex);
            CPStrCopy(typed, fPassword);
        }
        return;
    }
    if (!AskPassword(kVUVComptePasswordOldIndex, typed) || !CPEqualString(typed, fPassword, false)) {
        CPAlertDialog(kVUVComptePasswordStrings, kVUVComptePasswordWrongIndex);
        fHasPassword->SetValue(1);
        return;
    }
    CPAlertDialog(kVUVComptePasswordStrings, kVUVComptePasswordRemovedIndex);
    Forget(fPassword, sizeof fPassword);
}

void VUVComptePrefsCompteFormView::PasswordButton() {
    Str255 typed = {}, again = {};
    Wipe wipe{typed, again};
    if (!AskPassword(kVUVComptePasswordNewIndex, typed) || !AskPassword(kVUVComptePasswordAgainIndex, again))
        return;
    if (!CPEqualString(typed, again, false)) {
        CPAlertDialog(kVUVComptePasswordStrings, kVUVComptePasswordDifferIndex);
        return;
    }
    if (typed[0] == 0) {
        CPAlertDialog(kVUVComptePasswordStrings, kVUVComptePasswordRemovedIndex);
        fHasPassword->SetValue(0);
        Forget(fPassword, sizeof fPassword);
    } else {
        CPMessageDialog(kVUVComptePasswordStrings, kVUVComptePasswordStoredIndex);
        CPStrCopy(typed, fPassword);
    }
    // A new password changes no item: the panel still has to save it.
    SetChanged();
}

std::string VUVComptePrefsCompteFormView::sGroupRIB(const std::string& joined) {
    std::string grouped = joined;
    for (size_t at : {4u, 9u, 14u, 19u, 24u})
        if (grouped.size() > at) grouped.insert(at, 1, ' ');
    return grouped;
}

std::string VUVComptePrefsCompteFormView::sRIBStatus(const unsigned char* banque,
                                                     const unsigned char* guichet,
                                                     const unsigned char* compte, const unsigned char* cle) {
    if (!banque[0] && !guichet[0] && !compte[0] && !cle[0]) return "";
    short list = 0, index = 0;
    return CPCheckRIBNbr(banque, guichet, compte, cle, &list, &index) ? "RIB correct !" : "RIB incorrect !";
}

void VUVComptePrefsCompteFormView::UpdateRIB() {
    Str255 parts[4] = {};
    std::string joined;
    for (int n = 0; n < 4; ++n) {
        ToPascal(FieldText(n), parts[n]);
        joined += Bytes(parts[n]);
    }
    const std::string status = sRIBStatus(parts[0], parts[1], parts[2], parts[3]);
    if (status != fShownStatus) {
        fShownStatus = status;
        fStatus->SetText(VUVPrefsText(status.c_str()), false);
    }
    const std::string grouped = sGroupRIB(joined);
    if (grouped != fShownGrouped) {
        fShownGrouped = grouped;
        Str255 text = {};
        ToPascal(grouped, text);
        fGrouped->SetText(text, false);
    }
}

void VUVComptePrefsCompteFormView::CopyRIB() {
    std::string text = Bytes(CPString(kVUVCompteBankCopyStrings, 3));
    for (int n = 0; n < 4; ++n)
        text += (n ? " " : "") + FieldText(n);
    text += '\r';
    text += Bytes(CPString(kVUVCompteBankCopyStrings, 4)) + FieldText(4) + " " + fShownGrouped + '\r';
    text += Bytes(CPString(kVUVCompteBankCopyStrings, 5)) + FieldText(5);
    CPPutToScrap(kTEXT, text.data(), uint32_t(text.size()));
}

// ---------------------------------------------------------------- "Banque"

namespace {

const TextRow kContactRows[3] = {
    {"Nom", offsetof(VUVCompteBanqueContact, Name), 30},
    {"Fonction", offsetof(VUVCompteBanqueContact, Function), 40},
    {"Téléphone", offsetof(VUVCompteBanqueContact, Phone), 20},
};

const TextRow kBankRows[5] = {
    {"Banque", offsetof(VUVCompteBanqueInfos, banque), 50},
    {"Adresse", offsetof(VUVCompteBanqueInfos, adresse), 70},
    {"CP", offsetof(VUVCompteBanqueInfos, cp), 8},
    {"Ville", offsetof(VUVCompteBanqueInfos, ville), 30},
    {"Horaires", offsetof(VUVCompteBanqueInfos, horaires), 100},
};


using ContactSubForm = CPFormViewSubForm_T<VUVCompteBanqueContact, VUVComptePrefsBanqueContactFormView>;

} // namespace

VUVComptePrefsBanqueContactFormView::VUVComptePrefsBanqueContactFormView(VUVCompteBanqueContact& contact,
                                                                         CPWindow* window, CPPane* parent,
                                                                         uint32_t id, long left, long top,
                                                                         long width, long height,
                                                                         long resizing, CPFormView* superForm)
    : CPFormViewWithDataOwner_T(contact, window, parent, id, left, top, width, height, resizing, superForm) {
    fData = contact;
    for (int n = 0; n < 3; ++n) {
        Label(this, this, kContactRows[n].label, uint32_t(251 + 2 * n), kCPFormDefault,
              n == 0 ? kCPFormFirstLine : kCPFormNextLine, 100);
        fFields[n] = Field(this, this, kContactRows[n].label, uint32_t(252 + 2 * n), 120, kCPFormSameLine,
                           kCPFormSameLeft, kContactRows[n].maxLength);
    }
    SetFirstTextField(fFields[0]);
    AdjustSize(true);
}

void VUVComptePrefsBanqueContactFormView::LoadData(const VUVCompteBanqueContact& contact) {
    for (int n = 0; n < 3; ++n)
        VUVPrefsShowText(*fFields[n], VUVPrefsRowText(contact, kContactRows[n]), kContactRows[n].maxLength);
}

void VUVComptePrefsBanqueContactFormView::SaveData(VUVCompteBanqueContact* contact) {
    for (int n = 0; n < 3; ++n)
        fFields[n]->GetText(VUVPrefsRowText(*contact, kContactRows[n]), kContactRows[n].maxLength);
}

VUVComptePrefsBanqueFormView::VUVComptePrefsBanqueFormView(VUVCompte& compte, bool tabs, CPWindow* window,
                                                           CPPane* parent, uint32_t id, long left, long top,
                                                           long width, long height, long resizing,
                                                           CPFormView* superForm)
    : CPFormViewWithDataOwner_T(compte, window, parent, id, left, top, width, height, resizing, superForm) {
    compte.GetBanqueInfos(&fData);
    auto row = [&](int n, uint32_t labelId, short labelLeft, short labelTop, short labelWidth,
                   short fieldLeft, short fieldWidth) {
        Label(this, this, kBankRows[n].label, labelId, labelLeft, labelTop, labelWidth);
        fFields[n] = Field(this, this, kBankRows[n].label, labelId + 1, fieldLeft, kCPFormSameLine,
                           fieldWidth, kBankRows[n].maxLength);
    };
    row(0, 201, kCPFormDefault, kCPFormFirstLine, 100, 120, kCPFormSameLeft);
    row(1, 203, kCPFormDefault, kCPFormNextLine, 100, 120, kCPFormSameLeft);
    row(2, 205, kCPFormDefault, kCPFormNextLine, 100, 120, 60);
    row(3, 207, kCPFormAfter, kCPFormSameLine, 40, kCPFormAfter, 300);
    fCopy = new CPFormViewButton(this, this, kCPMomentaryButton, VUVPrefsText("Copier"), 209, kCPFormAfter,
                                 kCPFormSameLine, kCPFormAfter, kCPFormDefault, kResizing);
    row(4, 210, kCPFormDefault, kCPFormNextLine, 100, 120, kCPFormAfter);
    Label(this, this, "Contacts", 212, kCPFormDefault, kCPFormNextLine, 100);
    const char* titles[3] = {"Contact 1", "Contact 2", "Contact 3"};
    if (tabs) {
        fTab = new CPFormViewTab(this, this, 213, 120, kCPFormSameLine, kCPFormAfter, 100, kResizing);
        for (int n = 0; n < VUVCompteBanqueInfos::kContactsCount; ++n) {
            fContacts[n] =
                new ContactSubForm(fData.contacts[n], this, fTab, uint32_t(n + 1), 0, 0, -1, 100, kResizing);
            fTab->SetTabItemTitle(uint32_t(n + 1), VUVPrefsText(titles[n]));
        }
        fTab->AdjustHeight(false);
    } else {
        for (int n = 0; n < VUVCompteBanqueInfos::kContactsCount; ++n) {
            auto* box =
                new CPFormViewBox(this, this, VUVPrefsText(titles[n]), uint32_t(313 + n), 120,
                                  n == 0 ? kCPFormSameLine : kCPFormAfter, kCPFormAfter, kCPFormDefault, 14);
            fContacts[n] = new ContactSubForm(fData.contacts[n], this, box, 1, 0, 0, -1, 100, kResizing);
            box->AdjustHeight(true);
        }
    }
    SetFirstTextField(fFields[0]);
    AdjustSize(true);
}

VUVComptePrefsBanqueContactFormView* VUVComptePrefsBanqueFormView::GetContact(int n) const {
    return n >= 0 && n < VUVCompteBanqueInfos::kContactsCount
               ? static_cast<ContactSubForm*>(fContacts[n])->GetForm()
               : nullptr;
}

void VUVComptePrefsBanqueFormView::LoadData(const VUVCompteBanqueInfos& infos) {
    for (int n = 0; n < 5; ++n)
        VUVPrefsShowText(*fFields[n], VUVPrefsRowText(infos, kBankRows[n]), kBankRows[n].maxLength);
    for (int n = 0; n < VUVCompteBanqueInfos::kContactsCount; ++n) {
        GetContact(n)->Keep(infos.contacts[n]);
        GetContact(n)->LoadData(infos.contacts[n]);
    }
}

void VUVComptePrefsBanqueFormView::SaveData(VUVCompteBanqueInfos* infos) {
    // Read afresh: the account panel's RIB fields keep what it saved.
    VUVCompteBanqueInfos stored;
    fOwner.GetBanqueInfos(&stored);
    for (int n = 0; n < 5; ++n) {
        fFields[n]->GetText(VUVPrefsRowText(stored, kBankRows[n]), kBankRows[n].maxLength);
        fFields[n]->GetText(VUVPrefsRowText(*infos, kBankRows[n]), kBankRows[n].maxLength);
    }
    for (int n = 0; n < VUVCompteBanqueInfos::kContactsCount; ++n) {
        GetContact(n)->SaveData(&stored.contacts[n]);
        infos->contacts[n] = stored.contacts[n];
        GetContact(n)->Keep(stored.contacts[n]);
    }
    fOwner.SetBanqueInfos(stored);
}

void VUVComptePrefsBanqueFormView::HandleItemEvent(CPFormView* form, CPFormViewItem* item,
                                                   CPFormViewEvent event) {
    if (item == static_cast<CPFormViewItem*>(fCopy) && event == kCPFormButtonClicked) {
        auto text = [&](int n) {
            Str255 t = {};
            fFields[n]->GetText(t, kBankRows[n].maxLength);
            return Bytes(t);
        };
        const std::string copy = text(0) + '\r' + text(1) + '\r' + text(2) + ' ' + text(3) +
                                 Bytes(CPString(kVUVCompteBankCopyStrings, 2));
        CPPutToScrap(kTEXT, copy.data(), uint32_t(copy.size()));
    }
    CPFormViewWithDataOwner_T::HandleItemEvent(form, item, event);
}

// ---------------------------------------------------------------- "Identité"

namespace {

struct IdentityRow {
    const char* label;
    bool sameLine;
    short fieldWidth;
    size_t offset;
    short maxLength;
};

const IdentityRow kIdentityRows[VUVComptePrefsIdentityFormView::kRows] = {
    {"Nom", false, 280, offsetof(VUVUserAddress, lastName), 31},
    {"Prénom", true, kCPFormSameLeft, offsetof(VUVUserAddress, firstName), 31},
    {"Société", false, kCPFormAfter, offsetof(VUVUserAddress, company), 31},
    {"Adresse", false, kCPFormAfter, offsetof(VUVUserAddress, address1), 31},
    {"Complément", false, kCPFormAfter, offsetof(VUVUserAddress, address2), 31},
    {"CP", false, 80, offsetof(VUVUserAddress, cp), 31},
    {"Ville", true, 260, offsetof(VUVUserAddress, town), 31},
    {"Pays", true, kCPFormAfter, offsetof(VUVUserAddress, country), 31},
    {"Téléphone", false, 250, offsetof(VUVUserAddress, phone), 31},
    {"Fax", true, kCPFormAfter, offsetof(VUVUserAddress, fax), 31},
    {"Email", false, kCPFormAfter, offsetof(VUVUserAddress, email), 62},
};


} // namespace

VUVComptePrefsIdentityFormView::VUVComptePrefsIdentityFormView(VUVCompte& compte, CPWindow* window,
                                                               CPPane* parent, uint32_t id, long left,
                                                               long top, long width, long height,
                                                               long resizing, CPFormView* superForm)
    : CPFormViewWithDataOwner_T(compte, window, parent, id, left, top, width, height, resizing, superForm) {
    compte.GetUserAddress(&fData);
    for (int n = 0; n < kRows; ++n) {
        const IdentityRow& row = kIdentityRows[n];
        const uint32_t labelId = uint32_t(301 + 2 * n);
        if (row.sameLine)
            Label(this, this, row.label, labelId, kCPFormAfter, kCPFormSameLine, 60);
        else
            Label(this, this, row.label, labelId, kCPFormDefault, n == 0 ? kCPFormFirstLine : kCPFormNextLine,
                  100);
        fFields[n] = Field(this, this, row.label, labelId + 1, row.sameLine ? kCPFormAfter : 120,
                           kCPFormSameLine, row.fieldWidth, row.maxLength);
    }
    fFromGroup =
        new CPFormViewButton(this, this, kCPMomentaryButton, VUVPrefsText("Copier à partir du groupe"), 330,
                             120, kCPFormNextLine, 250, kCPFormDefault, kResizing);
    fToGroup = new CPFormViewButton(this, this, kCPMomentaryButton, VUVPrefsText("Copier vers le groupe"),
                                    331, kCPFormAfter, kCPFormSameLine, 250, kCPFormDefault, kResizing);
    SetFirstTextField(fFields[0]);
    AdjustSize(true);
}

void VUVComptePrefsIdentityFormView::LoadData(const VUVUserAddress& address) {
    for (int n = 0; n < kRows; ++n)
        VUVPrefsShowText(*fFields[n], VUVPrefsRowText(address, kIdentityRows[n]), kIdentityRows[n].maxLength);
}

void VUVComptePrefsIdentityFormView::SaveData(VUVUserAddress* address) {
    for (int n = 0; n < kRows; ++n)
        fFields[n]->GetText(VUVPrefsRowText(*address, kIdentityRows[n]), kIdentityRows[n].maxLength);
    fOwner.SetUserAddress(*address);
}

void VUVComptePrefsIdentityFormView::HandleItemEvent(CPFormView* form, CPFormViewItem* item,
                                                     CPFormViewEvent event) {
    VUVUserPreferences* group = Group();
    if (group && event == kCPFormButtonClicked) {
        if (item == static_cast<CPFormViewItem*>(fFromGroup)) {
            // On screen only: the account is written when the settings are.
            VUVUserAddress address;
            group->GetUserAddress(&address);
            LoadData(address);
        } else if (item == static_cast<CPFormViewItem*>(fToGroup)) {
            // The eleven shown texts go to the account and to the group at once; the
            // company numbers that this panel does not show keep what each holds.
            SaveData(&fData);
            VUVUserAddress address;
            group->GetUserAddress(&address);
            for (const IdentityRow& row : kIdentityRows)
                CPStrCopy(VUVPrefsRowText(fData, row), VUVPrefsRowText(address, row));
            group->SetUserAddress(address);
        }
    }
    CPFormViewWithDataOwner_T::HandleItemEvent(form, item, event);
}

// ---------------------------------------------------------------- "Liste"

VUVComptePrefsListeMonthPopUpButton::VUVComptePrefsListeMonthPopUpButton(
    CPFormView* form, CPFormViewItemsArranger* arranger, short menuId, long value, uint32_t id, short left,
    short top, short width, short height, long resizing)
    : CPFormViewPopUpButton(form, arranger, menuId, 0, id, left, top, width, height, resizing) {
    InsertItem(1, CPString(375, 1), true, false);
    InsertItem(2, CPString(375, 2), true, false);
    InsertItem(3, CPString(375, 4), true, false);
    SetValue(value);
    fInitialValue = int32_t(CPFormViewPopUpButton::GetValue());
}

void VUVComptePrefsListeMonthPopUpButton::SetValue(long code) {
    if (code == 0) code = kMonthCurrent;
    if (code < -3 || code > 12) return;
    CPFormViewPopUpButton::SetValue(code < 0 ? code + 4 : code + 3);
}

long VUVComptePrefsListeMonthPopUpButton::GetValue() {
    const long item = CPFormViewPopUpButton::GetValue();
    if (item <= 0) return kMonthCurrent;
    return item <= 3 ? item - 4 : item - 3;
}

VUVComptePrefsListeFormView::VUVComptePrefsListeFormView(VUVCompte& compte, CPWindow* window, CPPane* parent,
                                                         uint32_t id, long left, long top, long width,
                                                         long height, long resizing, CPFormView* superForm)
    : CPFormView(window, parent, id, left, top, width, height, resizing, superForm), fCompte(compte) {
    compte.GetDefaultValues(&fValues);
    if (VUVCompteList* list = OpenList(compte))
        fPrefs = *list->GetPrefs();
    else
        compte.GetPrefs(fPrefs);

    auto* defaults = new CPFormViewBox(this, this, VUVPrefsText("Valeurs par défaut"), 401, kCPFormDefault,
                                       kCPFormFirstLine, kCPFormSameLeft, kCPFormDefault, kResizing);
    struct PopRow {
        const char* label;
        Pop pop;
        CPResourceSet* set;
        short menu;
    } rows[kPops] = {
        {"Type", kType, nullptr, 17},
        {"Catégorie", kCategorie, compte.GetCategories(), 16},
        {"Statut", kStatus, nullptr, 18},
        {"Mois", kMois, nullptr, 14},
        {"Mode", kMode, compte.GetModes(), 15},
        {"Affectation", kAffectation, compte.GetAffectations(), 70},
        {"TVA sur dépenses", kTvaDep, compte.GetTVAs(), 13},
        {"TVA sur recettes", kTvaRec, compte.GetTVAs(), 13},
    };
    for (int n = 0; n < kPops; ++n) {
        const PopRow& row = rows[n];
        const bool right = n % 2 == 1;
        const uint32_t labelId = uint32_t(402 + 2 * n);
        new CPFormViewStaticText(this, defaults, VUVPrefsText(row.label), labelId,
                                 right ? short(385) : short(kCPFormDefault),
                                 right ? kCPFormSameLine : (n == 0 ? kCPFormFirstLine : kCPFormNextLine), 125,
                                 kCPFormDefault, kResizing);
        // A little right of the usual 120 and 495: "TVA sur dépenses" holds on its line.
        const short popLeft = right ? short(510) : short(145);
        CPPopUpButton* pop = nullptr;
        if (row.pop == kMois) {
            auto* month =
                new VUVComptePrefsListeMonthPopUpButton(this, defaults, row.menu, 1, labelId + 1, popLeft,
                                                        kCPFormSameLine, 180, kCPFormDefault, kResizing);
            pop = month;
        } else if (row.set) {
            pop = new CPFormViewResSetPopUpButton(this, defaults, row.set, row.menu, 0, 30, labelId + 1,
                                                  popLeft, kCPFormSameLine, 180, kCPFormDefault, kResizing);
        } else {
            pop = new CPFormViewPopUpButton(this, defaults, row.menu, 0, labelId + 1, popLeft,
                                            kCPFormSameLine, 180, kCPFormDefault, kResizing);
        }
        Name(*pop, row.label);
        fPops[row.pop] = pop;
    }
    defaults->AdjustHeight(true);

    auto boxes = [&](const char* title, uint32_t id,
                     std::initializer_list<std::pair<const char*, Box>> items) {
        auto* box = new CPFormViewBox(this, this, VUVPrefsText(title), id, kCPFormDefault, kCPFormAfter,
                                      kCPFormSameLeft, kCPFormDefault, kResizing);
        int n = 0;
        for (const auto& [label, which] : items) {
            fBoxes[which] = new CPFormViewCheckBox(
                this, box, VUVPrefsText(label), false, id + 1 + uint32_t(n), kCPFormDefault,
                n == 0 ? kCPFormFirstLine : kCPFormNextLine, kCPFormSameLeft, kCPFormDefault, kResizing);
            ++n;
        }
        return box;
    };
    CPFormViewBox* saisie = boxes(
        "Saisie", 420,
        {{"Saisie rapide des opérations avec les 3 premiers caractères du libellé", kSaisieRapide},
         {"Mois/année par défaut de la date d'opération toujours antérieurs à la date du jour", kDatePassee},
         {"Contrôle de la date de pointage estimée (doit être postérieure à la date du dernier relevé)",
          kControleDate}});
    saisie->AdjustHeight(true);
    CPFormViewBox* print =
        boxes("Impression", 430,
              {{"Impression des soldes en première page", kPrintTotaux},
               {"Nouvelle page à chaque changement de tri principal des opérations (1)", kRupture1},
               {"Nouvelle page à chaque changement de tri secondaire des opérations (2)", kRupture2}});
    new CPFormViewStaticText(
        this, print,
        VUVPrefsText("(1)(2) Applicable uniquement au tri par Catégories, Affectations, Mois, Modes, "
                     "Titres, Tiers et Affaires"),
        440, kCPFormDefault, kCPFormNextLine, kCPFormSameLeft, kCPFormDefault, kResizing);
    print->AdjustHeight(true);
    AdjustSize(true);
}

// Amount type and status: the pop-ups' items follow the values, the first item being
// value 0 (expense; planned).
void VUVComptePrefsListeFormView::Show(const VUVCompteDefaultValues& values, const VUVCompteListPrefs& prefs,
                                       bool withPrint) {
    fPops[kType]->SetValue(long(values.debCred) + 1);
    fPops[kStatus]->SetValue(long(values.status) + 1);
    fPops[kMois]->SetValue(values.mois);
    fPops[kCategorie]->SetValue(values.categorie);
    fPops[kMode]->SetValue(values.mode);
    fPops[kAffectation]->SetValue(values.affectation);
    fPops[kTvaDep]->SetValue(values.tvaDep);
    fPops[kTvaRec]->SetValue(values.tvaRec);
    fBoxes[kSaisieRapide]->SetValue(prefs.saisieRapide ? 1 : 0);
    fBoxes[kDatePassee]->SetValue(prefs.dateParDefautPassee ? 1 : 0);
    fBoxes[kControleDate]->SetValue(prefs.controleDatePointage ? 1 : 0);
    if (!withPrint) return;
    fBoxes[kPrintTotaux]->SetValue(prefs.printTotaux ? 1 : 0);
    fBoxes[kRupture1]->SetValue(prefs.rupture1 ? 1 : 0);
    fBoxes[kRupture2]->SetValue(prefs.rupture2 ? 1 : 0);
}

void VUVComptePrefsListeFormView::LoadData() {
    Show(fValues, fPrefs, true);
    CPFormView::LoadData();
}

void VUVComptePrefsListeFormView::SaveData() {
    if (const long type = fPops[kType]->GetValue(); type >= 1) fValues.debCred = MontantType(type - 1);
    if (const long status = fPops[kStatus]->GetValue(); status >= 1) fValues.status = OpStatus(status - 1);
    fValues.mois = DefaultMonth(fPops[kMois]->GetValue());
    fValues.categorie = CPResID(fPops[kCategorie]->GetValue());
    fValues.mode = CPResID(fPops[kMode]->GetValue());
    fValues.affectation = CPResID(fPops[kAffectation]->GetValue());
    fValues.tvaDep = CPResID(fPops[kTvaDep]->GetValue());
    fValues.tvaRec = CPResID(fPops[kTvaRec]->GetValue());
    fCompte.SetDefaultValues(fValues);

    VUVCompteList* list = OpenList(fCompte);
    if (list) fPrefs = *list->GetPrefs();
    fPrefs.saisieRapide = Checked(fBoxes[kSaisieRapide]);
    fPrefs.dateParDefautPassee = Checked(fBoxes[kDatePassee]);
    fPrefs.controleDatePointage = Checked(fBoxes[kControleDate]);
    fPrefs.printTotaux = Checked(fBoxes[kPrintTotaux]);
    fPrefs.rupture1 = Checked(fBoxes[kRupture1]);
    fPrefs.rupture2 = Checked(fBoxes[kRupture2]);
    if (list)
        list->SetPrefs(fPrefs);
    else
        fCompte.SetPrefs(fPrefs);
    CPFormView::SaveData();
}

void VUVComptePrefsListeFormView::LoadDefault() {
    Show(VUVCompteDefaultValues(), VUVCompteListPrefs(), false);
    CPFormView::LoadDefault();
}

// ---------------------------------------------------------------- "Echéancier"

VUVComptePrefsEcheancierFormView::VUVComptePrefsEcheancierFormView(VUVCompte& compte, CPWindow* window,
                                                                   CPPane* parent, uint32_t id, long left,
                                                                   long top, long width, long height,
                                                                   long resizing, CPFormView* superForm)
    : CPFormViewWithDataOwner_T(compte, window, parent, id, left, top, width, height, resizing, superForm) {
    compte.GetPrefs(fData);
    const char* labels[4] = {"Dépenses supérieures à", "Recettes supérieures à", "Solde réel inférieur à",
                             "Solde réel supérieur à"};
    for (int b = 0; b < 2; ++b) {
        auto* box = new CPFormViewBox(
            this, this,
            VUVPrefsText(b == 0 ? "Rappel des opérations prévues ou engagées" : "Alerte sur les soldes"),
            uint32_t(501 + 10 * b), kCPFormDefault, b == 0 ? kCPFormFirstLine : kCPFormNextLine,
            kCPFormSameLeft, kCPFormDefault, kResizing);
        for (int i = 0; i < 2; ++i) {
            const int n = 2 * b + i;
            fBoxes[n] = new CPFormViewCheckBox(
                this, box, VUVPrefsText(labels[n]), false, uint32_t(502 + 10 * b + 2 * i), kCPFormDefault,
                i == 0 ? kCPFormFirstLine : kCPFormNextLine, 195, kCPFormDefault, kResizing);
            const uint32_t fieldId = uint32_t(503 + 10 * b + 2 * i);
            if (b == 0)
                fAmounts[n] =
                    new CPFormViewPosOrNullNumField(this, box, 0.0, Decimals(), Thousands(), fieldId, 215,
                                                    kCPFormSameLine, 80, kCPFormDefault, kResizing);
            else
                fAmounts[n] = new CPFormViewNumField(this, box, 0.0, Decimals(), Thousands(), fieldId, 215,
                                                     kCPFormSameLine, 80, kCPFormDefault, kResizing);
            Name(*fAmounts[n], labels[n]);
        }
        box->AdjustHeight(true);
    }
    SetFirstTextField(fAmounts[0]);
    AdjustSize(true);
}

void VUVComptePrefsEcheancierFormView::LoadData(const VUVCompteEcheancierPrefs& prefs) {
    const bool has[4] = {prefs.hasSeuilOpNegatif != 0, prefs.hasSeuilOpPositif != 0,
                         prefs.hasSeuilSoldeNegatif != 0, prefs.hasSeuilSoldePositif != 0};
    const double amounts[4] = {prefs.seuilOpNegatif, prefs.seuilOpPositif, prefs.seuilSoldeNegatif,
                               prefs.seuilSoldePositif};
    for (int n = 0; n < 4; ++n) {
        fBoxes[n]->SetValue(has[n] ? 1 : 0);
        fAmounts[n]->SetNum(amounts[n]);
    }
}

void VUVComptePrefsEcheancierFormView::SaveData(VUVCompteEcheancierPrefs* prefs) {
    prefs->hasSeuilOpNegatif = Checked(fBoxes[0]);
    prefs->hasSeuilOpPositif = Checked(fBoxes[1]);
    prefs->hasSeuilSoldeNegatif = Checked(fBoxes[2]);
    prefs->hasSeuilSoldePositif = Checked(fBoxes[3]);
    prefs->seuilOpNegatif = fAmounts[0]->GetNum();
    prefs->seuilOpPositif = fAmounts[1]->GetNum();
    prefs->seuilSoldeNegatif = fAmounts[2]->GetNum();
    prefs->seuilSoldePositif = fAmounts[3]->GetNum();
    fOwner.SetPrefs(*prefs);
}

// ---------------------------------------------------------------- "Relevé Internet"

VUVComptePrefsInternetFormView::VUVComptePrefsInternetFormView(VUVCompte& compte, CPWindow* window,
                                                               CPPane* parent, uint32_t id, long left,
                                                               long top, long width, long height,
                                                               long resizing, CPFormView* superForm)
    : CPFormView(window, parent, id, left, top, width, height, resizing, superForm), fCompte(compte),
      fPointage(std::make_unique<VUVComptePointagePrefs>()) {
    Label(this, this, "Site web de votre banque", 601, kCPFormDefault, kCPFormFirstLine, 170);
    fUrl =
        Field(this, this, "Site web de votre banque", 602, kCPFormAfter, kCPFormSameLine, kCPFormSameLeft, 0);
    Label(this, this, "Votre identifiant", 603, kCPFormDefault, kCPFormNextLine, 170);
    fLogin = Field(this, this, "Votre identifiant", 604, fUrl->GetLeft(), kCPFormSameLine, 200, 0);
    Label(this, this, "Date de filtrage", 605, kCPFormDefault, kCPFormNextLine, 170);
    fDate = new CPFormViewDateField(this, this, 0, 606, fUrl->GetLeft(), kCPFormSameLine, 70, kCPFormDefault,
                                    kResizing);
    Name(*fDate, "Date de filtrage");
    Label(this, this, "(date de l'écriture lue sur Internet la plus récente)", 607, kCPFormAfter,
          kCPFormSameLine, 340);
    fAskSolde = Box(this, this, "Saisir le solde Internet manuellement après importation du relevé", 608,
                    kCPFormDefault, kCPFormNextLine, kCPFormSameLeft);
    fDeleteFile = Box(this, this, "Supprimer le fichier d'import après importation", 609, kCPFormDefault,
                      kCPFormNextLine, kCPFormSameLeft);
    SetFirstTextField(fUrl);
    AdjustSize(true);
}

VUVComptePrefsInternetFormView::~VUVComptePrefsInternetFormView() {
    Forget(reinterpret_cast<unsigned char*>(fPointage.get()), sizeof *fPointage);
}

void VUVComptePrefsInternetFormView::LoadData() {
    fCompte.GetPrefs(*fPointage);
    fCompte.GetPrefs(fInternet);
    fUrl->SetText(fPointage->url, -1, false);
    fLogin->SetText(fPointage->login, -1, false);
    fDate->SetDate(fInternet.importDate);
    fAskSolde->SetValue(fInternet.askImportSolde ? 1 : 0);
    fDeleteFile->SetValue(fInternet.deleteImportFile ? 1 : 0);
    CPFormView::LoadData();
}

void VUVComptePrefsInternetFormView::SaveData() {
    fInternet.showPrevu = 1;
    fInternet.defaultActionPointer = 1;
    fInternet.deleteAfterDater = 1;
    fInternet.importDate = CPDate(fDate->GetDate());
    fInternet.askImportSolde = Checked(fAskSolde);
    fInternet.deleteImportFile = Checked(fDeleteFile);
    fUrl->GetText(fPointage->url, 255);
    fLogin->GetText(fPointage->login, 255);
    fCompte.SetPrefs(*fPointage);
    fCompte.SetPrefs(fInternet);
    CPFormView::SaveData();
}

void VUVComptePrefsInternetFormView::LoadDefault() {
    *fPointage = VUVComptePointagePrefs();
    fInternet = VUVCompteInternetPrefs();
    fDate->SetDate(0);
    fAskSolde->SetValue(1);
    fDeleteFile->SetValue(0);
    CPFormView::LoadDefault();
}
