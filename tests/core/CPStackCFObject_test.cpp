#include "core/CPStackCFObject.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Tells when it goes.
class Tracked : public PlatformRefObject {
public:
    explicit Tracked(bool& deleted) : mDeleted(deleted) {}
    ~Tracked() override { mDeleted = true; }

private:
    bool& mDeleted;
};

} // namespace

TEST(PlatformRefObject, TheLastReleaseDeletes) {
    bool deleted = false;
    auto* object = new Tracked(deleted);
    EXPECT_EQ(object->GetRetainCount(), 1);
    object->Retain();
    object->Release();
    EXPECT_FALSE(deleted);
    object->Release();
    EXPECT_TRUE(deleted);
}

TEST(CPStackCFObject, ReleasesWhatItOwnsAtScopeEnd) {
    // Taken over: the caller's only reference goes with the holder, also on a throw.
    for (bool throws : {false, true}) {
        bool deleted = false;
        try {
            CPStackCFObject holder(new Tracked(deleted));
            EXPECT_NE(holder.GetObject(), nullptr);
            if (throws) throw std::runtime_error("stop");
        } catch (const std::runtime_error&) {
        }
        EXPECT_TRUE(deleted) << throws;
    }

    // Retained: the caller keeps its own reference.
    bool deleted = false;
    auto* kept = new Tracked(deleted);
    {
        CPStackCFObject holder(kept, true);
        EXPECT_EQ(kept->GetRetainCount(), 2);
        EXPECT_EQ(holder.GetObject(), kept);
    }
    EXPECT_FALSE(deleted);
    EXPECT_EQ(kept->GetRetainCount(), 1);
    kept->Release();
    EXPECT_TRUE(deleted);

    CPStackCFObject empty; // nothing to release
    EXPECT_EQ(empty.GetObject(), nullptr);
}

TEST(CPStackCFObject, SetObjectLeavesThePreviousObjectToTheCaller) {
    bool firstDeleted = false, secondDeleted = false;
    auto* first = new Tracked(firstDeleted);
    {
        CPStackCFObject holder(first);
        holder.SetObject(new Tracked(secondDeleted), false);
        EXPECT_FALSE(firstDeleted);
        EXPECT_EQ(first->GetRetainCount(), 1);
    }
    EXPECT_TRUE(secondDeleted);
    EXPECT_FALSE(firstDeleted);
    first->Release();
    EXPECT_TRUE(firstDeleted);
}
