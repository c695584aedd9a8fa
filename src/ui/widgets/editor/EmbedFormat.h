/*
 * Defines how an embed is stored in a character format: an object type marks it, and two string
 * properties hold its kind and value.
 */
#pragma once
#include <QTextCharFormat>
#include <QString>
namespace EmbedFormat {
inline constexpr int kObjectType = QTextFormat::UserObject + 1;
inline constexpr int kKindProperty = QTextFormat::UserProperty + 100;
inline constexpr int kValueProperty = QTextFormat::UserProperty + 101;
inline constexpr QChar kCharacter = QChar::ObjectReplacementCharacter;
// A format for one embed; `base` carries any other properties (attributes) to keep.
QTextCharFormat make(const QString &kind, const QString &valueJson, QTextCharFormat base = {});
// The object type decides, not the character, since Qt's own images also use U+FFFC.
inline bool isEmbed(const QTextFormat &f) { return f.isCharFormat() && f.toCharFormat().objectType() == kObjectType; }
inline QString kind(const QTextFormat &f) { return f.stringProperty(kKindProperty); }
inline QString valueJson(const QTextFormat &f) { return f.stringProperty(kValueProperty); }
}
