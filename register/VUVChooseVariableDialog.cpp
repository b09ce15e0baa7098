#include "register/VUVChooseVariableDialog.h"

#include "core/CPException.h"
#include "core/CPResourceSet.h"

#include <cstring>
#include <exception>

VUVChooseVariableDialog::VUVChooseVariableDialog(const unsigned char* title, CPVariablesProvider* provider,
                                                 CPResourceSet* dico, unsigned char* nameBuffer)
    : CPChooseVariableDlg(title, provider), mDico(dico), mNameBuffer(nameBuffer) {
    if (mDico) mDico->AddListener(this, true);
}

VUVChooseVariableDialog::~VUVChooseVariableDialog() {
    if (mDico) mDico->RemoveListener(this);
}

// The dictionary's records head the list in the set's order.
short VUVChooseVariableDialog::RowRecord(short row) {
    if (!mDico || row < 0 || row >= mDico->GetResourcesCount()) return 0;
    return mDico->GetNthResource(short(row + 1), true);
}

bool VUVChooseVariableDialog::CanAddItem() { return mDico && mDico->CanAddResource(); }

void VUVChooseVariableDialog::AddItem() {
    unsigned char name[256] = {0};
    if (mNameBuffer && mNameBuffer[0] > 0) std::memcpy(name, mNameBuffer, size_t(mNameBuffer[0]) + 1);
    else mDico->GetNewResourceName(name);
    short id = 0;
    mDico->AddNewResource(&id, name, nullptr);
}

bool VUVChooseVariableDialog::CanModifyItem(short row) {
    return mDico && mDico->CanChangeResource() && RowRecord(row) != 0;
}

void VUVChooseVariableDialog::ModifyItem(short row) {
    const short id = RowRecord(row);
    if (id == 0) return;
    unsigned char name[256] = {0};
    mDico->GetResourceName(id, name);
    mDico->ModifyResource(id, name, nullptr);
}

bool VUVChooseVariableDialog::CanDuplicateItem(short row) {
    return mDico && mDico->CanAddResource() && RowRecord(row) != 0;
}

void VUVChooseVariableDialog::DuplicateItem(short row) {
    const short id = RowRecord(row);
    if (id == 0) return;
    unsigned char name[256] = {0};
    mDico->GetResourceName(id, name);
    short created = 0;
    mDico->DuplicateResource(id, name, false, &created, nullptr);
}

bool VUVChooseVariableDialog::CanDeleteItem(short row) {
    return mDico && mDico->CanRemoveResource() && RowRecord(row) != 0;
}

void VUVChooseVariableDialog::DeleteItem(short row) {
    const short id = RowRecord(row);
    if (id == 0) return;
    mDico->RemoveResource(id, short(row + 1));
}

void VUVChooseVariableDialog::ListenTo(CPBroadcaster*, uint32_t broadcastClass, uint32_t code, void* data) {
    if (broadcastClass != kCPResourceSetMessage || !data) return;
    if (code < kCPResourceAdded || code > kCPResourceRemoved) return;
    // A list that cannot follow leaves the chooser open on its old rows.
    try {
        FollowSet(code, data);
    } catch (const CPException&) {
    } catch (short) {
    }
}

void VUVChooseVariableDialog::FollowSet(uint32_t code, void* data) {
    const short value = *static_cast<short*>(data);
    unsigned char name[256] = {0};
    switch (code) {
    case kCPResourceAdded: {
        const short row = short(mDico->GetResourceIndex(value) - 1);
        mDico->GetResourceName(value, name);
        mTextList.InsertStringRow(name, row);
        mTextList.SelectOneRow(row);
        mTextList.ShowSelection();
        break;
    }
    case kCPResourceChanged:
    case kCPResourceRenamed:
        mDico->GetResourceName(value, name);
        mTextList.SetStringRow(short(mDico->GetResourceIndex(value) - 1), name);
        break;
    case kCPResourceRemoved:
        mTextList.RemoveRow(short(value - 1));
        break;
    }
    mTextList.Refresh();
}
