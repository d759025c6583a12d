#include "wine_prefix.h"

#include <cstdlib>

namespace quorvane::e2e {

namespace fs = std::filesystem;

fs::path WinePrefix::linuxPath(const std::string& windowsPath) {
  std::string rest = windowsPath;
  if (rest.size() < 3 || (rest.compare(0, 3, "C:\\") != 0 && rest.compare(0, 3, "c:\\") != 0)) {
    throw std::runtime_error("not a path on C: " + windowsPath);
  }
  rest.erase(0, 3);
  for (char& c : rest) {
    if (c == '\\') {
      c = '/';
    }
  }
  return drive() / rest;
}

std::string WinePrefix::windowsPath(const fs::path& linuxPath) {
  const fs::path relative = fs::relative(linuxPath, drive());
  std::string windows = "C:\\" + relative.string();
  for (char& c : windows) {
    if (c == '/') {
      c = '\\';
    }
  }
  return windows;
}

void WinePrefix::SetUp() {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under quorvane_run_under_x";
  char pattern[] = "/tmp/quorvane-wine-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  path_ = fs::path(pattern) / "prefix";
  const ExitStatus made = runWine({"wineboot", "-i"});
  ASSERT_TRUE(made.isSuccess()) << "wineboot -i: " << made.describe();
  runWineServer("-w");
}

void WinePrefix::TearDown() {
  runWineServer("-k");
  fs::remove_all(scratch());
}

std::vector<std::string> WinePrefix::environment() {
  return {"WINEPREFIX=" + path_.string(), std::string("DISPLAY=") + std::getenv("DISPLAY")};
}

namespace {

ExitStatus runToEnd(const std::vector<std::string>& argv, std::string* output) {
  SpawnOptions options;
  options.environment = WinePrefix::environment();
  options.environment.push_back("WINEDEBUG=-all");
  CaptureFile captured;
  if (output != nullptr) {
    options.stdoutFd = captured.fd();
  }
  ChildProcess child(argv, options);
  auto status = child.waitUntil(deadlineIn(WinePrefix::limit));
  if (!status) {
    status = child.stop();
  }
  if (output != nullptr) {
    *output = captured.text();
  }
  return *status;
}

}  // namespace

ExitStatus WinePrefix::runWine(std::vector<std::string> arguments, std::string* output) {
  arguments.insert(arguments.begin(), QUORVANE_WINE_RUN);
  return runToEnd(arguments, output);
}

ExitStatus WinePrefix::runWineServer(const std::string& option) {
  return runToEnd({"/usr/lib/wine/wineserver", option}, nullptr);
}

}  // namespace quorvane::e2e
