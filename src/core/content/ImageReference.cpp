#include "content/ImageReference.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace ImageReference {

namespace {

using Json = nlohmann::ordered_json;

constexpr QStringView kWidthMark = u"|w=";
constexpr QStringView kHeightMark = u"|h=";

std::optional<double> number(QStringView text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool hasCompleteSuffix(const QString &reference) {
    const qsizetype w = reference.indexOf(kWidthMark);
    return w >= 0 && QStringView(reference).mid(w + kWidthMark.size()).contains(kHeightMark);
}

std::optional<double> jsonNumber(const Json &object, const char *key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number())
        return std::nullopt;
    const double value = it->get<double>();
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

QString jsonString(const Json &object, const char *key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>())
                                                 : QString();
}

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
    if (!std::isfinite(value))
        value = 0;
    return QString::number(qint64(std::trunc(std::clamp(value, -1e15, 1e15))));
}

} // namespace

Parsed parse(const QString &reference) {
    const qsizetype w = reference.indexOf(kWidthMark);
    if (w < 0)
        return {reference, std::nullopt, std::nullopt};
    Parsed parsed{reference.left(w), std::nullopt, std::nullopt};
    const QStringView rest = QStringView(reference).mid(w + kWidthMark.size());
    const qsizetype h1 = rest.indexOf(kHeightMark);
    if (h1 < 0)
        return parsed;
    parsed.width = number(rest.left(h1));
    const QStringView afterHeight = rest.mid(h1 + kHeightMark.size());
    const qsizetype h2 = afterHeight.indexOf(kHeightMark);
    parsed.height = number(h2 < 0 ? afterHeight : afterHeight.left(h2));
    return parsed;
}

Parsed parseValueJson(const QString &valueJson) {
    // The writer never escapes anything in a data URI or a plain link, so most values are a
    // quoted text that can be taken as it is instead of going through a JSON parser.
    if (valueJson.size() >= 2 && valueJson.front() == u'"' && valueJson.back() == u'"' &&
        !QStringView(valueJson).mid(1, valueJson.size() - 2).contains(u'\\'))
        return parse(valueJson.mid(1, valueJson.size() - 2));

    const Json value = Json::parse(valueJson.toStdString(), nullptr, false);
    if (value.is_string())
        return parse(QString::fromStdString(value.get<std::string>()));
    if (!value.is_object())
        return {};
    QString source = jsonString(value, "source");
    if (source.isNull())
        source = jsonString(value, "url");
    Parsed parsed = parse(source);
    if (!hasCompleteSuffix(source)) {
        parsed.width = jsonNumber(value, "width");
        parsed.height = jsonNumber(value, "height");
    }
    return parsed;
}

QString withSize(const QString &source, double width, double height) {
    const qsizetype w = source.indexOf(kWidthMark);
    const QStringView base = w < 0 ? QStringView(source) : QStringView(source).left(w);
    QString reference;
    reference.reserve(base.size() + 32);
    reference += base;
    reference += kWidthMark;
    reference += integerText(width);
    reference += kHeightMark;
    reference += integerText(height);
    return reference;
}

SourceKind kindOf(QStringView source) {
    if (source.startsWith(u"data:image/"))
        return SourceKind::DataUri;
    if (source.startsWith(u"http://") || source.startsWith(u"https://"))
        return SourceKind::Network;
    return SourceKind::File;
}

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
    return QString::fromStdString(
        Json(text.toStdString()).dump(-1, ' ', false, Json::error_handler_t::replace));
}

} // namespace ImageReference
