/*
 * Imports a folder of notes through AppState and checks the diary, the open entry and the copy
 * made beforehand. The preview is compared with what the import then does, and a second run over
 * the same source must change nothing. A source that cannot be read ends in an error and leaves
 * the state ready for another import.
 */
#include "Error.h"
#include "content/ContentDocument.h"
#include "state/AppState.h"
#include "storage/DiaryBackup.h"
#include "support/DiaryFixture.h"
#include "core/ImportFixtures.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class AppStateImportTest : public DiaryFixture {};

TEST_F(AppStateImportTest, importsAfterABackupAndShowsWhatItBrought) {
    auto s = setUpDiary();
    // The daily copy is finished first, while the diary is still empty, so it cannot overlap the
    // import.
    s->waitForBackup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s->isBackingUp(); }));
    write(*s, day(2025, 1, 6), "Today");
    s->saveCurrentEntry();
    const QString source = TestEnv::root() + "/notes";
    // One note falls on a day that has an entry and is appended; the other falls on a free day and
    // is added.
    ImportFixtures::write(source + "/2025-01-06.md", "Imported today");
    ImportFixtures::write(source + "/2025-01-02.md", "---\ntitle: Earlier\n---\nBefore");

    const DiaryImport::Preview preview = await(s->importPreview(source));
    EXPECT_EQ(preview.toWrite, 2);
    EXPECT_EQ(preview.appendedDays, QList<QDate>{QDate(2025, 1, 6)});

    // Typed but not yet stored: the import stores it first, then appends below it.
    s->updateCurrentEntryTitle("Today, later");
    const DiaryImport::Result result = await(s->importFrom(source));
    EXPECT_EQ(result.added, 1);
    EXPECT_EQ(result.appended, 1);
    EXPECT_FALSE(s->isImporting());
    EXPECT_TRUE(s->hasEntryForDay(QDate(2025, 1, 2)));
    ASSERT_TRUE(s->currentEntry());
    // The stored text comes first, then a separator line, then the note. The typed title is kept.
    EXPECT_EQ(Content::plainText(s->currentEntry()->content()), "written\n———\nImported today\n");
    EXPECT_EQ(s->currentEntry()->title(), "Today, later");
    EXPECT_FALSE(s->isCurrentEntryChanged());

    // The copy made before the import holds the diary as it was then: the one entry.
    const QStringList copies = QDir(dataDir + "/backups")
                                   .entryList({"diary-2025-01-06-before-import-*.db"}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    const QString copy = dataDir + "/backups/" + copies[0];
    EXPECT_NO_THROW(DiaryBackup::check(copy, SecureBytes()));
    SqliteDatabase db(copy, SqliteDatabase::Mode::ReadOnly);
    auto count = db.prepare("SELECT COUNT(*) FROM diary_entries");
    ASSERT_TRUE(count.step());
    EXPECT_EQ(count.int64(0), 1);

    // Once more: nothing new, and nothing refused.
    EXPECT_EQ(await(s->importFrom(source)).unchanged, 2);
}

TEST_F(AppStateImportTest, aSourceThatCannotBeImportedIsReported) {
    auto s = setUpDiary();
    const QString source = TestEnv::root() + "/bad";
    // A lone brace is not complete JSON, so reading the source fails.
    ImportFixtures::write(source + "/Journal.json", "{");
    auto future = s->importFrom(source);
    EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 60000));
    EXPECT_THROW(future.waitForFinished(), PennoryError);
    // The flag must be cleared after a failure too, not just after a successful import.
    EXPECT_FALSE(s->isImporting());
}

} // namespace
