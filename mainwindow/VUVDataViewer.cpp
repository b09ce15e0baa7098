#include "mainwindow/VUVDataViewer.h"

#include "core/CPResourceSet.h"

#include <algorithm>

VUVDataViewer::VUVDataViewer(CPPlateformWindowOwnerSupervisor& supervisor, CPResourceSet& set, bool shared)
    : CPWindowOwner(supervisor), mSet(set), mShared(shared) {
    RefreshList();
}

short VUVDataViewer::DataRefToDataIndex(short ref) {
    auto it = std::find(mLines.begin(), mLines.end(), ref);
    return it == mLines.end() || ref == 0 ? short(0) : short(it - mLines.begin() + 1);
}

short VUVDataViewer::DataIndexToDataRef(short index) {
    return index >= 1 && size_t(index) <= mLines.size() ? mLines[size_t(index - 1)] : short(0);
}

bool VUVDataViewer::DeleteLines(const CPArray_T<short>& refs) {
    bool all = true;
    for (uint32_t n = 1, count = refs.GetNumItems(); n <= count; ++n) {
        short id = 0;
        refs.GetArrayItem(n, id);
        if (!mSet.ResourceExists(id) || !mSet.CanRemoveResource(id)) {
            all = false;
            continue;
        }
        mSet.RemoveResource(id);
    }
    RefreshList();
    return all;
}

bool VUVDataViewer::ModifyLines(const CPArray_T<short>& refs) {
    bool all = true;
    for (uint32_t n = 1, count = refs.GetNumItems(); n <= count && all; ++n) {
        short id = 0;
        refs.GetArrayItem(n, id);
        unsigned char name[256] = {};
        all = mSet.ModifyResource(id, name, nullptr);
    }
    RefreshList();
    return all;
}

short VUVDataViewer::AddLine() {
    if (!mSet.CanAddResource()) return 0;
    unsigned char name[256] = {};
    mSet.GetNewResourceName(name);
    short id = 0;
    if (!mSet.AddNewResource(&id, name, nullptr)) return 0;
    RefreshList();
    return DataRefToDataIndex(id);
}

void VUVDataViewer::RefreshList() {
    mLines.clear();
    for (short n = 1, count = mSet.GetResourcesCount(); n <= count; ++n)
        mLines.push_back(mSet.GetNthResource(n, true));
}
