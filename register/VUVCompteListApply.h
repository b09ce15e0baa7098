// Values applied to many register lines at once: the values that the selected lines
// share, shown in the apply dialog with one check box per field, and the ticked fields
// written into every selected operation and split as one undoable change. A record
// with one field ticked also serves the pop-ups of the register's lines.
#pragma once

#include "records/ApplyRecord.h"
#include "register/VUVCompteListAction.h"
#include "ui/CPDialog.h"

#include <memory>
#include <string>

class CPDialogComboItem;
class CPDialogDateTextItem;
class CPDialogTextItem;
class VUVCompte;

enum : short {
    kVUVApplyDialogId = 1011,
    kApplyLibelleBox = 3,
    kApplyLibelle = 4,
    kApplyDateBox = 5,
    kApplyDate = 6,
    kApplyDatePointeBox = 7,
    kApplyDatePointe = 8,
    kApplyReleveBox = 9,
    kApplyReleve = 10,
    kApplyDebCredBox = 11,
    kApplyDebCred = 12,
    kApplyCategorieBox = 14,
    kApplyCategorie = 15,
    kApplyModeBox = 17,
    kApplyMode = 18,
    kApplyVirementBox = 20,
    kApplyVirement = 21,
    kApplyStatusBox = 23,
    kApplyStatus = 24,
    kApplyAffectationBox = 26,
    kApplyAffectation = 27,
    kApplyMoisBox = 29,
    kApplyMois = 30,
    kApplyTiersBox = 32,
    kApplyTiers = 33,
    kApplyTvaBox = 35,
    kApplyTva = 36,
    kApplyAffaireBox = 38,
    kApplyAffaire = 39,
};

// The dialog over a record: every box starts unticked, each value on the record's
// when its flag is on. OK writes each box into its flag and each item into its value.
class VUVCompteListApplyDialog : public CPDialog {
public:
    VUVCompteListApplyDialog(VUVCompte& compte, ApplyRecord& record);
    ~VUVCompteListApplyDialog() override;

    // The dialog run at the group's place for operation dialogs; true on OK.
    static bool Edit(VUVCompte& compte, ApplyRecord& record);

    bool Run();
    // OK pressed: false while an item is invalid (the alert shown), the record as it was.
    bool Store();
    // After the user acted on item: its box follows what changed; then the rules that
    // hold on every turn (a ticked pop-up is defined, a ticked date is not empty).
    void ItemActed(short item);
    void Update();

    bool IsTicked(short box);
    void Tick(short box, bool ticked);
    CPDialogTextItem& TextItem(short item);
    CPDialogComboItem& Combo(short item);

private:
    struct Items;
    ApplyRecord& mRecord;
    std::unique_ptr<Items> mItems;
};

class VUVCompteListApplyAction : public VUVCompteListAction {
public:
    explicit VUVCompteListApplyAction(VUVCompteList& list);
    // Writes the record's flagged fields into the selected operations and splits; true
    // when a line was changed. An operation the account refuses stays as it was.
    bool Apply(const ApplyRecord& record);
};

// Edit with several lines selected: the values they share, the dialog, then Apply.
class VUVCompteListApplyDialogAction : public VUVCompteListApplyAction {
public:
    explicit VUVCompteListApplyDialogAction(VUVCompteList& list);
    // false when there is no line or the dialog is cancelled.
    bool DoAction() override;
};

// A record given by the register (a line's pop-up): applied as it stands.
class VUVCompteListApplyRecordAction : public VUVCompteListApplyAction {
public:
    VUVCompteListApplyRecordAction(VUVCompteList& list, const ApplyRecord& record);
    bool DoAction() override;

private:
    ApplyRecord mRecord;
};
