#include "display/platform/fixed_window_hints.h"

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QWidget>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <xcb/xcb.h>

namespace quorvane::display {

namespace {

// _MOTIF_WM_HINTS: which fields count, the functions the window manager
// offers, and the decorations it draws.
constexpr std::uint32_t motifHasFunctions = 1U << 0;
constexpr std::uint32_t motifHasDecorations = 1U << 1;
constexpr std::uint32_t motifFunctionMove = 1U << 2;
constexpr std::uint32_t motifDecorationBorder = 1U << 1;
constexpr std::uint32_t motifDecorationTitle = 1U << 3;

xcb_connection_t* x11Connection() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t internAtom(xcb_connection_t* connection, std::string_view name) {
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  if (reply == nullptr) {
    return XCB_ATOM_NONE;
  }
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

}  // namespace

// On X11 the frame is asked for through the Motif hints below.
Qt::WindowFlags fixedFrameFlags() { return {}; }

// Through the Motif hints, which X11 window managers read.
void applyFixedWindowHints(QWidget& window) {
  xcb_connection_t* connection = x11Connection();
  if (connection == nullptr) {
    return;
  }
  const xcb_atom_t motifHints = internAtom(connection, "_MOTIF_WM_HINTS");
  if (motifHints == XCB_ATOM_NONE) {
    return;
  }
  // flags, functions, decorations, input mode, status. The request goes out
  // ahead of the map request that Qt queues after it on the same connection.
  const std::array<std::uint32_t, 5> hints{motifHasFunctions | motifHasDecorations,
                                           motifFunctionMove,
                                           motifDecorationBorder | motifDecorationTitle, 0, 0};
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()),
                      motifHints, motifHints, 32, static_cast<std::uint32_t>(hints.size()),
                      hints.data());
}

}  // namespace quorvane::display
