/*
 * Checks the text DateFormats gives for dates, months and weekdays, against fixed strings for one
 * Monday and against Qt's own C locale. The fixture loads the formatting data once, before its
 * first test asks for text. The tests then go from exact strings in four languages to a sweep over
 * many days, and on to language codes and input out of range. Text is compared through u8(),
 * except where a test expects no text at all.
 */
#include "l10n/DateFormats.h"
#include "l10n/AppLocalizations.h"

#include <QLocale>
#include <QSet>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Compared as UTF-8 so that a failure prints the text rather than its code units.
std::string u8(const QString &s) {
    return s.toStdString();
}

// Only the test for distinct names loops over this list. A language added here gets that check,
// but its exact strings need a row of their own in the first test.
const QStringList kLanguages = {QStringLiteral("en"), QStringLiteral("ja"), QStringLiteral("ko"),
                                QStringLiteral("zh")};

class DateFormatsTest : public ::testing::Test {
protected:
    // Runs once for the suite and not once per test, so the tests can run in any order and still
    // find the data loaded.
    static void SetUpTestSuite() { DateFormats::loadDateFormattingData(); }
};

} // namespace

// What CLDR (ICU 72) gives for Monday, 6 January 2025.
TEST_F(DateFormatsTest, formatsInTheDisplayLanguagesPatterns) {
    struct Row {
        const char *language;
        const char *heading;
        const char *listDate;
        const char *month;
        const char *weekday;
    };
    const std::vector<Row> rows = {
        {"en", "Monday, January 6, 2025", "1/6/2025", "January", "Mon"},
        {"ja", "2025年1月6日月曜日", "2025/1/6", "1月", "月"},
        {"ko", "2025년 1월 6일 월요일", "2025. 1. 6.", "1월", "월"},
        {"zh", "2025年1月6日星期一", "2025/1/6", "一月", "周一"},
    };
    const QDate date(2025, 1, 6);
    for (const Row &r : rows) {
        const QString language = QString::fromLatin1(r.language);
        EXPECT_EQ(u8(DateFormats::entryHeading(date, language)), r.heading);
        EXPECT_EQ(u8(DateFormats::listDate(date, language)), r.listDate);
        EXPECT_EQ(u8(DateFormats::monthName(date.month(), language)), r.month);
        // QDate::dayOfWeek() counts from 1 for Monday to 7 for Sunday, and weekdayShort() takes
        // the same numbers: 6 January 2025 gives 1.
        EXPECT_EQ(u8(DateFormats::weekdayShort(date.dayOfWeek(), language)), r.weekday);
    }
}

// Qt's own English names are an independent check of the day arithmetic: a date handed to ICU
// a day off (time zone, epoch, calendar switch) names the wrong weekday somewhere in the year.
TEST_F(DateFormatsTest, englishHeading_agreesWithQtsCalendarOnEveryDay) {
    const QLocale c = QLocale::c();
    const QString format = QStringLiteral("dddd, MMMM d, yyyy");
    std::vector<QDate> dates;
    // 2024 is a leap year, so this adds 366 days, 29 February among them.
    for (QDate d(2024, 1, 1); d.year() == 2024; d = d.addDays(1))
        dates.push_back(d);
    // Around the 1582 calendar reform QDate stays Gregorian; so must the heading.
    for (const QDate &d : {QDate(1582, 10, 4), QDate(1582, 10, 15), QDate(1500, 3, 1),
                           QDate(1900, 1, 1), QDate(2100, 1, 1)})
        dates.push_back(d);
    for (const QDate &d : dates) {
        const std::string expected = u8(c.toString(d, format));
        EXPECT_EQ(u8(DateFormats::entryHeading(d, QStringLiteral("en"))), expected);
        EXPECT_EQ(u8(DateFormats::englishEntryHeading(d)), expected);
        // Neither month nor day is padded here: 5 March 2024 must read 3/5/2024.
        EXPECT_EQ(u8(DateFormats::listDate(d, QStringLiteral("en"))),
                  u8(QStringLiteral("%1/%2/%3").arg(d.month()).arg(d.day()).arg(d.year())));
    }
}

TEST_F(DateFormatsTest, monthAndWeekdayNames_areDistinctInEveryLanguage) {
    const QLocale c = QLocale::c();
    for (const QString &language : kLanguages) {
        QSet<QString> months, weekdays;
        for (int m = 1; m <= 12; ++m)
            months.insert(DateFormats::monthName(m, language));
        for (int d = 1; d <= 7; ++d)
            weekdays.insert(DateFormats::weekdayShort(d, language));
        // An empty string would count as one more distinct name, so it is taken out first. A
        // single month without a name then leaves 11 and fails the check below.
        months.remove(QString());
        weekdays.remove(QString());
        EXPECT_EQ(months.size(), 12) << u8(language);
        EXPECT_EQ(weekdays.size(), 7) << u8(language);
    }
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(u8(DateFormats::monthName(m, QStringLiteral("en"))),
                  u8(c.standaloneMonthName(m)));
        EXPECT_EQ(u8(AppLocalizations::englishMonthName(m)), u8(c.standaloneMonthName(m)));
    }
    for (int d = 1; d <= 7; ++d) {
        EXPECT_EQ(u8(DateFormats::weekdayShort(d, QStringLiteral("en"))),
                  u8(c.standaloneDayName(d, QLocale::ShortFormat)));
        EXPECT_EQ(u8(AppLocalizations::englishWeekdayName(d)), u8(c.standaloneDayName(d)));
    }
    // These two take the last valid number of each range, where a table shifted by one would give
    // the wrong name or none.
    EXPECT_EQ(u8(DateFormats::monthName(12, QStringLiteral("zh"))), "十二月");
    EXPECT_EQ(u8(DateFormats::weekdayShort(7, QStringLiteral("ko"))), "일");
}

TEST_F(DateFormatsTest, languageCode_countryIgnoredAndUnsupportedShownInEnglish) {
    const QDate date(2025, 1, 6);
    // Each code on the left must give the same text as the one on the right. Both separators are
    // tried, "_" and "-", and an empty code counts as unsupported.
    const std::vector<std::pair<QString, QString>> rows = {
        {"zh_TW", "zh"}, {"ko-KR", "ko"}, {"fr", "en"}, {"xx", "en"}, {"", "en"}};
    for (const auto &[code, shownAs] : rows) {
        EXPECT_EQ(u8(DateFormats::entryHeading(date, code)),
                  u8(DateFormats::entryHeading(date, shownAs)));
        EXPECT_EQ(u8(DateFormats::monthName(3, code)), u8(DateFormats::monthName(3, shownAs)));
    }
}

TEST_F(DateFormatsTest, outOfRangeInput_givesNoText) {
    const QString en = QStringLiteral("en");
    // formatSkeleton() reports bad input with nullopt, while the functions below it return an
    // empty string.
    EXPECT_EQ(DateFormats::formatSkeleton(QDate(), QStringLiteral("yMd"), en), std::nullopt);
    EXPECT_EQ(DateFormats::formatSkeleton(QDate(2025, 1, 6), QString(), en), std::nullopt);
    EXPECT_TRUE(DateFormats::entryHeading(QDate(), en).isEmpty());
    EXPECT_TRUE(DateFormats::listDate(QDate(), en).isEmpty());
    // 0 and 13 are the nearest numbers outside 1 to 12, as 0 and 8 are for the weekdays.
    for (int month : {0, 13})
        EXPECT_TRUE(DateFormats::monthName(month, en).isEmpty()) << month;
    for (int day : {0, 8})
        EXPECT_TRUE(DateFormats::weekdayShort(day, en).isEmpty()) << day;
}

TEST_F(DateFormatsTest, numericListDate_padsMonthAndDayOnly) {
    // The year 987 keeps its three digits, while March and the 4th become 03 and 04.
    const std::vector<std::pair<QDate, const char *>> rows = {
        {QDate(2025, 1, 6), "2025-01-06"},
        {QDate(2025, 12, 31), "2025-12-31"},
        {QDate(987, 3, 4), "987-03-04"},
    };
    for (const auto &[date, text] : rows)
        EXPECT_EQ(u8(DateFormats::numericListDate(date)), text);
}
