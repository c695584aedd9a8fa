#include "platform/PreferencesStore.h"

#include "Error.h"
#include "Log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <unistd.h>

using json = nlohmann::ordered_json;

namespace {
std::unique_ptr<PreferencesStore> &globalStore() {
    static std::unique_ptr<PreferencesStore> store;
    return store;
}

constexpr QFileDevice::Permissions kOwnerOnlyFile =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOwnerOnlyDir =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
} // namespace

PreferencesStore::Batch &PreferencesStore::Batch::setString(const QString &key, const QString &v) {
    _changes[key] = Value(v);
    return *this;
}

PreferencesStore::Batch &PreferencesStore::Batch::setBool(const QString &key, bool v) {
    _changes[key] = Value(v);
    return *this;
}

PreferencesStore::Batch &PreferencesStore::Batch::remove(const QString &key) {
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
    if (!store)
        store = std::make_unique<PreferencesStore>(defaultFilePath());
    return *store;
}

void PreferencesStore::resetInstance() {
    globalStore().reset();
}

void PreferencesStore::load() {
    QFile file(_filePath);
    if (!file.exists())
        return;

    QString problem;
    if (!file.open(QIODevice::ReadOnly)) {
        problem = file.errorString();
    } else {
        const QByteArray bytes = file.readAll();
        file.close();
        try {
            const json doc = json::parse(bytes.constData(), bytes.constData() + bytes.size());
            if (!doc.is_object())
                throw std::runtime_error("not a JSON object");
            std::map<QString, Value> values;
            for (const auto &[key, value] : doc.items()) {
                const QString k = QString::fromStdString(key);
                if (value.is_string())
                    values[k] = QString::fromStdString(value.get<std::string>());
                else if (value.is_boolean())
                    values[k] = value.get<bool>();
                else
                    throw std::runtime_error("value of \"" + key + "\" is neither string nor bool");
            }
            _values = std::move(values);
            return;
        } catch (const std::exception &e) {
            problem = QString::fromUtf8(e.what());
        }
    }

    // Never overwrite what the user had: keep the damaged file beside, start empty.
    const QString aside = _filePath + QStringLiteral(".damaged-") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const bool moved = QFile::rename(_filePath, aside);
    PLOG() << "Preferences file unreadable (" << problem << "); "
           << (moved ? QStringLiteral("kept aside as ") + aside
                     : QStringLiteral("could not move it aside"));
    _values.clear();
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
    throw FormatError(QStringLiteral("Preference \"%1\" is not a string").arg(key));
}

std::optional<bool> PreferencesStore::getBool(const QString &key) const {
    const auto it = _values.find(key);
    if (it == _values.end())
        return std::nullopt;
    if (const auto *b = std::get_if<bool>(&it->second))
        return *b;
    throw FormatError(QStringLiteral("Preference \"%1\" is not a bool").arg(key));
}

void PreferencesStore::setString(const QString &key, const QString &value) {
    write(Batch().setString(key, value));
}

void PreferencesStore::setBool(const QString &key, bool value) {
    write(Batch().setBool(key, value));
}

void PreferencesStore::remove(const QString &key) {
    write(Batch().remove(key));
}

void PreferencesStore::write(const Batch &batch) {
    auto next = _values;
    for (const auto &[key, change] : batch._changes) {
        if (change)
            next[key] = *change;
        else
            next.erase(key);
    }
    persist(next);
    _values = std::move(next);
}

void PreferencesStore::persist(const std::map<QString, Value> &values) {
    const QFileInfo info(_filePath);
    const QString dirPath = info.absolutePath();
    if (!QDir(dirPath).exists()) {
        if (!QDir().mkpath(dirPath))
            throw StorageError(QStringLiteral("Cannot create the folder %1").arg(dirPath));
        QFile::setPermissions(dirPath, kOwnerOnlyDir);
    }

    json doc = json::object();
    for (const auto &[key, value] : values) {
        if (const auto *s = std::get_if<QString>(&value))
            doc[key.toStdString()] = s->toStdString();
        else
            doc[key.toStdString()] = std::get<bool>(value);
    }
    const std::string text = doc.dump(2);

    // Owner-only from the first byte: the temporary file is created under a tight umask.
    const mode_t oldMask = ::umask(077);
    QSaveFile file(_filePath);
    const bool opened = file.open(QIODevice::WriteOnly);
    ::umask(oldMask);
    if (!opened)
        throw StorageError(
            QStringLiteral("Cannot write %1: %2").arg(_filePath, file.errorString()));
    file.setPermissions(kOwnerOnlyFile);
    if (file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.flush() ||
        ::fsync(file.handle()) != 0) {
        const QString why = file.errorString();
        file.cancelWriting();
        throw StorageError(QStringLiteral("Cannot write %1: %2").arg(_filePath, why));
    }
    if (!file.commit())
        throw StorageError(
            QStringLiteral("Cannot write %1: %2").arg(_filePath, file.errorString()));
}
