/*
 * Feeds character codes to input::KeyPress and checks both what lands in the animation state and
 * what reaches the window. A table of codes drives one parameterized test, which compares the
 * whole state with a prepared copy, so a stray store in another field fails as well. Space and
 * Escape have tests of their own, since the result of the first depends on the value before it and
 * the second leaves by an exception.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "input/key_press.h"
#include "tests/support/fake_window.h"

namespace quorvane::testing {
namespace {

struct KeyCase {
  std::int16_t code;
  std::int16_t n;   // `n` after the key, from a start of 1
  std::int16_t hl;  // `hl` after the key, from a start of 0
};

// Prints the code as a number, so a failing case for "-" reads "key code 45".
std::ostream& operator<<(std::ostream& out, const KeyCase& c) {
  return out << "key code " << c.code;
}

class KeyStores : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyStores, StoresOnlyWhatItsCharacterCommands) {
  const KeyCase& c = GetParam();
  FakeWindow window;
  core::AnimationState state;
  state.n = 1;
  state.k = std::int32_t{1000000};

  core::AnimationState expected = state;
  expected.n = c.n;
  expected.hl = c.hl;
  input::KeyPress(state, window, c.code);
  EXPECT_EQ(state, expected);
  // These keys act through the state alone and make no call on the window.
  EXPECT_TRUE(window.calls().empty());
}

using namespace core::command;

INSTANTIATE_TEST_SUITE_P(CommandCharacters, KeyStores,
                         ::testing::Values(KeyCase{'-', runBackward, 0},
                                           KeyCase{'+', runForward, 0}, KeyCase{',', runForward, 0},
                                           KeyCase{'/', stopOrStepBack, 0},
                                           KeyCase{'*', stopOrStepForward, 0},
                                           KeyCase{'.', stopOrStepForward, 0}, KeyCase{' ', 1, 1}));

// Letters of both cases, digits, other punctuation, control characters,
// characters beyond ASCII and codes that read negative as 16-bit integers.
INSTANTIATE_TEST_SUITE_P(
    OtherCharacters, KeyStores,
    ::testing::Values(KeyCase{'a', 1, 0}, KeyCase{'Q', 1, 0}, KeyCase{'0', 1, 0},
                      KeyCase{'9', 1, 0}, KeyCase{'=', 1, 0}, KeyCase{'_', 1, 0},
                      KeyCase{'\r', 1, 0}, KeyCase{'\n', 1, 0}, KeyCase{'\b', 1, 0},
                      KeyCase{'\t', 1, 0}, KeyCase{0, 1, 0}, KeyCase{127, 1, 0},
                      KeyCase{0x2D + 0x100, 1, 0},                 // a code whose low byte is "-"
                      KeyCase{0xE9, 1, 0}, KeyCase{0x2212, 1, 0},  // é, the minus sign
                      KeyCase{-32768, 1, 0}, KeyCase{-1, 1, 0}));

// Both presses go through the same state, 0 to 1 to 0, so a key that merely stored 1 would fail at
// the second.
TEST(KeyPress, SpaceTogglesTheLiftSettingBackAndForth) {
  FakeWindow window;
  core::AnimationState state;
  input::KeyPress(state, window, ' ');
  EXPECT_EQ(state.hl, 1);
  input::KeyPress(state, window, ' ');
  EXPECT_EQ(state.hl, 0);
}

TEST(KeyPress, EscapeEndsTheProgramAndStoresNothing) {
  FakeWindow window;
  core::AnimationState state;
  state.n = 1;
  const core::AnimationState before = state;
  EXPECT_THROW(input::KeyPress(state, window, input::escapeKeyCode), ProgramEnded);
  // The exception leaves KeyPress midway, so this also shows that nothing was stored before the
  // window was told to end.
  EXPECT_EQ(state, before);
  EXPECT_EQ(window.calls(), std::vector<std::string>{"end"});
}

}  // namespace
}  // namespace quorvane::testing
