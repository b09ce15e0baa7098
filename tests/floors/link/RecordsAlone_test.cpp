// The records stand on core and the platform alone: this program links only those three
// libraries (tests/CMakeLists.txt) and opens record sets of an account's settings over a
// store, writes and reads them back. It fails to link when records or core reach up.
#include "records/VUVCompteDisplaySets.h"
#include "records/VUVModuleDisplayPrefs.h"
#include "tests/floors/link/TestQuestions.h"
#include "tests/support/MemoryResourceStorage.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const unsigned char* P(const char* text, unsigned char (&buffer)[256]) {
    buffer[0] = static_cast<unsigned char>(std::strlen(text));
    std::memcpy(buffer + 1, text, buffer[0]);
    return buffer;
}

} // namespace

TEST(RecordsAlone, RecordSetsOpenWriteAndReadBack) {
    MemoryResourceStorage store{CPMacPowerPCEncoding()};
    unsigned char name[256];
    {
        VUVWindowPosSet windows(store);
        VUVModuleDisplayPrefsSet modules(store);
        const int16_t frame[8] = {10, 20, 300, 400, 0, 0, 0, 1};
        windows.AddResource(1, P("Principale", name), frame, sizeof frame, nullptr);
        VUVModuleDisplayPrefs prefs;
        modules.AddResource(7, P("Liste", name), prefs, nullptr);
    }
    // A second opening of the same store finds what the first wrote.
    VUVWindowPosSet windows(store);
    ASSERT_EQ(windows.GetResourcesCount(), 1);
    int16_t back[8] = {};
    windows.GetResource(1, back, sizeof back);
    EXPECT_EQ(back[2], 300);
    EXPECT_EQ(back[7], 1);
    unsigned char read[256];
    windows.GetResourceName(1, read);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(read + 1), read[0]), "Principale");
    VUVModuleDisplayPrefsSet modules(store);
    EXPECT_TRUE(modules.ResourceExists(7));
    // Nothing here asked the user anything.
    EXPECT_TRUE(TestQuestionsAsked().empty());
}
