#include "models/AppSettings.h"

#include "Error.h"

#include <cmath>
#include <nlohmann/json.hpp>

using json = nlohmann::ordered_json;

namespace {
json optionalString(const std::optional<QString> &v) {
    return v ? json(v->toStdString()) : json(nullptr);
}

json optionalNumber(const std::optional<double> &v) {
    return v ? json(*v) : json(nullptr);
}

[[noreturn]] void typeFailure(const char *key, const char *expected) {
    throw FormatError(QStringLiteral("Settings key \"%1\" must be %2")
                          .arg(QLatin1String(key), QLatin1String(expected)));
}

const json *valueOf(const json &object, const char *key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return nullptr;
    return &*it;
}

bool readBool(const json &o, const char *key, bool fallback) {
    const json *v = valueOf(o, key);
    if (!v)
        return fallback;
    if (!v->is_boolean())
        typeFailure(key, "true or false");
    return v->get<bool>();
}

std::optional<QString> readString(const json &o, const char *key) {
    const json *v = valueOf(o, key);
    if (!v)
        return std::nullopt;
    if (!v->is_string())
        typeFailure(key, "a string");
    return QString::fromStdString(v->get<std::string>());
}

std::optional<double> readNumber(const json &o, const char *key) {
    const json *v = valueOf(o, key);
    if (!v)
        return std::nullopt;
    if (!v->is_number())
        typeFailure(key, "a number");
    return v->get<double>();
}
} // namespace

AppSettings AppSettings::copyWith(const Changes &c) const {
    AppSettings s = *this;
    if (c.dataDirectory)
        s.dataDirectory = *c.dataDirectory;
    if (c.isDarkTheme)
        s.isDarkTheme = *c.isDarkTheme;
    if (c.lockTimeoutMinutes)
        s.lockTimeoutMinutes = *c.lockTimeoutMinutes;
    if (c.isAppLockEnabled)
        s.isAppLockEnabled = *c.isAppLockEnabled;
    if (c.version)
        s.version = *c.version;
    if (c.languageCode)
        s.languageCode = *c.languageCode;
    if (c.windowWidth)
        s.windowWidth = c.windowWidth;
    if (c.windowHeight)
        s.windowHeight = c.windowHeight;
    return s;
}

json AppSettings::toJson() const {
    json o = json::object();
    o["dataDirectory"] = dataDirectory.toStdString();
    o["isDarkTheme"] = isDarkTheme;
    o["lockTimeoutMinutes"] = lockTimeoutMinutes;
    o["isAppLockEnabled"] = isAppLockEnabled;
    o["lastSelectedDate"] = optionalString(lastSelectedDate);
    o["version"] = version.toStdString();
    o["createdBy"] = createdBy.toStdString();
    o["languageCode"] = optionalString(languageCode);
    o["windowWidth"] = optionalNumber(windowWidth);
    o["windowHeight"] = optionalNumber(windowHeight);
    return o;
}

QString AppSettings::toJsonText() const {
    return QString::fromStdString(toJson().dump());
}

AppSettings AppSettings::fromJson(const json &o) {
    if (!o.is_object())
        throw FormatError(QStringLiteral("Settings must be a JSON object"));
    AppSettings s;
    const auto dir = o.find("dataDirectory");
    if (dir == o.end() || !dir->is_string())
        typeFailure("dataDirectory", "a string");
    s.dataDirectory = QString::fromStdString(dir->get<std::string>());
    s.isDarkTheme = readBool(o, "isDarkTheme", false);
    if (const auto minutes = readNumber(o, "lockTimeoutMinutes")) {
        const json &raw = o.at("lockTimeoutMinutes");
        // A real number is truncated toward zero; an out-of-range one is a type failure.
        if (raw.is_number_integer())
            s.lockTimeoutMinutes = int(raw.get<qint64>());
        else if (std::isfinite(*minutes) && std::fabs(*minutes) < 2147483647.0)
            s.lockTimeoutMinutes = int(std::trunc(*minutes));
        else
            typeFailure("lockTimeoutMinutes", "a number");
    }
    s.isAppLockEnabled = readBool(o, "isAppLockEnabled", true);
    s.lastSelectedDate = readString(o, "lastSelectedDate");
    s.version = readString(o, "version").value_or(kDefaultVersion);
    s.createdBy = readString(o, "createdBy").value_or(kDefaultCreatedBy);
    s.languageCode = readString(o, "languageCode");
    s.windowWidth = readNumber(o, "windowWidth");
    s.windowHeight = readNumber(o, "windowHeight");
    return s;
}
