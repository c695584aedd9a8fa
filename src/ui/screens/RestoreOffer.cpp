/*
 * Looks for a backup in the background, offers it and, once the person agrees, puts it in place of
 * the diary. look() hands the state's future to _finder; onFound() keeps the result in _backup,
 * which decides whether the widget shows. A click goes through _askRestore() and the desktop's
 * question to restore(), whose outcome leaves as restored() or failed(). While _busy is set,
 * look(), withdraw() and a second restore return without effect.
 */
#include "screens/RestoreOffer.h"

#include "Error.h"
#include "Log.h"
#include "app/Theme.h"
#include "app/UiContext.h"
#include "platform/Desktop.h"
#include "state/AppState.h"
#include "widgets/Keyboard.h"

#include <QFutureWatcher>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

RestoreOffer::RestoreOffer(AppState &state, Desktop &desktop, QWidget *parent)
    : QWidget(parent), _state(state), _desktop(desktop),
      _finder(new QFutureWatcher<std::optional<DiaryBackup::Info>>(this)) {
    setObjectName(QStringLiteral("restoreOffer"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    _text = new QLabel;
    _text->setObjectName(QStringLiteral("restoreOfferText"));
    _text->setWordWrap(true);
    column->addWidget(_text);
    _button = new QPushButton;
    _button->setObjectName(QStringLiteral("restoreOfferButton"));
    _button->setCursor(Qt::PointingHandCursor);
    connect(_button, &QPushButton::clicked, this, &RestoreOffer::_askRestore);
    Keyboard::activateOnEnter(_button);
    column->addWidget(_button, 0, Qt::AlignLeft);
    connect(_finder, &QFutureWatcherBase::finished, this, &RestoreOffer::onFound);
    hide();
}

// The watchers are children and go with the widget. That does not cancel a restore under way; its
// result is just no longer received.
RestoreOffer::~RestoreOffer() = default;

void RestoreOffer::look() {
    if (_busy)
        return;
    _looked = false;
    _backup.reset();
    hide();
    try {
        // If an earlier search still runs, its future is dropped here and its end is not reported;
        // onFound() then answers for the new one.
        _finder->setFuture(_state.latestGoodBackup());
    } catch (const std::exception &e) {
        PWARN() << "Could not look for a backup: " << errorText(e);
        // The call itself failed, so onFound() will not run and the flag has to be set here.
        _looked = true;
    }
}

void RestoreOffer::withdraw() {
    if (_busy)
        return;
    _backup.reset();
    hide();
}

void RestoreOffer::onFound() {
    _looked = true;
    try {
        _backup = _finder->result();
    } catch (const std::exception &e) {
        // Without a copy to offer the screen shows the error alone, as before.
        PWARN() << "Could not look for a backup: " << errorText(e);
        _backup.reset();
    }
    retranslate();
    setVisible(_backup.has_value());
}

void RestoreOffer::_askRestore() {
    if (_busy || !_backup)
        return;
    const AppLocalizations &l10n = Ui::l10n(_state);
    // The answer may come after this widget is gone; the QPointer is then null and nothing runs.
    QPointer<RestoreOffer> self(this);
    _desktop.confirm(window(),
                     {l10n.restoreQuestionTitle(), l10n.restoreQuestionText(_backup->day),
                      l10n.cancelButton(), l10n.restoreConfirmButton(), true},
                     [self](bool confirmed) {
                         if (self && confirmed)
                             self->restore();
                     });
}

void RestoreOffer::restore() {
    // Checked again, since withdraw() may have dropped the backup while the question was open.
    if (_busy || !_backup)
        return;
    const DiaryBackup::Info backup = *_backup;
    QFuture<void> restoring;
    try {
        restoring = _state.restoreBackup(backup.path);
    } catch (const std::exception &e) {
        emit failed(Ui::l10n(_state).errorRestoring(Ui::l10n(_state).describe(e)));
        return;
    }
    // Set after the call has returned: one that throws leaves the offer usable for another try.
    _busy = true;
    _button->setEnabled(false);
    auto *watcher = new QFutureWatcher<void>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, backup] {
        watcher->deleteLater();
        // Cleared before either signal goes out, so a slot that calls look() or withdraw() is not
        // turned away.
        _busy = false;
        _button->setEnabled(true);
        try {
            watcher->future().waitForFinished(); // rethrows the restore's failure
        } catch (const std::exception &e) {
            emit failed(Ui::l10n(_state).errorRestoring(Ui::l10n(_state).describe(e)));
            return;
        }
        PLOG() << "A backup was restored from the password screen";
        _backup.reset();
        hide();
        emit restored(backup.day);
    });
    // The handler is connected before the future is set, so a restore that ends at once is still
    // seen.
    watcher->setFuture(restoring);
}

void RestoreOffer::retranslate() {
    const AppLocalizations &l10n = Ui::l10n(_state);
    // Without a backup the label keeps its old text. A negative count is shown as 0: -1 gives 0,
    // 12 stays 12.
    if (_backup)
        _text->setText(l10n.restoreOfferText(_backup->day, qMax<qint64>(_backup->entries, 0)));
    _button->setText(l10n.restoreOfferButton());
}

void RestoreOffer::applyTheme(bool dark) {
    // The text takes the colours of the error box it sits in; the button is the screen's own.
    const Theme::Colors &c = Theme::colors(dark);
    _button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2;"
                                          " border: none; border-radius: 6px; font-weight: bold;"
                                          " padding: 6px 14px; }"
                                          "QPushButton:focus { border: 2px solid %3; }"
                                          "QPushButton:disabled { background-color: %4; }")
                               .arg(Theme::css(c.buttonFill), Theme::css(c.onButtonFill),
                                    Theme::css(c.focusedBorder), Theme::css(c.dimmedText)));
}
