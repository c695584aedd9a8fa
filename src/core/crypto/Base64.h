#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The Base64 of every stored form. Written with the standard alphabet and "=" padding. Read
// strictly: the standard and the URL-safe alphabets are both accepted, the length must be a
// multiple of 4, "=" may only pad the last group, the bits that padding leaves over must be
// zero, and any other character (whitespace included) makes the whole text invalid.
namespace Base64 {

QString encode(QByteArrayView bytes);

// The decoded bytes; an empty array and *ok == false when the text is not valid Base64.
// The empty text is valid and decodes to nothing.
QByteArray decode(QStringView text, bool *ok = nullptr);

// As decode(), but throws FormatError for invalid text.
QByteArray decodeOrThrow(QStringView text);

// Whether decode() would succeed, without producing the bytes.
bool isValid(QStringView text);

// The same reading of ASCII text straight into `out`, which needs room for text.size() / 4 * 3
// bytes; the number of bytes written, or -1 when the text is not valid Base64.
qsizetype decodeTo(QByteArrayView text, char *out);

} // namespace Base64
