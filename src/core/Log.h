#pragma once

#include <QLoggingCategory>

// Every diagnostic line of the program goes through this one category. Its debug lines are off
// unless QT_LOGGING_RULES="pennory.debug=true" turns them on. No line may hold an entry's title
// or text, a password or its length, a key, key material or a stored record: log sizes and
// forms instead.
Q_DECLARE_LOGGING_CATEGORY(lcPennory)

#define PLOG() qCDebug(lcPennory).noquote().nospace()
// A real failure: shown whatever the rules say, with the same care for what it holds.
#define PWARN() qCWarning(lcPennory).noquote().nospace()
