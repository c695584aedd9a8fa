/*
 * Turns a folder or zip into one list of dated entries, choosing the reader by file names alone.
 * read opens the source and looks first for JSON files at its top, then for month files such as
 * "2024-03.txt", and takes anything else as Markdown. The chosen reader decodes the text, turns
 * each body into an entry document and passes a callback that leads picture addresses to
 * resolveFilePicture. Entries and counts of what was left out gather in a single ImportSource,
 * which is sorted by day before it is returned. A problem that must stop the import is thrown as
 * ImportError, and the partly filled result is dropped with it.
 */
#include "exchange/ImportSources.h"

#include "exchange/MarkdownImport.h"
#include "exchange/Pictures.h"
#include "exchange/SourceFiles.h"
#include "exchange/Txt2tags.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>
#include <QUrl>
#include <algorithm>
#include <nlohmann/json.hpp>
#include <yaml-cpp/yaml.h>

using namespace Exchange;

namespace ImportSources {

namespace {

ImportError outOfRange(const QString &origin, const QDate &day) {
    return ImportError(ErrorText(
        QT_TRANSLATE_NOOP("Errors", "%1 is dated %2; a diary holds days from 1900 to 2200 only."),
        {origin, day.toString(Qt::ISODate)}));
}

// Both bounds are inclusive, so 1900-01-01 and 2200-12-31 pass. An invalid QDate has the year 0
// and is refused here as well.
void checkYear(const QString &origin, const QDate &day) {
    if (day.year() < kFirstYear || day.year() > kLastYear)
        throw outOfRange(origin, day);
}

enum class Media { Picture, Video, Audio };

// Judges by the suffix of the address's path alone, so "clip.MP4?x=1" gives "mp4" and is a video.
// An unknown or absent suffix counts as a picture, which lets data: URIs and extensionless links
// reach the picture handling.
Media mediaOf(const QString &address) {
    static const QSet<QString> video{"mp4", "mov", "m4v", "webm", "mkv", "avi"};
    static const QSet<QString> audio{"mp3", "m4a", "aac", "wav", "ogg", "oga", "opus", "flac"};
    const QString suffix = QFileInfo(QUrl(address).path()).suffix().toLower();
    if (video.contains(suffix))
        return Media::Video;
    if (audio.contains(suffix))
        return Media::Audio;
    return Media::Picture;
}

// A picture address of a file in the source: a remote picture stays a link, a data: URI
// stays as it is once its size is checked, a file of the source is embedded.
std::optional<QString> resolveFilePicture(const SourceFiles &files, const QString &baseDir,
                                          const QString &address, const ImportLimits &limits,
                                          ImportSource &source) {
    // The media test comes before the test for remote addresses, so a link to a video on the web
    // is dropped and counted too, not kept as a link.
    const Media media = mediaOf(address);
    if (media != Media::Picture) {
        source.skip(media == Media::Video ? Skip::Video : Skip::Audio);
        return std::nullopt;
    }
    const QString lower = address.toLower();
    if (lower.startsWith(u"http://") || lower.startsWith(u"https://"))
        return address;
    if (lower.startsWith(u"data:image/")) {
        const qsizetype comma = address.indexOf(QLatin1Char(','));
        const QByteArray bytes = QByteArray::fromBase64(address.mid(comma + 1).toLatin1());
        return Pictures::embed(bytes, QStringLiteral("data:"), limits, source);
    }
    // Addresses in text are percent-encoded while file names are not: "my%20photo.png" has to
    // become "my photo.png" to be found. For a file: address QUrl does this decoding itself, so it
    // is given the raw address.
    QString name = QUrl::fromPercentEncoding(address.toUtf8());
    if (name.startsWith(u"file://"))
        name = QUrl(address).toLocalFile();
    // baseDir is the folder of the text file within the source, so "assets/a.png" named in
    // "2024/x.md" becomes "2024/assets/a.png". With an empty baseDir no slash is put in front,
    // since names are relative to the source's root.
    const std::optional<QString> clean =
        SourceFiles::cleanName(baseDir.isEmpty() ? name : baseDir + QLatin1Char('/') + name);
    const std::optional<QByteArray> bytes =
        clean ? files.read(*clean, limits.pictureBytes) : std::nullopt;
    // A name that cleanName refuses and a file that gives no bytes end the same way: the picture
    // is counted and left out, and the import goes on.
    if (!bytes) {
        source.skip(Skip::MissingPicture);
        return std::nullopt;
    }
    return Pictures::embed(*bytes, files.displayName(*clean), limits, source);
}

// The day a file's name gives: 2024-03-05, 2024_03_05 or 20240305 in it.
struct NamedDay {
    QDate day;
    bool numbered = false; // "2024-03-05-2": a further entry of that day
    int nth = 1;
};

// Gives nothing when the name has no date or an impossible one such as 2024-13-40, but throws for
// a real day outside the allowed years. The pattern refuses a digit directly before or after the
// date, so a longer number such as 120240305 is not taken for one.
std::optional<NamedDay> dayOfName(const QString &fileName, const QString &origin) {
    static const QRegularExpression pattern(QStringLiteral(
        R"((?<!\d)(?:(\d{4})-(\d{2})-(\d{2})(-\d+)?|(\d{4})_(\d{2})_(\d{2})|(\d{4})(\d{2})(\d{2}))(?!\d))"));
    // Only the file's own name is searched, without its folder and last suffix, so a date in a
    // folder name gives no day.
    const auto m = pattern.match(QFileInfo(fileName).completeBaseName());
    if (!m.hasMatch())
        return std::nullopt;
    // These are the first groups of the pattern's three alternatives: dashes, underscores and
    // plain digits. Only the alternative that matched has a captured year, and its month and day
    // are the next two groups. The numbers must follow when a group is added to the pattern.
    for (int first : {1, 5, 8}) {
        if (!m.capturedLength(first))
            continue;
        const QDate day(m.captured(first).toInt(), m.captured(first + 1).toInt(),
                        m.captured(first + 2).toInt());
        if (!day.isValid())
            return std::nullopt;
        checkYear(origin, day);
        // Group 4 exists in the dashed form only and includes its dash, so "-2" loses one
        // character and becomes 2.
        const bool numbered = first == 1 && m.capturedLength(4) > 0;
        return NamedDay{day, numbered, numbered ? m.captured(4).mid(1).toInt() : 1};
    }
    return std::nullopt;
}

// Comparing nth as a number puts "-10" after "-2", which sorting by name would not. The sort has
// to be stable: entries with the same day and the same nth keep the order in which they were read.
void sortByDay(ImportSource &source) {
    std::stable_sort(source.entries.begin(), source.entries.end(),
                     [](const ImportedEntry &a, const ImportedEntry &b) {
                         return a.day != b.day ? a.day < b.day : a.nth < b.nth;
                     });
}

// A day in the front matter wins over one in the file name. A file with neither is counted as
// undated and skipped without stopping the import.
ImportSource readMarkdown(const SourceFiles &files, const QDateTime &now,
                          const ImportLimits &limits) {
    ImportSource source;
    source.kind = ImportSource::Kind::MarkdownFolder;
    // The days that have at least one numbered file. ownRow can only be set after the loop,
    // because an unnumbered file of such a day may be read before the numbered one that shows the
    // day had several rows.
    QSet<QDate> numberedDays;
    static const QSet<QString> textSuffixes{"md", "markdown", "txt", "text"};
    for (const QString &name : files.files()) {
        if (!textSuffixes.contains(QFileInfo(name).suffix().toLower()))
            continue;
        const QString origin = files.displayName(name);
        const QByteArray bytes = *files.read(name, limits.entryTextBytes);
        const MarkdownImport::Split split =
            MarkdownImport::splitFrontMatter(decodeUtf8(bytes, origin), origin);
        std::optional<NamedDay> named = dayOfName(name, origin);
        ImportedEntry entry;
        if (split.front.day) {
            entry.day = *split.front.day;
            checkYear(origin, entry.day);
        } else if (named) {
            entry.day = named->day;
        } else {
            source.skip(Skip::UndatedFile);
            continue;
        }
        // The number counts only if it belongs to the day finally chosen. A file "2024-03-05-2.md"
        // whose front matter says 2024-03-06 keeps nth 1 and does not mark either day as numbered.
        if (named && named->numbered && named->day == entry.day) {
            numberedDays.insert(entry.day);
            entry.nth = named->nth;
        }
        // QFileInfo gives "." as the path of a file at the top. It is made empty because
        // resolveFilePicture joins any other baseDir in front of the picture's name.
        const QString baseDir = QFileInfo(name).path() == u"." ? QString() : QFileInfo(name).path();
        entry.title = split.front.title;
        entry.body = MarkdownImport::toDelta(
            split.body,
            [&](const QString &address) {
                return resolveFilePicture(files, baseDir, address, limits, source);
            },
            source);
        // The update time falls back to the creation time just set, not straight to now, so a file
        // that gives only its creation time does not look edited at the import.
        entry.createdAt = split.front.created.value_or(now);
        entry.updatedAt = split.front.updated.value_or(entry.createdAt);
        entry.origin = origin;
        source.entries.append(std::move(entry));
    }
    // This program's export numbers a day's further rows ("-2", "-3"): each was a row of its own.
    for (ImportedEntry &entry : source.entries)
        entry.ownRow = numberedDays.contains(entry.day);
    sortByDay(source);
    return source;
}

// ---------------------------------------------------------------------------------------------
// Day One

ImportError notJson(const QString &origin) {
    return ImportError(
        ErrorText(QT_TRANSLATE_NOOP("Errors", "%1 is not valid JSON."), {origin}));
}

ImportError notDayOne(const QString &origin) {
    return ImportError(ErrorText(
        QT_TRANSLATE_NOOP("Errors", "%1 is not a Day One export: it has no list of entries."),
        {origin}));
}

// Appends one entry for each element of the journal's list. A single element that cannot be read
// throws, which ends the whole import rather than losing that entry silently.
void readDayOneJournal(const SourceFiles &files, const QString &name, const QDateTime &now,
                       const ImportLimits &limits, ImportSource &source) {
    const QString origin = files.displayName(name);
    // One file holds the whole journal, so it is read under the archive's limit. The limit for one
    // entry's text is checked further down, per entry.
    const QString text = decodeUtf8(*files.read(name, limits.archiveBytes), origin);
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text.toStdString());
    } catch (const nlohmann::json::exception &) {
        throw notJson(origin);
    }
    if (!doc.is_object() || !doc.contains("entries") || !doc["entries"].is_array())
        throw notDayOne(origin);
    // A missing key and a value that is not a string both give an empty string, so callers test
    // for emptiness or for an invalid date and need no type checks of their own.
    const auto str = [](const nlohmann::json &o, const char *key) {
        const auto it = o.find(key);
        return it != o.end() && it->is_string() ? QString::fromStdString(it->get<std::string>())
                                                : QString();
    };
    for (const nlohmann::json &e : doc["entries"]) {
        if (!e.is_object())
            throw notDayOne(origin);
        const QDateTime created = QDateTime::fromString(str(e, "creationDate"), Qt::ISODateWithMs);
        if (!created.isValid())
            throw ImportError(ErrorText(
                QT_TRANSLATE_NOOP("Errors", "An entry of %1 has no creation date that reads."),
                {origin}));
        // The day is the one the writer saw on the calendar. An entry created at
        // 2024-03-05T23:30:00Z in the zone Asia/Tokyo belongs to 2024-03-06. If the zone is
        // missing or unknown, the system's own zone decides.
        const QTimeZone zone(str(e, "timeZone").toUtf8());
        const QDate day = created.toTimeZone(zone.isValid() ? zone : QTimeZone::systemTimeZone()).date();
        checkYear(origin, day);

        // The body names a photo by its identifier, while the file is named by its md5, so this
        // maps one to the other: an identifier leads to "photos/", the md5 and the type. A photo
        // without a type is taken as jpeg.
        QHash<QString, QString> photos;
        if (const auto it = e.find("photos"); it != e.end() && it->is_array()) {
            for (const nlohmann::json &p : *it) {
                if (!p.is_object())
                    continue;
                QString type = str(p, "type");
                if (type.isEmpty())
                    type = QStringLiteral("jpeg");
                photos.insert(str(p, "identifier"),
                              QStringLiteral("photos/%1.%2").arg(str(p, "md5"), type));
            }
        }
        // Videos and recordings are counted from these lists, not from their places in the text.
        // The callback below therefore drops their addresses without counting them again.
        for (const auto &[key, why] : {std::pair{"videos", Skip::Video}, std::pair{"audios", Skip::Audio}})
            if (const auto it = e.find(key); it != e.end() && it->is_array())
                source.skip(why, int(it->size()));

        ImportedEntry entry;
        entry.day = day;
        entry.origin = origin;
        entry.createdAt = created.toLocalTime();
        const QDateTime modified = QDateTime::fromString(str(e, "modifiedDate"), Qt::ISODateWithMs);
        entry.updatedAt = modified.isValid() ? modified.toLocalTime() : entry.createdAt;
        const QString body = str(e, "text");
        // A QString holds two bytes per UTF-16 unit, so the default limit of 10 MiB allows
        // 5,242,880 units; exactly that many still pass.
        if (qint64(body.size()) * 2 > limits.entryTextBytes)
            throw ImportError(ErrorText(
                QT_TRANSLATE_NOOP("Errors", "An entry of %1 is larger than an import reads for one entry."),
                {origin}));
        entry.body = MarkdownImport::toDelta(
            body,
            [&](const QString &address) -> std::optional<QString> {
                static const QString moment = QStringLiteral("dayone-moment:");
                if (!address.startsWith(moment))
                    return resolveFilePicture(files, QString(), address, limits, source);
                // dayone-moment://ID is a photo; dayone-moment:/video/ID and /audio/ID are
                // counted with the entry's videos and audios.
                if (!address.startsWith(moment + QStringLiteral("//")))
                    return std::nullopt;
                // Skips the scheme and the two slashes, leaving the identifier. One that is not in
                // photos gives an empty name, and the picture is then counted as missing without a
                // read.
                const QString file = photos.value(address.mid(moment.size() + 2));
                const std::optional<QByteArray> bytes =
                    file.isEmpty() ? std::nullopt : files.read(file, limits.pictureBytes);
                if (!bytes) {
                    source.skip(Skip::MissingPicture);
                    return std::nullopt;
                }
                return Pictures::embed(*bytes, files.displayName(file), limits, source);
            },
            source);
        (void)now;
        source.entries.append(std::move(entry));
    }
}

// Only files at the top of the source count. A JSON file in a subfolder does not turn a Markdown
// folder into a Day One export.
QStringList dayOneJournals(const SourceFiles &files) {
    QStringList out;
    for (const QString &name : files.files())
        if (!name.contains(QLatin1Char('/')) && name.endsWith(u".json", Qt::CaseInsensitive))
            out.append(name);
    return out;
}

// ---------------------------------------------------------------------------------------------
// RedNotebook

QStringList monthFiles(const SourceFiles &files) {
    // The pattern is anchored at both ends and has no slash, so only top-level files match.
    // "2024-03.txt" is a month; "2024-03-05.txt" is not and is left to the Markdown reader.
    static const QRegularExpression month(QStringLiteral(R"(^\d{4}-\d{2}\.txt$)"));
    QStringList out;
    for (const QString &name : files.files())
        if (month.match(name).hasMatch())
            out.append(name);
    return out;
}

void readRedNotebookMonth(const SourceFiles &files, const QString &name, const QDateTime &now,
                          const ImportLimits &limits, ImportSource &source) {
    const QString origin = files.displayName(name);
    // Cutting at fixed places relies on the name having passed monthFiles: "2024-03.txt" gives
    // 2024 and 3.
    const int year = name.left(4).toInt();
    const int month = name.mid(5, 2).toInt();
    const QString text = decodeUtf8(*files.read(name, limits.archiveBytes), origin);
    YAML::Node root;
    try {
        root = YAML::Load(text.toStdString());
    } catch (const YAML::Exception &) {
        throw ImportError(
            ErrorText(QT_TRANSLATE_NOOP("Errors", "%1 is not valid YAML."), {origin}));
    }
    // An empty month file loads as a null node. It holds no days and is no error.
    if (root.IsNull())
        return;
    if (!root.IsMap())
        throw ImportError(ErrorText(
            QT_TRANSLATE_NOOP("Errors", "%1 is not a RedNotebook month: it is not a map of days."),
            {origin}));
    for (const auto &pair : root) {
        bool ok = false;
        // A key that is not a number becomes day 0, which no month has, so it ends in the same
        // error as day 31 in a February file.
        const int dayNumber = QString::fromStdString(pair.first.Scalar()).toInt(&ok);
        const QDate day(year, month, ok ? dayNumber : 0);
        if (!day.isValid())
            throw ImportError(ErrorText(
                QT_TRANSLATE_NOOP("Errors", "%1 holds a day that is not in its month."), {origin}));
        checkYear(origin, day);
        // A key that is absent gives an undefined node, and yaml-cpp throws when such a node is
        // asked for its type, so that test must stay first. A day without a text is passed over
        // without a note.
        const YAML::Node textNode = pair.second.IsMap() ? pair.second["text"] : YAML::Node();
        if (!textNode || !textNode.IsScalar())
            continue;
        const QString markup = QString::fromStdString(textNode.Scalar());
        if (qint64(markup.size()) * 2 > limits.entryTextBytes)
            throw ImportError(ErrorText(
                QT_TRANSLATE_NOOP("Errors", "An entry of %1 is larger than an import reads for one entry."),
                {origin}));
        ImportedEntry entry;
        entry.day = day;
        entry.origin = origin;
        entry.createdAt = now;
        entry.updatedAt = now;
        entry.body = Txt2tags::toDelta(
            markup,
            [&](const QString &address) {
                return resolveFilePicture(files, QString(), address, limits, source);
            },
            source);
        source.entries.append(std::move(entry));
    }
}

} // namespace

ImportSource read(const QString &path, const QDateTime &now, const ImportLimits &limits) {
    const QFileInfo info(path);
    std::unique_ptr<SourceFiles> files;
    if (info.isDir())
        files = SourceFiles::folder(path);
    else if (info.isFile() && info.suffix().compare(u"zip", Qt::CaseInsensitive) == 0)
        files = SourceFiles::zip(path, limits);
    else
        throw ImportError(ErrorText(
            QT_TRANSLATE_NOOP("Errors", "%1 is neither a folder nor a zip archive to import."),
            {path}));

    // All journals or months go into this one source, so the sort at the end merges several files
    // into a single order of days.
    ImportSource source;
    if (const QStringList journals = dayOneJournals(*files); !journals.isEmpty()) {
        source.kind = ImportSource::Kind::DayOne;
        for (const QString &journal : journals)
            readDayOneJournal(*files, journal, now, limits, source);
    } else if (const QStringList months = monthFiles(*files); !months.isEmpty()) {
        source.kind = ImportSource::Kind::RedNotebook;
        for (const QString &month : months)
            readRedNotebookMonth(*files, month, now, limits, source);
    } else {
        // readMarkdown fills and sorts a source of its own, so its result is returned directly.
        return readMarkdown(*files, now, limits);
    }
    sortByDay(source);
    return source;
}

} // namespace ImportSources
