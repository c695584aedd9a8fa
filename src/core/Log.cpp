#include "Log.h"

Q_LOGGING_CATEGORY(lcPennory, "pennory")
