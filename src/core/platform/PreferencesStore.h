#pragma once

#include "Error.h"

#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <variant>

// The platform's key-value preferences store: one flat JSON object in
// <AppConfigLocation>/preferences.json whose values are JSON strings or booleans.
//
// Reads come from an in-memory copy. Every write replaces the whole file atomically (write to a
// temporary file, fsync, rename) and throws StorageError when it fails; the in-memory copy
// then keeps its previous values, so what callers read is always what is on disk.
class PreferencesStore {
public:
    using Value = std::variant<QString, bool>;

    // The file exists but could not be read.
    class UnreadableFile : public StorageError {
    public:
        UnreadableFile(const QString &path, const QString &reason)
            : StorageError(
                  ErrorText(QT_TRANSLATE_NOOP("Errors", "Cannot read the preferences file %1: %2"),
                            {path, reason})),
              _reason(reason) {}
        const QString &reason() const { return _reason; }

    private:
        QString _reason;
    };

    // Several changes that reach the file in one atomic write; an absent value removes the key.
    class Batch {
    public:
        Batch &setString(const QString &key, const QString &value);
        Batch &setBool(const QString &key, bool value);
        Batch &remove(const QString &key);
        bool isEmpty() const { return _changes.empty(); }

    private:
        friend class PreferencesStore;
        std::map<QString, std::optional<Value>> _changes;
    };

    // Throws StorageError when the file exists but cannot be read. A file that is read but is
    // not a preferences object is moved aside (damagedFileKeptAs()) and the store starts empty.
    explicit PreferencesStore(QString filePath);
    ~PreferencesStore();
    PreferencesStore(const PreferencesStore &) = delete;
    PreferencesStore &operator=(const PreferencesStore &) = delete;

    // The process-wide store at the default path; created on first use (and throws then as the
    // constructor does).
    static PreferencesStore &instance();
    // Forgets the process-wide store so that the next instance() reads the file afresh
    // (tests, and after the config folder changed).
    static void resetInstance();
    static QString defaultFilePath();

    bool contains(const QString &key) const;
    // Absent when the key is not stored; FormatError when it holds the other type.
    std::optional<QString> getString(const QString &key) const;
    std::optional<bool> getBool(const QString &key) const;

    void setString(const QString &key, const QString &value);
    void setBool(const QString &key, bool value);
    void remove(const QString &key);
    void write(const Batch &batch);

    QString filePath() const { return _filePath; }
    // Where a damaged file found at start was kept; empty when none was.
    QString damagedFileKeptAs() const { return _damagedFileKeptAs; }
    // Removes every damaged file kept beside this one, at this start or an earlier one: they
    // may hold a wrapped key and a password record. Throws StorageError naming the first copy
    // that could not be removed (the others are removed all the same).
    void removeDamagedCopies();
    // Removes what a write cut off by a crash left under a temporary name beside the file (it
    // holds the same secrets as the file). Only the one process that owns the preferences may
    // call it: another one's write in progress would lose its file.
    void removeUnfinishedWrites();

private:
    void load();
    void persist(const std::map<QString, Value> &values);

    QString _filePath;
    QString _damagedFileKeptAs;
    std::map<QString, Value> _values;
};
