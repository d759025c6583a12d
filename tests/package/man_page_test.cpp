// The man page against the program: the exit statuses it lists are the ones
// the program gives when ESC ends it, when no display can be opened and when
// the display goes away, each with the line the program prints; and its
// ENVIRONMENT section lists the variables that choose and reach the display.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "harness/child_process.h"
#include "harness/program_screen.h"
#include "harness/program_test.h"
#include "harness/running_program.h"
#include "harness/x_connection.h"
#include "harness/x_server_session.h"
#include "harness/xtest_input.h"

namespace quorvane::e2e {
namespace {

// The page's sections by heading, each as its lines of roff source.
std::map<std::string, std::vector<std::string>> sectionsOf(const std::string& path) {
  std::ifstream page(path);
  EXPECT_TRUE(page) << path;
  std::map<std::string, std::vector<std::string>> sections;
  std::string line;
  std::string heading;
  while (std::getline(page, line)) {
    if (line.starts_with(".SH ")) {
      heading = line.substr(4);
    } else if (!heading.empty()) {
      sections[heading].push_back(line);
    }
  }
  return sections;
}

// Roff source as the reader sees its text: requests dropped, the font
// words of .B and .BR kept, escapes for the minus sign undone.
std::string plainText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    std::string words = line;
    if (line.starts_with(".B ") || line.starts_with(".BR ")) {
      words = line.substr(line.find(' ') + 1);
      std::erase(words, '"');
    } else if (line.starts_with('.')) {
      continue;
    }
    for (std::size_t i = 0; i < words.size(); ++i) {
      if (!(words[i] == '\\' && i + 1 < words.size() && words[i + 1] == '-')) {
        text += words[i];
      }
    }
    text += '\n';
  }
  return text;
}

// EXIT STATUS: each ".TP" item whose tag is a number, with its text.
std::map<int, std::string> documentedStatuses(const std::vector<std::string>& section) {
  std::map<int, std::string> statuses;
  for (std::size_t i = 0; i + 1 < section.size(); ++i) {
    if (section[i] != ".TP" || !section[i + 1].starts_with(".B ")) {
      continue;
    }
    const int status = std::stoi(section[i + 1].substr(3));
    std::vector<std::string> body;
    for (std::size_t j = i + 2; j < section.size() && section[j] != ".TP"; ++j) {
      body.push_back(section[j]);
    }
    statuses[status] = plainText(body);
  }
  return statuses;
}

// How one run of the program ended: its status and what it printed.
struct Outcome {
  std::string what;
  ExitStatus status;
  std::string errorOutput;
};

Outcome endedByEsc() {
  XServerSession session;
  XConnection x(session.displayName());
  XTestInput input(x);
  input.movePointerTo({1023, 767});
  ProgramScreen screen(x);
  RunningProgram program(QUORVANE_PROGRAM, session.environment(),
                         RunningProgram::Priority::belowWatcher);
  screen.findWindow(program.process(), deadlineIn(startLimit));
  EXPECT_TRUE(screen.waitForKeyboardFocus(deadlineIn(startLimit)));
  EXPECT_TRUE(screen.nextEntry(0, deadlineIn(startLimit)).has_value());
  input.tapKey("Escape");
  const auto status = program.process().waitUntil(deadlineIn(endLimit));
  EXPECT_TRUE(status.has_value()) << "ESC did not end the program";
  return {"ESC", status.value_or(ExitStatus{}), program.errorOutput()};
}

Outcome withNoDisplay(const TemporaryDirectory& runtimeDir) {
  RunningProgram program(QUORVANE_PROGRAM,
                         {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM",
                          "XDG_SESSION_TYPE", "XDG_RUNTIME_DIR=" + runtimeDir.path()});
  const auto status = program.process().waitUntil(deadlineIn(endLimit));
  EXPECT_TRUE(status.has_value()) << "the program did not end with no display";
  return {"no display", status.value_or(ExitStatus{}), program.errorOutput()};
}

Outcome withTheDisplayLost() {
  XServerSession session;
  const AnimatingProgram started = startAnimating(session);
  EXPECT_TRUE(started.animating) << "the animation did not run";
  RunningProgram* const program = started.program.get();
  session.killServer();
  const auto status = program->process().waitUntil(deadlineIn(endLimit));
  EXPECT_TRUE(status.has_value()) << "the program went on after its X server was gone";
  return {"display lost", status.value_or(ExitStatus{}), program->errorOutput()};
}

TEST(ManPageTest, ListsTheExitStatusesTheProgramGivesWithTheLinesItPrints) {
  const auto sections = sectionsOf(QUORVANE_MAN_PAGE);
  ASSERT_TRUE(sections.contains("EXIT STATUS")) << "the page has no EXIT STATUS";
  const std::map<int, std::string> documented = documentedStatuses(sections.at("EXIT STATUS"));

  TemporaryDirectory runtimeDir("quorvane-man-page-runtime-");
  const std::vector<Outcome> outcomes = {endedByEsc(), withNoDisplay(runtimeDir),
                                         withTheDisplayLost()};
  std::set<int> given;
  for (const Outcome& outcome : outcomes) {
    SCOPED_TRACE(outcome.what);
    ASSERT_TRUE(outcome.status.exited) << outcome.status.describe();
    given.insert(outcome.status.code);
    ASSERT_TRUE(documented.contains(outcome.status.code))
        << "status " << outcome.status.code << " is not on the page";
    const std::string& text = documented.at(outcome.status.code);
    if (outcome.status.code == 0) {
      EXPECT_TRUE(outcome.errorOutput.empty()) << outcome.errorOutput;
      EXPECT_NE(text.find("Esc"), std::string::npos) << text;
      continue;
    }
    // One line, and the page shows it: the no-display line as the program
    // printed it here, the lost display's up to where the X server's error
    // number follows.
    ASSERT_FALSE(outcome.errorOutput.empty());
    EXPECT_EQ(outcome.errorOutput.find('\n'), outcome.errorOutput.size() - 1)
        << outcome.errorOutput;
    std::string line = outcome.errorOutput.substr(0, outcome.errorOutput.size() - 1);
    if (outcome.what == "display lost") {
      line = line.substr(0, line.find(" ("));
    }
    EXPECT_NE(text.find(line), std::string::npos)
        << "the page's text for status " << outcome.status.code << " does not show \"" << line
        << "\":\n"
        << text;
  }
  // The page lists no status the program does not give.
  for (const auto& [status, text] : documented) {
    EXPECT_TRUE(given.contains(status)) << "status " << status << " on the page: " << text;
  }
}

TEST(ManPageTest, ItsEnvironmentSectionListsWhatChoosesAndReachesTheDisplay) {
  const auto sections = sectionsOf(QUORVANE_MAN_PAGE);
  ASSERT_TRUE(sections.contains("ENVIRONMENT")) << "the page has no ENVIRONMENT";
  // The tags of the section's items.
  std::set<std::string> listed;
  const std::vector<std::string>& section = sections.at("ENVIRONMENT");
  for (std::size_t i = 0; i + 1 < section.size(); ++i) {
    if (section[i] == ".TP") {
      std::istringstream tag(plainText({section[i + 1]}));
      for (std::string word; tag >> word;) {
        listed.insert(word.ends_with(',') ? word.substr(0, word.size() - 1) : word);
      }
    }
  }
  for (const char* variable :
       {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_RUNTIME_DIR", "QT_QPA_PLATFORM",
        "QT_PLUGIN_PATH", "QT_QPA_PLATFORM_PLUGIN_PATH", "QT_SCALE_FACTOR"}) {
    EXPECT_TRUE(listed.contains(variable)) << variable << " is not in ENVIRONMENT";
  }
}

}  // namespace
}  // namespace quorvane::e2e
