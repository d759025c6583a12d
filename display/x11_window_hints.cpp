/*
 * Writes window manager properties straight to the X server over the XCB connection that Qt
 * already holds. The Motif atom is first looked up by a round trip, then each property is replaced
 * whole from an array of 32-bit words. Requests collect in XCB's buffer until a flush, so both
 * entry points end with one. Where Qt does not run on X11 there is no connection, and both return
 * without effect.
 */
#include "display/x11_window_hints.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <array>
#include <cmath>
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

// WM_NORMAL_HINTS (WM_SIZE_HINTS): 18 32-bit fields; minimum size at 5 and
// 6, maximum size at 7 and 8.
constexpr std::uint32_t sizeHintsMinimum = 1U << 4;
constexpr std::uint32_t sizeHintsMaximum = 1U << 5;

xcb_connection_t* x11Connection() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t internAtom(xcb_connection_t* connection, std::string_view name) {
  // The zero asks the server to create the atom if it does not exist yet.
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  if (reply == nullptr) {
    return XCB_ATOM_NONE;
  }
  // XCB hands over the reply as malloc'd memory, so the atom is copied out before it is freed.
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

template <std::size_t N>
void replaceProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                     xcb_atom_t type, const std::array<std::uint32_t, N>& values) {
  // The format of 32 makes the length a count of words, not bytes.
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, type, 32,
                      static_cast<std::uint32_t>(values.size()), values.data());
}

}  // namespace

void applyFixedWindowHints(QWidget& window) {
  xcb_connection_t* connection = x11Connection();
  if (connection == nullptr) {
    return;
  }
  const auto nativeWindow = static_cast<xcb_window_t>(window.winId());

  const xcb_atom_t motifHints = internAtom(connection, "_MOTIF_WM_HINTS");
  if (motifHints != XCB_ATOM_NONE) {
    // The words are 3, 4, 10, 0, 0: the first marks the functions and decorations fields as valid.
    replaceProperty<5>(connection, nativeWindow, motifHints, motifHints,
                       {motifHasFunctions | motifHasDecorations, motifFunctionMove,
                        motifDecorationBorder | motifDecorationTitle, 0, 0});
  }

  // The same size as minimum and maximum, in the screen's own pixels.
  const double scale = window.devicePixelRatioF();
  // Rounds to the nearest pixel: a width of 301 at scale 1.5 is 451.5 and becomes 452.
  const auto width = static_cast<std::uint32_t>(std::lround(window.width() * scale));
  const auto height = static_cast<std::uint32_t>(std::lround(window.height() * scale));
  std::array<std::uint32_t, 18> sizeHints{};
  sizeHints[0] = sizeHintsMinimum | sizeHintsMaximum;
  sizeHints[5] = width;
  sizeHints[6] = height;
  sizeHints[7] = width;
  sizeHints[8] = height;
  replaceProperty(connection, nativeWindow, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS,
                  sizeHints);

  xcb_flush(connection);
}

void flushWindowSystem() {
  if (xcb_connection_t* connection = x11Connection()) {
    xcb_flush(connection);
  }
}

}  // namespace quorvane::display
