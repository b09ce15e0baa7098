// The variables chooser of the entry dialogs' labels: the account's dictionary entries
// head the list and can be added, modified, duplicated and deleted there; the
// provider's other variables follow and are only chosen. The rows follow the
// dictionary while the chooser is open.
#pragma once

#include "core/CPBroadcaster.h"
#include "ui/CPFormulaChoosers.h"

class CPResourceSet;

class VUVChooseVariableDialog : public CPChooseVariableDlg, public CPListener {
public:
    // dico: the account's dictionary (not owned); nameBuffer: the name proposed for a
    // new entry (not owned, may be null).
    VUVChooseVariableDialog(const unsigned char* title, CPVariablesProvider* provider, CPResourceSet* dico,
                            unsigned char* nameBuffer);
    ~VUVChooseVariableDialog() override;

    bool CanAddItem() override;
    void AddItem() override;
    bool CanModifyItem(short row) override;
    void ModifyItem(short row) override;
    bool CanDuplicateItem(short row) override;
    void DuplicateItem(short row) override;
    bool CanDeleteItem(short row) override;
    void DeleteItem(short row) override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;

private:
    // The dictionary record of a row; 0 for a row of the provider's own variables.
    short RowRecord(short row);
    void FollowSet(uint32_t code, void* data);

    CPResourceSet* mDico;
    unsigned char* mNameBuffer;
};
