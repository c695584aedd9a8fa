#pragma once

#include "l10n/AppLocalizations.h"
#include "l10n/LocaleResolution.h"
#include "state/AppState.h"

// What every screen derives from the state: the display language and the theme.
namespace Ui {

// The resolved display language code ("en", "ko", "ja", "zh", or an unsupported stored code).
inline QString languageCode(const AppState &state) {
    return LocaleResolution::resolveLanguage(state.settings().languageCode);
}

inline const AppLocalizations &l10n(const AppState &state) {
    return AppLocalizations::forLanguage(languageCode(state));
}

// Dark until the settings have been read, so the first splash frame does not flash white.
inline bool isDark(const AppState &state) {
    return !state.settingsLoaded() || state.settings().isDarkTheme;
}

} // namespace Ui
