/*
 * Gives English its own AppLocalizations subclass, its overrides declared through a macro.
 */
#pragma once

#include "l10n/AppLocalizations.h"

// English texts.
class AppLocalizationsEn final : public AppLocalizations {
public:
    AppLocalizationsEn();

    PENNORY_APP_LOCALIZATIONS_OVERRIDES
};
