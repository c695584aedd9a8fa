/*
 * Builds small diaries of three kinds on disk, a folder of Markdown and text files, a Day One
 * export and a RedNotebook data folder, and reads each through ImportSources::read. The reader has
 * to recognise the kind from the path alone, then return the entries in order of day with pictures
 * embedded as data URIs. What it leaves out is counted in skipped by reason, so the tests check
 * those counts beside the entries. Each test writes its files before it reads them, in a place of
 * its own under the test root.
 */
#include "content/ContentDocument.h"
#include "exchange/ImportSources.h"
#include "support/TestEnv.h"
#include "core/ImportFixtures.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace Exchange;
using namespace ImportFixtures;

namespace {

// The time of the import is passed in, so an entry whose source states no time gets a value the
// test can name.
const QDateTime kNow(QDate(2026, 1, 2), QTime(9, 0), Qt::UTC);

// The body as text, so that runs and attributes are compared together.
QString bodyOf(const ImportedEntry &e) {
    return Content::serialize(e.body);
}

QString dayOneJournal() {
    // 2024-03-05 22:30 UTC is already the 6th in Auckland; the second entry holds a photo and
    // a video, the third a photo Day One keeps in a format the diary cannot show.
    return QString::fromUtf8(R"js({"metadata":{"version":"1.0"},"entries":[
        {"uuid":"A","creationDate":"2024-03-05T22:30:00Z","timeZone":"Pacific/Auckland",
         "text":"Trip \\- day one\\.\n\n**Sunny**"},
        {"uuid":"B","creationDate":"2024-03-07T10:00:00Z","modifiedDate":"2024-03-08T10:00:00Z",
         "timeZone":"Europe/Berlin",
         "text":"![](dayone-moment://P1)\n![](dayone-moment:/video/V1)",
         "photos":[{"identifier":"P1","md5":"abc123","type":"png"}],
         "videos":[{"identifier":"V1","md5":"def","type":"mov"}]},
        {"uuid":"C","creationDate":"2024-03-07T12:00:00Z","timeZone":"Europe/Berlin",
         "text":"Later ![](dayone-moment://P2)",
         "photos":[{"identifier":"P2","md5":"fff","type":"heic"}]}]})js");
}

class ImportSourcesTest : public ::testing::Test {
protected:
    QString dir(const QString &name) { return TestEnv::root() + "/" + name; }
};

TEST_F(ImportSourcesTest, readsAFolderOfDatedMarkdownFiles) {
    const QString root = dir("notes");
    // The picture's path is relative to the folder of the Markdown file, not to the root that is
    // read.
    write(root + "/2024/2024-03-05.md",
          "---\ntitle: First\ncreated: 2024-03-05T08:00:00Z\n---\nHello ![p](assets/a1.png)\n");
    write(root + "/2024/2024-03-05-2.md", "---\ndate: 2024-03-05T10:00:00+01:00\n---\nSecond\n");
    write(root + "/2024/assets/a1.png", png(2, 3));
    // The day is found in several spellings of a file name: with underscores after a word here, as
    // eight digits in the next file.
    write(root + "/journal_2024_03_06.txt", "Plain *text*");
    write(root + "/20240307 trip.md", "Trip ![](clip.mp4)");
    // The name holds no day, so the front matter has to supply it.
    write(root + "/daily/whenever.md", "---\ndate: 2024-03-09\n---\nFrom front matter");
    write(root + "/README.md", "no day here");
    write(root + "/picture.png", png(1, 1));

    const ImportSource source = ImportSources::read(root, kNow);
    EXPECT_EQ(source.kind, ImportSource::Kind::MarkdownFolder);
    // Six text files, less README.md. The loose picture.png is neither an entry nor counted as
    // undated.
    ASSERT_EQ(source.entries.size(), 5);
    const ImportedEntry &first = source.entries[0];
    EXPECT_EQ(first.day, QDate(2024, 3, 5));
    EXPECT_EQ(first.title, "First");
    EXPECT_EQ(first.createdAt.toUTC(), QDateTime(QDate(2024, 3, 5), QTime(8, 0), Qt::UTC));
    EXPECT_TRUE(first.ownRow); // the day has a numbered second file
    // The three runs are "Hello ", the picture and the closing line break.
    ASSERT_EQ(first.body.size(), 3);
    EXPECT_EQ(first.body[1].embedValue.get<std::string>(),
              "data:image/png;base64," + png(2, 3).toBase64().toStdString());
    EXPECT_EQ(bodyOf(source.entries[1]), R"([{"insert":"Second\n"}])");
    EXPECT_EQ(source.entries[2].day, QDate(2024, 3, 6));
    EXPECT_FALSE(source.entries[2].ownRow);
    EXPECT_EQ(source.entries[2].createdAt, kNow);
    EXPECT_EQ(source.entries[3].day, QDate(2024, 3, 7));
    EXPECT_EQ(source.entries[4].day, QDate(2024, 3, 9));
    EXPECT_EQ(source.skipped.value(Skip::UndatedFile), 1);
    EXPECT_EQ(source.skipped.value(Skip::Video), 1);
}

TEST_F(ImportSourcesTest, readsADayOneExportUnpackedOrZipped) {
    const QString root = dir("dayone");
    write(root + "/Journal.json", dayOneJournal().toUtf8());
    write(root + "/photos/abc123.png", png(4, 4));
    write(root + "/photos/fff.heic", "....ftypheic");
    const QString zipped = dir("dayone.zip");
    zip(zipped, {{"Journal.json", dayOneJournal().toUtf8()},
                 {"photos/abc123.png", png(4, 4)},
                 {"photos/fff.heic", "....ftypheic"}});

    // The folder and the archive hold the same files, so one set of expectations serves both.
    for (const QString &path : {root, zipped}) {
        SCOPED_TRACE(path.toStdString());
        const ImportSource source = ImportSources::read(path, kNow);
        EXPECT_EQ(source.kind, ImportSource::Kind::DayOne);
        ASSERT_EQ(source.entries.size(), 3);
        // Auckland is 13 hours ahead in early March, so 22:30 UTC on the 5th is 11:30 on the 6th.
        EXPECT_EQ(source.entries[0].day, QDate(2024, 3, 6));
        EXPECT_EQ(bodyOf(source.entries[0]),
                  R"([{"insert":"Trip - day one.\n"},{"insert":"Sunny","attributes":{"bold":true}},{"insert":"\n"}])");
        EXPECT_EQ(source.entries[1].day, QDate(2024, 3, 7));
        EXPECT_EQ(source.entries[1].updatedAt.toUTC(),
                  QDateTime(QDate(2024, 3, 8), QTime(10, 0), Qt::UTC));
        ASSERT_FALSE(source.entries[1].body.isEmpty());
        // The file is found by the photo's md5, abc123, while the text refers to it by the
        // identifier P1.
        EXPECT_EQ(source.entries[1].body[0].embedValue.get<std::string>(),
                  "data:image/png;base64," + png(4, 4).toBase64().toStdString());
        // The picture that cannot be shown is taken out, but the words around it stay.
        EXPECT_EQ(bodyOf(source.entries[2]), R"([{"insert":"Later \n"}])");
        EXPECT_EQ(source.skipped.value(Skip::Video), 1);
        EXPECT_EQ(source.skipped.value(Skip::UnsupportedPicture), 1);
    }
}

TEST_F(ImportSourcesTest, readsARedNotebookDataFolder) {
    const QString root = dir("rednotebook");
    // The file name gives the month and the top-level keys give the day. The picture's path and
    // its extension stand apart, as ""pics/cat"".png, and have to be joined.
    write(root + "/2024-02.txt",
          "5: {text: \"= Title =\\n**bold** and [\\\"\\\"pics/cat\\\"\\\".png]\"}\n"
          "29:\n  text: |\n    - one\n    - two\n  Cat: {Work: null}\n");
    write(root + "/pics/cat.png", png(5, 5));
    const ImportSource source = ImportSources::read(root, kNow);
    EXPECT_EQ(source.kind, ImportSource::Kind::RedNotebook);
    ASSERT_EQ(source.entries.size(), 2);
    EXPECT_EQ(source.entries[0].day, QDate(2024, 2, 5));
    // The runs are "Title", its heading line break, "bold", " and ", the picture and the last line
    // break, which puts the picture at index 4.
    ASSERT_EQ(source.entries[0].body.size(), 6);
    EXPECT_EQ(source.entries[0].body[4].embedValue.get<std::string>(),
              "data:image/png;base64," + png(5, 5).toBase64().toStdString());
    EXPECT_EQ(source.entries[1].day, QDate(2024, 2, 29));
    // The category Cat beside the text leaves no trace in the body.
    EXPECT_EQ(bodyOf(source.entries[1]),
              R"([{"insert":"one"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"two"},{"insert":"\n","attributes":{"list":"bullet"}}])");
}

} // namespace
