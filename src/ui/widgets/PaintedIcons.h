#pragma once

#include <QIcon>

class QColor;

// Small line icons drawn in code, so that they take any theme colour without image assets and
// stay sharp at every device pixel ratio. All are drawn on a 24 × 24 grid.
namespace PaintedIcons {

QIcon padlock(const QColor &color);
// An open book seen from above, in outline (also an empty page's large picture).
QIcon bookOutline(const QColor &color);
// A paper clip, standing slightly tilted.
QIcon paperClip(const QColor &color);
// An open eye, or the same eye struck through.
QIcon eye(const QColor &color, bool struckThrough);
// A circled exclamation mark.
QIcon error(const QColor &color);
// A chevron pointing right (or left), as on "next" and "previous" buttons.
QIcon chevron(const QColor &color, bool pointsRight);

// The main screen's actions.
QIcon magnifier(const QColor &color);
QIcon cross(const QColor &color);
QIcon pencil(const QColor &color);
QIcon calendarDay(const QColor &color);
QIcon disk(const QColor &color);
QIcon gear(const QColor &color);

// Rows of small squares, some filled: the year at a glance.
QIcon yearGrid(const QColor &color);

} // namespace PaintedIcons
