#include "sync/settings/VUVUserPrefsSynchroFormView.h"

#include "core/CPFiles.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVModule.h"
#include "platform/kit/PlatformControl.h"
#include "platform/kit/PlatformTextEditing.h"
#include "ui/CPFormViewContainers.h"
#include "ui/CPFormViewFields.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPTextField.h"

#include <string>

namespace {

constexpr long kResizing = 12;
constexpr short kFieldColumn = 200;
constexpr short kButtonWidth = 100;
// Where the shared-counter buttons and the code start: after the longest method's title.
constexpr short kMethodColumn = 360;
enum : short { kMethodGroup = 1, kChannelMenu = 156 };
// Journals carry the station's number in two digits: a station from 100 on would name
// journals the others refuse.
constexpr long kLastStation = 99;
constexpr char kSharedFileTitle[] = "Fichier partagé de compteur de pièces";

void Alert(const char* utf8) {
    CPAlertDialog(CPStringFromUTF8(utf8));
}

void Name(CPTextField& field, const char* utf8) {
    if (PlatformTextField* view = field.GetPlatformTextField()) view->SetAccessibleName(utf8);
}

void Name(CPPopUpButton& popUp, const char* utf8) {
    if (PlatformPopUpButton* view = popUp.GetPlatformPopUpButton()) view->SetAccessibleName(utf8);
}

// "Réglage de synchronisation avec <name>".
CPString BoxTitle(const unsigned char* name) {
    Str255 title = {};
    CPStrCopy(CPStringFromUTF8("Réglage de synchronisation avec ^1"), title);
    CPStrInsertVar(title, 1, name);
    return CPString(title);
}

} // namespace

// ---------------------------------------------------------------- the tab

VUVUserPrefsSynchroFormView::VUVUserPrefsSynchroFormView(VUVUserPreferences& group, CPWindow* window,
                                                         CPPane* parent, uint32_t id, long left, long top,
                                                         long width, long height, long resizing,
                                                         CPFormView* superForm)
    : CPFormViewWithDataOwner_T(group, window, parent, id, left, top, width, height, resizing, superForm) {
    group.GetPrefs(&fData);
    fOn = new CPFormViewCheckBox(this, this,
                                 CPStringFromUTF8("Activer la synchronisation des devis / BL / factures avec d'autres postes"),
                                 false, 800, kCPFormDefault, kCPFormFirstLine, 710, kCPFormDefault, kResizing);

    auto* numbers = new CPFormViewBox(this, this, CPStringFromUTF8("Numérotation des pièces"), 801, kCPFormDefault,
                                      kCPFormNextLine, 710, 100, kResizing);
    fLocal = new CPFormViewRadioButton(this, numbers, kMethodGroup,
                                       CPStringFromUTF8("Compteur local (préférences du Groupe, onglet Factures)"), true, 802,
                                       kCPFormDefault, kCPFormFirstLine, 660, kCPFormDefault, kResizing);
    fShared = new CPFormViewRadioButton(this, numbers, kMethodGroup, CPStringFromUTF8("Compteur dans un fichier partagé"), false,
                                        803, kCPFormDefault, kCPFormNextLine, 300, kCPFormDefault, kResizing);
    fCreate = new CPFormViewButton(this, numbers, kCPMomentaryButton, CPStringFromUTF8("Créer"), 804, kMethodColumn, kCPFormSameLine,
                                   kButtonWidth, kCPFormDefault, kResizing);
    fChoose = new CPFormViewButton(this, numbers, kCPMomentaryButton, CPStringFromUTF8("Choisir"), 805, kCPFormAfter,
                                   kCPFormSameLine, kButtonWidth, kCPFormDefault, kResizing);
    fEditShared = new CPFormViewButton(this, numbers, kCPMomentaryButton, CPStringFromUTF8("Éditer"), 806, kCPFormAfter,
                                       kCPFormSameLine, kButtonWidth, kCPFormDefault, kResizing);
    fOnline = new CPFormViewRadioButton(this, numbers, kMethodGroup,
                                        CPStringFromUTF8("Compteur en ligne sur Internet dont le code est : "), false, 807,
                                        kCPFormDefault, kCPFormNextLine, 340, kCPFormDefault, kResizing);
    fKey = new CPFormViewTextField(this, numbers, CPStringFromUTF8(""), 808, kMethodColumn, kCPFormSameLine, 110, kCPFormDefault,
                                   kResizing);
    Name(*fKey, "Code du compteur en ligne");
    fNewKey = new CPFormViewButton(this, numbers, kCPMomentaryButton, CPStringFromUTF8("Nouveau"), 809, kCPFormAfter,
                                   kCPFormSameLine, kButtonWidth, kCPFormDefault, kResizing);
    fEditOnline = new CPFormViewButton(this, numbers, kCPMomentaryButton, CPStringFromUTF8("Éditer"), 810, kCPFormAfter,
                                       kCPFormSameLine, kButtonWidth, kCPFormDefault, kResizing);
    numbers->AdjustHeight(true);

    auto* settings = new CPFormViewBox(this, this, CPStringFromUTF8("Paramètres de synchronisation"), 815, kCPFormDefault,
                                       kCPFormAfter, 710, 100, kResizing);
    new CPFormViewStaticText(this, settings, CPStringFromUTF8("Numéro du poste"), 816, kCPFormDefault, kCPFormFirstLine, 180,
                             kCPFormDefault, kResizing);
    fStation = new CPFormViewMinMaxLongField(this, settings, 1, 1, kLastStation, 817, kFieldColumn,
                                             kCPFormSameLine, 40, kCPFormDefault, kResizing);
    Name(*fStation, "Numéro du poste");
    new CPFormViewStaticText(this, settings, CPStringFromUTF8("Prochain numéro de fichier de synchronisation"), 818, 260,
                             kCPFormSameLine, 330, kCPFormDefault, kResizing);
    fNextFile = new CPFormViewPosLongField(this, settings, 1, 819, kCPFormAfter, kCPFormSameLine, 70,
                                           kCPFormDefault, kResizing);
    Name(*fNextFile, "Prochain numéro de fichier de synchronisation");
    new CPFormViewStaticText(this, settings, CPStringFromUTF8("Synchronisations"), 820, kCPFormDefault, kCPFormNextLine, 180,
                             kCPFormDefault, kResizing);
    fChannelMenu = new CPFormViewPopUpButton(this, settings, kChannelMenu, 0, 821, kFieldColumn, kCPFormSameLine,
                                             220, kCPFormDefault, kResizing);
    Name(*fChannelMenu, "Synchronisations");
    fAdd = new CPFormViewButton(this, settings, kCPMomentaryButton, CPStringFromUTF8("Ajouter"), 822, kCPFormAfter,
                                kCPFormSameLine, 120, kCPFormDefault, kResizing);
    fDelete = new CPFormViewButton(this, settings, kCPMomentaryButton, CPStringFromUTF8("Supprimer"), 823, kCPFormAfter,
                                   kCPFormSameLine, 120, kCPFormDefault, kResizing);

    fChannelBox = new CPFormViewBox(this, settings, CPStringFromUTF8("Réglage de synchronisation"), 850, kCPFormDefault,
                                    kCPFormNextLine, 665, 100, kResizing);
    new CPFormViewStaticText(this, fChannelBox, CPStringFromUTF8("Nom du poste distant"), 851, kCPFormDefault, kCPFormFirstLine,
                             190, kCPFormDefault, kResizing);
    fName = new CPFormViewTextField(this, fChannelBox, CPStringFromUTF8(""), 852, 205, kCPFormSameLine, 150, kCPFormDefault,
                                    kResizing);
    Name(*fName, "Nom du poste distant");
    new CPFormViewStaticText(this, fChannelBox, CPStringFromUTF8("Numéro"), 853, kCPFormAfter, kCPFormSameLine, 60,
                             kCPFormDefault, kResizing);
    // No validation of its own: a tab without channels shows it empty and still saves.
    fNumber = new CPFormViewLongField(this, fChannelBox, 0, 854, kCPFormAfter, kCPFormSameLine, 40, kCPFormDefault,
                                      kResizing);
    Name(*fNumber, "Numéro du poste distant");
    fReceiveOnly = new CPFormViewCheckBox(this, fChannelBox, CPStringFromUTF8("Seulement recevoir"), false, 855, kCPFormAfter,
                                          kCPFormSameLine, 160, kCPFormDefault, kResizing);
    new CPFormViewStaticText(this, fChannelBox, CPStringFromUTF8("Dossier de synchronisation"), 856, kCPFormDefault,
                             kCPFormNextLine, 190, kCPFormDefault, kResizing);
    fFolder = new CPFormViewStaticText(this, fChannelBox, CPStringFromUTF8(""), 857, 205, kCPFormSameLine, 300, kCPFormDefault,
                                       kResizing);
    fChooseFolder = new CPFormViewButton(this, fChannelBox, kCPMomentaryButton, CPStringFromUTF8("Choisir"), 858, 515,
                                         kCPFormSameLine, 120, kCPFormDefault, kResizing);
    fChannelBox->AdjustHeight(true);
    settings->AdjustHeight(true);
    SetFirstTextField(fStation);
    AdjustSize(true);
    fCurrent = short(fChannelMenu->GetValue());
    Enable();
}

void VUVUserPrefsSynchroFormView::LoadData(const VUVUserSynchroPrefs& prefs) {
    fOn->SetValue(prefs.on ? 1 : 0);
    switch (prefs.nextNoPieceMethod) {
    case 0: fLocal->SetValue(1); break;
    case 1: fShared->SetValue(1); break;
    case 2: fOnline->SetValue(1); break;
    default: break;
    }
    // A reference made since the last save goes (its file stays on disk).
    if (fSharedFile != 0 && fSharedFile != prefs.sharedFileNoPieceAliasID) {
        fOwner.DeleteSharedFilePiecesNo(fSharedFile, false);
        fSharedFile = 0;
    }
    if (prefs.sharedFileNoPieceAliasID != 0) {
        if (fOwner.SharedFilePiecesNoExists(prefs.sharedFileNoPieceAliasID))
            fSharedFile = prefs.sharedFileNoPieceAliasID;
        else
            Alert("Synchronisation : Impossible de trouver le fichier partagé de compteur de pièces !");
    } else {
        fSharedFile = 0;
    }
    fKey->SetText(prefs.networkKey, 255, false);

    fChannelMenu->RemoveItems();
    fChannels.Clear();
    ClearSynchroInfos();
    Str255 error = {};
    int32_t station = 1, next = 1;
    FSSpec setup{};
    fSetupUnreadable = false;
    if (fOwner.ReadSynchronisationSetup(prefs.on != 0, &station, &next, &fChannels, error)) {
        fStationNumber = station;
        fNextFileNumber = next;
        for (uint32_t n = 1; n <= fChannels.GetNumItems(); ++n) {
            VUVProSynchroChannelInfos channel;
            fChannels.GetArrayItem(n, channel);
            fChannelMenu->AddItem(channel.nom, true, false, false);
        }
        if (fChannels.GetNumItems() > 0) fChannelMenu->SetValue(1);
    } else {
        fChannels.Clear();
        fSetupUnreadable = fOwner.GetSynchronisationSetupFile(false, &setup);
        if (prefs.on && error[0] > 0) CPAlertDialog(error);
    }
    fCurrent = short(fChannelMenu->GetValue());
    if (fCurrent > 0) ShowChannel(1);
    fStation->SetLong(fStationNumber);
    fNextFile->SetLong(fNextFileNumber);
    Enable();
}

void VUVUserPrefsSynchroFormView::SaveData(VUVUserSynchroPrefs* prefs) {
    prefs->on = fOn->GetValue() != 0;
    prefs->nextNoPieceMethod = fOnline->GetValue() ? 2 : fShared->GetValue() ? 1 : 0;
    if (prefs->sharedFileNoPieceAliasID != 0 && prefs->sharedFileNoPieceAliasID != fSharedFile)
        fOwner.DeleteSharedFilePiecesNo(prefs->sharedFileNoPieceAliasID, false);
    prefs->sharedFileNoPieceAliasID = fSharedFile;
    fKey->GetText(prefs->networkKey, 255);
    fStationNumber = int32_t(fStation->GetLong());
    fNextFileNumber = int32_t(fNextFile->GetLong());
    StoreCurrent();
    // The set-up first: switching on makes the synchroniser, whose first pass reads it.
    if (!fSetupUnreadable) {
        Str255 error = {};
        if (!fOwner.SaveSynchronisationSetup(prefs->on != 0, fStationNumber, fNextFileNumber, fChannels, error) &&
            error[0] > 0)
            CPAlertDialog(error);
    }
    fOwner.SetPrefs(*prefs);
}

void VUVUserPrefsSynchroFormView::LoadSynchroInfos(const VUVProSynchroChannelInfos& channel) {
    fName->SetText(channel.nom, 255, false);
    fNumber->SetLong(channel.numero);
    fReceiveOnly->SetValue(channel.lecture ? 1 : 0);
    fFolder->SetText(channel.dossier, true);
    fChannelBox->SetTitle(BoxTitle(channel.nom));
}

void VUVUserPrefsSynchroFormView::SaveSynchroInfos(VUVProSynchroChannelInfos& channel) {
    fName->GetText(channel.nom, 255);
    channel.numero = int32_t(fNumber->GetLong());
    channel.lecture = fReceiveOnly->GetValue() != 0;
    channel.methode = 1;
}

void VUVUserPrefsSynchroFormView::ClearSynchroInfos() {
    fName->SetText(CPStringFromUTF8(""), 255, false);
    fNumber->SetText(CPStringFromUTF8(""), 255, false);
    fReceiveOnly->SetValue(0);
    fFolder->SetText(CPStringFromUTF8(""), true);
    fChannelBox->SetTitle(CPStringFromUTF8("Réglage de synchronisation"));
}

void VUVUserPrefsSynchroFormView::StoreCurrent() {
    if (fCurrent < 1 || uint32_t(fCurrent) > fChannels.GetNumItems()) return;
    VUVProSynchroChannelInfos channel;
    fChannels.GetArrayItem(uint32_t(fCurrent), channel);
    SaveSynchroInfos(channel);
    fChannels.SetArrayItem(uint32_t(fCurrent), channel);
}

void VUVUserPrefsSynchroFormView::ShowChannel(short n) {
    if (n < 1 || uint32_t(n) > fChannels.GetNumItems()) return;
    VUVProSynchroChannelInfos channel;
    fChannels.GetArrayItem(uint32_t(n), channel);
    LoadSynchroInfos(channel);
}

void VUVUserPrefsSynchroFormView::EditCounters(short mode) {
    long devis = 1, bl = 1, facture = 1;
    bool read = false;
    if (mode == kVUVCompteurPiecesSharedFile) {
        read = fOwner.GetSharedFilePiecesNo(fSharedFile, &devis, &bl, &facture);
        if (!read) Alert("Désolé, impossible d'obtenir les compteurs partagés !");
    } else {
        Str255 key = {};
        fKey->GetText(key, 255);
        read = fOwner.GetVUVWebSitePiecesNo(key, &devis, &bl, &facture);
        if (!read) Alert("Désolé, impossible d'obtenir les compteurs en ligne !");
    }
    if (!read) return;
    const VUVCompteurPiecesData counters{int32_t(devis), int32_t(bl), int32_t(facture)};
    new VUVCompteurPiecesDialog(VUVModuleSupervisor(),
                                CPStringFromUTF8(mode == kVUVCompteurPiecesSharedFile ? "Numéros de pièces (fichier partagé)"
                                                                         : "Numéros de pièces (réseau)"),
                                *this, mode, counters);
}

void VUVUserPrefsSynchroFormView::SetCompteurPieces(short mode, const VUVCompteurPiecesData& counters) {
    if (mode == kVUVCompteurPiecesSharedFile) {
        if (!fOwner.SetSharedFilePiecesNo(fSharedFile, counters.devis, counters.bl, counters.facture))
            Alert("Désolé, impossible d'enregistrer les compteurs partagés !");
    } else if (mode == kVUVCompteurPiecesOnline) {
        // The code as typed now, saved or not.
        Str255 key = {};
        fKey->GetText(key, 255);
        if (!fOwner.SetVUVWebSitePiecesNo(key, counters.devis, counters.bl, counters.facture))
            Alert("Désolé, impossible d'enregistrer les compteurs en ligne !");
    }
}

void VUVUserPrefsSynchroFormView::HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) {
    if (event == kCPFormButtonClicked && item == fCreate) {
        FSSpec file{};
        bool replacing = false;
        if (CPStandardSaveFile(CPStringFromUTF8(kSharedFileTitle), CPStringFromUTF8("Compteurs.txt"), nullptr, 0, &file, &replacing)) {
            short made = 0;
            if (fOwner.CreateSharedFilePiecesNo(file, fSharedFile, &made))
                fSharedFile = made;
            else
                Alert("Impossible de créer le fichier partagé de compteur de pièces.");
        }
    } else if (event == kCPFormButtonClicked && item == fChoose) {
        FSSpec file{};
        if (CPStandardChooseFile(CPStringFromUTF8(kSharedFileTitle), nullptr, nullptr, -1, false, nullptr, &file)) {
            short made = 0;
            if (fOwner.ChooseSharedFilePiecesNo(file, fSharedFile, &made))
                fSharedFile = made;
            else
                Alert("Impossible d'utiliser le fichier partagé de compteur de pièces.");
        }
    } else if (event == kCPFormButtonClicked && item == fEditShared) {
        EditCounters(kVUVCompteurPiecesSharedFile);
    } else if (event == kCPFormButtonClicked && item == fNewKey) {
        Str255 key = {};
        if (fOwner.GetVUVWebSitePiecesNoKEY(key))
            fKey->SetText(key, 255, false);
        else
            Alert("Désolé, impossible d'obtenir un code de compteurs en ligne !");
    } else if (event == kCPFormButtonClicked && item == fEditOnline) {
        EditCounters(kVUVCompteurPiecesOnline);
    } else if (event == kCPFormValueChanged && item == fChannelMenu) {
        const short chosen = short(fChannelMenu->GetValue());
        if (chosen != fCurrent) {
            StoreCurrent();
            fCurrent = chosen;
            if (chosen > 0) ShowChannel(chosen);
        }
    } else if (event == kCPFormButtonClicked && item == fAdd) {
        StoreCurrent();
        VUVProSynchroChannelInfos channel;
        channel.numero = int32_t(fChannels.GetNumItems() + 2);
        CPStrCopy(CPStringFromUTF8("Poste ^1"), channel.nom);
        CPStrInsertVar(channel.nom, 1, CPString(std::to_string(channel.numero).c_str(), 255));
        if (fCurrent > 0 && uint32_t(fCurrent) <= fChannels.GetNumItems()) {
            VUVProSynchroChannelInfos current;
            fChannels.GetArrayItem(uint32_t(fCurrent), current);
            CPStrCopy(current.dossier, channel.dossier);
        }
        const short added = fChannelMenu->AddItem(channel.nom, true, false, false);
        if (added > 0) {
            fChannelMenu->SetValue(added);
            fChannels.AddItem(channel);
            fCurrent = added;
            LoadSynchroInfos(channel);
        }
        fName->SelectAllText();
    } else if (event == kCPFormButtonClicked && item == fDelete) {
        if (fCurrent > 0 && uint32_t(fCurrent) <= fChannels.GetNumItems()) {
            fChannelMenu->RemoveItem(fCurrent);
            fChannels.DeleteItem(uint32_t(fCurrent));
            ClearSynchroInfos();
            fCurrent = 0;
            const short selected = short(fChannelMenu->GetValue());
            if (selected > 0) {
                fCurrent = selected;
                ShowChannel(selected);
            }
        }
    } else if (event == kCPFormTextChanged && item == fName) {
        if (fCurrent > 0) {
            Str255 name = {};
            fName->GetText(name, 255);
            fChannelMenu->SetItem(fCurrent, name);
            fChannelBox->SetTitle(BoxTitle(name));
        }
    } else if (event == kCPFormButtonClicked && item == fChooseFolder) {
        FSSpec folder{};
        if (fCurrent > 0 && CPStandardChooseFolder(CPStringFromUTF8("Dossier de synchronisation"), &folder)) {
            VUVProSynchroChannelInfos channel;
            fChannels.GetArrayItem(uint32_t(fCurrent), channel);
            SaveSynchroInfos(channel);
            CPFileSpecToString(folder, channel.dossier);
            fChannels.SetArrayItem(uint32_t(fCurrent), channel);
            LoadSynchroInfos(channel);
        }
    }
    CPFormViewWithDataOwner_T::HandleItemEvent(form, item, event);
    Enable();
}

void VUVUserPrefsSynchroFormView::Enable() {
    const bool on = fOn->GetValue() != 0;
    const bool shared = on && fShared->GetValue() != 0;
    const bool online = on && fOnline->GetValue() != 0;
    for (CPControl* control : {static_cast<CPControl*>(fLocal), static_cast<CPControl*>(fShared),
                               static_cast<CPControl*>(fOnline), static_cast<CPControl*>(fChannelMenu),
                               static_cast<CPControl*>(fAdd), static_cast<CPControl*>(fDelete)})
        control->SetEnabled(on);
    fCreate->SetEnabled(shared);
    fChoose->SetEnabled(shared);
    fEditShared->SetEnabled(shared && fSharedFile != 0);
    fNewKey->SetEnabled(online);
    fEditOnline->SetEnabled(online);
    fChooseFolder->SetEnabled(on && fChannelMenu->GetValue() > 0);
}

// ---------------------------------------------------------------- the counters dialog

VUVCompteurPiecesDialog::VUVCompteurPiecesDialog(CPPlateformWindowOwnerSupervisor& supervisor,
                                                 const unsigned char* title, VUVUserPrefsSynchroFormView& tab,
                                                 short mode, const VUVCompteurPiecesData& counters,
                                                 CPWindowPos* position)
    : CPSimpleFormViewDialog_T(supervisor, counters, title, position), fTab(tab), fMode(mode) {
    CPFormView* form = GetForm();
    static const char* const kLabels[3] = {"Prochain numéro de devis", "Prochain numéro de BL",
                                           "Prochain numéro de Facture"};
    for (int n = 0; n < 3; ++n) {
        new CPFormViewStaticText(form, form, CPStringFromUTF8(kLabels[n]), uint32_t(1 + 2 * n), kCPFormDefault,
                                 n == 0 ? kCPFormFirstLine : kCPFormNextLine, 200, kCPFormDefault, kResizing);
        fFields[n] = new CPFormViewPosLongField(form, form, 0, uint32_t(2 + 2 * n), 250, kCPFormSameLine, 60,
                                                kCPFormDefault, kResizing);
        Name(*fFields[n], kLabels[n]);
    }
    fOK = new CPFormViewButton(form, form, this, kCPFormOKCommand, kCPMomentaryButton, CPStringFromUTF8("OK"), 10,
                               kCPFormSameLine, kCPFormAfter, 120, kCPFormDefault, kResizing);
    fOK->SetDefaultButton(true);
    fCancel = new CPFormViewButton(form, form, this, kCPFormCancelCommand, kCPMomentaryButton, CPStringFromUTF8("Annuler"), 11,
                                   kCPFormBefore, kCPFormSameLeft, 120, kCPFormDefault, kResizing);
    fCancel->SetEscapeButton(true);
    form->SetFirstTextField(fFields[0]);
    BeginEdition();
}

void VUVCompteurPiecesDialog::LoadData(const VUVCompteurPiecesData& counters) {
    fFields[0]->SetLong(counters.devis);
    fFields[1]->SetLong(counters.bl);
    fFields[2]->SetLong(counters.facture);
    fFields[0]->SelectAllText();
    if (fOK) fOK->SetEnabled(CanOK());
}

void VUVCompteurPiecesDialog::SaveData(VUVCompteurPiecesData* counters) {
    counters->devis = int32_t(fFields[0]->GetLong());
    counters->bl = int32_t(fFields[1]->GetLong());
    counters->facture = int32_t(fFields[2]->GetLong());
}

bool VUVCompteurPiecesDialog::CanOK() {
    for (CPFormViewLongField* field : fFields)
        if (field->GetLong() <= 0) return false;
    return true;
}

void VUVCompteurPiecesDialog::HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) {
    CPSimpleFormViewDialog_T::HandleItemEvent(form, item, event);
    fOK->SetEnabled(CanOK());
}

void VUVCompteurPiecesDialog::DoOK() {
    VUVCompteurPiecesData counters;
    SaveData(&counters);
    VUVUserPrefsSynchroFormView& tab = fTab;
    const short mode = fMode;
    Close();
    // Written now: cancelling the settings afterwards does not take them back.
    tab.SetCompteurPieces(mode, counters);
}
