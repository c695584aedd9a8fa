#pragma once

#include <QIcon>

class QColor;

// The line icons of the settings page and its dialogs, drawn in code on a 24 × 24 grid like
// PaintedIcons, so that they follow the theme's colours at every device pixel ratio.
namespace SettingsIcons {

using Painter = QIcon (*)(const QColor &color);

QIcon arrowBack(const QColor &color);
QIcon heart(const QColor &color); // an outline
QIcon openExternal(const QColor &color);
QIcon timer(const QColor &color);
QIcon folder(const QColor &color);
QIcon trash(const QColor &color);
QIcon history(const QColor &color); // a clock turning back
QIcon globe(const QColor &color);
QIcon info(const QColor &color);
QIcon calendar(const QColor &color);
QIcon code(const QColor &color);
QIcon book(const QColor &color);
QIcon key(const QColor &color);

} // namespace SettingsIcons
