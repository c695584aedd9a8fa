#include "Log.h"

// Debug lines are off unless asked for: QT_LOGGING_RULES="pennory.debug=true".
Q_LOGGING_CATEGORY(lcPennory, "pennory", QtInfoMsg)
