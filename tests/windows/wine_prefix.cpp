/*
 * Keeps one throwaway Wine prefix per test binary and runs Wine commands in it. Set-up picks a
 * scratch folder under /tmp and stores the prefix's path in a static member, from which the path
 * conversions and the environment of each command are derived. Commands go through one helper that
 * bounds their time and can capture their output. Tear-down ends Wine, then deletes the scratch
 * folder and the server's folders.
 */
#include "wine_prefix.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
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
  // The path need not exist yet, so a test can name a folder that the installer is still to
  // create.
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
  // A writable array, because mkdtemp puts the name it chose in place of the X's.
  char pattern[] = "/tmp/quorvane-wine-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  // Set before the first command, since environment() reads it; wineboot then creates the folder
  // itself.
  path_ = fs::path(pattern) / "prefix";
  const ExitStatus made = runWine({"wineboot", "-i"});
  ASSERT_TRUE(made.isSuccess()) << "wineboot -i: " << made.describe();
  runWineServer("-w");
}

void WinePrefix::TearDown() {
  endServer();
  // Looked up before the removal: the folders' names come from a stat of the prefix, which fails
  // once it is gone.
  const std::vector<fs::path> serverFolders = serverFoldersOfThePrefix();
  fs::remove_all(scratch());
  // Wine's server keeps a folder for the prefix (its socket and lock, named
  // by the prefix folder's device and inode) in a folder of its own under
  // /tmp, and leaves both behind when it ends. The prefix is gone, so nothing
  // will use them again.
  for (const fs::path& folder : serverFolders) {
    // Errors are dropped here because the check below reports whatever is still there.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    if (folder.parent_path().filename().string().starts_with("wine-")) {
      fs::remove(folder.parent_path(), ignored);  // only if it is empty
    }
  }
  for (const fs::path& folder : serverFolders) {
    EXPECT_FALSE(fs::exists(folder)) << folder << ", Wine's server folder, is left behind";
  }
}

std::vector<fs::path> WinePrefix::serverFoldersOfThePrefix() {
  struct stat prefix = {};
  if (::stat(path_.c_str(), &prefix) != 0) {
    return {};
  }
  char name[64];
  // Lower-case hex without padding: device 0x801 and inode 0x2a give "server-801-2a".
  std::snprintf(name, sizeof name, "server-%llx-%llx",
                static_cast<unsigned long long>(prefix.st_dev),
                static_cast<unsigned long long>(prefix.st_ino));
  std::vector<fs::path> found;
  const std::string ownFolder = ".wine-" + std::to_string(::getuid());
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/tmp", error)) {
    const std::string folder = entry.path().filename().string();
    if ((folder.starts_with("wine-") || folder == ownFolder) &&
        fs::exists(entry.path() / name, error)) {
      found.push_back(entry.path() / name);
    }
  }
  return found;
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
  // Past the limit the program is stopped, and the status of that stop is what the caller gets.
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

void WinePrefix::endServer() {
  runWineServer("-k");
  runWineServer("-w");
}

}  // namespace quorvane::e2e
