#include "app/VUV3Container.h"
#include "account/VUVDocumentHooks.h"
#include "app/VUVDocumentCheck.h"

#include "account/VUV3Compte.h"
#include "account/VUV3CompteRepair.h"
#include "account/VUV3RepairAssistant.h"
#include "app/VUV3UserPreferences.h"
#include "core/CPFiles.h"
#include "core/CPException.h"
#include "core/CPQuestions.h"
#include "group/VUVUserPreferences.h"
#include "platform/Collation.h"
#include "platform/Files.h"
#include "platform/UserInteraction.h"
#include "account/VUVUpdateNoPiece.h"
#include "app/VUVContainerAssistants.h"
#include "app/VUVContainerWindows.h"
#include "records/VUVQuotavia.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

enum : short {
    kAlertList = 351,
    kGroupFailureIndex = 3,
    kNoGroupIndex = 6,
    kGroupInUseIndex = 19,
    kCompteInUseIndex = 20,
    kReplaceGroupIndex = 38,
    kPromptList = 353,
    kChooseModelIndex = 59,
    kFoldersList = 361,
    kModelsIndex = 4,
    kDocumentationIndex = 5,
    kExamplesIndex = 6,
    kModelSubFolderFirst = 12,
    kModelsMoreList = 602,
    kModelFilesList = 424,
    kModelGroupIndex = 30,
    kDialogPromptList = 407,
    kNewGroupPromptIndex = 1,
    kOpenGroupPromptIndex = 2,
    kNewComptePromptIndex = 3,
    kOpenComptePromptIndex = 4,
    kGroupFileList = 603,
    kConvertOldGroupIndex = 7,
    kDefaultGroupNameList = 359,
    kDefaultGroupNameIndex = 1,
    kQIFImportStrings = 714,
    kXMDNotKeptIndex = 12,
};

PlatformMessage Message(short listId, short index) {
    CPString text(listId, index);
    PlatformMessage m;
    m.listId = listId;
    m.index = index;
    m.text = std::string(reinterpret_cast<const char*>(static_cast<const unsigned char*>(text)) + 1,
                         text.GetLength());
    return m;
}

bool Exists(const FSSpec& file, bool* isFolder = nullptr) {
    PlatformItemInfo info;
    if (PlatformGetItemInfo(file, &info) != 0) return false;
    if (isFolder) *isFolder = info.isFolder;
    return true;
}

uint32_t FileType(const FSSpec& file) {
    PlatformFInfo info;
    if (PlatformGetFInfo(file, &info) != 0) return 0;
    return info.fdType;
}

bool InUseByAnother(const FSSpec& file) {
    return Exists(file) && PlatformDataForkInUse(file);
}

// A failure reported the standard way, except that code 1 shows its text alone. A bare
// code shows the text (listId, index); anything else shows it as an alert when
// unknownAlerts is set.
void ReportFailure(std::exception_ptr error, short listId, short index, bool unknownAlerts) {
    try {
        std::rethrow_exception(error);
    } catch (const CPException& e) {
        if (e.GetError() == 1)
            CPAlertDialog(e.GetErrorStr());
        else if (e.GetError() != 0)
            CPErrorDialog(e.GetError(), e.GetErrorStr());
    } catch (short code) {
        if (code == 1)
            CPAlertDialog(listId, index);
        else if (code != 0)
            CPErrorDialog(code, listId, index);
    } catch (const std::bad_alloc&) {
        CPAlertDialog(kCPErrorStrings, kCPMemoryErrorIndex);
    } catch (...) {
        // Reports whatever was thrown: any other value by the caller's text.
        if (unknownAlerts) CPAlertDialog(listId, index);
    }
}

// The way of the file operations: the core's generic text.
void ReportPlain1() {
    ReportFailure(std::current_exception(), short(kCPErrorStrings), short(kCPGenericErrorIndex), true);
}

void Check(int16_t error) {
    if (error != 0) throw CPException(error);
}

// The account-file operations: whether the file call gave no error, every failure of
// the file system answering false without a message (their callers decide what to say).
template <class FileCall> bool Quietly(FileCall call) {
    try {
        return call() == 0;
    } catch (const CPException&) {
        return false;
    } catch (short) {
        return false;
    } catch (const std::system_error&) {
        return false;
    }
}

} // namespace

void VUVReportGroupFailure(std::exception_ptr error) {
    ReportFailure(error, kAlertList, kGroupFailureIndex, false);
}

namespace {

// Why the document could not be opened, in the words the headless listing uses (a
// sidecar, resource map or header damaged, no resources…), else the text at index.
void TellNotOpened(const FSSpec& file, short index) {
    std::string reason = VUVDocumentFileProblem(file, false);
    if (reason.empty()) {
        const CPString text(kVUVOpenStrings, index);
        reason.assign(text.Chars(), size_t(text.GetLength()));
    }
    PlatformUI().Alert(PlatformMessage{kVUVOpenStrings, index, reason});
}

// A group that failed to open: what its file shows in words when it shows anything,
// rather than a bare error number.
void ReportGroupFailure(const FSSpec& file, std::exception_ptr error) {
    if (!VUVDocumentFileProblem(file, false).empty())
        TellNotOpened(file, kVUVOpenFailedIndex);
    else
        VUVReportGroupFailure(error);
}

} // namespace

// ---------------------------------------------------------------- life

VUV3Container::VUV3Container(const std::string& applicationFolder)
    : CPDefinedModelObject(nullptr, kVUVApplicationClass), mApplicationFolder(applicationFolder),
      mKeptAreas(std::make_shared<VUV3KeptAreas>()) {
    if (mApplicationFolder.empty()) {
        FSSpec executable;
        if (PlatformGetExecutable(&executable) == 0) mApplicationFolder = executable.folder;
    }
}

VUV3Container::~VUV3Container() {
    mQuitting = true;
    if (const auto closePage = gDocumentHooks.container.closePage) closePage();
    CancelApplicationVersionCheck();
    // The quotes application started for this program goes with it.
    if (VUVQuotaviaIsPresent()) VUVQuotaviaQuit();
    // The group keeps its totals while the accounts they count are still open.
    if (auto* group = dynamic_cast<VUV3UserPreferences*>(gUserPrefs)) group->KeepTotaux();
    CloseAllComptes();
    if (gUserPrefs) CloseUserPreferences(&gUserPrefs);
    KillAllSmallNotes();
    CPPreferences::Synchronize();
    if (gGlobalPrefs == mGlobalPrefs.get()) gGlobalPrefs = nullptr;
    mGlobalPrefs.reset();
    if (gContainer == this) gContainer = nullptr;
}

void VUV3Container::IContainer() {
    gContainer = this;
    mGlobalPrefs = std::make_unique<VUV5GlobalPreferences>();
    gGlobalPrefs = mGlobalPrefs.get();
    mGlobalPrefs->IGlobalPreferences();
    mInited = true;
    // No welcome sound exists in this build.
    DoUserDisplayShowView();
    CheckApplicationVersionSoon();
}

void VUV3Container::DoUserDisplayShowView() {
    // The application's page lives in its folder "Accueil", started by "Script.SVS".
    CPPlateformWindowOwnerSupervisor* supervisor = GetWindowOwnerSupervisor();
    const auto openPage = gDocumentHooks.container.openPage;
    FSSpec folder;
    if (!openPage || !supervisor || mApplicationFolder.empty() ||
        PlatformPathToSpec(mApplicationFolder + "/Accueil", &folder) != kNoErr || !CPIsFolder(folder))
        return;
    openPage(*supervisor, folder);
}

void VUV3Container::Quitting() {
    mQuitting = true;
    CancelApplicationVersionCheck();
    if (gUserPrefs) CloseUserPreferences(&gUserPrefs);
}

// ---------------------------------------------------------------- commands

bool VUV3Container::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    const bool group = gUserPrefs != nullptr;
    if (checked) *checked = false;
    switch (command) {
    case 1:
    case 10:
    case 1024:
    case 1025:
    case 1030:
    case 1036:
    case 2900:
    case 2901:
    case 2902:
    case 9391:
    case 9600:
    case 9601:
    case 9602:
    case 9603:
    case 9605:
    case 9606:
    case 9800:
    case 9901:
    case 99999:
        *enabled = true;
        return true;
    case 2:
    case 3:
    case 1026:
    case 1031:
    case 1032:
    case 9301:
    case 9302:
    case 9310:
        *enabled = group;
        return true;
    case 1035:
        *enabled = !mComptes.empty();
        return true;
    case 5:
    case 6:
    case 8:
    case 9:
    case 18:
    case 500:
    case 501:
    case 930:
    case 1027:
    case 1033:
    case 1034:
    case 1115:
        *enabled = false;
        return true;
    case 9500:
    case 9501:
    case 9502: {
        // Only a page that the screen can show is offered.
        const auto pageCanShow = gDocumentHooks.container.pageCanShow;
        bool visible = false;
        *enabled = pageCanShow && pageCanShow(&visible);
        if (checked) *checked = *enabled && visible;
        return true;
    }
    default:
        return false;
    }
}

bool VUV3Container::DoCommand(uint32_t command) {
    bool enabled = false, checked = false;
    if (!GetCommandState(command, &enabled, &checked) || !enabled) return false;
    switch (command) {
    case 9500:
    case 9501:
    case 9502:
        gDocumentHooks.container.showPage(command == 9500 || (command == 9502 && !checked));
        return true;
    case 1:
        return DoAbout();
    case 2:
        return DoNewCompte();
    case 3:
        return OpenDocument();
    case 1024:
        return DoNewUserPreferences();
    case 1030: {
        const auto assistant = gDocumentHooks.assistants.newComptes;
        CPPlateformWindowOwnerSupervisor* supervisor = GetWindowOwnerSupervisor();
        return assistant && supervisor && assistant(*supervisor);
    }
    case 1025:
        return DoOpenUserPreferences();
    case 1035:
        CloseAllComptes();
        return true;
    case 2900:
        LoadLastUserPrefs();
        return false;
    case 2901:
        LoadUserUserPrefs();
        return false;
    case 2902:
        LoadSampleUserPrefs();
        return false;
    case 9310:
        if (auto* g = VUVGetUserPreferences()) g->BringToFront();
        return true;
    case 9600:
    case 9601:
        return true;
    case 9602:
        DoUserOpenManuelPDF();
        return true;
    case 9603:
        DoUserOpenManuelHTML();
        return true;
    case 9800:
        DoUserLaunchCalculator();
        return true;
    case 9605:
        DoUserOpenModelsDocPDF();
        return true;
    case 9606:
        DoUserOpenOpSpecialsDocPDF();
        return true;
    case 9901:
        return CheckApplicationVersion(true);
    case 1026:
        return gDocumentHooks.container.empruntPlacement &&
               gDocumentHooks.container.empruntPlacement(&mCalculette, false);
    case 1031:
    case 1032:
        return gDocumentHooks.container.newEmpruntPlacement &&
               gDocumentHooks.container.newEmpruntPlacement(PlacementEmpruntType(command == 1031 ? 0 : 3));
    case 1036:
    case 99999: {
        const auto& assistants = gDocumentHooks.assistants;
        const auto start = command == 1036 ? assistants.importComptes : assistants.preferences;
        CPPlateformWindowOwnerSupervisor* supervisor = GetWindowOwnerSupervisor();
        return start && supervisor && start(*supervisor);
    }
    default:
        return false;
    }
}

// ---------------------------------------------------------------- documents by type

bool VUV3Container::OpenDocument(const FSSpec& file) {
    try {
        bool folder = false;
        if (!Exists(file, &folder) || folder) return false;
        switch (FileType(file)) {
        case kVUVGroupFileType:
        case kVUVOldGroupFileType:
            return SwitchUserPreferences(file, true);
        case kVUVCompteFileType:
            return OpenCompte(file, true);
        default:
            return false;
        }
    } catch (const std::bad_alloc&) {
        throw; // out of memory is never answered by a default
    } catch (...) {
        // A document that cannot be opened from the desktop opens nothing.
        return false;
    }
}

bool VUV3Container::OpenDocument() {
    FSSpec chosen;
    if (!PlatformUI().ChooseFile(Message(kDialogPromptList, kOpenComptePromptIndex), nullptr,
                                 {kVUVCompteFileType}, chosen))
        return false;
    const uint32_t type = FileType(chosen);
    if (type != kVUVCompteFileType && type != kVUVCompte5FileType) return false;
    return OpenCompte(chosen, true);
}

// ---------------------------------------------------------------- groups

VUVUserPreferences* VUV3Container::OpenUserPreferences(const FSSpec& file, bool* created) {
    *created = false;
    if (Exists(file)) {
        if (PlatformDataForkInUse(file)) {
            CPAlertDialog(kAlertList, kGroupInUseIndex);
            return nullptr;
        }
        const uint32_t type = FileType(file);
        if (type == kVUVOldGroupFileType && !mReadOnly) {
            Str255 question = {};
            CPStrCopy(CPString(kGroupFileList, kConvertOldGroupIndex), question);
            CPStrInsertVar(question, 1, file.name);
            PlatformMessage m;
            m.listId = kGroupFileList;
            m.index = kConvertOldGroupIndex;
            m.text = std::string(reinterpret_cast<const char*>(question + 1), question[0]);
            if (!PlatformUI().YesNo(m)) return nullptr;
        } else if (type != kVUVGroupFileType) {
            return nullptr;
        }
        auto* group = new VUV3UserPreferences(file);
        group->SetReadOnly(mReadOnly);
        return group;
    }
    // A look makes no file.
    if (mReadOnly) return nullptr;
    *created = true;
    return new VUV3UserPreferences(file);
}

bool VUV3Container::InitGroup(VUVUserPreferences& group, bool created, bool remember) {
    group.IUserPreferences(created, true, remember, true);
    return true;
}

void VUV3Container::CloseUserPreferences(VUVUserPreferencesServices** group) {
    if (!group || !*group) return;
    VUVUserPreferencesServices* closing = *group;
    if (auto* g = dynamic_cast<VUV3UserPreferences*>(closing)) g->KeepTotaux();
    BroadcastMessage(kVUVContainerMessage, kVUVContainerGroupClosing, closing);
    // The group's notes are stored while its record sets are still there.
    if (auto* g = dynamic_cast<VUVUserPreferences*>(closing)) CloseSmallNotes(g->GetSmallNoteHandler());
    delete closing;
    if (gUserPrefs == closing) gUserPrefs = nullptr;
    *group = nullptr;
    BroadcastMessage(kVUVContainerMessage, kVUVContainerGroupClosed, nullptr);
}

void VUV3Container::ChangeUserPreferences(const FSSpec& file, bool remember) {
    SwitchUserPreferences(file, remember);
}

// The group document of a file, or null; a failure is reported only when asked.
VUVUserPreferences* VUV3Container::MakeGroup(const FSSpec& file, bool* created, bool report) {
    try {
        return OpenUserPreferences(file, created);
    } catch (const std::bad_alloc&) {
        throw; // out of memory is never answered by a default
    } catch (...) {
        // Any failure to open the group is told when asked, by the group's text.
        if (report) ReportGroupFailure(file, std::current_exception());
        return nullptr;
    }
}

// The made group becomes the open one and is initialised, then announced; when
// initialising fails it is reported (when asked), deleted and no group is open.
bool VUV3Container::StartGroup(VUVUserPreferences* group, bool created, bool remember, bool report) {
    gUserPrefs = group;
    FSSpec file;
    group->GetFileSpec(&file);
    try {
        InitGroup(*group, created, remember);
    } catch (const std::bad_alloc&) {
        throw; // out of memory is never answered by a default
    } catch (...) {
        // Any failure to start the group is told when asked; the group goes.
        if (report) ReportGroupFailure(file, std::current_exception());
        if (gUserPrefs == group) gUserPrefs = nullptr;
        delete group;
        return false;
    }
    BroadcastMessage(kVUVContainerMessage, kVUVContainerGroupOpened, group);
    return true;
}

bool VUV3Container::SwitchUserPreferences(const FSSpec& file, bool remember) {
    auto* current = VUVGetUserPreferences();
    FSSpec currentFile;
    if (current) current->GetFileSpec(&currentFile);
    if (current && PlatformEqualSpecs(currentFile, file)) {
        current->BringToFront();
        return true;
    }
    if (InUseByAnother(file)) {
        CPAlertDialog(kAlertList, kGroupInUseIndex);
        return false;
    }
    // A group that cannot even be made leaves the open one as it is: nothing is closed.
    const bool switching = gUserPrefs != nullptr;
    bool created = false;
    VUVUserPreferences* group = MakeGroup(file, &created, switching);
    if (!group) {
        // A file that is not a group is said so, rather than nothing happening.
        const uint32_t type = Exists(file) ? FileType(file) : kVUVGroupFileType;
        if (type != kVUVGroupFileType && type != kVUVOldGroupFileType) TellNotOpened(file, kVUVOpenNotAGroupIndex);
        return false;
    }
    if (switching) {
        VUVUserPreferencesServices* old = gUserPrefs;
        gUserPrefs = group;
        CloseUserPreferences(&old);
    }
    if (StartGroup(group, created, remember, true)) {
        AddRecentUserPrefs(*group);
        return true;
    }
    if (switching) ReopenGroup(currentFile);
    return false;
}

// The previous group comes back and is announced again; when even that fails no group is open.
void VUV3Container::ReopenGroup(const FSSpec& file) {
    bool created = false;
    VUVUserPreferences* group = MakeGroup(file, &created, false);
    if (!group || created) {
        delete group;
        gUserPrefs = nullptr;
        return;
    }
    StartGroup(group, false, false, false);
}

bool VUV3Container::LoadLastUserPrefs() {
    FSSpec file;
    if (!gGlobalPrefs) return false;
    if (!gGlobalPrefs->GetLastUserFileSpec(&file) && !gGlobalPrefs->GetAskedUserFileSpec(&file)) return false;
    return SwitchUserPreferences(file, true);
}

bool VUV3Container::LoadUserUserPrefs() {
    FSSpec file;
    if (!gGlobalPrefs || !gGlobalPrefs->GetLastUserFileSpec(&file)) {
        // The new-accounts assistant does not exist yet: nothing is opened.
        return gUserPrefs != nullptr;
    }
    return SwitchUserPreferences(file, true);
}

bool VUV3Container::LoadSampleUserPrefs() {
    FSSpec file;
    if (!gGlobalPrefs || !gGlobalPrefs->GetSampleUserFileSpec(&file)) return false;
    return SwitchUserPreferences(file, false);
}

bool VUV3Container::DoOpenUserPreferences() {
    FSSpec chosen;
    if (!PlatformUI().ChooseFile(Message(kDialogPromptList, kOpenGroupPromptIndex), nullptr,
                                 {kVUVGroupFileType, kVUVOldGroupFileType}, chosen))
        return false;
    return SwitchUserPreferences(chosen, true);
}

bool VUV3Container::DoNewUserPreferences() {
    std::string name;
    if (const char* user = std::getenv("USER"); user && *user) name = user;
    if (name.empty()) {
        CPString fallback(kDefaultGroupNameList, kDefaultGroupNameIndex);
        name.assign(reinterpret_cast<const char*>(static_cast<const unsigned char*>(fallback)) + 1,
                    fallback.GetLength());
    }
    FSSpec chosen;
    bool replacing = false;
    if (!PlatformUI().SaveFile(Message(kDialogPromptList, kNewGroupPromptIndex), name, nullptr, chosen,
                               replacing))
        return false;
    if (Exists(chosen)) {
        // The open group's own file is never replaced under it.
        FSSpec open;
        if (auto* g = VUVGetUserPreferences()) {
            g->GetFileSpec(&open);
            if (PlatformEqualSpecs(open, chosen)) {
                CPAlertDialog(kAlertList, kGroupInUseIndex);
                return false;
            }
        }
        if (!replacing || !DeleteUserPrefsFile(chosen)) return false;
    }
    if (!SwitchUserPreferences(chosen, true)) return false;
    // The new group is furnished by its assistant, which runs on from the event loop.
    if (const auto assistant = gDocumentHooks.assistants.newGroup)
        if (CPPlateformWindowOwnerSupervisor* supervisor = GetWindowOwnerSupervisor()) assistant(*supervisor);
    return true;
}

bool VUV3Container::DeleteUserPrefsFile(const FSSpec& file) {
    try {
        if (!Exists(file)) return false;
        Check(PlatformDelete(file));
        return true;
    } catch (...) {
        // The top of a user action: every failure is told, memory exhausted by its own alert.
        ReportPlain1();
        return false;
    }
}

bool VUV3Container::CopyUserPrefsFile(const FSSpec& source, const FSSpec& folder, const unsigned char* name) {
    try {
        Check(PlatformCopyFile(source, folder, name));
        return true;
    } catch (...) {
        // The top of a user action: every failure is told, memory exhausted by its own alert.
        ReportPlain1();
        return false;
    }
}

bool VUV3Container::DoMakeNewComptes(const FSSpec& groupFile, const VUVUserNewCompteDef& def, bool liberal) {
    FSSpec newGroup;
    if (!MakeNewGroupFolder(groupFile, &newGroup)) return false;
    const std::string folderPath = PlatformSpecPath(groupFile);

    FSSpec models;
    if (!GetModelsFolder(liberal ? 10 : 9, &models)) return false;
    FSSpec modelGroup;
    if (!FolderItem(PlatformSpecPath(models), kModelFilesList, kModelGroupIndex, &modelGroup)) return false;
    if (!CopyUserPrefsFile(modelGroup, groupFile, groupFile.name)) return false;
    if (!SwitchUserPreferences(newGroup, true)) return false;

    for (int e = 0; e < 4; ++e) {
        const auto& entry = def.entries[e];
        if (!entry.create || entry.name[0] == 0) continue;
        FSSpec model, copy;
        if (!FolderItem(PlatformSpecPath(models), kModelFilesList, short(2 * (e + 1)), &model)) continue;
        if (PlatformMakeSpec(folderPath, entry.name, &copy) != 0) continue;
        CopyCompteFile(model, copy);
        if (!Exists(copy)) continue;
        auto* group = VUVGetUserPreferences();
        if (!group) break;
        group->AddCompte(copy);
        VUVUserCompteServices* services = nullptr;
        if (!OpenCompte(copy, &services, true, false) || !services) continue;
        auto* compte = dynamic_cast<VUVCompte*>(services);
        try {
            if (compte && e < 3) compte->SetReportValues(MontantSet(0, 0, entry.solde));
            if (compte && e == 2) compte->SetHasTitres(true);
        } catch (...) {
            // The top of a user action: every failure is told, memory exhausted by its own alert.
            CPReportCurrentException();
        }
        delete compte;
    }
    return true;
}

// Whatever lies at the chosen place is replaced only when the user agrees, and never
// the open group's own file (nor the folder holding it).
bool VUV3Container::MakeNewGroupFolder(const FSSpec& groupFile, FSSpec* newGroup) {
    if (Exists(groupFile)) {
        if (auto* g = VUVGetUserPreferences()) {
            FSSpec open;
            g->GetFileSpec(&open);
            const std::string place = PlatformSpecPath(groupFile);
            const std::string openPath = PlatformSpecPath(open);
            if (openPath == place || openPath.rfind(place + "/", 0) == 0) {
                CPAlertDialog(kAlertList, kGroupInUseIndex);
                return false;
            }
        }
        Str255 question = {};
        CPStrCopy(CPString(kAlertList, kReplaceGroupIndex), question);
        CPStrInsertVar(question, 1, groupFile.name);
        PlatformMessage m;
        m.listId = kAlertList;
        m.index = kReplaceGroupIndex;
        m.text = std::string(reinterpret_cast<const char*>(question + 1), question[0]);
        if (!PlatformUI().YesNo(m)) return false;
        std::error_code ec;
        std::filesystem::remove_all(PlatformSpecPath(groupFile), ec);
        if (ec) return false;
    }
    if (PlatformDirCreate(groupFile) != 0) return false;
    return PlatformMakeSpec(PlatformSpecPath(groupFile), groupFile.name, newGroup) == 0;
}

VUVUserPreferences* VUV3Container::OpenNewGroup(const FSSpec& groupFile) {
    FSSpec newGroup;
    if (!MakeNewGroupFolder(groupFile, &newGroup)) return nullptr;
    if (!SwitchUserPreferences(newGroup, true)) {
        // The group could not open (and was told): its folder does not stay behind.
        std::error_code ec;
        std::filesystem::remove_all(PlatformSpecPath(groupFile), ec);
        return nullptr;
    }
    return VUVGetUserPreferences();
}

bool VUV3Container::DoImportXMDFile(const FSSpec& xmdFile, const FSSpec& groupFile) {
    FSSpec previous;
    const bool hadGroup = gUserPrefs && VUVGetUserPreferences();
    if (hadGroup) VUVGetUserPreferences()->GetFileSpec(&previous);
    VUVUserPreferences* group = OpenNewGroup(groupFile);
    if (!group) return false;
    bool imported = false, told = false;
    try {
        imported = group->ImportXMD(xmdFile, &told);
    } catch (...) {
        // The top of a user action: every failure is told, memory exhausted by its own alert.
        CPReportCurrentException();
        told = true;
    }
    if (imported) return true;
    // A document that could not be read whole leaves no group made in part: the new
    // group closes with its accounts, its folder goes and the group open before comes
    // back. One the group already refused by name needs no second message.
    const std::string place = PlatformSpecPath(groupFile);
    const std::vector<VUVUserCompteServices*> open = mComptes;
    for (VUVUserCompteServices* c : open) {
        auto* compte = dynamic_cast<VUVCompte*>(c);
        if (!compte) continue;
        FSSpec file;
        compte->GetCompteIdentifier(file);
        if (PlatformSpecPath(file).rfind(place + "/", 0) == 0) delete compte;
    }
    VUVUserPreferencesServices* made = gUserPrefs;
    CloseUserPreferences(&made);
    std::error_code ec;
    std::filesystem::remove_all(place, ec);
    if (hadGroup) SwitchUserPreferences(previous, true);
    if (!told) {
        Str255 text = {};
        CPStrCopy(CPString(kQIFImportStrings, kXMDNotKeptIndex), text);
        CPStrInsertVar(text, 1, xmdFile.name);
        CPStrInsertVar(text, 2, groupFile.name);
        CPAlertDialog(text);
    }
    return false;
}

// ---------------------------------------------------------------- recent groups

void VUV3Container::AddRecentUserPrefs(const FSSpec& file) {
    // A look at a group is not a use of it: the recent list (and the preference file) stay.
    if (!gGlobalPrefs || mReadOnly) return;
    FSSpec sample;
    if (gGlobalPrefs->GetSampleUserFileSpec(&sample) && PlatformEqualSpecs(sample, file)) return;
    gGlobalPrefs->AddRecentDocument(file);
}

void VUV3Container::AddRecentUserPrefs(VUVUserPreferencesServices& group) {
    auto* g = dynamic_cast<VUVUserPreferences*>(&group);
    if (!g) return;
    FSSpec file;
    g->GetFileSpec(&file);
    AddRecentUserPrefs(file);
}

void VUV3Container::GetRecentUserPrefs(std::vector<FSSpec>& files) {
    files.clear();
    if (!gGlobalPrefs) return;
    for (const auto& path : gGlobalPrefs->GetRecentDocuments()) {
        FSSpec file;
        bool folder = false;
        if (PlatformPathToSpec(path, &file) != 0 || !Exists(file, &folder) || folder) continue;
        if (FileType(file) == kVUVGroupFileType) files.push_back(file);
    }
}

void VUV3Container::ClearRecentUserPrefs() {
    if (gGlobalPrefs) gGlobalPrefs->ClearRecentDocuments();
}

// ---------------------------------------------------------------- accounts

VUVCompte* VUV3Container::FindOpenCompte(const FSSpec& file) {
    VUVUserCompteServices* found = nullptr;
    return GetCompte(file, &found) ? dynamic_cast<VUVCompte*>(found) : nullptr;
}

bool VUV3Container::OpenCompte(const FSSpec& file, bool toFront) {
    VUVUserCompteServices* account = nullptr;
    return OpenCompte(file, &account, toFront, false);
}

bool VUV3Container::MayOpenCompte(const FSSpec& file, VUVUserCompteServices** account) {
    *account = nullptr;
    if (!gUserPrefs) LoadLastUserPrefs();
    if (VUVCompte* open = FindOpenCompte(file)) {
        open->BringToFront();
        *account = open;
        return false;
    }
    if (!gUserPrefs) {
        CPAlertDialog(kAlertList, kNoGroupIndex);
        return false;
    }
    if (InUseByAnother(file)) {
        CPAlertDialog(kAlertList, kCompteInUseIndex);
        return false;
    }
    bool folder = false;
    if (!Exists(file, &folder) || folder || FileType(file) != kVUVCompteFileType) return false;
    return true;
}

bool VUV3Container::DoAbout() {
    const auto showAbout = gDocumentHooks.container.showAbout;
    return showAbout && showAbout();
}

bool VUV3Container::OpenCompte(const FSSpec& file, VUVUserCompteServices** account, bool toFront,
                               bool repair) {
    if (!MayOpenCompte(file, account)) return false;
    if (repair) {
        DisplayVUV3RepairAssistant(*this, file);
        return false;
    }
    VUV3CompteOptions options;
    options.deviseOrigine = CPFourCC("FRF ");
    options.readOnly = mReadOnly;
    return LoadCompte(file, options, true, toFront, toFront, account);
}

bool VUV3Container::LoadCompte(const FSSpec& file, const VUV3CompteOptions& options, bool useStream, bool third,
                               bool toFront, VUVUserCompteServices** account) {
    std::unique_ptr<VUV3Compte> compte;
    try {
        VUV3CompteOptions withAreas = options;
        withAreas.keptAreas = mKeptAreas;
        compte = std::make_unique<VUV3Compte>(file, withAreas);
        compte->ICompte(false, useStream, third);
        if (toFront) compte->BringToFront();
    } catch (...) {
        // The top of a user action: every failure is told, memory exhausted by its own alert.
        CPReportCurrentException();
        compte.reset(); // the account's closing takes it off the list
        return false;
    }
    *account = compte.release();
    return true;
}

bool VUV3Container::RepairCompte(const FSSpec& file, VUVUserCompteServices** account, bool fullScan, bool,
                                 bool fixTVA, bool recordOrigine, bool convertGroup, uint32_t deviseOrigine,
                                 bool clearOrigine, bool updateNoPiece) {
    if (!MayOpenCompte(file, account)) return false;
    VUV3CompteOptions options;
    options.fixTVA = fixTVA;
    options.recordOrigine = recordOrigine;
    options.convertGroup = convertGroup;
    options.deviseOrigine = deviseOrigine;
    options.clearOrigine = clearOrigine;
    if (!LoadCompte(file, options, !(fullScan || fixTVA || recordOrigine || clearOrigine), true, true, account))
        return false;
    if (updateNoPiece) {
        VUVUserPreferences* group = VUVGetUserPreferences();
        auto* compte = dynamic_cast<VUVCompte*>(*account);
        // The account is open whatever becomes of the renumbering; a failed write is told.
        try {
            if (group && compte) VUVUpdateNoPiece(*group, *compte);
        } catch (...) {
            // The top of a user action: every failure is told, memory exhausted by its own alert.
            CPReportCurrentException();
        }
    }
    return true;
}

VUVUserCompteServices* VUV3Container::GetNthCompte(short n) {
    if (n < 1 || size_t(n) > mComptes.size()) return nullptr;
    return mComptes[size_t(n - 1)];
}

bool VUV3Container::GetCompte(const FSSpec& file, VUVUserCompteServices** account) {
    for (VUVUserCompteServices* c : mComptes) {
        auto* compte = dynamic_cast<VUVCompte*>(c);
        if (compte && compte->IsTheSameCompte(file)) {
            *account = c;
            return true;
        }
    }
    return false;
}

void VUV3Container::CompteOpened(VUVUserCompteServices& account) {
    if (std::find(mComptes.begin(), mComptes.end(), &account) != mComptes.end()) return;
    mComptes.push_back(&account);
    BroadcastMessage(kVUVContainerMessage, kVUVContainerCompteOpened, &account);
}

void VUV3Container::CompteBeingClosed(VUVUserCompteServices& account) {
    CloseSmallNotes(dynamic_cast<VUVSmallNoteHandler*>(&account));
    auto it = std::find(mComptes.begin(), mComptes.end(), &account);
    if (it == mComptes.end()) return;
    mComptes.erase(it);
    BroadcastMessage(kVUVContainerMessage, kVUVContainerCompteClosing, &account);
}

void VUV3Container::BringCompteToFront(VUVUserCompteServices& account) {
    BroadcastMessage(kVUVContainerMessage, kVUVContainerCompteToFront, &account);
}

void VUV3Container::CloseAllComptes() {
    const std::vector<VUVUserCompteServices*> copy = mComptes;
    for (VUVUserCompteServices* c : copy)
        delete dynamic_cast<VUVCompte*>(c);
}

bool VUV3Container::CreateCompte(const FSSpec& file, VUVUserCompteServices** account) {
    *account = nullptr;
    if (!gUserPrefs) {
        CPAlertDialog(kAlertList, kNoGroupIndex);
        return false;
    }
    if (FindOpenCompte(file)) {
        CPAlertDialog(kAlertList, kCompteInUseIndex); // an open account's file is not replaced under it
        return false;
    }
    std::unique_ptr<VUV3Compte> compte;
    try {
        if (Exists(file)) Check(PlatformDelete(file));
        VUV3CompteOptions options;
        options.keptAreas = mKeptAreas;
        compte = std::make_unique<VUV3Compte>(file, options);
        compte->ICompte(true, false, true);
    } catch (...) {
        // The top of a user action: every failure is told, memory exhausted by its own alert.
        CPReportCurrentException();
        compte.reset();
        return false;
    }
    *account = compte.release();
    return true;
}

bool VUV3Container::CreateCompteFile(const FSSpec& file, VUVUserCompteServices** account) {
    *account = nullptr;
    std::unique_ptr<VUV3Compte> compte;
    try {
        // Whatever holds the place stays: the caller chooses a free one.
        if (Exists(file) || FindOpenCompte(file)) throw CPException(kDupFNErr);
        VUV3CompteOptions options;
        options.noObjectStream = true;
        options.keptAreas = mKeptAreas;
        compte = std::make_unique<VUV3Compte>(file, options);
        compte->ICompte(true, false, true);
    } catch (...) {
        // The top of a user action: every failure is told, memory exhausted by its own alert.
        ReportPlain1();
        compte.reset();
        return false;
    }
    *account = compte.release();
    return true;
}

bool VUV3Container::CreateCompte(const FSSpec& file) {
    VUVUserCompteServices* account = nullptr;
    return CreateCompte(file, &account);
}

bool VUV3Container::CreateCompte(VUVUserCompteServices** account) {
    FSSpec chosen;
    bool replacing = false;
    if (!PlatformUI().SaveFile(Message(kDialogPromptList, kNewComptePromptIndex), "", nullptr, chosen,
                               replacing))
        return false;
    if (Exists(chosen) && !replacing) return false;
    return CreateCompte(chosen, account);
}

bool VUV3Container::DoNewCompte() {
    auto* group = VUVGetUserPreferences();
    if (!group) return false;
    if (const auto assistant = gDocumentHooks.assistants.newCompte) return assistant(*group);
    VUVUserCompteServices* account = nullptr;
    if (!CreateCompte(&account) || !account) return false;
    FSSpec file;
    dynamic_cast<VUVCompte*>(account)->GetCompteIdentifier(file);
    try {
        group->AddCompte(file);
    } catch (...) {
        // The top of a user action: every failure is told, memory exhausted by its own alert.
        CPReportCurrentException();
        return false;
    }
    return true;
}

bool VUV3Container::DeleteCompteFile(const FSSpec& file) {
    return Quietly([&] { return Exists(file) ? PlatformDelete(file) : int16_t(kFnfErr); });
}

bool VUV3Container::SwapCompteFiles(const FSSpec& a, const FSSpec& b) {
    return Quietly([&] { return Exists(a) && Exists(b) ? PlatformExchangeFiles(a, b) : int16_t(kFnfErr); });
}

bool VUV3Container::CopyCompteFile(const FSSpec& source, const FSSpec& dest) {
    return Quietly([&]() -> int16_t {
        FSSpec folder;
        if (!Exists(source)) return kFnfErr;
        const int16_t error = PlatformPathToSpec(dest.folder, &folder);
        return error != 0 ? error : PlatformCopyFile(source, folder, dest.name);
    });
}

// ---------------------------------------------------------------- folders

bool VUV3Container::FolderItem(const std::string& folder, short listId, short index, FSSpec* item) {
    CPString name(listId, index);
    if (folder.empty() || name.GetLength() == 0) return false;
    return PlatformMakeSpec(folder, name, item) == 0 && Exists(*item);
}

bool VUV3Container::GetModelsFolder(FSSpec* folder) {
    return FolderItem(mApplicationFolder, kFoldersList, kModelsIndex, folder);
}

bool VUV3Container::GetExamplesFolder(FSSpec* folder) {
    return FolderItem(mApplicationFolder, kFoldersList, kExamplesIndex, folder);
}

bool VUV3Container::GetDocumentationFolder(FSSpec* folder) {
    return FolderItem(mApplicationFolder, kFoldersList, kDocumentationIndex, folder);
}

bool VUV3Container::GetModelsFolder(short kind, FSSpec* folder) {
    if (kind < 1 || kind > 19) return false;
    FSSpec models;
    if (!GetModelsFolder(&models)) return false;
    const std::string path = PlatformSpecPath(models);
    FSSpec sub;
    const bool found = kind <= 13
                           ? FolderItem(path, kFoldersList, short(kModelSubFolderFirst + kind - 1), &sub)
                           : FolderItem(path, kModelsMoreList, short(kind - 13), &sub);
    bool isFolder = false;
    if (!found || !Exists(sub, &isFolder) || !isFolder) return false;
    *folder = sub;
    return true;
}

namespace {

// The models of a folder (its visible files), by name.
std::vector<FSSpec> ModelFiles(const FSSpec& folder) {
    std::vector<FSSpec> files;
    FSSpec item;
    bool isFolder = false;
    for (int n = 1; PlatformGetNthFolderItem(folder, n, &item, &isFolder) == 0; ++n)
        if (!isFolder && item.name[0] && item.name[1] != '.') files.push_back(item);
    std::sort(files.begin(), files.end(),
              [](const FSSpec& a, const FSSpec& b) { return PlatformCompareText(a.name, b.name) < 0; });
    return files;
}

} // namespace

bool VUV3Container::HasModelFiles(short kind) {
    FSSpec folder;
    return GetModelsFolder(kind, &folder) && !ModelFiles(folder).empty();
}

bool VUV3Container::ChooseModelFile(short kind, FSSpec* file) {
    FSSpec folder;
    if (!GetModelsFolder(kind, &folder)) return false;
    const std::vector<FSSpec> files = ModelFiles(folder);
    if (files.empty()) return false;
    CPRowChooser dialog(CPString(kPromptList, kChooseModelIndex));
    for (const FSSpec& f : files)
        dialog.AddStringRow(f.name);
    short chosen = -1;
    PlatformPoint* position = nullptr;
    if (auto* g = VUVGetUserPreferences()) position = g->GetEnumerationPos();
    if (!dialog.ChooseOneItem(&chosen, position) || chosen < 0 || size_t(chosen) >= files.size())
        return false;
    *file = files[size_t(chosen)];
    return true;
}
