#include "l10n/LocaleResolution.h"

#include "BuildConfig.h"
#include "l10n/AppLocalizations.h"

namespace LocaleResolution {

const QStringList &supportedLanguages() {
    // The list the build compiled translations for (PENNORY_LANGUAGES in CMakeLists.txt).
    static const QStringList languages =
        QString::fromLatin1(pennory::build::kLanguages).split(u';', Qt::SkipEmptyParts);
    return languages;
}

QString languageOf(const QString &code) {
    for (qsizetype i = 0; i < code.size(); ++i) {
        if (code[i] == u'_' || code[i] == u'-')
            return code.left(i);
    }
    return code;
}

QString resolveLanguage(const std::optional<QString> &languageCode, const QLocale &system) {
    if (languageCode)
        return *languageCode;
    // Qt reports "no locale" (LANG unset, or LANG=C) as the C locale.
    if (system.language() == QLocale::C || system.language() == QLocale::AnyLanguage)
        return QStringLiteral("en");
    const QString systemLanguage = QLocale::languageToCode(system.language());
    for (const QString &language : supportedLanguages()) {
        if (language == systemLanguage)
            return language;
    }
    return QStringLiteral("en");
}

QString windowTitle(const QString &languageCode) {
    return AppLocalizations::forLanguage(languageCode).appTitle();
}

} // namespace LocaleResolution
