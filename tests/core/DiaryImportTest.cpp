/*
 * Checks that notes from other programs are brought into a diary without losing what is there, and
 * that a failed or cancelled import changes nothing. The tests write source files, read them with
 * ImportSources and hand the result to DiaryImport, which previews or applies it to the store.
 * They then compare the rows as text and the database file by its hash. The second half runs one
 * test over a table of bad sources, each with the part of the message it must produce.
 */
#include "content/ContentDocument.h"
#include "exchange/DiaryImport.h"
#include "exchange/ImportSources.h"
#include "models/Day.h"
#include "storage/DiaryStore.h"
#include "storage/Sqlite.h"
#include "support/TestEnv.h"
#include "core/ImportFixtures.h"

#include <QCryptographicHash>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <functional>

using namespace Exchange;
using namespace ImportFixtures;

namespace {

// One fixed time is used for reading, applying and the entries added by hand, so results do not
// depend on when the tests run.
const QDateTime kNow(QDate(2026, 1, 2), QTime(9, 0), Qt::UTC);

class DiaryImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        diaryPath = TestEnv::root() + "/data/diary.db";
        // The store stays open for the whole test, and each test gets a new one. The key is simply
        // 32 times the letter k.
        store = std::make_unique<DiaryStore>(diaryPath, SecureBytes(QByteArray(32, 'k')),
                                             DiaryLoader::Tags::Optional);
    }

    QString dir(const QString &name) { return TestEnv::root() + "/" + name; }

    DiaryImport::Result import(const QString &path, const DiaryImport::Progress &progress = {}) {
        // read() returns before apply() is entered, so a source it refuses never gets as far as
        // the store.
        return DiaryImport::apply(*store, ImportSources::read(path, kNow), kNow, progress);
    }

    // The diary's rows as text, by day: what an import must leave alone when it fails.
    QStringList rows() {
        QStringList out;
        const QList<DiaryEntry> all = store->getAllEntries();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            out << Day::toIso(it->date()).left(10) + " | " + it->title() + " | " +
                       Content::plainText(it->content()).trimmed();
        // Each line starts with the day as yyyy-mm-dd, so sorting the text sorts by date, whatever
        // order the store returned.
        out.sort();
        return out;
    }

    QByteArray fileHash() {
        QFile f(diaryPath);
        f.open(QIODevice::ReadOnly);
        // The hash covers the file's bytes and so notices a write that leaves the visible rows the
        // same, such as a changed update time.
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }

    void add(const QDate &day, const QString &title, const QString &text) {
        store->insertEntry(DiaryEntry(std::nullopt, day.startOfDay(), title,
                                      QString("[{\"insert\":\"%1\\n\"}]").arg(text), kNow, kNow));
    }

    QString diaryPath;
    std::unique_ptr<DiaryStore> store;
};

TEST_F(DiaryImportTest, appendsBelowADividerAndAddsNothingTheSecondTime) {
    add(QDate(2024, 3, 5), "Mine", "Written here");
    const QString root = dir("notes");
    write(root + "/2024-03-05.md", "---\ntitle: Imported\n---\nFrom the notes\n");
    write(root + "/2024-03-06.md", "Morning");
    write(root + "/2024-03-06_evening.md", "---\ndate: 2024-03-06\n---\nEvening");

    const DiaryImport::Preview preview =
        DiaryImport::preview(*store, ImportSources::read(root, kNow));
    // Days are counted here, not files: three files make one day to append to, the 5th, and one
    // new day, the 6th.
    EXPECT_EQ(preview.toWrite, 2);
    EXPECT_EQ(preview.alreadyThere, 0);
    EXPECT_EQ(preview.first, QDate(2024, 3, 5));
    EXPECT_EQ(preview.last, QDate(2024, 3, 6));
    EXPECT_EQ(preview.appendedDays, QList<QDate>{QDate(2024, 3, 5)});

    const DiaryImport::Result first = import(root);
    EXPECT_EQ(first.added, 1);
    EXPECT_EQ(first.appended, 1);
    // The entry written by hand keeps its title; the imported title becomes a line of text under
    // the divider. The two notes for the 6th are joined in the same way into one row without a
    // title.
    const QStringList expected{
        "2024-03-05 | Mine | Written here\n———\nImported\nFrom the notes",
        "2024-03-06 |  | Morning\n———\nEvening"};
    EXPECT_EQ(rows(), expected);

    const QByteArray before = fileHash();
    // The imported text is found in the diary again, so the preview has nothing left to write.
    EXPECT_EQ(DiaryImport::preview(*store, ImportSources::read(root, kNow)).toWrite, 0);
    const DiaryImport::Result again = import(root);
    EXPECT_EQ(again.added + again.appended, 0);
    EXPECT_EQ(again.unchanged, 2);
    EXPECT_EQ(rows(), expected);
    // Importing again must not rewrite the file at all, even with the same content.
    EXPECT_EQ(fileHash(), before);
}

TEST_F(DiaryImportTest, entriesTheSourceKeptApartStayRowsOfTheirOwnInAnEmptyDay) {
    const QString root = dir("export");
    write(root + "/2024/2024-03-05.md", "First");
    // "-2" after the date is the name the export gives to a day's second entry. It keeps the two
    // apart, unlike "_evening" in the test above, whose text was joined to the other note of its
    // day.
    write(root + "/2024/2024-03-05-2.md", "Second");
    import(root);
    EXPECT_EQ(rows(), (QStringList{"2024-03-05 |  | First", "2024-03-05 |  | Second"}));
    EXPECT_EQ(import(root).unchanged, 2);
    EXPECT_EQ(rows().size(), 2);
}

TEST_F(DiaryImportTest, aCancelLeavesTheDiaryAsItWas) {
    add(QDate(2024, 3, 5), "", "Kept");
    const QString root = dir("notes");
    for (int d = 1; d <= 9; ++d)
        write(root + QString("/2024-03-0%1.md").arg(d), QString("Day %1").arg(d).toUtf8());
    const QByteArray before = fileHash();
    int calls = 0;
    // The callback returns false to stop the import. Calls 1 to 4 return true and the 5th returns
    // false, so it stops partway through the 9 days, one of which already has an entry to append
    // to.
    EXPECT_THROW(import(root, [&](int done, int total) {
                     EXPECT_EQ(total, 9);
                     return ++calls < 5 && done < total;
                 }),
                 ImportCancelled);
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(rows(), QStringList{"2024-03-05 |  | Kept"});
    EXPECT_EQ(fileHash(), before);
}

// Each source is refused with a message that names the problem, and the diary is not touched.
struct BadInput {
    // Becomes the last part of the test's name, where GoogleTest allows only letters, digits and
    // underscores.
    const char *name;
    std::function<QString(const QString &root)> make; // writes the source, gives its path
    const char *message;                              // part of the English message
};

// Each case runs as a test of its own, with its own SetUp() and so with a new diary.
class BadImport : public DiaryImportTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(BadImport, isRefusedAndChangesNothing) {
    add(QDate(2024, 3, 5), "", "Kept");
    const QByteArray before = fileHash();
    // dir() only builds a path; each case has to create what it needs there.
    const QString path = GetParam().make(dir("source"));
    // Caught by hand because the message has to be checked as well as the type. An exception of
    // another type is not caught here, and GoogleTest reports it as a failure.
    try {
        import(path);
        ADD_FAILURE() << "imported";
    } catch (const ImportError &e) {
        EXPECT_TRUE(e.message().contains(GetParam().message)) << e.message().toStdString();
    }
    EXPECT_EQ(rows(), QStringList{"2024-03-05 |  | Kept"});
    EXPECT_EQ(fileHash(), before);
}

QString zipped(const QString &root, const QList<ZipEntry> &entries) {
    QDir().mkpath(root);
    zip(root + "/export.zip", entries);
    // The path of the archive is returned, not that of its folder, so the import opens the zip
    // file itself.
    return root + "/export.zip";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadImport,
    ::testing::Values(
        BadInput{"malformed_json",
                 [](const QString &root) {
                     // The text breaks off before the list and the outer object are closed.
                     write(root + "/Journal.json", R"({"entries":[{"text":"a"})");
                     return root;
                 },
                 "is not valid JSON"},
        BadInput{"not_day_one",
                 [](const QString &root) {
                     // This is valid JSON, so it gets past the parser, but it has no "entries"
                     // list.
                     write(root + "/Journal.json", R"({"items":[]})");
                     return root;
                 },
                 "is not a Day One export"},
        BadInput{"malformed_yaml",
                 [](const QString &root) {
                     // The quote is never closed, which no YAML parser can accept.
                     write(root + "/2024-03.txt", "5: {text: 'unclosed\n");
                     return root;
                 },
                 "is not valid YAML"},
        BadInput{"malformed_front_matter",
                 [](const QString &root) {
                     // The "[" opens a list that the closing "---" leaves unfinished.
                     write(root + "/2024-03-06.md", "---\ntitle: [a\n---\nx");
                     return root;
                 },
                 "front matter"},
        BadInput{"zip_climbing_out",
                 [](const QString &root) {
                     // The first name is an ordinary one and its content is valid, so the refusal
                     // has to come from the second.
                     return zipped(root, {{"Journal.json", R"({"entries":[]})"},
                                          {"../../evil.md", "x"}});
                 },
                 "leads outside the archive"},
        BadInput{"zip_absolute_name",
                 [](const QString &root) {
                     return zipped(root, {{"/etc/evil.md", "x"}});
                 },
                 "leads outside the archive"},
        BadInput{"zip_symlink",
                 [](const QString &root) {
                     // The data of a link entry is the path it points to, here one outside the
                     // archive. The entry's own name is harmless, so a check of names alone would
                     // let it through.
                     return zipped(root, {{"photos/p.png", "/etc/passwd", true}});
                 },
                 "leads outside the archive"},
        BadInput{"zip_bomb",
                 [](const QString &root) {
                     // 8 << 20 is 8,388,608 bytes of a single letter, which packs down to a tiny
                     // part of that.
                     return zipped(root, {{"2024-03-06.md", QByteArray(8 << 20, 'a')}});
                 },
                 "unpacks to far more"},
        BadInput{"huge_picture",
                 [](const QString &root) {
                     write(root + "/2024-03-06.md", "![](big.png)");
                     // 20000 by 5001 is 100,020,000 pixels, just over a hundred million.
                     write(root + "/big.png", png(20000, 5001));
                     return root;
                 },
                 "more than a diary picture may have"},
        BadInput{"not_utf8",
                 [](const QString &root) {
                     // The byte e9 opens a three-byte sequence in UTF-8, but a space follows it,
                     // so the text cannot be decoded. The space also ends the hex escape in the
                     // C++ literal.
                     write(root + "/2024-03-06.md", "caf\xe9 au lait");
                     return root;
                 },
                 "is not UTF-8"},
        BadInput{"year_before_1900",
                 [](const QString &root) {
                     // The last day before the accepted years begin.
                     write(root + "/1899-12-31.md", "old");
                     return root;
                 },
                 "from 1900 to 2200"},
        BadInput{"day_one_after_2200",
                 [](const QString &root) {
                     // The first day after the accepted years end, this time from a date inside
                     // the file and not from its name.
                     write(root + "/Journal.json",
                           R"({"entries":[{"creationDate":"2201-01-01T00:00:00Z","text":"x"}]})");
                     return root;
                 },
                 "from 1900 to 2200"},
        BadInput{"fifty_megabyte_entry",
                 [](const QString &root) {
                     // This creates the folder and the file, which the resize then stretches to 50
                     // << 20, or 52,428,800 bytes.
                     write(root + "/2024-03-06.md", "x");
                     QFile f(root + "/2024-03-06.md");
                     f.resize(qint64(50) << 20); // sparse: nothing is written to the disk
                     return root;
                 },
                 "larger than an import reads"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
