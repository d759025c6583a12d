#pragma once

// A Wine prefix made fresh for one test binary (Debian's 64-bit wine64), and
// how the tests run Windows programs in it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "harness/child_process.h"

namespace quorvane::e2e {

class WinePrefix : public ::testing::Environment {
 public:
  // Wine starts its server and its services with the first program of a
  // prefix; the first start in a fresh prefix takes a while on a loaded machine.
  static constexpr auto limit = std::chrono::seconds(180);

  // The prefix, and the scratch folder it is in (for things put beside it).
  static const std::filesystem::path& path() { return path_; }
  static std::filesystem::path scratch() { return path_.parent_path(); }
  // C: as a Linux path; a Windows path "C:\a\b" as a Linux path.
  static std::filesystem::path drive() { return path_ / "drive_c"; }
  static std::filesystem::path linuxPath(const std::string& windowsPath);
  static std::string windowsPath(const std::filesystem::path& linuxPath);

  void SetUp() override;
  void TearDown() override;

  // WINEPREFIX and DISPLAY, for a program started by the test's own means.
  static std::vector<std::string> environment();
  // Runs a Windows program (or a Wine tool) to its end, through wine_run.sh;
  // with `output`, what it writes to standard output lands there.
  static ExitStatus runWine(std::vector<std::string> arguments, std::string* output = nullptr);
  // wineserver -w waits until every process of the prefix has ended (and the
  // registry is written out); -k ends them.
  static ExitStatus runWineServer(const std::string& option);
  // Ends every process of the prefix and waits until the server itself has
  // gone, so that the next Wine command starts a server of its own rather
  // than meeting the one still shutting down.
  static void endServer();

 private:
  // Wine's server folders for this prefix, wherever Wine put them under /tmp.
  static std::vector<std::filesystem::path> serverFoldersOfThePrefix();

  static inline std::filesystem::path path_;
};

}  // namespace quorvane::e2e
