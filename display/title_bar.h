#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

namespace quorvane::display {

// The window's own title bar and thin fixed frame, where the window system
// draws none around it (a native Wayland window): a 3-pixel raised frame in
// the desktop palette's face colours and, inside its top, a 26-pixel strip
// with the window's title, elided at its end where it does not fit. There are
// no buttons and no window menu; pressing on the strip and dragging moves the
// window. The title bar covers the whole window but leaves the interior out
// of its mask, so the widget laid over the interior gets every event there.
//
// The move is asked for only while the press that starts it is still held:
// the compositor takes the request with the latest input serial it gave, and
// where the release came in the same event pump as the press, that is the
// release's, which some compositors (sway) accept and then move the window
// with no button held. So a press on the strip only marks a move as wanted,
// and a release cancels it; the event pump, once it has taken every waiting
// event, calls askForWantedMove, which first delivers whatever the toolkit
// has read meanwhile, so that a release among it cancels the move too.
class TitleBar final : public QWidget {
  Q_OBJECT

 public:
  // The thin fixed frame drawn around the caption strip and the interior.
  static constexpr int borderWidth = 3;
  static constexpr int stripHeight = 26;

  // Whether the window system of this run draws no frame of its own, so that
  // the window must carry a TitleBar.
  static bool neededOnThisPlatform();

  // Frames an interior of `interior` pixels and sizes `window` to fit.
  TitleBar(QSize interior, QWidget* window);

  // The interior, in the window's own pixels.
  QRect interiorRect() const { return interiorRect_; }

  // Asks the compositor to move the window, if a press on the strip wants a
  // move and no release has cancelled it; sends the request at once, so that
  // the compositor starts the move as near as it can to where the press was.
  // Delivers any window events still queued first: a release among them
  // cancels the move. Returns whether it asked.
  bool askForWantedMove();

  // Whether a press on the strip is waiting for its move.
  bool moveWanted() const { return moveWanted_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  QRect stripRect() const;

  QRect interiorRect_;
  bool moveWanted_ = false;
};

}  // namespace quorvane::display
