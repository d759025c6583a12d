// Prints what the window's part of one pass costs: showing the next frame
// in the display box and running the event pump once, in microseconds per
// pass (the median of several batches). Once with no wait between two new
// pictures, which is the work itself, and once paced by the screen's
// refresh as the program runs. Then one show alone, from the pass's store
// of the new picture to its pixels sent to the window system, beside a bare
// Qt window's repaint of one screen-format pixmap, and the heap allocations
// each of them makes. It runs on whatever Qt platform the environment
// selects: offscreen, or an X server.
//
//   quorvane_pass_bench LABEL [PICTURE.bmp]

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "allocation_count.h"
#include "display/form1.h"
#include "one_picture_window.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int holderCount = quorvane::core::WindowOperations::holderCount;

double medianMicrosecondsPerPass(quorvane::display::Form1& form, int batches, int passesPerBatch) {
  std::vector<double> perPass;
  int holder = 0;
  for (int batch = 0; batch < batches; ++batch) {
    const auto start = Clock::now();
    for (int pass = 0; pass < passesPerBatch; ++pass) {
      holder = holder % holderCount + 1;
      form.showPicture(form.pictureOfHolder(holder));
      form.runEventPump();
    }
    perPass.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() /
                      passesPerBatch);
  }
  std::sort(perPass.begin(), perPass.end());
  return perPass[perPass.size() / 2];
}

struct OneStep {
  double medianMicroseconds;
  double allocationsPerStep;
};

// `step` timed alone, `count` times, each followed by `settle` (untimed and
// uncounted): the median time of one step and its heap allocations on
// average.
OneStep measureSteps(int count, const std::function<void(int)>& step,
                     const std::function<void()>& settle) {
  std::vector<double> micros;
  std::uint64_t allocations = 0;
  for (int i = 0; i < count; ++i) {
    const auto start = Clock::now();
    {
      const quorvane::bench::AllocationCount counter;
      step(i);
      allocations += counter.allocations();
    }
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    settle();
  }
  std::sort(micros.begin(), micros.end());
  return {micros[micros.size() / 2], static_cast<double>(allocations) / count};
}

void waitUntilExposed(QWidget& widget) {
  const auto exposedBy = Clock::now() + std::chrono::seconds(30);
  while ((widget.windowHandle() == nullptr || !widget.windowHandle()->isExposed()) &&
         Clock::now() < exposedBy) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
}

// ", N heap allocations per <what>", or why there is no count.
std::string allocationFigure(double perStep, const char* what) {
  if (!quorvane::bench::AllocationCount::available()) {
    return ", heap allocations not counted in a sanitizer build";
  }
  char text[96];
  std::snprintf(text, sizeof text, ", %.2f heap allocations per %s", perStep, what);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string label = argc > 1 ? argv[1] : "this platform";
  const std::string picturePath = argc > 2 ? argv[2] : "";
  char programName[] = "quorvane_pass_bench";
  int qtArgc = 1;
  char* qtArgv[] = {programName, nullptr};
  QApplication application(qtArgc, qtArgv);

  quorvane::display::Form1 form;
  form.show();
  waitUntilExposed(form);

  form.setRefreshPeriod(std::chrono::nanoseconds(0));
  medianMicrosecondsPerPass(form, 1, 200);  // warm-up
  std::printf(
      "show + pump, %s, no refresh pacing: %.1f us per pass (median of 15 batches of 200)\n",
      label.c_str(), medianMicrosecondsPerPass(form, 15, 200));

  // One show: the store of the next frame's picture, its painting into the
  // backing store and the flush that sends the pixels; the pump after it
  // takes whatever the window system answered.
  constexpr int steps = 2000;
  const auto pump = [] { QCoreApplication::processEvents(QEventLoop::AllEvents); };
  const OneStep show = measureSteps(
      steps, [&](int i) { form.showPicture(form.pictureOfHolder(i % holderCount + 1)); }, pump);
  std::printf("one show (store to pixels sent), %s: %.1f us (median of %d)%s\n", label.c_str(),
              show.medianMicroseconds, steps,
              allocationFigure(show.allocationsPerStep, "show").c_str());

  // The picture's painting alone, into an image of the window's format with
  // the painter made beforehand: what the one-bit picture costs a show. The
  // next picture is shown between two paints, neither timed nor counted.
  {
    QImage target(form.picture1().size(), QImage::Format_RGB32);
    QPainter painter(&target);
    int next = 0;
    const OneStep paint = measureSteps(
        steps, [&](int /*i*/) { form.picture1().paintPicture(painter); },
        [&] {
          next = next % holderCount + 1;
          form.showPicture(form.pictureOfHolder(next));
        });
    std::printf("painting one picture into a screen-format image, %s: %.1f us (median of %d)%s\n",
                label.c_str(), paint.medianMicroseconds, steps,
                allocationFigure(paint.allocationsPerStep, "paint").c_str());
  }

  if (!picturePath.empty()) {
    const QPixmap picture(QString::fromStdString(picturePath), "BMP");
    if (picture.isNull()) {
      std::fprintf(stderr, "quorvane_pass_bench: cannot read %s\n", picturePath.c_str());
      return 1;
    }
    quorvane::bench::OnePictureWindow bare(picture);
    bare.show();
    waitUntilExposed(bare);
    const QRect pictureArea(2, 2, picture.width(), picture.height());
    const auto repaintOnce = [&](int /*i*/) { bare.repaint(pictureArea); };
    const OneStep repaint = measureSteps(steps, repaintOnce, pump);
    std::printf("one repaint of a bare Qt window's pixmap, %s: %.1f us (median of %d)%s\n",
                label.c_str(), repaint.medianMicroseconds, steps,
                allocationFigure(repaint.allocationsPerStep, "repaint").c_str());
  }

  form.setRefreshPeriod(std::chrono::nanoseconds(1'000'000'000 / 60));
  std::printf("show + pump, %s, paced at 60 Hz: %.1f us per pass (median of 5 batches of 30)\n",
              label.c_str(), medianMicrosecondsPerPass(form, 5, 30));
}
