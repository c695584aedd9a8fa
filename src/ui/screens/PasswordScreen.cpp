/*
 * Shows the card on which the diary's password is typed and turns a right password into an unlock.
 * _verifyPassword() starts the check in AppState and leaves a watcher behind that unlocks, or
 * reports a wrong password or a failure. What the screen has to say is kept as state (_message,
 * _messageDetail, _emptyPassword, _busy), and retranslate() turns that state into texts, so the
 * setters change the state first and then call it. Changes of the AppState arrive through a timer
 * at refresh(), which renews the colours when the theme has switched and the texts each time.
 */
#include "screens/PasswordScreen.h"

#include "Error.h"
#include "Log.h"
#include "app/Theme.h"
#include "app/UiContext.h"
#include "platform/Desktop.h"
#include "screens/RestoreOffer.h"
#include "state/AppState.h"
#include "widgets/Keyboard.h"
#include "widgets/PaintedIcons.h"
#include "widgets/PasswordField.h"
#include "widgets/Spinner.h"

#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// In logical pixels; _loadLogo() multiplies it by the screen's pixel ratio.
constexpr int kLogoSize = 80;
constexpr int kCardPaddingX = 28;
constexpr int kCardPaddingY = 24;

// The trimmed text of an asset, or empty (with a diagnostic line) when it cannot be read.
QString readNote(const Desktop &desktop, const QString &name) {
    QFile file(desktop.assetPath(name));
    if (!file.open(QIODevice::ReadOnly)) {
        PWARN() << "Failed to load " << name << ": " << file.errorString();
        return {};
    }
    // A file with nothing but white space gives the same empty text as an unreadable one, and the
    // caller hides the label in both cases.
    return QString::fromUtf8(file.readAll()).trimmed();
}

} // namespace

PasswordScreen::PasswordScreen(AppState &state, Desktop &desktop, QWidget *parent)
    : QWidget(parent), _state(state), _desktop(desktop) {
    setObjectName(QStringLiteral("passwordScreen"));
    // Comes first: the loading steps and refresh() below write into the labels and the field
    // created here.
    setupLayout();
    _loadVersionInfo();
    _loadLogo();

    _refreshTimer.setSingleShot(true);
    // A zero interval waits for the next turn of the event loop, and start() on a running timer
    // restarts it. Three changes in a row therefore end in one refresh().
    _refreshTimer.setInterval(0);
    connect(&_refreshTimer, &QTimer::timeout, this, &PasswordScreen::refresh);
    connect(&_state, &AppState::changed, this, [this] { _refreshTimer.start(); });
    // Called directly, not through the timer, so that texts and colours are in place before the
    // screen is first shown.
    refresh();
}

PasswordScreen::~PasswordScreen() = default;

void PasswordScreen::setupLayout() {
    _card = new QFrame;
    _card->setObjectName(QStringLiteral("passwordCard"));
    // The width is set by resizeEvent(); the height is left to the content, which grows when the
    // error box appears.
    _card->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto *column = new QVBoxLayout(_card);
    column->setContentsMargins(kCardPaddingX, kCardPaddingY, kCardPaddingX, kCardPaddingY);
    column->setSpacing(0);
    setupHeader(column);
    setupForm(column);

    // The card is centred both ways and as tall as its content; a short window scrolls.
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("passwordPage"));
    auto *rows = new QVBoxLayout(page);
    rows->setContentsMargins(16, 16, 16, 16);
    rows->addStretch(1);
    auto *centre = new QHBoxLayout;
    centre->addStretch(1);
    centre->addWidget(_card);
    centre->addStretch(1);
    rows->addLayout(centre);
    rows->addStretch(1);

    _scroll = new QScrollArea(this);
    _scroll->setObjectName(QStringLiteral("passwordScroll"));
    _scroll->setFrameShape(QFrame::NoFrame);
    // Lets the page fill the viewport, which gives the stretches around the card room to centre
    // it. Without this the page would keep its own size hint.
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setWidget(page);
    Keyboard::noTabStop(_scroll);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(_scroll);
}

void PasswordScreen::setupHeader(QVBoxLayout *column) {
    _title = new QLabel;
    _title->setObjectName(QStringLiteral("titleLabel"));
    _title->setAlignment(Qt::AlignCenter);
    _title->setWordWrap(true);
    _title->setFont(Theme::pixelFont(font(), 24, QFont::Bold));
    column->addWidget(_title);
    column->addSpacing(14);

    // Always 80 × 80, with or without the picture, so nothing moves when it is missing.
    _logo = new QLabel;
    _logo->setObjectName(QStringLiteral("logo"));
    _logo->setFixedSize(kLogoSize, kLogoSize);
    _logo->setAlignment(Qt::AlignCenter);
    // Lets eventFilter() notice the first paint of the picture.
    _logo->installEventFilter(this);
    column->addWidget(_logo, 0, Qt::AlignHCenter);
    column->addSpacing(14);

    _notes = new QWidget;
    _notes->setObjectName(QStringLiteral("versionNotes"));
    auto *notes = new QVBoxLayout(_notes);
    // The gap of 14 below the notes is part of their own widget, so it disappears with them when
    // neither note has text.
    notes->setContentsMargins(0, 0, 0, 14);
    notes->setSpacing(8);
    for (QLabel **note : {&_noteEn, &_noteKo}) {
        *note = new QLabel;
        (*note)->setAlignment(Qt::AlignCenter);
        (*note)->setWordWrap(true);
        (*note)->setFont(Theme::pixelFont(font(), 12));
        notes->addWidget(*note);
    }
    _noteEn->setObjectName(QStringLiteral("versionNoteEn"));
    _noteKo->setObjectName(QStringLiteral("versionNoteKo"));
    column->addWidget(_notes);

    _prompt = new QLabel;
    _prompt->setObjectName(QStringLiteral("promptLabel"));
    _prompt->setAlignment(Qt::AlignCenter);
    _prompt->setWordWrap(true);
    _prompt->setFont(Theme::pixelFont(font(), 15));
    column->addWidget(_prompt);
    column->addSpacing(18);
}

void PasswordScreen::setupForm(QVBoxLayout *column) {
    _fieldLabel = new QLabel;
    _fieldLabel->setObjectName(QStringLiteral("passwordLabel"));
    QFont labelFont = Theme::pixelFont(font(), 14);
    labelFont.setWeight(QFont::DemiBold);
    _fieldLabel->setFont(labelFont);
    column->addWidget(_fieldLabel);
    column->addSpacing(6);

    _field = new PasswordField(QStringLiteral("passwordField"));
    _field->setShowsPadlock(true);
    connect(_field, &PasswordField::submitted, this, &PasswordScreen::_verifyPassword);
    // Ties the caption to the line edit inside the field, so that a mnemonic in the caption would
    // move the focus there.
    _fieldLabel->setBuddy(_field->lineEdit());
    column->addWidget(_field);
    column->addSpacing(14);

    _errorBox = new QFrame;
    _errorBox->setObjectName(QStringLiteral("errorBox"));
    auto *errorRow = new QHBoxLayout(_errorBox);
    errorRow->setContentsMargins(12, 10, 12, 10);
    errorRow->setSpacing(10);
    _errorIcon = new QLabel;
    _errorIcon->setFixedSize(20, 20);
    errorRow->addWidget(_errorIcon, 0, Qt::AlignTop);
    _errorText = new QLabel;
    _errorText->setObjectName(QStringLiteral("errorMessage"));
    _errorText->setWordWrap(true);
    auto *errorColumn = new QVBoxLayout;
    errorColumn->setSpacing(10);
    errorColumn->addWidget(_errorText);
    // Under the error, when the diary does not open and a sound backup of it is there.
    _restoreOffer = new RestoreOffer(_state, _desktop);
    connect(_restoreOffer, &RestoreOffer::restored, this, [this](const QDate &day) {
        // Stored before setMessage(), which calls retranslate() at once and puts this day into the
        // sentence. The restored diary is still locked, so the focus goes back to the field.
        _restoredDay = day;
        setMessage(Message::Restored);
        _field->lineEdit()->setFocus(Qt::OtherFocusReason);
    });
    connect(_restoreOffer, &RestoreOffer::failed, this, [this](const QString &message) {
        _desktop.showError(this, Ui::l10n(_state), message);
    });
    errorColumn->addWidget(_restoreOffer);
    errorRow->addLayout(errorColumn, 1);
    _errorBox->hide();
    column->addWidget(_errorBox);
    // A widget instead of addSpacing(), because a widget can be hidden together with the box.
    // Hidden, the field and the button are 14 apart; shown, the box has 14 above and 14 below.
    _errorGap = new QWidget;
    _errorGap->setFixedHeight(14);
    _errorGap->hide();
    column->addWidget(_errorGap);

    _unlock = new QPushButton;
    _unlock->setObjectName(QStringLiteral("unlockButton"));
    _unlock->setCursor(Qt::PointingHandCursor);
    _unlock->setMinimumHeight(48);
    // The spinner sits in the middle of the button, where the caption is; retranslate() empties
    // the caption while a check runs.
    auto *inButton = new QHBoxLayout(_unlock);
    inButton->setContentsMargins(0, 0, 0, 0);
    _spinner = new Spinner(22, _unlock);
    _spinner->setObjectName(QStringLiteral("unlockSpinner"));
    _spinner->hide();
    inButton->addWidget(_spinner, 0, Qt::AlignCenter);
    connect(_unlock, &QPushButton::clicked, this, &PasswordScreen::_verifyPassword);
    Keyboard::activateOnEnter(_unlock);
    column->addWidget(_unlock);
}

void PasswordScreen::_loadVersionInfo() {
    // Compiled in, so reading them costs nothing worth a background task.
    const QString english = readNote(_desktop, QStringLiteral("VERSION.en.txt"));
    const QString korean = readNote(_desktop, QStringLiteral("VERSION.ko.txt"));
    _noteEn->setText(english);
    _noteEn->setVisible(!english.isEmpty());
    _noteKo->setText(korean);
    _noteKo->setVisible(!korean.isEmpty());
    // Decided from the texts and not from the labels' isVisible(), which is still false while the
    // screen has not been shown.
    _notes->setVisible(!english.isEmpty() || !korean.isEmpty());
}

void PasswordScreen::_loadLogo() {
    PLOG() << "🔐 PasswordScreen: preparing the logo, _imageLoaded=" << _imageLoaded;
    if (_imageLoaded)
        return;
    // The picture is small and compiled in: decoding it here costs less than a frame.
    // Read as the PNG it is: format detection would load every image plugin Qt has.
    QImageReader reader(_desktop.assetPath(QStringLiteral("assets/icons/diary.png")), "png");
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    // Set before the result is looked at: it tells that the attempt is over, not that there is a
    // picture.
    _isReady = true;
    if (image.isNull()) {
        PWARN() << "🔐 ❌ Image precache failed: " << reader.errorString();
        PWARN() << "Failed to preload image: " << reader.errorString();
        _imageLoaded = false;
        return;
    }
    // Scaled to device pixels, then marked with the ratio so that it is still drawn at 80 logical
    // pixels. At a ratio of 2 the picture is scaled to fit 160 × 160, which stays sharp where an
    // 80 × 80 one would be stretched.
    const qreal ratio = devicePixelRatioF();
    QPixmap logo = QPixmap::fromImage(image.scaled(QSize(kLogoSize, kLogoSize) * ratio,
                                                   Qt::KeepAspectRatio, Qt::SmoothTransformation));
    logo.setDevicePixelRatio(ratio);
    _logo->setPixmap(logo);
    _imageLoaded = true;
}

// Logs the first paint of the logo once; a paint before the picture was set does not count. The
// event is passed on, so the label still draws itself.
bool PasswordScreen::eventFilter(QObject *watched, QEvent *event) {
    if (watched == _logo && event->type() == QEvent::Paint && _imageLoaded && !_imagePainted) {
        _imagePainted = true;
        PLOG() << "🔐 Image frame rendered! wasSynchronouslyLoaded=true";
    }
    return QWidget::eventFilter(watched, event);
}

void PasswordScreen::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Repeated on each show, so a screen that was hidden can be typed into at once when it
    // returns.
    _field->lineEdit()->setFocus(Qt::OtherFocusReason);
    revealForm();
}

void PasswordScreen::revealForm() {
    // In a window too short for the whole card the field and the button matter more than the
    // title; scrolled after the layout has settled.
    QTimer::singleShot(0, this, [this] { _scroll->ensureWidgetVisible(_unlock, 0, 16); });
}

void PasswordScreen::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // The card takes half of the screen's width, rounded down: 1201 gives 600.
    _card->setFixedWidth(width() / 2);
}

void PasswordScreen::_verifyPassword() {
    // One check at a time: a second key derivation could only repeat the first.
    if (_busy || _restoreOffer->isBusy())
        return;
    const QString password = _field->text();
    // Remembered as state because retranslate() sets the field's error from it. An empty attempt
    // shows that error and stops before any key work; the next attempt with text takes it away
    // again.
    _emptyPassword = password.isEmpty();
    retranslate();
    if (_emptyPassword)
        return;

    setMessage(Message::None);
    // An offer still standing belongs to an earlier failure; look() decides afresh if this check
    // fails too.
    _restoreOffer->withdraw();
    setBusy(true);
    QFuture<bool> check;
    try {
        // May throw before there is a future to watch. The busy state must then be lifted here,
        // since no watcher exists to do it, and the field keeps its text for another try.
        check = _state.verifyPassword(password);
    } catch (const std::exception &e) {
        setMessage(Message::Failure, errorTextOf(e));
        setBusy(false);
        return;
    }
    // The password now lives only in the key work; the field need not hold it any longer.
    _field->lineEdit()->clear();
    // The watcher lives with the state: when the check ends after this screen is gone, a right
    // password still unlocks; only the screen's own updates are skipped.
    auto *watcher = new QFutureWatcher<bool>(&_state);
    // Becomes null when the screen is destroyed, which a plain this would not. The state can be a
    // plain pointer: it owns the watcher, and the watcher is the context of the connection, so the
    // lambda cannot run after the state is gone.
    QPointer<PasswordScreen> self(this);
    AppState *state = &_state;
    connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, self, state] {
        // Asked for first, so that every way out of the lambda is covered. The deletion waits for
        // the event loop, so the watcher can still be used below.
        watcher->deleteLater();
        bool unlocked = false;
        std::optional<ErrorText> failure;
        try {
            QFuture<bool> result = watcher->future();
            result.waitForFinished(); // rethrows a failure other than a wrong password
            // A cancelled check finishes without a result, and result() must not be called then;
            // it counts as not unlocked.
            unlocked = result.resultCount() > 0 && result.result();
        } catch (const std::exception &e) {
            failure = errorTextOf(e);
        }
        if (unlocked)
            state->unlockApp();
        else if (!failure)
            PLOG() << "Password refused";
        // Tested after unlockApp(), so a screen that was destroyed during that call is noticed
        // too.
        if (!self)
            return;
        // A backup is looked for after a failure but not after a wrong password, which says
        // nothing about the state of the diary.
        if (failure) {
            self->setMessage(Message::Failure, *failure);
            self->_restoreOffer->look();
        } else if (!unlocked)
            self->setMessage(Message::Incorrect);
        self->setBusy(false);
    });
    // Set after the connection: a check that is already finished would otherwise report its end
    // before anyone listens.
    watcher->setFuture(check);
}

// The field stays enabled during a check; Enter in it is turned away by the _busy test at the
// start of _verifyPassword().
void PasswordScreen::setBusy(bool busy) {
    _busy = busy;
    _unlock->setEnabled(!busy);
    _spinner->setVisible(busy);
    retranslate();
}

void PasswordScreen::setMessage(Message message, const ErrorText &detail) {
    // The kind and its detail are kept instead of a finished sentence, so the message can be
    // worded again after a change of language.
    _message = message;
    _messageDetail = detail;
    _errorBox->setVisible(message != Message::None);
    _errorGap->setVisible(message != Message::None);
    retranslate();
    // The box pushes the button down, possibly out of a short window, so the form is scrolled into
    // view again.
    if (message != Message::None)
        revealForm();
}

void PasswordScreen::refresh() {
    PLOG() << "🔐 PasswordScreen: redrawn, _imageLoaded=" << _imageLoaded
           << ", _imagePainted=" << _imagePainted << ", _isReady=" << _isReady;
    const bool dark = Ui::isDark(_state);
    // Setting a style sheet makes Qt style the widget and its children again, so it is skipped
    // while the theme is the same. The texts are set each time, as the language may have changed.
    if (_appliedDark != dark) {
        _appliedDark = dark;
        applyTheme(dark);
    }
    retranslate();
}

// Writes every text from the stored state and changes none of that state, so it can be called at
// any time and as often as needed.
void PasswordScreen::retranslate() {
    const AppLocalizations &l10n = Ui::l10n(_state);
    _title->setText(l10n.appTitle());
    _prompt->setText(l10n.passwordScreenPrompt());
    _fieldLabel->setText(l10n.passwordLabel());
    _field->setPlaceholderText(l10n.passwordScreenHint());
    _field->setAccessibleTexts(l10n.passwordLabel(), l10n.showPasswordAction(),
                               l10n.hidePasswordAction());
    _field->setErrorText(_emptyPassword ? l10n.passwordScreenEmptyPassword() : QString());
    _restoreOffer->retranslate();
    _unlock->setText(_busy ? QString() : l10n.unlockButton());
    switch (_message) {
    case Message::None:
        _errorText->clear();
        break;
    case Message::Incorrect:
        _errorText->setText(l10n.incorrectPassword());
        break;
    case Message::Failure:
        // The detail is worded in the current language first and then placed in the sentence
        // around it.
        _errorText->setText(l10n.errorVerifyingPassword(l10n.text(_messageDetail)));
        break;
    case Message::Restored:
        _errorText->setText(l10n.restoredEnterPassword(_restoredDay));
        break;
    }
}

void PasswordScreen::applyTheme(bool dark) {
    const Theme::Colors &c = Theme::colors(dark);
    // The rule names the object because QLabel is itself a QFrame: a plain QFrame rule would draw
    // the border and background on each label in the card. The error box below does the same.
    _card->setStyleSheet(QStringLiteral("QFrame#passwordCard { background-color: %1;"
                                        " border: 1px solid %2; border-radius: 16px; }")
                             .arg(Theme::css(c.card), Theme::css(c.divider)));
    const QString dimmed = QStringLiteral("color: %1;").arg(Theme::css(c.dimmedText));
    _noteEn->setStyleSheet(dimmed);
    _noteKo->setStyleSheet(dimmed);
    _prompt->setStyleSheet(dimmed);
    _field->setDark(dark);

    _errorBox->setStyleSheet(QStringLiteral("QFrame#errorBox { background-color: %1;"
                                            " border: 1px solid %2; border-radius: 8px; }"
                                            "QLabel { color: %3; background: transparent; }")
                                 .arg(Theme::css(c.errorBackground), Theme::css(c.errorBorder),
                                      Theme::css(c.errorText)));
    // The colour is painted into the pixmap, where a style sheet cannot reach it, so the icon is
    // made anew for each theme.
    _errorIcon->setPixmap(
        PaintedIcons::error(c.errorText).pixmap(QSize(20, 20), devicePixelRatioF()));

    // darker(115) divides the brightness by 1.15, so 230 becomes 200. Pressed is darker in both
    // themes; hover is lighter in the dark theme and slightly darker in the light one.
    QColor pressed = c.buttonFill.darker(115);
    QColor hover = dark ? c.buttonFill.lighter(125) : c.buttonFill.darker(106);
    QColor disabled = c.buttonFill;
    // An alpha of 150 out of 255 lets the card show through, so the button looks faded during a
    // check.
    disabled.setAlpha(150);
    // The order of the states matters: the rules weigh the same, so the last match wins. A pressed
    // button is usually hovered as well, and its rule must follow the hover rule to be seen.
    _unlock->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; color: %2; border: none;"
                       " border-radius: 8px; font-size: 16px; font-weight: bold;"
                       " padding: 0 16px; }"
                       "QPushButton:hover { background-color: %3; }"
                       "QPushButton:pressed { background-color: %4; }"
                       "QPushButton:focus { border: 3px solid %2; }"
                       "QPushButton:disabled { background-color: %5; }")
            .arg(Theme::css(c.buttonFill), Theme::css(c.onButtonFill), Theme::css(hover),
                 Theme::css(pressed), Theme::css(disabled)));
    // The same colour as the caption, since the spinner stands in its place on the same fill.
    _spinner->setColor(c.onButtonFill);
    _restoreOffer->applyTheme(dark);
}
