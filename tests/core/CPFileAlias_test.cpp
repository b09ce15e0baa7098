#include "core/CPException.h"
#include "core/CPFileAlias.h"
#include "platform/Aliases.h"
#include "platform/UserInteraction.h"
#include "tests/support/MemoryResourceStorage.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

std::string NameOf(const FSSpec& spec) {
    return std::string(reinterpret_cast<const char*>(spec.name + 1), spec.name[0]);
}

struct AliasFixture : ::testing::Test {
    AliasFixture() {
        std::filesystem::create_directories(temp.Path("docs/pieces"));
        document = temp.Spec("docs/compte");
        target = temp.Spec("docs/pieces/releve.txt");
        PlatformCreate(document, CPFourCC("VuvP"), CPFourCC("CPT3"));
        PlatformCreate(target, CPFourCC("ttxt"), CPFourCC("TEXT"));
    }
    CPAliasResource Record(short id) {
        CPAliasResourceSet set(store);
        CPAliasResource r;
        set.GetResource(id, &r);
        return r;
    }
    TempFolder temp;
    MemoryResourceStorage store{CPMacPowerPCEncoding()};
    FSSpec document, target;
};

} // namespace

TEST_F(AliasFixture, RecordLayoutUnderTheBigEndianEncoding) {
    short id = 0;
    ASSERT_TRUE(CPMakeAliasResource(&document, target, store, &id));
    const std::string bytes = store.Bytes(kCPAliasResourceType, id);
    ASSERT_EQ(bytes.size(), 82u);
    EXPECT_EQ(bytes.substr(6, 12), std::string("\x0A"
                                               "releve.txt",
                                               11) +
                                       '\0');
    // Four-char codes keep the byte order they have in memory.
    uint32_t creator = 0, type = 0;
    std::memcpy(&creator, bytes.data() + 70, 4);
    std::memcpy(&type, bytes.data() + 74, 4);
    EXPECT_EQ(creator, CPFourCC("ttxt"));
    EXPECT_EQ(type, CPFourCC("TEXT"));
    EXPECT_EQ(uint8_t(bytes[78]), 1);
    const CPAliasResource r = Record(id);
    EXPECT_EQ(uint8_t(bytes[80]) << 8 | uint8_t(bytes[81]), uint16_t(r.aliasID));
    int32_t dirID = 0;
    FSSpec folder;
    PlatformPathToSpec(temp.Path("docs/pieces"), &folder);
    PlatformGetFolderDirID(folder, &dirID);
    EXPECT_EQ(+r.fileSpec.parID, dirID);
    EXPECT_TRUE(CPAliasResourceIsPresent(store, id));

    // The record read back under the native encoding gives the same fields.
    for (CPDataEncoding encoding :
         {CPDataEncoding(CPMacPowerPCEncoding()), CPDataEncoding(CPWindowsEncoding())}) {
        CPAliasResource copy = r;
        copy.Encode(encoding);
        copy.Decode(encoding);
        EXPECT_EQ(std::memcmp(&copy, &r, sizeof r), 0);
    }
}

TEST_F(AliasFixture, FindsTheFileAfterItMovedWithTheDocumentOrWasRenamed) {
    short id = 0;
    ASSERT_TRUE(CPMakeAliasResource(&document, target, store, &id));

    // The whole folder moves: the path relative to the document finds it.
    std::filesystem::rename(temp.Path("docs"), temp.Path("moved"));
    document = temp.Spec("moved/compte");
    FSSpec found;
    ASSERT_TRUE(CPResolveAliasResource(store, id, true, nullptr, nullptr, 0, &document, &found));
    EXPECT_EQ(PlatformSpecPath(found), temp.Path("moved/pieces/releve.txt"));

    // Renamed in its folder: found by its identity; the record follows.
    ASSERT_EQ(PlatformRename(found, (const unsigned char*)"\x0Areleve.old"), kNoErr);
    ASSERT_TRUE(CPResolveAliasResource(store, id, true, nullptr, nullptr, 0, &document, &found));
    EXPECT_EQ(NameOf(found), "releve.old");
    EXPECT_EQ(std::string((const char*)Record(id).fileSpec.name + 1, Record(id).fileSpec.name[0]),
              "releve.old");
    EXPECT_EQ(+Record(id).fileType, CPFourCC("TEXT"));

    // Without asking, only the stored location counts, and nothing is written.
    std::filesystem::create_directories(temp.Path("ailleurs"));
    std::filesystem::rename(temp.Path("moved/pieces/releve.old"), temp.Path("ailleurs/releve.old"));
    const int writes = store.writes;
    EXPECT_FALSE(CPResolveAliasResource(store, id, false, nullptr, nullptr, 0, &document, &found));
    EXPECT_EQ(store.writes, writes);
}

TEST_F(AliasFixture, WithoutAliasDataTheStoredLocationAndThenTheUserDecide) {
    const FSSpec beside = temp.Spec("docs/notes.txt");
    PlatformCreate(beside, 0, CPFourCC("TEXT"));
    ASSERT_TRUE(CPMakeAliasResourceWithID(&document, beside, store, 5));
    const short aliasID = Record(5).aliasID;
    {
        CPResourceSet aliases(store, kCPAliasDataType, kCPVariableResourceSize);
        aliases.RemoveResource(aliasID); // removed by hand
    }
    FSSpec found;
    ASSERT_TRUE(CPResolveAliasResource(store, 5, true, nullptr, nullptr, 0, &document, &found));
    EXPECT_EQ(PlatformSpecPath(found), temp.Path("docs/notes.txt"));

    // Gone from there: the user chooses it, and it gets new alias data under the old id.
    std::filesystem::rename(temp.Path("docs/notes.txt"), temp.Path("docs/pieces/notes.txt"));
    PlatformScriptedInteraction ui;
    PlatformScopedUI scope(ui);
    ui.chooseFileAnswers = {std::nullopt, temp.Spec("docs/pieces/notes.txt")};
    EXPECT_FALSE(CPResolveAliasResource(store, 5, true, (const unsigned char*)"\x04O\x97 ?", nullptr, 0,
                                        &document, &found));
    ASSERT_TRUE(CPResolveAliasResource(store, 5, true, (const unsigned char*)"\x04O\x97 ?", nullptr, 0,
                                       &document, &found));
    EXPECT_EQ(+Record(5).aliasID, aliasID);
    EXPECT_EQ(+Record(5).hasAlias, 1);
    EXPECT_FALSE(store.Bytes(kCPAliasDataType, aliasID).empty());
}

// Whatever a resolution asking nothing answers is among the places worked out from the
// records alone, which is what lets a caller skip resolving an alias that cannot lead to
// the files it knows.
TEST_F(AliasFixture, AResolutionAskingNothingAnswersOneOfTheAliasPlaces) {
    short id = 0;
    ASSERT_TRUE(CPMakeAliasResource(&document, target, store, &id));
    const short bare = 7;
    ASSERT_TRUE(CPMakeAliasResourceWithID(&document, temp.Spec("docs/compte"), store, bare));
    {
        CPResourceSet aliases(store, kCPAliasDataType, kCPVariableResourceSize);
        aliases.RemoveResource(Record(bare).aliasID); // only the stored location is left
    }
    const auto resolvesAmongPlaces = [&](short alias, const FSSpec& from) {
        std::vector<FSSpec> places;
        EXPECT_TRUE(CPAliasResourcePlaces(store, alias, &from, &places));
        FSSpec found;
        if (!CPResolveAliasResource(store, alias, false, nullptr, nullptr, 0, &from, &found)) return false;
        bool among = false;
        for (const FSSpec& place : places) among = among || PlatformEqualSpecs(place, found);
        EXPECT_TRUE(among) << PlatformSpecPath(found);
        return true;
    };
    EXPECT_TRUE(resolvesAmongPlaces(id, document));
    EXPECT_TRUE(resolvesAmongPlaces(bare, document));
    // The document's folder copied: the copy keeps to the files beside it.
    std::filesystem::copy(temp.Path("docs"), temp.Path("copie"), std::filesystem::copy_options::recursive);
    EXPECT_TRUE(resolvesAmongPlaces(id, temp.Spec("copie/compte")));
    // Moved away whole: found at the relative path.
    std::filesystem::rename(temp.Path("docs"), temp.Path("moved"));
    EXPECT_TRUE(resolvesAmongPlaces(id, temp.Spec("moved/compte")));
    // Nowhere to be found: no answer, and no places for an unknown alias.
    std::filesystem::remove_all(temp.Path("moved"));
    std::filesystem::remove_all(temp.Path("copie"));
    EXPECT_FALSE(resolvesAmongPlaces(id, temp.Spec("moved/compte")));
    std::vector<FSSpec> places{document};
    EXPECT_FALSE(CPAliasResourcePlaces(store, 99, &document, &places));
    EXPECT_TRUE(places.empty());
}

// The kept places are those worked out afresh after every change of what they come
// from: the alias updated to another file, another document's folder, the alias data
// gone, the alias gone.
TEST_F(AliasFixture, KeptPlacesFollowEveryChangeOfTheAlias) {
    short id = 0;
    ASSERT_TRUE(CPMakeAliasResource(&document, target, store, &id));
    CPAliasPlacesCache cache;
    const auto same = [&](const char* step, const FSSpec& from) {
        SCOPED_TRACE(step);
        std::vector<FSSpec> fresh;
        const std::vector<FSSpec>* kept = nullptr;
        const bool found = CPAliasResourcePlaces(store, id, &from, &fresh);
        ASSERT_EQ(cache.Places(store, id, &from, &kept), found);
        if (!found) return;
        ASSERT_EQ(kept->size(), fresh.size());
        for (size_t n = 0; n < fresh.size(); ++n)
            EXPECT_TRUE(PlatformEqualSpecs((*kept)[n], fresh[n])) << PlatformSpecPath((*kept)[n]);
    };
    same("made", document);
    same("asked again", document);
    PlatformCreate(temp.Spec("docs/autre.txt"), CPFourCC("ttxt"), CPFourCC("TEXT"));
    ASSERT_TRUE(CPUpdateAliasResource(store, id, &document, temp.Spec("docs/autre.txt")));
    same("updated to another file", document);
    same("another document", temp.Spec("ailleurs/compte"));
    {
        CPResourceSet aliases(store, kCPAliasDataType, kCPVariableResourceSize);
        aliases.RemoveResource(Record(id).aliasID);
    }
    same("alias data gone", temp.Spec("ailleurs/compte"));
    ASSERT_TRUE(CPDeleteAliasResource(store, id));
    same("alias gone", document);
}

TEST_F(AliasFixture, UpdateAndDelete) {
    EXPECT_FALSE(CPUpdateAliasResource(store, 9, &document, target));
    EXPECT_FALSE(CPDeleteAliasResource(store, 9));
    ASSERT_TRUE(CPMakeAliasResourceWithID(&document, target, store, 9));
    const FSSpec other = temp.Spec("docs/autre.txt");
    PlatformCreate(other, 0, CPFourCC("TEXT"));
    ASSERT_TRUE(CPUpdateAliasResource(store, 9, &document, other));
    FSSpec found;
    ASSERT_TRUE(CPResolveAliasResource(store, 9, true, nullptr, nullptr, 0, &document, &found));
    EXPECT_EQ(NameOf(found), "autre.txt");

    const short aliasID = Record(9).aliasID;
    ASSERT_TRUE(CPDeleteAliasResource(store, 9));
    EXPECT_FALSE(CPAliasResourceIsPresent(store, 9));
    EXPECT_TRUE(store.Bytes(kCPAliasDataType, aliasID).empty());

    // A record without alias data: only the file record goes.
    CPResourceSet aliases(store, kCPAliasDataType, kCPVariableResourceSize);
    aliases.WriteResource(1, (const unsigned char*)"\x01x", "keep", 4);
    CPAliasResourceSet set(store);
    CPAliasResource bare;
    bare.aliasID = 1;
    set.WriteResource(3, (const unsigned char*)"\x01y", bare);
    ASSERT_TRUE(CPDeleteAliasResource(store, 3));
    EXPECT_EQ(store.Bytes(kCPAliasDataType, 1), "keep");
}

TEST_F(AliasFixture, AFailedFileRecordLeavesNoStrayAliasData) {
    struct FailFileRecords : CPResourceStoragePatcher {
        using CPResourceStoragePatcher::CPResourceStoragePatcher;
        void AddResource(uint32_t session, short id, const CPDataEncoding& e, const unsigned char* name,
                         const void* data, uint32_t size, short* position) override {
            if (session == kCPAliasResourceType)
                throw CPException(kDskFulErr, kCPErrorStrings, kCPStorageErrorIndex);
            CPResourceStoragePatcher::AddResource(session, id, e, name, data, size, position);
        }
    } failing(store);
    EXPECT_THROW(CPMakeAliasResourceWithID(&document, target, failing, 4), CPException);
    EXPECT_EQ(store.GetResourcesCount(kCPAliasDataType), 0);
    EXPECT_EQ(store.GetResourcesCount(kCPAliasResourceType), 0);
}

TEST(PlatformAliases, DamagedAliasDataIsRefused) {
    TempFolder temp;
    temp.Write("f", "x");
    std::string data;
    ASSERT_EQ(PlatformNewAlias(nullptr, temp.Spec("f"), &data), kNoErr);
    PlatformAliasInfo info;
    ASSERT_TRUE(PlatformParseAlias(data, &info));
    FSSpec found;
    for (size_t cut = 0; cut < data.size(); ++cut)
        EXPECT_EQ(PlatformResolveAlias(nullptr, data.substr(0, cut), &found, nullptr), kParamErr) << cut;
    EXPECT_EQ(PlatformResolveAlias(nullptr, data + "z", &found, nullptr), kParamErr);
    std::string longer = data;
    longer[22] = char(0xFF); // absolute path length past the data
    EXPECT_FALSE(PlatformParseAlias(longer, &info));
}
