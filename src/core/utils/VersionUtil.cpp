#include "utils/VersionUtil.h"

#include <QFile>
#include <optional>

namespace {
QString &assetPath() {
    static QString path = QStringLiteral(":/assets/VERSION.txt");
    return path;
}
std::optional<QString> &cache() {
    static std::optional<QString> value;
    return value;
}
} // namespace

QString VersionUtil::getVersion() {
    if (cache())
        return *cache();
    QString version;
    QFile file(assetPath());
    if (file.open(QIODevice::ReadOnly))
        version = QString::fromUtf8(file.readAll()).trimmed();
    cache() = version.isEmpty() ? kFallbackVersion : version;
    return *cache();
}

void VersionUtil::setAssetPathForTesting(const QString &path) {
    assetPath() = path;
    cache().reset();
}
