// The summaries stored beside the rows: what unlocking reads instead of the bodies, and why a
// summary can never stand for a row it no longer matches.
#include "crypto/DataEncryption.h"
#include "crypto/RowTag.h"
#include "state/AppState.h"
#include "storage/DiaryLoader.h"
#include "storage/Sqlite.h"
#include "storage/SummaryRecord.h"
#include "support/DiaryFixture.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

const QString kPictureDoc = QStringLiteral(
    R"([{"insert":"Rain on the roof "},{"insert":{"image":"data:image/png;base64,)"
    R"(iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg=="}},)"
    R"({"insert":"all night\n"}])");

class StoredSummaryTest : public DiaryFixture {
protected:
    // Three entries, none on the day that opens first (so each is known from its summary).
    std::unique_ptr<AppState> threeEntries() {
        auto s = setUpDiary();
        write(*s, day(2024, 5, 1), "first", kPictureDoc);
        s->saveCurrentEntry();
        write(*s, day(2024, 5, 2), "second");
        s->saveCurrentEntry();
        write(*s, day(2024, 5, 3), "third");
        s->saveCurrentEntry();
        return s;
    }
    DiaryLoader::Result load() {
        return DiaryLoader::load(diaryFile(), storedMasterKey(), QDate(2025, 1, 6),
                                 DiaryLoader::Tags::Required);
    }
    static int summaries() {
        auto stmt = rawDiary().prepare("SELECT COUNT(*) FROM entry_summaries");
        return stmt.step() ? int(stmt.int64(0)) : -1;
    }
    // Changes the file as someone without the program's triggers would: raw bytes in place.
    static void withoutTriggers(const QString &sql) {
        SqliteDatabase &db = rawDiary();
        for (const char *name : {"insert", "update", "delete"})
            db.exec(QStringLiteral("DROP TRIGGER entry_summaries_follow_%1").arg(name));
        db.exec(sql);
        SummaryRecord::createSchema(db);
    }
};

QMap<qint64, QStringList> byId(const QList<EntrySummary> &entries) {
    QMap<qint64, QStringList> texts;
    for (const EntrySummary &e : entries)
        texts[*e.id()] = {e.day().toString(Qt::ISODate), e.title(), e.preview(),
                          QString::fromUtf8(e.searchText()), QString::fromUtf8(e.searchTitle())};
    return texts;
}

} // namespace

// The summaries give exactly what reading every body gives, and a row known from its summary
// is not read at all: a body made unreadable behind the program's back goes unnoticed until
// its day is opened.
TEST_F(StoredSummaryTest, aRowWithASoundSummaryIsKnownWithoutItsBody) {
    auto s = threeEntries();
    write(*s, day(2025, 1, 6), "today");
    s->saveCurrentEntry();
    EXPECT_EQ(summaries(), 4);

    const DiaryLoader::Result fromSummaries = load();
    EXPECT_TRUE(fromSummaries.unsummarized.isEmpty());
    EXPECT_EQ(fromSummaries.openDayEntries.size(), 1) << "the day that opens first is read whole";
    rawDiary().exec("DROP TABLE entry_summaries");
    const DiaryLoader::Result inFull = load();
    EXPECT_EQ(byId(fromSummaries.entries), byId(inFull.entries));
    EXPECT_EQ(fromSummaries.rowsByDay.keys().size(), inFull.rowsByDay.keys().size());
    EXPECT_EQ(fromSummaries.openDayEntries.keys(), inFull.openDayEntries.keys());

    s.reset();
    closeRawDiary();
    auto again = std::make_unique<AppState>(environment());
    again->loadSettingsEarly();
    ASSERT_TRUE(await(again->verifyPassword("secret1")));
    closeRawDiary();
    EXPECT_EQ(summaries(), 4) << "the unlock gave every row read in full its summary again";

    withoutTriggers("UPDATE diary_entries SET content = 'not a stored value' WHERE title IS NOT "
                    "NULL AND date LIKE '2024-05-01%'");
    const DiaryLoader::Result unread = load();
    EXPECT_EQ(unread.unreadable, 0);
    EXPECT_EQ(byId(unread.entries), byId(fromSummaries.entries));
}

// Whoever changes a row through SQL (an older version of the program, a tool) drops its
// summary with it; a summary changed, moved to another row or left behind by its row fails.
// Either way the list shows what the rows hold.
TEST_F(StoredSummaryTest, aSummaryNeverStandsForARowItDoesNotMatch) {
    // An older version of the program saving an edit of row 2: its own, tagged, form.
    const auto olderVersionRetitles = [] {
        const SecureBytes key = storedMasterKey();
        auto read =
            rawDiary().prepare("SELECT date, created_at, content FROM diary_entries WHERE id = 2");
        ASSERT_TRUE(read.step());
        const QByteArray date = read.bytes(0).toByteArray();
        const QByteArray created = read.bytes(1).toByteArray();
        const QByteArray content = read.bytes(2).toByteArray();
        read.reset();
        const QString title = DataEncryption::encryptData("edited elsewhere", key);
        RowTag tagger(RowTag::deriveKey(key));
        auto write = rawDiary().prepare("UPDATE diary_entries SET title = ?, mac = ? WHERE id = 2");
        write.bind(1, title).bind(2, tagger.compute({2, date, created, title.toUtf8(), content}));
        write.step();
    };
    const struct {
        const char *what;
        std::function<void()> change;
        QStringList titles;
        int unreadable;
        bool row2ReadInFull;
    } cases[] = {
        {"an edit saved by an older version",
         olderVersionRetitles,
         {"third", "edited elsewhere", "first"},
         0,
         true},
        {"a row deleted",
         [] { rawDiary().exec("DELETE FROM diary_entries WHERE id = 2"); },
         {"third", "first"},
         0,
         false},
        {"a row deleted without the triggers",
         [] { withoutTriggers("DELETE FROM diary_entries WHERE id = 2"); },
         {"third", "first"},
         0,
         false},
        {"a row moved to another day without the triggers",
         [] {
             withoutTriggers(
                 "UPDATE diary_entries SET date = '2024-05-09T00:00:00.000' WHERE id = 2");
         },
         {"third", "first"},
         1,
         true},
        {"a summary altered",
         [] {
             withoutTriggers("UPDATE entry_summaries SET summary = CAST(summary AS BLOB) || "
                             "x'00' WHERE entry_id = 2");
         },
         {"third", "second", "first"},
         0,
         true},
        {"two summaries swapped",
         [] {
             withoutTriggers("UPDATE entry_summaries SET entry_id = 9 WHERE entry_id = 2; "
                             "UPDATE entry_summaries SET entry_id = 2 WHERE entry_id = 1; "
                             "UPDATE entry_summaries SET entry_id = 1 WHERE entry_id = 9");
         },
         {"third", "second", "first"},
         0,
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        closeRawDiary();
        TestEnv::resetForTest();
        dataDir = TestEnv::root() + "/diary";
        threeEntries().reset();
        c.change();
        const DiaryLoader::Result result = load();
        QStringList titles;
        for (const EntrySummary &e : result.entries)
            titles << e.title();
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(result.unreadable, c.unreadable);
        const bool row2ReadInFull =
            std::any_of(result.unsummarized.begin(), result.unsummarized.end(),
                        [](const DiaryLoader::Result::Unsummarized &u) { return u.id == 2; });
        EXPECT_EQ(row2ReadInFull, c.row2ReadInFull && c.unreadable == 0);
    }
}
