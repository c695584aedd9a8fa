#pragma once

#include <QImage>
#include <QString>
#include <optional>

// The assets the settings page and its about dialog show: the version note, the licence texts
// and the two pictures, read from an asset root (":/" for the compiled-in ones, always ending
// in "/").
namespace SettingsAssets {

// The UTF-8 text of an asset under `root`; absent (with the reason in `error`) when it cannot
// be read. Safe on any thread.
std::optional<QString> readText(const QString &root, const QString &name, QString *error);

// A picture under `root`; a null image (with the reason in `error`) when it cannot be read.
QImage readImage(const QString &root, const QString &name, QString *error);

} // namespace SettingsAssets
