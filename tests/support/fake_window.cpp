/*
 * Stands in for the real window in tests: it writes down what the loop asks of it and runs
 * scripted input inside the event pumps. Inputs are filed by pump number, and one that ends the
 * program leaves as a thrown ProgramEnded. FakeViewer drives the loop on top of this and reads
 * back the entries shown.
 */
#include "tests/support/fake_window.h"

#include <string>
#include <utility>

#include "core/run_time_error.h"

namespace quorvane::testing {

void FakeWindow::showPicture(core::Picture picture) {
  const int entry = picture.holderNumber() - 1;
  shown_.push_back(entry);
  calls_.push_back("show " + std::to_string(entry));
}

void FakeWindow::runEventPump() {
  ++pumps_;
  calls_.push_back("pump " + std::to_string(pumps_));
  auto [first, last] = inputs_.equal_range(pumps_);
  // Inputs run in the order they were scripted; one of them may end the
  // program, which leaves the pump by an exception as the real end does.
  std::vector<Input> due;
  for (auto it = first; it != last; ++it) {
    due.push_back(std::move(it->second));
  }
  // Erased before the first one runs, so an input may script later pumps without disturbing this
  // walk.
  inputs_.erase(first, last);
  for (auto& input : due) {
    input();
  }
}

core::Picture FakeWindow::pictureOfHolder(int holderNumber) const {
  // Recorded before the range check, so a refused load still appears in calls().
  calls_.push_back("load " + std::to_string(holderNumber));
  if (holderNumber < 1 || holderNumber > holderCount) {
    throw core::RunTimeError("there is no image holder Image" + std::to_string(holderNumber));
  }
  return core::Picture(holderNumber);
}

void FakeWindow::atPump(int pumpNumber, Input input) {
  inputs_.emplace(pumpNumber, std::move(input));
}

void FakeWindow::clearSurfaceAndEnd() {
  calls_.emplace_back("end");
  throw ProgramEnded{};
}

void FakeViewer::startAndRun(int passes) {
  loop.startUp();
  run(passes);
}

std::vector<int> FakeViewer::run(int passes) {
  const std::size_t before = window.shownEntries().size();
  for (int i = 0; i < passes; ++i) {
    loop.runPass();
  }
  return {window.shownEntries().begin() + static_cast<std::ptrdiff_t>(before),
          window.shownEntries().end()};
}

}  // namespace quorvane::testing
