#include "l10n/AppLocalizations.h"
#include "l10n/LocaleResolution.h"
#include "storage/DiaryLoader.h"
#include "storage/Transaction.h"
#include "support/DiaryFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>

namespace {

constexpr int kRows = 400;
const QString kPassword = QStringLiteral("secret1");

QByteArray fileDigest(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

QString titleOf(int i) {
    return QStringLiteral("entry %1").arg(i);
}

// A body that, enciphered, fills a little less than half a page: two entries to a leaf.
QString bodyOf(int i) {
    return QStringLiteral(R"([{"insert":"%1\n"}])").arg(QString(1000, QChar(u'a' + i % 26)));
}

struct Page {
    qint64 number = 0;
    int cells = 0;
};

// The leaf pages of the entries' table, in file order.
QList<Page> entryLeaves(SqliteDatabase &db) {
    QList<Page> leaves;
    auto stmt = db.prepare("SELECT pageno, ncell FROM dbstat WHERE name = 'diary_entries' AND "
                           "pagetype = 'leaf' ORDER BY pageno");
    while (stmt.step())
        leaves.append({stmt.int64(0), int(stmt.int64(1))});
    return leaves;
}

qint64 rootPageOf(SqliteDatabase &db, const QString &table) {
    auto stmt = db.prepare("SELECT rootpage FROM sqlite_master WHERE name = ?");
    stmt.bind(1, table);
    return stmt.step() ? stmt.int64(0) : 0;
}

// 64 random bytes over the start of a page: its header and cell pointers.
void damagePage(const QString &path, qint64 page, int pageSize, unsigned seed) {
    std::mt19937 random(seed);
    QByteArray noise(64, Qt::Uninitialized);
    for (char &c : noise)
        c = char(random() & 0xff);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek((page - 1) * pageSize));
    ASSERT_EQ(f.write(noise), 64);
}

QStringList keptCopies(const QString &folder) {
    return QDir(folder).entryList({"diary.db.damaged-*"}, QDir::Files);
}

class DiarySalvageTest : public DiaryFixture {
protected:
    // The messages it reports go to `errors`.
    std::unique_ptr<AppState> unlockAgain(QStringList &errors) {
        auto state = std::make_unique<AppState>(environment());
        state->loadSettingsEarly();
        state->initialize();
        QObject::connect(state.get(), &AppState::errorReported,
                         [&errors](const QString &m) { errors.append(m); });
        EXPECT_TRUE(await(state->verifyPassword(kPassword)));
        state->unlockApp();
        return state;
    }
};

enum class Damage { MiddleLeaf, LastLeaf, LastLeafAndSequence };

} // namespace

// One damaged page in a 400-entry diary: the unlock keeps a byte copy of the file, opens every
// entry whose page is sound, says how many could not be read and where the copy is, and leaves
// a sound file that takes new saves, with ids that never reuse a lost entry's.
TEST_F(DiarySalvageTest, damagedPage_opensTheRestKeepsACopyAndSavesAgain) {
    for (const Damage damage :
         {Damage::MiddleLeaf, Damage::LastLeaf, Damage::LastLeafAndSequence}) {
        SCOPED_TRACE(int(damage));
        closeRawDiary();
        TestEnv::resetForTest();
        dataDir = TestEnv::root() + "/diary";
        {
            auto s = setUpDiary(kPassword);
            s.reset();
            DiaryStore store(diaryFile(), storedMasterKey(kPassword), DiaryLoader::Tags::Required);
            Transaction transaction(store.database());
            for (int i = 0; i < kRows; ++i) {
                const QDateTime d = day(2020, 1, 1).addDays(i);
                store.insertEntry(DiaryEntry(std::nullopt, d, titleOf(i), bodyOf(i), now, now));
            }
            transaction.commit();
        }
        const QString path = diaryFile();
        const SecureBytes key = storedMasterKey(kPassword);
        QList<Page> leaves;
        qint64 sequencePage = 0;
        int pageSize = 0;
        {
            SqliteDatabase db(path, SqliteDatabase::Mode::ReadOnly);
            leaves = entryLeaves(db);
            sequencePage = rootPageOf(db, "sqlite_sequence");
            auto size = db.prepare("PRAGMA page_size");
            size.step();
            pageSize = int(size.int64(0));
        }
        closeRawDiary();
        ASSERT_GT(leaves.size(), 100) << "two entries to a page, or near it";

        const Page hit = damage == Damage::MiddleLeaf ? leaves[leaves.size() / 2] : leaves.last();
        damagePage(path, hit.number, pageSize, 20240305);
        if (damage == Damage::LastLeafAndSequence)
            damagePage(path, sequencePage, pageSize, 7);
        const QByteArray damagedDigest = fileDigest(path);

        // A reader that is not asked to salvage fails as before, and writes nothing.
        EXPECT_THROW(
            DiaryLoader::load(path, key, QDate(2020, 1, 1), DiaryLoader::Tags::Required, 1),
            DatabaseDamaged);
        EXPECT_TRUE(keptCopies(dataDir).isEmpty());

        QStringList errors;
        auto opened = unlockAgain(errors);
        EXPECT_EQ(opened->entries().size(), kRows - hit.cells);
        QSet<QString> titles;
        for (const EntrySummary &e : opened->entries())
            titles.insert(e.title());
        EXPECT_EQ(titles.size(), kRows - hit.cells) << "every title read is one that was written";
        for (int i = 0; i < kRows; ++i)
            titles.remove(titleOf(i));
        EXPECT_TRUE(titles.isEmpty());

        const QStringList copies = keptCopies(dataDir);
        ASSERT_EQ(copies.size(), 1);
        const QString copy = QDir(dataDir).absoluteFilePath(copies[0]);
        EXPECT_EQ(fileDigest(copy), damagedDigest) << "the copy is the damaged file, byte for byte";
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(copy).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);

        const AppLocalizations &l10n = AppLocalizations::forLanguage(
            LocaleResolution::resolveLanguage(opened->settings().languageCode));
        const int told = damage == Damage::LastLeafAndSequence ? -1 : hit.cells;
        ASSERT_EQ(errors.size(), 1);
        EXPECT_EQ(errors[0], l10n.diaryDamaged(told, copy));

        // The file in place is sound and takes new entries and changes to old ones.
        {
            auto check = rawDiary().prepare("PRAGMA integrity_check");
            ASSERT_TRUE(check.step());
            EXPECT_EQ(check.value(0).toString(), "ok");
        }
        write(*opened, day(2030, 1, 1), "after the damage");
        EXPECT_EQ(opened->saveCurrentEntry(), AppState::SaveResult::Stored);
        EXPECT_GT(*opened->currentEntry()->id(), kRows) << "a lost entry's id is not reused";
        write(*opened, day(2020, 1, 1), "changed", bodyOf(0));
        EXPECT_EQ(opened->saveCurrentEntry(), AppState::SaveResult::Stored);
        opened.reset();
        closeRawDiary();

        // The next unlock finds nothing amiss and says nothing.
        QStringList quiet;
        auto reopened = unlockAgain(quiet);
        EXPECT_EQ(reopened->entries().size(), kRows - hit.cells + 1);
        EXPECT_TRUE(quiet.isEmpty());
        EXPECT_EQ(keptCopies(dataDir).size(), 1);
        reopened.reset();
        closeRawDiary();
    }
}
