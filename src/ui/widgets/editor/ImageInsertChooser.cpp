/*
 * Asks for a picture and answers with a reference string through chosen(). Two stacked pages share
 * the dialog: the list of choices and the link field, which checks its text on each edit. Choosing
 * a file hides the chooser and opens a file dialog on the same parent; the chooser ends only when
 * that dialog does. Nothing here blocks, so a caller connects to chosen() and then calls open().
 */
#include "widgets/editor/ImageInsertChooser.h"

#include "l10n/AppLocalizations.h"
#include "widgets/editor/ImageTexts.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

using ImageTexts::Id;

// The texts object is kept by reference and read again after construction, so it must outlive the
// dialog.
ImageInsertChooser::ImageInsertChooser(QWidget *parent, const AppLocalizations &l10n)
    : QDialog(parent), _l10n(l10n), _pages(new QStackedWidget(this)) {
    setObjectName(QStringLiteral("imageInsertChooser"));
    // The dialog frees itself once closed, so whoever creates it must not delete it or rely on the
    // pointer afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(ImageTexts::text(l10n, Id::InsertImageTitle));
    // The order fixes the page numbers: the choices become page 0 and are shown first, the link
    // field becomes page 1, which showLinkPage() selects by number.
    setupChoices();
    setupLinkPage();
    // The title sits in the dialog as well: not every desktop draws a title bar on a dialog.
    auto *title = new QLabel(windowTitle(), this);
    QFont titleFont = title->font();
    // Scales the desktop's own font, so a 10 point default gives a 13.5 point title.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.35);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(12);
    layout->addWidget(title);
    layout->addWidget(_pages);
    setMinimumWidth(380);
}

// Surrounding blanks are ignored, and QUrl lower-cases the scheme, so capitals in it do no harm. A
// bare host name fails for want of a scheme, an ftp link for its scheme, and an http link without
// a host on the last test. Whether the link leads to a picture is not checked.
bool ImageInsertChooser::isValidLink(const QString &text) {
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    return url.isValid() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
           !url.host().isEmpty();
}

void ImageInsertChooser::setupChoices() {
    auto *page = new QWidget(_pages);
    _fileButton = new QPushButton(ImageTexts::text(_l10n, Id::ChooseFile), page);
    _fileButton->setObjectName(QStringLiteral("chooseFileButton"));
    _linkButton = new QPushButton(ImageTexts::text(_l10n, Id::EnterLink), page);
    _linkButton->setObjectName(QStringLiteral("linkButton"));
    // Listed so the choice looks as it does elsewhere, but a desktop has no camera picker.
    _cameraButton = new QPushButton(ImageTexts::text(_l10n, Id::CameraUnavailable), page);
    _cameraButton->setObjectName(QStringLiteral("cameraButton"));
    _cameraButton->setEnabled(false);
    auto *cancel = new QPushButton(_l10n.cancelButton(), page);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(_fileButton, &QPushButton::clicked, this, &ImageInsertChooser::chooseFile);
    connect(_linkButton, &QPushButton::clicked, this, &ImageInsertChooser::showLinkPage);
    // Cancelling ends the dialog without emitting chosen().
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_fileButton);
    layout->addWidget(_linkButton);
    layout->addWidget(_cameraButton);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    _pages->addWidget(page);
}

void ImageInsertChooser::setupLinkPage() {
    auto *page = new QWidget(_pages);
    _linkField = new QLineEdit(page);
    _linkField->setObjectName(QStringLiteral("linkField"));
    _linkField->setPlaceholderText(ImageTexts::text(_l10n, Id::LinkHint));
    _linkError = new QLabel(page);
    _linkError->setObjectName(QStringLiteral("linkError"));
    _linkError->setWordWrap(true);
    _linkError->setStyleSheet(QStringLiteral("color: #D32F2F;"));
    auto *cancel = new QPushButton(_l10n.cancelButton(), page);
    _insertButton = new QPushButton(ImageTexts::text(_l10n, Id::InsertButton), page);
    _insertButton->setObjectName(QStringLiteral("insertButton"));
    // The field starts empty and textChanged has not fired yet, so the button has to start
    // disabled by hand.
    _insertButton->setEnabled(false);
    connect(_linkField, &QLineEdit::textChanged, this, &ImageInsertChooser::linkEdited);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(_insertButton, &QPushButton::clicked, this, [this] {
        // Checked again at the click, so that what is emitted does not depend on the button's
        // state alone.
        if (!isValidLink(_linkField->text()))
            return;
        // Trimmed just as isValidLink() does, so the emitted text is the one that was judged. It
        // is copied before accept() closes the dialog; the deletion that follows waits for the
        // event loop, so emitting afterwards still works.
        const QString reference = _linkField->text().trimmed();
        accept();
        emit chosen(reference);
    });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(_insertButton);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(ImageTexts::text(_l10n, Id::EnterLink), page));
    layout->addWidget(_linkField);
    layout->addWidget(_linkError);
    layout->addStretch(1);
    layout->addLayout(buttons);
    _pages->addWidget(page);
}

void ImageInsertChooser::showLinkPage() {
    _pages->setCurrentIndex(1);
    // Becomes the default only on this page, so that Enter in the field inserts the link.
    _insertButton->setDefault(true);
    _linkField->setFocus();
}

// Runs on every change of the field. Blanks alone keep the button disabled but show no error; an
// unfinished link shows one until it becomes valid.
void ImageInsertChooser::linkEdited() {
    const QString text = _linkField->text();
    const bool valid = isValidLink(text);
    _insertButton->setEnabled(valid);
    // Say what is wrong only once there is something to judge.
    _linkError->setText(
        valid || text.trimmed().isEmpty() ? QString() : ImageTexts::text(_l10n, Id::InvalidLink));
}

void ImageInsertChooser::chooseFile() {
    // The file dialog takes the chooser's place over the editor's window.
    QWidget *owner = parentWidget();
    // Hiding does not finish the dialog. Closing it here would start its deletion before a file is
    // chosen.
    hide();
    // The pictures folder, or home without one: a folder that does not exist would be typed
    // into the dialog's name box instead of being opened.
    QString start = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (start.isEmpty() || !QFileInfo(start).isDir())
        start = QDir::homePath();
    auto *dialog = new QFileDialog(owner, ImageTexts::text(_l10n, Id::ChooseImageTitle), start);
    dialog->setObjectName(QStringLiteral("imageFileDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilter(ImageTexts::text(_l10n, Id::ImageFiles) +
                          QStringLiteral(" (*.png *.jpg *.jpeg *.gif *.webp *.bmp)"));
    // The file dialog deletes itself on closing, and the guarded pointer then turns null, which is
    // what fileDialog() reports.
    _fileDialog = dialog;
    // Cancelling the file dialog selects nothing, so the chooser then ends without an answer.
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString &path) {
        if (!path.isEmpty())
            emit chosen(path);
    });
    // The chooser lives until the file dialog has answered, so that chosen() still reaches
    // whoever listens to it.
    connect(dialog, &QDialog::finished, this, [this] { done(Accepted); });
    // Returns at once; the outcome arrives through the two connections above.
    dialog->open();
}
