#include "display/platform/platform_messages.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "display/platform/ending_line.h"
#include "display/platform/library_messages.h"
#include "display/platform/platform_start.h"

namespace quorvane::display {

namespace {

// A message held back while the platform opens, to be printed later: one of
// Qt's, for Qt's own handler, or a library's line, for the error output.
struct HeldMessage {
  bool fromQt;
  QtMsgType type;
  std::string category;
  QString text;
};

// Qt takes a plain function as its handler, so what it needs lives here.
// Messages may come from Qt's own threads (the Wayland event reader), hence
// the lock.
struct Routing {
  std::mutex lock;
  QtMessageHandler qtHandler = nullptr;
  bool opening = false;
  std::vector<std::string> attempts;
  std::vector<HeldMessage> held;
};

Routing& routing() {
  static Routing instance;
  return instance;
}

std::optional<std::string> environmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

// WAYLAND_SOCKET is taken out of the environment once the connection is
// made, so what the program was handed is read before Qt starts.
DisplaySurroundings& surroundings() {
  static DisplaySurroundings found{
      environmentValue("DISPLAY"),
      environmentValue("WAYLAND_DISPLAY"),
      environmentValue("WAYLAND_SOCKET").has_value(),
      environmentValue("XDG_RUNTIME_DIR"),
      environmentValue("QT_QPA_PLATFORM"),
      environmentValue("XDG_SESSION_TYPE"),
  };
  return found;
}

// Set on the thread that is showing the ending line. On Windows the message
// box runs a message loop of its own, which may hand this thread's windows a
// message that makes Qt say something more: that comes back here with the
// routing's lock already held by this thread, and is dropped.
thread_local bool leaving = false;

// Shows the program's ending line and leaves at once with status 1: no exit
// handlers and no static destructors, which other threads of Qt's may still
// be using, and no return into Qt's abort.
// Called with the routing's lock held.
[[noreturn]] void leaveWith(const std::string& line) {
  leaving = true;
  showEndingLine(line);
  std::_Exit(EXIT_FAILURE);
}

void passOn(QtMessageHandler handler, QtMsgType type, const QMessageLogContext& context,
            const QString& text) {
  if (handler != nullptr) {
    handler(type, context, text);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(text));
  }
}

// A library's line, as the library itself would have written it.
void writeLibraryLine(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
}

// A library's own message: held with Qt's while the platform opens (it tells
// of a platform that may yet fail), else written as it comes.
void handleLibraryMessage(const std::string& text) {
  if (leaving) {
    return;
  }
  Routing& state = routing();
  std::unique_lock guard(state.lock);
  if (state.opening) {
    state.held.push_back({false, QtWarningMsg, {}, QString::fromStdString(text)});
    return;
  }
  guard.unlock();
  writeLibraryLine(text);
}

void handleQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (leaving) {
    return;
  }
  const std::string message = text.toStdString();
  const QtMessageMeaning meaning = meaningOf(message);
  Routing& state = routing();
  std::unique_lock guard(state.lock);
  if (meaning == QtMessageMeaning::connectionLost) {
    // Leaves under the lock: a second thread's report of the same loss
    // waits here and is never printed.
    leaveWith(connectionLostLine(message));
  }
  if (type == QtFatalMsg) {
    if (meaning == QtMessageMeaning::noPlatformStarted) {
      leaveWith(cannotOpenDisplayLine(state.attempts, surroundings()));
    }
    const std::string firstLine = message.substr(0, message.find('\n'));
    leaveWith("quorvane: run-time error: " + firstLine);
  }
  if (state.opening) {
    if (meaning == QtMessageMeaning::platformAttempt) {
      state.attempts.push_back(message);
    } else {
      state.held.push_back({true, type, context.category != nullptr ? context.category : "", text});
    }
    return;
  }
  const QtMessageHandler handler = state.qtHandler;
  guard.unlock();
  passOn(handler, type, context, text);
}

}  // namespace

void routeQtMessages() {
  if (const auto platforms = platformListFor(surroundings())) {
    qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(*platforms));
  }
  Routing& state = routing();
  {
    std::lock_guard guard(state.lock);
    state.opening = true;
  }
  routeLibraryMessages(handleLibraryMessage);
  const QtMessageHandler previous = qInstallMessageHandler(handleQtMessage);
  std::lock_guard guard(state.lock);
  state.qtHandler = previous;
}

void platformStarted() {
  Routing& state = routing();
  std::vector<HeldMessage> held;
  QtMessageHandler handler = nullptr;
  {
    std::lock_guard guard(state.lock);
    state.opening = false;
    state.attempts.clear();
    held.swap(state.held);
    handler = state.qtHandler;
  }
  for (const HeldMessage& message : held) {
    if (!message.fromQt) {
      writeLibraryLine(message.text.toStdString());
      continue;
    }
    const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
    passOn(handler, message.type, context, message.text);
  }
}

}  // namespace quorvane::display
