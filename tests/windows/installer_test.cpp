// The installer and the uninstaller under Wine, silently, as a person or a
// script runs them: just for me and for everyone; started again over an
// install; into a folder that holds someone else's files. What the installer
// wrote is the zip's folder and the uninstaller, a Start-menu shortcut and
// an uninstall entry; what the uninstaller takes away is exactly that.

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "harness/program_test.h"
#include "wine_prefix.h"

namespace quorvane::e2e {
namespace {

namespace fs = std::filesystem;

constexpr auto wineLimit = WinePrefix::limit;
const std::string entryKey = R"(Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvane)";

std::string userName() {
  const passwd* user = getpwuid(getuid());
  return user != nullptr ? user->pw_name : "root";
}

// Where each kind of install puts its three things.
struct InstallMode {
  const char* name;
  const char* option;  // on the installer's command line
  fs::path folder;     // below C:
  fs::path shortcut;   // below C:
  const char* root;    // of the uninstall entry
  const char* otherRoot;
};

std::vector<InstallMode> installModes() {
  const fs::path user = fs::path("users") / userName();
  const fs::path programs = fs::path("Microsoft") / "Windows" / "Start Menu" / "Programs";
  return {
      {"JustForMe", "/CurrentUser", user / "AppData" / "Local" / "Programs" / "Quorvane",
       user / "AppData" / "Roaming" / programs / "Quorvane.lnk", "HKCU", "HKLM"},
      {"ForEveryone", "/AllUsers", fs::path("Program Files") / "Quorvane",
       fs::path("ProgramData") / programs / "Quorvane.lnk", "HKLM", "HKCU"},
  };
}

// The files and folders below `top`, as paths relative to it.
std::set<std::string> treeOf(const fs::path& top, const std::vector<fs::path>& leaveOut = {}) {
  std::set<std::string> tree;
  if (!fs::exists(top)) {
    return tree;
  }
  for (auto it = fs::recursive_directory_iterator(top); it != fs::recursive_directory_iterator();
       ++it) {
    const fs::path relative = fs::relative(it->path(), top);
    if (std::find(leaveOut.begin(), leaveOut.end(), relative) != leaveOut.end()) {
      it.disable_recursion_pending();
      continue;
    }
    tree.insert(relative.string() + (it->is_directory() ? "/" : ""));
  }
  return tree;
}

std::set<std::string> difference(const std::set<std::string>& a, const std::set<std::string>& b) {
  std::set<std::string> only;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(only, only.end()));
  return only;
}

std::string joined(const std::set<std::string>& names) {
  std::string text;
  for (const auto& name : names) {
    text += "\n  " + name;
  }
  return text.empty() ? " (none)" : text;
}

// The files of the zip's folder, as paths relative to it: what the
// installer ships.
std::set<std::string> shippedTree() {
  CaptureFile listing;
  SpawnOptions options;
  options.stdoutFd = listing.fd();
  ChildProcess unzip({"unzip", "-Z1", QUORVANE_WINDOWS_ZIP}, options);
  const auto status = unzip.waitUntil(deadlineIn(wineLimit));
  if (!status || !status->isSuccess()) {
    throw std::runtime_error("unzip -Z1 failed");
  }
  std::set<std::string> tree;
  std::istringstream lines(listing.text());
  const std::string top = std::string(QUORVANE_WINDOWS_FOLDER) + "/";
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(top, 0) == 0 && line.size() > top.size()) {
      tree.insert(line.substr(top.size()));
    }
  }
  return tree;
}

// One value of a registry key, as `reg query` prints it; nullopt if the key
// or the value is not there.
std::optional<std::string> registryValue(const std::string& key, const std::string& name) {
  std::string output;
  if (!WinePrefix::runWine({"reg", "query", key, "/v", name}, &output).isSuccess()) {
    return std::nullopt;
  }
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    std::istringstream words(line);
    std::string first;
    std::string type;
    words >> first >> type;
    if (first == name && type.rfind("REG_", 0) == 0) {
      std::string value;
      std::getline(words >> std::ws, value);
      return value;
    }
  }
  return std::nullopt;
}

bool hasKey(const std::string& key) {
  return WinePrefix::runWine({"reg", "query", key}).isSuccess();
}

// The target of a shell link (.lnk) file: the local base path of its link
// information, which Windows resolves when the shortcut is opened.
std::string shortcutTarget(const fs::path& link) {
  std::ifstream in(link, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto u16 = [&](std::size_t at) {
    return at + 2 <= bytes.size() ? std::size_t(std::uint8_t(bytes[at])) |
                                        std::size_t(std::uint8_t(bytes[at + 1])) << 8
                                  : std::size_t{0};
  };
  const auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
  if (bytes.size() < 0x4C || u32(0) != 0x4C) {
    return {};
  }
  const std::size_t flags = u32(0x14);
  std::size_t at = 0x4C;
  if (flags & 0x1) {  // HasLinkTargetIDList
    at += 2 + u16(at);
  }
  if (!(flags & 0x2)) {  // HasLinkInfo
    return {};
  }
  const std::size_t base = at + u32(at + 16);  // LocalBasePathOffset
  if (base >= bytes.size()) {
    return {};
  }
  return std::string(bytes.c_str() + base);
}

// Runs a command line as the uninstall entry holds it: a quoted program,
// then its arguments.
ExitStatus runCommandLine(const std::string& commandLine) {
  if (commandLine.size() < 2 || commandLine.front() != '"') {
    throw std::runtime_error("not a quoted program: " + commandLine);
  }
  const std::size_t close = commandLine.find('"', 1);
  std::vector<std::string> arguments{commandLine.substr(1, close - 1)};
  std::istringstream rest(commandLine.substr(close + 1));
  for (std::string word; rest >> word;) {
    arguments.push_back(word);
  }
  return WinePrefix::runWine(arguments);
}

// The installer run to its end, and then every process it started.
void install(const std::vector<std::string>& options) {
  std::vector<std::string> command{QUORVANE_WINDOWS_INSTALLER, "/S"};
  command.insert(command.end(), options.begin(), options.end());
  const ExitStatus status = WinePrefix::runWine(command);
  WinePrefix::runWineServer("-w");
  ASSERT_TRUE(status.isSuccess()) << "the installer: " << status.describe();
}

// The uninstaller copies itself away and runs from there, so its end is
// waited for through the prefix's server.
void uninstall(const std::string& commandLine) {
  const ExitStatus status = runCommandLine(commandLine);
  WinePrefix::runWineServer("-w");
  ASSERT_TRUE(status.isSuccess()) << commandLine << ": " << status.describe();
}

// The installed program, started from the shortcut's target, shows a frame
// exactly and ends on a close request.
void expectProgramRuns(const std::string& windowsProgram) {
  const char* display = std::getenv("DISPLAY");
  ASSERT_NE(display, nullptr);
  XConnection x(display);
  ProgramScreen screen(x);
  std::vector<std::string> session = WinePrefix::environment();
  session.push_back("QUORVANE_WINE_PROGRAM=" + windowsProgram);
  RunningProgram installed(QUORVANE_WINE_RUN, session);
  screen.findWindow(installed.process(), deadlineIn(wineLimit));
  EXPECT_TRUE(screen.nextEntry(std::nullopt, deadlineIn(wineLimit)).has_value())
      << "the installed program showed no frame exactly";
  screen.requestClose();
  const auto status = installed.process().waitUntil(deadlineIn(endLimit));
  EXPECT_TRUE(status && status->isSuccess());
  WinePrefix::runWineServer("-w");
}

// What stays of C: between an install and its removal: Wine's own folder and
// the folders for temporary files (where the uninstaller runs from a copy of
// itself) are left out.
std::set<std::string> driveTree() {
  const fs::path user = fs::path("users") / userName();
  return treeOf(WinePrefix::drive(),
                {"windows", user / "Temp", user / "AppData" / "Local" / "Temp"});
}

// The lines of the registry that name the program, with their keys: what
// the installer may have written anywhere in it. Wine's own bookkeeping
// (under Software\Wine) is left out. Read once the prefix's server has
// written the registry out.
std::set<std::string> registryMentions() {
  std::set<std::string> mentions;
  for (const char* file : {"system.reg", "user.reg"}) {
    std::ifstream in(WinePrefix::path() / file);
    std::string key;
    for (std::string line; std::getline(in, line);) {
      if (line.starts_with("[")) {
        key = line.substr(0, line.find(']') + 1);
        line = key;  // the key's own name, without the time written after it
      }
      std::string lower = line;
      std::transform(lower.begin(), lower.end(), lower.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      if (lower.find("quorvane") != std::string::npos && !key.starts_with(R"([Software\\Wine)")) {
        mentions.insert(std::string(file) + " " + (key == line ? key : key + " " + line));
      }
    }
  }
  return mentions;
}

class InstallerTest : public ::testing::TestWithParam<InstallMode> {};

void PrintTo(const InstallMode& mode, std::ostream* out) { *out << mode.name; }

// Installed twice over itself (as an update is) and removed once: the
// folder holds exactly the zip's files and the uninstaller, the shortcut
// starts the program, the entry says where and how big; after the removal
// C: and the registry are as they were.
TEST_P(InstallerTest, InstallsTwiceRunsFromItsShortcutAndIsRemovedLeavingNothing) {
  const InstallMode& mode = GetParam();
  const fs::path folder = WinePrefix::drive() / mode.folder;
  const fs::path shortcut = WinePrefix::drive() / mode.shortcut;
  const std::string entry = std::string(mode.root) + "\\" + entryKey;
  const std::string otherEntry = std::string(mode.otherRoot) + "\\" + entryKey;
  const std::set<std::string> before = driveTree();
  const std::set<std::string> registryBefore = registryMentions();

  ASSERT_NO_FATAL_FAILURE(install({mode.option}));
  ASSERT_NO_FATAL_FAILURE(install({mode.option}));

  std::set<std::string> expected = shippedTree();
  expected.insert("uninstall.exe");
  const std::set<std::string> installed = treeOf(folder);
  EXPECT_EQ(installed, expected) << "not shipped:" << joined(difference(installed, expected))
                                 << "\nmissing:" << joined(difference(expected, installed));
  // Besides the folder, only the shortcut, and the folder for one person's
  // programs where Windows has not made it yet.
  const std::string inFolder = mode.folder.string() + "/";
  const std::string programsFolder = mode.folder.parent_path().string() + "/";
  for (const auto& path : difference(driveTree(), before)) {
    EXPECT_TRUE(path.rfind(inFolder, 0) == 0 || path == mode.shortcut.string() ||
                path == programsFolder)
        << "written outside the program folder: " << path;
  }

  ASSERT_TRUE(fs::exists(shortcut)) << shortcut;
  const std::string target = shortcutTarget(shortcut);
  EXPECT_EQ(WinePrefix::linuxPath(target), folder / "quorvane.exe") << target;
  EXPECT_EQ(registryValue(entry, "InstallLocation"), WinePrefix::windowsPath(folder));
  EXPECT_EQ(registryValue(entry, "DisplayName"), "Quorvane");
  EXPECT_FALSE(hasKey(otherEntry)) << "an entry under " << mode.otherRoot << " as well";
  for (const InstallMode& other : installModes()) {
    if (other.folder != mode.folder) {
      EXPECT_FALSE(fs::exists(WinePrefix::drive() / other.folder)) << "installed there as well";
      EXPECT_FALSE(fs::exists(WinePrefix::drive() / other.shortcut)) << "a shortcut there as well";
    }
  }

  // The installed-programs list shows the size in KiB: what is in the folder.
  std::uintmax_t kib = 0;
  for (const auto& file : fs::recursive_directory_iterator(folder)) {
    if (file.is_regular_file()) {
      kib += (file.file_size() + 1023) / 1024;
    }
  }
  const auto size = registryValue(entry, "EstimatedSize");
  ASSERT_TRUE(size.has_value()) << "no EstimatedSize";
  const std::uintmax_t estimated = std::stoul(*size, nullptr, 0);
  EXPECT_LE(estimated, kib) << "KiB, beside " << kib << " in the folder";
  EXPECT_GE(estimated + 1, kib) << "KiB, beside " << kib << " in the folder";

  ASSERT_NO_FATAL_FAILURE(expectProgramRuns(target));

  const auto quiet = registryValue(entry, "QuietUninstallString");
  ASSERT_TRUE(quiet.has_value()) << "no QuietUninstallString";
  ASSERT_NO_FATAL_FAILURE(uninstall(*quiet));
  const std::set<std::string> after = driveTree();
  // Windows' folder for one person's programs may stay, empty, as Windows
  // itself makes it.
  std::set<std::string> left = difference(after, before);
  left.erase(programsFolder);
  EXPECT_TRUE(left.empty()) << "left on C:" << joined(left);
  EXPECT_TRUE(difference(before, after).empty())
      << "gone from C:" << joined(difference(before, after));
  EXPECT_FALSE(fs::exists(shortcut)) << "left: " << shortcut;
  EXPECT_FALSE(hasKey(entry)) << "the uninstall entry is left";
  EXPECT_EQ(registryMentions(), registryBefore) << "the registry names the program still";
}

INSTANTIATE_TEST_SUITE_P(Modes, InstallerTest, ::testing::ValuesIn(installModes()),
                         [](const auto& mode) { return std::string(mode.param.name); });

void writeFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder of the user's, holding a note and another program, chosen with
// /D: the program goes into a Quorvane folder inside it, and its removal
// takes only what the installer wrote, even a folder of the install's where
// the user put a file of their own.
TEST(InstallerFolderTest, SomeoneElsesFilesInTheChosenFolderAndInTheInstallSurviveTheRemoval) {
  const fs::path tools = WinePrefix::drive() / "users" / "Public" / "Tools";
  const std::map<fs::path, std::string> theirs = {
      {tools / "notes.txt", "my notes\n"},
      {tools / "other-app" / "run.exe", "another program\n"},
  };
  for (const auto& [path, text] : theirs) {
    writeFile(path, text);
  }
  ASSERT_NO_FATAL_FAILURE(install({"/AllUsers", "/D=" + WinePrefix::windowsPath(tools)}));

  const fs::path folder = tools / "Quorvane";
  EXPECT_TRUE(fs::exists(folder / "quorvane.exe")) << "not installed into " << folder;
  EXPECT_FALSE(fs::exists(tools / "quorvane.exe")) << "installed among the folder's own files";
  const std::string entry = std::string("HKLM\\") + entryKey;
  EXPECT_EQ(registryValue(entry, "InstallLocation"), WinePrefix::windowsPath(folder));
  // The user's own file, put into a folder of the install afterwards.
  const fs::path own = folder / "licences" / "my-copy-of-the-terms.txt";
  writeFile(own, "kept\n");

  const auto uninstaller = registryValue(entry, "UninstallString");
  ASSERT_TRUE(uninstaller.has_value());
  ASSERT_NO_FATAL_FAILURE(uninstall(*uninstaller + " /S"));
  for (const auto& [path, text] : theirs) {
    EXPECT_EQ(readFile(path), text) << path;
  }
  EXPECT_EQ(readFile(own), "kept\n");
  const std::set<std::string> left = treeOf(folder);
  const std::set<std::string> expected = {"licences/", "licences/my-copy-of-the-terms.txt"};
  EXPECT_EQ(left, expected) << "left in " << folder << ":" << joined(left);
  EXPECT_FALSE(hasKey(entry)) << "the uninstall entry is left";
  fs::remove_all(tools);
}

// A folder that is not there yet, or is empty, is taken as it is, and goes
// again with the program. (No space in the names: a Linux argument with one
// reaches the installer in quotes, and NSIS reads /D= only without them.)
TEST(InstallerFolderTest, AFolderNotThereYetOrEmptyIsUsedAsItIs) {
  const fs::path notThere = WinePrefix::drive() / "users" / "Public" / "ValveViewer";
  const fs::path empty = WinePrefix::drive() / "users" / "Public" / "Empty";
  fs::create_directories(empty);
  for (const fs::path& folder : {notThere, empty}) {
    ASSERT_NO_FATAL_FAILURE(install({"/CurrentUser", "/D=" + WinePrefix::windowsPath(folder)}));
    EXPECT_TRUE(fs::exists(folder / "quorvane.exe")) << "not installed into " << folder;
    EXPECT_FALSE(fs::exists(folder / "Quorvane")) << folder;
    const std::string entry = std::string("HKCU\\") + entryKey;
    EXPECT_EQ(registryValue(entry, "InstallLocation"), WinePrefix::windowsPath(folder));
    const auto quiet = registryValue(entry, "QuietUninstallString");
    ASSERT_TRUE(quiet.has_value());
    ASSERT_NO_FATAL_FAILURE(uninstall(*quiet));
    EXPECT_FALSE(fs::exists(folder)) << "left: " << folder;
  }
}

}  // namespace
}  // namespace quorvane::e2e

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new quorvane::e2e::WinePrefix);
  return RUN_ALL_TESTS();
}
