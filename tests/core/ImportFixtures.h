#pragma once

// Small sources to import, written from the formats' descriptions: files in a folder, zip
// archives built here, and pictures whose headers say what a test needs.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <archive.h>
#include <archive_entry.h>
#include <utility>

namespace ImportFixtures {

inline void write(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

// A PNG whose header states the size (the pixel data is not needed by anything that reads
// only the header, and an import reads no more before it decides).
inline QByteArray png(quint32 width, quint32 height) {
    QByteArray b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (quint32 v : {width, height})
        for (int shift : {24, 16, 8, 0})
            b.append(char((v >> shift) & 0xFF));
    b.append("\x08\x06\0\0\0", 5);
    return b;
}

struct ZipEntry {
    QByteArray name;
    QByteArray data;
    bool symlink = false;
};

inline void zip(const QString &path, const QList<ZipEntry> &entries) {
    archive *a = archive_write_new();
    archive_write_set_format_zip(a);
    archive_write_open_filename(a, QFile::encodeName(path).constData());
    for (const ZipEntry &e : entries) {
        archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.name.constData());
        if (e.symlink) {
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink(entry, e.data.constData());
            archive_entry_set_perm(entry, 0777);
            archive_write_header(a, entry);
        } else {
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_perm(entry, 0644);
            archive_entry_set_size(entry, e.data.size());
            archive_write_header(a, entry);
            archive_write_data(a, e.data.constData(), size_t(e.data.size()));
        }
        archive_entry_free(entry);
    }
    archive_write_close(a);
    archive_write_free(a);
}

} // namespace ImportFixtures
