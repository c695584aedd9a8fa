#pragma once

// Builds a diary at the scale of years of daily writing, for the benchmark programs.

#include "models/Day.h"
#include "platform/PreferencesStore.h"
#include "state/AppState.h"
#include "storage/DiaryStore.h"
#include "crypto/PasswordVault.h"
#include "services/SettingsService.h"
#include "storage/Sqlite.h"
#include "crypto/DataEncryption.h"
#include "crypto/MasterKeyManager.h"
#include "crypto/RowTag.h"
#include "storage/Transaction.h"
#include "support/StoredDiary.h"

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <memory>

namespace bench {

struct Scale {
    int entries = 10000;
    int textBytes = 2000;
    int imageEvery = 10;
    int imageBytes = 100 * 1024;
};

// A fresh HOME with its own config and data folders, set before anything reads the paths.
inline std::unique_ptr<QTemporaryDir> isolateEnvironment() {
    auto dir = std::make_unique<QTemporaryDir>();
    const QString home = dir->path();
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home + "/.local/share").toUtf8());
    qputenv("QT_LOGGING_RULES", "pennory.debug=false");
    QCoreApplication::setApplicationName("pennory");
    PreferencesStore::resetInstance();
    SettingsService::saveSettings(AppSettings().copyWith({.dataDirectory = home + "/data"}));
    closeRawDiary();
    return dir;
}

// About `bytes` characters of diary text in one of four languages.
inline QString diaryText(int index, int bytes) {
    static const QStringList samples = {
        QStringLiteral("Walked along the river after work and watched the light change. "),
        QStringLiteral("오늘은 비가 와서 집에서 책을 읽고 따뜻한 차를 마셨다. "),
        QStringLiteral("今日は友だちと公園を散歩して、桜の写真をたくさん撮った。"),
        QStringLiteral("今天去市场买了新鲜的蔬菜，晚上做了一顿丰盛的晚饭。"),
    };
    const QString &s = samples[index % samples.size()];
    QString out;
    while (out.toUtf8().size() < bytes)
        out += s + QString::number(index) + QLatin1Char(' ');
    return out;
}

inline QString imageUri(int bytes) {
    QByteArray raw((bytes * 3) / 4, Qt::Uninitialized);
    for (char &c : raw)
        c = char(QRandomGenerator::global()->bounded(256));
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(raw.toBase64());
}

inline QString documentFor(int index, const Scale &scale, const QString &image) {
    QString text = diaryText(index, scale.textBytes);
    text.replace(QLatin1Char('"'), QLatin1Char('\''));
    QString doc = QStringLiteral("[{\"insert\":\"") + text + QStringLiteral("\\n\"}");
    if (scale.imageEvery > 0 && index % scale.imageEvery == 0)
        doc += QStringLiteral(",{\"insert\":{\"image\":\"") + image + QStringLiteral("\"}}");
    doc += QStringLiteral(",{\"insert\":\"\\n\"}]");
    return doc;
}

// Writes the rows enciphered under the key in one transaction (building the data is not what
// is measured).
inline void fillDatabase(const SecureBytes &key, const Scale &scale) {
    SqliteDatabase &db = rawDiary();
    const QString image = imageUri(scale.imageBytes);
    Transaction transaction(db);
    RowTag tags(RowTag::deriveKey(key));
    const QDate first(2000, 1, 1);
    for (int i = 0; i < scale.entries; ++i) {
        const QDateTime day(first.addDays(i), QTime(0, 0));
        const QString stamp = Day::toIso(day.addSecs(3600));
        const QString title = DataEncryption::encryptData(QStringLiteral("Day %1").arg(i), key);
        const QString content = DataEncryption::encryptData(documentFor(i, scale, image), key);
        auto insert = db.prepare("INSERT INTO diary_entries (date, title, content, created_at, "
                                 "updated_at) VALUES (?, ?, ?, ?, ?)");
        insert.bind(1, Day::toIso(day))
            .bind(2, title)
            .bind(3, content)
            .bind(4, stamp)
            .bind(5, stamp);
        insert.step();
        // Tagged as the program tags them, so that reading pays for checking the tags.
        const qint64 id = db.lastInsertRowId();
        auto tag = db.prepare("UPDATE diary_entries SET mac = ? WHERE id = ?");
        tag.bind(1, tags.compute({id, Day::toIso(day).toUtf8(), stamp.toUtf8(), title.toUtf8(),
                                  content.toUtf8()}))
            .bind(2, id);
        tag.step();
    }
    transaction.commit();
}

// Stores a diary of `scale.entries` days under a password and opens it through the state, as
// the password screen does: the state then holds the entries and its index of days. Call after
// isolateEnvironment().
inline std::unique_ptr<AppState> openDiary(const Scale &scale) {
    const QString password = QStringLiteral("benchmark");
    auto created = PasswordVault::create(password, std::nullopt, KdfParams{1, 8192});
    PasswordVault::commit(created.passwordRecord, created.wrappedKey);
    fillDatabase(created.masterKey, scale);
    closeRawDiary();

    auto state = std::make_unique<AppState>();
    state->loadSettingsEarly();
    auto opened = state->verifyPassword(password);
    while (!opened.isFinished()) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    QCoreApplication::processEvents();
    if (!opened.result() || state->entries().size() != scale.entries)
        qFatal("the benchmark diary did not open");
    return state;
}

} // namespace bench

// The benchmark programs need a Qt application object for the paths and the event loop.
#define PENNORY_BENCHMARK_MAIN()                                                                   \
    int main(int argc, char **argv) {                                                              \
        QCoreApplication app(argc, argv);                                                          \
        benchmark::Initialize(&argc, argv);                                                        \
        benchmark::RunSpecifiedBenchmarks();                                                       \
        benchmark::Shutdown();                                                                     \
        return 0;                                                                                  \
    }
