// The committed frame set as a whole: it is exactly what the drawing program
// draws, and it has the properties the animation relies on.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "committed_files.h"
#include "tools/bmp/frame_bitmap.h"
#include "tools/draw/frame_drawing.h"
#include "tools/draw/mechanism.h"

namespace quorvane::pictures {
namespace {

using mechanism::camshaft;
using mechanism::guides;

// Loads the 36 committed pictures once and then only reads them, comparing them with fresh
// drawings, with each other and with places computed from the mechanism. The tests address a
// picture either by table entry, 0 to 35, or by set and frame. Where two pictures may differ only
// in certain regions, forEachDifference hands every differing pixel to the test, which checks its
// distance from a known centre.
constexpr int W = FrameBitmap::width;
constexpr int H = FrameBitmap::height;

// The pictures are static because the test framework makes a new fixture object for each test;
// this way the files are read once for the whole suite.
class FrameSet : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (int holder = 1; holder <= 36; ++holder) {
      pictures_[static_cast<std::size_t>(holder - 1)] =
          readBmpFile(testing::committedPicture(holder));
    }
  }
  // Set 0 or 1 and frame 0 to 17, not checked here. Set 1, frame 0 is entry 18, which is
  // image19.bmp since holders count from 1.
  static const FrameBitmap& frame(int set, int f) {
    return pictures_[static_cast<std::size_t>(18 * set + f)];
  }
  static const FrameBitmap& entry(int i) { return pictures_[static_cast<std::size_t>(i)]; }

 private:
  static std::array<FrameBitmap, 36> pictures_;
};
std::array<FrameBitmap, 36> FrameSet::pictures_;

FrameBitmap mirrored(const FrameBitmap& p, bool leftRight) {
  FrameBitmap m;
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      // The last column is W - 1, so column 0 lands on 259 and row 0 on 309.
      if (p.isBlack(x, y)) leftRight ? m.setBlack(W - 1 - x, y) : m.setBlack(x, H - 1 - y);
    }
  }
  return m;
}

// Calls `visit(x, y)` for every pixel in which the two pictures differ.
template <typename Visit>
int forEachDifference(const FrameBitmap& a, const FrameBitmap& b, Visit visit) {
  // Callers need the count as well as the visits: for two equal pictures `visit` is never called,
  // and checks inside it would pass without testing anything.
  int count = 0;
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      if (a.isBlack(x, y) != b.isBlack(x, y)) {
        ++count;
        visit(x, y);
      }
    }
  }
  return count;
}

double distanceFrom(Point centre, int x, int y) { return distance(centre, {double(x), double(y)}); }

TEST_F(FrameSet, FilesStandInFrameTableOrder) {
  EXPECT_EQ(entry(0), drawFrame(0, 0));
  EXPECT_EQ(entry(17), drawFrame(0, 17))
      << "image18.bmp is the last frame of the large lift setting";
  EXPECT_EQ(entry(18), drawFrame(1, 0))
      << "image19.bmp is the first frame of the small lift setting";
  EXPECT_EQ(entry(35), drawFrame(1, 17));
}

// The tip of the nose, 84.1 from the camshaft centre, turns 20 degrees
// counterclockwise a frame from 317 degrees in frame 0, in both sets.
TEST_F(FrameSet, TheCamsNoseTurnsCounterclockwiseTwentyDegreesAFrame) {
  for (int set = 0; set < 2; ++set) {
    for (int f = 0; f < 18; ++f) {
      // The angle is not brought back below 360: frame 13 gives 577 degrees, the same direction as
      // 217.
      const Point tip = polar(camshaft.centre, 84.1, 317.0 + 20.0 * f);
      bool black = false;
      // One pixel of slack each way allows for rounding the tip to the pixel grid.
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          black = black || frame(set, f).isBlack(exact::roundToInt(tip.x) + dx,
                                                 exact::roundToInt(tip.y) + dy);
        }
      }
      EXPECT_TRUE(black) << "set " << set << " frame " << f << ": no nose at (" << tip.x << ", "
                         << tip.y << ")";
    }
  }
}

TEST_F(FrameSet, NoTwoPicturesAreAlikeAndNoneIsAMirrorOfAnother) {
  std::vector<FrameBitmap> leftRight, upDown;
  for (int i = 0; i < 36; ++i) {
    leftRight.push_back(mirrored(entry(i), true));
    upDown.push_back(mirrored(entry(i), false));
  }
  for (int i = 0; i < 36; ++i) {
    for (int j = 0; j < 36; ++j) {
      if (i != j) {
        EXPECT_FALSE(entry(i) == entry(j)) << "entries " << i << " and " << j;
      }
      // Here i may equal j, so a picture that is its own mirror image fails too.
      EXPECT_FALSE(leftRight[static_cast<std::size_t>(i)] == entry(j))
          << "entries " << i << " and " << j;
      EXPECT_FALSE(upDown[static_cast<std::size_t>(i)] == entry(j))
          << "entries " << i << " and " << j;
    }
  }
}

TEST_F(FrameSet, NothingTouchesThePicturesEdge) {
  for (int i = 0; i < 36; ++i) {
    for (int x = 0; x < W; ++x) {
      EXPECT_FALSE(entry(i).isBlack(x, 0) || entry(i).isBlack(x, H - 1))
          << "entry " << i << " x " << x;
    }
    for (int y = 0; y < H; ++y) {
      EXPECT_FALSE(entry(i).isBlack(0, y) || entry(i).isBlack(W - 1, y))
          << "entry " << i << " y " << y;
    }
  }
}

TEST_F(FrameSet, WhileTheValveRestsOnlyTheCamChanges) {
  // The base circle and nose radii, each widened by a pixel because outlines are drawn on whole
  // pixels.
  const double innermost = 61.7 - 1.0;
  const double outermost = 84.1 + 1.0;
  for (int set = 0; set < 2; ++set) {
    for (int f = 1; f <= 8; ++f) {
      const int changed = forEachDifference(frame(set, 0), frame(set, f), [&](int x, int y) {
        const double r = distanceFrom(camshaft.centre, x, y);
        EXPECT_TRUE(r >= innermost && r <= outermost)
            << "set " << set << " frame " << f << " differs from frame 0 at (" << x << ", " << y
            << ")";
      });
      EXPECT_GT(changed, 20) << "set " << set << " frame " << f << ": the cam did not turn";
    }
  }
}

TEST_F(FrameSet, WhileTheValveRestsTheSetsDifferOnlyInTheGuide) {
  // Accepts the mark at a guide's centre and the ring between its arcs, with a pixel of slack.
  // Both guides count, since a difference can come from either set's picture.
  auto onAGuide = [](int x, int y) {
    for (const auto& g : guides) {
      const double r = distanceFrom(g.centre, x, y);
      if (r <= 0.5 || (r >= 68.5 - 1.0 && r <= 90.5 + 1.0)) return true;
    }
    return false;
  };
  for (int f = 0; f <= 8; ++f) {
    const int changed = forEachDifference(frame(0, f), frame(1, f), [&](int x, int y) {
      EXPECT_TRUE(onAGuide(x, y)) << "frame " << f << " differs between the sets at (" << x << ", "
                                  << y << ")";
    });
    EXPECT_GT(changed, 100) << "frame " << f;
    // Differences look the same whichever set comes first, so these two pixels settle which guide
    // belongs to which set.
    EXPECT_TRUE(frame(0, f).isBlack(134, 178) && !frame(1, f).isBlack(134, 178));
    EXPECT_TRUE(frame(1, f).isBlack(93, 195) && !frame(0, f).isBlack(93, 195));
  }
}

TEST_F(FrameSet, TheCamsNoseComesWithinThreePixelsOfTheTopInFramesSixAndSeven) {
  for (int set = 0; set < 2; ++set) {
    // The nose stands at 317 + 120 = 437, or 77 degrees, in frame 6 and at 97 in frame 7, on
    // either side of straight up.
    for (int f : {6, 7}) {
      bool nearTop = false;
      // Starts at row 1 because row 0 has to stay white.
      for (int y = 1; y <= 3; ++y) {
        for (int x = 0; x < W; ++x) nearTop = nearTop || frame(set, f).isBlack(x, y);
      }
      EXPECT_TRUE(nearTop) << "set " << set << " frame " << f;
    }
  }
}

// The lowest black pixel under the valve stem is the bottom of its break
// line: 265 with the valve closed, lower by the lift.
TEST_F(FrameSet, TheValveStemsBreakLineFollowsTheLiftDownToRow301) {
  for (int set = 0; set < 2; ++set) {
    for (int f = 0; f < 18; ++f) {
      int lowest = -1;
      for (int y = 0; y < H; ++y) {
        for (int x = 18; x <= 38; ++x) {
          // Rows are scanned downwards, so the last hit is the lowest; -1 remains if the columns
          // hold no black at all.
          if (frame(set, f).isBlack(x, y)) lowest = y;
        }
      }
      const double lift = mechanism::placesOf(set, f).valveLift;
      EXPECT_EQ(lowest, exact::roundToInt(265.0 + lift)) << "set " << set << " frame " << f;
    }
  }
  int lowestAtLargestLift = -1;
  for (int y = 0; y < H; ++y) {
    if (frame(0, 13).isBlack(28, y) || frame(0, 13).isBlack(33, y)) lowestAtLargestLift = y;
  }
  // A literal row, unlike the check above, which takes its lift from placesOf. If the mechanism
  // and the drawing changed together, only this one would notice.
  EXPECT_EQ(lowestAtLargestLift, 301);
}

}  // namespace
}  // namespace quorvane::pictures
