#pragma once

#include "models/AppSettings.h"
#include "storage/DiaryLoader.h"

#include <QObject>
#include <QString>

class AppLocalizations;

// The person's preferences as this run holds them, and what follows from them: where the
// diary file is, and the language the state speaks in. Every change is stored before anyone
// is told of it.
class Preferences : public QObject {
    Q_OBJECT

public:
    explicit Preferences(QObject *parent = nullptr) : QObject(parent) {}

    const AppSettings &settings() const { return _settings; }
    bool isLoaded() const { return _loaded; }
    // The settings name a data directory.
    bool namesDataDirectory() const { return !_settings.dataDirectory.isEmpty(); }

    // Reads the stored settings unless that was done; a failure is logged and leaves the
    // defaults.
    void loadEarly();
    // The same, but a failure throws.
    void load();
    // Deletes the stored settings, password and key, and the copies kept of a damaged
    // preferences file (they hold the wrapped key and the password record); the defaults are
    // read back. Throws StorageError.
    void eraseAll();
    // Throws StorageError when the store fails; the new settings are then held but not stored
    // and nothing is notified.
    void update(const AppSettings &settings);
    // Settings that a write of the caller's own has stored (together with other values):
    // held from now on and announced.
    void assumeStored(const AppSettings &settings);
    // Puts back the data folder a switch could not carry through, in memory and, where it
    // can, in the store.
    void restore(const AppSettings &before);
    // The setup's key step is stored: the first run is over. Throws StorageError.
    static void completeSetup();
    static bool isFirstRun();
    // Where this start put aside a preferences file it could not read; empty when it did not.
    static QString damagedPreferencesKeptAs();

    // The diary file of the data folder in the settings.
    QString diaryPath() const;
    // Whether the rows of the diary are known to carry their tags.
    static DiaryLoader::Tags storedTags();
    // The texts of the display language, for what the state itself tells the person.
    const AppLocalizations &l10n() const;

signals:
    void changed();

private:
    AppSettings _settings;
    bool _loaded = false;
};
