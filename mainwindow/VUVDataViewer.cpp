#include "mainwindow/VUVDataViewer.h"

#include "core/CPDataStructure.h"
#include "core/CPResourceSet.h"
#include "records/VUVModuleDisplayPrefs.h"
#include "ui/CPDataViewerPanes.h"
#include "ui/CPDataViewerProviders.h"

#include <exception>

VUVDataViewer::VUVDataViewer(CPPlateformWindowOwnerSupervisor& supervisor, CPResourceSet& set, bool shared,
                             VUVDataViewerSettings settings, CPDataStructure* description)
    : CPDataViewer(supervisor), mSet(set), mShared(shared), mSettings(settings) {
    if (!description) {
        mOwnDescription = std::make_unique<CPResourceStructure>(1, &set);
        description = mOwnDescription.get();
    }
    SetDataStructure(description, false);
    // The saved columns first: the provider's columns are then reconciled with them.
    if (mSettings.set && mSettings.columnsID) {
        CPEncodableArray_T<CPListHeaderItem> items;
        try {
            if (mSettings.set->LoadArray(mSettings.columnsID, items)) {
                std::vector<CPListHeaderItem> columns(items.GetNumItems());
                for (uint32_t n = 1; n <= items.GetNumItems(); ++n) items.GetArrayItem(n, columns[n - 1]);
                GetListHeader()->SetColumns(columns);
            }
        } catch (short) {
            // Saved columns that do not read leave the provider's: the window opens.
        }
    }
    SetDataProvider(new CPDataViewerResourceProvider(set, *description), true);
    LoadPreferences();
}

VUVDataViewer::~VUVDataViewer() {
    try {
        SaveColumns();
    } catch (const std::exception&) {
        // A window that goes keeps its previous columns rather than stop the closing.
    }
}

short VUVDataViewer::DataRefToDataIndex(short ref) {
    if (ref == 0) return 0;
    const unsigned long index = CPDataViewer::DataRefToDataIndex(long(ref));
    return index <= kCPDataViewerMaxListLines ? short(index) : short(0);
}

short VUVDataViewer::DataIndexToDataRef(short index) {
    return index >= 1 ? short(CPDataViewer::DataIndexToDataRef((unsigned long)index)) : short(0);
}

namespace {
// The same references in the other width (record ids fit in 16 bits).
template <class To, class From> CPArray_T<To> Refs(const CPArray_T<From>& refs) {
    CPArray_T<To> out;
    for (uint32_t n = 1; n <= refs.GetNumItems(); ++n) {
        From ref = 0;
        refs.GetArrayItem(n, ref);
        out.AddItem(To(ref));
    }
    return out;
}
}  // namespace

bool VUVDataViewer::DeleteLines(CPArray_T<long>& refs) { return DeleteLines(Refs<short>(refs)); }

bool VUVDataViewer::ModifyLines(CPArray_T<long>& refs) { return ModifyLines(Refs<short>(refs)); }

bool VUVDataViewer::DeleteLines(const CPArray_T<short>& refs) {
    CPArray_T<long> all = Refs<long>(refs);
    // Every line or none: the base stops at the first the set refuses.
    bool gone = true;
    for (uint32_t n = 1; n <= all.GetNumItems(); ++n) {
        long ref = 0;
        all.GetArrayItem(n, ref);
        CPArray_T<long> one;
        one.AddItem(ref);
        gone = CPDataViewer::DeleteLines(one) && gone;
    }
    return gone;
}

bool VUVDataViewer::ModifyLines(const CPArray_T<short>& refs) {
    CPArray_T<long> all = Refs<long>(refs);
    for (uint32_t n = 1; n <= all.GetNumItems(); ++n) {
        long ref = 0;
        all.GetArrayItem(n, ref);
        if (!ModifyLine(ref)) return false;
    }
    return true;
}

void VUVDataViewer::LoadPreferences() {
    if (!mSettings.set || !mSettings.prefsID) return;
    VUVDataViewerPrefs prefs;
    // A missing or damaged record leaves the default sort.
    if (!mSettings.set->ResourceExists(mSettings.prefsID) ||
        mSettings.set->GetResourceSize(mSettings.prefsID) != sizeof prefs ||
        !mSettings.set->ReadResource(mSettings.prefsID, &prefs, sizeof prefs))
        return;
    CPDataEncoding encoding;
    mSettings.set->GetDefaultEncoding(encoding);
    prefs.Decode(encoding);
    mLoadingPrefs = true;
    SetSortColumn((unsigned short)prefs.sortColumn, prefs.sortAscendant != 0, 0, true);
    mLoadingPrefs = false;
}

void VUVDataViewer::SavePreferences() {
    if (!mSettings.set || !mSettings.prefsID) return;
    VUVDataViewerPrefs prefs;
    unsigned short column = 0, second = 0;
    bool ascending = true, secondAscending = true;
    GetSortColumn(&column, &ascending, &second, &secondAscending);
    prefs.sortColumn = CPDataViewerHeaderID(column);
    prefs.sortAscendant = ascending ? 1 : 0;
    CPDataEncoding encoding;
    mSettings.set->GetDefaultEncoding(encoding);
    prefs.Encode(encoding);
    unsigned char name[256] = {0};
    if (GetDataProvider()) GetDataProvider()->GetName(name);
    mSettings.set->WriteResource(mSettings.prefsID, name, &prefs, sizeof prefs);
}

void VUVDataViewer::SetSortColumn(unsigned short column, bool ascending, unsigned short secondColumn,
                                  bool secondAscending) {
    // Lines are moved by hand only while the list follows the custom order.
    if (GetListView() && GetDataProvider() && GetDataProvider()->HasCustomSortColumn())
        GetListView()->SetCanMoveSelection(column == kCPCustomOrderHeaderID);
    CPDataViewer::SetSortColumn(column, ascending, secondColumn, secondAscending);
    if (!mLoadingPrefs) SavePreferences();
}

void VUVDataViewer::SaveColumns() {
    if (!mSettings.set || !mSettings.columnsID) return;
    CPEncodableArray_T<CPListHeaderItem> items;
    for (const CPListHeaderItem& item : GetListHeader()->GetColumns()) items.AddItem(item);
    unsigned char name[256] = {0};
    if (GetDataProvider()) GetDataProvider()->GetName(name);
    mSettings.set->SaveArray(mSettings.columnsID, name, items);
}
