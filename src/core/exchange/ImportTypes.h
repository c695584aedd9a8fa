#pragma once

#include "Error.h"
#include "content/ContentDocument.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

// What reading another program's diary gives before anything is written: the entries, each
// with its day and its body as an entry document, and what was left out and why.
namespace Exchange {

// The source cannot be imported as it is (a damaged file, an unsafe archive, a date no diary
// holds): nothing has been written. The text names the file, never what it holds.
class ImportError : public PennoryError {
public:
    using PennoryError::PennoryError;
};

// The person stopped the import: the transaction was rolled back.
class ImportCancelled : public PennoryError {
public:
    ImportCancelled()
        : PennoryError(ErrorText(QT_TRANSLATE_NOOP("Errors", "The import was cancelled."))) {}
};

struct ImportedEntry {
    QDate day;
    QString title;
    Content::Delta body;
    // From the source when it has them; otherwise the import's own time.
    QDateTime createdAt;
    QDateTime updatedAt;
    // The source's file, for messages.
    QString origin;
    // The source made it a row of its own beside others of the same day (this program's own
    // export numbers them): it is not joined with them.
    bool ownRow = false;
    // Its place among the source's entries of the day ("-2" files after the first).
    int nth = 1;
};

// What an import leaves out, or keeps in a form other than the source's.
enum class Skip {
    Video,              // a video: the diary holds no videos
    Audio,              // a recording
    MissingPicture,     // a picture the source names but does not hold
    UnsupportedPicture, // a picture in a format the diary cannot show
    UnknownMarkup,      // markup this program does not know, kept as text
    UndatedFile,        // a file whose name or front matter gives no day
};

struct ImportSource {
    enum class Kind { MarkdownFolder, DayOne, RedNotebook };
    Kind kind = Kind::MarkdownFolder;
    // In the order of their days; entries of one day in the source's order.
    QList<ImportedEntry> entries;
    QMap<Skip, int> skipped;
    void skip(Skip why, int count = 1) { skipped[why] += count; }
};

// Bounds on what an import reads, so that a hostile or broken source fails with a message
// instead of filling the memory or the disk.
struct ImportLimits {
    // The uncompressed bytes an archive may hold in all.
    qint64 archiveBytes = qint64(2) << 30;
    // How many times its compressed size an archive may grow to, once past a megabyte.
    qint64 archiveRatio = 200;
    // One entry's text. A diary entry is written by hand; ten megabytes of text is
    // thousands of pages, and a body far larger would make the editor crawl.
    qint64 entryTextBytes = qint64(10) << 20;
    // A picture's pixels, read from its header before anything decodes it.
    qint64 picturePixels = 100'000'000;
    // One picture file.
    qint64 pictureBytes = qint64(64) << 20;
};

// The years a diary day may lie in.
inline constexpr int kFirstYear = 1900;
inline constexpr int kLastYear = 2200;

} // namespace Exchange
