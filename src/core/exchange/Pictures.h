#pragma once

#include "exchange/ImportTypes.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

// Pictures an import embeds, checked from their header bytes before anything decodes them.
namespace Pictures {

struct Header {
    QString mime; // "image/png", "image/jpeg", "image/gif", "image/webp", "image/bmp"
    qint64 width = 0;
    qint64 height = 0;
};

// The format and size a picture's header states; absent when it is none of the formats the
// editor shows or its header does not read.
std::optional<Header> readHeader(QByteArrayView bytes);

// The picture as a data: URI to embed. Absent (noted in `notes`) when it is not a picture the
// editor shows. Throws ImportError, naming `origin`, when its header states more pixels than
// the limit allows.
std::optional<QString> embed(const QByteArray &bytes, const QString &origin,
                             const Exchange::ImportLimits &limits, Exchange::ImportSource &notes);

} // namespace Pictures
