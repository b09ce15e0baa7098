#include "StoreFaults.h"
#include "StoreTestSupport.h"

#include "core/CPException.h"
#include "platform/UserInteraction.h"
#include "tests/support/ThrownCode.h"
#include "ui/CPDialogs.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const CPMacPowerPCEncoding kPPC;

void Add(MacResourceStorage& s, uint32_t type, short id, const char* name, const std::string& data,
         short* position = nullptr) {
    unsigned char pname[256];
    pname[0] = uint8_t(strlen(name));
    memcpy(pname + 1, name, pname[0]);
    s.AddResource(type, id, kPPC, pname, data.data(), uint32_t(data.size()), position);
}

const PlatformResource* Find(const PlatformResourceFork& f, uint32_t type, int16_t id) {
    return f.Find(type, id);
}

TEST(MacResourceStorage, EveryOperationOnANewStoreIsOnDiskWhenItReturns) {
    TempFolder dir;
    OpenDocument doc(dir, "Compte");
    MacResourceStorage& s = doc.store;
    EXPECT_EQ(s.OpenResourceSet(kCATE), kCATE);
    EXPECT_EQ(s.GetResourcesCount(kCATE), 0);
    CPDataEncoding enc;
    s.GetEncoding(enc);
    EXPECT_EQ(enc.integerEncoding, kPPC.integerEncoding);

    short position = 0;
    Add(s, kCATE, 128, "Loyer", "abcdef", &position);
    EXPECT_EQ(position, 1);
    Add(s, kCATE, 129, "", "xy", &position);
    Add(s, kCATE, -5, "Salaire", std::string(300, 'z'), &position);
    EXPECT_EQ(position, 3); // the count after the addition, not a place
    Add(s, kMODE, 128, "Chèque", "m");
    EXPECT_EQ(s.GetResourcesCount(kCATE), 3);
    EXPECT_TRUE(s.ResourceExists(kCATE, short(129)));
    EXPECT_FALSE(s.ResourceExists(kCATE, short(130)));
    EXPECT_TRUE(s.ResourceExists(kCATE, (const unsigned char*)"\005Loyer"));
    EXPECT_FALSE(s.ResourceExists(kMODE, (const unsigned char*)"\005Loyer"));
    EXPECT_EQ(s.GetResourceID(kCATE, (const unsigned char*)"\007Salaire"), -5);
    EXPECT_EQ(s.GetNthResource(kCATE, 1), 128);
    EXPECT_EQ(s.GetNthResource(kCATE, 3), -5);
    EXPECT_EQ(s.GetResourceSize(kCATE, -5), 300u);
    unsigned char name[256];
    EXPECT_EQ(Name(s.GetResourceName(kCATE, 128, name)), "Loyer");

    // Whole, shorter and longer reads; bytes beyond the record stay as they were.
    char buffer[10];
    memset(buffer, '.', sizeof buffer);
    s.GetResource(kCATE, 128, enc, buffer, 0xFFFFFFFF);
    EXPECT_EQ(std::string(buffer, 10), "abcdef....");
    memset(buffer, '.', sizeof buffer);
    s.GetResource(kCATE, 128, enc, buffer, 2);
    EXPECT_EQ(std::string(buffer, 10), "ab........");
    memset(buffer, '.', sizeof buffer);
    s.GetResource(kCATE, 129, enc, buffer, 10);
    EXPECT_EQ(std::string(buffer, 10), "xy........");

    // Durable: a fresh opening of what is on disk sees each change.
    PlatformResourceFork disk = DurableFork(dir, "Compte");
    ASSERT_TRUE(Find(disk, kCATE, -5));
    EXPECT_EQ(Find(disk, kCATE, -5)->data, std::string(300, 'z'));
    EXPECT_EQ(Find(disk, kMODE, 128)->name, "Chèque");

    s.SetResource(kCATE, 128, kPPC, "0123456789", 10);
    EXPECT_EQ(s.GetResourceSize(kCATE, 128), 10u);
    s.SetResource(kCATE, 128, kPPC, "0", 1);
    EXPECT_EQ(s.GetResourceSize(kCATE, 128), 1u);
    EXPECT_EQ(DurableFork(dir, "Compte").Find(kCATE, 128)->data, "0");
    s.RemoveResource(kCATE, 129);
    EXPECT_FALSE(s.ResourceExists(kCATE, short(129)));
    EXPECT_EQ(s.GetNthResource(kCATE, 2), -5);
    EXPECT_FALSE(DurableFork(dir, "Compte").Find(kCATE, 129));

    for (int i = 0; i < 50; ++i) {
        const short id = s.GetUniqueID(kCATE);
        EXPECT_NE(id, 0);
        EXPECT_FALSE(s.ResourceExists(kCATE, id));
        Add(s, kCATE, id, ("n" + std::to_string(i)).c_str(), "d");
    }
    s.CloseResourceSet(kCATE);
}

TEST(MacResourceStorage, FailuresAreThrownAsTheContractSays) {
    TempFolder dir;
    OpenDocument doc(dir, "Compte");
    MacResourceStorage& s = doc.store;
    Add(s, kCATE, 128, "A", "a");
    CPDataEncoding enc;
    char buffer[4];
    unsigned char name[256] = {3, 'o', 'l', 'd'};
    const short bare1 = kThrownBareCode + 1;
    EXPECT_EQ(ThrownCode([&] { s.GetResourceSize(kCATE, 7); }), bare1);
    EXPECT_EQ(ThrownCode([&] { s.GetResource(kCATE, 7, enc, buffer, 4); }), bare1);
    EXPECT_EQ(ThrownCode([&] { s.GetResourceID(kCATE, (const unsigned char*)"\001Z"); }), bare1);
    EXPECT_EQ(ThrownCode([&] { s.SetResource(kCATE, 7, kPPC, "x", 1); }), bare1);
    EXPECT_EQ(ThrownCode([&] { s.SetResourceName(kCATE, 7, name); }), bare1);
    EXPECT_EQ(ThrownCode([&] { s.RemoveResource(kCATE, 7); }), kResNotFound);
    EXPECT_EQ(ThrownCode([&] { s.GetNthResource(kCATE, 2); }), 1);
    EXPECT_EQ(ThrownCode([&] { s.GetNthResource(kMODE, 1); }), 1);
    EXPECT_EQ(ThrownCode([&] { Add(s, kCATE, 128, "B", "b"); }), kAddResFailed); // id taken
    // A missing record leaves the name buffer as it was.
    EXPECT_EQ(Name(s.GetResourceName(kCATE, 7, name)), "old");

    // A store without an open fork: lookups report the platform's error, queries never throw.
    MacResourceStorage closed(-1);
    EXPECT_EQ(ThrownCode([&] { closed.GetResourceSize(kCATE, 128); }), kResFNotFound);
    EXPECT_EQ(ThrownCode([&] { closed.SetResource(kCATE, 128, kPPC, "x", 1); }), kResFNotFound);
    EXPECT_FALSE(closed.ResourceExists(kCATE, short(128)));
    EXPECT_EQ(closed.GetResourcesCount(kCATE), 0);
    EXPECT_EQ(closed.OpenResourceSet(kCATE), kCATE);
}

TEST(MacResourceStorage, AWriteThatCannotReachTheDiskIsReportedAndNotKept) {
    TempFolder dir;
    OpenDocument doc(dir, "Compte");
    Add(doc.store, kCATE, 128, "A", "a");
    fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // A file-size limit stands for a full disk: the journal cannot grow.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {1 << 20, 1 << 20};
        setrlimit(RLIMIT_FSIZE, &limit);
        const std::string big(2 << 20, 'b');
        short code = ThrownCode([&] { Add(doc.store, kCATE, 129, "B", big); });
        if (code != kDskFulErr) _exit(1);
        if (doc.store.ResourceExists(kCATE, short(129))) _exit(2);
        code = ThrownCode([&] { doc.store.SetResource(kCATE, 128, kPPC, big.data(), uint32_t(big.size())); });
        if (code != kDskFulErr) _exit(3);
        if (doc.store.GetResourceSize(kCATE, 128) != 1) _exit(4);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A renaming is on disk when it returns, as an addition or a change is, or with the end
// of the batch it is made in; the name a record has already costs no write.
TEST(MacResourceStorage, ARenamingIsOnDiskWhenItReturnsOrWithItsBatch) {
    TempFolder dir;
    {
        OpenDocument doc(dir, "Compte");
        Add(doc.store, kCATE, 128, "Ancien", "a");
        Add(doc.store, kCATE, 129, "Autre", "b");
        doc.store.SetResourceName(kCATE, 128, (const unsigned char*)"\007Nouveau");
        EXPECT_EQ(doc.store.GetResourceID(kCATE, (const unsigned char*)"\007Nouveau"), 128);
        EXPECT_EQ(DurableFork(dir, "Compte").Find(kCATE, 128)->name, "Nouveau");
        const std::string journal = PlatformForkJournalPath(doc.spec);
        const size_t written = ReadRaw(journal).size();
        doc.store.SetResourceName(kCATE, 128, (const unsigned char*)"\007Nouveau");
        EXPECT_EQ(ReadRaw(journal).size(), written);
        {
            MacResourceBatch batch(doc.store);
            doc.store.SetResourceName(kCATE, 129, (const unsigned char*)"\006Groupe");
            EXPECT_EQ(DurableFork(dir, "Compte").Find(kCATE, 129)->name, "Autre");
        }
        EXPECT_EQ(DurableFork(dir, "Compte").Find(kCATE, 129)->name, "Groupe");
        doc.store.SetResourceName(kCATE, 129, (const unsigned char*)"\004Tard");
    }
    PlatformResourceFork closed;
    int16_t err;
    ASSERT_TRUE(PlatformResourceFork::Parse(SidecarForkBytes(dir, "Compte"), closed, err));
    EXPECT_EQ(closed.Find(kCATE, 128)->name, "Nouveau");
    EXPECT_EQ(closed.Find(kCATE, 129)->name, "Tard");
}

TEST(MacResourceStorage, ARecordOfIdZeroGoesWhenASetOpensAndIsNeverNth) {
    TempFolder dir;
    FSSpec spec = dir.Spec("Groupe");
    ASSERT_EQ(PlatformCreate(spec, CPFourCC("VuvP"), CPFourCC("SOC3")), kNoErr);
    PlatformResourceFork fork;
    fork.Put({kCATE, 0, 0, true, "zero", "0"});
    fork.Put({kCATE, 128, 0, true, "un", "1"});
    fork.Put({kMODE, 0, 0, true, "zero", "0"});
    ASSERT_EQ(PlatformWriteResourceForkBytes(spec, fork.Serialize()), kNoErr);
    CMacFileStream stream(spec);
    MacResourceStorage s(stream.OpenResources(kCPReadWriteAccess));
    EXPECT_EQ(ThrownCode([&] { s.GetNthResource(kMODE, 1); }), 1); // the id-0 record is no record
    s.OpenResourceSet(kCATE);
    EXPECT_FALSE(s.ResourceExists(kCATE, short(0)));
    EXPECT_EQ(s.GetNthResource(kCATE, 1), 128);
    EXPECT_TRUE(DurableFork(dir, "Groupe").Find(kCATE, 0)); // not flushed by itself
    s.SetResource(kCATE, 128, kPPC, "2", 1);
    EXPECT_FALSE(DurableFork(dir, "Groupe").Find(kCATE, 0));
    EXPECT_TRUE(DurableFork(dir, "Groupe").Find(kMODE, 0));
}

TEST(MacResourceStorage, SeveralForksOpenAtOnceKeepToThemselves) {
    TempFolder dir;
    OpenDocument group(dir, "Groupe");
    OpenDocument a(dir, "Compte A");
    OpenDocument b(dir, "Compte B");
    EXPECT_NE(a.store.GetResRefnum(), b.store.GetResRefnum());
    for (short i = 1; i <= 20; ++i) {
        Add(group.store, kCATE, i, ("g" + std::to_string(i)).c_str(), "g");
        Add(a.store, kCATE, short(i * 2), ("a" + std::to_string(i)).c_str(), "a");
        if (i % 2) Add(b.store, kMODE, i, "b", std::string(i, 'b'));
    }
    a.store.RemoveResource(kCATE, 2);
    EXPECT_EQ(group.store.GetResourcesCount(kCATE), 20);
    EXPECT_EQ(a.store.GetResourcesCount(kCATE), 19);
    EXPECT_EQ(b.store.GetResourcesCount(kCATE), 0);
    EXPECT_EQ(b.store.GetResourcesCount(kMODE), 10);
    EXPECT_TRUE(group.store.ResourceExists(kCATE, short(2)));
    EXPECT_EQ(DurableFork(dir, "Compte B").resources.size(), 10u);
    EXPECT_EQ(DurableFork(dir, "Groupe").resources.size(), 20u);
}

// Counts the attempts at opening the fork.
class CountingStream : public CMacFileStream {
public:
    using CMacFileStream::CMacFileStream;
    int attempts = 0;

protected:
    int16_t OpenResourceFork(int8_t access, int16_t* refNum) override {
        ++attempts;
        return CMacFileStream::OpenResourceFork(access, refNum);
    }
};

TEST(CMacFileStream, AFileThatStaysInUseGetsElevenAttempts) {
    TempFolder dir;
    FSSpec spec = dir.Spec("Compte");
    CMacFileStream other(spec);
    other.Create(CPFourCC("VuvP"), CPFourCC("CPT3"), false);
    other.OpenResources(kCPReadWriteAccess); // holds the fork for writing

    CountingStream stream(spec);
    EXPECT_EQ(ThrownCode([&] { stream.OpenResources(kCPReadWriteAccess); }), kPermErr);
    EXPECT_EQ(stream.attempts, 11);
    EXPECT_EQ(stream.GetResourcesFileRef(), -1);

    other.CloseResources();
    stream.attempts = 0;
    EXPECT_GT(stream.OpenResources(kCPReadWriteAccess), 0);
    EXPECT_EQ(stream.attempts, 1);
    EXPECT_EQ(ThrownCode([&] { other.CloseResources(); }), 1); // not open

    // A missing file fails at once.
    CountingStream missing(dir.Spec("Absent"));
    EXPECT_EQ(ThrownCode([&] { missing.OpenResources(kCPReadWriteAccess); }), kFnfErr);
    EXPECT_EQ(missing.attempts, 1);
}

// The size check that the repair of an account applies to a resource fork.
void ExpectCompactFork(const std::string& bytes) {
    ASSERT_GE(bytes.size(), 256u + 30u);
    auto be32 = [&](size_t at) {
        return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
               uint32_t(uint8_t(bytes[at + 2])) << 8 | uint8_t(bytes[at + 3]);
    };
    const uint32_t dataOffset = be32(0), mapOffset = be32(4), dataLength = be32(8), mapLength = be32(12);
    EXPECT_EQ(dataOffset, 256u);
    EXPECT_EQ(mapOffset, dataOffset + dataLength);
    EXPECT_EQ(dataLength + mapLength + 256, bytes.size());
    EXPECT_EQ(uint8_t(bytes[mapOffset + 24]) << 8 | uint8_t(bytes[mapOffset + 25]), 28);
}

TEST(CMacFileStream, ClosingLeavesAPlainCompactForkAndNoJournal) {
    TempFolder dir;
    FSSpec spec;
    {
        OpenDocument doc(dir, "Compte");
        spec = doc.spec;
        for (short i = 1; i <= 30; ++i)
            Add(doc.store, kCATE, i, ("c" + std::to_string(i)).c_str(), "data");
        doc.store.RemoveResource(kCATE, 3);
        EXPECT_TRUE(dir.Has("._._Compte.journal"));
        const int16_t ref = doc.stream.GetResourcesFileRef();
        doc.stream.CloseResources();
        EXPECT_EQ(PlatformJournaledForkOf(ref), nullptr);
        EXPECT_EQ(doc.stream.GetResourcesFileRef(), -1);
    } // destroying a stream whose fork is closed does nothing to it
    EXPECT_FALSE(dir.Has("._._Compte.journal"));
    const std::string bytes = SidecarForkBytes(dir, "Compte");
    ExpectCompactFork(bytes);
    PlatformResourceFork fork;
    int16_t err;
    ASSERT_TRUE(PlatformResourceFork::Parse(bytes, fork, err));
    EXPECT_EQ(fork.resources.size(), 29u);
    // Folder listings show the document alone.
    FSSpec item;
    bool isFolder;
    EXPECT_EQ(PlatformGetNthFolderItem(dir.spec, 1, &item, &isFolder), kNoErr);
    EXPECT_EQ(PlatformGetNthFolderItem(dir.spec, 2, &item, &isFolder), kFnfErr);

    // Destroying a stream with its fork open closes the fork.
    {
        CMacFileStream stream(spec);
        MacResourceStorage s(stream.OpenResources(kCPReadWriteAccess));
        Add(s, kMODE, 1, "m", "m");
    }
    EXPECT_FALSE(dir.Has("._._Compte.journal"));
    ASSERT_TRUE(PlatformResourceFork::Parse(SidecarForkBytes(dir, "Compte"), fork, err));
    EXPECT_TRUE(fork.Find(kMODE, 1));
}

TEST(CMacFileStream, AJournalLeftByACrashFollowsItsFileAndIsReplayed) {
    TempFolder dir;
    { OpenDocument doc(dir, "Compte"); }
    fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        CMacFileStream stream(dir.Spec("Compte"));
        MacResourceStorage s(stream.OpenResources(kCPReadWriteAccess));
        for (short i = 1; i <= 5; ++i)
            Add(s, kCATE, i, "n", std::to_string(i));
        s.SetResourceName(kCATE, 1, (const unsigned char*)"\004kept"); // written through too
        _exit(0);                                                      // no closing: as if killed
    }
    int status;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(dir.Has("._._Compte.journal"));
    // The sidecar itself still holds a sound (older) fork.
    PlatformResourceFork stale;
    int16_t err;
    ASSERT_TRUE(PlatformResourceFork::Parse(SidecarForkBytes(dir, "Compte"), stale, err));
    EXPECT_TRUE(stale.resources.empty());

    // Renamed and moved while closed: the journal goes along.
    ASSERT_EQ(PlatformRename(dir.Spec("Compte"), (const unsigned char*)"\007Courant"), kNoErr);
    EXPECT_FALSE(dir.Has("._._Compte.journal"));
    ASSERT_EQ(PlatformDirCreate(dir.Spec("Archives")), kNoErr);
    ASSERT_EQ(PlatformCatMove(dir.Spec("Courant"), dir.Spec("Archives")), kNoErr);
    EXPECT_TRUE(dir.Has("Archives/._._Courant.journal"));
    {
        CMacFileStream stream(dir.Spec("Archives/Courant"));
        MacResourceStorage s(stream.OpenResources(kCPReadWriteAccess));
        EXPECT_EQ(s.GetResourcesCount(kCATE), 5);
        unsigned char name[256];
        EXPECT_EQ(Name(s.GetResourceName(kCATE, 1, name)), "kept");
    }
    EXPECT_FALSE(dir.Has("Archives/._._Courant.journal"));

    // A copy made from a file with a journal holds every change; deleting takes the journal.
    const pid_t again = fork();
    if (again == 0) {
        CMacFileStream stream(dir.Spec("Archives/Courant"));
        MacResourceStorage s(stream.OpenResources(kCPReadWriteAccess));
        Add(s, kCATE, 6, "six", "6");
        _exit(0);
    }
    waitpid(again, &status, 0);
    ASSERT_EQ(PlatformCopyFile(dir.Spec("Archives/Courant"), dir.spec, (const unsigned char*)"\005Copie"),
              kNoErr);
    ASSERT_TRUE(PlatformResourceFork::Parse(SidecarForkBytes(dir, "Copie"), stale, err));
    EXPECT_TRUE(stale.Find(kCATE, 6));
    EXPECT_FALSE(dir.Has("Archives/._._Courant.journal")); // folded by the copy
    ASSERT_EQ(PlatformDelete(dir.Spec("Copie")), kNoErr);
    EXPECT_FALSE(dir.Has("._Copie"));
}

// A child adds records 1 to count and dies without closing: its journal stays.
void LeaveJournal(const TempFolder& dir, const std::string& name, short count) {
    fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        CMacFileStream stream(dir.Spec(name));
        MacResourceStorage s(stream.OpenResources(kCPReadWriteAccess));
        for (short i = 1; i <= count; ++i)
            Add(s, kCATE, i, "n", std::to_string(i));
        _exit(0);
    }
    int status;
    waitpid(pid, &status, 0);
}

// The journal with one byte of the payload of its n-th entry (from 1) changed.
std::string DamageEntry(std::string journal, int n) {
    size_t at = 32;
    for (int k = 1;; ++k) {
        const size_t length = uint8_t(journal[at]) | uint8_t(journal[at + 1]) << 8 |
                              uint8_t(journal[at + 2]) << 16 | size_t(uint8_t(journal[at + 3])) << 24;
        if (k == n) {
            journal[at + 16 + length - 1] ^= 0x55;
            return journal;
        }
        at += 16 + length;
    }
}

std::string WithoutTrailingZeros(const std::string& bytes) {
    return bytes.substr(0, bytes.find_last_not_of('\0') + 1);
}

TEST(CMacFileStream, AJournalDamagedInItsMiddleIsKeptBesideTheFileAndTheUserIsTold) {
    struct Case {
        const char* what;
        int damagedEntry;
        short recordsLeft; // 1 to recordsLeft replay
        bool told;
        bool unnamedFiles = true; // whether the file system has O_TMPFILE
    };
    const Case cases[] = {
        {"an entry in the middle", 3, 2, true},
        {"an entry in the middle, no unnamed files", 3, 2, true, false},
        {"the first entry, with sound ones after it", 1, 0, true},
        {"the torn last entry", 5, 4, false},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        { OpenDocument doc(dir, "Compte"); }
        LeaveJournal(dir, "Compte", 5);
        const std::string damaged = DamageEntry(dir.Read("._._Compte.journal"), c.damagedEntry);
        dir.Write("._._Compte.journal", damaged);

        PlatformScriptedInteraction ui;
        PlatformScopedUI scoped(ui);
        {
            StoreFaults::RefuseUnnamedFiles(!c.unnamedFiles);
            CMacFileStream stream(dir.Spec("Compte"));
            MacResourceStorage s(stream.OpenResources(kCPReadWriteAccess));
            StoreFaults::RefuseUnnamedFiles(false);
            EXPECT_EQ(s.GetResourcesCount(kCATE), c.recordsLeft) << c.what;
            for (short id = 1; id <= c.recordsLeft; ++id)
                EXPECT_TRUE(s.ResourceExists(kCATE, id)) << c.what;
        }
        EXPECT_FALSE(dir.Has("._._Compte.journal")) << c.what;
        const auto alerts = ui.Of(PlatformRequestKind::Alert);
        ASSERT_EQ(alerts.size(), c.told ? 1u : 0u) << c.what;
        EXPECT_EQ(dir.Has("._._Compte.journal-damaged"), c.told) << c.what;
        if (!c.told) continue;
        const std::string& text = alerts[0].message.text;
        EXPECT_EQ(alerts[0].message.listId, kCPErrorDialogStrings);
        EXPECT_NE(text.find("-199"), std::string::npos) << text;
        EXPECT_NE(text.find("\xC7 Compte \xC8"), std::string::npos) << text; // quotes in Mac Roman
        EXPECT_NE(text.find("._._Compte.journal-damaged"), std::string::npos) << text;
        EXPECT_EQ(dir.Read("._._Compte.journal-damaged"), WithoutTrailingZeros(damaged));

        // Told once; the kept copy stays hidden, follows its file and goes with it.
        {
            CMacFileStream stream(dir.Spec("Compte"));
            stream.OpenResources(kCPReadWriteAccess);
        }
        EXPECT_EQ(ui.Of(PlatformRequestKind::Alert).size(), 1u);
        FSSpec item;
        bool isFolder;
        EXPECT_EQ(PlatformGetNthFolderItem(dir.spec, 2, &item, &isFolder), kFnfErr);
        ASSERT_EQ(PlatformRename(dir.Spec("Compte"), (const unsigned char*)"\007Courant"), kNoErr);
        EXPECT_FALSE(dir.Has("._._Compte.journal-damaged"));
        EXPECT_TRUE(dir.Has("._._Courant.journal-damaged"));
        ASSERT_EQ(PlatformDelete(dir.Spec("Courant")), kNoErr);
        EXPECT_FALSE(dir.Has("._._Courant.journal-damaged"));
    }
}

TEST(CMacFileStream, ADamagedJournalFoldedByACopyIsKeptAndToldAtTheNextOpening) {
    TempFolder dir;
    { OpenDocument doc(dir, "Compte"); }
    LeaveJournal(dir, "Compte", 5);
    const std::string damaged = DamageEntry(dir.Read("._._Compte.journal"), 2);
    dir.Write("._._Compte.journal", damaged);
    ASSERT_EQ(PlatformCopyFile(dir.Spec("Compte"), dir.spec, (const unsigned char*)"\005Copie"), kNoErr);
    // What replayed is in both; the damaged journal is kept beside the original only.
    for (const char* name : {"Compte", "Copie"}) {
        const PlatformResourceFork fork = DurableFork(dir, name);
        EXPECT_EQ(fork.resources.size(), 1u) << name;
        EXPECT_TRUE(fork.Find(kCATE, 1)) << name;
    }
    EXPECT_EQ(dir.Read("._._Compte.journal-damaged"), WithoutTrailingZeros(damaged));
    EXPECT_FALSE(dir.Has("._._Copie.journal-damaged"));
    EXPECT_FALSE(dir.Has("._._Compte.journal"));

    PlatformScriptedInteraction ui;
    PlatformScopedUI scoped(ui);
    {
        CMacFileStream stream(dir.Spec("Copie"));
        stream.OpenResources(kCPReadWriteAccess);
    }
    EXPECT_TRUE(ui.Of(PlatformRequestKind::Alert).empty());
    {
        CMacFileStream stream(dir.Spec("Compte"));
        stream.OpenResources(kCPReadWriteAccess);
    }
    EXPECT_EQ(ui.Of(PlatformRequestKind::Alert).size(), 1u);

    // Exchanged contents take their kept copy along.
    ASSERT_EQ(PlatformExchangeFiles(dir.Spec("Compte"), dir.Spec("Copie")), kNoErr);
    EXPECT_FALSE(dir.Has("._._Compte.journal-damaged"));
    EXPECT_EQ(dir.Read("._._Copie.journal-damaged"), WithoutTrailingZeros(damaged));
}

TEST(MacResourceStorage, TheJournalIsFoldedWhenItGrows) {
    TempFolder dir;
    OpenDocument doc(dir, "Compte");
    const std::string data(250, 'x');
    for (short i = 1; i <= 200; ++i)
        Add(doc.store, kCATE, i, "n", data);
    for (int round = 0; round < 25; ++round) {
        // Other bytes each round: the same bytes again would write nothing.
        const std::string changed(250, char('a' + round));
        for (short i = 1; i <= 200; ++i)
            doc.store.SetResource(kCATE, i, kPPC, changed.data(), 250);
    }
    // More than a megabyte went through the journal: the sidecar caught up on the way.
    PlatformResourceFork sidecar;
    int16_t err;
    ASSERT_TRUE(PlatformResourceFork::Parse(SidecarForkBytes(dir, "Compte"), sidecar, err));
    EXPECT_EQ(sidecar.resources.size(), 200u);
    EXPECT_LT(ReadRaw(PlatformForkJournalPath(doc.spec)).size(), 3u << 20);
}

TEST(MacResourceStorage, TheFormatsLimitsAreRefusedBeforeAnythingIsWritten) {
    TempFolder dir;
    OpenDocument doc(dir, "Compte");
    const std::string big(8 << 20, 'b');
    Add(doc.store, kCATE, 1, "a", big);
    EXPECT_EQ(ThrownCode([&] { Add(doc.store, kCATE, 2, "b", big + big); }), kAddResFailed);
    EXPECT_FALSE(doc.store.ResourceExists(kCATE, short(2)));
    doc.stream.CloseResources();
    ExpectCompactFork(SidecarForkBytes(dir, "Compte"));
}

} // namespace
