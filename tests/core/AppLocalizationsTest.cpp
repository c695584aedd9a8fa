/*
 * Tests the interface texts in English, Japanese, Korean and Chinese, and the rules that pick a
 * language. Two tables of getters, one for plain texts and one for texts with a value, let the
 * same checks run over each language. The remaining tests fix exact strings for timeouts, window
 * titles and load errors, and show how language codes are resolved. They keep apart two ways to
 * get texts: lookupAppLocalizations throws for a language it does not have, while forLanguage
 * falls back to English.
 */
#include "l10n/AppLocalizations.h"
#include "Error.h"
#include "l10n/LocaleResolution.h"

#include <QSet>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

using Getter = QString (AppLocalizations::*)() const;
// Pairs a getter with its own name. The name appears in failure messages, and the test against
// English texts also uses it to find its exceptions.
struct Message {
    const char *name;
    Getter get;
};
// The one argument becomes both the string and the member pointer, so the two cannot drift apart.
// It accepts only a const method of AppLocalizations that takes nothing and returns a QString; a
// removed or renamed getter stops the build here.
#define MESSAGE(name)                                                                              \
    Message {                                                                                      \
#name, &AppLocalizations::name                                                             \
    }

// Every text without a value. A message added to the interface belongs here too.
const std::vector<Message> kMessages = {
    MESSAGE(appTitle),
    MESSAGE(errorDialogTitle),
    MESSAGE(okButton),
    MESSAGE(cancelButton),
    MESSAGE(passwordLabel),
    MESSAGE(passwordTooShort),
    MESSAGE(passwordsDoNotMatch),
    MESSAGE(securitySection),
    MESSAGE(dataDirectoryLabel),
    MESSAGE(darkThemeTitle),
    MESSAGE(darkThemeSubtitle),
    MESSAGE(appLockTitle),
    MESSAGE(settingsTitle),
    MESSAGE(errorSelectingDirectoryPrefix),
    MESSAGE(lockTimeoutTitle),
    MESSAGE(lockTimeoutNever),
    MESSAGE(lockTimeoutNeverShort),
    MESSAGE(lockTimeoutRangeStart),
    MESSAGE(lockTimeoutRangeEnd),
    MESSAGE(passwordScreenPrompt),
    MESSAGE(passwordScreenHint),
    MESSAGE(unlockButton),
    MESSAGE(passwordScreenEmptyPassword),
    MESSAGE(incorrectPassword),
    MESSAGE(errorVerifyingPasswordPrefix),
    MESSAGE(setupHeading),
    MESSAGE(setupIntroduction),
    MESSAGE(setupPasswordHint),
    MESSAGE(confirmPasswordLabel),
    MESSAGE(setupConfirmPasswordHint),
    MESSAGE(dataStorageSection),
    MESSAGE(dataDirectoryHint),
    MESSAGE(browseButton),
    MESSAGE(preferencesSection),
    MESSAGE(setupAppLockSubtitle),
    MESSAGE(completeSetupButton),
    MESSAGE(openDiaryNotice),
    MESSAGE(openDiaryPasswordHint),
    MESSAGE(openDiaryButton),
    MESSAGE(setupEmptyPassword),
    MESSAGE(setupEmptyConfirmation),
    MESSAGE(setupFailedPrefix),
    MESSAGE(saveFailedPrefix),
    MESSAGE(searchResultsTitle),
    MESSAGE(closeSearchTooltip),
    MESSAGE(searchEntriesTooltip),
    MESSAGE(editorTooltip),
    MESSAGE(jumpToTodayTooltip),
    MESSAGE(saveEntryTooltip),
    MESSAGE(lockAppTooltip),
    MESSAGE(entrySavedMessage),
    MESSAGE(searchFieldHint),
    MESSAGE(backTooltip),
    MESSAGE(supportBannerTitle),
    MESSAGE(supportBannerText),
    MESSAGE(supportLinkFailed),
    MESSAGE(changePasswordTitle),
    MESSAGE(changePasswordSubtitle),
    MESSAGE(settingsAppLockSubtitle),
    MESSAGE(remotePicturesTitle),
    MESSAGE(remotePicturesSubtitle),
    MESSAGE(dataSection),
    MESSAGE(defaultLocation),
    MESSAGE(clearAllData),
    MESSAGE(clearAllDataSubtitle),
    MESSAGE(clearAllDataWarning),
    MESSAGE(allDataCleared),
    MESSAGE(errorClearingDataPrefix),
    MESSAGE(appearanceSection),
    MESSAGE(languageTitle),
    MESSAGE(languageSubtitle),
    MESSAGE(languageSystemDefault),
    MESSAGE(languageEnglish),
    MESSAGE(languageKorean),
    MESSAGE(languageJapanese),
    MESSAGE(languageChinese),
    MESSAGE(newPasswordLabel),
    MESSAGE(newPasswordHint),
    MESSAGE(confirmNewPasswordLabel),
    MESSAGE(confirmNewPasswordHint),
    MESSAGE(changeButton),
    MESSAGE(emptyNewPassword),
    MESSAGE(passwordChanged),
    MESSAGE(errorChangingPasswordPrefix),
    MESSAGE(currentPasswordLabel),
    MESSAGE(currentPasswordHint),
    MESSAGE(currentPasswordIncorrect),
    MESSAGE(emptyCurrentPassword),
    MESSAGE(rekeyOption),
    MESSAGE(folderNotADiary),
    MESSAGE(aboutSection),
    MESSAGE(releaseDateTitle),
    MESSAGE(eraPrefix),
    MESSAGE(createdByTitle),
    MESSAGE(licensesSection),
    MESSAGE(licenseNotAvailable),
    MESSAGE(featuresHeading),
    MESSAGE(featureSecureEntries),
    MESSAGE(featureRichText),
    MESSAGE(featureCalendar),
    MESSAGE(featureSearch),
    MESSAGE(featureAttachments),
    MESSAGE(featureThemes),
    MESSAGE(featureAutoLock),
    MESSAGE(featureCrossPlatform),
    MESSAGE(madeWithLove),
    MESSAGE(closeButton),
    MESSAGE(thirdPartyHeading),
    MESSAGE(thirdPartyIntro),
    MESSAGE(thirdPartyQt),
    MESSAGE(publicDomain),
    MESSAGE(thirdPartyFonts),
    MESSAGE(aboutQtButton),
    MESSAGE(selectYearTitle),
    MESSAGE(selectMonthTitle),
    MESSAGE(previousYearTooltip),
    MESSAGE(nextYearTooltip),
    MESSAGE(previousMonthTooltip),
    MESSAGE(nextMonthTooltip),
    MESSAGE(deleteEntryTooltip),
    MESSAGE(titleLabel),
    MESSAGE(titleHint),
    MESSAGE(editorPlaceholder),
    MESSAGE(deleteEntryDialogTitle),
    MESSAGE(deleteEntryConfirmation),
    MESSAGE(deleteButton),
    MESSAGE(resizeImageTitle),
    MESSAGE(resetButton),
    MESSAGE(applyButton),
    MESSAGE(noEntriesFound),
    MESSAGE(startWritingFirstEntry),
    MESSAGE(noContent),
    MESSAGE(searching),
};

// Texts with a value, called with 47 so that a lost placeholder shows.
const std::vector<std::pair<const char *, std::function<QString(const AppLocalizations &)>>>
    kValueMessages = {
        {"lockTimeoutMinutes", [](const AppLocalizations &l) { return l.lockTimeoutMinutes(47); }},
        {"lockTimeoutMinutesShort",
         [](const AppLocalizations &l) { return l.lockTimeoutMinutesShort(47); }},
        {"imageWidth", [](const AppLocalizations &l) { return l.imageWidth(47); }},
        {"imageHeightAuto", [](const AppLocalizations &l) { return l.imageHeightAuto(47); }},
        {"releaseYear", [](const AppLocalizations &l) { return l.releaseYear(47); }},
        {"setupFailed",
         [](const AppLocalizations &l) { return l.setupFailed(QStringLiteral("47")); }},
        {"errorSelectingDirectory",
         [](const AppLocalizations &l) { return l.errorSelectingDirectory(QStringLiteral("47")); }},
        {"errorVerifyingPassword",
         [](const AppLocalizations &l) { return l.errorVerifyingPassword(QStringLiteral("47")); }},
        {"errorClearingData",
         [](const AppLocalizations &l) { return l.errorClearingData(QStringLiteral("47")); }},
        {"errorChangingPassword",
         [](const AppLocalizations &l) { return l.errorChangingPassword(QStringLiteral("47")); }},
        // The count, and the kept file in each of the three forms.
        {"diaryDamaged", [](const AppLocalizations &l) { return l.diaryDamaged(47, "kept"); }},
        {"diaryDamaged (one)",
         [](const AppLocalizations &l) { return l.diaryDamaged(1, QStringLiteral("47")); }},
        {"diaryDamaged (none)",
         [](const AppLocalizations &l) { return l.diaryDamaged(0, QStringLiteral("47")); }},
        {"diaryDamaged (uncounted)",
         [](const AppLocalizations &l) { return l.diaryDamaged(-1, QStringLiteral("47")); }},
        {"rekeyProgress done", [](const AppLocalizations &l) { return l.rekeyProgress(47, 1); }},
        {"rekeyProgress total", [](const AppLocalizations &l) { return l.rekeyProgress(1, 47); }},
};

// English has to stay first: the comparison with English skips it by position, with mid(1).
const QStringList kLanguages = {QStringLiteral("en"), QStringLiteral("ja"), QStringLiteral("ko"),
                                QStringLiteral("zh")};

} // namespace

// Catches a text left empty in one language. The failure message gives language and getter, since
// one loop covers them all and the line number alone would not tell which one failed.
TEST(AppLocalizationsTest, everyLanguage_givesEveryMessage) {
    for (const QString &language : kLanguages) {
        const auto l10n = lookupAppLocalizations(language);
        // Makes sure the object is the one asked for. Without this, a lookup that returned English
        // for each code would still pass the checks for non-empty texts.
        EXPECT_EQ(l10n->localeName(), language);
        for (const Message &m : kMessages)
            EXPECT_FALSE((l10n.get()->*m.get)().isEmpty())
                << language.toStdString() << " " << m.name;
        // The value 47 must turn up somewhere in the finished text. Where a text takes two values,
        // it is passed in each place in turn: rekeyProgress(47, 1) shows a lost first number and
        // rekeyProgress(1, 47) a lost second one. The forms of diaryDamaged for 1, 0 and -1 carry
        // it in the file name instead, because there the count selects the form.
        for (const auto &[name, text] : kValueMessages)
            EXPECT_TRUE(text(*l10n).contains(QStringLiteral("47")))
                << language.toStdString() << " " << name;
        // The number of features is part of the contract: a language with one line more or less
        // than the others fails here.
        EXPECT_EQ(l10n->aboutFeatures().size(), 8);
    }
}

// A text copied from English into another language by mistake looks fine on an English desktop.
// Only these read the same in every language (and "OK" in Japanese).
TEST(AppLocalizationsTest, otherLanguages_doNotFallBackToEnglishText) {
    const auto en = lookupAppLocalizations(QStringLiteral("en"));
    // Exceptions are listed by getter name. An entry here turns the check off for all three other
    // languages, so a text that matches English in just one of them belongs in the condition
    // inside the loop, as okButton does for Japanese.
    const QSet<QString> sameEverywhere = {QStringLiteral("lockTimeoutRangeStart"),
                                          QStringLiteral("lockTimeoutRangeEnd")};
    for (const QString &language : kLanguages.mid(1)) {
        const auto l10n = lookupAppLocalizations(language);
        for (const Message &m : kMessages) {
            const QString name = QString::fromLatin1(m.name);
            if (sameEverywhere.contains(name) || (language == u"ja" && name == u"okButton"))
                continue;
            // Compares the same getter in both languages, so it finds an English text left in its
            // own place. For Japanese three getters are skipped, for Korean and Chinese two.
            EXPECT_NE((l10n.get()->*m.get)(), (en.get()->*m.get)())
                << language.toStdString() << " " << m.name;
        }
    }
}

// Each failure text exists twice, as a bare prefix and as a method that adds the error. The test
// ties the two together, so that a change to one without the other is noticed.
TEST(AppLocalizationsTest, failurePrefixes_endInTheLanguagesColonAndJoinTheErrorDirectly) {
    using Join = QString (AppLocalizations::*)(const QString &) const;
    // The pairs are matched by hand. A new failure text with a prefix is checked only once it has
    // its pair here.
    const std::vector<std::pair<Getter, Join>> prefixed = {
        {&AppLocalizations::setupFailedPrefix, &AppLocalizations::setupFailed},
        {&AppLocalizations::saveFailedPrefix, &AppLocalizations::saveFailed},
        {&AppLocalizations::errorSelectingDirectoryPrefix,
         &AppLocalizations::errorSelectingDirectory},
        {&AppLocalizations::errorVerifyingPasswordPrefix,
         &AppLocalizations::errorVerifyingPassword},
        {&AppLocalizations::errorClearingDataPrefix, &AppLocalizations::errorClearingData},
        {&AppLocalizations::errorChangingPasswordPrefix, &AppLocalizations::errorChangingPassword},
    };
    const QString error = QStringLiteral("disk full");
    for (const QString &language : kLanguages) {
        const auto l10n = lookupAppLocalizations(language);
        for (const auto &[prefix, join] : prefixed) {
            const QString p = (l10n.get()->*prefix)();
            // Chinese ends in the full-width colon with no space after it, while the other
            // languages end in an ASCII colon and one space. That space has to be part of the
            // prefix, because the join below adds none.
            if (language == u"zh")
                EXPECT_TRUE(p.endsWith(u'：')) << p.toStdString();
            else
                EXPECT_TRUE(p.endsWith(QStringLiteral(": "))) << p.toStdString();
            // The whole string is compared, so a separator, quote or full stop added around "disk
            // full" would fail.
            EXPECT_EQ((l10n.get()->*join)(error), p + error);
        }
    }
}

TEST(AppLocalizationsTest, lockTimeoutTexts_useTheSingularOnlyForOneMinute) {
    // One length in minutes with its two texts: the full one, and the shorter one used as the
    // slider's label.
    struct Row {
        const char *language;
        int minutes;
        QString text;
        QString sliderLabel;
    };
    // Zero stands for no timeout and reads as "Never". English changes its noun between 1 and 2,
    // which is why both are listed; the Japanese and Chinese rows show the same form for both
    // numbers. The Chinese texts have a space between number and unit, and the Japanese and Korean
    // ones do not.
    const std::vector<Row> rows = {
        {"en", 0, "Never (manual lock only)", "Never"},
        {"en", 1, "1 minute", "1 min"},
        {"en", 2, "2 minutes", "2 min"},
        {"en", 60, "60 minutes", "60 min"},
        {"ja", 0, "しない（手動ロックのみ）", "しない"},
        {"ja", 1, "1分", "1分"},
        {"ja", 2, "2分", "2分"},
        {"ko", 1, "1분", "1분"},
        {"ko", 5, "5분", "5분"},
        {"zh", 0, "从不（仅手动锁定）", "从不"},
        {"zh", 1, "1 分钟", "1 分钟"},
        {"zh", 2, "2 分钟", "2 分钟"},
    };
    for (const Row &r : rows) {
        // forLanguage returns a reference to an object that it keeps itself, so nothing is owned
        // here, unlike the result of lookupAppLocalizations.
        const auto &l10n = AppLocalizations::forLanguage(QString::fromLatin1(r.language));
        EXPECT_EQ(l10n.lockTimeoutText(r.minutes), r.text) << r.language << " " << r.minutes;
        EXPECT_EQ(l10n.lockTimeoutSliderLabel(r.minutes), r.sliderLabel)
            << r.language << " " << r.minutes;
    }
    // The count form itself, where the timeout text shows "Never" instead.
    EXPECT_EQ(AppLocalizations::forLanguage(QStringLiteral("en")).lockTimeoutMinutes(0),
              "0 minutes");
    // Zero is passed straight to the count form, which must give a plain number in the other
    // languages too and leave the word for "never" to lockTimeoutText.
    EXPECT_EQ(AppLocalizations::forLanguage(QStringLiteral("ja")).lockTimeoutMinutes(0), "0分");
    EXPECT_EQ(AppLocalizations::forLanguage(QStringLiteral("ko")).lockTimeoutMinutes(0), "0분");
    EXPECT_EQ(AppLocalizations::forLanguage(QStringLiteral("zh")).lockTimeoutMinutes(0), "0 分钟");
}

TEST(AppLocalizationsTest, lookup_looksOnlyAtTheLanguagePart) {
    // Script and region are ignored, whether joined by an underscore or a hyphen: "zh-Hant-TW" and
    // "zh_TW" both end at "zh". There is thus one set of Chinese texts, for Taiwan as well.
    const std::vector<std::pair<QString, QString>> rows = {
        {"ko_KR", "ko"}, {"zh_TW", "zh"}, {"zh-Hant-TW", "zh"}, {"en_GB", "en"}, {"ja", "ja"}};
    for (const auto &[code, language] : rows) {
        EXPECT_EQ(lookupAppLocalizations(code)->localeName(), language) << code.toStdString();
        EXPECT_TRUE(isSupportedLanguage(code)) << code.toStdString();
        // Compares addresses, not contents: "ko_KR" and "ko" must lead to the very same object, so
        // forLanguage may not build another one for each spelling of a code.
        EXPECT_EQ(&AppLocalizations::forLanguage(code), &AppLocalizations::forLanguage(language));
    }
    // The overload that takes a QLocale has to follow the same rule as the one for strings.
    EXPECT_EQ(lookupAppLocalizations(QLocale(QLocale::Chinese, QLocale::Taiwan))->localeName(),
              "zh");
    EXPECT_EQ(lookupAppLocalizations(QLocale(QLocale::Korean, QLocale::SouthKorea))->localeName(),
              "ko");
}

TEST(AppLocalizationsTest, lookup_ofUnsupportedLanguage_failsWithTheLoadersText) {
    // The message is compared in full, so any change to its wording, even in punctuation, has to
    // be made here as well. It quotes the code as "fr_FR", region included, although only the
    // language part decides the lookup.
    const QString expected = QStringLiteral(
        "AppLocalizations.delegate failed to load unsupported locale \"fr_FR\". This is likely an "
        "issue with the localizations generation tool. Please file an issue on GitHub with a "
        "reproducible sample app and the gen-l10n configuration that was used.");
    // Both overloads must fail with the same text. The QLocale one has to arrive at "fr_FR" from
    // the locale's language and country.
    for (const auto &lookup : std::vector<std::function<void()>>{
             [] { lookupAppLocalizations(QStringLiteral("fr_FR")); },
             [] { lookupAppLocalizations(QLocale(QLocale::French, QLocale::France)); }}) {
        // Written as try and catch, since EXPECT_THROW alone would check the type and not the
        // message. ADD_FAILURE is reached only when the lookup returns normally; an exception of
        // another type leaves this block uncaught, and GoogleTest reports that as a failure.
        try {
            lookup();
            ADD_FAILURE() << "no error for fr_FR";
        } catch (const PennoryError &e) {
            EXPECT_EQ(e.message(), expected);
        }
    }
    // Three answers for one unsupported code: isSupportedLanguage says no, the lookup throws, and
    // forLanguage gives English. Code that must always have some text to show can therefore use
    // forLanguage without a check beforehand.
    for (const QString &code : {QStringLiteral("fr"), QStringLiteral("xx"), QString()}) {
        EXPECT_FALSE(isSupportedLanguage(code)) << code.toStdString();
        EXPECT_THROW(lookupAppLocalizations(code), PennoryError) << code.toStdString();
        EXPECT_EQ(AppLocalizations::forLanguage(code).localeName(), "en") << code.toStdString();
    }
}

TEST(LocaleResolutionTest, resolveLanguage_prefersTheStoredCodeThenTheSystemLanguage) {
    struct Row {
        // No value means that no language has been stored, and only then does the system locale
        // count.
        std::optional<QString> stored;
        QLocale system;
        QString expected;
    };
    // A system language without texts, such as French or the C locale, becomes "en". A stored code
    // gets no such replacement: "xx" comes back as "xx" even on a Korean system, and it is
    // forLanguage that later turns it into English texts.
    const std::vector<Row> rows = {
        {std::nullopt, QLocale(QLocale::Korean, QLocale::SouthKorea), "ko"},
        {std::nullopt, QLocale(QLocale::Chinese, QLocale::Taiwan), "zh"},
        {std::nullopt, QLocale(QLocale::Japanese, QLocale::Japan), "ja"},
        {std::nullopt, QLocale(QLocale::English, QLocale::UnitedKingdom), "en"},
        {std::nullopt, QLocale(QLocale::French, QLocale::France), "en"},
        {std::nullopt, QLocale::c(), "en"},
        {QStringLiteral("ja"), QLocale(QLocale::English, QLocale::UnitedStates), "ja"},
        {QStringLiteral("en"), QLocale(QLocale::Korean, QLocale::SouthKorea), "en"},
        // A stored code is requested unchanged, even one without texts of its own.
        {QStringLiteral("xx"), QLocale(QLocale::Korean, QLocale::SouthKorea), "xx"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(LocaleResolution::resolveLanguage(r.stored, r.system), r.expected)
            << r.stored.value_or("<none>").toStdString() << " on " << r.system.name().toStdString();
}

TEST(LocaleResolutionTest, windowTitle_followsTheDisplayLanguageWithEnglishForOthers) {
    const std::vector<std::pair<QLocale, QString>> rows = {
        {QLocale(QLocale::Korean, QLocale::SouthKorea), "일기"},
        {QLocale(QLocale::Japanese, QLocale::Japan), "日記"},
        {QLocale(QLocale::Chinese, QLocale::China), "日记"},
        {QLocale(QLocale::French, QLocale::France), "Pennory - 일기"},
    };
    for (const auto &[system, title] : rows) {
        // The title is reached by way of resolveLanguage, as for a system with nothing stored.
        // French therefore arrives at windowTitle as "en", and its row really checks the English
        // title.
        const QString language = LocaleResolution::resolveLanguage(std::nullopt, system);
        EXPECT_EQ(LocaleResolution::windowTitle(language), title) << system.name().toStdString();
    }
    // Here "xx" goes in directly, without being resolved first, so this is the line that checks
    // the default inside windowTitle.
    EXPECT_EQ(LocaleResolution::windowTitle(QStringLiteral("xx")), "Pennory - 일기");
}

// The heart is U+2764 with the emoji variation selector; without it, it draws as a black glyph.
TEST(AppLocalizationsTest, makerLine_keepsTheEmojiHeart) {
    // Written as two escapes because the selector is invisible in an editor, where its loss would
    // go unnoticed.
    const QString heart = QString::fromUtf16(u"\u2764\uFE0F");
    for (const QString &language : kLanguages) {
        const QString line = AppLocalizations::forLanguage(language).madeWithLove();
        // Looks for the two code units side by side, so a heart followed by anything other than
        // the selector fails.
        EXPECT_TRUE(line.contains(heart)) << language.toStdString();
        // The maker's name is not translated and must appear in this exact spelling in each
        // language.
        EXPECT_TRUE(line.contains(QStringLiteral("Korvent.App"))) << language.toStdString();
    }
}
