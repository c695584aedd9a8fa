#pragma once

#include "crypto/PasswordVault.h"
#include "platform/Clock.h"
#include "services/SettingsService.h"
#include "state/AppState.h"
#include "storage/Sqlite.h"
#include "support/Await.h"
#include "support/StateEnvironment.h"
#include "support/StoredDiary.h"
#include "support/TestEnv.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>
#include <memory>

inline const QString kDoc = QStringLiteral(R"([{"insert":"written\n"}])");

inline QDateTime day(int y, int m, int d) {
    return QDate(y, m, d).startOfDay();
}

// A real diary in the test's temporary folder, with a fixed "now" and a cheap key derivation.
class DiaryFixture : public ::testing::Test {
protected:
    void SetUp() override {
        closeRawDiary();
        now = QDateTime(QDate(2025, 1, 6), QTime(9, 0));
        dataDir = TestEnv::root() + "/diary";
    }
    void TearDown() override { closeRawDiary(); }

    // The fixture's "now", and a cheap Argon2id for new password records and wrapped keys.
    AppState::Environment environment() {
        return testEnvironment(Clock([this] { return now; }));
    }

    // The first-run steps of the setup screen, then an unlock.
    std::unique_ptr<AppState> setUpDiary(const QString &password = "secret1") {
        auto state = std::make_unique<AppState>(environment());
        state->loadSettingsEarly();
        state->updateSettings(state->settings().copyWith({.dataDirectory = dataDir}));
        await(state->setPassword(password));
        SettingsService::setFirstRunComplete();
        state->initialize();
        EXPECT_TRUE(await(state->verifyPassword(password)));
        state->unlockApp();
        return state;
    }

    void write(AppState &s, const QDateTime &d, const QString &title,
               const QString &content = kDoc) {
        s.loadEntryForDate(d);
        s.updateCurrentEntryTitle(title);
        s.updateCurrentEntryContent(content);
    }

    QDateTime now;
    QString dataDir;
};
