/*
 * Flushes Qt's own Wayland connection, looked up through the platform's native interface; without
 * a display handle nothing is sent.
 */
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client-core.h>

#include <QGuiApplication>

#include "display/platform/compositor_requests.h"

namespace quorvane::display {

void sendCompositorRequestsNow() {
  QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
  if (native == nullptr) {
    return;
  }
  auto* display = static_cast<wl_display*>(
      native->nativeResourceForIntegration(QByteArrayLiteral("wl_display")));
  if (display != nullptr) {
    // Writes without blocking and waits for no reply.
    wl_display_flush(display);
  }
}

}  // namespace quorvane::display
