#pragma once

#include <QString>
#include <functional>

class QWidget;
class AppLocalizations;

// The program's dialogs. They open window-modal without a nested event loop; answers arrive
// through callbacks. Screens reach them through their Desktop, which tests replace.
namespace Dialogs {

// "Error" with the message and one "OK" button, in the active language.
void showError(QWidget *parent, const AppLocalizations &l10n, const QString &message);

// A question with a cancel and a confirm button; the callback gets true for confirm. A
// destructive confirm button is drawn in the error colour.
void confirm(QWidget *parent, const QString &title, const QString &text, const QString &cancelText,
             const QString &confirmText, bool destructive,
             const std::function<void(bool)> &answered);

// A short message at the bottom of the window, green for a completed sensitive action. It stays
// kTransientMs, then fades out over kTransientFadeMs.
inline constexpr int kTransientMs = 4000;
inline constexpr int kTransientFadeMs = 250;
void showTransientMessage(QWidget *window, const QString &text, bool success = false);

} // namespace Dialogs
