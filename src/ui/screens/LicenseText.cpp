/*
 * Chooses the licence text for a language and reads it from the asset folder, keeping no state.
 * resolveLocaleCode yields a code, which load turns into a file name through assetName; the
 * English file is read first because it is also the fallback.
 */
#include "screens/LicenseText.h"

#include "Log.h"
#include "screens/SettingsAssets.h"

namespace LicenseText {

QString localeCodeOf(const QLocale &locale) {
    switch (locale.language()) {
    case QLocale::English:
        return QStringLiteral("en");
    case QLocale::Korean:
        return QStringLiteral("ko");
    case QLocale::Japanese:
        return QStringLiteral("ja");
    case QLocale::Chinese:
        return locale.territory() == QLocale::Taiwan ? QStringLiteral("zh_TW")
                                                     : QStringLiteral("zh_CN");
    // Not an error: French gives an empty code, which assetName turns into LICENSE.txt.
    default:
        return {};
    }
}

QString resolveLocaleCode(const QLocale &displayLocale,
                          const std::optional<QString> &languageCode) {
    if (!languageCode || languageCode->isEmpty())
        return localeCodeOf(displayLocale);
    if (*languageCode == u"ko" || *languageCode == u"ja")
        return *languageCode;
    // The stored code names no territory, so it gets Simplified; zh_TW comes only from the display
    // locale.
    if (*languageCode == u"zh")
        return QStringLiteral("zh_CN");
    return QStringLiteral("en");
}

QString assetName(const QString &code) {
    if (code.isEmpty() || code == u"en")
        return QStringLiteral("LICENSE.txt");
    return QStringLiteral("LICENSE.") + code + QStringLiteral(".txt");
}

Loaded load(const QString &assetRoot, const QString &code) {
    Loaded loaded;
    loaded.code = code;
    QString error;
    const std::optional<QString> base =
        SettingsAssets::readText(assetRoot, QStringLiteral("LICENSE.txt"), &error);
    // Without the English text no translation is tried, and available stays false.
    if (!base) {
        PWARN() << "Failed to load LICENSE files: " << error;
        return loaded;
    }
    loaded.available = true;
    loaded.base = *base;
    loaded.text = *base;
    const QString name = assetName(code);
    if (name == u"LICENSE.txt")
        return loaded;
    // A failed read here is only logged: text already holds the English, and code still names the
    // language asked for.
    if (const auto translated = SettingsAssets::readText(assetRoot, name, &error))
        loaded.text = *translated;
    else
        PWARN() << "Failed to load " << name << ": " << error;
    return loaded;
}

} // namespace LicenseText
