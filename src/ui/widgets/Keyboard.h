#pragma once

class QAbstractButton;
class QScrollArea;

// The keyboard habits every screen shares.
namespace Keyboard {

// Enter and Return activate the button while it has the focus, as Space does. Qt's push
// buttons do that only inside dialogs, and switches not at all.
void activateOnEnter(QAbstractButton *button);

// A scroll area that holds a form must not be a Tab stop of its own: it would take a turn
// that shows nothing.
void noTabStop(QScrollArea *area);

} // namespace Keyboard
