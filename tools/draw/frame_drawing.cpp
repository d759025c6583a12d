/*
 * Draws one picture of the valve train by asking the mechanism for the places of its parts and
 * stroking their outlines onto a white bitmap. Holder numbers are first translated into a lift
 * setting and a frame. Only black is ever added here, so the strokes of different parts
 * accumulate.
 */
#include "tools/draw/frame_drawing.h"

#include <stdexcept>
#include <string>

#include "tools/draw/mechanism.h"
#include "tools/draw/raster.h"
#include "tools/draw/rocker_arm.h"
#include "tools/draw/valve_train_parts.h"

namespace quorvane::pictures {

namespace {

using namespace mechanism;

// The pivot mark's cross: fixed strokes through the mark's centre.
void drawCross(FrameBitmap& picture) {
  // Both strokes are 18 pixels long and cross at (94, 139).
  for (int x = 85; x <= 102; ++x) picture.setBlack(x, 139);
  for (int y = 131; y <= 148; ++y) picture.setBlack(94, y);
}

void drawRoller(FrameBitmap& picture, Point centre) {
  draw(picture, Outline::circle({centre, rollerRimRadius}));
  draw(picture, Outline::circle({centre, rollerHubRadius}));
}

}  // namespace

FrameBitmap drawFrame(int set, int frame) {
  const FramePlaces places = placesOf(set, frame);
  FrameBitmap picture;

  // Parts that never move.
  draw(picture, Outline::circle(camshaft));
  draw(picture, Outline::circle({pivotMark, pivotMarkRadius}));
  drawCross(picture);
  for (const Outline& o : parts::lashAdjusterOutlines()) draw(picture, o);

  // The guide of this lift setting.
  draw(picture, parts::guideOutline(places.guide));
  // Marks the guide's centre with a single pixel, rounded to the nearest; setBlack throws if that
  // falls outside the picture.
  picture.setBlack(exact::roundToInt(places.guide.centre.x),
                   exact::roundToInt(places.guide.centre.y));

  // Parts that move with the camshaft.
  draw(picture, parts::camOutline(places.camNoseDegrees));
  drawRoller(picture, places.intermediateRoller);
  draw(picture, rocker::armOutline(places.rockerSwing));
  drawRoller(picture, places.rockerRoller);
  draw(picture, parts::valveStemOutline(places.valveLift));
  return picture;
}

FrameBitmap drawHolderPicture(int holder) {
  // Checked before the division, because holder 0 would otherwise become set 0, frame -1.
  if (holder < 1 || holder > setCount * framesPerSet) {
    throw std::out_of_range("no holder Image" + std::to_string(holder));
  }
  // With 18 frames in a set, holder 20 gives 19 / 18 = set 1 and 19 % 18 = frame 1.
  return drawFrame((holder - 1) / framesPerSet, (holder - 1) % framesPerSet);
}

}  // namespace quorvane::pictures
