// The application's loan calculator commands: the kept calculation shows its last
// values when opened again; a new loan starts from the defaults.
#include "tests/app/ContainerTestSupport.h"

#include "platform/testkit/PlatformScript.h"

namespace {

TEST_F(HeadlessContainerFixture, CalculatorKeepsItsLastValues) {
    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
    PlatformScriptRunner runner(*backend, PlatformScriptOptions());
    std::string error;
    // The loan's duration at (216, 132), its end at (240, 132); OK at (576, 334).
    ASSERT_TRUE(runner.Load(R"(
window "Emprunts et placements"
assert view "item2" hidden=1
assert view "item29" value="12"
click 240,132
key Delete
key Delete
type "5"
click 576,334
window "Emprunts et placements"
assert view "item29" value="5"
click 576,334
window "Emprunts et placements"
assert view "item29" value="12"
click 576,334
)",
                            error))
        << error;
    bool first = false, again = false, fresh = false;
    EXPECT_TRUE(runner.Run([&] {
        first = app->DoCommand(1026);
        again = app->DoCommand(1026);
        fresh = app->DoCommand(1032);
    })) << (runner.Failures().empty() ? "" : runner.Failures().front());
    EXPECT_TRUE(first && again && fresh);
}

} // namespace
