/*
 * Builds a notice with one button and shows it only while there are hosts to name. The owner calls
 * setHosts() whenever the held-back hosts change; a click is merely passed on as allowRequested(),
 * and the bar stays until setHosts() gets an empty list.
 */
#include "widgets/editor/RemotePicturesBar.h"

#include "app/Theme.h"
#include "widgets/editor/ImageTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

RemotePicturesBar::RemotePicturesBar(QWidget *parent)
    : QFrame(parent), _notice(new QLabel(this)), _button(new QPushButton(this)) {
    // The style sheet in setDark() selects by these object names, so they must change together.
    setObjectName(QStringLiteral("remotePicturesBar"));
    _notice->setObjectName(QStringLiteral("remotePicturesNotice"));
    _notice->setWordWrap(true);
    _button->setObjectName(QStringLiteral("loadRemotePicturesButton"));
    _button->setFocusPolicy(Qt::StrongFocus);
    _button->setAutoDefault(false);
    connect(_button, &QPushButton::clicked, this, &RemotePicturesBar::allowRequested);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 8, 6);
    row->setSpacing(12);
    row->addWidget(_notice, 1);
    row->addWidget(_button, 0, Qt::AlignVCenter);
    // Light colours apply until the owner calls setDark().
    setDark(false);
    hide();
}

void RemotePicturesBar::setHosts(const QStringList &hosts, const AppLocalizations &l10n) {
    if (hosts.isEmpty()) {
        // The button goes with the bar: the focus must not stay on a hidden control.
        if (_button->hasFocus())
            focusNextChild();
        hide();
        return;
    }
    _notice->setText(ImageTexts::text(l10n, ImageTexts::Id::RemoteNotice));
    // One host is named on the button; two or more get the general wording.
    _button->setText(hosts.size() == 1
                         ? ImageTexts::text(l10n, ImageTexts::Id::LoadFromHost, hosts.first())
                         : ImageTexts::text(l10n, ImageTexts::Id::ShowRemote));
    show();
}

// Selecting by name keeps the border off the label, which is a QFrame too.
void RemotePicturesBar::setDark(bool dark) {
    const Theme::Colors &c = Theme::colors(dark);
    setStyleSheet(QStringLiteral("QFrame#remotePicturesBar { background-color: %1;"
                                 " border: 1px solid %2; border-radius: 6px; }"
                                 "QLabel#remotePicturesNotice { color: %3; }")
                      .arg(Theme::css(c.card), Theme::css(c.divider), Theme::css(c.dimmedText)));
}
