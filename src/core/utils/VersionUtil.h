#pragma once

#include <QString>

class VersionUtil {
public:
    static inline const QString kFallbackVersion = QStringLiteral("1.0.0");

    // The version text of the asset "assets/VERSION.txt", trimmed; "1.0.0" when the asset is
    // missing, unreadable or blank. Read at most once per process.
    static QString getVersion();

    // Reads from another resource path from now on and forgets the cache (tests only).
    static void setAssetPathForTesting(const QString &path);
};
