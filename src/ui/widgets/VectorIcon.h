#pragma once

#include <QIcon>
#include <functional>

class QPainter;

namespace VectorIcon {

// An icon drawn by code on a square grid of `grid` units. It is drawn afresh for the pixels it
// is shown at, so it stays sharp at any scale (125 %, 150 %, 200 %), where a set of ready-made
// pixmaps would be stretched. The painter comes antialiased and scaled to the grid.
QIcon make(std::function<void(QPainter &)> draw, int grid = 24);

} // namespace VectorIcon
