#pragma once

#include "crypto/PasswordVault.h"
#include "crypto/SecureBytes.h"
#include "storage/DiaryLoader.h"

#include <QString>
#include <optional>

// The diary of the stored settings opened with a password outside the window (the command
// line), by the same rules as the password screen's unlock: the preferences' copy of the key
// first, then the copy the diary file carries. Nothing is written: a stored form that an
// unlock would bring up to date is left for the next unlock.
namespace DiaryAccess {

struct Opened {
    QString path; // the diary file
    SecureBytes key;
    DiaryLoader::Tags tags = DiaryLoader::Tags::Optional;
};

// What opening needs from the preferences and the file: read on the thread that owns the
// preferences, before the key work goes to a worker.
struct Copies {
    QString path;
    PasswordVault::Secrets preferences;
    PasswordVault::Secrets file;
    DiaryLoader::Tags tags = DiaryLoader::Tags::Optional;
    bool exists = false;
};
// Throws PennoryError when the preferences cannot be read.
Copies read();

// The key work, on any thread. Absent when the password opens neither copy (or there is no
// diary). Throws PennoryError when a copy whose record matches does not open.
std::optional<Opened> open(const Copies &copies, const QString &password);

} // namespace DiaryAccess
