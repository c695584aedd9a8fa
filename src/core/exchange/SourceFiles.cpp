/*
 * Gives an import one view of its files, whether they lie in a folder or in a zip archive. The
 * folder version goes to the disk on each call, while the zip version unpacks everything into a
 * hash when constructed and answers from that. Both pass requested names through cleanName()
 * before looking anything up. decodeUtf8() then turns a file's bytes into text or throws.
 */
#include "exchange/SourceFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <archive.h>
#include <archive_entry.h>

using Exchange::ImportError;

namespace {

ImportError tooLarge(const QString &origin) {
    return ImportError(ErrorText(
        QT_TRANSLATE_NOOP("Errors", "%1 is larger than an import reads for one entry or picture."),
        {origin}));
}

class FolderFiles : public SourceFiles {
public:
    // The root is made canonical because inside() compares it with canonical paths. _root is
    // declared before _dir, which is built from it.
    explicit FolderFiles(const QString &root)
        : _root(QFileInfo(root).canonicalFilePath()), _dir(_root) {}

    QStringList files() const override {
        QStringList out;
        // Linked folders are not descended into, as the iterator is not told to follow them. Links
        // to files do turn up and are filtered by inside().
        QDirIterator it(_root, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (inside(path))
                out.append(_dir.relativeFilePath(path));
        }
        // The iterator promises no order, so the names are sorted to give a stable one.
        out.sort();
        return out;
    }

    std::optional<QByteArray> read(const QString &name, qint64 maxBytes) const override {
        const std::optional<QString> clean = cleanName(name);
        if (!clean)
            return std::nullopt;
        const QString path = _dir.filePath(*clean);
        // A name without ".." can still be a link that leads elsewhere, so the target is checked
        // as well.
        if (!inside(path))
            return std::nullopt;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        // Tested before reading, so that an oversized file is not loaded just to be refused.
        if (file.size() > maxBytes)
            throw tooLarge(displayName(*clean));
        return file.readAll();
    }

    QString displayName(const QString &name) const override { return _dir.filePath(name); }

private:
    // The file (after links) is a regular file below the root.
    bool inside(const QString &path) const {
        const QFileInfo info(path);
        const QString real = info.canonicalFilePath();
        // The added slash keeps out siblings that share a prefix: root "/a/b" does not take in
        // "/a/bc/x". The canonical path is empty when the target does not exist.
        return info.isFile() && !real.isEmpty() && real.startsWith(_root + QLatin1Char('/'));
    }

    QString _root;
    QDir _dir;
};

// The constructor either unpacks the whole archive or throws, so an existing object is complete
// and later calls do not return to the disk.
class ZipFiles : public SourceFiles {
public:
    ZipFiles(const QString &path, const Exchange::ImportLimits &limits) : _path(path) {
        // The custom deleter frees the libarchive handle on each throw below, too.
        std::unique_ptr<archive, decltype(&archive_read_free)> a(archive_read_new(),
                                                                 &archive_read_free);
        archive_read_support_format_zip(a.get());
        const QByteArray native = QFile::encodeName(path);
        if (archive_read_open_filename(a.get(), native.constData(), 64 * 1024) != ARCHIVE_OK)
            throw unreadable();
        qint64 total = 0;
        archive_entry *entry = nullptr;
        for (;;) {
            const int r = archive_read_next_header(a.get(), &entry);
            if (r == ARCHIVE_EOF)
                break;
            // A warning still leaves a usable entry; other results end the import.
            if (r != ARCHIVE_OK && r != ARCHIVE_WARN)
                throw unreadable();
            // The UTF-8 form is null when the stored name cannot be converted; the raw bytes are
            // then decoded with the system's file name encoding.
            const char *utf8 = archive_entry_pathname_utf8(entry);
            const QString name = utf8 ? QString::fromUtf8(utf8)
                                      : QFile::decodeName(archive_entry_pathname(entry));
            const auto type = archive_entry_filetype(entry);
            const std::optional<QString> clean = cleanName(name);
            // Comes before folders are skipped, so a folder entry with a bad name also refuses the
            // archive. One such entry rejects everything instead of being left out.
            if (!clean || type == AE_IFLNK || archive_entry_hardlink(entry) ||
                archive_entry_symlink(entry))
                throw unsafe();
            if (type == AE_IFDIR)
                continue;
            if (type != AE_IFREG)
                throw unsafe();
            QByteArray data;
            char buffer[64 * 1024];
            for (;;) {
                const la_ssize_t n = archive_read_data(a.get(), buffer, sizeof buffer);
                if (n < 0)
                    throw unreadable();
                if (n == 0)
                    break;
                // Runs across the entries and is not reset, so many small files count together.
                total += n;
                // Index -1 stands for the last filter, which gives the packed bytes taken from the
                // archive file so far.
                const qint64 packed = archive_filter_bytes(a.get(), -1);
                // The ratio counts only past 1 MiB, so small, highly repetitive files pass. With a
                // ratio limit of 200, 3,000,000 bytes out of 10,000 packed exceed the allowed
                // 2,000,000. The test precedes the append, so the excess is not stored.
                if (total > limits.archiveBytes ||
                    (total > (qint64(1) << 20) && total > limits.archiveRatio * qMax<qint64>(packed, 1)))
                    throw bomb();
                data.append(buffer, n);
            }
            // Names are stored cleaned, so "a/b" and "a/./b" share a key and the later entry
            // replaces the earlier.
            _files.insert(*clean, data);
        }
    }

    QStringList files() const override {
        QStringList out = _files.keys();
        out.sort();
        return out;
    }

    std::optional<QByteArray> read(const QString &name, qint64 maxBytes) const override {
        const std::optional<QString> clean = cleanName(name);
        if (!clean)
            return std::nullopt;
        const auto it = _files.find(*clean);
        if (it == _files.end())
            return std::nullopt;
        if (it->size() > maxBytes)
            throw tooLarge(displayName(*clean));
        return *it;
    }

    QString displayName(const QString &name) const override {
        return QFileInfo(_path).fileName() + QLatin1Char(':') + name;
    }

private:
    ImportError unreadable() const {
        return ImportError(ErrorText(
            QT_TRANSLATE_NOOP("Errors", "%1 is not a zip archive that reads."), {_path}));
    }
    ImportError unsafe() const {
        return ImportError(ErrorText(
            QT_TRANSLATE_NOOP("Errors", "%1 holds a name that leads outside the archive, or a "
                                        "link; it is not imported."),
            {_path}));
    }
    ImportError bomb() const {
        return ImportError(ErrorText(
            QT_TRANSLATE_NOOP("Errors", "%1 unpacks to far more than it holds; it is not "
                                        "imported."),
            {_path}));
    }

    QString _path;
    QHash<QString, QByteArray> _files;
};

} // namespace

// Splits on both kinds of slash, so "a\.\b//c" becomes "a/b/c". A ".." is refused even where it
// would stay inside, as in "a/../b", and so is a colon in second place, as in a drive letter.
std::optional<QString> SourceFiles::cleanName(const QString &name) {
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')) ||
        (name.size() >= 2 && name[1] == QLatin1Char(':')))
        return std::nullopt;
    QStringList parts;
    for (const QString &part : name.split(QRegularExpression(QStringLiteral("[/\\\\]")))) {
        if (part.isEmpty() || part == u".")
            continue;
        if (part == u"..")
            return std::nullopt;
        parts.append(part);
    }
    // Names such as "./" have nothing left and name no file.
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QLatin1Char('/'));
}

std::unique_ptr<SourceFiles> SourceFiles::folder(const QString &root) {
    return std::make_unique<FolderFiles>(root);
}

std::unique_ptr<SourceFiles> SourceFiles::zip(const QString &path,
                                              const Exchange::ImportLimits &limits) {
    return std::make_unique<ZipFiles>(path, limits);
}

QString decodeUtf8(const QByteArray &bytes, const QString &origin) {
    // Stateless makes a sequence cut off at the end count as an error instead of being held for
    // more input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() is lazy: the conversion to QString does the work, so hasError() means something
    // only afterwards.
    QString text = decoder.decode(bytes);
    // A null character is valid UTF-8 and needs its own test.
    if (decoder.hasError() || text.contains(QChar(0)))
        throw ImportError(ErrorText(
            QT_TRANSLATE_NOOP("Errors", "%1 is not UTF-8 text; save it as UTF-8 and import it "
                                        "again."),
            {origin}));
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}
