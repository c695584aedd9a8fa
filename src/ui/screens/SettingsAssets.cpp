/*
 * Reads whole assets through Qt's file and image readers, joining root and name as they are: ":/"
 * and "note.txt" give ":/note.txt".
 */
#include "screens/SettingsAssets.h"

#include <QFile>
#include <QImageReader>

namespace SettingsAssets {

std::optional<QString> readText(const QString &root, const QString &name, QString *error) {
    QFile file(root + name);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    return QString::fromUtf8(file.readAll());
}

QImage readImage(const QString &root, const QString &name, QString *error) {
    QImageReader reader(root + name);
    QImage image = reader.read();
    // The reason is written on failure alone, and `error` may be null.
    if (image.isNull() && error)
        *error = reader.errorString();
    return image;
}

} // namespace SettingsAssets
