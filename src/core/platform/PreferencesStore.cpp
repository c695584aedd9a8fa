/*
 * Keeps string and true/false settings in memory and mirrors them to a JSON file. Construction
 * loads the file into the map that the getters read. Each setter wraps its change in a batch, and
 * write() applies the batch to a copy of the map, has the copy saved, and then makes it the live
 * map. Saving goes through a temporary file that is made private, synced and renamed over the old
 * one. The two clean-up methods work on leftover files in the same folder and do not touch the
 * loaded values.
 */
#include "platform/PreferencesStore.h"

#include "Error.h"
#include "Log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

using json = nlohmann::ordered_json;

namespace {
// Holds the one store that instance() fills and resetInstance() empties. A reference obtained from
// instance() must not be used after a reset, because the object behind it is destroyed.
std::unique_ptr<PreferencesStore> &globalStore() {
    static std::unique_ptr<PreferencesStore> store;
    return store;
}

constexpr QFileDevice::Permissions kOwnerOnlyFile =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOwnerOnlyDir =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// Failures are ignored: the new file is already in place when this runs, and throwing would leave
// write() holding the old values in memory against the new ones on disk.
void syncFolder(const QString &path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}
} // namespace

// Changes are keyed by name, so a later change to the same key in one batch replaces the earlier
// one.
PreferencesStore::Batch &PreferencesStore::Batch::setString(const QString &key, const QString &v) {
    _changes[key] = Value(v);
    return *this;
}

PreferencesStore::Batch &PreferencesStore::Batch::setBool(const QString &key, bool v) {
    _changes[key] = Value(v);
    return *this;
}

PreferencesStore::Batch &PreferencesStore::Batch::remove(const QString &key) {
    // The empty value is a recorded removal. Erasing the entry from the batch would merely forget
    // the change and leave the stored key alone.
    _changes[key] = std::nullopt;
    return *this;
}

PreferencesStore::PreferencesStore(QString filePath) : _filePath(std::move(filePath)) {
    load();
}

PreferencesStore::~PreferencesStore() = default;

QString PreferencesStore::defaultFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/preferences.json");
}

PreferencesStore &PreferencesStore::instance() {
    auto &store = globalStore();
    // If the constructor throws, nothing has been assigned yet, so the next call tries to load
    // again.
    if (!store)
        store = std::make_unique<PreferencesStore>(defaultFilePath());
    return *store;
}

void PreferencesStore::resetInstance() {
    globalStore().reset();
}

// A missing file is the normal first start: the store is empty and no file is created until the
// first write.
void PreferencesStore::load() {
    QFile file(_filePath);
    if (!file.exists())
        return;
    // A file that cannot be read is not a damaged one: it may hold the only copy of the key
    // that opens the diary, so it is never moved and nothing starts over beside it.
    if (!file.open(QIODevice::ReadOnly))
        throw UnreadableFile(_filePath, file.errorString());
    const QByteArray bytes = file.readAll();
    // readAll() can return part of the content when a read fails. Without this check the truncated
    // text would fail to parse and a good file would be moved aside as damaged.
    if (file.error() != QFileDevice::NoError)
        throw UnreadableFile(_filePath, file.errorString());
    file.close();

    QString problem;
    try {
        // An empty file is a parse error too, so a file of zero bytes is treated as damaged.
        const json doc = json::parse(bytes.constData(), bytes.constData() + bytes.size());
        if (!doc.is_object())
            throw std::runtime_error("not a JSON object");
        // Collected apart from the live map, so that a bad value late in the file leaves nothing
        // half loaded. For example, {"a": true, "b": 3} throws at b, and a is not kept either.
        std::map<QString, Value> values;
        for (const auto &[key, value] : doc.items()) {
            const QString k = QString::fromStdString(key);
            if (value.is_string())
                values[k] = QString::fromStdString(value.get<std::string>());
            else if (value.is_boolean())
                values[k] = value.get<bool>();
            else
                throw std::runtime_error("a value is neither a string nor true/false");
        }
        _values = std::move(values);
        return;
    } catch (const json::parse_error &e) {
        // The parser's own message quotes the text it last read, which may be part of a
        // stored record: only the position goes into the line.
        problem = QStringLiteral("not valid JSON at byte %1").arg(qulonglong(e.byte));
    } catch (const std::exception &e) {
        problem = QString::fromUtf8(e.what());
    }

    // Read but not understood: never overwrite it. Keep it beside and start empty; the setup
    // screen names the kept file.
    const QString aside = _filePath + QStringLiteral(".damaged-") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // QFile::rename() does not replace an existing target. If a copy with the same second in its
    // name is already there, this throws and both files stay.
    if (!QFile::rename(_filePath, aside))
        throw StorageError(ErrorText(
            QT_TRANSLATE_NOOP(
                "Errors", "The preferences file %1 is damaged (%2) and could not be moved aside"),
            {_filePath, problem}));
    PLOG() << "Preferences file damaged (" << problem << "); kept aside as " << aside;
    _damagedFileKeptAs = aside;
    _values.clear();
}

void PreferencesStore::removeDamagedCopies() {
    const QFileInfo info(_filePath);
    QDir folder(info.absolutePath());
    const QStringList copies =
        folder.entryList({info.fileName() + QStringLiteral(".damaged-*")},
                         QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    QString failed;
    for (const QString &copy : copies) {
        // The removal comes first in the condition so that it is attempted for each copy, even
        // after an earlier one has failed.
        if (!folder.remove(copy) && failed.isEmpty())
            failed = folder.absoluteFilePath(copy);
    }
    _damagedFileKeptAs.clear();
    if (!failed.isEmpty())
        throw StorageError(ErrorText(QT_TRANSLATE_NOOP("Errors", "Cannot remove %1"), {failed}));
}

void PreferencesStore::removeUnfinishedWrites() {
    const QFileInfo info(_filePath);
    QDir folder(info.absolutePath());
    // The atomic write's temporary name: the file's name and six letters or digits.
    const QRegularExpression unfinished(
        QStringLiteral("^%1\\.[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(info.fileName())));
    // The wildcard is deliberately broad and also finds the damaged copies; the expression above
    // narrows it. With preferences.json, "preferences.json.aB3xZ9" matches, while
    // "preferences.json.damaged-20250102-030405" does not and is kept.
    const QStringList names =
        folder.entryList({info.fileName() + QStringLiteral(".*")},
                         QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString &name : names) {
        if (!unfinished.match(name).hasMatch())
            continue;
        // A leftover that cannot be removed is logged and does not throw, unlike in
        // removeDamagedCopies().
        if (folder.remove(name))
            PLOG() << "Removed an unfinished write of the preferences";
        else
            PWARN() << "Could not remove an unfinished write of the preferences";
    }
}

bool PreferencesStore::contains(const QString &key) const {
    return _values.count(key) > 0;
}

std::optional<QString> PreferencesStore::getString(const QString &key) const {
    const auto it = _values.find(key);
    if (it == _values.end())
        return std::nullopt;
    if (const auto *s = std::get_if<QString>(&it->second))
        return *s;
    // A value of the other type is an error and not an absence, so a caller cannot mistake it for
    // a setting that was never made.
    throw FormatError(
        ErrorText(QT_TRANSLATE_NOOP("Errors", "Preference \"%1\" is not a string"), {key}));
}

std::optional<bool> PreferencesStore::getBool(const QString &key) const {
    const auto it = _values.find(key);
    if (it == _values.end())
        return std::nullopt;
    if (const auto *b = std::get_if<bool>(&it->second))
        return *b;
    throw FormatError(
        ErrorText(QT_TRANSLATE_NOOP("Errors", "Preference \"%1\" is not a bool"), {key}));
}

// Each single-key setter rewrites the whole file. Changes that belong together should share one
// Batch, or a failure between two calls leaves just the first stored.
void PreferencesStore::setString(const QString &key, const QString &value) {
    write(Batch().setString(key, value));
}

void PreferencesStore::setBool(const QString &key, bool value) {
    write(Batch().setBool(key, value));
}

void PreferencesStore::remove(const QString &key) {
    write(Batch().remove(key));
}

// Works on a copy. With a="x" and b=true stored, a batch that removes a and sets c=false saves
// b=true and c=false. Removing a key that is not stored is harmless, and an empty batch still
// rewrites the file.
void PreferencesStore::write(const Batch &batch) {
    auto next = _values;
    for (const auto &[key, change] : batch._changes) {
        if (change)
            next[key] = *change;
        else
            next.erase(key);
    }
    // Must come before the assignment: when it throws, the live map has not changed.
    persist(next);
    _values = std::move(next);
}

void PreferencesStore::persist(const std::map<QString, Value> &values) {
    const QFileInfo info(_filePath);
    const QString dirPath = info.absolutePath();
    if (!QDir(dirPath).exists()) {
        if (!QDir().mkpath(dirPath))
            throw StorageError(
                ErrorText(QT_TRANSLATE_NOOP("Errors", "Cannot create the folder %1"), {dirPath}));
        // Applied just to a folder created here; one that already existed keeps its permissions.
        QFile::setPermissions(dirPath, kOwnerOnlyDir);
    }

    // Starts as an object because a default json value is null. An empty store would then be saved
    // as "null", which load() rejects as damaged.
    json doc = json::object();
    for (const auto &[key, value] : values) {
        // The else branch relies on Value having two alternatives; a third one needs its own case
        // here and in load().
        if (const auto *s = std::get_if<QString>(&value))
            doc[key.toStdString()] = s->toStdString();
        else
            doc[key.toStdString()] = std::get<bool>(value);
    }
    const std::string text = doc.dump(2);

    // Owner-only before the first byte is written. The process-wide umask is not touched:
    // another thread may be creating a file at the same moment.
    QSaveFile file(_filePath);
    if (!file.open(QIODevice::WriteOnly))
        throw StorageError(ErrorText(QT_TRANSLATE_NOOP("Errors", "Cannot write %1: %2"),
                                     {_filePath, file.errorString()}));
    if (!file.setPermissions(kOwnerOnlyFile)) {
        file.cancelWriting();
        throw StorageError(ErrorText(
            QT_TRANSLATE_NOOP("Errors", "Cannot make %1 private to its owner"), {_filePath}));
    }
    // The order matters: write() may leave bytes in Qt's buffer, flush() hands them to the system,
    // and fsync() puts them on disk. Renaming before that could leave an incomplete file after a
    // power loss.
    if (file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.flush() ||
        ::fsync(file.handle()) != 0) {
        const QString why = file.errorString();
        file.cancelWriting();
        throw StorageError(
            ErrorText(QT_TRANSLATE_NOOP("Errors", "Cannot write %1: %2"), {_filePath, why}));
    }
    // The old file stays in place up to this rename, so a failure in any step above leaves it as
    // it was.
    if (!file.commit())
        throw StorageError(ErrorText(QT_TRANSLATE_NOOP("Errors", "Cannot write %1: %2"),
                                     {_filePath, file.errorString()}));
    // The rename is durable only once the folder's entry is on disk too.
    syncFolder(dirPath);
}
