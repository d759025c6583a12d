/*
 * Runs PageWindow against a recording page surface and real picture data, with the clock passed in
 * as millisecond arguments, so no test waits. Construction decodes the pictures and hands them
 * over, start() shows the first one, and each frame() call then runs a pass only if the previous
 * pass has used up its time. Input goes in through box() and takes effect at the pump that closes
 * a pass. A run finishes in ended() or failed(), after which frame() returns false.
 */
#include "web/page_window.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/run_time_error.h"
#include "web/frame_picture_files.h"
#include "window/frame_file.h"

namespace quorvane::testing {
namespace {

using web::PageWindow;

// What the window does to the page, call by call.
class RecordingSurface final : public web::PageSurface {
 public:
  // The pixels are copied because a span does not own them. Holding goes into its own list, so
  // calls contains only what happens on the page after loading.
  void holdPicture(int holderNumber, std::span<const std::uint32_t> pixels) override {
    held.push_back(holderNumber);
    pictures[static_cast<std::size_t>(holderNumber - 1)].assign(pixels.begin(), pixels.end());
  }
  void showPicture(int holderNumber) override {
    calls.push_back("show " + std::to_string(holderNumber));
  }
  void clearBox() override { calls.emplace_back("clear"); }
  void ended() override { calls.emplace_back("ended"); }
  void failed(const std::string& report) override { calls.push_back("failed " + report); }

  std::vector<int> held;
  std::array<std::vector<std::uint32_t>, 36> pictures;
  std::vector<std::string> calls;
};

// Pads the number to two digits, so 5 reads image05.bmp and 20 reads image20.bmp. A file that
// cannot be opened gives an empty vector, not an exception.
std::vector<std::uint8_t> committedPicture(int holderNumber) {
  const std::string name =
      std::string("image") + (holderNumber < 10 ? "0" : "") + std::to_string(holderNumber) + ".bmp";
  std::ifstream in(std::filesystem::path(QUORVANE_SOURCE_DIR) / "pictures" / name,
                   std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// In milliseconds: 1000001 counts of 0.0001 ms each, one count more than the k of 1000000 that a
// run starts with.
constexpr double startPassTime = 100.0001;  // 1000001 counts at 100 ns

TEST(PageWindow, CarriesThePicturesOfThePicturesFolderByteForByte) {
  for (int holder = 1; holder <= 36; ++holder) {
    const auto embedded = web::framePictureFile(holder);
    EXPECT_EQ(std::vector<std::uint8_t>(embedded.begin(), embedded.end()), committedPicture(holder))
        << "holder " << holder;
  }
  EXPECT_TRUE(web::framePictureFile(37).empty());
}

TEST(PageWindow, HandsThePageEachPictureDecodedOnceBlackAndWhiteRowsFromTheTop) {
  RecordingSurface surface;
  // Never started: the constructor alone must hand over all 36 pictures, in holder order.
  const PageWindow page(surface, web::framePictureFile);
  std::vector<int> order(36);
  for (int i = 0; i < 36; ++i) {
    order[static_cast<std::size_t>(i)] = i + 1;
  }
  EXPECT_EQ(surface.held, order);
  EXPECT_TRUE(surface.calls.empty());  // nothing shown before the start

  namespace form = window::frame_file;
  for (const int holder : {1, 20, 36}) {
    const std::vector<std::uint8_t> file = committedPicture(holder);
    const std::vector<std::uint32_t>& pixels =
        surface.pictures[static_cast<std::size_t>(holder - 1)];
    // Fatal on a mismatch, since the loop below indexes up to 309 * 260 + 259 = 80599.
    ASSERT_EQ(pixels.size(), 260U * 310U);
    int wrong = 0;
    for (int y = 0; y < 310; ++y) {
      for (int x = 0; x < 260; ++x) {
        // Eight pixels share a byte, so x / 8 finds the byte within the row and the mask picks the
        // bit; a set bit is white.
        const bool white = (file[form::storedRowOffset(y) + static_cast<std::size_t>(x / 8)] &
                            form::bitMask(x)) != 0;
        // Mismatches are counted and checked once, so a bad picture gives one failure instead of
        // up to 80600.
        wrong +=
            pixels[static_cast<std::size_t>(y * 260 + x)] != (white ? 0xFFFFFFFFU : 0xFF000000U);
      }
    }
    EXPECT_EQ(wrong, 0) << "holder " << holder;
  }
}

TEST(PageWindow, RefusesADamagedPictureNamingItsFieldAsARunTimeError) {
  // Static, so the lambda can use it without a capture and the span it returns stays valid.
  static std::vector<std::uint8_t> damaged;
  damaged = committedPicture(5);
  damaged[28] = 4;  // four bits a pixel
  RecordingSurface surface;
  try {
    PageWindow page(surface, [](int holder) {
      return holder == 5 ? std::span<const std::uint8_t>(damaged) : web::framePictureFile(holder);
    });
    ADD_FAILURE() << "accepted";
  } catch (const core::RunTimeError& error) {
    EXPECT_STREQ(error.what(),
                 "frame picture image05.bmp: bits per pixel at offset 28 is 0x4, expected 0x1");
  }
}

TEST(PageWindow, ShowsTheFirstFrameAtOnceThenOnePassPerFrameCallbackWhenItsTimeIsUp) {
  RecordingSurface surface;
  PageWindow page(surface, web::framePictureFile);
  page.start();
  EXPECT_EQ(surface.calls, std::vector<std::string>{"show 1"});  // the start-up's frame

  // The first callback runs a pass at once and starts its time from 1000, so the next pass is due
  // at 1100.0001. The two calls before that return true, as the run goes on, but show nothing.
  ASSERT_TRUE(page.frame(1000));  // the first pass: entry 1
  EXPECT_EQ(surface.calls.back(), "show 2");
  const std::size_t shows = surface.calls.size();
  ASSERT_TRUE(page.frame(1050));
  ASSERT_TRUE(page.frame(1000 + startPassTime - 0.01));
  EXPECT_EQ(surface.calls.size(), shows);  // its count's time is not up yet
  ASSERT_TRUE(page.frame(1000 + startPassTime));
  EXPECT_EQ(surface.calls.back(), "show 3");
}

TEST(PageWindow, ACommandWaitsForThePumpAtTheEndOfThePassAndShowsInTheNextFrame) {
  RecordingSurface surface;
  PageWindow page(surface, web::framePictureFile);
  page.start();
  page.frame(1000);  // entry 1
  page.box()->keyPressed('-');
  EXPECT_EQ(page.state()->n, 1);  // no handler outside the pump
  // This callback closes the first pass with its pump and goes straight on to the next show. From
  // entry 1, two back is -1, which wraps around the 18 entries to 17, and holder numbers are one
  // higher.
  page.frame(1000 + startPassTime);
  // The pump took "-": two frames back, from entry 1 to entry 17.
  EXPECT_EQ(surface.calls.back(), "show 18");
  EXPECT_EQ(page.state()->m, 1);
}

TEST(PageWindow, EscClearsTheBoxAndEndsTheRunAndAStartBeginsAgainFromTheStartValues) {
  RecordingSurface surface;
  PageWindow page(surface, web::framePictureFile);
  page.start();
  page.frame(1000);
  // Moves nm and hl off their start values, so the comparison after the restart proves that they
  // were reset.
  page.box()->pointerPressed(50, 50, 1010, web::PointerKind::mouse);
  page.box()->pointerReleased(50, 50);  // into mouse-drive mode
  page.box()->keyPressed(' ');
  page.frame(1000 + startPassTime);
  ASSERT_EQ(page.state()->nm, 1);
  ASSERT_EQ(page.state()->hl, 1);

  page.box()->keyPressed(27);
  page.box()->keyPressed('+');
  surface.calls.clear();
  // The '+' queued behind ESC leaves no trace, and the box is cleared before the end is announced.
  EXPECT_FALSE(page.frame(1000 + 2 * startPassTime + 0.5));
  EXPECT_EQ(surface.calls, (std::vector<std::string>{"clear", "ended"}));
  EXPECT_FALSE(page.running());
  EXPECT_EQ(page.box(), nullptr);
  EXPECT_FALSE(page.frame(5000));

  surface.calls.clear();
  page.start();
  EXPECT_EQ(surface.calls, std::vector<std::string>{"show 1"});
  // The whole record is compared, so anything carried over from the ended run would fail here.
  core::AnimationState startValues;
  startValues.n = 1;
  startValues.k = std::int32_t{1000000};
  startValues.updo = 1;
  EXPECT_EQ(*page.state(), startValues);
  page.frame(6000);
  EXPECT_EQ(surface.calls.back(), "show 2");
}

TEST(PageWindow, ARunTimeErrorInAHandlerEndsTheRunWithItsReport) {
  RecordingSurface surface;
  PageWindow page(surface, web::framePictureFile);
  page.start();
  page.frame(1000);
  // A pointer held so far off the box that the pace product overflows.
  page.box()->pointerPressed(50, 50, 1010, web::PointerKind::mouse);
  page.box()->pointerMoved(1e20, 1e20, true);
  surface.calls.clear();
  EXPECT_FALSE(page.frame(1000 + startPassTime));
  // Exactly two calls: a failed run reports through failed() and does not call ended() as well.
  ASSERT_EQ(surface.calls.size(), 2U);
  EXPECT_EQ(surface.calls[0], "clear");
  // Searching backwards from position 0 can match only at the start, so this tests the prefix and
  // leaves the rest of the report open.
  EXPECT_EQ(surface.calls[1].rfind("failed quorvane: run-time error: floating-point fault", 0), 0U)
      << surface.calls[1];
  EXPECT_FALSE(page.running());
}

}  // namespace
}  // namespace quorvane::testing
