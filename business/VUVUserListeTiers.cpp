#include "business/VUVUserListeTiers.h"

#include "app/VUVGlobalPreferences.h"
#include "business/VUVUserTiersHandler.h"
#include "core/CPException.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "core/CocoaStrings.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVCompteListes.h"
#include "mainwindow/VUVModule.h"
#include "records/UserCompte.h"
#include "records/VUVBusinessDataStructures.h"
#include "records/VUVCompteSetHelpers.h"
#include "records/VUVCompteSettingsSets.h"
#include "script/CPScriptHooks.h"
#include "script/mail/CPMailSender.h"
#include "script/mail/VUVSendMailForm.h"

#include <span>
#include <string>
#include <unordered_map>
#include <vector>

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

// The list menu takes the name of the kind listed (the group's table's own for all). A
// line added is a third party of the kind listed, under the name new third parties take.
class Provider : public VUVUserDataViewerResourceHandlerProvider {
public:
    Provider(VUVUserResourceHandler& handler, CPDataStructure& description, const char* kindName,
             CPResourceSet& tiers, TypeOfTiers kind)
        : VUVUserDataViewerResourceHandlerProvider(handler, description), mKindName(kindName), mTiers(tiers),
          mKind(kind) {}
    unsigned long AddData() override {
        Str255 name = {};
        VUVCopySetText(kVUVCompteSetStrings, kVUVNewTiersNameIndex, name);
        if (mTiers.HasUniqueNames()) mTiers.MakeUniqueName(name);
        const short id = mTiers.GetUniqueID();
        UserTiers record;
        mTiers.GetDefaultResource(id, &record);
        if (mKind != 0) record.type = mKind;
        mTiers.AddResource(id, name, &record, sizeof record, nullptr);
        return DataRefToDataIndex(id);
    }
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
    CPResourceSet& mTiers; // the group's
    TypeOfTiers mKind;     // 0: every third party, a new one takes the record's own
};

void Tell(const std::string& utf8) {
    Str255 text = {};
    CPMessageDialog(stringToPString(utf8, text));
}

} // namespace

void VUVSendMailToEach(void*, const unsigned char* sender, const unsigned char* subject,
                       const CPArray_T<VUVSendMailDestinataire>& recipients, Handle body,
                       const std::vector<VUVSendMailEnclosure>& enclosures, const unsigned char* server,
                       int32_t port, bool authentication, const unsigned char* login,
                       const unsigned char* password, bool) {
    std::unordered_map<uint32_t, std::vector<FSSpec>> byRecipient;
    for (const VUVSendMailEnclosure& e : enclosures) byRecipient[e.recipient].push_back(e.file);
    int sent = 0;
    for (uint32_t n = 1; n <= recipients.GetNumItems(); ++n) {
        VUVSendMailDestinataire d;
        recipients.GetArrayItem(n, d);
        std::vector<FSSpec> files = byRecipient[0];
        if (d.number != 0) {
            const auto own = byRecipient.find(d.number);
            if (own != byRecipient.end()) files.insert(files.end(), own->second.begin(), own->second.end());
        }
        if (CPSendMail(d.address, sender, subject, body, server, authentication, login, password, uint16_t(port),
                       &files, 0))
            ++sent;
    }
    const int count = int(recipients.GetNumItems());
    if (sent == 0)
        Tell("Aucun mail envoyé.");
    else if (sent == 1 && count == 1)
        Tell("Mail envoyé.");
    else if (sent == count)
        Tell(std::to_string(sent) + " mails envoyés.");
    else
        Tell(std::to_string(sent) + " mail(s) envoyé(s) sur " + std::to_string(count) + ".");
}

std::string VUVTiersEmailAddress(const UserTiers& record) {
    unsigned char email[256];
    CPGetFieldText(record.email, sizeof record.email, email);
    const std::string address(reinterpret_cast<const char*>(email + 1), email[0]);
    const size_t first = address.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    return address.substr(first, address.find_last_not_of(" \t") - first + 1);
}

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
    SetDataProvider(new Provider(GetHandler(), GetDescription(), mKindSet ? name : nullptr, Tiers(group),
                                 mKindSet ? mKindSet->GetKind() : TypeOfTiers(0)),
                    true);
    LoadPreferences();
}

VUVUserListeTiers::~VUVUserListeTiers() {
    // The provider reads the handler, the description and the kind's set: it goes first.
    SetDataProvider(nullptr, false);
}

bool VUVUserListeTiers::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    if (command == kVUVTiersEmailCommand) {
        CPArray_T<unsigned long> selected;
        GetUserSelection(selected);
        *enabled = selected.GetNumItems() > 0;
        return true;
    }
    if (command == kVUVTiersExtraitCommand) {
        *enabled = false;
        return true;
    }
    return VUVUserTableDataViewer::GetCommandState(command, enabled, checked);
}

bool VUVUserListeTiers::DoCommand(uint32_t command) {
    if (command == kVUVTiersEmailCommand) return DoSendEmail();
    // Disabled (see GetCommandState): nothing is done, and nothing claims it was.
    if (command == kVUVTiersExtraitCommand) return false;
    return VUVUserTableDataViewer::DoCommand(command);
}

bool VUVUserListeTiers::DoSendEmail() {
    CPArray_T<unsigned long> selected;
    GetUserSelection(selected);
    if (selected.GetNumItems() == 0) return false;
    CPResourceSet& tiers = Tiers(GetUserPrefs());
    std::vector<std::string> recipients;
    for (uint32_t n = 1; n <= selected.GetNumItems(); ++n) {
        unsigned long index = 0;
        selected.GetArrayItem(n, index);
        UserTiers record;
        if (!tiers.ReadResource(short(DataIndexToDataRef(index)), &record, sizeof record)) continue;
        std::string address = VUVTiersEmailAddress(record);
        if (!address.empty()) recipients.push_back(std::move(address));
    }
    if (recipients.empty()) {
        Tell(selected.GetNumItems() == 1 ? "Ce tiers n'a pas d'adresse email."
                                         : "Aucun des tiers sélectionnés n'a d'adresse email.");
        return false;
    }
    return VUVShowMailToEach(GetUserPrefs(), "Envoi d'emails aux tiers", CPString(""), recipients, {});
}

bool VUVShowMailToEach(VUVUserPreferences& group, const char* title, const unsigned char* subject,
                       const std::vector<std::string>& recipients, const std::vector<FSSpec>& attachments) {
    // Without the mail module's form there is nothing to write the mail in.
    const VUVSendMailFormFunction form = gScriptHooks.sendMailForm;
    if (!form) return false;
    VUVUserAddress address;
    group.GetUserAddress(&address);
    VUVSendMailServer server;
    if (gGlobalPrefs)
        gGlobalPrefs->GetSMTPPreferences(server.server, &server.port, &server.authentication, server.login,
                                         server.password);
    // Each address is sent its own message: no copy is offered, no models.
    VUVSendMailOptions options;
    options.showCopyOption = options.receiveCopy = false;
    Str255 shown = {};
    stringToPString(std::string(title), shown);
    return form(VUVModuleSupervisor(), shown, address.email, subject, recipients, nullptr, nullptr,
                attachments, options, FSSpec(), server, nullptr, &VUVSendMailToEach, nullptr);
}

unsigned long VUVUserListeTiers::AddLine() {
    const unsigned long index = VUVUserTableDataViewer::AddLine();
    if (index == 0) return 0;
    CPArray_T<unsigned long> line;
    line.AddItem(index);
    SetUserSelection(line);
    return index;
}

std::unique_ptr<CPDataViewerListView> VUVUserListeTiers::MakeListView(CPWindow* window, short height) {
    return MakeListView(window, nullptr, height, 2 | 16);
}

std::unique_ptr<CPDataViewerListView> VUVUserListeTiers::MakeListView(CPWindow* window, CPPane* parent,
                                                                      short height, long resizing) {
    return std::make_unique<VUVUserListView>(*this, GetUserPrefs(), window, height, mName, parent, resizing);
}
