/*
 * Declares the Chinese text class, whose overrides come from one macro.
 */
#pragma once

#include "l10n/AppLocalizations.h"

// Chinese (simplified) texts.
class AppLocalizationsZh final : public AppLocalizations {
public:
    AppLocalizationsZh();

    PENNORY_APP_LOCALIZATIONS_OVERRIDES
};
