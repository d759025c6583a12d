// Qt's headers come before Xlib's, whose macros (Status, ...) they would clash with.
#include <QImage>
#include <QString>

#include "harness/failure_evidence.h"

#include <X11/Xatom.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "harness/running_program.h"

namespace quorvane::e2e {

namespace {

using namespace std::chrono_literals;

// A file that cannot be opened gives an empty line, so a thread that ends while it is being
// described leaves blanks in the report instead of stopping it.
std::string firstLineOf(const std::string& path) {
  std::ifstream file(path);
  std::string line;
  std::getline(file, line);
  return line;
}

// A process's state letter from its stat line (R running, S sleeping, ...).
std::string stateOf(const std::string& statPath) {
  const std::string line = firstLineOf(statPath);
  // The name stands in parentheses and may itself hold spaces and parentheses, so the last one
  // counts: in "42 (a) b) S 1" the state is the S two characters after it.
  const std::size_t afterName = line.rfind(')');
  return afterName == std::string::npos || afterName + 2 >= line.size()
             ? "?"
             : line.substr(afterName + 2, 1);
}

// Cuts off the fraction: 1.9 ms becomes 1.
long long millisecondsOf(std::chrono::nanoseconds time) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(time).count();
}

// Whether a process runs and where its threads are: the processor time it
// used over the last half second, and each thread's state and wait channel.
std::string describeProcess(const std::string& what, pid_t pid) {
  std::ostringstream text;
  const std::string proc = "/proc/" + std::to_string(pid);
  if (!std::filesystem::exists(proc + "/task")) {
    text << what << " (pid " << pid << "): gone\n";
    return text.str();
  }
  const auto before = processorTimeOf(pid);
  // The processor time is a running total, so the recent use is the difference of two readings:
  // 1200 ms and then 1700 ms means about one thread busy throughout, while a difference near 0
  // means the process was waiting. Each process described costs this half second.
  std::this_thread::sleep_for(500ms);
  const auto after = processorTimeOf(pid);
  text << what << " (pid " << pid << "): " << millisecondsOf(after) << " ms of processor time, "
       << millisecondsOf(after - before) << " ms of it in the last 0.5 s\n";
  std::error_code error;
  // With the error code, a folder that has gone by now gives an empty listing instead of an
  // exception.
  for (const auto& task : std::filesystem::directory_iterator(proc + "/task", error)) {
    const std::string folder = task.path().string();
    text << "  thread " << task.path().filename().string() << " " << firstLineOf(folder + "/comm")
         << ": state " << stateOf(folder + "/stat") << ", waiting in "
         << firstLineOf(folder + "/wchan") << '\n';
  }
  return text.str();
}

// The X server's top-level windows, bottom to top: where each lies, whether
// it is mapped, and its title. A window of the program's on the X server
// itself would show here.
std::string describeTopLevelWindows(XConnection& x) {
  std::ostringstream text;
  text << "top-level windows of the X server, bottom to top:\n";
  const auto links = x.treeLinks(x.root());
  if (!links) {
    return text.str();
  }
  for (const Window child : links->children) {
    XWindowAttributes attributes{};
    // A window can be destroyed after the tree was listed; one whose attributes cannot be had is
    // left out.
    if (!x.succeeds([&] { XGetWindowAttributes(x.get(), child, &attributes); })) {
      continue;
    }
    std::string title = x.textProperty(child, x.atom("_NET_WM_NAME"), x.atom("UTF8_STRING"));
    // Without a UTF-8 title from _NET_WM_NAME, the older WM_NAME property is tried.
    if (title.empty()) {
      title = x.textProperty(child, XA_WM_NAME, XA_STRING);
    }
    // The stream keeps its number base, so it must go back to decimal before the sizes and
    // positions.
    text << "  0x" << std::hex << child << std::dec << " " << attributes.width << "x"
         << attributes.height << "+" << attributes.x << "+" << attributes.y
         << (attributes.map_state == IsViewable ? " viewable" : " unmapped") << " \"" << title
         << "\"\n";
  }
  return text.str();
}

void writeText(const std::string& path, const std::string& text) {
  // The temporary stream is closed at the end of this statement, so the file is written out before
  // its path is printed. A file of the same name is replaced.
  std::ofstream(path) << text;
  std::printf("[ evidence ] %s\n", path.c_str());
}

void writeScreen(const std::string& path, ProgramScreen& screen) {
  const ProgramScreen::Image image = screen.captureScreen();
  if (image.pixels.empty()) {
    return;
  }
  QImage picture(image.width, image.height, QImage::Format_RGB32);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // Format_RGB32 expects the top byte of each pixel to be 0xFF.
      picture.setPixel(x, y, 0xFF000000U | image.at(x, y));
    }
  }
  if (picture.save(QString::fromStdString(path))) {
    std::printf("[ evidence ] %s\n", path.c_str());
  }
}

}  // namespace

// Gathers the whole watch text before writing any file. A null pointer or a pid of 0 or less
// leaves out that source's sections and files, but the watch file is attempted in each case. With
// the stem "resize" in the folder /tmp/run it is /tmp/run/resize.watch.txt.
std::string saveFailureEvidence(const std::string& stem, const EvidenceSources& sources) {
  const std::string folder = std::filesystem::current_path().string();
  const std::string base = folder + "/" + stem;
  std::ostringstream watch;
  if (!sources.notes.empty()) {
    watch << sources.notes << '\n';
  }
  if (sources.screen != nullptr) {
    watch << sources.screen->describeRecord() << '\n';
  }
  if (sources.programPid > 0) {
    watch << describeProcess("the program", sources.programPid);
  }
  if (sources.compositor != nullptr) {
    watch << describeProcess(nameOf(sources.compositor->compositor()), sources.compositor->pid());
  }
  if (sources.screen != nullptr) {
    watch << '\n' << describeTopLevelWindows(sources.screen->connection());
  }
  std::fflush(stdout);
  writeText(base + ".watch.txt", watch.str());
  if (sources.screen != nullptr) {
    writeScreen(base + ".screen.png", *sources.screen);
  }
  if (sources.programPid > 0) {
    writeText(base + ".program.txt", sources.programErrors);
  }
  if (sources.compositor != nullptr) {
    writeText(base + ".compositor.txt", sources.compositor->log());
  }
  std::fflush(stdout);
  return folder;
}

}  // namespace quorvane::e2e
