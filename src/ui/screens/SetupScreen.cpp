/*
 * Builds the first-run form and turns a press of its button into one setup run. The constructor
 * lays out the sections, fills in the folder and then follows the state: each change leads through
 * a zero timer to refresh, which restyles when needed and writes all texts again. The form's
 * problems are kept as members and shown by retranslate, so validation and language changes share
 * one path. _completeSetup validates, asks the state whether the folder already holds an
 * enciphered diary, and only then lets _startRun hand the values to SetupRun. Both continue under
 * the state, so they reach the screen through guarded pointers.
 */
#include "screens/SetupScreen.h"

#include "Log.h"
#include "app/Theme.h"
#include "app/UiContext.h"
#include "models/AppSettings.h"
#include "platform/DirectoryChooser.h"
#include "screens/SetupOpenDiary.h"
#include "screens/SetupRun.h"
#include "state/AppState.h"
#include "widgets/Keyboard.h"
#include "widgets/PasswordField.h"
#include "widgets/SwitchRow.h"
#include "widgets/TimeoutSlider.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <memory>
#include <utility>

namespace {

// The padding comes off both sides, so at full width the form inside the card has at most 600 - 2
// * 32 = 536 pixels.
constexpr int kCardMaxWidth = 600;
constexpr int kCardPadding = 32;
constexpr int kMaxTimeoutMinutes = 60;

} // namespace

// The chooser is a child of the screen and goes with it. The card's widgets are created later, in
// setupLayout, and are null until then.
SetupScreen::SetupScreen(AppState &state, Desktop &desktop, QWidget *parent)
    : QWidget(parent), _state(state), _desktop(desktop),
      _chooser(new DirectoryChooser(desktop, this)) {
    setObjectName(QStringLiteral("setupScreen"));
    // The layout comes first: choosing the initial folder writes to the directory field and to the
    // open-diary panel, and both are null before it.
    setupLayout();
    _initializeDataDirectory();

    connect(_chooser, &DirectoryChooser::chosen, this, &SetupScreen::setDataDirectory);
    connect(_chooser, &DirectoryChooser::failed, this, [this](const QString &error) {
        // The chooser can report a failure after the routing has moved on; a hidden screen must
        // not put up a dialog.
        if (!isHidden())
            _showErrorDialog(Ui::l10n(_state).errorSelectingDirectory(error));
    });

    // Starting a running timer restarts it, so several changes of the state within one pass of the
    // event loop end in a single refresh.
    _refreshTimer.setSingleShot(true);
    _refreshTimer.setInterval(0);
    connect(&_refreshTimer, &QTimer::timeout, this, &SetupScreen::refresh);
    connect(&_state, &AppState::changed, this, [this] { _refreshTimer.start(); });
    // Called directly, so the texts and colours are in place before the screen is first shown,
    // without waiting for a change of the state.
    refresh();
}

// Nothing is freed by hand, as the widgets and the chooser have Qt parents. A run under way is not
// stopped here: SetupRun is a child of the state.
SetupScreen::~SetupScreen() = default;

namespace {
// Folder checks under way, of any setup screen: the run they lead to counts as begun. Touched
// on the UI thread only (the continuations run in the state's thread).
int g_folderChecks = 0;
} // namespace

// The three parts cover one another without a gap: the count holds while the folder is being
// checked, SetupRun from its start to its last step, and the panel's own flag while an existing
// diary is adopted and unlocked. All of them are static, so a screen created anew still sees work
// that an earlier one began.
bool SetupScreen::isSetupRunning() {
    return g_folderChecks > 0 || SetupRun::isRunning() || SetupOpenDiary::isOpening();
}

void SetupScreen::setupLayout() {
    _card = new QFrame;
    _card->setObjectName(QStringLiteral("setupCard"));
    _card->setMaximumWidth(kCardMaxWidth);
    auto *column = new QVBoxLayout(_card);
    column->setContentsMargins(kCardPadding, kCardPadding, kCardPadding, kCardPadding);
    // No automatic spacing: each gap in the card is an explicit addSpacing, so a section sets its
    // own distances.
    column->setSpacing(0);
    setupHeader(column);
    setupSecurity(column);
    setupStorage(column);
    setupPreferences(column);

    column->addSpacing(32);
    _complete = new QPushButton;
    _complete->setObjectName(QStringLiteral("completeSetupButton"));
    _complete->setCursor(Qt::PointingHandCursor);
    _complete->setMinimumHeight(50);
    Keyboard::activateOnEnter(_complete);
    connect(_complete, &QPushButton::clicked, this, &SetupScreen::_completeSetup);
    column->addWidget(_complete);

    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("setupPage"));
    auto *rows = new QVBoxLayout(page);
    rows->setContentsMargins(24, 32, 24, 32);
    // Only the card has a stretch factor, so it takes the width first. Once it has reached its
    // maximum, the two empty stretches share what is left and keep it centred.
    auto *centre = new QHBoxLayout;
    centre->addStretch(0);
    centre->addWidget(_card, 1);
    centre->addStretch(0);
    rows->addLayout(centre);
    rows->addStretch(1);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("setupScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The page follows the width of the viewport, so the labels wrap; with the horizontal bar
    // switched off, a wider page would be cut off without a way to reach the rest.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(page);
    Keyboard::noTabStop(scroll);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
}

// The caller keeps the returned label, since its text is set only in retranslate. The same holds
// for addFieldLabel.
QLabel *SetupScreen::addSectionTitle(QVBoxLayout *column) {
    auto *title = new QLabel;
    title->setFont(Theme::pixelFont(font(), 18, QFont::Bold));
    column->addSpacing(28);
    column->addWidget(title);
    column->addSpacing(14);
    return title;
}

QLabel *SetupScreen::addFieldLabel(QVBoxLayout *column) {
    auto *label = new QLabel;
    label->setFont(Theme::pixelFont(font(), 14, QFont::DemiBold));
    column->addWidget(label);
    column->addSpacing(8);
    return label;
}

void SetupScreen::setupHeader(QVBoxLayout *column) {
    _heading = new QLabel;
    _heading->setObjectName(QStringLiteral("setupHeading"));
    _heading->setWordWrap(true);
    _heading->setFont(Theme::pixelFont(font(), 28, QFont::Bold));
    column->addWidget(_heading);
    column->addSpacing(8);

    _introduction = new QLabel;
    _introduction->setObjectName(QStringLiteral("setupIntroduction"));
    _introduction->setWordWrap(true);
    _introduction->setFont(Theme::pixelFont(font(), 15));
    column->addWidget(_introduction);

    // Shown only after a damaged preferences file was moved aside: the person should know
    // where it went, since the key of an existing diary may be in it.
    _notice = new QLabel;
    _notice->setObjectName(QStringLiteral("damagedPreferencesNotice"));
    _notice->setWordWrap(true);
    _notice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    _notice->setFont(Theme::pixelFont(font(), 14));
    _notice->setContentsMargins(12, 10, 12, 10);
    _notice->setVisible(!AppState::damagedPreferencesKeptAs().isEmpty());
    column->addSpacing(16);
    column->addWidget(_notice);
}

void SetupScreen::setupSecurity(QVBoxLayout *column) {
    _securityTitle = addSectionTitle(column);
    _passwordLabel = addFieldLabel(column);
    _password = new PasswordField(QStringLiteral("passwordField"));
    column->addWidget(_password);
    column->addSpacing(16);

    _confirmLabel = addFieldLabel(column);
    _confirm = new PasswordField(QStringLiteral("confirmField"));
    column->addWidget(_confirm);
    _passwordLabel->setBuddy(_password->lineEdit());
    _confirmLabel->setBuddy(_confirm->lineEdit());

    // Enter moves on to the confirmation, and from there completes the setup.
    connect(_password, &PasswordField::submitted, this, [this] { _confirm->setFocus(); });
    connect(_confirm, &PasswordField::submitted, this, &SetupScreen::_completeSetup);
}

void SetupScreen::setupStorage(QVBoxLayout *column) {
    _storageTitle = addSectionTitle(column);
    _directoryLabel = addFieldLabel(column);

    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    _directoryField = new QLineEdit;
    _directoryField->setObjectName(QStringLiteral("dataDirectoryField"));
    _directoryField->setReadOnly(true);
    _directoryField->setMinimumHeight(42);
    row->addWidget(_directoryField, 1);
    _browse = new QPushButton;
    _browse->setObjectName(QStringLiteral("browseButton"));
    _browse->setCursor(Qt::PointingHandCursor);
    _browse->setMinimumHeight(42);
    Keyboard::activateOnEnter(_browse);
    connect(_browse, &QPushButton::clicked, this, &SetupScreen::_selectDataDirectory);
    row->addWidget(_browse);
    column->addLayout(row);
    _directoryLabel->setBuddy(_directoryField);

    // The panel hides itself in its constructor and takes up no room until offerFor finds a diary
    // that carries its key.
    _openDiary = new SetupOpenDiary(_state, _desktop);
    column->addWidget(_openDiary);
}

void SetupScreen::setupPreferences(QVBoxLayout *column) {
    _preferencesTitle = addSectionTitle(column);
    _darkTheme = new SwitchRow(QStringLiteral("darkThemeSwitch"));
    column->addWidget(_darkTheme);
    column->addSpacing(6);
    _appLock = new SwitchRow(QStringLiteral("appLockSwitch"));
    _appLock->setChecked(true);
    column->addWidget(_appLock);
    // Creates _timeoutRow, so it must come before the connection below. The row starts out
    // visible, which matches the lock being switched on above; no toggle is needed to bring the
    // two into step.
    setupLockTimeout(column);
    // The value stays while the row is hidden and is stored either way.
    connect(_appLock, &SwitchRow::toggled, _timeoutRow, &QWidget::setVisible);
}

void SetupScreen::setupLockTimeout(QVBoxLayout *column) {
    _timeoutRow = new QWidget;
    _timeoutRow->setObjectName(QStringLiteral("lockTimeoutRow"));
    auto *rows = new QVBoxLayout(_timeoutRow);
    rows->setContentsMargins(0, 14, 0, 0);
    rows->setSpacing(4);

    _timeoutTitle = new QLabel;
    _timeoutTitle->setFont(Theme::pixelFont(font(), 15));
    rows->addWidget(_timeoutTitle);
    _timeoutText = new QLabel;
    _timeoutText->setObjectName(QStringLiteral("lockTimeoutLabel"));
    _timeoutText->setFont(Theme::pixelFont(font(), 13));
    rows->addWidget(_timeoutText);

    _timeoutSlider = new TimeoutSlider(kMaxTimeoutMinutes);
    // Set before the signal is connected: setLockTimeout calls retranslate, which writes to
    // widgets that do not exist yet at this point, such as the complete button.
    _timeoutSlider->showValue(_lockTimeout);
    rows->addWidget(_timeoutSlider);
    connect(_timeoutSlider, &TimeoutSlider::valueChanged, this, &SetupScreen::setLockTimeout);
    column->addWidget(_timeoutRow);
}

void SetupScreen::_initializeDataDirectory() {
    // A setup that stored its settings but not its key keeps the folder it chose; otherwise
    // the documents folder itself: the database goes straight into the chosen folder.
    const QString stored = _state.settings().dataDirectory;
    setDataDirectory(stored.isEmpty() ? DirectoryChooser::documentsDirectory() : stored);
}

void SetupScreen::_selectDataDirectory() {
    _chooser->choose(this, Ui::l10n(_state).dataDirectoryLabel(), _dataDirectory);
}

// The one way to change the folder, for the initial one as well as a chosen one, so that the
// field, its tooltip and the offer to open a diary stay in step.
void SetupScreen::setDataDirectory(const QString &path) {
    _dataDirectory = path;
    _directoryField->setText(path);
    // Shows the beginning of a path that is longer than the field; the tooltip has all of it.
    _directoryField->setCursorPosition(0);
    _directoryField->setToolTip(path);
    _openDiary->offerFor(path);
}

// The minutes appear in the label, the slider's bubble and its accessible text, so all texts are
// written again rather than one of them.
void SetupScreen::setLockTimeout(int minutes) {
    _lockTimeout = minutes;
    retranslate();
}

// Judges each field by itself, so both can carry a message at once: "abc" with an empty
// confirmation gives TooShort and a missing confirmation. Five code units are refused and six
// pass. Whether the two entries match is left to _completeSetup, so true does not mean that they
// are equal.
bool SetupScreen::validate() {
    const QString password = _password->text();
    if (password.isEmpty())
        _passwordProblem = PasswordProblem::Empty;
    else if (password.size() < kMinimumPasswordLength)
        _passwordProblem = PasswordProblem::TooShort;
    else
        _passwordProblem = PasswordProblem::None;
    _confirmationMissing = _confirm->text().isEmpty();
    // Forgets the mismatch found by an earlier press; otherwise its message would stay after the
    // entries were corrected.
    _confirmationDiffers = false;
    retranslate();
    return _passwordProblem == PasswordProblem::None && !_confirmationMissing;
}

void SetupScreen::_completeSetup() {
    // Disabling the button is not enough: Enter in the confirmation field comes here without it,
    // and the button stays enabled while the open-diary panel is at work.
    if (isSetupRunning()) {
        PLOG() << "Setup is already running; the request is ignored";
        return;
    }
    if (!validate())
        return;
    // Exactly as typed: a space is part of the password.
    const QString password = _password->text();
    if (password != _confirm->text()) {
        // Under the field it concerns, as every other message of the form.
        _confirmationDiffers = true;
        // validate has already written the texts with the flag cleared, so they are written once
        // more to show the mismatch.
        retranslate();
        _confirm->setFocus();
        return;
    }
    // A new key beside entries enciphered under another one would hide them for good. Reading
    // the folder's diary grows with it, so the state does it on a worker.
    setRunning(true);
    // Counted before the check begins, so a second request is turned away while the worker is
    // still reading.
    ++g_folderChecks;
    // Shared by both handlers below, because an exception that leaves the first one also arrives
    // at the second. The first call takes the count from 1 to 0; another finds the flag false and
    // leaves it at 0 instead of -1.
    auto counted = std::make_shared<bool>(true);
    const auto endCheck = [counted] {
        if (std::exchange(*counted, false))
            --g_folderChecks;
    };
    QPointer<SetupScreen> self(this);
    // The state, not the screen, is the continuation's context: the screen may go meanwhile.
    _state.folderHoldsEncipheredDiary(_dataDirectory)
        .then(&_state,
              [self, password, endCheck](bool holdsOtherDiary) {
                  // Ends the check before the run is started. Both happen in the same call on the
                  // UI thread, so no other press can come in between.
                  endCheck();
                  // With the screen gone there is no form left to take the settings from: no run
                  // starts, and nothing has been stored.
                  if (!self)
                      return;
                  if (holdsOtherDiary) {
                      self->setRunning(false);
                      self->_showErrorDialog(
                          Ui::l10n(self->_state)
                              .folderHoldsOtherDiary(AppState::damagedPreferencesKeptAs()));
                      return;
                  }
                  self->_startRun(password);
              })
        .onFailed(&_state, [self, endCheck](const std::exception &e) {
            endCheck();
            // The check itself could not run: nothing was stored, so the person may try again.
            PWARN() << "Could not check the chosen folder: " << e.what();
            if (self)
                self->setRunning(false);
        });
}

void SetupScreen::_startRun(const QString &password) {
    AppSettings settings; // no language, window size or last day: those come later
    settings.dataDirectory = _dataDirectory;
    settings.isDarkTheme = _darkTheme->isChecked();
    settings.lockTimeoutMinutes = _lockTimeout;
    settings.isAppLockEnabled = _appLock->isChecked();
    settings.version = AppSettings::kDefaultVersion;
    settings.createdBy = AppSettings::kDefaultCreatedBy;

    // Must come before start(): if the settings cannot be stored, the run fails and calls the
    // finished function inside start() itself. Disabling the button afterwards would leave it
    // disabled for good.
    setRunning(true);
    QPointer<SetupScreen> self(this);
    SetupRun::start(_state, _desktop, this, settings, password, [self] {
        if (self)
            self->setRunning(false);
    });
    // Once the key work has the password, the fields need not hold it any longer. A run that
    // failed before getting there keeps them, so the person can simply try again.
    if (isSetupRunning()) {
        _password->lineEdit()->clear();
        _confirm->lineEdit()->clear();
    }
}

// Changes only how the button looks and reacts. What keeps a second run out is the test of
// isSetupRunning in _completeSetup.
void SetupScreen::setRunning(bool running) {
    _complete->setEnabled(!running);
    _complete->setCursor(running ? Qt::BusyCursor : Qt::PointingHandCursor);
}

// The folder check begun in the constructor may answer only after this. The panel then moves the
// focus to its own password field itself.
void SetupScreen::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // The first thing to type is the password: the folder's own diary's, when it has one.
    if (!_openDiary->takeFocus())
        _password->setFocus(Qt::OtherFocusReason);
}

void SetupScreen::_showErrorDialog(const QString &message) {
    _desktop.showError(this, Ui::l10n(_state), message);
}

void SetupScreen::refresh() {
    const bool dark = Ui::isDark(_state);
    // The optional is empty at first and so differs from both true and false, which makes the
    // first refresh apply the theme. Later ones set the style sheets again only when the value
    // flips.
    if (_appliedDark != dark) {
        _appliedDark = dark;
        applyTheme(dark);
    }
    retranslate();
}

// Needs every widget of the form, so it may run only after setupLayout. It also writes the error
// messages anew from the stored problems, so moving the slider or changing the language does not
// lose them.
void SetupScreen::retranslate() {
    const AppLocalizations &l10n = Ui::l10n(_state);
    _heading->setText(l10n.setupHeading());
    _introduction->setText(l10n.setupIntroduction());
    _securityTitle->setText(l10n.securitySection());
    _passwordLabel->setText(l10n.passwordLabel());
    _password->setPlaceholderText(l10n.setupPasswordHint());
    _confirmLabel->setText(l10n.confirmPasswordLabel());
    _confirm->setPlaceholderText(l10n.setupConfirmPasswordHint());
    _storageTitle->setText(l10n.dataStorageSection());
    _directoryLabel->setText(l10n.dataDirectoryLabel());
    _directoryField->setPlaceholderText(l10n.dataDirectoryHint());
    _browse->setText(l10n.browseButton());
    _preferencesTitle->setText(l10n.preferencesSection());
    _darkTheme->setTitle(l10n.darkThemeTitle());
    _darkTheme->setSubtitle(l10n.darkThemeSubtitle());
    _appLock->setTitle(l10n.appLockTitle());
    _appLock->setSubtitle(l10n.setupAppLockSubtitle());
    _timeoutTitle->setText(l10n.lockTimeoutTitle());
    _timeoutText->setText(l10n.lockTimeoutText(_lockTimeout));
    _timeoutSlider->setBubbleText(l10n.lockTimeoutSliderLabel(_lockTimeout));
    _timeoutSlider->setRangeTexts(l10n.lockTimeoutRangeStart(), l10n.lockTimeoutRangeEnd());
    _complete->setText(l10n.completeSetupButton());
    _password->setAccessibleTexts(l10n.passwordLabel(), l10n.showPasswordAction(),
                                  l10n.hidePasswordAction());
    _confirm->setAccessibleTexts(l10n.confirmPasswordLabel(), l10n.showPasswordAction(),
                                 l10n.hidePasswordAction());
    _directoryField->setAccessibleName(l10n.dataDirectoryLabel());
    _timeoutSlider->setAccessibleTexts(l10n.lockTimeoutTitle(), l10n.lockTimeoutText(_lockTimeout));
    _openDiary->retranslate();
    if (const QString kept = AppState::damagedPreferencesKeptAs(); !kept.isEmpty())
        _notice->setText(l10n.damagedPreferencesKept(kept));

    // None clears the message, which is how a corrected password loses its error at the next
    // press.
    switch (_passwordProblem) {
    case PasswordProblem::None:
        _password->setErrorText({});
        break;
    case PasswordProblem::Empty:
        _password->setErrorText(l10n.setupEmptyPassword());
        break;
    case PasswordProblem::TooShort:
        _password->setErrorText(l10n.passwordTooShort());
        break;
    }
    // The missing confirmation goes first, though the two flags are not set together: a mismatch
    // is recorded only after validate has found both fields filled.
    _confirm->setErrorText(_confirmationMissing   ? l10n.setupEmptyConfirmation()
                           : _confirmationDiffers ? l10n.passwordsDoNotMatch()
                                                  : QString());
}

void SetupScreen::applyTheme(bool dark) {
    const Theme::Colors &c = Theme::colors(dark);
    // The object name in the selector keeps the border to the card. QLabel is a QFrame too, so a
    // plain QFrame rule would draw a box around each label inside.
    _card->setStyleSheet(QStringLiteral("QFrame#setupCard { background-color: %1;"
                                        " border: 1px solid %2; border-radius: 16px; }")
                             .arg(Theme::css(c.card), Theme::css(c.divider)));
    const QString dimmed = QStringLiteral("color: %1;").arg(Theme::css(c.dimmedText));
    for (QLabel *label : {_introduction, _timeoutText})
        label->setStyleSheet(dimmed);
    _notice->setStyleSheet(QStringLiteral("QLabel#damagedPreferencesNotice { background-color: %1;"
                                          " border: 1px solid %2; border-radius: 8px; color: %3; }")
                               .arg(Theme::css(c.errorBackground), Theme::css(c.errorBorder),
                                    Theme::css(c.errorText)));
    _password->setDark(dark);
    _confirm->setDark(dark);
    _darkTheme->setDark(dark);
    _appLock->setDark(dark);
    _openDiary->setDark(dark);

    // Each arg call fills the lowest numbers still open: the colour goes to every %1, the radius
    // to %2, and the last two strings to %3 and %4. The calls must keep that order. Hover and
    // pressed use the primary colour with an alpha of 20 and 45 out of 255, about 8 and 18
    // percent.
    _browse->setStyleSheet(
        QStringLiteral("QPushButton { background-color: transparent; color: %1;"
                       " border: 1px solid %1; border-radius: %2px;"
                       " font-weight: bold; padding: 0 18px; }"
                       "QPushButton:hover { background-color: %3; }"
                       "QPushButton:pressed { background-color: %4; }"
                       "QPushButton:focus { border: 2px solid %1; background-color: %3; }")
            .arg(Theme::css(c.primary))
            .arg(Theme::kFieldRadius)
            .arg(Theme::css(QColor(c.primary.red(), c.primary.green(), c.primary.blue(), 20)),
                 Theme::css(QColor(c.primary.red(), c.primary.green(), c.primary.blue(), 45))));
    // The four colours take %1 to %4 in one call, which leaves %5 for the radius although it
    // stands earlier in the text. darker(106) divides the brightness by 1.06 and darker(115) by
    // 1.15, so a pressed button is darker than a hovered one.
    _complete->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; color: %2; border: none;"
                       " border-radius: %5px; font-size: 16px; font-weight: bold;"
                       " padding: 0 16px; }"
                       "QPushButton:hover { background-color: %3; }"
                       "QPushButton:pressed { background-color: %4; }"
                       // Inside the fill, in the colour that reads on it.
                       "QPushButton:focus { border: 3px solid %2; }")
            .arg(Theme::css(c.primary), Theme::css(c.onPrimary), Theme::css(c.primary.darker(106)),
                 Theme::css(c.primary.darker(115)))
            .arg(Theme::kFieldRadius));
    _timeoutSlider->setDark(dark);
}
