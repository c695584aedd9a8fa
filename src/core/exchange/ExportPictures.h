#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>

// The pictures an entry stores in itself, as "data:image/..." URIs, taken out for an export.
namespace ExportPictures {

struct Decoded {
    QString fileName; // "<sha256 in lower-case hex>.<ext>": the same bytes, the same name
    QString mimeType; // "image/png", ...
    QByteArray bytes;
};

// Absent when the URI is not a Base64 "data:image/" URI or holds no bytes.
std::optional<Decoded> decode(QStringView dataUri);

} // namespace ExportPictures
