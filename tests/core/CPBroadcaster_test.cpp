#include "core/CPBroadcaster.h"
#include "core/CPException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Lets the tests see the entries, null ones included.
class Sender : public CPBroadcaster {
public:
    size_t Entries() const { return mListeners.size(); }
    size_t NullEntries() const { return size_t(std::count(mListeners.begin(), mListeners.end(), nullptr)); }
};

using Log = std::vector<std::string>;

// Logs "<name><code>" and then runs its reaction, if any.
class Recorder : public CPListener {
public:
    Recorder(Log& log, std::string name) : mLog(log), mName(std::move(name)) {}
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override {
        lastSender = sender;
        lastClass = broadcastClass;
        lastData = data;
        mLog.push_back(mName + std::to_string(code));
        if (reaction) reaction(sender, code);
    }
    size_t Links() const { return mBroadcasters.size(); }

    std::function<void(CPBroadcaster*, uint32_t)> reaction;
    CPBroadcaster* lastSender = nullptr;
    uint32_t lastClass = 0;
    void* lastData = nullptr;

private:
    Log& mLog;
    std::string mName;
};

// Deletes itself when it hears anything.
class SelfDeleter : public CPListener {
public:
    explicit SelfDeleter(Log& log) : mLog(log) {}
    void ListenTo(CPBroadcaster*, uint32_t, uint32_t code, void*) override {
        mLog.push_back("s" + std::to_string(code));
        delete this;
    }

private:
    Log& mLog;
};

const uint32_t kTest = CPFourCC("TEST");

} // namespace

TEST(CPBroadcaster, DeliversInLinkOrderWithSenderClassAndData) {
    Log log;
    Sender sender;
    Recorder a(log, "a"), b(log, "b"), c(log, "c");
    sender.AddListener(&b, true);
    sender.AddListener(&a, true);
    sender.AddListener(&c, true);
    int payload = 42;
    sender.StopBroadcasting(); // the flag is only a flag: delivery goes on
    EXPECT_FALSE(sender.IsBroadcasting());
    sender.BroadcastMessage(kTest, 7, &payload);
    EXPECT_EQ(log, (Log{"b7", "a7", "c7"}));
    EXPECT_EQ(a.lastSender, &sender);
    EXPECT_EQ(a.lastClass, kTest);
    EXPECT_EQ(a.lastData, &payload);
}

TEST(CPBroadcaster, LinksAreBothWaysAndGoWithEitherSide) {
    Log log;
    Sender sender;
    Recorder once(log, "o"), twice(log, "t");
    sender.AddListener(&once, true);
    sender.AddListener(&once, true); // already linked: nothing
    sender.AddListener(&twice, false);
    sender.AddListener(&twice, false);
    EXPECT_EQ(once.Links(), 1u);
    EXPECT_EQ(twice.Links(), 2u);
    sender.BroadcastMessage(kTest, 1, nullptr);
    EXPECT_EQ(log, (Log{"o1", "t1", "t1"}));

    // RemoveListener drops one link on both sides.
    sender.RemoveListener(&twice);
    EXPECT_TRUE(sender.IsListening(&twice));
    EXPECT_EQ(twice.Links(), 1u);
    EXPECT_FALSE(sender.IsListening(nullptr));

    // A destroyed listener leaves every broadcaster it was linked to.
    auto* gone = new Recorder(log, "g");
    Sender other;
    sender.AddListener(gone, false);
    sender.AddListener(gone, false);
    other.AddListener(gone, true);
    delete gone;
    EXPECT_EQ(sender.Entries(), 2u);
    EXPECT_EQ(other.Entries(), 0u);

    // A destroyed broadcaster leaves its listeners, which outlive it safely.
    auto* shortLived = new Sender;
    shortLived->AddListener(&once, true);
    shortLived->AddListener(&twice, false);
    delete shortLived;
    EXPECT_EQ(once.Links(), 1u);
    EXPECT_EQ(twice.Links(), 1u);

    // A copy starts unlinked; the original keeps its links.
    Sender copy(sender);
    EXPECT_EQ(copy.Entries(), 0u);
    EXPECT_EQ(sender.Entries(), 2u);
}

TEST(CPBroadcaster, ListenerExceptionsAreDroppedOneByOne) {
    Log log;
    Sender sender;
    Recorder a(log, "a"), b(log, "b"), c(log, "c"), d(log, "d");
    a.reaction = [](CPBroadcaster*, uint32_t) { throw CPException(short(-43)); };
    b.reaction = [](CPBroadcaster*, uint32_t) { throw short(1); };
    c.reaction = [](CPBroadcaster*, uint32_t) { throw std::runtime_error("x"); };
    for (Recorder* r : {&a, &b, &c, &d})
        sender.AddListener(r, true);
    EXPECT_NO_THROW(sender.BroadcastMessage(kTest, 1, nullptr));
    EXPECT_EQ(log, (Log{"a1", "b1", "c1", "d1"}));
}

TEST(CPBroadcaster, OutOfMemoryInAListenerReachesTheSender) {
    // Running out of memory is no listener's own failure: the broadcast stops there,
    // and the broadcaster is whole for the next one.
    Log log;
    Sender sender;
    Recorder a(log, "a"), b(log, "b");
    a.reaction = [](CPBroadcaster*, uint32_t code) {
        if (code == 1) throw std::bad_alloc();
    };
    sender.AddListener(&a, true);
    sender.AddListener(&b, true);
    EXPECT_THROW(sender.BroadcastMessage(kTest, 1, nullptr), std::bad_alloc);
    sender.RemoveListener(&a);
    sender.BroadcastMessage(kTest, 2, nullptr);
    EXPECT_EQ(log, (Log{"a1", "b2"}));
    EXPECT_EQ(sender.NullEntries(), 0u);
}

TEST(CPBroadcaster, UnlinkedDuringABroadcastIsSkippedForTheRestOfIt) {
    Log log;
    Sender sender;
    Recorder self(log, "s"), killer(log, "k"), victim(log, "v"), last(log, "l");
    self.reaction = [&](CPBroadcaster* b, uint32_t) { b->RemoveListener(&self); };
    killer.reaction = [&](CPBroadcaster* b, uint32_t) { b->RemoveListener(&victim); };
    for (Recorder* r : {&self, &killer, &victim, &last})
        sender.AddListener(r, true);

    sender.BroadcastMessage(kTest, 1, nullptr);
    EXPECT_EQ(log, (Log{"s1", "k1", "l1"}));
    EXPECT_EQ(sender.NullEntries(), 0u);
    EXPECT_EQ(sender.Entries(), 2u);
    EXPECT_EQ(self.Links(), 0u);
    EXPECT_EQ(victim.Links(), 0u);

    log.clear();
    sender.BroadcastMessage(kTest, 2, nullptr);
    EXPECT_EQ(log, (Log{"k2", "l2"}));
}

TEST(CPBroadcaster, ListenersDeletedDuringABroadcast) {
    Log log;
    Sender sender;
    auto* suicidal = new SelfDeleter(log);
    auto* victim = new Recorder(log, "v");
    Recorder killer(log, "k"), last(log, "l");
    killer.reaction = [&](CPBroadcaster*, uint32_t) { delete victim; };
    sender.AddListener(suicidal, true);
    sender.AddListener(&killer, true);
    sender.AddListener(victim, true);
    sender.AddListener(&last, true);

    sender.BroadcastMessage(kTest, 1, nullptr);
    EXPECT_EQ(log, (Log{"s1", "k1", "l1"}));
    EXPECT_EQ(sender.Entries(), 2u);
    EXPECT_EQ(sender.NullEntries(), 0u);
}

TEST(CPBroadcaster, LinkedDuringABroadcastIsReachedInTheSameOne) {
    Log log;
    Sender sender;
    Recorder linker(log, "a"), relinked(log, "b"), added(log, "n");
    // a unlinks b, then links it again and links n: both are appended and reached.
    linker.reaction = [&](CPBroadcaster* b, uint32_t code) {
        if (code != 1) return;
        b->RemoveListener(&relinked);
        b->AddListener(&relinked, true);
        b->AddListener(&added, true);
    };
    sender.AddListener(&linker, true);
    sender.AddListener(&relinked, true);
    sender.BroadcastMessage(kTest, 1, nullptr);
    EXPECT_EQ(log, (Log{"a1", "b1", "n1"}));
    EXPECT_EQ(sender.Entries(), 3u);
    EXPECT_EQ(relinked.Links(), 1u);

    log.clear();
    sender.BroadcastMessage(kTest, 2, nullptr);
    EXPECT_EQ(log, (Log{"a2", "b2", "n2"}));
}

TEST(CPBroadcaster, NestedBroadcastKeepsNullEntriesUntilTheOutermostEnds) {
    Log log;
    Sender sender;
    Recorder outer(log, "a"), remover(log, "b"), victim(log, "c"), last(log, "d");
    size_t nullsAfterInner = 99;
    outer.reaction = [&](CPBroadcaster* b, uint32_t code) {
        if (code != 1) return;
        b->BroadcastMessage(kTest, 2, nullptr);
        nullsAfterInner = sender.NullEntries();
    };
    remover.reaction = [&](CPBroadcaster* b, uint32_t code) {
        if (code == 2) b->RemoveListener(&victim);
    };
    for (Recorder* r : {&outer, &remover, &victim, &last})
        sender.AddListener(r, true);

    sender.BroadcastMessage(kTest, 1, nullptr);
    // c, unlinked in the inner broadcast, misses the rest of the outer one too.
    EXPECT_EQ(log, (Log{"a1", "a2", "b2", "d2", "b1", "d1"}));
    EXPECT_EQ(nullsAfterInner, 1u);
    EXPECT_EQ(sender.NullEntries(), 0u);
    EXPECT_EQ(sender.Entries(), 3u);
}
