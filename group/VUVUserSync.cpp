// Synchronisation between stations, as far as the group owns it: the set-up file
// "Synchronisation.xml" in the "Synchronisation" folder beside the group file, and
// starting, stopping and running the synchroniser.
#include "group/VUVUserPreferences.h"

#include "account/VUVDocumentHooks.h"
#include "core/CPException.h"
#include "core/CPFileStream.h"
#include "core/CPFiles.h"
#include "core/CPQuestions.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "core/CPXMLDocument.h"
#include "core/CPXMLWriter.h"
#include "group/VUVUserSynchroHooks.h"
#include "platform/MemoryHandle.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

namespace {

constexpr short kSyncStrings = 713;
enum : short {
    kNoSetupFile = 1,
    kCannotOpen,
    kNoXML,
    kNoVersion,
    kBadVersion,
    kNoNumero,
    kNoIndex,
    kNoChannelName,
    kNoChannelNumero,
    kNoChannelMethode,
    kNoChannelDossier,
    kBadChannelMethode,
    kSyncOff,
};

const CPString kFolderName("Synchronisation");
const CPString kSetupName("Synchronisation.xml");
constexpr uint32_t kXMLType = CPFourCC("XML ");
constexpr uint32_t kTextCreator = CPFourCC("ttxt");

void SetError(unsigned char* errText, short index, const unsigned char* channel = nullptr) {
    if (!errText) return;
    CPStrCopy(CPString(kSyncStrings, index), errText);
    if (channel) CPStrInsertVar(errText, 1, channel);
}

// The child of that name as a new reader (null when absent).
std::unique_ptr<CPXMLNode> Child(CPXMLTree& tree, const char* name) {
    CPXMLNode* node = nullptr;
    if (!tree.GetNode(CPString(name), node)) return nullptr;
    return std::unique_ptr<CPXMLNode>(node);
}

} // namespace

bool VUVUserPreferences::StartSynchronisation() {
    if (mSynchronizer) return true;
    const VUVUserSynchroHooks* hooks = gDocumentHooks.userSynchro;
    if (!hooks || !hooks->make) return false;
    mSynchronizer = hooks->make(*this);
    return mSynchronizer != nullptr;
}

bool VUVUserPreferences::StopSynchronisation() {
    // Taken out first: the last pass must not find the group still holding it.
    std::unique_ptr<VUVUserSynchronizerBase> going = std::move(mSynchronizer);
    if (going) going->Synchronize(false, true, false);
    return true;
}

bool VUVUserPreferences::IsSynchronisationActive() {
    return mSynchronizer != nullptr;
}

void VUVUserPreferences::Synchronize() {
    if (mSynchronizer) mSynchronizer->Synchronize(true, true, true);
}

void VUVUserPreferences::DoUserSynchronize() {
    VUVUserSynchroPrefs prefs;
    GetPrefs(&prefs);
    if (!prefs.on) {
        CPAlertDialog(kSyncStrings, kSyncOff);
        return;
    }
    if (IsSynchronisationActive()) {
        Synchronize();
        CPBeep();
    }
}

bool VUVUserPreferences::GetSynchronisationFolder(bool create, FSSpec* folder) {
    FSSpec groupFile, parent;
    GetFileSpec(&groupFile);
    if (!CPGetDirectory(groupFile, &parent)) return false;
    FSSpec sub;
    if (CPGetSubDirectory(parent, kFolderName, &sub) && CPIsFolder(sub)) {
        *folder = sub;
        return true;
    }
    if (!create) return false;
    return CPMakeDirectory(parent, kFolderName, folder);
}

bool VUVUserPreferences::GetSynchronisationSetupFile(bool create, FSSpec* file) {
    FSSpec folder;
    if (!GetSynchronisationFolder(create, &folder)) return false;
    FSSpec setup;
    if (CPGetSubFile(folder, kSetupName, &setup, kXMLType) && CPIsFile(setup)) {
        *file = setup;
        return true;
    }
    if (!create) return false;
    try {
        CPFileStream stream(setup);
        stream.Create(kTextCreator, kXMLType, false);
    } catch (const CPException&) {
        return false;
    }
    if (CPGetSubFile(folder, kSetupName, &setup, kXMLType) && CPIsFile(setup)) {
        *file = setup;
        return true;
    }
    return false;
}

bool VUVUserPreferences::SaveSynchronisationSetup(bool create, int32_t numero, int32_t index,
                                                  CPArray_T<VUVProSynchroChannelInfos>& channels,
                                                  unsigned char* errText) {
    FSSpec file;
    if (!GetSynchronisationSetupFile(create, &file)) {
        if (create) SetError(errText, kNoSetupFile);
        return false;
    }
    return SaveSynchronisationSetup(file, numero, index, channels, errText);
}

bool VUVUserPreferences::SaveSynchronisationSetup(const FSSpec& file, int32_t numero, int32_t index,
                                                  CPArray_T<VUVProSynchroChannelInfos>& channels,
                                                  unsigned char* errText) {
    // Made in memory and put in place whole: a station stopped while saving keeps the
    // old setup (its number, its next journal index) or the new one, never a mix.
    CPHandleStream stream;
    {
        CPXMLWriterDocument doc(stream, CPString("synchronisation"));
        doc.WriteHeader();
        CPXMLWriterValue(&doc, CPString("version"), int32_t(1), false, false).WriteXML();
        CPXMLWriterValue(&doc, CPString("numero"), numero, false, false).WriteXML();
        CPXMLWriterValue(&doc, CPString("index"), index, false, false).WriteXML();
        const uint32_t count = channels.GetNumItems();
        for (uint32_t n = 1; n <= count; ++n) {
            VUVProSynchroChannelInfos channel;
            channels.GetArrayItem(n, channel);
            CPXMLWriterNode node(&doc, CPString("synchro"), false, false);
            node.WriteHeader();
            Str255 nom;
            CPStrCopy(channel.nom, nom);
            CPXMLWriterValue(&node, CPString("nom"), nom, false, false).WriteXML();
            CPXMLWriterValue(&node, CPString("numero"), channel.numero, false, false).WriteXML();
            CPXMLWriterValue(&node, CPString("lecture"), int32_t(channel.lecture ? 1 : 0), false, false)
                .WriteXML();
            CPXMLWriterValue(&node, CPString("methode"), channel.methode, false, false).WriteXML();
            if (channel.methode == 1) {
                Str255 dossier;
                CPStrCopy(channel.dossier, dossier);
                CPXMLWriterValue(&node, CPString("dossier"), dossier, false, false).WriteXML();
            }
        }
        doc.WriteFooter();
    }
    const int32_t length = stream.GetLength();
    char** bytes = stream;
    try {
        CPWriteWholeFile(file, std::string_view(bytes && length > 0 ? *bytes : "", size_t(std::max(length, 0))),
                         kTextCreator, kXMLType);
    } catch (const CPException&) {
        SetError(errText, kCannotOpen);
        return false;
    }
    return true;
}

bool VUVUserPreferences::ReadSynchronisationSetup(bool create, int32_t* numero, int32_t* index,
                                                  CPArray_T<VUVProSynchroChannelInfos>* channels,
                                                  unsigned char* errText) {
    FSSpec file;
    if (!GetSynchronisationSetupFile(create, &file)) {
        if (create) SetError(errText, kNoSetupFile);
        return false;
    }
    channels->Clear();
    Handle bytes = nullptr;
    try {
        CPFileStream stream(file);
        stream.Open(kCPReadAccess);
        const int32_t length = stream.GetLength();
        bytes = PlatformNewHandle(size_t(std::max<int32_t>(length, 0)));
        if (!bytes) {
            stream.Close();
            throw CPException(kMemFullErr);
        }
        if (length > 0) stream.ReadData(*bytes, length);
        stream.Close();
    } catch (const CPException&) {
        PlatformDisposeHandle(bytes);
        SetError(errText, kCannotOpen);
        return false;
    }
    std::unique_ptr<CPXMLDocument> document;
    if (PlatformGetHandleSize(bytes) > 0) document = std::make_unique<CPXMLDocument>(bytes);
    PlatformDisposeHandle(bytes);
    // An empty file holds no set-up yet: nothing is read and the reading succeeds.
    if (!document) return true;
    if (!document->IsValid()) {
        SetError(errText, kNoXML);
        return false;
    }
    std::unique_ptr<CPXMLNode> root = Child(*document, "synchronisation");
    if (!root) return true;

    int32_t version = 0;
    if (!root->GetNodeValue(CPString("version"), version)) {
        SetError(errText, kNoVersion);
        return false;
    }
    if (version != 1) {
        SetError(errText, kBadVersion);
        return false;
    }
    if (!root->GetNodeValue(CPString("numero"), *numero)) {
        SetError(errText, kNoNumero);
        return false;
    }
    if (!root->GetNodeValue(CPString("index"), *index)) {
        SetError(errText, kNoIndex);
        return false;
    }
    const CPString synchro("synchro");
    const int32_t count = root->CountNodes(synchro);
    // A channel without "lecture" takes the last one read (hand-edited files only).
    Boolean lastLecture = 0;
    for (int32_t n = 1; n <= count; ++n) {
        CPXMLNode* raw = nullptr;
        if (!root->GetNthNode(synchro, n, raw) || !raw) continue;
        std::unique_ptr<CPXMLNode> node(raw);
        VUVProSynchroChannelInfos channel;
        if (!node->GetNodeValue(CPString("nom"), channel.nom)) {
            SetError(errText, kNoChannelName);
            return false;
        }
        if (!node->GetNodeValue(CPString("numero"), channel.numero)) {
            SetError(errText, kNoChannelNumero, channel.nom);
            return false;
        }
        int32_t lecture = 0;
        if (node->GetNodeValue(CPString("lecture"), lecture)) {
            lastLecture = lecture != 0;
            if (!node->GetNodeValue(CPString("methode"), channel.methode)) {
                SetError(errText, kNoChannelMethode, channel.nom);
                return false;
            }
            if (channel.methode == 1) {
                if (!node->GetNodeValue(CPString("dossier"), channel.dossier)) {
                    SetError(errText, kNoChannelDossier, channel.nom);
                    return false;
                }
            } else if (channel.methode != 2) {
                SetError(errText, kBadChannelMethode, channel.nom);
                return false;
            }
        }
        channel.lecture = lastLecture;
        channels->AddItem(channel);
    }
    return true;
}
