/*
 * Turns calendar days into localized text through ICU. A public function reduces its language code
 * to a supported language, converts the QDate to midnight UTC and asks the one FormatterCache for
 * the formatter of that language and skeleton. The cache builds what is missing under its mutex
 * and formats while still holding it. When no text results, month, weekday, heading and list
 * functions fall back to English or numeric forms, while formatSkeleton hands the absence to its
 * caller. The prepare functions fill the same cache early, so calling them is optional.
 */
#include "l10n/DateFormats.h"

#include "Log.h"
#include "l10n/AppLocalizations.h"
#include "l10n/LocaleResolution.h"

#include <map>
#include <memory>
#include <mutex>
#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace {

const QString kDateHeadingSkeleton = QStringLiteral("yMMMMEEEEd");
const QString kListDateSkeleton = QStringLiteral("yMd");
const QString kMonthSkeleton = QStringLiteral("MMMM");
const QString kWeekdaySkeleton = QStringLiteral("E");

// UChar is char16_t and QString holds UTF-16 as well: the code units are copied unchanged.
QString toQString(const icu::UnicodeString &text) {
    // A bogus string has no readable buffer; the empty result makes FormatterCache::format report
    // absence.
    if (text.isBogus())
        return {};
    return QString::fromUtf16(text.getBuffer(), text.length());
}

icu::UnicodeString toUnicode(const QString &text) {
    // This constructor copies the code units, so the result does not depend on the QString's
    // lifetime.
    return icu::UnicodeString(reinterpret_cast<const char16_t *>(text.utf16()),
                              static_cast<int32_t>(text.size()));
}

// Dates are formatted as a day, not an instant: midnight UTC of the day, on a calendar in UTC,
// so the local zone and its daylight-saving changes cannot move the date.
UDate toUDate(const QDate &date) {
    // The Julian day of 1 January 1970. For 2 January 1970 the difference is 2440589 - 2440588 =
    // 1, which gives 86400000 ms; earlier days come out negative.
    constexpr qint64 kUnixEpochJulianDay = 2440588;
    constexpr double kMillisPerDay = 86400000.0;
    return static_cast<double>(date.toJulianDay() - kUnixEpochJulianDay) * kMillisPerDay;
}

// "zh_TW" becomes "zh" and an unsupported "fr" becomes "en", so regional variants share one set of
// cached formatters.
QString displayLanguage(const QString &languageCode) {
    const QString language = LocaleResolution::languageOf(languageCode);
    return isSupportedLanguage(language) ? language : QStringLiteral("en");
}

// One pattern generator per language and one formatter per (language, skeleton), made on first
// use and kept for the life of the process. A formatter that could not be made is remembered as
// absent so that a calendar redraw does not retry it 42 times.
class FormatterCache {
public:
    // A function-local static is built on the first call, and C++ makes that safe when several
    // threads arrive together.
    static FormatterCache &instance() {
        static FormatterCache cache;
        return cache;
    }

    std::optional<QString> format(const QString &language, const QString &skeleton, UDate date) {
        const std::lock_guard lock(_mutex);
        // SimpleDateFormat::format writes into the formatter's calendar: calls must not overlap.
        icu::SimpleDateFormat *formatter = formatterLocked(language, skeleton);
        if (!formatter)
            return std::nullopt;
        icu::UnicodeString out;
        formatter->format(date, out);
        const QString text = toQString(out);
        // Empty output counts as a failure, so callers show their fallback instead of a blank
        // label.
        if (text.isEmpty())
            return std::nullopt;
        return text;
    }

    // Goes through the same lookup as format, so a later format call finds the formatter ready.
    // False also covers a failure remembered from an earlier attempt.
    bool prepare(const QString &language, const QString &skeleton) {
        const std::lock_guard lock(_mutex);
        return formatterLocked(language, skeleton) != nullptr;
    }

private:
    // The caller must already hold _mutex, as for every method ending in Locked; std::mutex is not
    // recursive, so locking again here would deadlock.
    icu::DateTimePatternGenerator *generatorLocked(const QString &language) {
        auto it = _generators.find(language);
        if (it != _generators.end())
            return it->second.get();
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::DateTimePatternGenerator> generator(
            icu::DateTimePatternGenerator::createInstance(icuLocale(language), status));
        if (U_FAILURE(status)) {
            PWARN() << "Date patterns unavailable for " << language << ": " << u_errorName(status);
            // The null is stored below like a real generator, so later lookups find the entry and
            // do not try the load again.
            generator.reset();
        }
        // The raw pointer stays valid after return because the map owns the object and no entry is
        // ever erased.
        return _generators.emplace(language, std::move(generator)).first->second.get();
    }

    // Requires _mutex to be held. A null result means the formatter could not be built, now or
    // earlier.
    icu::SimpleDateFormat *formatterLocked(const QString &language, const QString &skeleton) {
        const auto key = std::make_pair(language, skeleton);
        auto it = _formatters.find(key);
        if (it == _formatters.end())
            it = _formatters.emplace(key, makeFormatter(language, skeleton)).first;
        return it->second.get();
    }

    // Expects _mutex to be held, since generatorLocked reads and fills _generators.
    std::unique_ptr<icu::SimpleDateFormat> makeFormatter(const QString &language,
                                                         const QString &skeleton) {
        icu::DateTimePatternGenerator *generator = generatorLocked(language);
        if (!generator)
            return nullptr;
        UErrorCode status = U_ZERO_ERROR;
        // The generator arranges the skeleton's fields as the locale writes them. ICU calls do
        // nothing once status holds a failure, so the single check further down covers this whole
        // chain.
        const icu::UnicodeString pattern = generator->getBestPattern(toUnicode(skeleton), status);
        const icu::Locale locale = icuLocale(language);
        auto formatter = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
        // The calendar takes ownership of its zone while getGMT returns a shared one, hence the
        // clone.
        auto calendar = std::make_unique<icu::GregorianCalendar>(icu::TimeZone::getGMT()->clone(),
                                                                 locale, status);
        // QDate counts proleptic Gregorian days; ICU would switch to the Julian calendar before
        // October 1582 and name a different day.
        if (U_SUCCESS(status))
            calendar->setGregorianChange(U_DATE_MIN, status);
        if (U_FAILURE(status)) {
            PLOG() << "Date format \"" << skeleton << "\" unavailable for " << language << ": "
                   << u_errorName(status);
            return nullptr;
        }
        // adoptCalendar takes ownership, so release is called only after every step has succeeded;
        // on the failure path both unique_ptrs still free their objects.
        formatter->adoptCalendar(calendar.release());
        return formatter;
    }

    // The temporary Latin-1 bytes live until the end of the full expression, and icu::Locale keeps
    // its own copy of the name.
    static icu::Locale icuLocale(const QString &language) {
        return icu::Locale(language.toLatin1().constData());
    }

    // Guards both maps and also the use of the formatters in them, since formatting changes their
    // state.
    std::mutex _mutex;
    std::map<QString, std::unique_ptr<icu::DateTimePatternGenerator>> _generators;
    std::map<std::pair<QString, QString>, std::unique_ptr<icu::SimpleDateFormat>> _formatters;
};

} // namespace

namespace DateFormats {

namespace {
// Returns how many of the four formats are unavailable. It carries on after a failure, so the
// others still get built; without a pattern generator the result is 4.
int prepare(const QString &language) {
    int failures = 0;
    for (const QString &skeleton :
         {kDateHeadingSkeleton, kListDateSkeleton, kMonthSkeleton, kWeekdaySkeleton}) {
        if (!FormatterCache::instance().prepare(language, skeleton))
            ++failures;
    }
    return failures;
}

void report(int failures) {
    if (failures)
        PWARN() << "Date formatting data loaded; formats unavailable: " << failures;
    else
        PLOG() << "Date formatting data loaded";
}
} // namespace

void loadDateFormattingData() {
    int failures = 0;
    // Failures are summed over the languages so that one line is logged, not one per language.
    for (const QString &language : LocaleResolution::supportedLanguages())
        failures += prepare(language);
    report(failures);
}

void prepareLanguage(const QString &languageCode) {
    report(prepare(displayLanguage(languageCode)));
}

std::optional<QString> formatSkeleton(const QDate &date, const QString &skeleton,
                                      const QString &languageCode) {
    // An invalid QDate holds the smallest qint64 as its Julian day, and the subtraction in toUDate
    // would overflow on it.
    if (!date.isValid() || skeleton.isEmpty())
        return std::nullopt;
    return FormatterCache::instance().format(displayLanguage(languageCode), skeleton,
                                             toUDate(date));
}

QString monthName(int month, const QString &languageCode) {
    if (month < 1 || month > 12)
        return {};
    // Only the month matters to this skeleton; day 1 exists in each month. The argument of
    // value_or is evaluated even when formatting succeeds, so the fallback has to stay cheap.
    return formatSkeleton(QDate(2000, month, 1), kMonthSkeleton, languageCode)
        .value_or(AppLocalizations::englishMonthName(month));
}

QString weekdayShort(int dayOfWeek, const QString &languageCode) {
    if (dayOfWeek < 1 || dayOfWeek > 7)
        return {};
    // 1 January 2024 was a Monday, so its week runs Monday (1) to Sunday (7) as Qt counts.
    return formatSkeleton(QDate(2024, 1, dayOfWeek), kWeekdaySkeleton, languageCode)
        .value_or(AppLocalizations::englishWeekdayName(dayOfWeek).left(3));
}

QString entryHeading(const QDate &date, const QString &languageCode) {
    if (!date.isValid())
        return {};
    return formatSkeleton(date, kDateHeadingSkeleton, languageCode)
        .value_or(englishEntryHeading(date));
}

QString listDate(const QDate &date, const QString &languageCode) {
    if (!date.isValid())
        return {};
    return formatSkeleton(date, kListDateSkeleton, languageCode).value_or(numericListDate(date));
}

QString englishEntryHeading(const QDate &date) {
    if (!date.isValid())
        return {};
    // The multi-argument arg fills all places in one pass, so text inserted for one place is not
    // scanned for further markers.
    return QStringLiteral("%1, %2 %3, %4")
        .arg(AppLocalizations::englishWeekdayName(date.dayOfWeek()),
             AppLocalizations::englishMonthName(date.month()), QString::number(date.day()),
             QString::number(date.year()));
}

QString numericListDate(const QDate &date) {
    if (!date.isValid())
        return {};
    // Month and day are padded to two digits, so 6 January 2025 gives "2025-01-06".
    return QStringLiteral("%1-%2-%3")
        .arg(date.year())
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

} // namespace DateFormats
