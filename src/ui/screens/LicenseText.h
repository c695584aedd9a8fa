#pragma once

#include <QLocale>
#include <QString>
#include <optional>

// Which licence text the settings page shows, and reading it. A licence locale code is "en",
// "ko", "ja", "zh_CN", "zh_TW", or empty when the language has no text of its own.
namespace LicenseText {

// The code of a display locale: Chinese is Traditional only for Taiwan.
QString localeCodeOf(const QLocale &locale);
// From the display locale when no language is stored; otherwise from the stored code, where
// anything the program has no licence text for gets English.
QString resolveLocaleCode(const QLocale &displayLocale, const std::optional<QString> &languageCode);
// "LICENSE.txt" for English and for no code, else "LICENSE.<code>.txt".
QString assetName(const QString &code);

struct Loaded {
    QString code;
    QString text; // what the section shows
    QString base; // the English text
    // False when "LICENSE.txt" itself could not be read: the section then says so.
    bool available = false;
};

// Reads the English text and, for another code, its translation, falling back to the English
// text when the translation is missing. Does file reads: run it on a worker.
Loaded load(const QString &assetRoot, const QString &code);

} // namespace LicenseText
