#pragma once

#include <QString>
#include <QTextFormat>
#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

// The formatting attributes of the entry document as they live in a QTextDocument. Each
// attribute's value is kept as its compact JSON text in a format property of its own, so that
// whatever value arrived ("header":4, "code-block":"javascript", a colour name) is written back
// exactly; the visible format is derived from these properties (see DocumentStyle).
namespace DeltaAttr {

using Json = nlohmann::ordered_json;

// In the order in which a written run lists them.
enum Key {
    Bold,
    Italic,
    Underline,
    Strike,
    Code,
    Script,
    Font,
    Size,
    Color,
    Background,
    Link,
    Header,
    List,
    CodeBlock,
    Blockquote,
    Indent,
    KeyCount
};

struct Info {
    const char *name;
    bool line; // sits on the "\n" that ends a line
};

inline constexpr std::array<Info, KeyCount> kTable{{
    {"bold", false},
    {"italic", false},
    {"underline", false},
    {"strike", false},
    {"code", false},
    {"script", false},
    {"font", false},
    {"size", false},
    {"color", false},
    {"background", false},
    {"link", false},
    {"header", true},
    {"list", true},
    {"code-block", true},
    {"blockquote", true},
    {"indent", true},
}};

inline constexpr int kFirstProperty = QTextFormat::UserProperty + 1;
// Attributes this program does not know, as one compact JSON object in arrival order.
inline constexpr int kUnknownProperty = QTextFormat::UserProperty + 40;
// A character of the text that QTextDocument cannot hold as itself (it would split the block):
// the document holds a stand-in and this property the original code unit.
inline constexpr int kOriginalCharProperty = QTextFormat::UserProperty + 41;

inline constexpr int property(Key key) {
    return kFirstProperty + int(key);
}
inline bool isLine(Key key) {
    return kTable[size_t(key)].line;
}
std::optional<Key> keyOf(std::string_view name);

// Raw JSON texts of the known keys (empty = absent) and the unknown rest.
struct Attributes {
    std::array<QString, KeyCount> known;
    Json unknown = Json::object();

    bool isEmpty() const;
    const QString &operator[](Key k) const { return known[size_t(k)]; }
    QString &operator[](Key k) { return known[size_t(k)]; }
    bool operator==(const Attributes &) const = default;
};

// Splits a Delta "attributes" object into the inline and the line attributes. Known keys go
// where they belong (and are dropped on the wrong kind of run, as the reference editor does);
// unknown keys go to whichever kind of run they arrived on. Null values mean "absent".
Attributes fromJson(const Json &attributes, bool forLine);

// The attributes held in a format: the inline ones of a character format, the line ones of a
// block format.
Attributes fromFormat(const QTextFormat &format, bool line);
// Puts the attributes into the format's properties (clearing those of the same kind first).
void toFormat(const Attributes &attributes, QTextFormat &format, bool line);

// The compact JSON object text, keys in table order then unknown keys; empty when there are
// none.
QString toJsonText(const Attributes &attributes);
// The same straight from a format, without building an Attributes.
QString jsonTextOf(const QTextFormat &format, bool line);

// Helpers on raw values.
QString rawString(const QString &text); // a JSON string literal
std::optional<QString> stringValue(const QString &raw);
std::optional<double> numberValue(const QString &raw);
// false, null, 0 and "" are off; anything else is on.
bool isOn(const QString &raw);

// JSON escaping of text as the written form needs it (no surrounding quotes).
void appendEscaped(QString &out, QStringView text);

} // namespace DeltaAttr
