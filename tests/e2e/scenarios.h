#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <sys/types.h>

#include "harness/child_process.h"
#include "harness/program_screen.h"
#include "harness/xtest_input.h"

namespace quorvane::e2e {

// The window, key and mouse cases that hold however the program was
// started: on an X server under each window manager, on each Wayland
// compositor, under Wine. Each way of starting has its fixture, derived from
// ScenarioTest (scenario_test.h), whose SetUp starts the program and leaves
// it animating, with the keyboard focus, its picture watched by `screen_`
// (the box interior located) and `input_` reaching it; its suite runs the
// table's scenarios through it:
//
//   class MyStart : public ScenarioTest, public ::testing::WithParamInterface<Scenario> {
//     void SetUp() override { ...start the program... }
//   };
//   TEST_P(MyStart, Scenario) { run(GetParam()); }
//   INSTANTIATE_TEST_SUITE_P(, MyStart, ::testing::ValuesIn(scenarios()),
//                            [](const auto& test) { return scenarioName(test); });
//
// On an X server of the test binary's own under a window manager (what
// quorvane_run_under_x gives), ProgramTest's SetUp is that start already:
// NativeScenarioTest.

// The keysyms that give the command characters on one part of the keyboard.
struct CommandKeys {
  const char* where;
  const char* stop;         // "*"
  const char* stepForward;  // "."
  const char* stepBack;     // "/"
  const char* runBackward;  // "-"
  const char* runForward;   // "+"
};
inline constexpr CommandKeys mainKeys{"MainKeys", "asterisk", "period", "slash", "minus", "plus"};
inline constexpr CommandKeys keypadKeys{"Keypad",    "KP_Multiply", "KP_Decimal",
                                        "KP_Divide", "KP_Subtract", "KP_Add"};

enum class ScenarioKind { window, keys, mouse };

// What a scenario drives: the program started, animating, with the
// keyboard focus, its picture watched by screen() with the box interior
// located, and input() reaching it.
class ScenarioDriver {
 public:
  virtual ~ScenarioDriver() = default;
  virtual XTestInput& input() = 0;
  virtual ProgramScreen& screen() = 0;
  virtual pid_t programPid() = 0;
  // Waits until the animation stands still and returns the entry it shows
  // (-1, and a failure, if it does not).
  virtual int settledEntry() = 0;
  // The first entry other than `from` to reach the screen (-1, and a
  // failure, if none comes).
  virtual int nextEntry(int from) = 0;
  // The program's end, waited for (a failure if it does not come).
  virtual ExitStatus waitForEnd() = 0;
  // Moves the pointer onto column `column`, row `row` of the box's interior.
  virtual void movePointerInBox(int column, int row) = 0;
  // After the program ended as the scenario asked: anything else that must
  // be gone by then (Wine's processes, say).
  virtual void expectNothingLeft() {}
};

struct Scenario {
  const char* name;
  ScenarioKind kind;
  void (*run)(ScenarioDriver& program, const CommandKeys& keys);
  CommandKeys keys = mainKeys;
};

// The scenarios of one kind, or all of them.
std::vector<Scenario> scenarios(std::optional<ScenarioKind> kind = std::nullopt);

// A scenario's name in a test's name: its own, and the keys where it has
// a case for each part of the keyboard.
std::string scenarioName(const Scenario& scenario);
void PrintTo(const Scenario& scenario, std::ostream* out);
// For INSTANTIATE_TEST_SUITE_P.
inline std::string scenarioName(const ::testing::TestParamInfo<Scenario>& info) {
  return scenarioName(info.param);
}

}  // namespace quorvane::e2e
