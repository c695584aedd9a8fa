/*
 * Checks which daily copies a BackupPolicy keeps and how DiaryBackup writes, checks, lists, prunes
 * and restores copies of a diary. The policy tests work on plain dates and touch no files. The
 * others build a small encrypted diary with makeDiary(), copy it into a folder under the test
 * root, then look at the files left behind, their modes and their contents. The key that made the
 * diary is passed along to write and check its copies, and a second random key stands for another
 * diary.
 */
#include "storage/DiaryBackup.h"
#include "crypto/SecureBytes.h"
#include "models/DiaryEntry.h"
#include "storage/BackupPolicy.h"
#include "storage/DiaryStore.h"
#include "storage/Sqlite.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <openssl/rand.h>
#include <sys/stat.h>

namespace {

SecureBytes randomKey() {
    // Each call gives a new 32-byte key, so two calls stand for two different diaries.
    SecureBytes key(32);
    EXPECT_EQ(RAND_bytes(key.data(), int(key.size())), 1);
    return key;
}

int modeOf(const QString &path) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    // The mask drops the file type bits that stat() also reports, leaving a number that can be
    // compared with 0600 or 0700.
    return int(st.st_mode & 0777);
}

// A diary file with `entries` rows under `key`.
QString makeDiary(const QString &folder, const SecureBytes &key, int entries) {
    // The file name is fixed, so a test that needs two diaries must give each its own folder. The
    // store is destroyed on return, before the caller works on the file.
    const QString path = folder + "/diary.db";
    DiaryStore store(path, key, DiaryLoader::Tags::Required);
    for (int i = 0; i < entries; ++i) {
        // Entry i falls on January 1 + i, so `entries` may be at most 31: the next one would ask
        // for 32 January, which is no valid date.
        const QDateTime day = QDate(2025, 1, 1 + i).startOfDay();
        store.insertEntry(DiaryEntry(std::nullopt, day, QStringLiteral("t"),
                                     QStringLiteral(R"([{"insert":"x\n"}])"), day, day));
    }
    return path;
}

QStringList names(const QString &folder) {
    // Hidden files are listed too, so a leftover temporary file shows even if its name starts with
    // a dot. Subfolders are not listed, and the order is by name.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

// A year of daily copies, pruned after each new one as the state does, with the default
// counts: the last 7 days, the newest of each of the last 4 ISO weeks, the newest of each of
// the last 12 months, and nothing else.
TEST(BackupPolicy, aYearOfDailyCopies_keepsSevenDailyFourWeeklyTwelveMonthly) {
    const BackupPolicy policy;
    QList<QDate> stored;
    for (QDate today(2025, 1, 1); today <= QDate(2025, 12, 31); today = today.addDays(1)) {
        stored.append(today);
        // Each round sees only what the earlier ones left. A copy that should last as a monthly
        // one must therefore survive every round before: 31 January is first kept as a daily copy,
        // later as the newest of its week, and then as the newest of its month.
        const QList<QDate> gone = policy.prune(stored);
        for (const QDate &d : gone)
            stored.removeAll(d);
        ASSERT_FALSE(gone.contains(today)) << "the new copy is always kept";
    }
    // Newest first, to match the order of the list below.
    std::sort(stored.begin(), stored.end(), std::greater<>());
    // That makes 7 daily, 2 more weekly and 11 more monthly copies, 20 in all. Weeks end on
    // Sunday, so the two extra weekly copies are the Sundays 21 and 14 December.
    const QList<QDate> expected = {
        // daily
        {2025, 12, 31},
        {2025, 12, 30},
        {2025, 12, 29},
        {2025, 12, 28},
        {2025, 12, 27},
        {2025, 12, 26},
        {2025, 12, 25},
        // weekly: the weeks of Dec 29 and Dec 22 are counted by the daily copies above
        {2025, 12, 21},
        {2025, 12, 14},
        // monthly: December is counted by Dec 31
        {2025, 11, 30},
        {2025, 10, 31},
        {2025, 9, 30},
        {2025, 8, 31},
        {2025, 7, 31},
        {2025, 6, 30},
        {2025, 5, 31},
        {2025, 4, 30},
        {2025, 3, 31},
        {2025, 2, 28},
        {2025, 1, 31}};
    EXPECT_EQ(stored, expected);
}

TEST(BackupPolicy, countsAndGaps) {
    // The three numbers of a policy are its daily, weekly and monthly counts, in that order.
    // `kept` is written newest first, and since lists are compared, keep() has to return its days
    // in that order as well.
    struct Case {
        const char *name;
        BackupPolicy policy;
        QList<QDate> days;
        QList<QDate> kept;
    };
    const Case cases[] = {
        {"nothing kept at all", {0, 0, 0}, {{2025, 3, 1}, {2025, 3, 2}}, {}},
        // Days with no copy are not counted: the last 2 days that have one.
        {"daily over gaps",
         {2, 0, 0},
         {{2025, 3, 1}, {2025, 3, 10}, {2025, 3, 20}},
         {{2025, 3, 20}, {2025, 3, 10}}},
        // 2024-12-30 is in the first ISO week of 2025, with 2025-01-02.
        {"week across the new year",
         {0, 2, 0},
         {{2024, 12, 28}, {2024, 12, 30}, {2025, 1, 2}},
         {{2025, 1, 2}, {2024, 12, 28}}},
        {"monthly keeps each month's newest",
         {0, 0, 2},
         {{2025, 1, 5}, {2025, 1, 20}, {2025, 2, 1}, {2025, 2, 3}},
         {{2025, 2, 3}, {2025, 1, 20}}},
        {"duplicates and order do not matter",
         {1, 0, 0},
         {{2025, 1, 1}, {2025, 1, 3}, {2025, 1, 3}, {2025, 1, 2}},
         {{2025, 1, 3}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.policy.keep(c.days), c.kept) << c.name;
}

TEST(DiaryBackup, writesACheckedOwnerOnlyCopyIntoFoldersItMakes) {
    const SecureBytes key = randomKey();
    const QString diary = makeDiary(TestEnv::root(), key, 3);
    // Neither "made" nor "backups" exists yet, so the modes checked below are those of two folders
    // the write had to create.
    const QString folder = TestEnv::root() + "/made/backups";
    ::chmod(QFile::encodeName(TestEnv::root()).constData(), 0755);

    const QString path =
        DiaryBackup::write(diary, folder, DiaryBackup::fileNameFor({2025, 2, 3}), key);
    EXPECT_EQ(path, folder + "/diary-2025-02-03.db");
    EXPECT_EQ(modeOf(path), 0600);
    EXPECT_EQ(modeOf(folder), 0700);
    EXPECT_EQ(modeOf(TestEnv::root() + "/made"), 0700);
    EXPECT_EQ(modeOf(TestEnv::root()), 0755) << "a folder that existed keeps its mode";
    EXPECT_EQ(names(folder), QStringList{"diary-2025-02-03.db"}) << "no temporary file is left";

    const QList<DiaryBackup::Info> listed = DiaryBackup::list(folder);
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0].day, QDate(2025, 2, 3));
    // The count must match the three rows that makeDiary() stored.
    EXPECT_EQ(listed[0].entries, 3);
    EXPECT_EQ(listed[0].size, QFileInfo(path).size());
    EXPECT_NO_THROW(DiaryBackup::check(path, key));
}

TEST(DiaryBackup, checkRefusesDamageAndAnotherDiarysKey) {
    const SecureBytes key = randomKey();
    const QString diary = makeDiary(TestEnv::root(), key, 20);
    const QString folder = TestEnv::root() + "/b";
    const QString good = DiaryBackup::write(diary, folder, "diary-2025-01-01.db", key);

    EXPECT_TRUE(DiaryBackup::passesCheck(good, key));
    EXPECT_TRUE(DiaryBackup::passesCheck(good, SecureBytes())) << "without a key: soundness only";
    EXPECT_FALSE(DiaryBackup::passesCheck(good, randomKey())) << "another diary's key";

    // An empty diary passes under any key: it has nothing the key could be tried on.
    QDir().mkpath(TestEnv::root() + "/empty");
    const QString empty = makeDiary(TestEnv::root() + "/empty", key, 0);
    EXPECT_TRUE(DiaryBackup::passesCheck(
        DiaryBackup::write(empty, folder, "diary-2025-01-02.db", key), randomKey()));

    // Pages past the header overwritten: still opens, fails integrity_check.
    const QString torn = folder + "/diary-2025-01-03.db";
    ASSERT_TRUE(QFile::copy(good, torn));
    {
        QFile f(torn);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Writing starts halfway and covers a quarter of the file, so the header and the file's
        // size stay as they were. In a file of 40960 bytes, bytes 20480 to 30719 are replaced.
        f.seek(f.size() / 2);
        f.write(QByteArray(int(f.size() / 4), '\x5a'));
    }
    EXPECT_FALSE(DiaryBackup::passesCheck(torn, key));
    // Not a database at all.
    const QString junk = folder + "/diary-2025-01-04.db";
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, 'j'));
    }
    EXPECT_FALSE(DiaryBackup::passesCheck(junk, SecureBytes()));

    // The newest that passes is offered; the damaged newer ones are passed over.
    const auto latest = DiaryBackup::latestGood(folder, key);
    ASSERT_TRUE(latest);
    EXPECT_EQ(latest->day, QDate(2025, 1, 2));
}

TEST(DiaryBackup, aFailedWriteLeavesTheOlderCopiesAndNoPartialFile) {
    const SecureBytes key = randomKey();
    const QString diary = makeDiary(TestEnv::root(), key, 2);
    const QString folder = TestEnv::root() + "/b";
    DiaryBackup::write(diary, folder, "diary-2025-01-01.db", key);

    // The source is not a diary: the copy fails its check and is not given a backup's name.
    const QString other = TestEnv::root() + "/other.db";
    // The database object is a temporary that is gone at the end of this statement, before write()
    // reads the file.
    SqliteDatabase(other).exec("CREATE TABLE t (x)");
    EXPECT_THROW(DiaryBackup::write(other, folder, "diary-2025-01-02.db", key), StorageError);
    // The folder cannot be made (a file stands where it would go).
    QFile blocker(TestEnv::root() + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    EXPECT_THROW(DiaryBackup::write(diary, blocker.fileName() + "/b", "diary-2025-01-02.db", key),
                 StorageError);
    // Hidden names are included, so this also shows that neither failed write left a partial file
    // in the folder.
    EXPECT_EQ(names(folder), QStringList{"diary-2025-01-01.db"});
}

TEST(DiaryBackup, pruneAndRemoveAllTouchOnlyTheProgramsFiles) {
    const SecureBytes key = randomKey();
    const QString diary = makeDiary(TestEnv::root(), key, 1);
    const QString folder = TestEnv::root() + "/b";
    for (int d = 1; d <= 4; ++d)
        DiaryBackup::write(diary, folder, DiaryBackup::fileNameFor({2025, 1, d}), key);
    // This name begins with the same day as the newest daily copy. If prune() took it for a daily
    // copy, the counts below would come out differently.
    DiaryBackup::keepBeforeRestore(diary, folder, "diary-2025-01-04-before-restore-101500.db");
    QFile mine(folder + "/notes.txt");
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.close();

    // Two daily copies are kept, those of the 4th and the 3rd, so the ones of the 1st and 2nd go.
    const QStringList removed = DiaryBackup::prune(folder, {2, 0, 0});
    EXPECT_EQ(removed.size(), 2);
    // "-" sorts before ".", which puts the copy from before the restore ahead of the plain one of
    // the same day.
    EXPECT_EQ(names(folder),
              (QStringList{"diary-2025-01-03.db", "diary-2025-01-04-before-restore-101500.db",
                           "diary-2025-01-04.db", "notes.txt"}))
        << "the copy kept before a restore is not one of the daily copies";

    // This takes the copy kept before the restore too, but leaves notes.txt and, because of it,
    // the folder.
    DiaryBackup::removeAll(folder);
    EXPECT_EQ(names(folder), QStringList{"notes.txt"});
    ASSERT_TRUE(QFile::remove(mine.fileName()));
    DiaryBackup::removeAll(folder);
    EXPECT_FALSE(QFileInfo::exists(folder)) << "an emptied folder goes too";
}

TEST(DiaryBackup, replaceDiaryPutsTheWholeCopyInPlaceAndDropsOldJournals) {
    const SecureBytes key = randomKey();
    const QString diary = makeDiary(TestEnv::root(), key, 5);
    // The copy is taken while the diary holds 5 entries. The original is then emptied, so the
    // count at the end tells which of the two files is in place.
    const QString copy =
        DiaryBackup::write(diary, TestEnv::root() + "/b", "diary-2025-01-01.db", key);
    { SqliteDatabase(diary).exec("DELETE FROM diary_entries"); }
    // SQLite looks for a journal by the name of the database beside it. One left from the old file
    // could be applied to the restored one, so it has to go when the diary is replaced.
    QFile journal(diary + "-journal");
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
    journal.write("stale");
    journal.close();

    DiaryBackup::replaceDiary(copy, diary);
    EXPECT_FALSE(QFileInfo::exists(diary + "-journal"));
    EXPECT_FALSE(QFileInfo::exists(diary + ".restoring"));
    EXPECT_EQ(modeOf(diary), 0600);
    SqliteDatabase db(diary, SqliteDatabase::Mode::ReadOnly);
    auto count = db.prepare("SELECT COUNT(*) FROM diary_entries");
    // A row has to be stepped to before its columns can be read; COUNT(*) gives one row even for
    // an empty table.
    ASSERT_TRUE(count.step());
    EXPECT_EQ(count.int64(0), 5);
}
