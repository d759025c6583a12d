#pragma once

#include <chrono>

namespace quorvane::e2e {

using namespace std::chrono_literals;

// Generous limits: the machine may be a loaded 2-core box running the
// sanitizer build; the tests wait for states, never for speed.
inline constexpr auto startLimit = 120s;
inline constexpr auto changeLimit = 30s;
inline constexpr auto endLimit = 30s;
// How long a new window may take to get the keyboard focus by itself.
inline constexpr auto focusWithoutHelpLimit = 15s;
// How long a frame must stay to count as stopped: many passes at the
// start-up pace. Measured in the program's own processor time when waiting
// for a stop, as the program counts busily in every pass, stopped or not.
inline constexpr auto stillSpan = 1500ms;

}  // namespace quorvane::e2e
