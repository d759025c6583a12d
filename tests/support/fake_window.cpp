#include "tests/support/fake_window.h"

#include <utility>

namespace quorvane::testing {

namespace {

template <std::size_t... I>
std::array<FakePicture, sizeof...(I)> makePictures(std::index_sequence<I...> /*unused*/) {
  return {FakePicture(static_cast<int>(I) + 1)...};
}

}  // namespace

FakeWindow::FakeWindow()
    : pictures_(makePictures(std::make_index_sequence<core::WindowOperations::holderCount>{})) {}

void FakeWindow::showPicture(const core::Picture& picture) {
  const int entry = dynamic_cast<const FakePicture&>(picture).holderNumber() - 1;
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
  inputs_.erase(first, last);
  for (auto& input : due) {
    input();
  }
}

const core::Picture& FakeWindow::pictureOfHolder(int holderNumber) const {
  calls_.push_back("load " + std::to_string(holderNumber));
  return picture(holderNumber);
}

const FakePicture& FakeWindow::picture(int holderNumber) const {
  return pictures_.at(static_cast<std::size_t>(holderNumber - 1));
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
