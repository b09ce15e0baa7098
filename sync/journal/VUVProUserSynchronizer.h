// The synchroniser of one station's copy of a group: while it lives it records the
// group's invoice changes and the changes of its third parties, articles, categories
// and VAT rates into the open journal "Émission/Journal.xmd"; a pass collects the
// journals the other stations left in the shared folders, replays them once each,
// relaying their events, then closes, distributes and carries this station's journal.
// Every failure is a line of the synchronisation log; nothing is shown to the user.
#pragma once

#include "core/CPBroadcaster.h"
#include "core/CPResourceSet.h"
#include "core/CPXMDStream.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSynchroHooks.h"
#include "platform/PlainFiles.h"
#include "records/VUVProSynchroChannelInfos.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class CPHandleStream;
class CPText;
class CPResourceSet;
class CPDataStructure;
class CPStream;
class Facture;
class VUVUserPreferences;

// What the station last saw of one record: so that a renaming can give the old name
// and a removal the name of a record already gone.
struct VUVProUserSynchroResItem {
    VUVProUserSynchroResItem() = default;
    VUVProUserSynchroResItem(int16_t i, const unsigned char* n);
    int16_t id = 0;
    Str255 name = {};
};

// The four shared sets, in the order they are compared and filled.
enum VUVSyncSet : int { kSyncTiers, kSyncArticles, kSyncCategories, kSyncTVAs, kSyncSetCount };

class VUVProUserSynchronizer : public VUVUserSynchronizerBase,
                               public CPListener,
                               public CPResourceSetWatcher,
                               public VUVUserFactureWatcher {
public:
    // Sets up the folders, the snapshots and the listening, then runs an incoming pass.
    explicit VUVProUserSynchronizer(VUVUserPreferences& group);
    // Releases without a pass: the group runs the last sending pass before it deletes.
    ~VUVProUserSynchronizer() override;

    void Synchronize(bool incoming, bool sending, bool reopen) override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    // A change about to reach the group's file is noted first (see NoteChange).
    void ResourceWillChange(CPResourceSet& set, uint32_t code, short id) override;
    void FactureWillChange(uint32_t code, int32_t key, const Facture* old, const Facture& facture) override;

    int32_t GetBaseID() const { return mBaseID; }
    int32_t GetNbOfSynchros() const { return int32_t(mChannels.size()); }
    bool GetNthSynchro(int32_t n, VUVProSynchroChannelInfos* channel) const;
    int32_t GetNextFileIndex();
    bool ReadSynchronizeSetup();
    bool SaveSynchronizeSetup();

    // Folders on disk (UTF-8 paths); empty when the group's folder cannot be had.
    enum Folder : int {
        kEmission,
        kATransmettre,
        kTransmis,
        kArchives,
        kReception,
        kATraiter,
        kTraites,
        kLog,
        kRefuses
    };
    const std::string& GetFolder(Folder f) const { return mFolders[size_t(f)]; }
    std::string GetJournalPath() const;
    std::string GetLogPath() const { return mLogPath; }

    // One log line: the message with ^1, ^2, ^3 replaced by the texts given (UTF-8).
    void Log(const char* message, const std::string& t1 = {}, const std::string& t2 = {},
             const std::string& t3 = {});

    // The pieces of a pass, in its order.
    void SynchronizeInImportFiles();
    bool SynchronizeInImportFilesByFile(const VUVProSynchroChannelInfos& channel);
    bool SynchronizeInImportFilesByMail(const VUVProSynchroChannelInfos&) { return false; }
    void SynchronizeIn();
    // One received journal, its seal checked (digest, in hex).
    bool SynchronizeIn(const std::string& name, std::string_view journal, const std::string& digest);
    bool SynchronizeOutOpenStream();
    bool SynchronizeOutCloseStream(bool deleteEmpty);
    bool SynchronizeOutMoveToTransmit();
    // One copy of a closed journal to make: its folder, its name, the station it goes to.
    struct JournalCopy {
        std::string folder, name;
        int32_t destination = 0;
    };
    // The copies of one closed journal, each sealed and written durably: the journal is
    // read and its events copied once for them all; each copy leaves out the events its
    // station sent here. Answers how many copies were written, in order (all of them
    // when it succeeds).
    size_t SynchronizeOutMoveToToTransmit(const std::string& journal, const std::vector<JournalCopy>& copies);
    struct JournalEvent;
    struct OutJournal; // the journal's events copied once for all its copies
    bool CopyJournalHead(CPStream& in, const std::string& name, OutJournal& journal);
    bool CopyJournalEvents(CPStream& in, const std::string& bytes, const std::string& name, OutJournal& journal);
    size_t WriteJournalCopies(const std::vector<JournalCopy>& copies, const OutJournal& journal);
    void SynchronizeOutTransmit();
    bool SynchronizeOutTransmitFile(const std::string& path, const VUVProSynchroChannelInfos& channel);
    bool SynchronizeOutTransmitFileByFile(const std::string& path, const VUVProSynchroChannelInfos& channel);
    bool SynchronizeOutTransmitFileByMail(const std::string&, const VUVProSynchroChannelInfos&) {
        return false;
    }

    // Whether the open journal holds events not yet sent.
    bool HasEvents() const { return mEventsWritten; }
    const std::vector<VUVProUserSynchroResItem>& GetSnapshot(VUVSyncSet set) const { return mSnapshots[set]; }
    // Whether the event numbered eventNo made at origin was applied here.
    bool WasApplied(int32_t origin, int32_t eventNo) const;

    // Replaying one document event (the event's opening line read).
    enum class Relay { kFailed, kSkipped, kRelayed };

    // Used by the set synchronisers.
    VUVUserPreferences& GetGroup() { return mGroup; }
    std::vector<VUVProUserSynchroResItem>& Snapshot(VUVSyncSet set) { return mSnapshots[set]; }
    CPResourceSet* GetSet(VUVSyncSet set);
    // The set's data structure, made at first use and kept.
    CPDataStructure& GetStructure(VUVSyncSet set);
    bool IsReading() const { return mReading; }

private:
    friend class VUVProUserSynchroState;
    struct Reading; // the state of one file being replayed

    void MakeFolders();
    void FillSnapshots();
    // The open journal as found: a torn last event is cut off, a journal closed but not
    // renamed is sent on; sets the events flag and the event counter.
    void CheckJournal();
    // Renamed journals left in "Émission" by an interrupted pass get their copies and
    // are archived.
    void FinishDistributions();
    bool Distribute(const std::string& path, int32_t index);

    // Writes one event built by write into the open journal, durably.
    template <class Write> void Record(Write&& write);
    void WriteAddDocument(CPStream& stream, int32_t key, const Facture& facture);
    void WriteModifyDocument(CPStream& stream, int32_t key, const Facture& old, const Facture& facture);
    void WriteDeleteDocument(CPStream& stream, int32_t key, const Facture& facture);
    void WriteDocumentRecords(CPStream& stream, int16_t* depth, const Facture& facture);
    // The invoice inside a section of that name.
    void WriteDocumentSection(CPStream& stream, int16_t* depth, const CPString& section, int32_t key,
                              const Facture& facture);

    bool ReadBody(CPStream& stream, CPPlatform platform, Reading& reading);
    Relay ReadAndSaveEvent(CPStream& stream, CPPlatform platform, Reading& reading, const unsigned char* tag,
                           const char* label);
    bool ReadDocumentEvent(CPStream& stream, CPPlatform platform, Reading& reading, const unsigned char* tag,
                           int kind, const char* label);
    bool ReadDocument(CPStream& stream, CPPlatform platform, const unsigned char* section, Facture* facture,
                      bool* hasNote, CPText& note);
    bool FindFacture(const Facture* old, const Facture& facture, int32_t* key);
    bool SynchronizeInMoveToDone(const std::string& path);
    // Marks the event just applied and relays it; false when the journal refused it.
    bool Applied(Reading& reading);

    void LoadState();
    bool SaveState();
    // The group's key, made on first use when the group has none.
    void LoadKey();
    // Whether the received file is sealed by the group's key and not read before; one
    // that is not leaves "À traiter" (for "Refusés" or "Traités"), said in the log.
    bool Admit(const std::string& path, const std::string& bytes, std::string_view* journal,
               std::string* digest);

    // The note of the change being written ("Synchronisation/EnCours.txt"): the number
    // its event will have and what it takes to record that event from the file alone.
    struct Change {
        int32_t eventNo = 0;
        uint32_t code = 0;
        int32_t set = 0; // a VUVSyncSet, or kFactureChange
        int32_t id = 0;  // the record's id or the invoice's key
        bool existed = false;
        uint32_t dataID = 0;
        uint64_t data = 0;    // the fingerprint of the record before the change
        std::string name;     // the record's name before the change
        std::string event;    // an invoice's event, made before the change
        std::string identity; // the invoice as it is to be written
    };
    static constexpr int32_t kFactureChange = 9;
    void NoteChange(const Change& change);
    bool ReadChange(Change* change);
    // At start-up: a noted change whose event is not in the journal is recorded when the
    // file holds it; then the note is cleared.
    void RecoverChange();
    void RecoverFacture(const Change& change);
    uint64_t RecordFingerprint(CPResourceSet& set, int16_t id);
    std::string FactureIdentity(int32_t key, const Facture& facture, bool withoutID);
    void RecordResource(VUVSyncSet set, uint32_t code, int16_t id);
    void AppendEvent(const std::string& bytes);

    VUVUserPreferences& mGroup;
    std::string mSyncFolder;
    std::array<std::string, 9> mFolders;
    std::string mLogPath;
    int32_t mBaseID = 1;
    int32_t mNextIndex = 0;
    std::vector<VUVProSynchroChannelInfos> mChannels;
    bool mEventsWritten = false;
    bool mReading = false;
    uint64_t mOpenLength = 0; // of the journal before its footer, while it is being sent
    std::array<std::vector<VUVProUserSynchroResItem>, kSyncSetCount> mSnapshots;
    // The last event number given to a change made here, and per origin the numbers
    // of the events applied here ("Synchronisation/Postes.txt").
    int32_t mLastEventNo = 0;
    std::map<int32_t, std::set<int32_t>> mApplied;
    // The seals of the journals read through, so that a journal put back under another
    // name is not read again (events of older stations carry no number).
    std::set<std::string> mJournalsRead;
    std::string mKey;
    std::array<std::unique_ptr<CPDataStructure>, kSyncSetCount> mStructures;
    std::FILE* mLogFile = nullptr; // open from the first line on
    int mLogHeld = 0;              // while above 0, lines wait in the file's buffer
    PlatformRewrittenFile mChangeFile; // the change note, open from the first change on
};

// Raises the reading flag for a replay and lowers it however the replay ends.
class VUVProUserSynchroState {
public:
    explicit VUVProUserSynchroState(VUVProUserSynchronizer& s) : mSynchronizer(s) { s.mReading = true; }
    ~VUVProUserSynchroState() { mSynchronizer.mReading = false; }
    VUVProUserSynchroState(const VUVProUserSynchroState&) = delete;
    VUVProUserSynchroState& operator=(const VUVProUserSynchroState&) = delete;

private:
    VUVProUserSynchronizer& mSynchronizer;
};
