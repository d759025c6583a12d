// A crash while Qt starts its platform, inside QApplication's construction:
// what the crash itself writes to the error output (a failing library's own
// line, the sanitizer's report) shows, in its order, and the program ends by
// the fault, not with a clean status or the line for a missing display.

#include <gtest/gtest.h>

#include <signal.h>

#include "harness/program_test.h"

namespace quorvane::e2e {
namespace {

TEST(StartCrashTest, ACrashInsideThePlatformsStartIsReportedOnTheErrorOutput) {
  RunningProgram program(
      QUORVANE_PROGRAM,
      {"QT_QPA_PLATFORM=crashing", "QT_QPA_PLATFORM_PLUGIN_PATH=" QUORVANE_CRASHING_PLATFORM_DIR},
      RunningProgram::Priority::normal);
  const auto status = program.process().waitUntil(deadlineIn(endLimit));
  ASSERT_TRUE(status.has_value()) << "the program did not end";
  const std::string said = program.errorOutput();
  const std::size_t own = said.find("crashing platform: starting, and faulting now\n");
  EXPECT_NE(own, std::string::npos) << "the failing library's line is missing:\n" << said;
  EXPECT_EQ(said.find("quorvane: "), std::string::npos) << said;
#ifdef QUORVANE_SANITIZED
  // The sanitizer's report, after the library's line, and its end (an abort
  // under the test preset's abort_on_error=1, else its own failure status).
  const std::size_t report = said.find("ERROR: AddressSanitizer: SEGV");
  EXPECT_NE(report, std::string::npos) << "no sanitizer report:\n" << said;
  EXPECT_LT(own, report) << said;
  EXPECT_NE(said.find("QApplicationPrivate::init", report), std::string::npos)
      << "the fault was not inside QApplication's construction:\n"
      << said;
  EXPECT_FALSE(status->isSuccess()) << status->describe();
#else
  EXPECT_FALSE(status->exited) << status->describe() << "\n" << said;
  EXPECT_EQ(status->signal, SIGSEGV) << status->describe();
#endif
}

}  // namespace
}  // namespace quorvane::e2e
