#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// What an "image" embed holds: a source (a "data:image/" URI, an http(s) link or a file path),
// optionally followed by the display size as "|w=" W "|h=" H in logical pixels. The size lives
// in the content text itself, so a resized picture needs no store of its own.
namespace ImageReference {

struct Parsed {
    QString source; // without the size suffix
    std::optional<double> width;
    std::optional<double> height;
    bool operator==(const Parsed &) const = default;
};

enum class SourceKind { DataUri, Network, File };

// The source is the text before the first "|w=". After it, the width runs to the first "|h="
// and the height to the second "|h=" (or the end). A number that does not read as a finite
// decimal gives no value; "|w=" without a following "|h=" gives no size at all.
Parsed parse(const QString &reference);

// An embed's value as its compact JSON text: a string is parsed as above; an object takes its
// "source", else its "url" string (else an empty source), and when that source carries no
// complete suffix its numeric "width" and "height" keys give the size. Anything else gives an
// empty source.
Parsed parseValueJson(const QString &valueJson);

// The same without copying the source: a pasted picture's value is megabytes of text, and a
// fresh copy of it costs more than everything else a view does. `source` views the value's own
// text when it is a plain quoted string (the usual case), else `unescaped`, which then holds
// the decoded reference. Valid while the value (or a copy of this object) lives.
struct Located {
    QString unescaped;
    QStringView source;
    std::optional<double> width;
    std::optional<double> height;
    // The string whose buffer `source` points into.
    const QString &owner(const QString &valueJson) const {
        return unescaped.isNull() ? valueJson : unescaped;
    }
};
Located locate(const QString &valueJson);

// The reference for a new display size: base cut at its first "|w=", then the suffix with both
// numbers written as integers (fractions cut off).
QString withSize(QStringView source, double width, double height);

SourceKind kindOf(QStringView source);

// The Base64 text of a data URI: between its first comma and the next comma (or the end).
// Absent when there is no comma.
std::optional<QStringView> dataUriPayload(QStringView source);

// A string as a compact JSON string literal, characters outside ASCII as they are. A text that
// needs no escaping (every data URI) is only quoted, so a multi-megabyte picture costs a copy.
QString toJsonString(const QString &text);

} // namespace ImageReference
