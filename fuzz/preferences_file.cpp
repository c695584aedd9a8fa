// The preferences file as found on disk, any bytes at all: it is read or put aside whole,
// never lost, and a record stored in it reads as the settings service reads it.

#include "Error.h"
#include "FuzzCheck.h"
#include "models/AppSettings.h"
#include "platform/PreferencesStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

using json = nlohmann::ordered_json;

namespace {

QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size) {
    static QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/preferences.json");
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        QFile file(path);
        FUZZ_EXPECT(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_EXPECT(file.write(bytes) == bytes.size());
    }

    PreferencesStore store(path);
    const QString kept = store.damagedFileKeptAs();
    if (!kept.isEmpty()) {
        // Put aside byte for byte, and nothing of it taken as preferences.
        FUZZ_EXPECT(!QFile::exists(path));
        FUZZ_EXPECT(readAll(kept) == bytes);
        FUZZ_EXPECT(!store.contains(QStringLiteral("app_settings")));
        QFile::remove(kept);
        return 0;
    }

    // Read: the file is left as it was, and every value reads back as the type it has there.
    FUZZ_EXPECT(readAll(path) == bytes);
    const json doc = json::parse(bytes.constData(), bytes.constData() + bytes.size());
    for (const auto &[key, value] : doc.items()) {
        const QString name = QString::fromStdString(key);
        FUZZ_EXPECT(store.contains(name));
        if (value.is_string())
            FUZZ_EXPECT(store.getString(name) == QString::fromStdString(value.get<std::string>()));
        else
            FUZZ_EXPECT(store.getBool(name) == value.get<bool>());
    }

    // The settings record inside, read the way the settings service reads it.
    try {
        if (const auto text = store.getString(QStringLiteral("app_settings"))) {
            try {
                (void)AppSettings::fromJsonKeepingWhatReads(json::parse(text->toStdString()));
            } catch (const std::exception &) {
            }
        }
    } catch (const FormatError &) {
        // Stored as true/false instead of text.
    }
    QFile::remove(path);
    return 0;
}
