/*
 * Builds a window-modal dialog as one column: a header with icon and version, a scrolling page,
 * and a row of buttons. The constructor sets up the dialog, then lets one setup method after
 * another append its part to that column, so their order is the order on screen. The list of
 * third-party notices is put together as rich text inside the scrolling page. A separate message
 * box tells about Qt, using texts looked up in Qt's own translations.
 */
#include "screens/AboutDialog.h"

#include "app/Theme.h"
#include "l10n/AppLocalizations.h"
#include "widgets/Keyboard.h"
#include "widgets/SettingsIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kIconSize = 64;
// Qt keeps the year of its copyright line to itself; this is Qt 6.4's.
constexpr const char *kQtCopyrightYear = "2022";

// The libraries whose notices the program carries, as name and licence; the full texts are in
// the Licenses section (LICENSE.txt).
struct Library {
    // Goes into rich text without escaping, as do the other two fields, so an entry must not hold
    // characters such as < or &.
    const char *name;
    const char *licence; // empty: in the public domain
    const char *copyright;
};
// Each entry becomes one paragraph of the list, in this order. All three fields are read as UTF-8
// and must not be null, because their first character is tested; a part that does not apply is an
// empty string.
constexpr Library kLibraries[] = {
    {"OpenSSL", "Apache License 2.0", "© 1995–2020 The OpenSSL Project Authors"},
    {"libsodium", "ISC License", "© 2013–2017 Frank Denis"},
    {"SQLite", "", ""},
    {"ICU", "Unicode License", "© 1991–2022 Unicode, Inc."},
    {"JSON for Modern C++ (nlohmann-json)", "MIT License", "© 2013–2022 Niels Lohmann"},
};

QLabel *wrapped(const QString &text, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// Qt's own wording, looked up through QMessageBox's translation context in Qt's translations.
// Called through this function so that lupdate does not take Qt's texts into the program's own
// translation files.
QString qtText(const char *source) {
    // The lookup goes by the exact source text. A text that differs from Qt's by a single
    // character is not found and comes back untranslated.
    return QMessageBox::tr(source);
}
} // namespace

AboutDialog::AboutDialog(const AppLocalizations &l10n, const Info &info, bool dark, QWidget *parent)
    : QDialog(parent), _l10n(l10n), _dark(dark) {
    setObjectName(QStringLiteral("aboutDialog"));
    // The dialog deletes itself once closed, so it has to be created with new, and a plain pointer
    // to it is no longer valid after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    setWindowTitle(l10n.appTitle());
    // The selector names this dialog, so the background does not spread to the widgets inside it.
    setStyleSheet(QStringLiteral("QDialog#aboutDialog { background-color: %1; }")
                      .arg(Theme::css(Theme::colors(dark).card)));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 18);
    column->setSpacing(14);
    setupHeader(column, info);
    setupContent(column, info);
    setupButtons(column);
    resize(520, 620);
}

void AboutDialog::setupHeader(QVBoxLayout *column, const Info &info) {
    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("aboutIcon"));
    icon->setFixedSize(kIconSize, kIconSize);
    // The picture is made in device pixels. At a ratio of 1.5 the 64 pixel icon is scaled to fit
    // 96 by 96, so an image of 200 by 100 becomes 96 by 48.
    const qreal ratio = devicePixelRatioF();
    QPixmap picture =
        info.icon.isNull()
            ? SettingsIcons::book(Theme::colors(_dark).primary)
                  .pixmap(QSize(kIconSize, kIconSize), ratio)
            : QPixmap::fromImage(info.icon.scaled(QSize(kIconSize, kIconSize) * ratio,
                                                  Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // Tells Qt that the pixels are already scaled. Without it a picture of 96 device pixels would
    // count as 96 logical ones and be cut off by the 64 pixel label.
    picture.setDevicePixelRatio(ratio);
    icon->setPixmap(picture);
    row->addWidget(icon, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto *title = wrapped(_l10n.appTitle(), this);
    title->setObjectName(QStringLiteral("aboutTitle"));
    title->setFont(Theme::pixelFont(font(), 20, QFont::Bold));
    texts->addWidget(title);
    auto *version = new QLabel(info.versionLabel, this);
    version->setObjectName(QStringLiteral("aboutVersion"));
    texts->addWidget(version);
    // Without a note the label is left out altogether, so no empty row with its spacing remains.
    if (!info.versionInfo.isEmpty()) {
        auto *note = wrapped(info.versionInfo, this);
        note->setObjectName(QStringLiteral("aboutVersionInfo"));
        note->setFont(Theme::pixelFont(font(), 12));
        texts->addWidget(note);
    }
    auto *year = new QLabel(_l10n.releaseYear(info.year), this);
    year->setObjectName(QStringLiteral("aboutYear"));
    texts->addWidget(year);
    // The stretch gives the texts the width left beside the icon, which is what the wrapped labels
    // break their lines to.
    row->addLayout(texts, 1);
    column->addLayout(row);
}

void AboutDialog::setupContent(QVBoxLayout *column, const Info &info) {
    // Made without a parent; the scroll area takes ownership in setWidget() below.
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("aboutContent"));
    auto *rows = new QVBoxLayout(page);
    rows->setContentsMargins(0, 0, 8, 0);
    rows->setSpacing(4);
    auto *heading = new QLabel(_l10n.featuresHeading(), page);
    heading->setFont(Theme::pixelFont(font(), 14, QFont::Bold));
    rows->addWidget(heading);
    for (const QString &feature : _l10n.aboutFeatures())
        rows->addWidget(wrapped(feature, page));
    rows->addSpacing(14);

    auto *maker = wrapped(_l10n.madeWithLove(), page);
    maker->setObjectName(QStringLiteral("makerLine"));
    maker->setAlignment(Qt::AlignCenter);
    QFont italic = font();
    italic.setItalic(true);
    maker->setFont(italic);
    rows->addWidget(maker);
    // The gap above the picture belongs to it and is left out with it.
    if (!info.thankYou.isNull()) {
        auto *thanks = new QLabel(page);
        thanks->setObjectName(QStringLiteral("thankYouPicture"));
        thanks->setPixmap(QPixmap::fromImage(info.thankYou));
        thanks->setAlignment(Qt::AlignCenter);
        rows->addSpacing(8);
        rows->addWidget(thanks);
    }
    rows->addSpacing(18);
    setupThirdParty(rows);
    // Takes up spare height, so the rows stay together at the top when the page is shorter than
    // the view.
    rows->addStretch(1);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("aboutScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Makes the page follow the width of the view, so long labels wrap; the horizontal scroll bar
    // can therefore stay off.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Called after the page has its layout: a layout added to the page later would leave it
    // invisible.
    scroll->setWidget(page);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QWidget#aboutContent { background: %1; }")
                              .arg(Theme::css(Theme::colors(_dark).card)));
    Keyboard::noTabStop(scroll);
    // The scroll area alone has a stretch in the column, so it takes the height gained or lost on
    // resizing while header and buttons keep theirs.
    column->addWidget(scroll, 1);
}

void AboutDialog::setupThirdParty(QVBoxLayout *rows) {
    const Theme::Colors &c = Theme::colors(_dark);
    // The labels here start as children of the dialog. Adding them to rows, which is already the
    // layout of the page, moves them to the page, and so they scroll with it.
    auto *heading = new QLabel(_l10n.thirdPartyHeading(), this);
    heading->setObjectName(QStringLiteral("thirdPartyHeading"));
    heading->setFont(Theme::pixelFont(font(), 14, QFont::Bold));
    rows->addWidget(heading);
    auto *intro = wrapped(_l10n.thirdPartyIntro(), this);
    intro->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::css(c.dimmedText)));
    rows->addWidget(intro);
    rows->addSpacing(4);

    QStringList lines;
    lines << QStringLiteral("<b>Qt 6</b><br>") + _l10n.thirdPartyQt().toHtmlEscaped();
    for (const Library &library : kLibraries) {
        QString line = QStringLiteral("<b>%1</b> — ").arg(QString::fromUtf8(library.name));
        line += *library.licence ? QString::fromUtf8(library.licence) : _l10n.publicDomain();
        if (*library.copyright)
            line += QStringLiteral(", ") + QString::fromUtf8(library.copyright);
        lines << line;
    }
    lines << _l10n.thirdPartyFonts().toHtmlEscaped();
    auto *list = wrapped(lines.join(QStringLiteral("<br><br>")), this);
    list->setObjectName(QStringLiteral("thirdPartyList"));
    // Set explicitly so that the tags are interpreted and not left to Qt's guess about the text.
    list->setTextFormat(Qt::RichText);
    list->setTextInteractionFlags(Qt::TextSelectableByMouse);
    rows->addWidget(list);
}

void AboutDialog::setupButtons(QVBoxLayout *column) {
    auto *row = new QHBoxLayout;
    auto *aboutQt = new QPushButton(_l10n.aboutQtButton(), this);
    aboutQt->setObjectName(QStringLiteral("aboutQtButton"));
    // A push button in a dialog otherwise becomes the default while it has the focus, taking that
    // role from the close button.
    aboutQt->setAutoDefault(false);
    Keyboard::activateOnEnter(aboutQt);
    connect(aboutQt, &QPushButton::clicked, this, [this] { showAboutQt(this); });
    row->addWidget(aboutQt);
    row->addStretch(1);
    auto *close = new QPushButton(_l10n.closeButton(), this);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(close);
    column->addLayout(row);
    // The dialog is not shown yet; Qt remembers the choice and gives this button the keyboard once
    // the window becomes active.
    close->setFocus(Qt::OtherFocusReason);
}

void AboutDialog::showAboutQt(QWidget *parent) {
    // This text and those below are lookup keys and must stay as Qt has them, placeholders
    // included. qVersion() gives the version of the Qt library loaded at run time, not the one
    // compiled against.
    const QString caption = qtText("<h3>About Qt</h3><p>This program uses Qt version %1.</p>")
                                .arg(QString::fromLatin1(qVersion()));
    // One arg() call fills the three placeholders together. The second and third each stand twice,
    // as link target and as visible text, and both places are replaced.
    const QString text =
        qtText("<p>Qt is a C++ toolkit for cross-platform application development.</p>"
               "<p>Qt provides single-source portability across all major desktop operating "
               "systems. It is also available for embedded Linux and other embedded and mobile "
               "operating systems.</p>"
               "<p>Qt is available under multiple licensing options designed to accommodate the "
               "needs of our various users.</p>"
               "<p>Qt licensed under our commercial license agreement is appropriate for "
               "development of proprietary/commercial software where you do not want to share any "
               "source code with third parties or otherwise cannot comply with the terms of GNU "
               "(L)GPL.</p>"
               "<p>Qt licensed under GNU (L)GPL is appropriate for the development of "
               "Qt&nbsp;applications provided you can comply with the terms and conditions of the "
               "respective licenses.</p>"
               "<p>Please see <a href=\"http://%2/\">%2</a> for an overview of Qt licensing.</p>"
               "<p>Copyright (C) %1 The Qt Company Ltd and other contributors.</p>"
               "<p>Qt and the Qt logo are trademarks of The Qt Company Ltd.</p>"
               "<p>Qt is The Qt Company Ltd product developed as an open source project. See <a "
               "href=\"http://%3/\">%3</a> for more information.</p>")
            .arg(QString::fromLatin1(kQtCopyrightYear), QStringLiteral("qt.io/licensing"),
                 QStringLiteral("qt.io"));
    auto *box = new QMessageBox(parent);
    box->setObjectName(QStringLiteral("aboutQtDialog"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Without a parent there is no window to block, so the box then blocks the whole program's
    // windows.
    box->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    box->setWindowTitle(qtText("About Qt"));
    box->setText(caption);
    box->setInformativeText(text);
    const QPixmap logo(QStringLiteral(":/qt-project.org/qmessagebox/images/qtlogo-64.png"));
    // The logo comes from Qt's own resources; if it cannot be loaded, the box is shown without it.
    if (!logo.isNull())
        box->setIconPixmap(logo);
    box->addButton(QMessageBox::Ok);
    // Returns at once, and the box deletes itself when closed, so nothing here waits for it or
    // cleans it up.
    box->open();
}
