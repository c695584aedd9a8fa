#pragma once

#include <QString>

class VersionUtil {
public:
    static inline const QString kFallbackVersion = QStringLiteral("1.0.0");

    // The version text of the asset "assets/VERSION.txt", trimmed; "1.0.0" when the asset is
    // missing, unreadable or blank. Read at most once per process.
    static QString getVersion();

    // The same reading of any file: its trimmed text, or "1.0.0".
    static QString readVersion(const QString &path);
};
