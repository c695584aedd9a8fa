/*
 * Checks that DiaryExport::run() writes a diary's entries as Markdown files under a year folder,
 * readable by the owner only, and that a run which does not finish leaves no trace. The fixture
 * stores four entries on three days, and each test exports them with a writer, an optional
 * progress callback and a cancel flag. tree() lists a folder with its modes, so whole folders can
 * be compared before and after a run.
 */
#include "exchange/DiaryExport.h"

#include "Error.h"
#include "crypto/MasterKeyManager.h"
#include "models/DiaryEntry.h"
#include "storage/DiaryStore.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// A diary of a few entries around the day Santiago's clocks skip midnight (2022-09-11).
class DiaryExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = TestEnv::root();
        diaryPath = root + QStringLiteral("/diary/diary.db");
        key = MasterKeyManager::_generateMasterKey();
        // The store is local to SetUp() and is gone before a test runs; the export gets the path
        // and the key and opens the diary itself.
        DiaryStore store(diaryPath, key, DiaryLoader::Tags::Required);
        add(store, QDate(2022, 9, 10), QStringLiteral("before"), QTime(20, 0));
        // The day's second entry is stored first, but created later.
        add(store, QDate(2022, 9, 11), QStringLiteral("second"), QTime(18, 0));
        add(store, QDate(2022, 9, 11), QStringLiteral("first"), QTime(8, 0));
        add(store, QDate(2022, 9, 12), QStringLiteral("after"), QTime(7, 0));
    }

    void add(DiaryStore &store, const QDate &day, const QString &word, const QTime &created) {
        const QDateTime at(day, created);
        // The entry's date is the start of its day, while `at` serves as both the created and the
        // updated time. Where the clocks skip midnight, startOfDay() gives the first moment that
        // exists, such as 01:00. The word is both title and text, so a file's content tells which
        // entry it came from.
        store.insertEntry(DiaryEntry(std::nullopt, day.startOfDay(), word,
                                     QStringLiteral(R"([{"insert":"%1\n"}])").arg(word), at, at));
    }

    // A null date leaves that side of the range open, so a request with neither takes in the whole
    // diary.
    DiaryExport::Request request(const QString &target, QDate from = {}, QDate until = {}) {
        return {diaryPath, key, DiaryLoader::Tags::Required, from, until, target};
    }

    // Every path under the folder, relative to it, with its permission bits.
    static QMap<QString, int> tree(const QString &folder) {
        QMap<QString, int> out;
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            struct stat st {};
            ::stat(QFile::encodeName(path).constData(), &st);
            // The mask keeps the setuid, setgid and sticky bits along with the permissions, so an
            // unexpected one fails the comparison too.
            out.insert(QDir(folder).relativeFilePath(path), int(st.st_mode & 07777));
        }
        return out;
    }

    static QString read(const QString &path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return QString::fromUtf8(file.readAll());
    }

    QString root;
    QString diaryPath;
    SecureBytes key;
};

TEST_F(DiaryExportTest, writesTheDaysInRangeOwnerOnly) {
    const QString target = root + QStringLiteral("/out");
    MarkdownWriter writer;
    std::atomic_bool cancel = false;
    QList<std::pair<int, int>> steps;
    const auto report = DiaryExport::run(
        request(target, QDate(2022, 9, 11), QDate(2022, 9, 11)), writer,
        [&](int done, int total) { steps.append({done, total}); }, cancel);
    EXPECT_FALSE(report.cancelled);
    EXPECT_EQ(report.entries, 2);
    // Progress is reported once before the first entry, with 0 done, and then after each one.
    EXPECT_EQ(steps, (QList<std::pair<int, int>>{{0, 2}, {1, 2}, {2, 2}}));

    // The plain name goes to the entry created at 08:00 and "-2" to the one of 18:00, although
    // they were stored the other way round.
    const QMap<QString, int> expected{{QStringLiteral("2022"), 0700},
                                      {QStringLiteral("2022/2022-09-11.md"), 0600},
                                      {QStringLiteral("2022/2022-09-11-2.md"), 0600}};
    EXPECT_EQ(tree(target), expected);
    EXPECT_EQ(tree(root).value(QStringLiteral("out")), 0700);
    const QString first = read(target + QStringLiteral("/2022/2022-09-11.md"));
    // The check stops at the "T" because the day's first moment depends on the time zone.
    EXPECT_TRUE(first.startsWith(QStringLiteral("---\ndate: 2022-09-11T"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("\ntitle: \"first\"\ncreated: 2022-09-11T08:00:00")))
        << first.toStdString();
    EXPECT_TRUE(first.endsWith(QStringLiteral("\n---\n\nfirst\n")))
        << first.toStdString();
    EXPECT_TRUE(read(target + QStringLiteral("/2022/2022-09-11-2.md"))
                    .endsWith(QStringLiteral("\n---\n\nsecond\n")));

    // Open on one side: from the 11th on.
    MarkdownWriter all;
    const auto rest = DiaryExport::run(request(root + QStringLiteral("/rest"), QDate(2022, 9, 11)),
                                       all, {}, cancel);
    // Two entries on the 11th and one on the 12th.
    EXPECT_EQ(rest.entries, 3);
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/rest/2022/2022-09-12.md")));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/rest/2022/2022-09-10.md")));
}

// Fails on its second entry, as a full disk would.
class FailingWriter : public MarkdownWriter {
public:
    void entry(const DiaryEntry &entry, ExportFolder &folder) override {
        // The count goes up before the check, so the first entry is written in full and there is
        // already something to clean up when the second one throws.
        if (++_count == 2)
            throw StorageError(ErrorText(QStringLiteral("disk full")));
        MarkdownWriter::entry(entry, folder);
    }

private:
    int _count = 0;
};

TEST_F(DiaryExportTest, aCancelOrAFailureLeavesNothing) {
    // This covers the whole test root and not just the target, so a temporary folder left beside
    // the target would show as well.
    const QMap<QString, int> before = tree(root);
    const QString target = root + QStringLiteral("/out");
    std::atomic_bool cancel = false;
    MarkdownWriter writer;
    const auto report = DiaryExport::run(
        request(target), writer,
        [&](int done, int) {
            // The flag is set from inside the run, after the second of four entries. The report
            // still counts those two, though nothing of them stays on disk.
            if (done == 2)
                cancel = true;
        },
        cancel);
    EXPECT_TRUE(report.cancelled);
    EXPECT_EQ(report.entries, 2);
    EXPECT_EQ(tree(root), before);

    // The flag is shared by all the runs here; left set, it would cancel the next one before the
    // writer could fail.
    cancel = false;
    FailingWriter failing;
    EXPECT_THROW(DiaryExport::run(request(target), failing, {}, cancel), StorageError);
    EXPECT_EQ(tree(root), before);

    // An empty folder is taken; one with something in it is refused untouched.
    ASSERT_TRUE(QDir().mkpath(target));
    MarkdownWriter intoEmpty;
    EXPECT_EQ(DiaryExport::run(request(target), intoEmpty, {}, cancel).entries, 4);
    const QMap<QString, int> done = tree(root);
    MarkdownWriter again;
    EXPECT_THROW(DiaryExport::run(request(target), again, {}, cancel), StorageError);
    EXPECT_EQ(tree(root), done);
}

} // namespace
