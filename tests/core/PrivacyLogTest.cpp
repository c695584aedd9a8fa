#include "crypto/Base64.h"
#include "crypto/PasswordVault.h"
#include "platform/PreferencesStore.h"
#include "services/SettingsService.h"
#include "state/AppState.h"
#include "storage/DiaryStore.h"
#include "support/DiaryFixture.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {
using PrivacyLogTest = DiaryFixture;
} // namespace

// The whole life of a diary with every diagnostic line switched on: nothing a person typed or
// that could open the diary may appear in it, nor a password's length.
TEST_F(PrivacyLogTest, noSecretOrEntryTextReachesTheLog) {
    const QString password = QStringLiteral("Hunter2-owl");
    const QString newPassword = QStringLiteral("Second-Heron7");
    const QString title = QStringLiteral("Meeting Mirabel at the quay");
    const QString text = QStringLiteral("the letter under the loose floorboard");
    const QString content = QStringLiteral(R"([{"insert":")") + text + QStringLiteral(R"(\n"}])");

    LogCapture log;
    auto s = setUpDiary(password);
    write(*s, day(2025, 1, 6), title, content);
    s->saveCurrentEntry();
    s->updateCurrentEntryTitle(title + " (2)");
    s->saveBeforeDateSwitch();
    s->loadEntryForDate(day(2025, 1, 7));
    await(s->setPassword(newPassword));
    s->lockApp();
    AppState again{environment()};
    again.loadSettingsEarly();
    EXPECT_FALSE(await(again.verifyPassword(password)));
    EXPECT_TRUE(await(again.verifyPassword(newPassword)));
    again.setSearchQuery(QStringLiteral("floorboard"));
    again.shutdown(std::nullopt);

    const auto secrets = PasswordVault::readSecrets();
    const QString all = log.all();
    ASSERT_FALSE(all.isEmpty()) << "the capture saw no lines at all";
    const QStringList forbidden = {
        password,
        newPassword,
        title,
        text,
        QStringLiteral("floorboard"),
        *secrets.passwordRecord,
        secrets.passwordRecord->section(QLatin1Char('$'), -1), // the record's hash part
        secrets.wrappedKey->section(QLatin1Char('$'), -1),     // the wrapped key's ciphertext
        QString::number(password.size()) + QStringLiteral(" characters"),
        QStringLiteral("(length: ") + QString::number(password.size()) + QStringLiteral(")"),
        QString(password.size(), QLatin1Char('*')),
    };
    for (const QString &secret : forbidden)
        EXPECT_FALSE(all.contains(secret)) << "found in the log: " << secret.toStdString();
}

// Debug lines are for developers who ask for them (QT_LOGGING_RULES="pennory.debug=true").
TEST(PrivacyLog, diagnosticLinesAreOffByDefault) {
    if (!qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        GTEST_SKIP() << "logging rules set from outside";
    EXPECT_FALSE(lcPennory().isDebugEnabled());
    EXPECT_TRUE(lcPennory().isInfoEnabled());
}
