// The web page's side of the program: the page's script calls these
// functions with the browser's events and frame callbacks, and the window
// draws through the script's functions in page/page_library.js.

#include <emscripten.h>

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "web/frame_picture_files.h"
#include "web/page_window.h"

extern "C" {
void quorvane_page_hold_picture(int holderNumber, const std::uint32_t* pixels);
void quorvane_page_show_picture(int holderNumber);
void quorvane_page_clear_box();
void quorvane_page_ended();
void quorvane_page_failed(const char* report);
}

namespace {

using quorvane::web::PageBox;
using quorvane::web::PageSurface;
using quorvane::web::PageWindow;
using quorvane::web::PointerKind;

class ScriptSurface final : public PageSurface {
 public:
  void holdPicture(int holderNumber, std::span<const std::uint32_t> pixels) override {
    quorvane_page_hold_picture(holderNumber, pixels.data());
  }
  void showPicture(int holderNumber) override { quorvane_page_show_picture(holderNumber); }
  void clearBox() override { quorvane_page_clear_box(); }
  void ended() override { quorvane_page_ended(); }
  void failed(const std::string& report) override { quorvane_page_failed(report.c_str()); }
};

ScriptSurface surface;
std::optional<PageWindow> page;

PageBox* box() { return page ? page->box() : nullptr; }

}  // namespace

extern "C" {

// Builds the window once (decoding its pictures into the page) and starts a
// run of the viewer; returns whether it runs.
EMSCRIPTEN_KEEPALIVE int quorvane_start() {
  try {
    if (!page) {
      page.emplace(surface, quorvane::web::framePictureFile);
    }
  } catch (const std::exception& error) {
    surface.failed(std::string("quorvane: run-time error: ") + error.what());
    return 0;
  }
  page->start();
  return page->running() ? 1 : 0;
}

// The browser's frame callback; returns whether the viewer still runs.
EMSCRIPTEN_KEEPALIVE int quorvane_frame(double now) { return page && page->frame(now) ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE void quorvane_key(int keyCode) {
  if (PageBox* b = box()) {
    b->keyPressed(static_cast<std::int16_t>(keyCode));
  }
}

// kind: 0 mouse, 1 pen, 2 touch.
EMSCRIPTEN_KEEPALIVE void quorvane_pointer_press(double x, double y, double time, int kind) {
  if (PageBox* b = box()) {
    b->pointerPressed(x, y, time,
                      kind == 2   ? PointerKind::touch
                      : kind == 1 ? PointerKind::pen
                                  : PointerKind::mouse);
  }
}

EMSCRIPTEN_KEEPALIVE void quorvane_pointer_move(double x, double y, int held) {
  if (PageBox* b = box()) {
    b->pointerMoved(x, y, held != 0);
  }
}

EMSCRIPTEN_KEEPALIVE void quorvane_pointer_release(double x, double y) {
  if (PageBox* b = box()) {
    b->pointerReleased(x, y);
  }
}

EMSCRIPTEN_KEEPALIVE void quorvane_pointer_cancel() {
  if (PageBox* b = box()) {
    b->pointerCancelled();
  }
}

}  // extern "C"
