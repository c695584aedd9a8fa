// Opens the diary of the current user (the preferences under $XDG_CONFIG_HOME, the data folder
// they name) with a password read from standard input, and writes every readable entry as one
// JSON line: {"day":"yyyy-MM-dd","title":...,"text":...}, newest first, "text" being the
// document's own text. Lets a test see what the program stored without trusting the program's
// screens. Writes nothing: an old stored form is left as it is.
//
// Exit status: 0 read, 2 the password does not open the diary, 1 anything else (said on
// standard error; also when a running program holds the diary).
#include "Error.h"
#include "content/ContentDocument.h"
#include "storage/DiaryStore.h"
#include "crypto/PasswordVault.h"
#include "crypto/CryptoLibrary.h"
#include "services/SettingsService.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

int main(int argc, char **argv) {
    CryptoLibrary::initialiseWithoutExitCleanup();
    QCoreApplication app(argc, argv);
    // The same folders as the program's own.
    QCoreApplication::setApplicationName(QStringLiteral("pennory"));
    QCoreApplication::setOrganizationName(QString());

    std::string line;
    std::getline(std::cin, line);
    const QString password = QString::fromUtf8(line.data(), qsizetype(line.size()));

    try {
        const PasswordVault::Secrets secrets = PasswordVault::readSecrets();
        const auto unlocked =
            PasswordVault::unlock(secrets, password, PasswordVault::defaultParams());
        if (!unlocked) {
            std::fputs("diary-read: the password does not open this diary\n", stderr);
            return 2;
        }
        DiaryStore store(DiaryStore::pathFor(SettingsService::getSettings().dataDirectory),
                         unlocked->masterKey,
                         SettingsService::rowsTagged() ? DiaryLoader::Tags::Required
                                                       : DiaryLoader::Tags::Optional);
        for (const DiaryEntry &entry : store.getAllEntries()) {
            const QJsonObject object{
                {QStringLiteral("day"), entry.day().toString(Qt::ISODate)},
                {QStringLiteral("title"), entry.title()},
                {QStringLiteral("text"), Content::plainText(entry.content())},
            };
            std::cout << QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString()
                      << '\n';
        }

    } catch (const std::exception &e) {
        std::fprintf(stderr, "diary-read: %s\n", errorText(e).toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
