/*
 * Lets the person pick a picture's width on a slider while the height follows from a fixed aspect
 * ratio. Each move updates _width and the labels and emits previewed(); the dialog changes no
 * picture itself, so its owner must act on the signals. It ends in one of four ways: applied,
 * reset, cancelled or dismissed. _finished is shared by all of those paths and lets only the first
 * of them report.
 */
#include "widgets/editor/ImageResizeDialog.h"

#include "l10n/AppLocalizations.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The fraction is cut off, not rounded: 400 at ratio 1.5 gives 266. An unknown ratio of 0 gives 0
// instead of a division by zero.
int heightFor(double width, double aspectRatio) {
    return aspectRatio > 0 ? int(width / aspectRatio) : 0;
}

} // namespace

ImageResizeDialog::ImageResizeDialog(QWidget *parent, const AppLocalizations &l10n,
                                     double startWidth, double aspectRatio)
    : QDialog(parent, Qt::Popup), _l10n(l10n), _width(startWidth), _aspectRatio(aspectRatio) {
    // The style sheet below selects by this name, which keeps the outline off the child widgets.
    setObjectName(QStringLiteral("imageResizeDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The click that pushes the dialog aside does only that: it neither moves the caret nor
    // opens the dialog of another picture.
    setAttribute(Qt::WA_NoMouseReplay);
    setWindowTitle(l10n.resizeImageTitle());
    // A popup has no window frame of its own: an outline sets it apart from the text below.
    setStyleSheet(QStringLiteral("#imageResizeDialog { background: palette(window);"
                                 " border: 1px solid palette(mid); }"));
    setupTexts(l10n);
    setupSlider();
    setupButtons(l10n);
    setupLayout();
    // Comes last because it fills labels that setupTexts() creates.
    showWidth();
}

void ImageResizeDialog::setupTexts(const AppLocalizations &l10n) {
    _title = new QLabel(l10n.resizeImageTitle(), this);
    QFont titleFont = _title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.35);
    titleFont.setWeight(QFont::DemiBold);
    _title->setFont(titleFont);
    _widthText = new QLabel(this);
    _widthText->setObjectName(QStringLiteral("widthText"));
    _heightText = new QLabel(this);
    _heightText->setObjectName(QStringLiteral("heightText"));
    QFont small = _heightText->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    _heightText->setFont(small);
    _heightText->setForegroundRole(QPalette::PlaceholderText);
}

void ImageResizeDialog::setupSlider() {
    _slider = new QSlider(Qt::Horizontal, this);
    _slider->setObjectName(QStringLiteral("widthSlider"));
    // The slider counts in units of kStep, so its values must be multiplied by kStep to give a
    // width; a page step of 5 moves five such units.
    _slider->setRange(kMinWidth / kStep, kMaxWidth / kStep);
    _slider->setPageStep(5);
    _slider->setMinimumWidth(260);
    const int position = int(std::lround(_width / kStep));
    // Only the handle is rounded and clamped. Were kStep 10, a start of 304 would put it at 30
    // while _width stays 304, so applying without a move returns the exact start width. The
    // connection below is made after this call, or it would overwrite _width during setup.
    _slider->setValue(qBound(_slider->minimum(), position, _slider->maximum()));
    _slider->setAccessibleName(_l10n.resizeImageTitle());
    _sliderValue = new QLabel(this);
    _sliderValue->setObjectName(QStringLiteral("sliderValue"));
    // Reserves room for the label of the largest width, so the slider does not change length as
    // digits come and go.
    _sliderValue->setMinimumWidth(_sliderValue->fontMetrics().horizontalAdvance(
        AppLocalizations::imageWidthSliderLabel(kMaxWidth) + QStringLiteral("  ")));
    _sliderValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The slider's own value is labelled once it stands on the working width; a start width
    // beyond its ends is shown by the width text alone.
    if (_slider->value() * kStep == _width)
        _sliderValue->setText(AppLocalizations::imageWidthSliderLabel(int(_width)));
    connect(_slider, &QSlider::valueChanged, this, [this](int value) {
        _width = value * kStep;
        _sliderValue->setText(AppLocalizations::imageWidthSliderLabel(int(_width)));
        showWidth();
        emit previewed(_width);
    });
}

void ImageResizeDialog::setupButtons(const AppLocalizations &l10n) {
    _reset = new QPushButton(l10n.resetButton(), this);
    _reset->setObjectName(QStringLiteral("resetButton"));
    _cancel = new QPushButton(l10n.cancelButton(), this);
    _cancel->setObjectName(QStringLiteral("cancelButton"));
    _apply = new QPushButton(l10n.applyButton(), this);
    _apply->setObjectName(QStringLiteral("applyButton"));
    _apply->setDefault(true);
    connect(_reset, &QPushButton::clicked, this,
            [this] { finish(&ImageResizeDialog::resetRequested); });
    connect(_cancel, &QPushButton::clicked, this,
            [this] { finish(&ImageResizeDialog::cancelled); });
    connect(_apply, &QPushButton::clicked, this, [this] {
        if (_finished)
            return;
        // Set before done(), so nothing that happens while closing can report a second outcome.
        // The signal follows once the popup is gone.
        _finished = true;
        done(Accepted);
        emit applied(_width);
    });
}

void ImageResizeDialog::setupLayout() {
    auto *sliderRow = new QHBoxLayout;
    sliderRow->addWidget(_slider, 1);
    sliderRow->addWidget(_sliderValue);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(_reset);
    buttons->addWidget(_cancel);
    buttons->addWidget(_apply);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(10);
    layout->addWidget(_title);
    layout->addSpacing(4);
    layout->addWidget(_widthText);
    layout->addLayout(sliderRow);
    layout->addWidget(_heightText);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    _slider->setFocus();
}

void ImageResizeDialog::showWidth() {
    _widthText->setText(_l10n.imageWidth(int(_width)));
    _heightText->setText(_l10n.imageHeightAuto(heightFor(_width, _aspectRatio)));
}

// Shared ending for Reset and Cancel, with the signal to emit passed in. A second call does
// nothing.
void ImageResizeDialog::finish(void (ImageResizeDialog::*outcome)()) {
    if (_finished)
        return;
    _finished = true;
    done(Rejected);
    emit(this->*outcome)();
}

// Escape arrives here and counts as a cancel. finish() closes through done() and not through
// reject(), so this does not call itself again.
void ImageResizeDialog::reject() {
    if (_finished)
        return QDialog::reject();
    finish(&ImageResizeDialog::cancelled);
}

void ImageResizeDialog::openCentred() {
    // The final size must be known before centring: a 340 by 220 dialog over a centre at 800, 500
    // goes to 630, 390. Without a parent the position is left to the platform.
    adjustSize();
    if (QWidget *window = parentWidget() ? parentWidget()->window() : nullptr) {
        const QPoint centre = window->mapToGlobal(window->rect().center());
        move(centre - QPoint(width() / 2, height() / 2));
    }
    open();
    // Asked for again after opening, so that the arrow keys change the width at once.
    _slider->setFocus();
}

void ImageResizeDialog::closeEvent(QCloseEvent *event) {
    // Only a close from outside arrives here (a click beside the popup, the window manager):
    // the dialog's own buttons and Escape end it through done(), which swallows its close event.
    if (!_finished) {
        // QDialog's own close handler may call reject(). With the flag already set, that takes the
        // plain path and emits no cancelled(), which would make the owner undo the preview that a
        // dismissal keeps.
        _finished = true;
        emit dismissed();
    }
    QDialog::closeEvent(event);
}
