#pragma once

// Starting the built program itself, as a user would, with a home folder of its own.

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QString>

namespace ProgramProcess {

// The test programs are built in <build>/tests, the program in <build>.
inline QString programPath() {
    return QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/../pennory"))
        .absoluteFilePath();
}

// HOME, the XDG folders and the runtime folder all inside `home`, offscreen, diagnostics on.
inline QProcessEnvironment environment(const QString &home) {
    QDir().mkpath(home + QStringLiteral("/Documents"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("pennory.debug=true"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
    env.remove(QStringLiteral("LANGUAGE"));
    return env;
}

} // namespace ProgramProcess
