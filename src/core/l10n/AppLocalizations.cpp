#include "l10n/AppLocalizations.h"

#include "Error.h"
#include "l10n/AppLocalizationsEn.h"
#include "l10n/AppLocalizationsJa.h"
#include "l10n/AppLocalizationsKo.h"
#include "l10n/AppLocalizationsZh.h"
#include "l10n/LocaleResolution.h"
#include "l10n/PluralRules.h"

#include <array>

namespace {

std::unique_ptr<AppLocalizations> makeFor(const QString &language) {
    if (language == QLatin1String("en"))
        return std::make_unique<AppLocalizationsEn>();
    if (language == QLatin1String("ja"))
        return std::make_unique<AppLocalizationsJa>();
    if (language == QLatin1String("ko"))
        return std::make_unique<AppLocalizationsKo>();
    if (language == QLatin1String("zh"))
        return std::make_unique<AppLocalizationsZh>();
    return nullptr;
}

[[noreturn]] void throwUnsupported(const QString &locale) {
    throw PennoryError(
        QStringLiteral(
            "AppLocalizations.delegate failed to load unsupported locale \"%1\". This is "
            "likely an issue with the localizations generation tool. Please file an "
            "issue on GitHub with a reproducible sample app and the gen-l10n "
            "configuration that was used.")
            .arg(locale));
}

} // namespace

bool isSupportedLanguage(const QString &languageCode) {
    return LocaleResolution::supportedLanguages().contains(
        LocaleResolution::languageOf(languageCode));
}

std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QString &languageCode) {
    if (auto l10n = makeFor(LocaleResolution::languageOf(languageCode)))
        return l10n;
    throwUnsupported(languageCode);
}

std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QLocale &locale) {
    if (auto l10n = makeFor(QLocale::languageToCode(locale.language())))
        return l10n;
    throwUnsupported(locale.name());
}

const AppLocalizations &AppLocalizations::forLanguage(const QString &languageCode) {
    // The texts never change while the program runs, so one instance per language serves all
    // screens; function statics keep the construction thread-safe.
    static const AppLocalizationsEn en;
    static const AppLocalizationsJa ja;
    static const AppLocalizationsKo ko;
    static const AppLocalizationsZh zh;
    const QString language = LocaleResolution::languageOf(languageCode);
    if (language == QLatin1String("ja"))
        return ja;
    if (language == QLatin1String("ko"))
        return ko;
    if (language == QLatin1String("zh"))
        return zh;
    return en;
}

QString AppLocalizations::plural(int count, const QString &singular, const QString &other) const {
    return PluralRules::isSingular(_localeName, count) ? singular : other;
}

QString AppLocalizations::errorSelectingDirectory(const QString &error) const {
    return errorSelectingDirectoryPrefix() + error;
}

QString AppLocalizations::lockTimeoutText(int minutes) const {
    return minutes == 0 ? lockTimeoutNever() : lockTimeoutMinutes(minutes);
}

QString AppLocalizations::lockTimeoutSliderLabel(int minutes) const {
    return minutes == 0 ? lockTimeoutNeverShort() : lockTimeoutMinutesShort(minutes);
}

QString AppLocalizations::errorVerifyingPassword(const QString &error) const {
    return errorVerifyingPasswordPrefix() + error;
}

QString AppLocalizations::setupFailed(const QString &error) const {
    return setupFailedPrefix() + error;
}

QString AppLocalizations::saveFailed(const QString &error) const {
    return saveFailedPrefix() + error;
}

QString AppLocalizations::errorClearingData(const QString &error) const {
    return errorClearingDataPrefix() + error;
}

QString AppLocalizations::errorChangingPassword(const QString &error) const {
    return errorChangingPasswordPrefix() + error;
}

QString AppLocalizations::releaseYear(int year) const {
    return eraPrefix() + QString::number(year);
}

QStringList AppLocalizations::aboutFeatures() const {
    return {featureSecureEntries(), featureRichText(), featureCalendar(), featureSearch(),
            featureAttachments(),   featureThemes(),   featureAutoLock(), featureCrossPlatform()};
}

QString AppLocalizations::englishWeekdayName(int dayOfWeek) {
    // Sunday first, so that Qt's Sunday (7) and Monday (1) both land by dayOfWeek % 7.
    static const std::array<const char *, 7> names = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                      "Thursday", "Friday", "Saturday"};
    if (dayOfWeek < 1 || dayOfWeek > 7)
        return {};
    return QString::fromLatin1(names[dayOfWeek % 7]);
}

QString AppLocalizations::englishMonthName(int month) {
    static const std::array<const char *, 12> names = {
        "January", "February", "March",     "April",   "May",      "June",
        "July",    "August",   "September", "October", "November", "December"};
    if (month < 1 || month > 12)
        return {};
    return QString::fromLatin1(names[month - 1]);
}

QString AppLocalizations::imageWidthSliderLabel(int width) {
    return QString::number(width) + QStringLiteral("px");
}
