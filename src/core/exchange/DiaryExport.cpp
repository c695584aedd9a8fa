/*
 * Writes a range of diary entries into a folder that appears at its target only when it is
 * complete. run() sets up the folder and a read-only database, and the store then hands over the
 * entries, which the writer turns into files in the temporary folder. The writer's finish() and
 * the folder's commit() come last, in that order, and only when no cancel was seen. On another way
 * out the folder's destructor drops the unfinished files.
 */
#include "exchange/DiaryExport.h"

#include "Error.h"
#include "Log.h"
#include "exchange/MarkdownExport.h"
#include "models/DiaryEntry.h"
#include "storage/DiaryStore.h"
#include "storage/Sqlite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <system_error>
#include <sys/stat.h>

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The system's words for the last failure (strerror is not safe on worker threads).
QString systemError() {
    // Reads errno, so it must be called straight after the call that failed, before another one
    // can change the value.
    return QString::fromLocal8Bit(std::error_code(errno, std::generic_category()).message());
}

[[noreturn]] void cannotWrite(const QString &path, const QString &reason) {
    throw StorageError(ErrorText(QT_TRANSLATE_NOOP("Errors", "Could not write %1: %2"),
                                 {QDir::toNativeSeparators(path), reason}));
}

// Makes one level at a time: for "a/b" first root/a, then root/a/b. A level that exists already is
// fine, since many files share their folders.
void makeFolders(const QString &root, const QString &relative) {
    QString path = root;
    const QStringList parts = relative.split(u'/', Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        path += u'/' + part;
        if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST)
            cannotWrite(path, systemError());
    }
}

} // namespace

ExportFolder::ExportFolder(const QString &target) : _target(QDir::cleanPath(target)) {
    const QFileInfo info(_target);
    // exists() follows links and is false for one that points nowhere, so links are asked for
    // separately. A link is refused even when it leads to an empty folder, and hidden files count
    // as content.
    if (info.exists() || info.isSymLink()) {
        if (!info.isDir() || info.isSymLink() ||
            !QDir(_target).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System |
                                   QDir::NoDotAndDotDot))
            throw StorageError(
                ErrorText(QT_TRANSLATE_NOOP("Errors", "%1 is there already and is not an empty "
                                                      "folder; choose a new or empty folder."),
                          {QDir::toNativeSeparators(_target)}));
    }
    if (!info.dir().exists())
        throw StorageError(ErrorText(QT_TRANSLATE_NOOP("Errors", "The folder %1 does not exist."),
                                     {QDir::toNativeSeparators(info.absolutePath())}));
    // Made in the target's own parent because rename() cannot move a folder to another file
    // system. A target named "diary" gives ".diary.unfinished-" and six characters that
    // QTemporaryDir fills in.
    _temporary = std::make_unique<QTemporaryDir>(info.absolutePath() + QStringLiteral("/.") +
                                                 info.fileName() +
                                                 QStringLiteral(".unfinished-XXXXXX"));
    if (!_temporary->isValid())
        cannotWrite(info.absolutePath(), _temporary->errorString());
    // QTemporaryDir makes it owner-only; say so rather than rely on it.
    ::chmod(QFile::encodeName(_temporary->path()).constData(), 0700);
}

// Defined here because the header only declares QTemporaryDir, and unique_ptr needs the whole type
// to delete it.
ExportFolder::~ExportFolder() = default;

QString ExportFolder::path() const {
    return _temporary ? _temporary->path() : QString();
}

std::unique_ptr<QFile> ExportFolder::create(const QString &relativePath) {
    const qsizetype slash = relativePath.lastIndexOf(u'/');
    if (slash > 0)
        makeFolders(path(), relativePath.left(slash));
    auto file = std::make_unique<QFile>(path() + u'/' + relativePath);
    // NewOnly makes the open fail when the file exists, so nothing is overwritten. The permissions
    // are passed to open() so that the file does not start out with wider ones.
    if (!file->open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly))
        cannotWrite(file->fileName(), file->errorString());
    return file;
}

void ExportFolder::write(const QString &relativePath, const QByteArray &bytes) {
    if (QFileInfo::exists(path() + u'/' + relativePath))
        return;
    const auto file = create(relativePath);
    // QFile buffers what it is given, so a full disk may show only at the flush.
    if (file->write(bytes) != bytes.size() || !file->flush())
        cannotWrite(file->fileName(), file->errorString());
    file->close();
}

void ExportFolder::commit() {
    // A target that was filled after the constructor looked at it makes rename() fail and is not
    // replaced.
    const QString from = path();
    // rename() takes the place of an empty folder in one step.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(_target).constData()) !=
        0)
        cannotWrite(_target, systemError());
    // The folder now lives under the target's name, so there is nothing left to remove at the old
    // path. From here on path() is empty, which makes this the last call on the folder.
    _temporary->setAutoRemove(false);
    _temporary.reset();
}

void MarkdownWriter::entry(const DiaryEntry &entry, ExportFolder &folder) {
    const QDate day = entry.day();
    // Numbers the entries within a day: two of 3 May and one of 4 May get 1, 2 and 1. This relies
    // on day order, as a day that came back later would start at 1 again.
    _nth = day == _day ? _nth + 1 : 1;
    _day = day;
    MarkdownExport::File file = MarkdownExport::entryFile(entry);
    const QString assets = MarkdownExport::assetFolder(day) + u'/';
    for (const MarkdownExport::Picture &picture : file.pictures)
        folder.write(assets + picture.fileName, picture.bytes);
    folder.write(MarkdownExport::filePath(day, _nth), file.text.toUtf8());
}

namespace DiaryExport {

Report run(const Request &request, ExportWriter &writer,
           const std::function<void(int, int)> &progress, const std::atomic_bool &cancel) {
    ExportFolder folder(request.target);
    SqliteDatabase db(request.diaryPath, SqliteDatabase::Mode::ReadOnly);
    Report report;
    int total = 0;
    report.leftOut = DiaryStore::readRange(
        db, request.key, request.tags, request.from, request.until,
        [&](int count) {
            total = count;
            if (progress)
                progress(0, total);
        },
        [&](const DiaryEntry &entry) {
            if (cancel.load()) {
                report.cancelled = true;
                return false;
            }
            writer.entry(entry, folder);
            ++report.entries;
            if (progress)
                progress(report.entries, total);
            return true;
        });
    // Looks at the flag once more, since a cancel after the last entry was handed over is not seen
    // by the callback. Returning without commit() leaves the target as it was.
    if (report.cancelled || cancel.load()) {
        report.cancelled = true;
        PLOG() << "Export cancelled after " << report.entries << " entries";
        return report;
    }
    writer.finish(folder);
    folder.commit();
    PLOG() << "Exported " << report.entries << " entries, " << report.leftOut << " left out";
    return report;
}

} // namespace DiaryExport
