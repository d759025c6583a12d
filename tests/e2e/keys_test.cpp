// The keyboard commands on a real X server, with real key events: stop,
// single steps, runs in both directions, the lift setting and ESC, from the
// main keys and from the numeric keypad alike: the key scenarios of the
// table every way of starting the program runs.

#include <gtest/gtest.h>

#include "tests/e2e/scenario_test.h"

namespace quorvane::e2e {
namespace {

using KeysTest = NativeScenarioTest;

TEST_P(KeysTest, Scenario) { run(GetParam()); }

INSTANTIATE_TEST_SUITE_P(, KeysTest, ::testing::ValuesIn(scenarios(ScenarioKind::keys)),
                         [](const auto& test) { return scenarioName(test); });

}  // namespace
}  // namespace quorvane::e2e
