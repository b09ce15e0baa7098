// The account file's index of blocks against a walk of the file's own bytes: split
// lines of each operation, operations by number and by position, through random
// adds, changes, deletes, undos and redos, and again after reopening.
#include "account/VUV3Compte.h"
#include "account/VUVCompteActions.h"
#include "platform/Clock.h"
#include "platform/UserInteraction.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr uint32_t kNow = 3900000000u;

// What a walk of the data fork finds: live operations in block order, the first live
// operation of each number, the live split lines of each operation number.
struct Walk {
    std::vector<int32_t> operations;
    std::map<uint32_t, int32_t> byNumber;
    std::map<uint32_t, std::vector<int32_t>> lines;
};

Walk WalkFile(const std::string& bytes) {
    Walk walk;
    for (size_t at = kVUV3CompteHeaderSize; at + kVUV3CompteBlockSize <= bytes.size(); at += kVUV3CompteBlockSize) {
        const auto* block = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        const VUV3BlockPeek header = VUV3PeekBlock(block);
        if (header.type == kObjectStreamDataType) break;
        if (header.deleted) continue;
        if (header.type == kOperationDataType && header.dataID != 0) {
            walk.operations.push_back(int32_t(at));
            walk.byNumber.emplace(header.dataID, int32_t(at));
        } else if (header.type == kSousOperationDataType) {
            walk.lines[VUV3PeekSousOperationOwner(block)].push_back(int32_t(at));
        }
    }
    return walk;
}

struct V3CompteBlockIndex : ::testing::Test {
    V3CompteBlockIndex() : scoped(ui) {
        PlatformSetTestClock(kNow);
    }
    ~V3CompteBlockIndex() override { PlatformSetTestClock(std::nullopt); }

    void Open(bool create, const std::string& name = "Compte") {
        file = name;
        spec = folder.Spec(name);
        compte.reset();
        compte = std::make_unique<VUV3Compte>(spec);
        compte->ICompte(create, !create, true);
        compte->SetValidating(true);
    }

    // Every way of reaching a block answers what the walk of the file finds.
    void ExpectSameAsWalk() {
        ASSERT_TRUE(compte->Valid());
        const Walk walk = WalkFile(folder.Read(file));
        Operation op;
        int32_t id = 0;
        // By position forwards, backwards, and skipping.
        const int32_t count = int32_t(walk.operations.size());
        for (int32_t n = 1; n <= count; ++n) {
            ASSERT_TRUE(compte->GetNthOperation(n, &op, &id)) << n;
            ASSERT_EQ(id, walk.operations[size_t(n - 1)]) << n;
        }
        EXPECT_FALSE(compte->GetNthOperation(count + 1, &op, &id));
        for (int32_t n = count; n >= 1; n -= 3) {
            ASSERT_TRUE(compte->GetNthOperation(n, &op, &id)) << n;
            ASSERT_EQ(id, walk.operations[size_t(n - 1)]) << n;
        }
        for (const auto& [number, at] : walk.byNumber) {
            ASSERT_TRUE(compte->FindOperation(number, &op, &id)) << number;
            EXPECT_EQ(id, at) << number;
        }
        EXPECT_FALSE(compte->FindOperation(walk.byNumber.empty() ? 1 : walk.byNumber.rbegin()->first + 1, &op, &id));
        for (int32_t at : walk.operations) {
            compte->GetOperation(at, &op);
            std::vector<int32_t> found;
            SousOperation line;
            int32_t lineId = 0;
            for (bool more = compte->GetFirstSousOperation(op, &line, &lineId); more;
                 more = compte->GetNextSousOperation(op, &line, &lineId))
                found.push_back(lineId);
            const auto expected = walk.lines.find(uint32_t(op.header.dataID));
            EXPECT_EQ(found, expected == walk.lines.end() ? std::vector<int32_t>() : expected->second)
                << "operation " << uint32_t(op.header.dataID);
        }
    }

    TempFolder folder;
    std::string file;
    FSSpec spec;
    PlatformScriptedInteraction ui;
    PlatformScopedUI scoped;
    std::unique_ptr<VUV3Compte> compte;
};

TEST_F(V3CompteBlockIndex, FollowsRandomChangesUndosAndReopening) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const std::string name = "Compte " + std::to_string(seed);
        Open(true, name);
        std::mt19937 rng(seed);
        const auto pick = [&](size_t n) { return size_t(std::uniform_int_distribution<size_t>(0, n - 1)(rng)); };
        std::vector<std::unique_ptr<VUVCompteAction>> done, undone;
        for (int step = 0; step < 200; ++step) {
            const Walk walk = WalkFile(folder.Read(file));
            const size_t choice = pick(10);

            if (choice == 0 && !done.empty()) {
                ASSERT_TRUE(done.back()->UndoAction());
                undone.push_back(std::move(done.back()));
                done.pop_back();
            } else if (choice == 1 && !undone.empty()) {
                ASSERT_TRUE(undone.back()->RedoAction());
                done.push_back(std::move(undone.back()));
                undone.pop_back();
            } else {
                auto action = std::make_unique<VUVCompteAction>(*compte, 408, 2, 408, 1);
                Operation op;
                op.date = kNow - 86400;
                op.montant = double(pick(1000)) - 500;
                if (walk.operations.empty() || choice < 5) {
                    int32_t id = 0;
                    // Now and then a number kept from elsewhere, possibly one in use.
                    if (choice == 4 && !walk.byNumber.empty()) {
                        op.header.dataID = std::next(walk.byNumber.begin(), long(pick(walk.byNumber.size())))->first;
                        compte->AddOperation(op, &id, true);
                    } else {
                        action->AddOperation(op, &id);
                    }
                } else {
                    const int32_t opId = walk.operations[pick(walk.operations.size())];
                    compte->GetOperation(opId, &op);
                    const auto lines = walk.lines.find(uint32_t(op.header.dataID));
                    const bool hasLines = lines != walk.lines.end();
                    SousOperation line(op);
                    int32_t lineId = 0;
                    switch (choice) {
                    case 5:
                    case 6:
                        line.montant = op.montant / 2;
                        action->AddSousOperation(opId, line, &lineId, true);
                        break;
                    case 7:
                        op.montant = op.montant + 1;
                        action->ModifyOperation(opId, op, false);
                        break;
                    case 8:
                        if (hasLines) {
                            lineId = lines->second[pick(lines->second.size())];
                            compte->GetSousOperation(lineId, &line);
                            line.montant = line.montant + 1;
                            action->ModifySousOperation(opId, line, lineId, true);
                        } else {
                            action->DeleteOperation(opId);
                        }
                        break;
                    default:
                        if (hasLines)
                            action->DeleteSousOperation(opId, lines->second[pick(lines->second.size())], true);
                        else
                            action->DeleteOperation(opId);
                    }
                }
                done.push_back(std::move(action));
                undone.clear();
            }
            ASSERT_NO_FATAL_FAILURE(ExpectSameAsWalk()) << "step " << step;
        }
        done.clear();
        undone.clear();
        Open(false, name);
        ASSERT_NO_FATAL_FAILURE(ExpectSameAsWalk());
    }
}

TEST_F(V3CompteBlockIndex, PositionBelowOneGivesTheFirstOperation) {
    Open(true);
    Operation op;
    int32_t id = 0;
    EXPECT_FALSE(compte->GetNthOperation(0, &op, &id)) << "no operation at all";
    for (double montant : {10.0, 20.0}) {
        op = Operation();
        op.montant = montant;
        compte->AddOperation(op, &id, false);
    }
    for (int32_t n : {0, -1, INT_MIN}) {
        SCOPED_TRACE(n);
        Operation found;
        int32_t foundId = 0;
        ASSERT_TRUE(compte->GetNthOperation(n, &found, &foundId));
        EXPECT_EQ(double(found.montant), 10.0);
        EXPECT_EQ(foundId, kVUV3CompteHeaderSize);
    }
}

} // namespace
