#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

// Which display language the program shows, from the stored setting and the system locale.
namespace LocaleResolution {

// The languages the program has texts for, in the order the system locale is matched against
// and the settings screen lists them: "en", "ko", "ja", "zh".
const QStringList &supportedLanguages();

// The language part of a code: "zh" for "zh_TW" or "zh-Hant-TW", the code itself without one.
QString languageOf(const QString &code);

// A stored code is used as it is, even one the program has no texts for (the screens then show
// English). Without one the system's language picks the first supported language with the same
// language code, the country ignored; no system locale, or an unsupported one, gives "en".
QString resolveLanguage(const std::optional<QString> &languageCode,
                        const QLocale &system = QLocale::system());

// The window's title in the display language: "Pennory - 일기", "日記", "일기" or "日记".
QString windowTitle(const QString &languageCode);

} // namespace LocaleResolution
