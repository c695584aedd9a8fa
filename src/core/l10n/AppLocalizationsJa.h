/*
 * One macro declares the text methods, shared with other language classes.
 */
#pragma once

#include "l10n/AppLocalizations.h"

// Japanese texts.
class AppLocalizationsJa final : public AppLocalizations {
public:
    AppLocalizationsJa();

    PENNORY_APP_LOCALIZATIONS_OVERRIDES
};
