#pragma once

#include <QLoggingCategory>

// Every diagnostic line of the program goes through this one category, so it can be switched
// off with QT_LOGGING_RULES="pennory.debug=false". No line may hold a password or key material.
Q_DECLARE_LOGGING_CATEGORY(lcPennory)

#define PLOG() qCDebug(lcPennory).noquote().nospace()
