/*
 * Puts messages in front of a window: an error box, a question with two answers, and a label that
 * fades away. The functions return without waiting for the person and hand back no pointer,
 * because the boxes delete themselves on closing and the label after its fade. The answer to a
 * question comes only through the callback given to confirm().
 */
#include "app/Dialogs.h"

#include "app/Theme.h"
#include "l10n/AppLocalizations.h"
#include "platform/DelayClock.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMessageBox>
#include <QPropertyAnimation>
#include <QPushButton>

namespace Dialogs {

void showError(QWidget *parent, const AppLocalizations &l10n, const QString &message) {
    auto *box = new QMessageBox(QMessageBox::NoIcon, l10n.errorDialogTitle(), message,
                                QMessageBox::NoButton, parent);
    box->setObjectName(QStringLiteral("errorDialog"));
    box->addButton(l10n.okButton(), QMessageBox::AcceptRole);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    box->open();
}

void confirm(QWidget *parent, const QString &title, const QString &text, const QString &cancelText,
             const QString &confirmText, bool destructive,
             const std::function<void(bool)> &answered) {
    auto *box = new QMessageBox(QMessageBox::NoIcon, title, text, QMessageBox::NoButton, parent);
    box->setObjectName(QStringLiteral("confirmDialog"));
    QPushButton *cancel = box->addButton(cancelText, QMessageBox::RejectRole);
    QPushButton *ok = box->addButton(confirmText, QMessageBox::AcceptRole);
    if (destructive) {
        ok->setStyleSheet(QStringLiteral("color: #D32F2F; font-weight: bold;"));
        // Enter must not destroy anything: the safe answer is the default one.
        box->setDefaultButton(cancel);
    }
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    // With buttons added by hand, the result code of finished() does not tell which one was
    // pressed, so the clicked button itself is compared. Escape counts as the cancel button and
    // therefore answers false.
    QObject::connect(box, &QMessageBox::finished, box,
                     [box, ok, answered] { answered(box->clickedButton() == ok); });
    box->open();
}

void showTransientMessage(QWidget *window, const QString &text, bool success) {
    if (!window)
        return;
    auto *label = new QLabel(text, window);
    label->setObjectName(QStringLiteral("transientMessage"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    const Theme::Colors &c = Theme::colors(Theme::isDark(window->palette()));
    const QColor background = success ? QColor::fromRgb(Theme::kSuccess) : c.messageBackground;
    const QColor foreground = success ? QColor::fromRgb(Theme::kOnPrimary) : c.messageText;
    label->setStyleSheet(
        QStringLiteral("background:%1;color:%2;border-radius:6px;padding:12px 18px;")
            .arg(Theme::css(background), Theme::css(foreground)));
    // Leaves at least 24 pixels on either side, up to a width of 560: a window 400 wide gives a
    // label of 352 at x = 24, one 1000 wide gives 560 at x = 220.
    const int width = qMin(window->width() - 48, 560);
    label->setFixedWidth(width);
    // Needs the fixed width first, since the height of wrapped text depends on it, and the
    // position below depends on that height.
    label->adjustSize();
    label->move((window->width() - width) / 2, window->height() - label->height() - 24);
    label->show();
    label->raise();
    DelayClock::singleShot(kTransientMs, label, [label] {
        // The label owns both the effect and the animation, so deleting it when the fade ends
        // frees all three.
        auto *effect = new QGraphicsOpacityEffect(label);
        label->setGraphicsEffect(effect);
        auto *fade = new QPropertyAnimation(effect, "opacity", label);
        fade->setDuration(kTransientFadeMs);
        fade->setStartValue(1.0);
        fade->setEndValue(0.0);
        QObject::connect(fade, &QPropertyAnimation::finished, label, &QObject::deleteLater);
        fade->start();
    });
}

} // namespace Dialogs
