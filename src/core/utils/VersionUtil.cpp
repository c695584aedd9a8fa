/*
 * Reads version texts, treating a failed open and a blank file alike: both leave the string empty,
 * and that one test selects the fallback.
 */
#include "utils/VersionUtil.h"

#include <QFile>

QString VersionUtil::getVersion() {
    static const QString version = readVersion(QStringLiteral(":/assets/VERSION.txt"));
    return version;
}

QString VersionUtil::readVersion(const QString &path) {
    QString version;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        version = QString::fromUtf8(file.readAll()).trimmed();
    return version.isEmpty() ? kFallbackVersion : version;
}
