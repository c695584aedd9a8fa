/*
 * Converts the settings value to and from JSON and makes changed copies of it. Reading goes
 * through small typed readers that treat a missing key and null alike and throw FormatError for a
 * wrong type, while out-of-range numbers are clamped. fromJson lets the first such error escape;
 * fromJsonKeepingWhatReads tries it first and on failure reads again field by field, swallowing
 * the errors. Writing gives absent values as null, which the readers turn back into absent.
 */
#include "models/AppSettings.h"

#include "Error.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

using json = nlohmann::ordered_json;

namespace {
json optionalString(const std::optional<QString> &v) {
    return v ? json(v->toStdString()) : json(nullptr);
}

json optionalNumber(const std::optional<double> &v) {
    return v ? json(*v) : json(nullptr);
}

// message is a whole sentence of the "Errors" context, with %1 for the key: a sentence put
// together from pieces cannot be translated well.
[[noreturn]] void typeFailure(const char *key, const char *message) {
    throw FormatError(ErrorText(message, {QString::fromLatin1(key)}));
}

// Returns null both for a missing key and for a stored null. Otherwise the pointer leads into
// `object` itself, so it is valid only while that object lives unchanged.
const json *valueOf(const json &object, const char *key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return nullptr;
    return &*it;
}

// The fallback covers only a missing or null value; a wrong type such as the string "true" throws.
bool readBool(const json &o, const char *key, bool fallback) {
    const json *v = valueOf(o, key);
    if (!v)
        return fallback;
    if (!v->is_boolean())
        typeFailure(key, QT_TRANSLATE_NOOP("Errors", "Settings key \"%1\" must be true or false"));
    return v->get<bool>();
}

std::optional<QString> readString(const json &o, const char *key) {
    const json *v = valueOf(o, key);
    if (!v)
        return std::nullopt;
    if (!v->is_string())
        typeFailure(key, QT_TRANSLATE_NOOP("Errors", "Settings key \"%1\" must be a string"));
    return QString::fromStdString(v->get<std::string>());
}

std::optional<double> readNumber(const json &o, const char *key) {
    const json *v = valueOf(o, key);
    if (!v)
        return std::nullopt;
    // Integers and fractions both pass and are returned as double.
    if (!v->is_number())
        typeFailure(key, QT_TRANSLATE_NOOP("Errors", "Settings key \"%1\" must be a number"));
    return v->get<double>();
}
// Any number is accepted and brought into 0..60 as read: a value past the 32-bit range must
// neither wrap to 0 (never lock) nor turn negative (lock at every check), and one odd field
// must not cost the person all their settings.
int readTimeout(const json &v) {
    if (!v.is_number())
        typeFailure("lockTimeoutMinutes",
                    QT_TRANSLATE_NOOP("Errors", "Settings key \"%1\" must be a number"));
    double minutes = 0;
    // Unsigned is tested first because is_number_integer is true for unsigned values too. The
    // limits of 1000 lie well outside 0..60, so they only make the conversion harmless: 4294967296
    // becomes 1000 here and 60 at the end, and -5 stays -5 and ends as 0.
    if (v.is_number_unsigned())
        minutes = double(std::min<std::uint64_t>(v.get<std::uint64_t>(), 1000));
    else if (v.is_number_integer())
        minutes = double(std::clamp<std::int64_t>(v.get<std::int64_t>(), -1000, 1000));
    else
        minutes = std::trunc(v.get<double>());
    // std::clamp would hand a NaN straight back, and converting that to int is undefined.
    if (std::isnan(minutes))
        return AppSettings::kMinLockTimeout;
    // Clamping happens while the value is still a double, so the cast always fits. A stored 7.9
    // was cut to 7 above.
    return int(std::clamp(minutes, double(AppSettings::kMinLockTimeout),
                          double(AppSettings::kMaxLockTimeout)));
}
// A keep count that is not a number fails like any other key; a number out of range is brought
// into it, as a keep count of -1 or 10^12 means nothing the policy could act on.
int readKeepCount(const json &o, const char *key, int fallback) {
    const std::optional<double> v = readNumber(o, key);
    if (!v || std::isnan(*v))
        return fallback;
    // The clamp comes before the cast for the same reason as in readTimeout: 3.7 gives 3, -1 gives
    // 0 and 10^12 gives 1000.
    return int(std::clamp(std::trunc(*v), 0.0, double(AppSettings::kMaxKeepCount)));
}
} // namespace

// Starts from a full copy and overwrites only the given fields, so a field that Changes lacks
// carries over and this object stays as it was.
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
    // Dereferencing strips only the outer optional; an inner nullopt is assigned as it is and
    // clears the language. The backup folder below works the same way.
    if (c.languageCode)
        s.languageCode = *c.languageCode;
    // The optional is assigned whole, and only when it holds a value, so a remembered size can be
    // replaced here but not cleared.
    if (c.windowWidth)
        s.windowWidth = c.windowWidth;
    if (c.windowHeight)
        s.windowHeight = c.windowHeight;
    if (c.loadRemotePictures)
        s.loadRemotePictures = *c.loadRemotePictures;
    if (c.backupFolder)
        s.backupFolder = *c.backupFolder;
    // Clamped to the range that readKeepCount enforces, so a count set here reads back unchanged
    // after being stored.
    if (c.backupKeepDaily)
        s.backupKeepDaily = std::clamp(*c.backupKeepDaily, 0, kMaxKeepCount);
    if (c.backupKeepWeekly)
        s.backupKeepWeekly = std::clamp(*c.backupKeepWeekly, 0, kMaxKeepCount);
    if (c.backupKeepMonthly)
        s.backupKeepMonthly = std::clamp(*c.backupKeepMonthly, 0, kMaxKeepCount);
    if (c.lastBackupDate)
        s.lastBackupDate = c.lastBackupDate;
    return s;
}

// The json alias is ordered_json, which keeps insertion order, so the order of these assignments
// is the order of the stored keys.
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
    o["loadRemotePictures"] = loadRemotePictures;
    o["backupFolder"] = optionalString(backupFolder);
    o["backupKeepDaily"] = backupKeepDaily;
    o["backupKeepWeekly"] = backupKeepWeekly;
    o["backupKeepMonthly"] = backupKeepMonthly;
    o["lastBackupDate"] = optionalString(lastBackupDate);
    return o;
}

QString AppSettings::toJsonText() const {
    // Without an indent argument, dump writes everything on one line.
    return QString::fromStdString(toJson().dump());
}

AppSettings AppSettings::fromJson(const json &o) {
    if (!o.is_object())
        throw FormatError(ErrorText(QT_TRANSLATE_NOOP("Errors", "Settings must be a JSON object")));
    AppSettings s;
    const auto dir = o.find("dataDirectory");
    // The one required key. It is checked directly because readString would accept a missing or
    // null value as absent.
    if (dir == o.end() || !dir->is_string())
        typeFailure("dataDirectory",
                    QT_TRANSLATE_NOOP("Errors", "Settings key \"%1\" must be a string"));
    s.dataDirectory = QString::fromStdString(dir->get<std::string>());
    s.isDarkTheme = readBool(o, "isDarkTheme", false);
    // When the key is missing or null, the member's initial value of 15 minutes stays.
    if (const json *minutes = valueOf(o, "lockTimeoutMinutes"))
        s.lockTimeoutMinutes = readTimeout(*minutes);
    s.isAppLockEnabled = readBool(o, "isAppLockEnabled", true);
    s.lastSelectedDate = readString(o, "lastSelectedDate");
    // An absent value takes the default, but an empty stored string is kept, since it is a value.
    s.version = readString(o, "version").value_or(kDefaultVersion);
    s.createdBy = readString(o, "createdBy").value_or(kDefaultCreatedBy);
    s.languageCode = readString(o, "languageCode");
    s.windowWidth = readNumber(o, "windowWidth");
    s.windowHeight = readNumber(o, "windowHeight");
    // Settings stored before the switch existed read as off.
    s.loadRemotePictures = readBool(o, "loadRemotePictures", false);
    // Settings stored before backups existed read as the defaults.
    s.backupFolder = readString(o, "backupFolder");
    s.backupKeepDaily = readKeepCount(o, "backupKeepDaily", kDefaultKeepDaily);
    s.backupKeepWeekly = readKeepCount(o, "backupKeepWeekly", kDefaultKeepWeekly);
    s.backupKeepMonthly = readKeepCount(o, "backupKeepMonthly", kDefaultKeepMonthly);
    s.lastBackupDate = readString(o, "lastBackupDate");
    return s;
}

// Tries the strict read first, so intact settings give exactly what fromJson gives. Only a
// FormatError leads to the slower pass below.
AppSettings AppSettings::fromJsonKeepingWhatReads(const json &o) {
    if (!o.is_object())
        throw FormatError(ErrorText(QT_TRANSLATE_NOOP("Errors", "Settings must be a JSON object")));
    try {
        return fromJson(o);
    } catch (const FormatError &) {
        // Field by field: a key of the wrong type takes its default, every other key keeps
        // what was stored.
    }
    AppSettings s;
    // Copies the one key into an object of its own and runs its reader on that. A reader throws
    // before its assignment happens, so the field in `s` keeps its default. With isDarkTheme
    // stored as "yes" and windowWidth as 800, the theme stays false and the width is still read.
    const auto keep = [&o](const char *key, auto read) {
        json one = json::object();
        if (const auto it = o.find(key); it != o.end())
            one[key] = *it;
        try {
            // Only FormatError is swallowed; any other exception still leaves the function.
            read(one);
        } catch (const FormatError &) {
        }
    };
    // Unlike in fromJson, a missing directory is no error here: the field stays an empty string.
    keep("dataDirectory", [&](const json &one) {
        if (const auto dir = readString(one, "dataDirectory"))
            s.dataDirectory = *dir;
    });
    keep("isDarkTheme",
         [&](const json &one) { s.isDarkTheme = readBool(one, "isDarkTheme", false); });
    keep("lockTimeoutMinutes", [&](const json &one) {
        // The null test is needed because readTimeout rejects anything that is not a number,
        // including null.
        if (const json *v = valueOf(one, "lockTimeoutMinutes"))
            s.lockTimeoutMinutes = readTimeout(*v);
    });
    keep("isAppLockEnabled",
         [&](const json &one) { s.isAppLockEnabled = readBool(one, "isAppLockEnabled", true); });
    keep("lastSelectedDate",
         [&](const json &one) { s.lastSelectedDate = readString(one, "lastSelectedDate"); });
    keep("createdBy", [&](const json &one) {
        s.createdBy = readString(one, "createdBy").value_or(kDefaultCreatedBy);
    });
    keep("languageCode",
         [&](const json &one) { s.languageCode = readString(one, "languageCode"); });
    keep("windowWidth", [&](const json &one) { s.windowWidth = readNumber(one, "windowWidth"); });
    keep("windowHeight",
         [&](const json &one) { s.windowHeight = readNumber(one, "windowHeight"); });
    keep("loadRemotePictures", [&](const json &one) {
        s.loadRemotePictures = readBool(one, "loadRemotePictures", false);
    });
    keep("backupFolder",
         [&](const json &one) { s.backupFolder = readString(one, "backupFolder"); });
    // Only a count of the wrong type falls back to the default; one out of range is clamped by the
    // reader and kept.
    keep("backupKeepDaily", [&](const json &one) {
        s.backupKeepDaily = readKeepCount(one, "backupKeepDaily", kDefaultKeepDaily);
    });
    keep("backupKeepWeekly", [&](const json &one) {
        s.backupKeepWeekly = readKeepCount(one, "backupKeepWeekly", kDefaultKeepWeekly);
    });
    keep("backupKeepMonthly", [&](const json &one) {
        s.backupKeepMonthly = readKeepCount(one, "backupKeepMonthly", kDefaultKeepMonthly);
    });
    keep("lastBackupDate",
         [&](const json &one) { s.lastBackupDate = readString(one, "lastBackupDate"); });
    return s;
}
