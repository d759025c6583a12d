#pragma once

#include <gtest/gtest.h>

#include "harness/program_test.h"
#include "tests/e2e/scenarios.h"

namespace quorvane::e2e {

// A ProgramTest that the table's scenarios can drive; a way of starting the
// program derives from it and starts the program in its SetUp.
class ScenarioTest : public ProgramTest, public ScenarioDriver {
 public:
  void run(const Scenario& scenario) { scenario.run(*this, scenario.keys); }

  XTestInput& input() override { return *input_; }
  ProgramScreen& screen() override { return *screen_; }
  pid_t programPid() override { return program_->pid(); }
  int settledEntry() override { return ProgramTest::settledEntry(); }
  int nextEntry(int from) override { return ProgramTest::nextEntry(from); }
  ExitStatus waitForEnd() override { return ProgramTest::waitForEnd(); }
  void movePointerInBox(int column, int row) override {
    input_->movePointerTo(screen_->pointInBox(column, row));
  }
};

// The program started in the X session the test binary runs in, as
// ProgramTest starts it.
class NativeScenarioTest : public ScenarioTest, public ::testing::WithParamInterface<Scenario> {};

}  // namespace quorvane::e2e
