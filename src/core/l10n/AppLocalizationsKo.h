/*
 * Korean counterpart of the other language classes, sharing their macro-declared methods.
 */
#pragma once

#include "l10n/AppLocalizations.h"

// Korean texts.
class AppLocalizationsKo final : public AppLocalizations {
public:
    AppLocalizationsKo();

    PENNORY_APP_LOCALIZATIONS_OVERRIDES
};
