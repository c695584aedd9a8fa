// The errors the core raises reach the person in the display language, and stay English where
// they are written to the diagnostic log.

#include "Error.h"
#include "l10n/AppLocalizations.h"
#include "models/AppSettings.h"
#include "state/AppState.h"
#include "support/DiaryFixture.h"
#include "support/FailingWrites.h"
#include "crypto/DataEncryption.h"
#include "crypto/SecureBytes.h"

#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <vector>

namespace {

struct Raised {
    const char *what;
    std::function<void()> raise;
    // English, Japanese, Korean, Chinese.
    QString en, ja, ko, zh;
};

} // namespace

TEST(ErrorTextTest, coreErrors_showInTheDisplayLanguage_andStayEnglishForTheLog) {
    const SecureBytes key(QByteArray(32, '\x07'));
    const std::vector<Raised> rows = {
        {"a settings value of the wrong type",
         [] { AppSettings::fromJson(nlohmann::ordered_json::parse(R"({"dataDirectory":5})")); },
         "Settings key \"dataDirectory\" must be a string",
         "設定キー \"dataDirectory\" は文字列でなければなりません",
         "설정 키 \"dataDirectory\"의 값은 문자열이어야 합니다",
         "设置项“dataDirectory”必须是字符串"},
        // The cause is an error of its own, translated in its turn.
        {"a field that does not decipher",
         [&key] { DataEncryption::decryptData(QStringLiteral("YQ==:Yg==:Yw=="), key); },
         "Failed to decrypt data: Invalid encrypted data format",
         "データを復号できませんでした: 暗号化データの形式が無効です",
         "데이터를 복호화하지 못했습니다: 암호화된 데이터 형식이 잘못되었습니다",
         "解密数据失败：加密数据格式无效"},
    };
    for (const Raised &row : rows) {
        try {
            row.raise();
            ADD_FAILURE() << "no error for " << row.what;
        } catch (const PennoryError &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), row.en) << row.what;
            EXPECT_EQ(errorText(e), row.en) << row.what;
            const std::pair<const char *, QString> shown[] = {
                {"en", row.en}, {"ja", row.ja}, {"ko", row.ko}, {"zh", row.zh}};
            for (const auto &[language, text] : shown)
                EXPECT_EQ(AppLocalizations::forLanguage(language).describe(e), text)
                    << row.what << " in " << language;
        }
    }
}

// A value is put in once: a folder whose name holds "%2" must not take the next value in.
TEST(ErrorTextTest, values_arePutInOnce) {
    const ErrorText text(QT_TRANSLATE_NOOP("Errors", "Cannot write %1: %2"),
                         {QStringLiteral("/home/u/100%2 done/preferences.json"),
                          QStringLiteral("No space left on device")});
    EXPECT_EQ(text.english(),
              "Cannot write /home/u/100%2 done/preferences.json: No space left on device");
    EXPECT_EQ(AppLocalizations::forLanguage(QStringLiteral("zh")).text(text),
              "无法写入 /home/u/100%2 done/preferences.json：No space left on device");
}

// An exception that is not the core's own (a library's) is shown as its own text.
TEST(ErrorTextTest, foreignExceptions_keepTheirOwnText) {
    const std::runtime_error e("bad_alloc somewhere");
    EXPECT_EQ(AppLocalizations::forLanguage(QStringLiteral("ko")).describe(e),
              "bad_alloc somewhere");
}

namespace {
class StateErrorText : public DiaryFixture {};
} // namespace

// The state tells a failed save in the display language; why it failed is kept as the core
// raised it, for the log and for the next error that names it as its cause.
TEST_F(StateErrorText, aFailedSave_isToldInTheDisplayLanguage) {
    auto s = setUpDiary();
    s->updateSettings(s->settings().copyWith({.languageCode = QStringLiteral("ko")}));
    QSignalSpy failures(s.get(), &AppState::saveFailed);
    write(*s, day(2025, 1, 3), "title", kDoc);
    setWritesFail(dataDir + "/diary.db", true);

    EXPECT_EQ(s->saveCurrentEntry(), AppState::SaveResult::Failed);
    ASSERT_EQ(failures.count(), 1);
    EXPECT_EQ(s->lastSaveFailure().english(),
              "Database statement failed: disk I/O error (injected)");
    EXPECT_EQ(failures.at(0).at(0).toString(),
              "데이터베이스 명령이 실패했습니다: disk I/O error (injected)");
}
