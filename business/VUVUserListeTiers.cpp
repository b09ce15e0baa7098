#include "business/VUVUserListeTiers.h"

#include "business/VUVUserTiersHandler.h"
#include "core/CPException.h"
#include "core/CocoaStrings.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVCompteListes.h"
#include "mainwindow/VUVModule.h"
#include "records/VUVBusinessDataStructures.h"

#include <span>

namespace {

// The columns shown at first: name, account number, town, telephone, e-mail.
constexpr VUVCompteListeColumn kColumns[] = {
    {1, true, 220, -1}, {3, true, 100, -1}, {12, true, 140, -1}, {31, true, 110, -1}, {34, true, 200, -1}};

// Settings and columns ids of each list in the group file, from the list's own number
// (1039 every third party, 1040 to 1044 the kinds).
constexpr short kFirstViewerType = 1039, kFirstPrefsID = 1052, kFirstColumnsID = 10012;

CPResourceSet& Tiers(VUVUserPreferences& group) {
    CPResourceSet* set = group.GetTiers();
    if (!set) throw CPException(kParamErr);
    return *set;
}

std::unique_ptr<VUVUserTiersKindSet> KindSet(VUVUserPreferences& group, TypeOfTiers kind) {
    if (kind == 0) return nullptr;
    return std::make_unique<VUVUserTiersKindSet>(Tiers(group), kind);
}

// The list menu takes the name of the kind listed (the group's table's own for all).
class Provider : public VUVUserDataViewerResourceHandlerProvider {
public:
    Provider(VUVUserResourceHandler& handler, CPDataStructure& description, const char* kindName)
        : VUVUserDataViewerResourceHandlerProvider(handler, description), mKindName(kindName) {}
    void GetName(unsigned char* name) override {
        if (mKindName)
            stringToPString(mKindName, name);
        else
            VUVUserDataViewerResourceHandlerProvider::GetName(name);
    }
    bool GetHeader(short id, bool* alwaysVisible, bool* initiallyVisible, short* width, short* minWidth,
                   short* maxWidth, unsigned char* title, uint16_t* style, short* insertAfter) override {
        if (!VUVUserDataViewerResourceHandlerProvider::GetHeader(id, alwaysVisible, initiallyVisible, width,
                                                                 minWidth, maxWidth, title, style, insertAfter))
            return false;
        if (id != kCPCustomOrderHeaderID) VUVApplyListeColumns(kColumns, id, initiallyVisible, width, style);
        return true;
    }

private:
    const char* mKindName; // UTF-8; null: the table's name
};

} // namespace

VUVUserListeTiers::VUVUserListeTiers(VUVUserPreferences& group, TypeOfTiers kind, short viewerType,
                                     const char* name)
    : VUVUserListeTiers(group, KindSet(group, kind), viewerType, name) {}

VUVUserListeTiers::VUVUserListeTiers(VUVUserPreferences& group, std::unique_ptr<VUVUserTiersKindSet> kindSet,
                                     short viewerType, const char* name)
    : VUVUserTableDataViewer(VUVModuleSupervisor(), group,
                             std::make_unique<VUVUserTiersHandler>(group, kindSet ? *kindSet : Tiers(group)),
                             std::make_unique<VUVTiersDataStructure>(kindSet ? kindSet.get() : group.GetTiers()),
                             true, viewerType, short(kFirstPrefsID + viewerType - kFirstViewerType),
                             short(kFirstColumnsID + viewerType - kFirstViewerType)),
      mKindSet(std::move(kindSet)), mName(name) {
    // The table's plain provider put every column in the header, shown: they are made again
    // as this one says.
    GetListHeader()->ClearColumns();
    SetDataProvider(new Provider(GetHandler(), GetDescription(), mKindSet ? name : nullptr), true);
    LoadPreferences();
}

VUVUserListeTiers::~VUVUserListeTiers() {
    // The provider reads the handler, the description and the kind's set: it goes first.
    SetDataProvider(nullptr, false);
}

bool VUVUserListeTiers::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    if (command == kVUVTiersEmailCommand || command == kVUVTiersExtraitCommand) {
        *enabled = false;
        return true;
    }
    return VUVUserTableDataViewer::GetCommandState(command, enabled, checked);
}

bool VUVUserListeTiers::DoCommand(uint32_t command) {
    // Disabled (see GetCommandState): nothing is done, and nothing claims it was.
    if (command == kVUVTiersEmailCommand || command == kVUVTiersExtraitCommand) return false;
    return VUVUserTableDataViewer::DoCommand(command);
}

std::unique_ptr<CPDataViewerListView> VUVUserListeTiers::MakeListView(CPWindow* window, short height) {
    return MakeListView(window, nullptr, height, 2 | 16);
}

std::unique_ptr<CPDataViewerListView> VUVUserListeTiers::MakeListView(CPWindow* window, CPPane* parent,
                                                                      short height, long resizing) {
    return std::make_unique<VUVUserListView>(*this, GetUserPrefs(), window, height, mName, parent, resizing);
}
