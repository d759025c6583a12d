// Prints what the window's part of one pass costs: showing the next frame
// in the display box and running the event pump once, in microseconds per
// pass (the median of several batches). Once with no wait between two new
// pictures, which is the work itself, and once paced by the screen's
// refresh as the program runs. It runs on whatever Qt platform the
// environment selects: offscreen, or an X server.
//
//   quorvane_pass_bench LABEL

#include <QApplication>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "display/form1.h"

namespace {

using Clock = std::chrono::steady_clock;

double medianMicrosecondsPerPass(quorvane::display::Form1& form, int batches, int passesPerBatch) {
  std::vector<double> perPass;
  int holder = 0;
  for (int batch = 0; batch < batches; ++batch) {
    const auto start = Clock::now();
    for (int pass = 0; pass < passesPerBatch; ++pass) {
      holder = holder % quorvane::core::WindowOperations::holderCount + 1;
      form.showPicture(form.pictureOfHolder(holder));
      form.runEventPump();
    }
    perPass.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() /
                      passesPerBatch);
  }
  std::sort(perPass.begin(), perPass.end());
  return perPass[perPass.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const std::string label = argc > 1 ? argv[1] : "this platform";
  char programName[] = "quorvane_pass_bench";
  int qtArgc = 1;
  char* qtArgv[] = {programName, nullptr};
  QApplication application(qtArgc, qtArgv);

  quorvane::display::Form1 form;
  form.show();
  form.decodePictures();
  const auto exposedBy = Clock::now() + std::chrono::seconds(30);
  while ((form.windowHandle() == nullptr || !form.windowHandle()->isExposed()) &&
         Clock::now() < exposedBy) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }

  form.setRefreshPeriod(std::chrono::nanoseconds(0));
  medianMicrosecondsPerPass(form, 1, 200);  // warm-up
  std::printf("show + pump, %s, no refresh pacing: %.1f us per pass (median of 15 batches of 200)\n",
              label.c_str(), medianMicrosecondsPerPass(form, 15, 200));

  form.setRefreshPeriod(std::chrono::nanoseconds(1'000'000'000 / 60));
  std::printf("show + pump, %s, paced at 60 Hz: %.1f us per pass (median of 5 batches of 30)\n",
              label.c_str(), medianMicrosecondsPerPass(form, 5, 30));
}
