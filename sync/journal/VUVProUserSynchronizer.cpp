#include "sync/journal/VUVProUserSynchronizer.h"

#include "core/CPCharset.h"
#include "core/CPDataEncoding.h"
#include "core/CPDates.h"
#include "core/CPException.h"
#include "core/CPHandle.h"
#include "core/CPResourceSet.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "platform/FileReplace.h"
#include "platform/Files.h"
#include "platform/PlainFiles.h"
#include "platform/System.h"
#include "records/Categorie.h"
#include "records/UserCompte.h"
#include "records/VUVArticleDataStructure.h"
#include "records/VUVBusinessDataStructures.h"
#include "records/VUVSharedDataStructures.h"
#include "sync/journal/VUVSyncFiles.h"
#include "sync/journal/VUVSyncJournal.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string_view>

using namespace vuvsync;

namespace vuvsync {
namespace {

constexpr CPPlatform kOwnPlatform = kCPMacPlatform;
const char* const kJournalName = "Journal.xmd";
const char* const kStateName = "Postes.txt";
const char* const kChangeName = "EnCours.txt";
const char* const kFolderNames[] = {"Émission",  "À transmettre", "Transmis", "Archivés", "Réception",
                                    "À traiter", "Traités",       "Log",      "Refusés"};
constexpr size_t kKeySize = 32;

std::string Utf8(const unsigned char* mac) {
    std::string out;
    for (int i = 1; i <= mac[0]; ++i) {
        unsigned char b[4] = {};
        CPMacToUTF8(mac[i], b);
        for (int k = 0; k < 4 && b[k]; ++k)
            out.push_back(char(b[k]));
    }
    return out;
}

std::string MacBytes(const std::string& utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c1 = utf8[i];
        const unsigned char c2 = i + 1 < utf8.size() ? utf8[i + 1] : 0;
        const unsigned char c3 = i + 2 < utf8.size() ? utf8[i + 2] : 0;
        short used = 1;
        out.push_back(char(CPUTF8ToMac(c1, c2, c3, used)));
        i += size_t(std::max<short>(used, 1));
    }
    return out;
}

const std::string& Bytes(const StringStream& stream) {
    return stream.Bytes();
}

std::string Number(int32_t n) {
    return std::to_string(n);
}

std::string Pad2(int32_t n) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d", int(n));
    return b;
}

bool SameName(const unsigned char* a, const unsigned char* b) {
    return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

bool NonEmptyEqual(const unsigned char* a, const unsigned char* b) {
    return a[0] != 0 && SameName(a, b);
}

struct SetTraits {
    const char* suffix; // of the event tags
    const char* writeLabel;
    const char* readLabel;
};
const SetTraits kSetTraits[kSyncSetCount] = {
    {"TIERS", "Tiers", "Tiers"},
    {"ARTICLE", "Article", "Articles"},
    {"CATEGORIE", "Categorie", "Categories"},
    {"TAUXTVA", "TauxTVA", "TauxTVA"},
};

} // namespace
} // namespace vuvsync

VUVProUserSynchroResItem::VUVProUserSynchroResItem(int16_t i, const unsigned char* n) : id(i) {
    if (n) CPStrCopy(n, name);
}

// ---- the set synchroniser: one of the four shared sets with its data structure and
// its snapshot, for the time of one event.

template <VUVSyncSet K> class VUVProUserResSynchronizer_T {
public:
    explicit VUVProUserResSynchronizer_T(VUVProUserSynchronizer& s)
        : mSync(s), mSet(s.GetSet(K)), mStructure(&s.GetStructure(K)), mSnapshot(s.Snapshot(K)) {}

    static std::unique_ptr<CPDataStructure> MakeStructure(VUVUserPreferences& g) {
        if constexpr (K == kSyncTiers)
            return std::make_unique<VUVTiersDataStructure>(g.GetTiers());
        else if constexpr (K == kSyncArticles)
            return std::make_unique<VUVArticleDataStructure>(g.GetArticles(), g.GetCategories(), g.GetTVAs());
        else if constexpr (K == kSyncCategories)
            return std::make_unique<VUVCategorieDataStructure>(g.GetCategories());
        else
            return std::make_unique<VUVTauxTVADataStructure>(g.GetTVAs());
    }

    static CPString Tag(const char* kind) {
        return CPString((std::string(kind) + kSetTraits[K].suffix).c_str());
    }
    static std::string Label(const char* kind, bool reading) {
        return std::string(kind) + (reading ? kSetTraits[K].readLabel : kSetTraits[K].writeLabel);
    }

    VUVProUserSynchroResItem* Entry(int16_t id) {
        for (auto& item : mSnapshot)
            if (item.id == id) return &item;
        return nullptr;
    }

    // ---- writing
    bool Exists(int16_t id) { return mSet && mSet->ResourceExists(id); }

    void WriteRecordLines(CPStream& stream, int16_t depth, int16_t id, const unsigned char* name) {
        CPXMD_ExportValue(stream, depth, CPString("ID"), int32_t(id), kOwnPlatform);
        CPXMD_ExportValue(stream, depth, CPString("NAME"), name, kOwnPlatform);
        short rid = id;
        CPXMD_ExportData(stream, &depth, &rid, *mStructure, kOwnPlatform);
    }
    // The event of the kind's tag (prefix) carrying the record.
    void WriteRecordEvent(CPStream& stream, const char* prefix, int32_t station, int32_t eventNo, int16_t id,
                          const unsigned char* name) {
        const CPString tag = Tag(prefix);
        WriteEventHeader(stream, kOwnPlatform, 1, tag, station, station, eventNo);
        WriteRecordLines(stream, 2, id, name);
        WriteEventFooter(stream, kOwnPlatform, 1, tag);
    }
    // The snapshot entry of a record the set holds; null, the error logged, without.
    VUVProUserSynchroResItem* WrittenEntry(int16_t id, const std::string& label) {
        if (!Exists(id)) {
            mSync.Log("Erreur d'écriture de ^1, ID n'existe pas !", label);
            return nullptr;
        }
        VUVProUserSynchroResItem* entry = Entry(id);
        if (!entry) mSync.Log("Erreur d'écriture de ^1, ITEM introuvable !", label);
        return entry;
    }

    void WriteAdd(CPStream& stream, int32_t station, int32_t eventNo, int16_t id) {
        const std::string label = Label("Add", false);
        if (!Exists(id)) return mSync.Log("Erreur d'écriture de ^1, ID n'existe pas !", label);
        Str255 name = {};
        mSet->GetResourceName(id, name);
        mSnapshot.emplace_back(id, name);
        WriteRecordEvent(stream, "ADD_", station, eventNo, id, name);
    }

    void WriteModify(CPStream& stream, int32_t station, int32_t eventNo, int16_t id) {
        VUVProUserSynchroResItem* entry = WrittenEntry(id, Label("Modify", false));
        if (!entry) return;
        mSet->GetResourceName(id, entry->name);
        WriteRecordEvent(stream, "MODIFY_", station, eventNo, id, entry->name);
    }

    void WriteRename(CPStream& stream, int32_t station, int32_t eventNo, int16_t id) {
        VUVProUserSynchroResItem* entry = WrittenEntry(id, Label("Rename", false));
        if (!entry) return;
        Str255 old, name = {};
        CPStrCopy(entry->name, old);
        mSet->GetResourceName(id, name);
        CPStrCopy(name, entry->name);
        if (SameName(old, name)) return;
        const CPString tag = Tag("RENAME_");
        WriteEventHeader(stream, kOwnPlatform, 1, tag, station, station, eventNo);
        CPXMD_ExportValue(stream, 2, CPString("ID"), int32_t(id), kOwnPlatform);
        CPXMD_ExportValue(stream, 2, CPString("OLDNAME"), old, kOwnPlatform);
        CPXMD_ExportValue(stream, 2, CPString("NAME"), name, kOwnPlatform);
        WriteEventFooter(stream, kOwnPlatform, 1, tag);
    }

    // A removal is told once the record has gone: the first snapshot entry whose id the
    // set no longer holds is the removed record. Without a stream only the snapshot
    // follows (a removal made by a replay).
    void WriteDelete(CPStream* stream, int32_t station, int32_t eventNo) {
        for (auto it = mSnapshot.begin(); it != mSnapshot.end(); ++it) {
            if (Exists(it->id)) continue;
            const VUVProUserSynchroResItem gone = *it;
            mSnapshot.erase(it);
            if (!stream) return;
            const CPString tag = Tag("DELETE_");
            WriteEventHeader(*stream, kOwnPlatform, 1, tag, station, station, eventNo);
            CPXMD_ExportValue(*stream, 2, CPString("ID"), int32_t(gone.id), kOwnPlatform);
            CPXMD_ExportValue(*stream, 2, CPString("NAME"), gone.name, kOwnPlatform);
            WriteEventFooter(*stream, kOwnPlatform, 1, tag);
            return;
        }
        if (stream) mSync.Log("Erreur d'écriture de ^1, ITEM introuvable !", Label("Delete", false));
    }

    // A record inside a document event; the snapshot is not touched.
    void Write(CPStream& stream, int16_t* depth, int16_t id, const char* section, const char* label) {
        if (!Exists(id)) return mSync.Log("Erreur d'écriture de ^1, ID n'existe pas !", label);
        Str255 name = {};
        mSet->GetResourceName(id, name);
        const CPString tag(section);
        CPXMD_ExportSection(stream, depth, tag, kOwnPlatform);
        WriteRecordLines(stream, *depth, id, name);
        CPXMD_ExportUnSection(stream, depth, tag, kOwnPlatform);
    }

    // Snapshots follow what replays add and rename, as they follow local changes.
    void Follow(int16_t id) {
        if (!Exists(id)) return;
        VUVProUserSynchroResItem* entry = Entry(id);
        Str255 name = {};
        mSet->GetResourceName(id, name);
        if (entry)
            CPStrCopy(name, entry->name);
        else
            mSnapshot.emplace_back(id, name);
    }

    // ---- reading (the event's station lines read)
    bool Value(CPStream& stream, CPPlatform platform, const char* tag, unsigned char* value,
               const std::string& label) {
        if (CPXMD_NextValue(stream, platform, tag, value)) return true;
        mSync.Log("Erreur de lecture de ^1, balise ^2 attendue !", label, tag);
        return false;
    }
    bool Closing(CPStream& stream, CPPlatform platform, const unsigned char* tag, const std::string& label) {
        if (CPXMD_NextClosing(stream, platform,
                              std::string(reinterpret_cast<const char*>(tag + 1), tag[0]).c_str()))
            return true;
        mSync.Log("Erreur de lecture de ^1, tag fermant ^2 incorrect !", label, Utf8(tag));
        return false;
    }

    // Steps shared by additions, modifications and records of documents: the record
    // of that name, made when missing, takes the received properties.
    bool Apply(CPStream& stream, CPPlatform platform, const unsigned char* idText, const unsigned char* name,
               const unsigned char* closing, const std::string& label) {
        if (!mSet) return false;
        short id = 0;
        if (mSet->ResourceExists(name)) {
            id = mSet->GetResourceID(name);
        } else {
            const int32_t wanted = ReadNumber(idText);
            id = (wanted > 0 && wanted <= INT16_MAX && !mSet->ResourceExists(short(wanted)))
                     ? short(wanted)
                     : mSet->GetUniqueID();
            const uint32_t size = std::max<uint32_t>(mSet->GetDefaultBufferSize(), mSet->GetDefaultSize());
            std::vector<unsigned char> buffer(std::max<uint32_t>(size, 1));
            mSet->GetDefaultResource(id, buffer.data());
            Str255 copy;
            CPStrCopy(name, copy);
            short position = 0;
            mSet->AddResource(id, copy, buffer.data(), mSet->GetDefaultSize(), &position);
            Follow(id);
        }
        bool end = false;
        if (!CPXMD_ImportData(stream, &id, *mStructure, platform, &end)) {
            mSync.Log("Erreur de lecture de ^1, DATA incorrect !", label);
            return false;
        }
        Follow(id);
        return Closing(stream, platform, closing, label);
    }

    bool ReadAdd(CPStream& stream, CPPlatform platform, const unsigned char* tag, const std::string& label) {
        Str255 idText, name;
        if (!Value(stream, platform, "ID", idText, label) || !Value(stream, platform, "NAME", name, label))
            return false;
        return Apply(stream, platform, idText, name, tag, label);
    }

    bool ReadRename(CPStream& stream, CPPlatform platform, const unsigned char* tag,
                    const std::string& label) {
        Str255 idText, old, name;
        if (!Value(stream, platform, "ID", idText, label) ||
            !Value(stream, platform, "OLDNAME", old, label) ||
            !Value(stream, platform, "NAME", name, label) || !Closing(stream, platform, tag, label))
            return false;
        if (mSet->ResourceExists(old)) {
            const short id = mSet->GetResourceID(old);
            mSet->SetResourceName(id, name);
            Follow(id);
        } else if (!mSet->ResourceExists(name)) {
            // Already renamed here (a journal replayed again) is no error.
            mSync.Log("Erreur de lecture de ^1, resource ^2 n'existe pas !", label, Utf8(old));
        }
        return true;
    }

    bool ReadDelete(CPStream& stream, CPPlatform platform, const unsigned char* tag,
                    const std::string& label) {
        Str255 idText, name;
        if (!Value(stream, platform, "ID", idText, label) || !Value(stream, platform, "NAME", name, label) ||
            !Closing(stream, platform, tag, label))
            return false;
        if (!mSet->ResourceExists(name)) return true;
        const short id = mSet->GetResourceID(name);
        if (mSet->CanRemoveResource(id)) {
            mSet->RemoveResource(id, mSet->GetResourceIndex(id));
            WriteDelete(nullptr, 0, 0);
        } else {
            mSync.Log("Impossible de supprimer la resource ^2 lors de la lecture de ^1 !", label, Utf8(name));
        }
        return true;
    }

    // A "TIERS" or "ARTICLE" section of a document event, its opening line read.
    bool Read(CPStream& stream, CPPlatform platform, const unsigned char* section, const char* label) {
        Str255 idText, name;
        if (!CPXMD_NextValue(stream, platform, "ID", idText)) {
            mSync.Log("Erreur de lecture de ^1, ID incorrect !", label);
            return false;
        }
        if (!CPXMD_NextValue(stream, platform, "NAME", name)) {
            mSync.Log("Erreur de lecture de ^1, NAME incorrect !", label);
            return false;
        }
        return Apply(stream, platform, idText, name, section, label);
    }

private:
    VUVProUserSynchronizer& mSync;
    CPResourceSet* mSet;
    CPDataStructure* mStructure;
    std::vector<VUVProUserSynchroResItem>& mSnapshot;
};

// What f answers for the synchroniser of the set: the third parties, the articles, the
// categories, else the VAT rates.
template <class F> decltype(auto) WithResSynchronizer(VUVSyncSet set, VUVProUserSynchronizer& sync, F&& f) {
    switch (set) {
    case kSyncTiers: return f(VUVProUserResSynchronizer_T<kSyncTiers>(sync));
    case kSyncArticles: return f(VUVProUserResSynchronizer_T<kSyncArticles>(sync));
    case kSyncCategories: return f(VUVProUserResSynchronizer_T<kSyncCategories>(sync));
    default: return f(VUVProUserResSynchronizer_T<kSyncTVAs>(sync));
    }
}

// ---- life

VUVProUserSynchronizer::VUVProUserSynchronizer(VUVUserPreferences& group) : mGroup(group) {
    FSSpec folder, setup;
    if (mGroup.GetSynchronisationFolder(true, &folder)) {
        mGroup.GetSynchronisationSetupFile(true, &setup);
        mSyncFolder = PlatformSpecPath(folder);
        MakeFolders();
    }
    FillSnapshots();
    LoadKey();
    mGroup.AddListener(this, true);
    for (int k = 0; k < kSyncSetCount; ++k)
        if (CPResourceSet* set = GetSet(VUVSyncSet(k))) set->AddListener(this, true);
    LoadState();
    ReadSynchronizeSetup();
    CheckJournal();
    RecoverChange();
    if (!GetJournalPath().empty()) {
        for (int k = 0; k < kSyncSetCount; ++k)
            if (CPResourceSet* set = GetSet(VUVSyncSet(k))) set->SetWatcher(this);
        mGroup.SetFactureWatcher(this);
    }
    Synchronize(true, false, false);
}

VUVProUserSynchronizer::~VUVProUserSynchronizer() {
    for (int k = 0; k < kSyncSetCount; ++k)
        if (CPResourceSet* set = GetSet(VUVSyncSet(k)); set && set->GetWatcher() == this)
            set->SetWatcher(nullptr);
    mGroup.SetFactureWatcher(nullptr);
    if (mLogFile) std::fclose(mLogFile);
}

CPDataStructure& VUVProUserSynchronizer::GetStructure(VUVSyncSet set) {
    std::unique_ptr<CPDataStructure>& structure = mStructures[size_t(set)];
    if (!structure) {
        switch (set) {
        case kSyncTiers:
            structure = VUVProUserResSynchronizer_T<kSyncTiers>::MakeStructure(mGroup);
            break;
        case kSyncArticles:
            structure = VUVProUserResSynchronizer_T<kSyncArticles>::MakeStructure(mGroup);
            break;
        case kSyncCategories:
            structure = VUVProUserResSynchronizer_T<kSyncCategories>::MakeStructure(mGroup);
            break;
        default:
            structure = VUVProUserResSynchronizer_T<kSyncTVAs>::MakeStructure(mGroup);
            break;
        }
    }
    return *structure;
}

void VUVProUserSynchronizer::MakeFolders() {
    const std::string reception = Join(mSyncFolder, kFolderNames[kReception]);
    const std::string emission = Join(mSyncFolder, kFolderNames[kEmission]);
    mFolders[kReception] = reception;
    mFolders[kATraiter] = Join(reception, kFolderNames[kATraiter]);
    mFolders[kTraites] = Join(reception, kFolderNames[kTraites]);
    mFolders[kEmission] = emission;
    mFolders[kATransmettre] = Join(emission, kFolderNames[kATransmettre]);
    mFolders[kTransmis] = Join(emission, kFolderNames[kTransmis]);
    mFolders[kArchives] = Join(emission, kFolderNames[kArchives]);
    mFolders[kLog] = Join(mSyncFolder, kFolderNames[kLog]);
    mFolders[kRefuses] = Join(reception, kFolderNames[kRefuses]);
    // In this order; a folder that cannot be made shows in the steps that need it.
    for (Folder f :
         {kReception, kATraiter, kTraites, kRefuses, kEmission, kATransmettre, kTransmis, kArchives, kLog})
        TakeFolder(mFolders[f]);
    const uint32_t today = CPGetDate();
    char name[80];
    std::snprintf(name, sizeof name, "%02d%02d%02d Log.txt", int(CPGetYear(today) % 100),
                  int(CPGetMonth(today)), int(CPGetDayOfMonth(today)));
    mLogPath = Join(mFolders[kLog], name);
}

CPResourceSet* VUVProUserSynchronizer::GetSet(VUVSyncSet set) {
    switch (set) {
    case kSyncTiers:
        return mGroup.GetTiers();
    case kSyncArticles:
        return mGroup.GetArticles();
    case kSyncCategories:
        return mGroup.GetCategories();
    default:
        return mGroup.GetTVAs();
    }
}

void VUVProUserSynchronizer::FillSnapshots() {
    for (int k = 0; k < kSyncSetCount; ++k) {
        CPResourceSet* set = GetSet(VUVSyncSet(k));
        mSnapshots[k].clear();
        if (!set) continue;
        const short count = set->GetResourcesCount();
        mSnapshots[k].reserve(size_t(std::max<short>(count, 0)));
        for (short n = 1; n <= count; ++n) {
            const short id = set->GetNthResource(n, true);
            Str255 name = {};
            set->GetResourceName(id, name);
            mSnapshots[k].emplace_back(id, name);
        }
    }
}

std::string VUVProUserSynchronizer::GetJournalPath() const {
    return mFolders[kEmission].empty() ? std::string() : Join(mFolders[kEmission], kJournalName);
}

bool VUVProUserSynchronizer::GetNthSynchro(int32_t n, VUVProSynchroChannelInfos* channel) const {
    if (n < 1 || n > int32_t(mChannels.size())) return false;
    *channel = mChannels[size_t(n - 1)];
    return true;
}

bool VUVProUserSynchronizer::ReadSynchronizeSetup() {
    CPArray_T<VUVProSynchroChannelInfos> channels;
    Str255 err = {};
    const bool ok = mGroup.ReadSynchronisationSetup(true, &mBaseID, &mNextIndex, &channels, err);
    mChannels.clear();
    for (uint32_t n = 1; n <= channels.GetNumItems(); ++n) {
        VUVProSynchroChannelInfos c;
        channels.GetArrayItem(n, c);
        mChannels.push_back(c);
    }
    if (!ok) Log(Utf8(err).c_str());
    return ok;
}

bool VUVProUserSynchronizer::SaveSynchronizeSetup() {
    CPArray_T<VUVProSynchroChannelInfos> channels;
    for (const auto& c : mChannels)
        channels.AddItem(c);
    Str255 err = {};
    bool ok = false;
    try {
        ok = mGroup.SaveSynchronisationSetup(true, mBaseID, mNextIndex, channels, err);
    } catch (const CPException&) {
        ok = false;
    }
    if (!ok) Log(Utf8(err).c_str());
    return ok;
}

int32_t VUVProUserSynchronizer::GetNextFileIndex() {
    // Receivers refuse index 0: a fresh setup starts at 1.
    if (mNextIndex < 1) mNextIndex = 1;
    const int32_t index = mNextIndex++;
    SaveSynchronizeSetup();
    return index;
}

// ---- log

void VUVProUserSynchronizer::Log(const char* message, const std::string& t1, const std::string& t2,
                                 const std::string& t3) {
    if (mLogPath.empty()) return;
    std::string text = message;
    const std::string* texts[] = {&t1, &t2, &t3};
    const char* keys[] = {"^1", "^2", "^3"};
    for (int i = 0; i < 3; ++i) {
        if (texts[i]->empty()) continue;
        const size_t at = text.find(keys[i]);
        if (at != std::string::npos) text.replace(at, 2, *texts[i]);
    }
    Str255 date = {};
    CPDateToStr(CPGetDate(), date);
    std::string line(reinterpret_cast<const char*>(date + 1), date[0]);
    line += '\t';
    line += MacBytes(text);
    line += '\r';
    if (!mLogFile) mLogFile = std::fopen(mLogPath.c_str(), "ab");
    if (!mLogFile) return;
    std::fwrite(line.data(), 1, line.size(), mLogFile);
    if (mLogHeld == 0) std::fflush(mLogFile);
}

// ---- state kept beside the setup: the last own event number and the events applied

void VUVProUserSynchronizer::LoadState() {
    if (mSyncFolder.empty()) return;
    std::string bytes;
    if (!ReadWhole(Join(mSyncFolder, kStateName), &bytes, size_t(16) << 20)) return;
    std::istringstream in(bytes);
    std::string word;
    while (in >> word) {
        if (word == "evenement") {
            in >> mLastEventNo;
        } else if (word == "journal") {
            std::string digest;
            in >> digest;
            mJournalsRead.insert(digest);
        } else if (word == "origine") {
            int32_t origin = 0;
            std::string ranges;
            in >> origin >> ranges;
            std::set<int32_t>& applied = mApplied[origin];
            std::istringstream r(ranges);
            std::string range;
            while (std::getline(r, range, ',')) {
                int32_t a = 0, b = 0;
                if (std::sscanf(range.c_str(), "%d-%d", &a, &b) == 2 && a <= b && b - a < 10000000)
                    for (int32_t n = a; n <= b; ++n)
                        applied.insert(applied.end(), n);
            }
        }
    }
}

bool VUVProUserSynchronizer::SaveState() {
    if (mSyncFolder.empty()) return false;
    std::string out = "evenement " + Number(mLastEventNo) + "\n";
    for (const auto& [origin, numbers] : mApplied) {
        out += "origine " + Number(origin) + " ";
        bool first = true;
        for (auto it = numbers.begin(); it != numbers.end();) {
            const int32_t a = *it;
            int32_t b = a;
            ++it;
            while (it != numbers.end() && *it == b + 1)
                b = *it++;
            out += (first ? "" : ",") + Number(a) + "-" + Number(b);
            first = false;
        }
        out += "\n";
    }
    for (const std::string& digest : mJournalsRead)
        out += "journal " + digest + "\n";
    return WriteDurably(mSyncFolder, kStateName, out);
}

void VUVProUserSynchronizer::LoadKey() {
    CPResourceSet* prefs = mGroup.GetPreferences();
    if (!prefs) return;
    std::array<char, kKeySize> key{};
    if (!prefs->ReadResource(kVUVUserPrefSynchroKey, key.data(), uint32_t(key.size()))) {
        if (!PlatformRandomBytes(key.data(), key.size()) ||
            !prefs->WriteResource(kVUVUserPrefSynchroKey, CPString(MacBytes("Clé de synchronisation").c_str()),
                                  key.data(), uint32_t(key.size()))) {
            Log("Impossible de créer la clé de synchronisation du groupe.");
            return;
        }
    }
    mKey.assign(key.data(), key.size());
}

bool VUVProUserSynchronizer::Admit(const std::string& path, const std::string& bytes, std::string_view* journal,
                                   std::string* digest) {
    const std::string name = BaseName(path);
    JournalSeal seal = JournalSeal::kWrong;
    try {
        seal = CheckJournalSeal(mKey, bytes, journal, digest);
    } catch (const CPException&) {
        Log("Impossible de vérifier le sceau de ^1 : bibliothèque de chiffrement absente.", name);
        return false;
    }
    if (seal != JournalSeal::kGood) {
        Log(seal == JournalSeal::kMissing
                ? "Fichier de synchro ^1 refusé : il n'est pas scellé (poste d'une version antérieure ?)."
                : "Fichier de synchro ^1 refusé : son sceau ne correspond pas à la clé du groupe.",
            name);
        if (!MoveDurably(path, mFolders[kRefuses], name))
            Log("Impossible de déplacer ^1 dans le dossier Refusés", name);
        return false;
    }
    if (mJournalsRead.count(*digest) != 0) {
        Log("Fichier de synchro ^1 déjà lu sous un autre nom.", name);
        SynchronizeInMoveToDone(path);
        return false;
    }
    return true;
}

bool VUVProUserSynchronizer::WasApplied(int32_t origin, int32_t eventNo) const {
    const auto it = mApplied.find(origin);
    return it != mApplied.end() && it->second.count(eventNo) != 0;
}

// ---- the open journal

bool VUVProUserSynchronizer::SynchronizeOutOpenStream() {
    const std::string path = GetJournalPath();
    if (path.empty() || Exists(path)) return false;
    StringStream stream;
    CPXMD_ExportHeader(stream, CPString("VUV5"), CPString("SYNCHRO"), CPString("2"), kOwnPlatform);
    int16_t depth = 1;
    const CPString from("FROM");
    CPXMD_ExportSection(stream, &depth, from, kOwnPlatform);
    CPXMD_ExportValue(stream, depth, CPString("BASE_ID"), mBaseID, kOwnPlatform);
    CPXMD_ExportUnSection(stream, &depth, from, kOwnPlatform);
    if (!WriteDurably(mFolders[kEmission], kJournalName, Bytes(stream))) {
        Log("Problème de création du journal d'événements ^1", kJournalName);
        return false;
    }
    mEventsWritten = false;
    return true;
}

void VUVProUserSynchronizer::CheckJournal() {
    const std::string path = GetJournalPath();
    std::string bytes;
    if (path.empty() || !ReadWhole(path, &bytes)) return;
    CPPtrStream stream(bytes.data(), uint32_t(bytes.size()));
    CPPlatform platform = kOwnPlatform;
    Str255 creator, type = {}, version = {};
    bool closed = false;
    int32_t events = 0;
    int32_t whole = 0; // where the last whole piece ends
    if (CPXMD_ImportHeader(stream, creator, type, version, &platform, nullptr) &&
        CPXMD_NextOpening(stream, platform, "FROM")) {
        Str255 base;
        if (CPXMD_NextValue(stream, platform, "BASE_ID", base) && CPXMD_NextClosing(stream, platform, "FROM"))
            whole = stream.GetMarker();
    }
    if (whole == 0) {
        // No header to keep: the journal is made again at the next change.
        Log("Journal d'événements ^1 illisible, mis de côté.", kJournalName);
        std::string kept;
        PlatformSetAside(path, ".illisible", &kept);
        return;
    }
    CPXMDLine line;
    for (;;) {
        const int32_t start = stream.GetMarker();
        if (!CPXMD_NextLine(stream, platform, line)) break;
        if (line.section && line.closing && SameTag(line.tag, "XMD")) {
            closed = true;
            whole = stream.GetMarker();
            break;
        }
        if (!line.section || line.closing) break;
        Str255 tag;
        CPStrCopy(line.tag, tag);
        int32_t origin = 0, eventNo = 0, depth = 1;
        bool complete = false;
        while (!line.end && CPXMD_NextLine(stream, platform, line)) {
            if (!line.section) {
                if (depth == 1 && SameTag(line.tag, "ORIGIN_BASE_ID")) origin = ReadNumber(line.value);
                if (depth == 1 && SameTag(line.tag, "EVENT_NO")) eventNo = ReadNumber(line.value);
            } else if (!line.closing) {
                ++depth;
            } else if (--depth == 0) {
                complete = SameTag(line.tag, tag);
                break;
            }
        }
        // A line cut by a crash has no line end.
        const int32_t end = stream.GetMarker();
        if (!complete || end <= start || bytes[size_t(end - 1)] != '\r') break;
        whole = end;
        ++events;
        if (origin == mBaseID)
            mLastEventNo = std::max(mLastEventNo, eventNo);
        else if (origin > 0 && eventNo > 0)
            mApplied[origin].insert(eventNo); // relayed, so applied here
    }
    if (size_t(whole) < bytes.size()) {
        Truncate(path, uint64_t(whole));
        Log("Journal d'événements ^1 coupé après son dernier événement entier.", kJournalName);
    }
    mEventsWritten = events > 0;
    if (closed) {
        // Closed by a pass that did not get to rename it: it leaves now, before any
        // new event could follow its end.
        SaveState();
        if (mEventsWritten)
            SynchronizeOutMoveToTransmit();
        else
            Remove(path);
        mEventsWritten = false;
    }
}

template <class Write> void VUVProUserSynchronizer::Record(Write&& write) {
    const std::string path = GetJournalPath();
    if (path.empty()) return;
    SynchronizeOutOpenStream();
    if (mReading) return;
    StringStream stream;
    write(stream, mLastEventNo + 1);
    const std::string bytes = Bytes(stream);
    if (bytes.empty()) return;
    ++mLastEventNo;
    AppendEvent(bytes);
}

void VUVProUserSynchronizer::AppendEvent(const std::string& bytes) {
    if (!AppendDurably(GetJournalPath(), bytes)) {
        Log("Problème d'écriture du journal d'événements ^1", kJournalName);
        return;
    }
    mEventsWritten = true;
}

void VUVProUserSynchronizer::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code,
                                      void* data) {
    if (broadcastClass == kVUVUserMessage && sender == &mGroup) {
        if (code < kVUVUserFactureAdded || code > kVUVUserFactureDeleted || !data) return;
        const auto* message = static_cast<const VUVFactureMessage*>(data);
        if (!message->facture) return;
        Record([&](CPStream& stream, int32_t) {
            if (code == kVUVUserFactureAdded)
                WriteAddDocument(stream, message->position, *message->facture);
            else if (code == kVUVUserFactureModified && message->old)
                WriteModifyDocument(stream, message->position, *message->old, *message->facture);
            else if (code == kVUVUserFactureDeleted)
                WriteDeleteDocument(stream, message->position, *message->facture);
        });
        return;
    }
    if (broadcastClass != kCPResourceSetMessage || code < kCPResourceAdded || code > kCPResourceRemoved)
        return;
    int k = 0;
    while (k < kSyncSetCount && sender != GetSet(VUVSyncSet(k)))
        ++k;
    if (k == kSyncSetCount) return;
    const int16_t id = data ? *static_cast<const short*>(data) : 0;
    auto handle = [&](auto&& res) {
        if (mReading) {
            // The replay's own changes are not recorded; the snapshots follow them.
            if (code == kCPResourceRemoved)
                res.WriteDelete(nullptr, 0, 0);
            else
                res.Follow(id);
            return;
        }
        RecordResource(VUVSyncSet(k), code, id);
    };
    SynchronizeOutOpenStream();
    WithResSynchronizer(VUVSyncSet(k), *this, handle);
}

void VUVProUserSynchronizer::RecordResource(VUVSyncSet set, uint32_t code, int16_t id) {
    auto record = [&](auto&& res) {
        Record([&](CPStream& stream, int32_t eventNo) {
            switch (code) {
            case kCPResourceAdded:
                res.WriteAdd(stream, mBaseID, eventNo, id);
                break;
            case kCPResourceChanged:
                res.WriteModify(stream, mBaseID, eventNo, id);
                break;
            case kCPResourceRenamed:
                res.WriteRename(stream, mBaseID, eventNo, id);
                break;
            default:
                res.WriteDelete(&stream, mBaseID, eventNo);
                break;
            }
        });
    };
    WithResSynchronizer(set, *this, record);
}

// ---- changes noted before they reach the group's file
//
// The group writes a change to its file before it tells its listeners: a station
// stopped between the two would keep a change its journal never heard of. So each
// change is first noted durably with the number its event will take and what it
// takes to record that event from the file alone. At start-up a note whose event the
// journal lacks is checked against the file: the event is recorded when the change is
// there, and nothing happens when it is not.

namespace vuvsync {
namespace {

uint64_t Fingerprint(std::string_view bytes) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

} // namespace
} // namespace vuvsync

void VUVProUserSynchronizer::NoteChange(const Change& change) {
    if (mSyncFolder.empty()) return;
    char head[200];
    std::snprintf(head, sizeof head, "VUVChange %d %u %d %d %d %u %llx %zu %zu %zu\n", int(change.eventNo),
                  unsigned(change.code), int(change.set), int(change.id), change.existed ? 1 : 0,
                  unsigned(change.dataID), static_cast<unsigned long long>(change.data), change.name.size(),
                  change.event.size(), change.identity.size());
    std::string note = head + change.name + change.event + change.identity;
    char tail[64];
    std::snprintf(tail, sizeof tail, "\nfin %016llx\n", static_cast<unsigned long long>(Fingerprint(note)));
    note += tail;
    // What a longer note left after this one is never read: its end is found by its sizes.
    const bool ok = mChangeFile.Open(Join(mSyncFolder, kChangeName), 0644) == 0 &&
                    mChangeFile.WriteAtAndSync(note, 0) == 0;
    if (!ok) Log("Problème d'écriture de ^1", kChangeName);
}

bool VUVProUserSynchronizer::ReadChange(Change* change) {
    std::string bytes;
    if (mSyncFolder.empty() || !ReadWhole(Join(mSyncFolder, kChangeName), &bytes, size_t(64) << 20))
        return false;
    int eventNo = 0, set = 0, id = 0, existed = 0, used = 0;
    unsigned code = 0, dataID = 0;
    unsigned long long data = 0;
    size_t nameSize = 0, eventSize = 0, identitySize = 0;
    if (std::sscanf(bytes.c_str(), "VUVChange %d %u %d %d %d %u %llx %zu %zu %zu%n", &eventNo, &code, &set,
                    &id, &existed, &dataID, &data, &nameSize, &eventSize, &identitySize, &used) != 10 ||
        used <= 0 || bytes[size_t(used++)] != '\n' || nameSize > bytes.size() || eventSize > bytes.size() ||
        identitySize > bytes.size())
        return false;
    // A note cut short or mixed with the longer one before it was written by a change
    // that had not yet begun: it is no note.
    const size_t fin = size_t(used) + nameSize + eventSize + identitySize;
    unsigned long long sum = 0;
    if (fin >= bytes.size() || std::sscanf(bytes.c_str() + fin, "\nfin %llx", &sum) != 1 ||
        sum != Fingerprint(std::string_view(bytes).substr(0, fin)))
        return false;
    change->eventNo = eventNo;
    change->code = code;
    change->set = set;
    change->id = id;
    change->existed = existed != 0;
    change->dataID = dataID;
    change->data = data;
    size_t at = size_t(used);
    change->name = bytes.substr(at, nameSize);
    change->event = bytes.substr(at += nameSize, eventSize);
    change->identity = bytes.substr(at += eventSize, identitySize);
    return true;
}

void VUVProUserSynchronizer::ResourceWillChange(CPResourceSet& set, uint32_t code, short id) {
    if (mReading || GetJournalPath().empty()) return;
    int k = 0;
    while (k < kSyncSetCount && &set != GetSet(VUVSyncSet(k)))
        ++k;
    if (k == kSyncSetCount) return;
    Change change;
    change.eventNo = mLastEventNo + 1;
    change.code = code;
    change.set = k;
    change.id = id;
    change.existed = set.ResourceExists(id);
    if (change.existed) {
        Str255 name = {};
        set.GetResourceName(id, name);
        change.name.assign(reinterpret_cast<const char*>(name + 1), name[0]);
        change.data = RecordFingerprint(set, id);
    }
    NoteChange(change);
}

uint64_t VUVProUserSynchronizer::RecordFingerprint(CPResourceSet& set, int16_t id) {
    const uint32_t size = set.GetResourceSize(id);
    std::string bytes(size, '\0');
    if (size) set.GetResource(id, bytes.data(), size);
    return Fingerprint(bytes);
}

// The invoice's header and lines as the journal writes them (its note is the key's,
// and an invoice being added has no key yet).
std::string VUVProUserSynchronizer::FactureIdentity(int32_t, const Facture& facture, bool withoutID) {
    const std::unique_ptr<CPDataStructure> header = mGroup.NewFactureDataStructure();
    const std::unique_ptr<CPDataStructure> line = mGroup.NewLigneFactureDataStructure();
    if (!header || !line) return {};
    Facture copy = facture;
    if (withoutID) copy.header.header.dataID = 0;
    StringStream stream;
    int16_t depth = 1;
    CPXMD_ExportData(stream, &depth, &copy, *header, kOwnPlatform);
    for (uint32_t n = 1, count = copy.lignes.GetNumItems(); n <= count; ++n) {
        LigneFacture item;
        copy.lignes.GetArrayItem(n, item);
        CPXMD_ExportData(stream, &depth, &item, *line, kOwnPlatform);
    }
    return Bytes(stream);
}

void VUVProUserSynchronizer::FactureWillChange(uint32_t code, int32_t key, const Facture* old,
                                               const Facture& facture) {
    if (mReading || GetJournalPath().empty()) return;
    Change change;
    change.eventNo = mLastEventNo + 1;
    change.code = code;
    change.set = kFactureChange;
    change.id = key;
    change.dataID = uint32_t(facture.header.header.dataID);
    StringStream event;
    if (code == kVUVUserFactureAdded) {
        // Its key and perhaps its id come with the writing: it is found by the rest.
        change.identity = FactureIdentity(0, facture, true);
    } else if (code == kVUVUserFactureModified && old) {
        WriteModifyDocument(event, key, *old, facture);
        change.identity = FactureIdentity(key, facture, false);
    } else if (code == kVUVUserFactureDeleted) {
        WriteDeleteDocument(event, key, facture);
    } else {
        return;
    }
    change.event = Bytes(event);
    NoteChange(change);
}

void VUVProUserSynchronizer::RecoverChange() {
    Change change;
    if (!ReadChange(&change)) return;
    if (change.eventNo > mLastEventNo && !GetJournalPath().empty()) {
        try {
            if (change.set == kFactureChange) {
                RecoverFacture(change);
            } else if (change.set >= 0 && change.set < kSyncSetCount) {
                const VUVSyncSet k = VUVSyncSet(change.set);
                CPResourceSet* set = GetSet(k);
                const int16_t id = int16_t(change.id);
                const bool exists = set && set->ResourceExists(id);
                std::vector<VUVProUserSynchroResItem>& snapshot = mSnapshots[k];
                auto entry = std::find_if(snapshot.begin(), snapshot.end(),
                                          [&](const VUVProUserSynchroResItem& i) { return i.id == id; });
                // The snapshot, made from the file, is put back as it was before the
                // change, so that the event says what the change did.
                Str255 before = {};
                before[0] = uint8_t(std::min<size_t>(change.name.size(), 255));
                std::memcpy(before + 1, change.name.data(), before[0]);
                bool record = false;
                if (change.code == kCPResourceAdded && exists) {
                    if (entry != snapshot.end()) snapshot.erase(entry);
                    record = true;
                } else if (change.code == kCPResourceChanged && exists) {
                    record = RecordFingerprint(*set, id) != change.data;
                } else if (change.code == kCPResourceRenamed && exists && entry != snapshot.end()) {
                    CPStrCopy(before, entry->name);
                    record = true;
                } else if (change.code == kCPResourceRemoved && !exists && change.existed) {
                    if (entry == snapshot.end()) snapshot.emplace_back(id, before);
                    record = true;
                }
                if (record) {
                    RecordResource(k, change.code, id);
                    Log("Modification enregistrée au démarrage (^1).", Number(change.eventNo));
                }
            }
        } catch (const CPException&) {
            Log("Problème de lecture de ^1", kChangeName);
        }
    }
    // Seen once: a later start must not take it for a change still to record.
    Truncate(Join(mSyncFolder, kChangeName), 0);
}

void VUVProUserSynchronizer::RecoverFacture(const Change& change) {
    bool there = false;
    if (change.code == kVUVUserFactureAdded) {
        FactureHeader h;
        int32_t key = 0;
        for (bool more = mGroup.GetFirstFacture(&h, &key); more; more = mGroup.GetNextFacture(&h, &key)) {
            Facture facture(&mGroup);
            mGroup.GetFacture(key, &facture);
            if (FactureIdentity(0, facture, true) != change.identity) continue;
            Record([&](CPStream& stream, int32_t) { WriteAddDocument(stream, key, facture); });
            there = true;
            break;
        }
    } else {
        int32_t key = 0;
        const bool found = mGroup.FindFacture(DataID(change.dataID), &key);
        if (change.code == kVUVUserFactureDeleted) {
            there = !found;
        } else if (found && key == change.id) {
            Facture facture(&mGroup);
            mGroup.GetFacture(key, &facture);
            there = FactureIdentity(key, facture, false) == change.identity;
        }
        if (there) {
            SynchronizeOutOpenStream();
            mLastEventNo = std::max(mLastEventNo, change.eventNo);
            AppendEvent(change.event);
        }
    }
    if (there) Log("Modification de facture enregistrée au démarrage (^1).", Number(change.eventNo));
}

// ---- document events

void VUVProUserSynchronizer::WriteDocumentRecords(CPStream& stream, int16_t* depth, const Facture& facture) {
    VUVProUserResSynchronizer_T<kSyncTiers> tiers(*this);
    if (tiers.Exists(facture.header.client))
        tiers.Write(stream, depth, facture.header.client, "TIERS", "Tiers");
    VUVProUserResSynchronizer_T<kSyncArticles> articles(*this);
    const uint32_t count = facture.lignes.GetNumItems();
    for (uint32_t n = 1; n <= count; ++n) {
        LigneFacture ligne;
        facture.lignes.GetArrayItem(n, ligne);
        if (ligne.article != 0 && articles.Exists(ligne.article))
            articles.Write(stream, depth, ligne.article, "ARTICLE", "Article");
    }
}

void VUVProUserSynchronizer::WriteDocumentSection(CPStream& stream, int16_t* depth, const CPString& section,
                                                  int32_t key, const Facture& facture) {
    CPXMD_ExportSection(stream, depth, section, kOwnPlatform);
    mGroup.ExportXMD(stream, *depth, kOwnPlatform, key, facture);
    CPXMD_ExportUnSection(stream, depth, section, kOwnPlatform);
}

void VUVProUserSynchronizer::WriteAddDocument(CPStream& stream, int32_t key, const Facture& facture) {
    const CPString tag("ADD_DOCUMENT");
    WriteEventHeader(stream, kOwnPlatform, 1, tag, mBaseID, mBaseID, mLastEventNo + 1);
    int16_t depth = 2;
    WriteDocumentRecords(stream, &depth, facture);
    WriteDocumentSection(stream, &depth, CPString("DOCUMENT"), key, facture);
    WriteEventFooter(stream, kOwnPlatform, 1, tag);
}

void VUVProUserSynchronizer::WriteModifyDocument(CPStream& stream, int32_t key, const Facture& old,
                                                 const Facture& facture) {
    const CPString tag("MODIFY_DOCUMENT");
    WriteEventHeader(stream, kOwnPlatform, 1, tag, mBaseID, mBaseID, mLastEventNo + 1);
    int16_t depth = 2;
    WriteDocumentRecords(stream, &depth, facture);
    WriteDocumentSection(stream, &depth, CPString("OLD_DOCUMENT"), key, old);
    WriteDocumentSection(stream, &depth, CPString("NEW_DOCUMENT"), key, facture);
    WriteEventFooter(stream, kOwnPlatform, 1, tag);
}

void VUVProUserSynchronizer::WriteDeleteDocument(CPStream& stream, int32_t key, const Facture& facture) {
    const CPString tag("DELETE_DOCUMENT");
    WriteEventHeader(stream, kOwnPlatform, 1, tag, mBaseID, mBaseID, mLastEventNo + 1);
    int16_t depth = 2;
    WriteDocumentSection(stream, &depth, CPString("DOCUMENT"), key, facture);
    WriteEventFooter(stream, kOwnPlatform, 1, tag);
}

// ---- sending

bool VUVProUserSynchronizer::SynchronizeOutCloseStream(bool deleteEmpty) {
    const bool held = mEventsWritten;
    const std::string path = GetJournalPath();
    if (path.empty() || !Exists(path)) {
        mEventsWritten = false;
        return held;
    }
    if (held) {
        StringStream footer;
        CPXMD_ExportFooter(footer, kOwnPlatform);
        PlatformFileStamp stamp;
        mOpenLength = PlatformStampOfPath(path, &stamp) == 0 ? uint64_t(stamp.size) : 0;
        // The event counter is kept before the journal can leave "Émission".
        if (!SaveState() || !AppendDurably(path, Bytes(footer))) {
            Log("Problème de fermeture du journal d'événements ^1", kJournalName);
            return held;
        }
    } else if (deleteEmpty) {
        Remove(path);
    }
    mEventsWritten = false;
    return held;
}

bool VUVProUserSynchronizer::SynchronizeOutMoveToTransmit() {
    const int32_t index = GetNextFileIndex();
    const std::string name = SynchronizeOutGetFileName(mBaseID, 0, index, CPGetDate());
    const std::string renamed = Join(mFolders[kEmission], name);
    if (!MoveDurably(GetJournalPath(), mFolders[kEmission], name)) {
        Log("Impossible de renommer le fichier ^1 en ^2", kJournalName, name);
        // The journal stays open without its footer: later events follow its own, and
        // the next sending pass tries again.
        if (mOpenLength > 0 && Truncate(GetJournalPath(), mOpenLength)) mEventsWritten = true;
        return false;
    }
    return Distribute(renamed, index);
}

// The copies of a renamed journal, one per destination that receives, then its move
// into "Archivés". A copy already made or already carried is not made again.
bool VUVProUserSynchronizer::Distribute(const std::string& path, int32_t) {
    const std::string name = BaseName(path);
    std::vector<JournalCopy> copies;
    for (const VUVProSynchroChannelInfos& channel : mChannels) {
        if (channel.lecture) continue;
        JournalCopy copy;
        copy.folder = Join(mFolders[kATransmettre], Number(channel.numero));
        copy.name = name.substr(0, 11) + Pad2(channel.numero) + name.substr(13);
        copy.destination = channel.numero;
        if (Exists(Join(copy.folder, copy.name)) ||
            Exists(Join(Join(mFolders[kTransmis], Number(channel.numero)), copy.name)))
            continue;
        copies.push_back(std::move(copy));
    }
    // The copies are made in the channels' order; the first that fails stops the rest.
    size_t ready = 0;
    while (ready < copies.size() && TakeFolder(copies[ready].folder))
        ++ready;
    const int32_t noFolder = ready < copies.size() ? copies[ready].destination : 0;
    copies.resize(ready);
    const size_t made = SynchronizeOutMoveToToTransmit(path, copies);
    if (made < copies.size() || noFolder) {
        Log("Impossible de copier ^1 dans le dossier ^2 du dossier À transmettre.", kJournalName,
            Number(made < copies.size() ? copies[made].destination : noFolder));
        return false;
    }
    if (!MoveDurably(path, mFolders[kArchives], name)) {
        Log("Impossible d'archiver le fichier ^1.", name);
        return false;
    }
    return true;
}

void VUVProUserSynchronizer::FinishDistributions() {
    if (mFolders[kEmission].empty()) return;
    for (const std::string& name : ListFiles(mFolders[kEmission])) {
        int32_t origin = 0, destination = 0, index = 0;
        if (!SynchronizeInGetFileInfo(name, &origin, &destination, &index) || origin != mBaseID ||
            destination != 0)
            continue;
        Distribute(Join(mFolders[kEmission], name), index);
    }
}

// A journal's events copied once, as they leave this station, behind its header: each
// copy is pieced from these bytes.
struct VUVProUserSynchronizer::JournalEvent {
    size_t begin, end; // in out
    int32_t sender;
    std::string tag;
};
struct VUVProUserSynchronizer::OutJournal {
    StringStream out;
    CPPlatform platform = kOwnPlatform;
    std::vector<JournalEvent> events;
};

// The journal's header and its FROM section, checked and copied; false once logged.
bool VUVProUserSynchronizer::CopyJournalHead(CPStream& in, const std::string& name, OutJournal& journal) {
    StringStream& out = journal.out;
    Str255 creator = {}, type = {}, version = {};
    CPPlatform& platform = journal.platform;
    if (!CPXMD_ImportHeader(in, creator, type, version, &platform, nullptr)) {
        Log("Erreur de lecture de l'entête de ^1.", name);
        return false;
    }
    if (!SameName(type, CPString("SYNCHRO"))) {
        Log("Erreur de contenu de ^1 : ^2 au lieu de ^3", name, Utf8(type), "SYNCHRO");
        return false;
    }
    if (!SameName(version, CPString("2"))) {
        Log("Erreur de version de ^1 : ^2 au lieu de ^3", name, Utf8(version), "2");
        return false;
    }
    CPXMD_ExportHeader(out, creator, type, version, platform);
    Str255 base = {};
    if (!CPXMD_NextOpening(in, platform, "FROM")) {
        Log("Erreur de contenu de ^1 : section ^2 attendue !", name, "FROM");
        return false;
    }
    if (!CPXMD_NextValue(in, platform, "BASE_ID", base)) {
        Log("Erreur de contenu de ^1 : balise ^2 attendue !", name, "BASE_ID");
        return false;
    }
    if (!CPXMD_NextClosing(in, platform, "FROM")) {
        Log("Erreur de contenu de ^1 : section fermante ^2 attendue !", name, "FROM");
        return false;
    }
    int16_t depth = 1;
    const CPString from("FROM");
    CPXMD_ExportSection(out, &depth, from, platform);
    CPXMD_ExportValue(out, depth, CPString("BASE_ID"), base, platform);
    CPXMD_ExportUnSection(out, &depth, from, platform);
    return true;
}

// Every event of the journal (whose bytes are those of in) copied once, up to its
// footer; false on a damaged journal.
bool VUVProUserSynchronizer::CopyJournalEvents(CPStream& in, const std::string& bytes, const std::string& name,
                                               OutJournal& journal) {
    StringStream& out = journal.out;
    const CPPlatform platform = journal.platform;
    const Logger logger = [this](const char* m, const std::string& a, const std::string& b,
                                 const std::string& c) { Log(m, a, b, c); };
    CPXMDLine line;
    for (;;) {
        if (!CPXMD_NextLine(in, platform, line)) return false; // no footer
        if (!line.section) {
            Log("Erreur de contenu de ^1 : section attendue !", name);
            return false;
        }
        if (line.closing) {
            if (!SameTag(line.tag, "XMD")) {
                Log("Erreur de contenu de ^1 : fin de section inattendue !", name);
                return false;
            }
            return true;
        }
        Str255 tag;
        CPStrCopy(line.tag, tag);
        std::string tagText = Utf8(tag);
        Log("SynchronizeOutMoveToToTransmit/ReadEventHeader ^1", tagText);
        int32_t origin = 0, sender = 0, eventNo = 0;
        if (!ReadEventHeader(in, platform, &origin, &sender, &eventNo,
                             "SynchronizeOutMoveToToTransmit/ReadEventHeader", logger))
            continue;
        const size_t begin = out.Bytes().size();
        WriteEventHeader(out, platform, 1, tag, origin, mBaseID, eventNo);
        Log("MoveToToTransmit/CopyEventTo ^1", tagText);
        if (!CopyEventTo(in, platform, out, platform, 1, tag, "MoveToToTransmit/CopyEventTo", logger, bytes))
            return false;
        journal.events.push_back({begin, out.Bytes().size(), sender, std::move(tagText)});
    }
}

// Each copy, sealed and written durably: how many were written, in order.
size_t VUVProUserSynchronizer::WriteJournalCopies(const std::vector<JournalCopy>& copies,
                                                  const OutJournal& journal) {
    const std::vector<JournalEvent>& events = journal.events;
    StringStream footer;
    CPXMD_ExportFooter(footer, journal.platform);
    const std::string& all = journal.out.Bytes();
    const size_t head = events.empty() ? all.size() : events.front().begin;

    // Copies that leave out the same events are the same bytes: made and sealed once.
    std::string sealed;
    std::vector<size_t> leftOut, sealedLeftOut;
    bool made = false;
    for (size_t n = 0; n < copies.size(); ++n) {
        const JournalCopy& copy = copies[n];
        leftOut.clear();
        for (size_t i = 0; i < events.size(); ++i)
            if (events[i].sender == copy.destination) leftOut.push_back(i);
        if (!made || leftOut != sealedLeftOut) {
            sealed.clear();
            sealed.reserve(all.size() + footer.Bytes().size() + 128);
            sealed.append(all, 0, head);
            size_t at = head;
            for (size_t i : leftOut) {
                Log("MoveToToTransmit/SkipEvent ^1", events[i].tag);
                sealed.append(all, at, events[i].begin - at);
                at = events[i].end;
            }
            sealed.append(all, at, all.size() - at);
            sealed += footer.Bytes();
            try {
                if (mKey.empty()) throw CPException(short(kUnimpErr));
                sealed += SealLine(mKey, sealed);
            } catch (const CPException&) {
                Log("Impossible de sceller ^1 : clé du groupe ou bibliothèque de chiffrement absente.", copy.name);
                return n;
            }
            sealedLeftOut = leftOut;
            made = true;
        }
        if (!WriteDurably(copy.folder, copy.name, sealed)) return n;
    }
    return copies.size();
}


size_t VUVProUserSynchronizer::SynchronizeOutMoveToToTransmit(const std::string& journal,
                                                              const std::vector<JournalCopy>& copies) {
    if (copies.empty()) return 0;
    const std::string& name = copies.front().name;
    std::string bytes;
    if (!ReadWhole(journal, &bytes)) {
        Log("Erreur de lecture de l'entête de ^1.", name);
        return 0;
    }
    CPPtrStream in(bytes.data(), uint32_t(bytes.size()));
    // The lines traced for each event reach the log together, when the copies are done.
    struct LogHeld {
        VUVProUserSynchronizer& sync;
        explicit LogHeld(VUVProUserSynchronizer& s) : sync(s) { ++sync.mLogHeld; }
        ~LogHeld() {
            if (--sync.mLogHeld == 0 && sync.mLogFile) std::fflush(sync.mLogFile);
        }
    } held(*this);
    // Every event once, as it leaves this station, behind the header; a copy is then
    // pieced from these bytes. The copies are about as long as the journal: room made once.
    OutJournal out;
    out.out.Reserve(bytes.size() + 256);
    if (!CopyJournalHead(in, name, out) || !CopyJournalEvents(in, bytes, name, out)) return 0;
    return WriteJournalCopies(copies, out);
}

// ---- transport

void VUVProUserSynchronizer::SynchronizeOutTransmit() {
    for (const VUVProSynchroChannelInfos& channel : mChannels) {
        const std::string waiting = Join(mFolders[kATransmettre], Number(channel.numero));
        const std::string carried = Join(mFolders[kTransmis], Number(channel.numero));
        TakeFolder(waiting);
        TakeFolder(carried);
        for (const std::string& name : ListFiles(waiting)) {
            if (!SynchronizeOutTransmitFile(Join(waiting, name), channel)) continue;
            if (!MoveDurably(Join(waiting, name), carried, name))
                Log("Impossible de déplacer le fichier ^1 de À transmettre à Transmis.", name);
        }
    }
}

bool VUVProUserSynchronizer::SynchronizeOutTransmitFile(const std::string& path,
                                                        const VUVProSynchroChannelInfos& channel) {
    switch (channel.methode) {
    case 1:
        return SynchronizeOutTransmitFileByFile(path, channel);
    case 2:
        return SynchronizeOutTransmitFileByMail(path, channel);
    case 0:
        Log("Méthode de transmission de ^1 pour synchro ^2 non définie.", BaseName(path), Utf8(channel.nom));
        return false;
    default:
        Log("Méthode de transmission de ^1 pour synchro ^2 inconnue.", BaseName(path), Utf8(channel.nom));
        return false;
    }
}

namespace vuvsync {
namespace {

// The shared folder a channel names; empty when it cannot be had.
std::string SharedFolder(const VUVProSynchroChannelInfos& channel) {
    FSSpec folder;
    if (!channel.GetByFileFolder(&folder)) return {};
    const std::string path = PlatformSpecPath(folder);
    return IsFolder(path) ? path : std::string();
}

} // namespace
} // namespace vuvsync

bool VUVProUserSynchronizer::SynchronizeOutTransmitFileByFile(const std::string& path,
                                                              const VUVProSynchroChannelInfos& channel) {
    const std::string shared = SharedFolder(channel);
    if (shared.empty()) return false;
    const std::string folder = Join(shared, Number(channel.numero));
    if (!TakeFolder(folder)) {
        Log("Impossible de créer le dossier ^1 de synchro dans le dossier ^2.", Number(channel.numero),
            BaseName(shared));
        return false;
    }
    if (!CopyDurably(path, folder, BaseName(path))) {
        Log("Impossible de copier le fichier ^1 dans le dossier de destination ^2.", BaseName(path),
            Number(channel.numero));
        return false;
    }
    return true;
}

void VUVProUserSynchronizer::SynchronizeInImportFiles() {
    for (const VUVProSynchroChannelInfos& channel : mChannels) {
        switch (channel.methode) {
        case 1:
            SynchronizeInImportFilesByFile(channel);
            break;
        case 2:
            SynchronizeInImportFilesByMail(channel);
            break;
        case 0:
            Log("Méthode de transmission pour synchro ^1 non définie.", Utf8(channel.nom));
            break;
        default:
            Log("Méthode de transmission pour synchro ^1 inconnue.", Utf8(channel.nom));
            break;
        }
    }
}

bool VUVProUserSynchronizer::SynchronizeInImportFilesByFile(const VUVProSynchroChannelInfos& channel) {
    const std::string shared = SharedFolder(channel);
    if (shared.empty()) return false;
    const std::string folder = Join(shared, Number(mBaseID));
    if (!TakeFolder(folder)) {
        Log("Impossible de créer le dossier ^1 de synchro dans le dossier ^2.", Number(mBaseID),
            BaseName(shared));
        return false;
    }
    for (const std::string& name : ListFiles(folder)) {
        int32_t origin = 0, destination = 0, index = 0;
        if (!SynchronizeInGetFileInfo(name, &origin, &destination, &index)) {
            Log("Nom du fichier de synchro ^1 non conforme.", name);
            continue;
        }
        if (origin < 1) {
            Log("Base d'origine du fichier de synchro ^1 incorrecte (^2).", name, Number(origin));
            continue;
        }
        if (origin != channel.numero) continue; // another channel's, on the same folder
        if (destination < 1) {
            Log("Base de destination du fichier de synchro ^1 incorrecte (^2).", name, Number(destination));
            continue;
        }
        if (destination != mBaseID) {
            Log("Base de destination du fichier de synchro ^1 incorrecte, ^2 au lieu de ^3.", name,
                Number(destination), Number(mBaseID));
            continue;
        }
        if (index < 1) {
            Log("Indice du fichier de synchro ^1 incorrect (^2).", name, Number(index));
            continue;
        }
        const std::string source = Join(folder, name);
        // A file taken before (its deletion here was interrupted) is not replayed twice.
        if (Exists(Join(mFolders[kATraiter], name)) || Exists(Join(mFolders[kTraites], name))) {
            Log("Fichier de synchro ^1 déjà reçu.", name);
        } else if (!CopyDurably(source, mFolders[kATraiter], name)) {
            Log("Impossible de copier le fichier ^1 dans le dossier À traiter.", name);
            continue;
        }
        if (!Remove(source))
            Log("Impossible de supprimer le fichier ^1 du dossier de synchronisation.", name);
    }
    return true;
}

// ---- replay

struct VUVProUserSynchronizer::Reading {
    int32_t fileStation = 0;
    int32_t origin = 0, eventNo = 0; // of the event being replayed
    std::string relay;               // the event as relayed, appended to the open journal once applied
    bool appended = false;           // the journal took events not yet synced
    std::string_view journal;        // the whole file being read
};

void VUVProUserSynchronizer::SynchronizeIn() {
    VUVProUserSynchroState state(*this);
    Log("Début de lecture des fichiers à traiter");
    if (!mFolders[kATraiter].empty()) {
        for (const std::string& name : ListFiles(mFolders[kATraiter])) {
            int32_t origin = 0, destination = 0, index = 0;
            if (!SynchronizeInGetFileInfo(name, &origin, &destination, &index)) {
                Log("Nom du fichier de synchro ^1 non conforme.", name);
                continue;
            }
            if (origin < 1) {
                Log("Base d'origine du fichier de synchro ^1 incorrecte.", name);
                continue;
            }
            if (destination < 1 || destination != mBaseID) {
                Log("Base de destination du fichier de synchro ^1 incorrecte, ^2 au lieu de ^3.", name,
                    Number(destination), Number(mBaseID));
                continue;
            }
            const std::string path = Join(mFolders[kATraiter], name);
            std::string bytes, digest;
            std::string_view journal;
            if (!ReadWhole(path, &bytes)) {
                Log("Erreur de lecture de l'entête.");
                Log("Impossible de synchroniser le fichier ^1.", name);
                break;
            }
            if (!Admit(path, bytes, &journal, &digest)) continue;
            if (!SynchronizeIn(name, journal, digest)) {
                Log("Impossible de synchroniser le fichier ^1.", name);
                break;
            }
            SynchronizeInMoveToDone(path);
        }
    }
    Log("Fin de lecture des fichiers à traiter");
}

bool VUVProUserSynchronizer::SynchronizeIn(const std::string& name, std::string_view journal,
                                           const std::string& digest) {
    Log("Début lecture de ^1", name);
    // Only read through.
    CPPtrStream stream(const_cast<char*>(journal.data()), uint32_t(journal.size()));
    Str255 creator = {}, type = {}, version = {};
    CPPlatform platform = kOwnPlatform;
    if (!CPXMD_ImportHeader(stream, creator, type, version, &platform, nullptr)) {
        Log("Erreur de lecture de l'entête.");
        return false;
    }
    if (!SameName(type, CPString("SYNCHRO"))) {
        Log("Erreur de contenu : ^1 au lieu de ^2", Utf8(type), "SYNCHRO");
        return false;
    }
    if (!SameName(version, CPString("2"))) {
        Log("Erreur de version : ^1 au lieu de ^2", Utf8(version), "2");
        return false;
    }
    Reading reading;
    reading.journal = journal;
    bool ok = false;
    try {
        ok = ReadBody(stream, platform, reading);
    } catch (const CPException&) {
        ok = false; // a record the group refused: the file is retried at the next pass
    } catch (short) {
        ok = false; // a property text that does not convert
    }
    // Each event applied is in the journal already; one that failed is not relayed.
    if (reading.appended && !SyncData(GetJournalPath()))
        Log("Erreur de copie de ^1 dans journal d'événements !", name);
    const bool whole = ok && CPXMD_ImportFooter(stream, platform);
    if (whole) mJournalsRead.insert(digest);
    SaveState();
    if (!ok) {
        Log("Erreur de lecture");
        return false;
    }
    if (!whole) {
        Log("Erreur de lecture de fin de fichier");
        return false;
    }
    Log("Fin de lecture de ^1", name);
    return true;
}

bool VUVProUserSynchronizer::ReadBody(CPStream& stream, CPPlatform platform, Reading& reading) {
    Str255 base = {};
    if (!CPXMD_NextOpening(stream, platform, "FROM")) {
        Log("Erreur de contenu, section ^1 attendue !", "FROM");
        return false;
    }
    CPXMDLine line;
    if (!CPXMD_NextLine(stream, platform, line) || line.section || !SameTag(line.tag, "BASE_ID")) {
        Log("Erreur de contenu, balise ^1 attendue !", "BASE_ID");
        return false;
    }
    CPStrCopy(line.value, base);
    if (!CPXMD_NextLine(stream, platform, line) || !line.section || !line.closing ||
        !SameTag(line.tag, "FROM")) {
        Log("Erreur de contenu, section fermante ^1 attendue !", "FROM");
        return false;
    }
    reading.fileStation = ReadNumber(base);
    if (reading.fileStation == mBaseID) {
        Log("Numéro de poste distant identique au numéro de ce poste (^1) !", Number(mBaseID));
        return false;
    }
    bool lastLine = line.end;
    for (;;) {
        if (lastLine || !CPXMD_NextLine(stream, platform, line)) return true;
        lastLine = line.end;
        if (!line.section) {
            Log("Erreur de contenu, section attendue !");
            return false;
        }
        if (line.closing) {
            if (SameTag(line.tag, "XMD")) return true;
            Log("Erreur de contenu, tag fermant inattendu !");
            return false;
        }
        Str255 tag;
        CPStrCopy(line.tag, tag);
        struct Kind {
            const char* prefix;
            const char* label;
        };
        static constexpr Kind kKinds[] = {
            {"ADD_", "Add"}, {"MODIFY_", "Modify"}, {"RENAME_", "Rename"}, {"DELETE_", "Delete"}};
        bool known = false, ok = false;
        for (int d = 0; d < 3 && !known; ++d) {
            static constexpr const char* kDocs[] = {"ADD_DOCUMENT", "MODIFY_DOCUMENT", "DELETE_DOCUMENT"};
            static constexpr const char* kDocLabels[] = {"AddDocument", "ModifyDocument", "DeleteDocument"};
            if (SameTag(tag, kDocs[d])) {
                known = true;
                ok = ReadDocumentEvent(stream, platform, reading, tag, d, kDocLabels[d]);
            }
        }
        for (int k = 0; k < kSyncSetCount && !known; ++k) {
            for (int e = 0; e < 4 && !known; ++e) {
                if (!SameTag(tag, (std::string(kKinds[e].prefix) + kSetTraits[k].suffix).c_str())) continue;
                known = true;
                const std::string label = std::string(kKinds[e].label) + kSetTraits[k].readLabel;
                const Relay relay = ReadAndSaveEvent(stream, platform, reading, tag, label.c_str());
                if (relay != Relay::kRelayed) {
                    ok = relay == Relay::kSkipped;
                    break;
                }
                auto read = [&](auto&& res) {
                    switch (e) {
                    case 0:
                    case 1:
                        return res.ReadAdd(stream, platform, tag, label);
                    case 2:
                        return res.ReadRename(stream, platform, tag, label);
                    default:
                        return res.ReadDelete(stream, platform, tag, label);
                    }
                };
                ok = WithResSynchronizer(VUVSyncSet(k), *this, read);
                if (ok) ok = Applied(reading);
            }
        }
        if (!known) {
            Log("Erreur de contenu, tag ^1 inconnu !", Utf8(tag));
            return false;
        }
        if (!ok) return false;
    }
}

VUVProUserSynchronizer::Relay VUVProUserSynchronizer::ReadAndSaveEvent(CPStream& stream, CPPlatform platform,
                                                                       Reading& reading,
                                                                       const unsigned char* tag,
                                                                       const char* label) {
    const Logger logger = [this](const char* m, const std::string& a, const std::string& b,
                                 const std::string& c) { Log(m, a, b, c); };
    int32_t origin = 0, sender = 0, eventNo = 0;
    if (!ReadEventHeader(stream, platform, &origin, &sender, &eventNo, label, logger)) return Relay::kFailed;
    const int32_t payload = stream.GetMarker();
    if (origin == mBaseID) {
        Log("Lecture de ^1 : ID de la base d'origine ^2 identique à l'ID de la base courante ^3 !", label,
            Number(origin), Number(mBaseID));
        return SkipEvent(stream, platform, tag) ? Relay::kSkipped : Relay::kFailed;
    }
    if (sender != reading.fileStation) {
        Log("Lecture de ^1 : ID de la base de provenance différente de la base du fichier de synchronisation "
            "!",
            label);
        return Relay::kFailed;
    }
    // An event that reached this station before, by another route or in an earlier
    // reading of this file, is neither applied nor relayed again.
    if (eventNo > 0 && WasApplied(origin, eventNo))
        return SkipEvent(stream, platform, tag) ? Relay::kSkipped : Relay::kFailed;
    StringStream out;
    WriteEventHeader(out, kOwnPlatform, 1, tag, origin, sender, eventNo);
    if (!CopyEventTo(stream, platform, out, kOwnPlatform, 1, tag, label, logger, reading.journal)) {
        Log("Erreur de copie de ^1 dans journal d'événements !", label);
        return Relay::kFailed;
    }
    reading.relay = Bytes(out);
    reading.origin = origin;
    reading.eventNo = eventNo;
    stream.SetMarker(payload, kCPFromStart);
    return Relay::kRelayed;
}

bool VUVProUserSynchronizer::ReadDocument(CPStream& stream, CPPlatform platform, const unsigned char* section,
                                          Facture* facture, bool* hasNote, CPText& note) {
    if (!mGroup.ImportXMD(stream, platform, facture, hasNote, note)) {
        Log("Erreur de lecture du document !");
        return false;
    }
    CPXMDLine line;
    if (!CPXMD_NextLine(stream, platform, line) || !line.section || !line.closing ||
        !SameTag(line.tag, section)) {
        Log("Erreur de lecture du document, fin de section ^1 attendue !", Utf8(section));
        return false;
    }
    return true;
}

// The local invoice a received one stands for: for a modification by the number of
// the old version's state, or by any number of the new one; otherwise by any number.
bool VUVProUserSynchronizer::FindFacture(const Facture* old, const Facture& facture, int32_t* key) {
    FactureHeader h;
    int32_t position = 0;
    for (bool more = mGroup.GetFirstFacture(&h, &position); more;
         more = mGroup.GetNextFacture(&h, &position)) {
        bool match = false;
        if (old) {
            const FactureHeader& o = old->header;
            if (o.etat == 1)
                match = SameName(h.no_devis, o.no_devis);
            else if (o.etat == 2)
                match = SameName(h.no_bl, o.no_bl);
            else if (o.etat >= 3)
                match = SameName(h.numero, o.numero);
        }
        const FactureHeader& n = facture.header;
        match = match || NonEmptyEqual(h.no_devis, n.no_devis) || NonEmptyEqual(h.no_bl, n.no_bl) ||
                NonEmptyEqual(h.numero, n.numero);
        if (match) {
            *key = position;
            return true;
        }
    }
    return false;
}

bool VUVProUserSynchronizer::ReadDocumentEvent(CPStream& stream, CPPlatform platform, Reading& reading,
                                               const unsigned char* tag, int kind, const char* label) {
    const Relay relay = ReadAndSaveEvent(stream, platform, reading, tag, label);
    if (relay != Relay::kRelayed) return relay == Relay::kSkipped;
    enum { kAdd, kModify, kDelete };
    Facture received(&mGroup), old(&mGroup);
    bool hasNote = false, oldHasNote = false, gotDocument = false, gotOld = false;
    CPText note, oldNote;
    CPXMDLine line;
    for (;;) {
        if (!CPXMD_NextLine(stream, platform, line)) {
            Log("Erreur de lecture de ^1, fin de fichier innattendue !", label);
            return false;
        }
        if (!line.section) {
            Log("Erreur de lecture de ^1, section attendue !", label);
            return false;
        }
        if (line.closing) {
            if (!SameTag(line.tag, tag)) {
                Log("Erreur de lecture de ^1, tag fermant ^2 inattendu !", label, Utf8(line.tag));
                return false;
            }
            break;
        }
        Str255 section;
        CPStrCopy(line.tag, section);
        bool ok = false;
        if (kind != kDelete && SameTag(section, "TIERS")) {
            ok = VUVProUserResSynchronizer_T<kSyncTiers>(*this).Read(stream, platform, section, "Tiers");
        } else if (kind != kDelete && SameTag(section, "ARTICLE")) {
            ok = VUVProUserResSynchronizer_T<kSyncArticles>(*this).Read(stream, platform, section, "Article");
        } else if (kind != kModify && SameTag(section, "DOCUMENT")) {
            ok = gotDocument = ReadDocument(stream, platform, section, &received, &hasNote, note);
        } else if (kind == kModify && SameTag(section, "OLD_DOCUMENT")) {
            ok = gotOld = ReadDocument(stream, platform, section, &old, &oldHasNote, oldNote);
        } else if (kind == kModify && SameTag(section, "NEW_DOCUMENT")) {
            ok = gotDocument = ReadDocument(stream, platform, section, &received, &hasNote, note);
        } else {
            Log("Erreur de lecture de ^1, tag ^2 inconnu !", label, Utf8(section));
            return false;
        }
        if (!ok) return false;
        if (line.end) {
            Log("Erreur de lecture de ^1, fin de fichier innattendue !", label);
            return false;
        }
    }
    if (!gotDocument || (kind == kModify && !gotOld)) {
        Log("Erreur de lecture du document !");
        return false;
    }
    int32_t key = 0;
    const bool found = FindFacture(kind == kModify ? &old : nullptr, received, &key);
    auto keepNote = [&](int32_t k) {
        if (hasNote && CPGetHandleSize(note.text) != 0) {
            VUVSmallNoteInfos infos;
            mGroup.SetNote(kVUVFactureNote, uint32_t(k), 0, note, infos);
        }
    };
    if (kind == kAdd && !found) {
        mGroup.AddFacture(received, &key, false);
        keepNote(key);
    } else if (kind != kDelete && found) {
        // An addition found here already (replayed again after an interruption)
        // brings the invoice up to date rather than doubling it. What is replaced is
        // the invoice as held here: the sender's former version carries the sender's
        // ids, under which this file holds no lines to replace.
        Facture local(&mGroup);
        mGroup.GetFacture(key, &local);
        received.header.header.dataID = local.header.header.dataID;
        mGroup.ModifyFacture(key, local, received);
        keepNote(key);
    } else if (kind == kDelete && found) {
        mGroup.DeleteFacture(key);
    } else {
        Log("Facture non trouvée !");
    }
    return Applied(reading);
}

// An event applied goes into the open journal at once: its relay to the other stations
// and the mark that it was applied here. A station stopped in the middle of a file reads
// the marks back from the journal (CheckJournal) and, replaying the file again, applies
// only what follows; a stop between a change and its mark applies that one event again,
// which leaves it as it was. The journal is synced once, when the file ends: a mark
// written after its change can only outlive that change's own sync, never precede it.
bool VUVProUserSynchronizer::Applied(Reading& reading) {
    if (reading.eventNo > 0) mApplied[reading.origin].insert(reading.eventNo);
    if (reading.relay.empty()) return true;
    SynchronizeOutOpenStream();
    reading.appended = true;
    if (!Append(GetJournalPath(), reading.relay)) {
        Log("Erreur de copie de ^1 dans journal d'événements !", kJournalName);
        if (reading.eventNo > 0) mApplied[reading.origin].erase(reading.eventNo);
        return false;
    }
    mEventsWritten = true;
    reading.relay.clear();
    return true;
}

bool VUVProUserSynchronizer::SynchronizeInMoveToDone(const std::string& path) {
    if (MoveDurably(path, mFolders[kTraites], BaseName(path))) return true;
    Log("Impossible de déplacer ^1 dans le dossier Traité", BaseName(path));
    return false;
}

// ---- a pass

void VUVProUserSynchronizer::Synchronize(bool incoming, bool sending, bool reopen) {
    ReadSynchronizeSetup();
    if (mFolders[kEmission].empty()) return;
    // What an interrupted pass left half sent leaves first.
    FinishDistributions();
    if (incoming) {
        Log("Début de synchronisation In");
        SynchronizeInImportFiles();
        SynchronizeIn();
        Log("Fin de synchronisation In");
    }
    if (sending) {
        Log("Début de synchronisation Out");
        if (SynchronizeOutCloseStream(!reopen)) {
            SynchronizeOutMoveToTransmit();
            if (reopen) SynchronizeOutOpenStream();
        }
        // Copies an earlier pass could not carry go at every sending pass.
        SynchronizeOutTransmit();
        Log("Fin de synchronisation Out");
    }
}
