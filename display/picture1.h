#pragma once

#include <QBrush>
#include <QFrame>
#include <QPainter>
#include <QPen>
#include <cstdint>

#include "core/animation_state.h"
#include "core/window_operations.h"
#include "display/frame_picture.h"
#include "window/handler_dispatch.h"

namespace quorvane::display {

// The display box: docked at the top of the window, 264 x 768 pixels with a
// 2-pixel sunken edge (a sunken panel frame) around its interior, the frame's
// contents rectangle. It shows one frame picture 1:1 at the interior's
// top-left pixel (nothing but its background before the first show), holds
// the keyboard focus, and hands every character and pointer event it receives
// to the KeyPress, MouseMove, Click and DblClick handlers.
class Picture1 final : public QFrame {
  Q_OBJECT

 public:
  Picture1(core::AnimationState& state, core::WindowOperations& window,
           window::HandlerDispatch& handlers, QWidget* parent);

  // The picture shown, or none before the first show.
  const FramePicture* picture() const { return picture_; }

  // Makes `picture` the box's picture and paints it into the window's
  // backing store at once; the next event pump puts it on screen.
  void setPicture(const FramePicture& picture);

  // Paints the picture shown, 1:1 at the interior's top-left pixel, with
  // `painter`; there must be one. The paint event's part for the picture.
  void paintPicture(QPainter& painter) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  // The box is the only place that takes the focus: Tab and Backtab are
  // characters like any other, not focus moves.
  bool focusNextPrevChild(bool next) override;

 private:
  void deliverKeyCode(std::int16_t keyCode);

  core::AnimationState& state_;
  core::WindowOperations& window_;
  window::HandlerDispatch& handlers_;
  const FramePicture* picture_ = nullptr;
  // The pictures' two colours, made once: a brush or pen made from a colour
  // in each paint would cost two heap allocations a show.
  const QBrush pictureGround_{Qt::white};
  const QPen pictureInk_{Qt::black};
  bool leftPressedOverBox_ = false;
};

}  // namespace quorvane::display
