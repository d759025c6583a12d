// A test run keeps out of the user's own home: the session under each
// window manager (with the settings daemon xfwm4 has the session bus start)
// and the viewer started in it, which runs until its window shows a frame,
// get a scratch home and XDG folders of their own; when the run ends,
// nothing of it is left running and the scratch home is gone.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "harness/child_process.h"

namespace quorvane::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Every entry below `folder` with its size and time of change.
std::map<std::string, std::string> contentsOf(const fs::path& folder) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const auto changed = entry.last_write_time().time_since_epoch().count();
    const auto size = entry.is_regular_file() ? entry.file_size() : 0;
    contents[entry.path().string()] = std::to_string(size) + " " + std::to_string(changed);
  }
  return contents;
}

// The names of the processes running with `home` as their HOME.
std::vector<std::string> processesWithHome(const std::string& home) {
  std::vector<std::string> found;
  for (const auto& process : fs::directory_iterator("/proc")) {
    std::ifstream environ(process.path() / "environ", std::ios::binary);
    for (std::string variable; std::getline(environ, variable, '\0');) {
      if (variable == "HOME=" + home) {
        std::string name;
        std::ifstream(process.path() / "comm") >> name;
        found.push_back(process.path().filename().string() + " " + name);
        break;
      }
    }
  }
  return found;
}

class PrivateHomeTest : public ::testing::TestWithParam<std::string> {};

TEST_P(PrivateHomeTest, ARunUnderTheWindowManagerLeavesTheUsersHomeAsItWas) {
  // The user's home as the run finds it, with the XDG folders set the way
  // a desktop sets them, and something in it already.
  TemporaryDirectory userHome("quorvane-user-home-");
  const std::string home = userHome.path();
  fs::create_directories(home + "/.config/xfce4");
  std::ofstream(home + "/.config/xfce4/mine") << "the user's own\n";
  TemporaryDirectory report("quorvane-home-report-");
  const std::string homeSeen = report.path() + "/home";
  const auto before = contentsOf(home);

  CaptureFile output;
  SpawnOptions options;
  options.environment = {"HOME=" + home,
                         "XDG_CONFIG_HOME=" + home + "/.config",
                         "XDG_CACHE_HOME=" + home + "/.cache",
                         "XDG_DATA_HOME=" + home + "/.local/share",
                         "XDG_STATE_HOME=" + home + "/.local/state",
                         "XDG_RUNTIME_DIR=" + home};
  options.stdoutFd = output.fd();
  options.stderrFd = output.fd();
  // The viewer runs in the session until its window shows a frame exactly,
  // then is ended.
  ChildProcess run({QUORVANE_RUN_UNDER_X, "--window-manager", GetParam(), "sh", "-c",
                    "echo \"$HOME\" > \"$1\" && exec \"$0\" \"$2\"", QUORVANE_FIRST_FRAME, homeSeen,
                    QUORVANE_PROGRAM},
                   options);
  const auto status = run.waitUntil(deadlineIn(300s));
  ASSERT_TRUE(status.has_value()) << "the run did not end";
  ASSERT_TRUE(status->isSuccess()) << status->describe() << ": " << output.text();

  EXPECT_EQ(contentsOf(home), before);
  std::string sessionHome;
  std::ifstream(homeSeen) >> sessionHome;
  ASSERT_FALSE(sessionHome.empty());
  EXPECT_NE(sessionHome, home);
  // Nothing of the session goes on running (to write into its home later).
  EXPECT_EQ(processesWithHome(sessionHome), std::vector<std::string>());
  EXPECT_FALSE(fs::exists(sessionHome)) << "the session's home was left behind";
}

INSTANTIATE_TEST_SUITE_P(, PrivateHomeTest,
                         ::testing::Values("icewm", "openbox", "xfwm4", "mutter"),
                         [](const auto& param) { return param.param; });

}  // namespace
}  // namespace quorvane::e2e
