// A document whose fork is open for writing keeps it: nobody replaces, swaps or deletes
// its sidecar meanwhile, under whatever name the file is reached, here or from another
// process. Once closed, the same calls work again.
#include "StoreTestSupport.h"

#include <cstring>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const CPMacPowerPCEncoding kPPC;

void Add(MacResourceStorage& s, short id, const std::string& data) {
    const unsigned char name[] = {1, 'n'};
    s.AddResource(kCATE, id, kPPC, name, data.data(), uint32_t(data.size()), nullptr);
}

std::string ForkWith(int16_t id, const std::string& data) {
    PlatformResourceFork fork;
    PlatformResource& r = fork.resources.emplace_back();
    r.type = kMODE;
    r.id = id;
    r.data = data;
    return fork.Serialize();
}

FSSpec SpecIn(const std::string& folder, const char* name) {
    FSSpec s;
    s.folder = folder; // as given: PlatformMakeSpec would tidy the spelling away
    s.name[0] = uint8_t(std::strlen(name));
    std::memcpy(s.name + 1, name, s.name[0]);
    return s;
}

// Every call that replaces a sidecar, on one name of the file (an exchange under the
// fork's own name lets the fork follow: see below).
void ExpectRefused(const TempFolder& dir, const FSSpec& spec, const char* what) {
    EXPECT_EQ(PlatformWriteResourceForkBytes(spec, ForkWith(1, "x")), kFBsyErr) << what;
    EXPECT_EQ(PlatformDelete(spec), kFBsyErr) << what;
    // A copy never lands on an existing name.
    FSSpec folder;
    ASSERT_EQ(PlatformPathToSpec(spec.folder, &folder), kNoErr);
    EXPECT_EQ(PlatformCopyFile(dir.Spec("Autre"), folder, spec.name), kDupFNErr) << what;
}

struct Spelling {
    const char* what;
    FSSpec spec;
};

std::vector<Spelling> Spellings(const TempFolder& dir) {
    EXPECT_EQ(symlink(dir.path.c_str(), dir.Path("Raccourci").c_str()), 0);
    EXPECT_EQ(link(dir.Path("Compte").c_str(), dir.Path("Lien").c_str()), 0);
    return {{"the same name", dir.Spec("Compte")},
            {"a/./name", SpecIn(dir.path + "/.", "Compte")},
            {"a symbolic link to the folder", SpecIn(dir.Path("Raccourci"), "Compte")},
            {"a hard link", dir.Spec("Lien")}};
}

TEST(ForkLock, AnOpenForkIsReplacedUnderNoNameUntilItCloses) {
    TempFolder dir;
    ASSERT_EQ(PlatformCreate(dir.Spec("Autre"), 0, 0), kNoErr);
    ASSERT_EQ(PlatformWriteResourceForkBytes(dir.Spec("Autre"), ForkWith(9, "autre")), kNoErr);
    auto doc = std::make_unique<OpenDocument>(dir, "Compte");
    Add(doc->store, 1, "one");
    Add(doc->store, 2, "two");
    const std::vector<Spelling> spellings = Spellings(dir);
    for (const Spelling& s : spellings)
        ExpectRefused(dir, s.spec, s.what);
    // Through a hard link the fork could not follow its contents.
    EXPECT_EQ(PlatformExchangeFiles(dir.Spec("Lien"), dir.Spec("Autre")), kFBsyErr);
    EXPECT_EQ(PlatformExchangeFiles(dir.Spec("Autre"), dir.Spec("Lien")), kFBsyErr);

    // Nothing of the open fork went, and it goes on writing to its own journal.
    Add(doc->store, 3, "three");
    doc->store.SetResource(kCATE, 1, kPPC, "ONE", 3);
    for (int16_t id : {1, 2, 3})
        EXPECT_TRUE(DurableFork(dir, "Compte").Find(kCATE, id)) << id;
    EXPECT_TRUE(DurableFork(dir, "Autre").Find(kMODE, 9));
    doc.reset();
    const PlatformResourceFork closed = DurableFork(dir, "Compte");
    ASSERT_EQ(closed.resources.size(), 3u);
    EXPECT_EQ(closed.Find(kCATE, 1)->data, "ONE");
    EXPECT_FALSE(dir.Has("._._Compte.journal"));

    // Closed: every name may be written again.
    for (const Spelling& s : spellings) {
        EXPECT_EQ(PlatformWriteResourceForkBytes(s.spec, ForkWith(7, s.what)), kNoErr) << s.what;
        std::string bytes;
        ASSERT_EQ(PlatformReadResourceForkBytes(s.spec, &bytes), kNoErr);
        EXPECT_EQ(bytes, ForkWith(7, s.what)) << s.what;
    }
    EXPECT_EQ(PlatformExchangeFiles(SpecIn(dir.path + "/.", "Compte"), dir.Spec("Autre")), kNoErr);
    EXPECT_EQ(PlatformDelete(dir.Spec("Lien")), kNoErr);
}

TEST(ForkLock, AForkOpenInAnotherProcessIsNotReplaced) {
    TempFolder dir;
    ASSERT_EQ(PlatformCreate(dir.Spec("Compte"), CPFourCC("CPT3"), CPFourCC("VuvP")), kNoErr);
    ASSERT_EQ(PlatformWriteResourceForkBytes(dir.Spec("Compte"), ForkWith(1, "before")), kNoErr);
    ASSERT_EQ(link(dir.Path("Compte").c_str(), dir.Path("Lien").c_str()), 0);
    int opened[2], release[2];
    ASSERT_EQ(pipe(opened), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int16_t ref = 0;
        const char ok = PlatformOpenJournaledFork(dir.Spec("Compte"), kPlatformRdWrPerm, &ref) == kNoErr;
        const int16_t added =
            ok ? PlatformJournaledForkOf(ref)->Add(kCATE, 5, nullptr, "child") : int16_t(kIoErr);
        const char reply = ok && added == kNoErr;
        if (write(opened[1], &reply, 1) != 1) _exit(2);
        char c;
        if (read(release[0], &c, 1) != 1) _exit(2);
        _exit(PlatformCloseJournaledFork(ref) == kNoErr ? 0 : 1);
    }
    char reply = 0;
    ASSERT_EQ(read(opened[0], &reply, 1), 1);
    ASSERT_EQ(reply, 1);
    for (const FSSpec& spec : {dir.Spec("Compte"), SpecIn(dir.path + "/.", "Compte"), dir.Spec("Lien")})
        EXPECT_EQ(PlatformWriteResourceForkBytes(spec, ForkWith(1, "lost?")), kFBsyErr);
    EXPECT_EQ(PlatformExchangeFiles(dir.Spec("Compte"), dir.Spec("Lien")), kFBsyErr);
    EXPECT_EQ(write(release[1], "x", 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int fd : {opened[0], opened[1], release[0], release[1]})
        close(fd);

    // The child's record survived its closing; now the fork is free.
    const PlatformResourceFork closed = DurableFork(dir, "Compte");
    ASSERT_TRUE(closed.Find(kCATE, 5));
    EXPECT_EQ(closed.Find(kCATE, 5)->data, "child");
    EXPECT_EQ(PlatformWriteResourceForkBytes(dir.Spec("Compte"), ForkWith(1, "after")), kNoErr);
}

TEST(ForkLock, AForkOpenHereFollowsItsFileUnderAnyName) {
    TempFolder dir;
    ASSERT_EQ(symlink(dir.path.c_str(), dir.Path("Raccourci").c_str()), 0);
    OpenDocument doc(dir, "Compte");
    Add(doc.store, 1, "one");
    {
        OpenDocument other(dir, "Autre");
        Add(other.store, 2, "other");
    }
    // Exchanged and renamed through other spellings: the fork goes with its contents.
    ASSERT_EQ(PlatformExchangeFiles(SpecIn(dir.path + "/.", "Compte"), dir.Spec("Autre")), kNoErr);
    ASSERT_EQ(PlatformRename(SpecIn(dir.Path("Raccourci"), "Autre"), (const unsigned char*)"\007Courant"),
              kNoErr);
    Add(doc.store, 3, "three");
    doc.stream.CloseResources();
    const PlatformResourceFork moved = DurableFork(dir, "Courant"), swapped = DurableFork(dir, "Compte");
    EXPECT_TRUE(moved.Find(kCATE, 1));
    EXPECT_TRUE(moved.Find(kCATE, 3));
    EXPECT_FALSE(moved.Find(kCATE, 2));
    EXPECT_TRUE(swapped.Find(kCATE, 2));
    EXPECT_FALSE(swapped.Find(kCATE, 3));
    EXPECT_FALSE(dir.Has("._._Compte.journal"));
    EXPECT_FALSE(dir.Has("._._Courant.journal"));
}

} // namespace
