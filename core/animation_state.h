#pragma once

#include <cstdint>
#include <variant>

namespace quorvane::core {

// The pacing count `k` holds either a 32-bit integer (the start-up value and
// the mouse-drive value) or a single-precision real (set from the pointer
// position). `Delay` compares its counter with `k` as `k`'s own kind, so the
// kind is kept rather than folded into one numeric type.
using PaceLimit = std::variant<std::int32_t, float>;

// The animation state record of the main window, in its declared order.
// Every field starts at 0, which is also how an unassigned field reads.
// `nn`, `st`, `ke`, `ke1` and `nmm` are declared and never used; `updo` is
// stored once at start-up and never read.
struct AnimationState {
  PaceLimit k{std::int32_t{0}};  // end value of the pacing count in Delay
  std::int16_t l = 0;            // frame index within the current frame set, 0..17
  std::int16_t m = 0;            // backward-run flag
  std::int16_t mm = 0;           // forward-run flag
  std::int16_t n = 0;            // waiting command (-1, 3, -2, 2) or the step of a pass (1, 0)
  std::int16_t nn = 0;
  std::int16_t m1 = 0;   // `m` saved on entering mouse-drive mode
  std::int16_t mm1 = 0;  // `mm` saved on entering mouse-drive mode
  std::int16_t n1 = 0;   // `n` saved on entering mouse-drive mode
  std::int16_t st = 0;
  std::int16_t ke = 0;
  std::int16_t ke1 = 0;
  std::int16_t nm = 0;  // mouse-drive mode: 0 off, 1 on
  std::int16_t nmm = 0;
  float yyy = 0.0F;     // pointer Y of the previous move in mouse-drive mode
  std::int16_t hl = 0;  // frame-set selector (lift setting): 0 large, 1 small
  std::int16_t updo = 0;

  bool operator==(const AnimationState&) const = default;
};

// Waiting commands that the key and mouse handlers store into `n`.
namespace command {
inline constexpr std::int16_t runBackward = -1;
inline constexpr std::int16_t runForward = 3;
inline constexpr std::int16_t stopOrStepBack = -2;
inline constexpr std::int16_t stopOrStepForward = 2;
}  // namespace command

}  // namespace quorvane::core
