#pragma once

#include "crypto/SecureBytes.h"
#include "storage/DiaryLoader.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class DiaryEntry;
class QTemporaryDir;

// An export's folder, made whole or not at all: everything is written into a temporary folder
// beside the target (owner-only, as is every folder and file in it), which takes the target's
// name only when commit() is called. Until then, and when it is dropped without a commit (a
// cancel, a failure), nothing is at the target and the temporary folder goes.
class ExportFolder {
public:
    // The target must not exist, or be an empty folder; its parent must exist. Throws
    // StorageError otherwise, or when the temporary folder cannot be made.
    explicit ExportFolder(const QString &target);
    ~ExportFolder();
    ExportFolder(const ExportFolder &) = delete;
    ExportFolder &operator=(const ExportFolder &) = delete;

    const QString &target() const { return _target; }
    // The temporary folder: where an unfinished export is.
    QString path() const;

    // Writes a new file (0600) at a path made of dates and hashes, making its folders (0700).
    // A file that is already there is left as it is (the same picture in two entries). Throws
    // StorageError.
    void write(const QString &relativePath, const QByteArray &bytes);
    // Opens a new file (0600) for writing in parts. Throws StorageError.
    std::unique_ptr<class QFile> create(const QString &relativePath);

    // Puts the folder in place of the target. Throws StorageError, leaving nothing there.
    void commit();

private:
    QString _target;
    std::unique_ptr<QTemporaryDir> _temporary;
};

// What an export writes, entry by entry, in day order.
class ExportWriter {
public:
    virtual ~ExportWriter() = default;
    virtual void entry(const DiaryEntry &entry, ExportFolder &folder) = 0;
    // After the last entry, before the folder is put in place.
    virtual void finish(ExportFolder &folder) = 0;
};

// One Markdown file per entry, pictures beside them (see MarkdownExport.h).
class MarkdownWriter : public ExportWriter {
public:
    void entry(const DiaryEntry &entry, ExportFolder &folder) override;
    void finish(ExportFolder &) override {}

private:
    QDate _day;
    int _nth = 0;
};

namespace DiaryExport {

struct Request {
    QString diaryPath;
    SecureBytes key;
    DiaryLoader::Tags tags = DiaryLoader::Tags::Optional;
    // Days, both included; an invalid one leaves its side open.
    QDate from;
    QDate until;
    QString target;
};

struct Report {
    bool cancelled = false;
    int entries = 0;
    // Rows in range that could not be read (damaged, not deciphered).
    int leftOut = 0;
};

// Reads the rows on a read-only connection of its own and writes them, on the calling thread
// (a worker). progress(done, total) is called before the first entry and after each one;
// `cancel` is looked at between entries. A cancel or a failure (thrown as StorageError) leaves
// nothing at the target.
Report run(const Request &request, ExportWriter &writer,
           const std::function<void(int, int)> &progress, const std::atomic_bool &cancel);

} // namespace DiaryExport
