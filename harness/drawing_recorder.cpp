/*
 * Rebuilds in memory what each drawable holds from the X server's stream of drawing requests, and
 * names the frame pictures that come up. The constructor starts the recording, intercept keeps the
 * raw requests, and entriesDrawnInto reads what has come and has replay apply it to the canvases
 * and compare them with the committed pictures. The recorder must exist before the program
 * connects, since the context covers future clients alone.
 */
#include "harness/drawing_recorder.h"

#include <X11/Xproto.h>

#include <poll.h>

#include <cstring>
#include <stdexcept>

namespace quorvane::e2e {

namespace {

// Drawables are replayed at a fixed size that holds the program's window.
constexpr int canvasWidth = 264;
// The interior starts 2 pixels in, so its last pixel is (2 + 259, 2 + 309) = (261, 311), on the
// canvas's bottom row; a lower canvas would put replay's reads out of bounds.
constexpr int canvasHeight = 312;

template <typename Value>
Value read(const std::uint8_t* at) {
  Value value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

bool onCanvas(int x, int y) { return x >= 0 && x < canvasWidth && y >= 0 && y < canvasHeight; }
std::size_t canvasIndex(int x, int y) { return static_cast<std::size_t>(y) * canvasWidth + x; }

}  // namespace

DrawingRecorder::DrawingRecorder(const std::string& displayName) {
  control_ = XOpenDisplay(displayName.c_str());
  data_ = XOpenDisplay(displayName.c_str());
  if (control_ == nullptr || data_ == nullptr) {
    throw std::runtime_error("cannot open X display " + displayName + " for recording");
  }
  int major = 0;
  int minor = 0;
  if (!XRecordQueryVersion(control_, &major, &minor)) {
    throw std::runtime_error("the X server has no RECORD extension");
  }
  XRecordRange* range = XRecordAllocRange();
  // The range also takes in the drawing requests numbered between these two; replay passes over
  // them.
  range->core_requests.first = X_CopyArea;
  range->core_requests.last = X_PutImage;
  XRecordClientSpec clients = XRecordFutureClients;
  context_ = XRecordCreateContext(control_, 0, &clients, 1, &range, 1);
  XFree(range);
  // The server must have made the context before the data connection names it, and requests on two
  // connections have no order of their own.
  XSync(control_, False);
  if (!XRecordEnableContextAsync(data_, context_, intercept, reinterpret_cast<XPointer>(this))) {
    throw std::runtime_error("cannot start recording");
  }
  XRecordProcessReplies(data_);
}

DrawingRecorder::~DrawingRecorder() {
  // The recording occupies the data connection, so the control connection ends it; after the sync
  // the last replies can be read and the context freed.
  XRecordDisableContext(control_, context_);
  XSync(control_, False);
  XRecordProcessReplies(data_);
  XRecordFreeContext(control_, context_);
  XCloseDisplay(data_);
  XCloseDisplay(control_);
}

void DrawingRecorder::intercept(XPointer self, XRecordInterceptData* data) {
  auto& recorder = *reinterpret_cast<DrawingRecorder*>(self);
  if (data->category == XRecordFromClient && data->data != nullptr) {
    const auto* bytes = static_cast<const std::uint8_t*>(data->data);
    // data_len counts units of 4 bytes, so a 7-unit CopyArea gives 28 bytes. They are copied
    // because the data is freed below.
    recorder.requests_.emplace_back(bytes, bytes + data->data_len * 4UL);
  }
  XRecordFreeData(data);
}

std::vector<std::uint32_t>& DrawingRecorder::canvasOf(Drawable drawable) {
  auto& canvas = drawables_[drawable];
  // Only a new canvas gets the magenta fill, which is classed as neither black nor white; one
  // already drawn on keeps its pixels.
  canvas.resize(canvasWidth * canvasHeight, 0xFF00FFU);
  return canvas;
}

std::vector<int> DrawingRecorder::entriesDrawnInto(Window window) {
  // Each call takes in one buffer's worth of the recording: read on while
  // more has come.
  pollfd waiting{ConnectionNumber(data_), POLLIN, 0};
  do {
    XRecordProcessReplies(data_);
  } while (::poll(&waiting, 1, 0) > 0);
  replay(window);
  return entries_;
}

void DrawingRecorder::replay(Window window) {
  for (const auto& request : requests_) {
    if (request.size() < 4) {
      continue;
    }
    // A big request carries a zero length and then a 32-bit length.
    const std::size_t header = read<std::uint16_t>(&request[2]) == 0 ? 8 : 4;
    // Offsets count from behind either header. A canvas-sized image sent whole has 264 * 312 * 4 =
    // 329472 bytes of pixels, too many for the 16-bit length in 4-byte units, so it comes as a big
    // request.
    const std::uint8_t* body = request.data() + header;
    const std::size_t bodySize = request.size() - header;
    // The contents that now count as the window's picture, if any.
    const std::vector<std::uint32_t>* shown = nullptr;

    if (request[0] == X_PutImage && request[1] == ZPixmap && bodySize >= 20) {
      const auto target = read<std::uint32_t>(body);
      const int width = read<std::uint16_t>(body + 8);
      const int height = read<std::uint16_t>(body + 10);
      const int left = read<std::int16_t>(body + 12);
      const int top = read<std::int16_t>(body + 14);
      const int depth = body[17];
      const std::uint8_t* pixels = body + 20;
      if (depth != 24 || bodySize < 20 + static_cast<std::size_t>(width) * height * 4) {
        continue;  // not a 24-bit image in 32-bit pixels
      }
      auto& canvas = canvasOf(target);
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          if (onCanvas(left + x, top + y)) {
            canvas[canvasIndex(left + x, top + y)] =
                read<std::uint32_t>(pixels + (static_cast<std::size_t>(y) * width + x) * 4) &
                0xFFFFFFU;
          }
        }
      }
      // The program draws its frames into a backing image of the window's
      // size and copies that into the window; a frame counts once drawn.
      shown = &canvas;
    } else if (request[0] == X_CopyArea && bodySize >= 24) {
      const auto source = read<std::uint32_t>(body);
      const auto target = read<std::uint32_t>(body + 4);
      const int sourceX = read<std::int16_t>(body + 12);
      const int sourceY = read<std::int16_t>(body + 14);
      const int targetX = read<std::int16_t>(body + 16);
      const int targetY = read<std::int16_t>(body + 18);
      const int width = read<std::uint16_t>(body + 20);
      const int height = read<std::uint16_t>(body + 22);
      const auto from = drawables_.find(source);
      if (from == drawables_.end()) {
        continue;
      }
      // Source and target may be the same drawable; without a copy, overlapping areas would read
      // pixels this loop has already overwritten.
      const std::vector<std::uint32_t> copied = from->second;
      auto& canvas = canvasOf(target);
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          if (onCanvas(sourceX + x, sourceY + y) && onCanvas(targetX + x, targetY + y)) {
            canvas[canvasIndex(targetX + x, targetY + y)] =
                copied[canvasIndex(sourceX + x, sourceY + y)];
          }
        }
      }
      if (target == window) {
        shown = &canvas;
      }
    }

    if (shown != nullptr) {
      const auto capture = InteriorCapture::of([&](int x, int y) {
        return (*shown)[canvasIndex(InteriorCapture::boxEdge + x, InteriorCapture::boxEdge + y)];
      });
      const auto entry = FramePictures::committed().entryOf(capture);
      // A picture that matches no entry, such as a half-drawn one, is passed over, and repeats are
      // dropped: 4, 4, 5, 4 becomes 4, 5, 4.
      if (entry && (entries_.empty() || entries_.back() != *entry)) {
        entries_.push_back(*entry);
      }
    }
  }
  // The canvases stay, since a later CopyArea may take from an image replayed in an earlier call.
  requests_.clear();
}

}  // namespace quorvane::e2e
