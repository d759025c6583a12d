/*
 * Turns what Qt says while it opens or loses its window system into a meaning and into single
 * lines for the user. meaningOf sorts one message by how it begins, and cannotOpenDisplayLine
 * walks a list of messages in order, joining each platform's reason to the later message that
 * closes its attempt. platformListFor stands apart and looks only at the environment values.
 * Nothing here keeps state between calls or reads the environment itself, so each result depends
 * on the arguments alone.
 */
#include "display/platform/platform_start.h"

#include <algorithm>

namespace quorvane::display {

namespace {

constexpr std::string_view programPrefix = "quorvane: ";

// The texts Qt 6 gives while it opens its platform and when it loses it.
constexpr std::string_view noPlatformText =
    "This application failed to start because no Qt platform plugin could be initialized";
// The two plugin texts end with the opening quote, so that what follows a match is the plugin's
// name itself.
constexpr std::string_view pluginFailedText = "Could not load the Qt platform plugin \"";
constexpr std::string_view pluginMissingText = "Could not find the Qt platform plugin \"";
constexpr std::string_view waylandFailedText = "Failed to create wl_display";
constexpr std::string_view xcbFailedText = "could not connect to display";
// Messages are matched by their beginnings, case included; one worded differently counts as other.
constexpr std::string_view lostTexts[] = {
    "The X11 connection broke",
    "The Wayland connection broke",
    "The Wayland connection experienced a fatal error",
};

// Without a line break, find gives npos and the whole text is kept. The result points into the
// caller's text.
std::string_view firstLine(std::string_view text) { return text.substr(0, text.find('\n')); }

// The name in double quotes right after `prefix` at the start of `message`.
std::string quotedNameAfter(std::string_view message, std::string_view prefix) {
  // The message must already be known to start with the prefix. For a prefix ending in a quote and
  // a rest of xcb" in "", the name is xcb; without a closing quote it is the whole rest.
  const std::string_view rest = message.substr(prefix.size());
  return std::string(rest.substr(0, rest.find('"')));
}

std::string lowerCase(std::string text) {
  // Only A to Z change, whatever the locale, so the bytes of UTF-8 names pass through.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  return text;
}

// A variable that is set but empty counts as not set.
bool nonEmpty(const std::optional<std::string>& value) { return value && !value->empty(); }

// Where a Wayland client looks for its compositor, as libwayland does:
// WAYLAND_SOCKET first, then WAYLAND_DISPLAY (wayland-0 by default), a
// relative name inside XDG_RUNTIME_DIR. `detail`: the system's reason, as
// Qt gives it in parentheses ("No such file or directory").
std::string waylandReason(const DisplaySurroundings& surroundings, const std::string& detail) {
  const std::string because = detail.empty() ? "" : " (" + detail + ")";
  if (surroundings.waylandSocket) {
    return "no Wayland compositor on the socket WAYLAND_SOCKET hands over" + because;
  }
  const std::string name =
      nonEmpty(surroundings.waylandDisplay) ? *surroundings.waylandDisplay : "wayland-0";
  // An absolute name is the whole path, so the runtime directory is not asked for.
  if (name.starts_with('/')) {
    return "no Wayland compositor at " + name + because;
  }
  // With no directory there is no path to name, and the system's detail is left out.
  if (!nonEmpty(surroundings.runtimeDir)) {
    return "no Wayland compositor: XDG_RUNTIME_DIR, where its socket " + name +
           " would lie, is not set";
  }
  return "no Wayland compositor at " + *surroundings.runtimeDir + "/" + name + because;
}

std::string xReason(const std::string& displayName) {
  if (displayName.empty()) {
    return "no X display (DISPLAY is not set)";
  }
  return "the X display " + displayName + " does not answer";
}

}  // namespace

std::optional<std::string> platformListFor(const DisplaySurroundings& surroundings) {
  // An empty platform list counts as no choice, but WAYLAND_DISPLAY blocks the change even when
  // set to an empty text.
  if (nonEmpty(surroundings.platforms) || !surroundings.waylandSocket ||
      surroundings.waylandDisplay.has_value() || surroundings.sessionType == "wayland") {
    return std::nullopt;
  }
  return "wayland;xcb";
}

QtMessageMeaning meaningOf(std::string_view message) {
  if (message.starts_with(noPlatformText)) {
    return QtMessageMeaning::noPlatformStarted;
  }
  if (message.starts_with(pluginFailedText) || message.starts_with(pluginMissingText) ||
      message.starts_with(waylandFailedText) || message.starts_with(xcbFailedText)) {
    return QtMessageMeaning::platformAttempt;
  }
  for (const std::string_view lost : lostTexts) {
    if (message.starts_with(lost)) {
      return QtMessageMeaning::connectionLost;
    }
  }
  return QtMessageMeaning::other;
}

std::string cannotOpenDisplayLine(const std::vector<std::string>& messages,
                                  const DisplaySurroundings& surroundings) {
  // Qt tells of each platform it tries after that platform's own reason:
  // the reasons wait for the "could not load" that closes their attempt.
  std::optional<std::string> waylandDetail;
  // In both of these, no value means that no such failure is pending, while an empty text means a
  // failure that came without a detail or name.
  std::optional<std::string> xDisplayName;
  std::vector<std::string> reasons;
  // Two plugins, say wayland and wayland-egl, can fail for the same reason; it is then listed
  // once, at its first place.
  const auto add = [&](std::string reason) {
    if (std::find(reasons.begin(), reasons.end(), reason) == reasons.end()) {
      reasons.push_back(std::move(reason));
    }
  };
  for (const std::string& message : messages) {
    if (message.starts_with(waylandFailedText)) {
      const std::size_t open = message.find('(');
      // The last closing parenthesis is taken, so a detail with parentheses of its own stays
      // whole. Without a pair the detail is empty but still marks the failure.
      const std::size_t close = message.rfind(')');
      waylandDetail = open != std::string::npos && close != std::string::npos && close > open
                          ? message.substr(open + 1, close - open - 1)
                          : std::string();
    } else if (message.starts_with(xcbFailedText)) {
      std::string_view name = std::string_view(message).substr(xcbFailedText.size());
      // A name of nothing but spaces gives npos, which is cut to the size because substr throws
      // beyond the end.
      name = name.substr(std::min(name.find_first_not_of(' '), name.size()));
      xDisplayName = std::string(firstLine(name));
    } else if (message.starts_with(pluginMissingText)) {
      add("Qt has no platform plugin \"" + quotedNameAfter(message, pluginMissingText) + "\"");
    } else if (message.starts_with(pluginFailedText)) {
      const std::string platform = quotedNameAfter(message, pluginFailedText);
      const std::string key = lowerCase(platform);
      // Any name beginning with wayland can take the pending Wayland reason, but only xcb itself
      // takes the X one.
      if (key.starts_with("wayland") && waylandDetail) {
        add(waylandReason(surroundings, *waylandDetail));
      } else if (key == "xcb" && xDisplayName) {
        add(xReason(*xDisplayName));
      } else {
        add("the Qt platform plugin \"" + platform + "\" did not start");
      }
      // Both are cleared, so that a reason cannot be joined to a later platform's attempt.
      waylandDetail.reset();
      xDisplayName.reset();
    }
  }
  if (reasons.empty()) {
    reasons.push_back(surroundings.platforms
                          ? "QT_QPA_PLATFORM=\"" + *surroundings.platforms + "\" names no platform"
                          : "Qt tried no platform");
  }
  // With two reasons the line can read: quorvane: cannot open a display: no Wayland compositor at
  // /run/user/1000/wayland-0; no X display (DISPLAY is not set)
  std::string line = std::string(programPrefix) + "cannot open a display: ";
  for (std::size_t i = 0; i < reasons.size(); ++i) {
    line += (i == 0 ? "" : "; ") + reasons[i];
  }
  return line;
}

std::string connectionLostLine(std::string_view message) {
  return std::string(programPrefix) + std::string(firstLine(message));
}

}  // namespace quorvane::display
