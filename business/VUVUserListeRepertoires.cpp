#include "business/VUVUserListeRepertoires.h"

#include "core/CPResourceSet_T.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVModule.h"
#include "records/VUVBusinessDataStructures.h"
#include "ui/CPDataViewerPanes.h"
#include "ui/CPDataViewerProviders.h"

namespace {

enum : short { kPrefsID = 1087, kColumnsID = 10040 };
// The fourth parameter may hold a password: it is never shown nor chosen as a column.
constexpr short kHiddenProperty = VUVExternLinkDataStructure::kSecretProperty;

class RepertoiresProvider : public CPDataViewerResourceProvider {
public:
    using CPDataViewerResourceProvider::CPDataViewerResourceProvider;

    unsigned short GetNbOfHeaders() override {
        return (unsigned short)(CPDataViewerResourceProvider::GetNbOfHeaders() - 1);
    }
    short GetNthHeader(unsigned short index) override {
        const short id = CPDataViewerResourceProvider::GetNthHeader(index);
        return id >= kHiddenProperty ? CPDataViewerResourceProvider::GetNthHeader((unsigned short)(index + 1)) : id;
    }
    bool GetHeaderIndex(short id, unsigned short* index) override {
        if (id == kHiddenProperty || !CPDataViewerResourceProvider::GetHeaderIndex(id, index)) return false;
        if (id > kHiddenProperty) --*index;
        return true;
    }
    bool GetHeader(short id, bool* alwaysVisible, bool* initiallyVisible, short* width, short* minWidth,
                   short* maxWidth, unsigned char* title, uint16_t* style, short* insertAfter) override {
        return id != kHiddenProperty &&
               CPDataViewerResourceProvider::GetHeader(id, alwaysVisible, initiallyVisible, width, minWidth,
                                                       maxWidth, title, style, insertAfter);
    }
    void GetNthLine(unsigned long index, short headerID, unsigned char* text) override {
        text[0] = 0;
        if (headerID != kHiddenProperty) CPDataViewerResourceProvider::GetNthLine(index, headerID, text);
    }
    // No editor of a link here: it is made where its address book is chosen.
    bool CanAddData() override { return false; }
    unsigned long AddData() override { return 0; }
    bool CanModifyData() override { return false; }
    bool ModifyData(unsigned long) override { return false; }
};

CPResourceSet_T<VUVExternLink>* Links(VUVUserPreferences& group) {
    return dynamic_cast<CPResourceSet_T<VUVExternLink>*>(group.GetExternLinks());
}

} // namespace

VUVUserListeRepertoires::VUVUserListeRepertoires(VUVUserPreferences& group)
    : VUVUserDataViewer(VUVModuleSupervisor(), group, false, kViewerType, kPrefsID, kColumnsID),
      mDescription(std::make_unique<VUVExternLinkDataStructure>(Links(group))) {
    SetDataStructure(mDescription.get(), false);
    if (CPResourceSet* links = group.GetExternLinks())
        SetDataProvider(new RepertoiresProvider(*links, *mDescription), true);
    LoadPreferences();
}

VUVUserListeRepertoires::~VUVUserListeRepertoires() {
    // The provider reads the description: it goes first.
    SetDataProvider(nullptr, false);
}

CPResourceSet* VUVUserListeRepertoires::GetGroupSet() { return GetUserPrefs().GetExternLinks(); }

void VUVUserListeRepertoires::IDataViewer(CPWindow* host) {
    VUVUserDataViewer::IDataViewer(host);
    if (GetListView()) GetListView()->SetCanMoveSelection(true);
}
