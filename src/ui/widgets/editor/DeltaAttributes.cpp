/*
 * Moves formatting attributes between JSON objects, the Attributes struct and the properties of a
 * QTextFormat. Known keys are held as raw JSON text, one per key, where an empty text means
 * absent; the rest stays together in one JSON object. Because the raw texts are already JSON, the
 * writers join them without parsing or quoting them again. The helpers at the end read single raw
 * values and escape strings for them.
 */
#include "widgets/editor/DeltaAttributes.h"

#include "content/ContentDocument.h"

namespace DeltaAttr {

namespace {
QString dump(const Json &value) {
    // Compact and without line breaks; invalid UTF-8 is replaced by a substitute character, where
    // the default would throw.
    return QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}
} // namespace

// The position in the table is the key's value, so the table and the enum have to keep the same
// order.
std::optional<Key> keyOf(std::string_view name) {
    for (size_t i = 0; i < kTable.size(); ++i)
        if (name == kTable[i].name)
            return Key(i);
    return std::nullopt;
}

bool Attributes::isEmpty() const {
    for (const QString &raw : known)
        if (!raw.isEmpty())
            return false;
    return unknown.empty();
}

Attributes fromJson(const Json &attributes, bool forLine) {
    Attributes out;
    if (!attributes.is_object())
        return out;
    for (auto it = attributes.begin(); it != attributes.end(); ++it) {
        // Left out for unknown keys too; stored as the text null, a known key would no longer look
        // absent.
        if (it.value().is_null())
            continue;
        if (const auto key = keyOf(it.key())) {
            // The value keeps its JSON form: "header":4 is stored as 4, and "color":"red" as "red"
            // with its quotes.
            if (isLine(*key) == forLine)
                out[*key] = dump(it.value());
        } else {
            out.unknown[it.key()] = it.value();
        }
    }
    return out;
}

Attributes fromFormat(const QTextFormat &format, bool line) {
    Attributes out;
    // A property that isn't set reads as an empty string, which is just how Attributes marks an
    // absent key.
    for (int k = 0; k < KeyCount; ++k)
        if (isLine(Key(k)) == line)
            out.known[size_t(k)] = format.stringProperty(property(Key(k)));
    const QString unknown = format.stringProperty(kUnknownProperty);
    if (!unknown.isEmpty()) {
        // Anything but an object is passed over, and `unknown` stays the empty object it starts
        // as.
        Json parsed = Content::parseJson(unknown.toStdString());
        if (parsed.is_object())
            out.unknown = std::move(parsed);
    }
    return out;
}

// Known properties of the other kind are left as they are. The unknown keys share one property for
// both kinds, so that one is replaced or cleared either way.
void toFormat(const Attributes &attributes, QTextFormat &format, bool line) {
    for (int k = 0; k < KeyCount; ++k) {
        if (isLine(Key(k)) != line)
            continue;
        const QString &raw = attributes.known[size_t(k)];
        if (raw.isEmpty())
            format.clearProperty(property(Key(k)));
        else
            format.setProperty(property(Key(k)), raw);
    }
    if (attributes.unknown.empty())
        format.clearProperty(kUnknownProperty);
    else
        format.setProperty(kUnknownProperty, dump(attributes.unknown));
}

// The first member writes the opening brace and later ones a comma, so an empty result also tells
// that nothing was written. Bold true and header 4 give {"bold":true,"header":4}.
QString toJsonText(const Attributes &attributes) {
    QString out;
    for (int k = 0; k < KeyCount; ++k) {
        const QString &raw = attributes.known[size_t(k)];
        if (raw.isEmpty())
            continue;
        out += out.isEmpty() ? QLatin1Char('{') : QLatin1Char(',');
        out += QLatin1Char('"') + QLatin1String(kTable[size_t(k)].name) + QLatin1String("\":");
        out += raw;
    }
    if (!attributes.unknown.empty()) {
        const QString rest = dump(attributes.unknown);
        out += out.isEmpty() ? QLatin1Char('{') : QLatin1Char(',');
        // Takes the braces off, so that {"x":1} joins the open object as "x":1.
        out += QStringView(rest).mid(1, rest.size() - 2);
    }
    if (!out.isEmpty())
        out += QLatin1Char('}');
    return out;
}

// Has to write the same text as toJsonText() does for the attributes of this format, so a change
// to one belongs in the other.
QString jsonTextOf(const QTextFormat &format, bool line) {
    QString out;
    for (int k = 0; k < KeyCount; ++k) {
        if (isLine(Key(k)) != line)
            continue;
        const QString raw = format.stringProperty(property(Key(k)));
        if (raw.isEmpty())
            continue;
        out += out.isEmpty() ? QLatin1Char('{') : QLatin1Char(',');
        out += QLatin1Char('"') + QLatin1String(kTable[size_t(k)].name) + QLatin1String("\":");
        out += raw;
    }
    const QString rest = format.stringProperty(kUnknownProperty);
    // An empty object is the two characters {}, so a longer text has at least one member to add.
    if (rest.size() > 2) {
        out += out.isEmpty() ? QLatin1Char('{') : QLatin1Char(',');
        out += QStringView(rest).mid(1, rest.size() - 2);
    }
    if (!out.isEmpty())
        out += QLatin1Char('}');
    return out;
}

QString rawString(const QString &text) {
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    appendEscaped(out, text);
    out += QLatin1Char('"');
    return out;
}

std::optional<QString> stringValue(const QString &raw) {
    if (!raw.startsWith(QLatin1Char('"')))
        return std::nullopt;
    // Parsing without exceptions gives a discarded value for broken text, which is not a string
    // and so ends as nothing.
    const Json v = Json::parse(raw.toStdString(), nullptr, false);
    if (!v.is_string())
        return std::nullopt;
    return QString::fromStdString(v.get<std::string>());
}

std::optional<double> numberValue(const QString &raw) {
    bool ok = false;
    // A quoted number is a JSON string and fails here: 4 gives 4.0, while "4" with its quotes
    // gives nothing, as does an absent value.
    const double v = raw.toDouble(&ok);
    if (ok)
        return v;
    return std::nullopt;
}

bool isOn(const QString &raw) {
    // An absent value counts as off; the comparison is with the raw text, so an empty JSON string
    // shows up as its two quotes.
    return !raw.isEmpty() && raw != QLatin1String("false") && raw != QLatin1String("null") &&
           raw != QLatin1String("0") && raw != QLatin1String("\"\"");
}

// Copies the stretches between escaped characters in one go. For a"b it adds a at the quote, then
// the escaped quote, and b after the loop. Characters beyond ASCII pass through unchanged.
void appendEscaped(QString &out, QStringView text) {
    static const char hex[] = "0123456789abcdef";
    qsizetype plainStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x20 && c != u'"' && c != u'\\')
            continue;
        out += text.mid(plainStart, i - plainStart);
        plainStart = i + 1;
        switch (c) {
        case u'"':
            out += QLatin1String("\\\"");
            break;
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'\b':
            out += QLatin1String("\\b");
            break;
        case u'\f':
            out += QLatin1String("\\f");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        default:
            out += QLatin1String("\\u00");
            out += QLatin1Char(hex[c >> 4]);
            out += QLatin1Char(hex[c & 0xF]);
        }
    }
    // The rest after the last escaped character, or the whole text if nothing had to be escaped.
    out += text.mid(plainStart);
}

} // namespace DeltaAttr
