// The platform list Qt is given and the lines for a start with no display and
// for a broken connection, from the messages Qt 6.4 gives in those cases.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "display/platform/platform_start.h"

namespace quorvane::display {
namespace {

// Checks how a display start is decided and reported, on plain strings and with no display opened.
// platformListFor turns the environment, gathered in a DisplaySurroundings, into a platform list
// or none. cannotOpenDisplayLine turns Qt's messages and the same surroundings into one line for
// the user, while meaningOf sorts single messages and connectionLostLine words the one for a lost
// connection. The first two run as value-parameterized suites, whose case structs carry the
// inputs, the expected result and the test's name.
struct ListCase {
  const char* name;
  DisplaySurroundings surroundings;
  std::optional<std::string> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace;
// without it a case would be printed as raw bytes.
void PrintTo(const ListCase& test, std::ostream* out) { *out << test.name; }

class PlatformListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(PlatformListTest, AddsWaylandOnlyForAHandedOverSocketQtWouldNotLookFor) {
  EXPECT_EQ(platformListFor(GetParam().surroundings), GetParam().expected);
}

DisplaySurroundings withSocket() {
  DisplaySurroundings surroundings;
  surroundings.waylandSocket = true;
  return surroundings;
}

// Starts from the socket alone, so a case shows just what it changes. The change must take the
// struct by reference, or its edit would be lost with the copy.
template <typename Change>
DisplaySurroundings withSocketAnd(Change change) {
  DisplaySurroundings surroundings = withSocket();
  change(surroundings);
  return surroundings;
}

// Unset and empty are different inputs: an empty platforms field still gives wayland;xcb, while an
// empty waylandDisplay gives nullopt. An X display beside the socket does not alter the list,
// which already has xcb in second place. The names returned by the lambda have to be unique and
// free of blanks and punctuation, as they become part of the test names.
INSTANTIATE_TEST_SUITE_P(
    , PlatformListTest,
    ::testing::Values(
        ListCase{"NothingSet", {}, std::nullopt},
        ListCase{"OnlyAnXDisplay", {.display = ":0", .runtimeDir = "/run/user/1000"}, std::nullopt},
        ListCase{"SocketAlone", withSocket(), "wayland;xcb"},
        ListCase{"SocketBesideAnXDisplay", withSocketAnd([](auto& s) { s.display = ":0"; }),
                 "wayland;xcb"},
        ListCase{"SocketWithTheUsersList", withSocketAnd([](auto& s) { s.platforms = "XCB"; }),
                 std::nullopt},
        // Qt takes an empty QT_QPA_PLATFORM as unset.
        ListCase{"SocketWithAnEmptyList", withSocketAnd([](auto& s) { s.platforms = ""; }),
                 "wayland;xcb"},
        // Qt puts Wayland first of its own in these two.
        ListCase{"SocketWithWaylandDisplayEvenEmpty",
                 withSocketAnd([](auto& s) { s.waylandDisplay = ""; }), std::nullopt},
        ListCase{"SocketInAWaylandSession",
                 withSocketAnd([](auto& s) { s.sessionType = "wayland"; }), std::nullopt},
        ListCase{"SocketInAnX11Session", withSocketAnd([](auto& s) { s.sessionType = "x11"; }),
                 "wayland;xcb"}),
    [](const auto& test) { return std::string(test.param.name); });

// Qt 6.4's messages, as it gives them while it opens its platform.
const std::string waylandRefused = "Failed to create wl_display (Connection refused)";
const std::string waylandMissing = "Failed to create wl_display (No such file or directory)";
const std::string waylandNotLoaded =
    "Could not load the Qt platform plugin \"wayland\" in \"\" even though it was found.";
// The blank at the end belongs to the message: the display's name follows it, and with DISPLAY
// unset there is none.
const std::string xNoDisplay = "could not connect to display ";
const std::string xAbsent = "could not connect to display :987";
const std::string xcbNotLoaded =
    "Could not load the Qt platform plugin \"xcb\" in \"\" even though it was found.";

struct FailureCase {
  const char* name;
  // In the order Qt gives them: the reason first, then the line naming the plugin that failed for
  // it.
  std::vector<std::string> messages;
  DisplaySurroundings surroundings;
  const char* expected;
};

void PrintTo(const FailureCase& test, std::ostream* out) { *out << test.name; }

class CannotOpenDisplayTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(CannotOpenDisplayTest, NamesEachPlatformTriedAndWhyItFailed) {
  EXPECT_EQ(cannotOpenDisplayLine(GetParam().messages, GetParam().surroundings),
            std::string("quorvane: cannot open a display: ") + GetParam().expected);
}

// A reason counts only for the plugin line after it, and only if it fits that platform: the X
// reason before eglfs is dropped. WaylandThenX makes two such pairs, joined by a semicolon. The
// socket's path comes from the surroundings, not the message: wayland-9 under /run/user/7 gives
// /run/user/7/wayland-9, an unset name gives wayland-0, and /tmp/w stands as it is. A clause
// already given is not repeated, so xcb;xcb yields one.
INSTANTIATE_TEST_SUITE_P(
    , CannotOpenDisplayTest,
    ::testing::Values(
        FailureCase{
            "NoDisplaySet", {xNoDisplay, xcbNotLoaded}, {}, "no X display (DISPLAY is not set)"},
        FailureCase{"AnXDisplayThatDoesNotAnswer",
                    {xAbsent, xcbNotLoaded},
                    {.display = ":987"},
                    "the X display :987 does not answer"},
        FailureCase{"WaylandThenX",
                    {waylandMissing, waylandNotLoaded, xAbsent, xcbNotLoaded},
                    {.display = ":987", .waylandDisplay = "wayland-9", .runtimeDir = "/run/user/7"},
                    "no Wayland compositor at /run/user/7/wayland-9 (No such file or directory); "
                    "the X display :987 does not answer"},
        FailureCase{"WaylandDefaultSocketName",
                    {waylandRefused, waylandNotLoaded},
                    {.runtimeDir = "/run/user/7", .sessionType = "wayland"},
                    "no Wayland compositor at /run/user/7/wayland-0 (Connection refused)"},
        FailureCase{"WaylandSocketNamedByPath",
                    {waylandMissing, waylandNotLoaded},
                    {.waylandDisplay = "/tmp/w", .runtimeDir = "/run/user/7"},
                    "no Wayland compositor at /tmp/w (No such file or directory)"},
        FailureCase{"WaylandWithNoRuntimeDirectory",
                    {waylandMissing, waylandNotLoaded},
                    {.waylandDisplay = "wayland-1"},
                    "no Wayland compositor: XDG_RUNTIME_DIR, where its socket wayland-1 would "
                    "lie, is not set"},
        FailureCase{"AHandedOverSocketThatIsNotACompositor",
                    {waylandRefused, waylandNotLoaded},
                    {.waylandSocket = true, .runtimeDir = "/run/user/7"},
                    "no Wayland compositor on the socket WAYLAND_SOCKET hands over "
                    "(Connection refused)"},
        // Qt names the platform as it has it, whatever the case the user wrote.
        FailureCase{"UpperCaseList",
                    {xNoDisplay, xcbNotLoaded},
                    {.platforms = "XCB"},
                    "no X display (DISPLAY is not set)"},
        FailureCase{"APlatformQtDoesNotHave",
                    {"Could not find the Qt platform plugin \"bogus\" in \"\""},
                    {.platforms = "bogus"},
                    "Qt has no platform plugin \"bogus\""},
        FailureCase{
            "AnEmptyList", {}, {.platforms = ";"}, "QT_QPA_PLATFORM=\";\" names no platform"},
        // A plugin that failed with no reason the program knows, and a reason
        // that did not belong to the next plugin: neither is misreported.
        FailureCase{"APluginThatFailedForItsOwnReason",
                    {xNoDisplay,
                     "Could not load the Qt platform plugin \"eglfs\" in \"\" even though it "
                     "was found."},
                    {.platforms = "eglfs"},
                    "the Qt platform plugin \"eglfs\" did not start"},
        FailureCase{"OneReasonForTwoTriesOfTheSamePlatform",
                    {xNoDisplay, xcbNotLoaded, xNoDisplay, xcbNotLoaded},
                    {.platforms = "xcb;xcb"},
                    "no X display (DISPLAY is not set)"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(QtMessageMeaningTest, TellsTheStartFailureTheAttemptsAndALostConnectionFromTheRest) {
  // This text speaks of a platform plugin too, as the attempts below do, but it closes the whole
  // start and so has a meaning of its own.
  EXPECT_EQ(meaningOf("This application failed to start because no Qt platform plugin could be "
                      "initialized. Reinstalling the application may fix this problem.\n\n"
                      "Available platform plugins are: xcb."),
            QtMessageMeaning::noPlatformStarted);
  // Reasons and plugin lines both count as attempts, since cannotOpenDisplayLine needs the two
  // together.
  for (const std::string& attempt :
       {waylandMissing, waylandNotLoaded, xAbsent, xcbNotLoaded,
        std::string("Could not find the Qt platform plugin \"bogus\" in \"\"")}) {
    EXPECT_EQ(meaningOf(attempt), QtMessageMeaning::platformAttempt) << attempt;
  }
  // The wording after the opening varies, and the protocol error does not say "broke" at all, so
  // no single fixed text covers the four.
  for (const char* lost : {"The X11 connection broke (error 1). Did the X11 server die?",
                           "The X11 connection broke: I/O error (code 1)",
                           "The Wayland connection broke. Did the Wayland compositor die?",
                           "The Wayland connection experienced a fatal error: Protocol error"}) {
    EXPECT_EQ(meaningOf(lost), QtMessageMeaning::connectionLost) << lost;
  }
  // The last is a near miss: it opens like a lost connection but does not say what happened to it.
  // An empty message is sorted as other too.
  for (const char* other :
       {"QStandardPaths: wrong permissions on runtime directory /tmp/r, 0755 instead of 0700", "",
        "The X11 connection"}) {
    EXPECT_EQ(meaningOf(other), QtMessageMeaning::other) << other;
  }
}

TEST(ConnectionLostLineTest, IsQtsFirstLineUnderTheProgramsName) {
  EXPECT_EQ(connectionLostLine("The Wayland connection broke. Did the Wayland compositor die?"),
            "quorvane: The Wayland connection broke. Did the Wayland compositor die?");
  // The text is cut at its first newline, so "x\nmore" keeps only the x and the report stays on
  // one line.
  EXPECT_EQ(connectionLostLine("The Wayland connection experienced a fatal error: x\nmore"),
            "quorvane: The Wayland connection experienced a fatal error: x");
}

}  // namespace
}  // namespace quorvane::display
