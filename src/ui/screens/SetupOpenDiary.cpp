#include "screens/SetupOpenDiary.h"

#include "Error.h"
#include "Log.h"
#include "app/Theme.h"
#include "app/UiContext.h"
#include "platform/Desktop.h"
#include "state/AppState.h"
#include "widgets/Keyboard.h"
#include "widgets/PasswordField.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>
#include <utility>

namespace {
// Openings under way, of any panel. Touched on the UI thread only.
int g_opening = 0;
} // namespace

bool SetupOpenDiary::isOpening() {
    return g_opening > 0;
}

SetupOpenDiary::SetupOpenDiary(AppState &state, Desktop &desktop, QWidget *parent)
    : QFrame(parent), _state(state), _desktop(desktop), _text(new QLabel),
      _password(new PasswordField(QStringLiteral("openDiaryPasswordField"))),
      _button(new QPushButton) {
    setObjectName(QStringLiteral("openDiaryPanel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);
    _text->setObjectName(QStringLiteral("openDiaryNotice"));
    _text->setWordWrap(true);
    _text->setFont(Theme::pixelFont(font(), 14));
    column->addWidget(_text);
    column->addWidget(_password);
    _button->setObjectName(QStringLiteral("openDiaryButton"));
    _button->setCursor(Qt::PointingHandCursor);
    _button->setMinimumHeight(42);
    Keyboard::activateOnEnter(_button);
    column->addWidget(_button);
    connect(_button, &QPushButton::clicked, this, &SetupOpenDiary::open);
    connect(_password, &PasswordField::submitted, this, &SetupOpenDiary::open);
    hide();
    retranslate();
}

void SetupOpenDiary::offerFor(const QString &folder) {
    _folder = folder;
    hide();
    const quint64 check = ++_check;
    QPointer<SetupOpenDiary> self(this);
    // One continuation for both outcomes: a failure handler chained after it would look for
    // the state when the state goes while the check is still under way.
    _state.folderContents(folder).then(&_state, [self, check](
                                                    const QFuture<AppState::FolderContents> &done) {
        bool offer = false;
        try {
            offer = done.result() == AppState::FolderContents::DiaryWithItsKey;
        } catch (const std::exception &e) {
            // Nothing is offered then; completing the setup looks into the folder again.
            PWARN() << "Could not look into the chosen folder: " << e.what();
        }
        if (!self || check != self->_check)
            return;
        self->setVisible(offer);
        if (offer) {
            PLOG() << "The chosen folder holds a diary that carries its key; opening it is offered";
            // Its password is what the person came to type: a new one would be refused.
            self->_password->setFocus(Qt::OtherFocusReason);
        }
    });
}

bool SetupOpenDiary::takeFocus() {
    if (isHidden())
        return false;
    _password->setFocus(Qt::OtherFocusReason);
    return true;
}

void SetupOpenDiary::open() {
    const QString password = _password->text();
    if (password.isEmpty() || isOpening() || !_button->isEnabled())
        return;
    _password->setErrorText({});
    setBusy(true);
    ++g_opening;
    auto counted = std::make_shared<bool>(true);
    const auto end = [counted] {
        if (std::exchange(*counted, false))
            --g_opening;
    };
    QPointer<SetupOpenDiary> self(this);
    AppState *state = &_state;
    // The state is the continuations' context: once the diary is taken the routing replaces
    // the setup screen, and the unlock goes on without it.
    _state.adoptDiary(_folder, password)
        .then(&_state,
              [self, state, password, end](bool adopted) {
                  if (!adopted) {
                      end();
                      if (self) {
                          self->setBusy(false);
                          self->_password->setErrorText(Ui::l10n(*state).incorrectPassword());
                      }
                      return;
                  }
                  if (self)
                      self->_password->lineEdit()->clear();
                  state->verifyPassword(password)
                      .then(state,
                            [state, end](bool opened) {
                                end();
                                if (opened)
                                    state->unlockApp();
                            })
                      .onFailed(state, [state, end](const std::exception &e) {
                          end();
                          const AppLocalizations &l10n = Ui::l10n(*state);
                          state->reportError(
                              l10n.errorVerifyingPassword(l10n.text(errorTextOf(e))));
                      });
              })
        .onFailed(&_state, [self, state, end](const std::exception &e) {
            end();
            if (!self)
                return;
            self->setBusy(false);
            const AppLocalizations &l10n = Ui::l10n(*state);
            self->_desktop.showError(self, l10n, l10n.text(errorTextOf(e)));
        });
}

void SetupOpenDiary::setBusy(bool busy) {
    _button->setEnabled(!busy);
    _button->setCursor(busy ? Qt::BusyCursor : Qt::PointingHandCursor);
}

void SetupOpenDiary::retranslate() {
    const AppLocalizations &l10n = Ui::l10n(_state);
    _text->setText(l10n.openDiaryNotice());
    _password->setPlaceholderText(l10n.openDiaryPasswordHint());
    // The notice above says what the field is for; its hint is the name that fits it.
    _password->setAccessibleTexts(l10n.openDiaryPasswordHint(), l10n.showPasswordAction(),
                                  l10n.hidePasswordAction());
    _button->setText(l10n.openDiaryButton());
}

void SetupOpenDiary::setDark(bool dark) {
    const Theme::Colors &c = Theme::colors(dark);
    setStyleSheet(QStringLiteral("QFrame#openDiaryPanel { border: 1px solid %1;"
                                 " border-radius: 8px; }")
                      .arg(Theme::css(c.primary)));
    _password->setDark(dark);
}
