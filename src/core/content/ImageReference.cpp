/*
 * Takes an image embed's reference apart into source and display size, and builds such references
 * and their JSON text. split does the cutting for both parse and locate; locate first gets the
 * reference out of its JSON value, and parseValueJson is locate with the source copied. The inner
 * steps work on views, so a picture's text is not copied until a caller needs a string of its own.
 * Those views last only as long as the text they were cut from.
 */
#include "content/ImageReference.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace ImageReference {

namespace {

using Json = nlohmann::ordered_json;

constexpr QStringView kWidthMark = u"|w=";
constexpr QStringView kHeightMark = u"|h=";

// Text such as "inf" or "nan" can convert successfully, so finiteness is checked as well. Sign and
// range are not: "-5" gives -5.
std::optional<double> number(QStringView text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The first "|w=" or "|h=". The bar never occurs in Base64, so a search for it runs at the
// speed of a character scan even through megabytes of picture.
qsizetype indexOfMark(QStringView text, QStringView mark) {
    for (qsizetype at = text.indexOf(u'|'); at >= 0; at = text.indexOf(u'|', at + 1)) {
        if (text.mid(at).startsWith(mark))
            return at;
    }
    return -1;
}

// The height mark has to come after the width mark: "x|h=2|w=1" is not complete. The numbers are
// not looked at, so "x|w=|h=" is.
bool hasCompleteSuffix(QStringView reference) {
    const qsizetype w = indexOfMark(reference, kWidthMark);
    return w >= 0 && indexOfMark(reference.mid(w + kWidthMark.size()), kHeightMark) >= 0;
}

struct SourceAndSize {
    QStringView source;
    std::optional<double> width;
    std::optional<double> height;
};

// "a.png|w=320|h=200" has its width mark at 5, so the source is "a.png" and the rest "320|h=200";
// the height mark at 3 of the rest gives width 320 and height 200. "a.png|w=320" still loses its
// tail but has no size.
SourceAndSize split(QStringView reference) {
    const qsizetype w = indexOfMark(reference, kWidthMark);
    if (w < 0)
        return {reference, std::nullopt, std::nullopt};
    SourceAndSize parsed{reference.left(w), std::nullopt, std::nullopt};
    const QStringView rest = reference.mid(w + kWidthMark.size());
    const qsizetype h1 = indexOfMark(rest, kHeightMark);
    if (h1 < 0)
        return parsed;
    parsed.width = number(rest.left(h1));
    const QStringView afterHeight = rest.mid(h1 + kHeightMark.size());
    const qsizetype h2 = indexOfMark(afterHeight, kHeightMark);
    // A second height mark ends the number: "x|w=2|h=3|h=4" has height 3.
    parsed.height = number(h2 < 0 ? afterHeight : afterHeight.left(h2));
    return parsed;
}

// A number written as a JSON string, such as "320", counts as absent.
std::optional<double> jsonNumber(const Json &object, const char *key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number())
        return std::nullopt;
    const double value = it->get<double>();
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

std::optional<QString> jsonString(const Json &object, const char *key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

// These are the characters JSON does not allow bare inside a string; toJsonString only quotes a
// text without them.
bool needsEscaping(const QString &text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c == u'"' || c == u'\\')
            return true;
    }
    return false;
}

// Whole-number text of a size, fractions cut off. Sizes beyond any screen are held at a bound
// so that the conversion stays defined.
QString integerText(double value) {
    // NaN would pass through the clamp unchanged, and converting it to an integer is undefined.
    // Infinities become 0 here too, not the bound.
    if (!std::isfinite(value))
        value = 0;
    return QString::number(qint64(std::trunc(std::clamp(value, -1e15, 1e15))));
}

} // namespace

Parsed parse(const QString &reference) {
    const SourceAndSize parsed = split(reference);
    // No suffix: the reference is its own source, shared rather than copied.
    const QString source =
        parsed.source.size() == reference.size() ? reference : parsed.source.toString();
    return {source, parsed.width, parsed.height};
}

Located locate(const QString &valueJson) {
    Located located;
    QStringView reference;
    // The writer never escapes anything in a data URI or a plain link, so most values are a
    // quoted text that can be taken as it is instead of going through a JSON parser.
    if (valueJson.size() >= 2 && valueJson.front() == u'"' && valueJson.back() == u'"' &&
        !QStringView(valueJson).mid(1, valueJson.size() - 2).contains(u'\\')) {
        reference = QStringView(valueJson).mid(1, valueJson.size() - 2);
    } else {
        // Exceptions are off, so text that is not JSON gives a discarded value, neither string nor
        // object, and ends as an empty source.
        const Json value = Json::parse(valueJson.toStdString(), nullptr, false);
        if (value.is_string()) {
            located.unescaped = QString::fromStdString(value.get<std::string>());
        } else if (value.is_object()) {
            // A "source" that is a string wins even when it is empty; "url" is read only if
            // "source" is missing or of another type.
            located.unescaped =
                jsonString(value, "source").value_or(jsonString(value, "url").value_or(QString()));
            // {"source":"a.png|w=5","width":50,"height":40} has no complete suffix, so it gives
            // "a.png" at 50 by 40.
            if (!hasCompleteSuffix(located.unescaped)) {
                located.width = jsonNumber(value, "width");
                located.height = jsonNumber(value, "height");
            }
        }
        // owner tells the two cases apart by isNull, so a null string here would make it name
        // valueJson as the buffer behind `source`.
        if (located.unescaped.isNull())
            located.unescaped = QLatin1String(""); // the owner of an empty source
        reference = located.unescaped;
    }
    const SourceAndSize parsed = split(reference);
    located.source = parsed.source;
    // A complete suffix decides the size alone, even if a number in it is unreadable:
    // "a.png|w=x|h=20" has height 20 and no width, whatever keys the object has.
    if (hasCompleteSuffix(reference)) {
        located.width = parsed.width;
        located.height = parsed.height;
    }
    return located;
}

// The copy makes the result independent of valueJson and of the local Located, which ends here.
Parsed parseValueJson(const QString &valueJson) {
    const Located located = locate(valueJson);
    return {located.source.toString(), located.width, located.height};
}

// An old size is replaced, not added to: "a.png|w=320|h=200" with 99.9 and 50 becomes
// "a.png|w=99|h=50". The reserve covers the marks and ordinary sizes; longer numbers only make the
// string grow.
QString withSize(QStringView source, double width, double height) {
    const qsizetype w = indexOfMark(source, kWidthMark);
    const QStringView base = w < 0 ? source : source.left(w);
    QString reference;
    reference.reserve(base.size() + 32);
    reference += base;
    reference += kWidthMark;
    reference += integerText(width);
    reference += kHeightMark;
    reference += integerText(height);
    return reference;
}

// Prefixes are matched case-sensitively, and whatever matches none is a File, including an empty
// source and data URIs that are not images.
SourceKind kindOf(QStringView source) {
    if (source.startsWith(u"data:image/"))
        return SourceKind::DataUri;
    if (source.startsWith(u"http://") || source.startsWith(u"https://"))
        return SourceKind::Network;
    return SourceKind::File;
}

// "data:image/png;base64,AAAA" gives "AAAA" as a view into the source. The text is neither decoded
// nor checked, and a comma at the very end gives an empty payload, not an absent one.
std::optional<QStringView> dataUriPayload(QStringView source) {
    const qsizetype comma = source.indexOf(u',');
    if (comma < 0)
        return std::nullopt;
    const QStringView rest = source.mid(comma + 1);
    const qsizetype next = rest.indexOf(u',');
    return next < 0 ? rest : rest.left(next);
}

QString toJsonString(const QString &text) {
    if (!needsEscaping(text))
        return u'"' + text + u'"';
    // Indent -1 keeps the output on one line, `false` leaves characters outside ASCII as they are,
    // and the replace handler puts a replacement character where invalid UTF-8 would otherwise
    // make dump throw.
    return QString::fromStdString(
        Json(text.toStdString()).dump(-1, ' ', false, Json::error_handler_t::replace));
}

} // namespace ImageReference
