#include "sync/settings/VUVUserPrefsSiteMarchandFormView.h"

#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSets.h"
#include "platform/MacRoman.h"
#include "platform/kit/PlatformControl.h"
#include "platform/kit/PlatformTextEditing.h"
#include "script/CPWebAccess.h"
#include "sync/shop/VUVProDownloadPimbrelData.h"
#include "ui/CPFormViewContainers.h"
#include "ui/CPFormViewFields.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPTextField.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr long kResizing = 12;
constexpr short kColumn = 170; // where the fields of a line start
constexpr short kButtonWidth = 180;
enum : short { kTabTitles = 604, kTabTitleIndex = 26 };
enum : uint32_t {
    kIntroItem = 900,
    kCreateItem = 901,
    kCreateButton = 903,
    kEnabledItem = 904,
    kSiteLabel = 905,
    kSiteItem = 906,
    kSiteButtons = 907, // "Vérifier l'adresse du site" and "Tester la clé"
    kKeyLabel = 908,
    kKeyItem = 909,
    kIndexLabel = 910,
    kIndexItem = 911,
    kModeLabel = 912,
    kFacturesItem = 913,
    kOperationsItem = 914,
    kComptesLabel = 915, // and the hint line
    kPaypalLabel = 916,
    kPaypalItem = 917,
    kOgoneLabel = 918,
    kOgoneItem = 919,
};
// The service's own site, where a shop is made.
constexpr char kServiceSite[] = "https://www.pimbrel.fr";

void Name(CPTextField& field, const char* utf8) {
    if (PlatformTextField* view = field.GetPlatformTextField()) view->SetAccessibleName(utf8);
}

void Name(CPPopUpButton& popUp, const char* utf8) {
    if (PlatformPopUpButton* view = popUp.GetPlatformPopUpButton()) view->SetAccessibleName(utf8);
}

// A field's whole text, up to the 255 characters the record holds (the framework's
// reading stops one short).
void GetWholeText(CPFormViewTextField& field, unsigned char* out) {
    out[0] = 0;
    PlatformTextField* view = field.GetPlatformTextField();
    if (!view) {
        field.GetText(out, 255);
        return;
    }
    std::string mac;
    if (!PlatformUTF8ToMacRoman(view->StringValue(), mac)) return;
    const size_t n = std::min<size_t>(mac.size(), 255);
    out[0] = uint8_t(n);
    std::memcpy(out + 1, mac.data(), n);
}

// The group's first account, 0 for none.
short FirstCompte(VUVUserPreferences& group) {
    CPResourceSet* comptes = group.GetComptes();
    return comptes && comptes->GetResourcesCount() > 0 ? comptes->GetNthResource(1, true) : 0;
}

} // namespace

// ---------------------------------------------------------------- the shop's form

VUVUserPrefsPimbrelFormView::VUVUserPrefsPimbrelFormView(VUVUserPreferences& group, CPWindow* window,
                                                         CPPane* parent, uint32_t id, long left, long top,
                                                         long width, long height, long resizing,
                                                         CPFormView* superForm)
    : CPFormViewWithDataOwner_T(group, window, parent, id, left, top, width, height, resizing, superForm) {
    new CPFormViewStaticText(this, this,
                             CPStringFromUTF8("Pimbrel est un service en ligne permettant de créer rapidement votre site web "
                                 "avec boutique."),
                             kIntroItem, kCPFormDefault, kCPFormFirstLine, 660, kCPFormDefault, kResizing);
    new CPFormViewStaticText(this, this, CPStringFromUTF8("Pour créer votre site web, cliquez ici :"), kCreateItem,
                             kCPFormDefault, kCPFormNextLine, 300, kCPFormDefault, kResizing);
    fCreateSite = new CPFormViewButton(this, this, kCPMomentaryButton, CPStringFromUTF8("Créer mon site Pimbrel"), kCreateButton,
                                       kCPFormAfter, kCPFormSameLine, kButtonWidth, kCPFormDefault, kResizing);
    fEnabled = new CPFormViewCheckBox(this, this,
                                      CPStringFromUTF8("Activer la récupération des ventes réalisées sur votre site Pimbrel"),
                                      false, kEnabledItem, kCPFormDefault, kCPFormNextLine, 660, kCPFormDefault,
                                      kResizing);
    new CPFormViewStaticText(this, this, CPStringFromUTF8("Adresse de votre site"), kSiteLabel, kCPFormDefault, kCPFormNextLine,
                             160, kCPFormDefault, kResizing);
    fSite = new CPFormViewTextField(this, this, CPStringFromUTF8(""), kSiteItem, kColumn, kCPFormSameLine, 250, kCPFormDefault,
                                    kResizing);
    Name(*fSite, "Adresse de votre site");
    fCheckSite = new CPFormViewButton(this, this, kCPMomentaryButton, CPStringFromUTF8("Vérifier l'adresse du site"), kSiteButtons,
                                      kCPFormAfter, kCPFormSameLine, kButtonWidth, kCPFormDefault, kResizing);
    new CPFormViewStaticText(this, this, CPStringFromUTF8("Clé fournie par le site"), kKeyLabel, kCPFormDefault, kCPFormNextLine,
                             160, kCPFormDefault, kResizing);
    fKey = new CPFormViewTextField(this, this, CPStringFromUTF8(""), kKeyItem, kColumn, kCPFormSameLine, 250, kCPFormDefault,
                                   kResizing);
    Name(*fKey, "Clé fournie par le site");
    fTestKey = new CPFormViewButton(this, this, kCPMomentaryButton, CPStringFromUTF8("Tester la clé"), kSiteButtons, kCPFormAfter,
                                    kCPFormSameLine, kButtonWidth, kCPFormDefault, kResizing);
    new CPFormViewStaticText(this, this, CPStringFromUTF8("No prochaine facture"), kIndexLabel, kCPFormDefault, kCPFormNextLine,
                             160, kCPFormDefault, kResizing);
    fIndex = new CPFormViewLongField(this, this, 0, kIndexItem, kColumn, kCPFormSameLine, 80, kCPFormDefault,
                                     kResizing);
    Name(*fIndex, "No prochaine facture");
    new CPFormViewStaticText(this, this, CPStringFromUTF8("Comptes bancaires"), kComptesLabel, kCPFormDefault, kCPFormNextLine,
                             160, kCPFormDefault, kResizing);
    new CPFormViewStaticText(this, this, CPStringFromUTF8("PayPal"), kPaypalLabel, kColumn, kCPFormSameLine, 80, kCPFormDefault,
                             kResizing);
    fPaypal = new CPFormViewResSetPopUpButton(this, this, group.GetComptes(), 0, 0, 0, kPaypalItem, kCPFormAfter,
                                              kCPFormSameLine, 150, kCPFormDefault, kResizing);
    Name(*fPaypal, "Compte des règlements PayPal");
    new CPFormViewStaticText(this, this, CPStringFromUTF8("Autre"), kOgoneLabel, 420, kCPFormSameLine, 80, kCPFormDefault,
                             kResizing);
    fOgone = new CPFormViewResSetPopUpButton(this, this, group.GetComptes(), 0, 0, 0, kOgoneItem, kCPFormAfter,
                                             kCPFormSameLine, 150, kCPFormDefault, kResizing);
    Name(*fOgone, "Compte des autres règlements");
    new CPFormViewStaticText(this, this, CPStringFromUTF8("Importer les ventes"), kModeLabel, kCPFormDefault, kCPFormNextLine,
                             160, kCPFormDefault, kResizing);
    fFactures = new CPFormViewRadioButton(this, this, 1, CPStringFromUTF8("comme factures et opérations"), true, kFacturesItem,
                                          kColumn, kCPFormSameLine, 230, kCPFormDefault, kResizing);
    fOperations = new CPFormViewRadioButton(this, this, 1, CPStringFromUTF8("comme opérations seulement"), false,
                                            kOperationsItem, 420, kCPFormSameLine, 230, kCPFormDefault, kResizing);
    // Two lines: the longer hint does not hold on one.
    fHint = new CPFormViewStaticText(this, this, CPStringFromUTF8(""), kComptesLabel, kCPFormDefault, kCPFormNextLine, 660, 34,
                                     kResizing);
    fHint->SetWraps(true);
    SetFirstTextField(fSite);
    AdjustSize(true);
}

void VUVUserPrefsPimbrelFormView::LoadPrefs(VUVUserSiteMarchandPrefs& prefs) {
    // An account not chosen yet: the group's first, kept at the next save.
    if (prefs.pimbrelComptePaypal == 0) prefs.pimbrelComptePaypal = FirstCompte(fOwner);
    if (prefs.pimbrelCompteOgone == 0) prefs.pimbrelCompteOgone = FirstCompte(fOwner);
    // Kept as this form's own copy too, for the framework's reloads of the sub-form.
    fData = prefs;
    LoadData(prefs);
}

void VUVUserPrefsPimbrelFormView::LoadData(const VUVUserSiteMarchandPrefs& prefs) {
    fEnabled->SetValue(prefs.pimbrel ? 1 : 0);
    fSite->SetText(prefs.pimbrelWebSite, 255, false);
    fKey->SetText(prefs.pimbrelKey, 255, false);
    fIndex->SetLong(prefs.pimbrelIndex);
    fFactures->SetValue(prefs.pimbrelFactures ? 1 : 0);
    fOperations->SetValue(prefs.pimbrelFactures ? 0 : 1);
    fPaypal->SetValue(prefs.pimbrelComptePaypal);
    fOgone->SetValue(prefs.pimbrelCompteOgone);
    ShowHint();
}

void VUVUserPrefsPimbrelFormView::SaveData(VUVUserSiteMarchandPrefs* prefs) {
    prefs->pimbrel = fEnabled->GetValue() != 0;
    GetWholeText(*fSite, prefs->pimbrelWebSite);
    GetWholeText(*fKey, prefs->pimbrelKey);
    prefs->pimbrelIndex = int32_t(fIndex->GetLong());
    prefs->pimbrelFactures = fFactures->GetValue() != 0;
    prefs->pimbrelComptePaypal = CPResID(fPaypal->GetValue());
    prefs->pimbrelCompteOgone = CPResID(fOgone->GetValue());
}

void VUVUserPrefsPimbrelFormView::ShowHint() {
    if (fFactures->GetValue())
        fHint->SetText(CPStringFromUTF8("Pour récupérer les ventes, allez dans les factures et cliquez sur l'icône Pimbrel au "
                           "dessus des factures."),
                       true);
    else if (fOperations->GetValue())
        fHint->SetText(CPStringFromUTF8("Pour récupérer les ventes, allez dans la liste des comptes et cliquez sur l'icône "
                           "Pimbrel au dessus des comptes."),
                       true);
}

void VUVUserPrefsPimbrelFormView::HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) {
    if (event == kCPFormInitEvent || item == fFactures || item == fOperations) ShowHint();
    if (event == kCPFormButtonClicked) {
        if (item == fCreateSite) {
            CPDisplayWebBrowser(CPString((std::string(kServiceSite) + "/creerunsiteweb/planC/?ugt=vuv").c_str()));
        } else if (item == fCheckSite) {
            Str255 site = {0};
            GetWholeText(*fSite, site);
            CPDisplayWebBrowser(site);
        } else if (item == fTestKey) {
            // The values as typed, stored nowhere.
            VUVUserSiteMarchandPrefs typed = fData;
            SaveData(&typed);
            if (VUVProDownloadPimbrelData(fOwner, &typed, nullptr, true)) CPAlertDialog(CPStringFromUTF8("Clé valide."));
        }
    }
    CPFormViewWithDataOwner_T::HandleItemEvent(form, item, event);
}

// ---------------------------------------------------------------- the tab

VUVUserPrefsSiteMarchandFormView::VUVUserPrefsSiteMarchandFormView(VUVUserPreferences& group, CPWindow* window,
                                                                   CPPane* parent, uint32_t id, long left,
                                                                   long top, long width, long height,
                                                                   long resizing, CPFormView* superForm)
    : CPFormViewWithDataOwner_T(group, window, parent, id, left, top, width, height, resizing, superForm) {
    group.GetPrefs(&fData);
    fTab = new CPFormViewTab(this, this, 1, kCPFormDefault, kCPFormFirstLine, 710, 100, kResizing);
    auto* page = new CPFormViewSubForm_T<VUVUserPreferences, VUVUserPrefsPimbrelFormView>(group, this, fTab, 1, 0, 0,
                                                                                       -1, 100, kResizing);
    fPimbrel = page->GetForm();
    fTab->SetTabItemTitle(1, CPString("Pimbrel"));
    // The keyboard goes to the shop's first field when the page is shown.
    SetFirstTextField(fPimbrel->GetSite());
    // The tab holds its page.
    Rect tab{}, area{}, inner{};
    fTab->GetPosition(&tab);
    fTab->GetContainerFrame(&area);
    page->GetPosition(&inner);
    tab.bottom = short(tab.bottom + (inner.bottom - inner.top) - (area.bottom - area.top));
    fTab->SetPosition(tab, false);
    SetLastItemRect(kCPFormTab, tab);
    AdjustSize(true);
}

void VUVUserPrefsSiteMarchandFormView::LoadData(const VUVUserSiteMarchandPrefs& prefs) {
    // The accounts chosen by default reach the group with the tab's next save.
    VUVUserSiteMarchandPrefs shown = prefs;
    fPimbrel->LoadPrefs(shown);
}

void VUVUserPrefsSiteMarchandFormView::SaveData(VUVUserSiteMarchandPrefs* prefs) {
    fPimbrel->SaveData(prefs);
    fOwner.SetPrefs(*prefs);
}
