/*
 * Answers where the moving parts stand in a frame by table lookup, not by simulating the contacts
 * between them. Lift, intermediate roller and arm swing are read from a fixed table; the cam angle
 * and the rocker roller's place are calculated from them or from the frame number.
 */
#include "tools/draw/mechanism.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace quorvane::pictures::mechanism {

namespace {

// One frame for both lift settings; each array is indexed by `set`.
struct Row {
  double lift[setCount];
  Point roller[setCount];
  double swing[setCount];
};

// Valve lift, intermediate roller centre and rocker-arm swing by frame, for
// the large and the small lift setting. Frames 0 to 8 have the base circle
// under the roller: everything rests.
constexpr Point rest = pivotMark;
// The row number is the frame number. A missing row would still compile, filled with default
// values instead of `rest`.
constexpr std::array<Row, framesPerSet> table{{
    {{0.0, 0.0}, {rest, rest}, {0.0, 0.0}},
    {{0.0, 0.0}, {rest, rest}, {0.0, 0.0}},
    {{0.0, 0.0}, {rest, rest}, {0.0, 0.0}},
    {{0.0, 0.0}, {rest, rest}, {0.0, 0.0}},
    {{0.0, 0.0}, {rest, rest}, {0.0, 0.0}},
    {{0.0, 0.0}, {rest, rest}, {0.0, 0.0}},
    {{0.0, 0.0}, {rest, rest}, {0.0, 0.0}},
    {{0.0, 0.0}, {rest, rest}, {0.0, 0.0}},
    {{0.0, 0.0}, {rest, rest}, {0.0, 0.0}},
    {{3.0, 2.0}, {{92.5, 140.5}, {91.3, 139.4}}, {1.1, 0.5}},
    {{8.9, 4.4}, {{90.0, 143.4}, {86.0, 139.8}}, {3.7, 1.6}},
    {{17.4, 7.9}, {{86.4, 148.5}, {78.5, 141.2}}, {8.2, 3.6}},
    {{29.9, 11.0}, {{82.7, 155.4}, {71.2, 143.5}}, {14.1, 5.1}},
    {{36.0, 12.9}, {{81.2, 159.5}, {70.1, 144.3}}, {17.1, 5.8}},
    {{32.9, 9.0}, {{81.9, 157.4}, {74.8, 142.2}}, {15.7, 4.2}},
    {{18.7, 5.0}, {{86.0, 149.2}, {81.8, 140.4}}, {9.0, 2.4}},
    {{7.9, 2.9}, {{90.1, 143.5}, {87.9, 139.4}}, {3.6, 1.4}},
    {{2.0, 0.9}, {{92.6, 140.3}, {91.9, 139.3}}, {0.8, 0.2}},
}};

}  // namespace

FramePlaces placesOf(int set, int frame) {
  // Must come before the lookups below, whose indexing is unchecked.
  if (set < 0 || set >= setCount || frame < 0 || frame >= framesPerSet) {
    throw std::out_of_range("no frame " + std::to_string(frame) + " in lift setting " +
                            std::to_string(set));
  }
  const Row& row = table[static_cast<std::size_t>(frame)];
  FramePlaces places{};
  // Wraps past a full turn: frame 2 gives 357, frame 3 gives 377 - 360 = 17.
  places.camNoseDegrees = std::fmod(camNoseInFrame0 + camStep * frame, 360.0);
  places.valveLift = row.lift[set];
  places.intermediateRoller = row.roller[set];
  places.rockerSwing = row.swing[set];
  // The roller is fixed to the arm, so it turns with it about the ball centre; zero swing leaves
  // it in its closed place.
  places.rockerRoller = turned(rockerRollerCentre, ballCentre, row.swing[set]);
  places.guide = guides[static_cast<std::size_t>(set)];
  return places;
}

}  // namespace quorvane::pictures::mechanism
