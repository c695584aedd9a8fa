/*
 * Checks how a DiaryEntry is read from a database row, copied with changes, compared, hashed and
 * printed. Nearly all the tests start from row(), a complete valid row, and change one thing in
 * it, so a failure points at that change. The entries are plain values here: no database is
 * opened.
 */
#include "models/DiaryEntry.h"
#include "Error.h"

#include <gtest/gtest.h>

namespace {
// A default-constructed QVariant passed as id stands for a NULL in that column. The other fields
// are the same on every call, so two calls give equal rows.
QVariantMap row(QVariant id = 7) {
    return {{"id", id},
            {"date", "2024-03-05T00:00:00.000"},
            {"title", "Monday"},
            {"content", "[{\"insert\":\"hi\\n\"}]"},
            {"created_at", "2024-03-05T08:15:30.250"},
            {"updated_at", "2024-03-05T09:00:00.000"}};
}
} // namespace

TEST(DiaryEntry, fromMap_readsRowAsLocalTimes) {
    const DiaryEntry e = DiaryEntry::fromMap(row());
    EXPECT_EQ(e.id(), 7);
    // The stored text carries no zone or offset, so it is read as local time.
    EXPECT_EQ(e.date(), QDateTime(QDate(2024, 3, 5), QTime(0, 0), Qt::LocalTime));
    EXPECT_EQ(e.date().timeSpec(), Qt::LocalTime);
    EXPECT_EQ(e.createdAt().time(), QTime(8, 15, 30, 250));
    EXPECT_EQ(e.contentText(), "[{\"insert\":\"hi\\n\"}]");
    EXPECT_TRUE(e.attachments().isEmpty());
}

TEST(DiaryEntry, fromMap_nullAndMissingFields) {
    QVariantMap r = row(QVariant());
    r["title"] = QVariant();
    r["content"] = QVariant();
    const DiaryEntry e = DiaryEntry::fromMap(r);
    EXPECT_FALSE(e.id().has_value());
    // A null title turns into an empty string, while null content stays null. The dates have no
    // such fallback; the next test expects a null one to be refused.
    EXPECT_EQ(e.title(), "");
    EXPECT_TRUE(e.content().isNull());

    r.remove("id");
    EXPECT_FALSE(DiaryEntry::fromMap(r).id().has_value());
}

TEST(DiaryEntry, fromMap_rejectsWrongTypesAndDates) {
    // Each pair spoils one field of an otherwise valid row. Types are not converted: the text "7"
    // is no id and the number 42 is no title. A date with month 13 fails like one that is no date.
    const std::vector<std::pair<QString, QVariant>> bad = {{"id", "7"},
                                                           {"date", "not a date"},
                                                           {"date", QVariant()},
                                                           {"title", 42},
                                                           {"created_at", "2024-13-01T00:00:00"},
                                                           {"updated_at", QVariant()}};
    for (const auto &[key, value] : bad) {
        QVariantMap r = row();
        r[key] = value;
        EXPECT_THROW(DiaryEntry::fromMap(r), FormatError) << key.toStdString();
    }
}

TEST(DiaryEntry, copyWith_keepsWhatIsNotGiven) {
    const DiaryEntry e = DiaryEntry::fromMap(row());
    const DiaryEntry t = e.copyWith({.title = QString("Tuesday")});
    EXPECT_EQ(t.title(), "Tuesday");
    EXPECT_EQ(t.id(), e.id());
    EXPECT_EQ(t.date(), e.date());
    EXPECT_EQ(t.content(), e.content());
    EXPECT_EQ(t.createdAt(), e.createdAt());
    EXPECT_EQ(t.updatedAt(), e.updatedAt());
    // nullopt here means "not given" and not "clear it", so the copy keeps id 7.
    EXPECT_EQ(e.copyWith({.id = std::nullopt}).id(), 7);
}

TEST(DiaryEntry, equalityAndHash) {
    const DiaryEntry a = DiaryEntry::fromMap(row());
    const DiaryEntry b = DiaryEntry::fromMap(row());
    EXPECT_EQ(a, b);
    // Equal entries need equal hashes, or a QSet or QHash would hold the same entry twice.
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_NE(a, a.copyWith({.content = QVariant("other")}));
    // Same instant, but one local and one UTC: not equal.
    const QDateTime local = a.date();
    // QDateTime's own == compares the instant and would call these two dates equal, so the entry's
    // comparison has to look at the time specification as well.
    const DiaryEntry utc(a.id(), local.toUTC(), a.title(), a.content(), a.createdAt(),
                         a.updatedAt());
    EXPECT_NE(a, utc);
}

TEST(DiaryEntry, textForm) {
    // A missing id prints as null, 3 milliseconds are padded to .003, and only the UTC time ends
    // in Z.
    DiaryEntry e(std::nullopt, QDateTime(QDate(2024, 3, 5), QTime(0, 0)), "T", QString("c"),
                 QDateTime(QDate(2024, 3, 5), QTime(8, 1, 2, 3)),
                 QDateTime(QDate(2024, 3, 5), QTime(8, 1, 2, 3), Qt::UTC));
    EXPECT_EQ(e.toString(),
              "DiaryEntry(id: null, date: 2024-03-05 00:00:00.000, title: T, content: c, "
              "createdAt: 2024-03-05 08:01:02.003, updatedAt: 2024-03-05 08:01:02.003Z)");
}
