#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// Each test starts from empty config, data and documents folders of its own.
class TestEnv {
public:
    // Points HOME and the XDG folders at a fresh temporary folder and makes the preferences
    // store start empty. Called by the test main before every test. A test that writes a great
    // deal may ask for a folder in memory (no disk flushes), where the machine has one.
    static void resetForTest(bool inMemory = false);

    static QString root();      // the temporary HOME of the current test
    static QString configDir(); // $XDG_CONFIG_HOME/pennory
    static QString preferencesPath();
    static QString documentsDir(); // $HOME/Documents
};
