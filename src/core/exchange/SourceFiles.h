#pragma once

#include "exchange/ImportTypes.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// The files of a source to import, named by their paths below its root with "/" between
// folders: a folder on disk, or a zip archive read into memory (nothing of it is ever written
// out). No name reaches outside the root.
class SourceFiles {
public:
    virtual ~SourceFiles() = default;
    // Every regular file, in name order.
    virtual QStringList files() const = 0;
    // A file's bytes; absent when there is none of that name below the root. Throws
    // ImportError when it is larger than `maxBytes`.
    virtual std::optional<QByteArray> read(const QString &name, qint64 maxBytes) const = 0;
    // How messages name a file of the source.
    virtual QString displayName(const QString &name) const = 0;

    // A folder's files. Links are followed only where they stay inside the folder.
    static std::unique_ptr<SourceFiles> folder(const QString &root);
    // A zip archive's files, read whole into memory within the limits. Throws ImportError when
    // it does not read, holds a name that is absolute or climbs out ("../"), holds a link, or
    // unpacks to more than the limits allow.
    static std::unique_ptr<SourceFiles> zip(const QString &path, const Exchange::ImportLimits &limits);

    // A relative name made plain ("a/./b" -> "a/b"); absent when it is absolute or climbs out
    // of the root.
    static std::optional<QString> cleanName(const QString &name);
};

// Bytes as text: UTF-8 (a byte-order mark is dropped), or ImportError naming the file.
QString decodeUtf8(const QByteArray &bytes, const QString &origin);
