#include "tests/support/FakeGroupCompte.h"
#include "tests/support/MemoryUserPreferences.h"

#include <gtest/gtest.h>

TEST(UserPreferencesBuild, Compiles) {
    MemoryUserPreferences group;
    EXPECT_EQ(group.GetDecimals(), 2);
}
