#pragma once

#include <QImage>
#include <QString>
#include <optional>

// The assets the settings page and its about dialog show: the version note, the licence texts
// and the two pictures. They are compiled in; tests point the page at a folder of their own.
namespace SettingsAssets {

// Where the assets are read from: ":/" or the test folder, always ending in "/".
QString root();
// An empty folder restores the compiled-in assets.
void setRootForTesting(const QString &directory);

// The UTF-8 text of an asset under `root`; absent (with the reason in `error`) when it cannot
// be read. Safe on any thread.
std::optional<QString> readText(const QString &root, const QString &name, QString *error);

// A picture from the current root; a null image (with the reason in `error`) when it cannot be
// read.
QImage readImage(const QString &name, QString *error);

} // namespace SettingsAssets
