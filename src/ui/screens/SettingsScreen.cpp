// The settings page: its layout, built once; SettingsScreenView.cpp keeps it in step with the
// state and SettingsScreenActions.cpp holds what its controls do.

#include "screens/SettingsScreen.h"

#include "app/Theme.h"
#include "app/UiContext.h"
#include "platform/DirectoryChooser.h"
#include "screens/ChangePasswordDialog.h"
#include "state/AppState.h"
#include "widgets/Keyboard.h"
#include "widgets/PaintedIcons.h"
#include "widgets/SettingsTile.h"
#include "widgets/Spinner.h"
#include "widgets/SwitchRow.h"
#include "widgets/TimeoutSlider.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The column's limit without the page's side margins of 20 each, so it stops growing once the
// viewport is 800 wide.
constexpr int kPageMaxWidth = 760;
constexpr int kAppIconSize = 80;
constexpr int kMaxTimeoutMinutes = 60;
} // namespace

// Builds the whole page once, before the state's signal is connected, so a change reaches
// refresh() only when the rows exist. The chooser and the licence watcher are children of the page
// and are deleted with it.
SettingsScreen::SettingsScreen(AppState &state, Desktop &desktop, QWidget *parent)
    : QWidget(parent), _state(state), _desktop(desktop),
      _chooser(new DirectoryChooser(desktop, this)),
      _licenseWatcher(new QFutureWatcher<LicenseText::Loaded>(this)) {
    setObjectName(QStringLiteral("settingsScreen"));
    setAutoFillBackground(true);
    setupLayout();
    setupShortcuts();
    _loadVersionInfo();

    connect(_chooser, &DirectoryChooser::chosen, this, &SettingsScreen::changeDataDirectory);
    connect(_chooser, &DirectoryChooser::failed, this, [this](const QString &error) {
        _showErrorDialog(Ui::l10n(_state).errorSelectingDirectory(error));
    });
    connect(_licenseWatcher, &QFutureWatcherBase::finished, this, &SettingsScreen::onLicenseLoaded);

    // A zero, single-shot timer gathers bursts: three changed() signals within one turn of the
    // event loop restart it twice and end in one refresh().
    _refreshTimer.setSingleShot(true);
    _refreshTimer.setInterval(0);
    connect(&_refreshTimer, &QTimer::timeout, this, &SettingsScreen::refresh);
    connect(&_state, &AppState::changed, this, [this] { _refreshTimer.start(); });
    // The setup functions leave the labels without text, so the first refresh() is called directly
    // instead of waiting for the event loop.
    refresh();
}

SettingsScreen::~SettingsScreen() = default;

// The app bar is laid out beside the scroll area, not in it, and so stays in place while the page
// scrolls. The sections appear in the order of the setup calls.
void SettingsScreen::setupLayout() {
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    setupAppBar(outer);

    _page = new QWidget;
    _page->setObjectName(QStringLiteral("settingsPage"));
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    setupBanner(column);
    setupSecurity(column);
    setupData(column);
    setupAppearance(column);
    setupAbout(column);
    setupLicenses(column);
    // Takes up spare height, so that in a tall window the sections stay together at the top.
    column->addStretch(1);

    // One column, centred, no wider than reads well.
    auto *centre = new QHBoxLayout(_page);
    centre->setContentsMargins(20, 16, 20, 28);
    centre->addStretch(0);
    auto *holder = new QWidget;
    // In a viewport 1000 wide, 960 remain inside the margins; the holder stops at 760 and the two
    // stretches share the other 200, 100 on each side. Below 800 the holder, the one item with a
    // stretch factor, takes the full width.
    holder->setMaximumWidth(kPageMaxWidth);
    // The sections were added to a layout that had no widget yet; this call makes their widgets
    // children of the holder.
    holder->setLayout(column);
    centre->addWidget(holder, 1);
    centre->addStretch(0);

    _scroll = new QScrollArea(this);
    _scroll->setObjectName(QStringLiteral("settingsScroll"));
    _scroll->setFrameShape(QFrame::NoFrame);
    // The page follows the viewport's width, so long labels wrap. With the horizontal bar switched
    // off, a page that kept its own width could be cut at the side.
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setWidget(_page);
    Keyboard::noTabStop(_scroll);
    outer->addWidget(_scroll, 1);
}

void SettingsScreen::setupAppBar(QVBoxLayout *outer) {
    _appBar = new QWidget(this);
    _appBar->setObjectName(QStringLiteral("settingsAppBar"));
    // Has the background drawn through the style, so that a colour from a style sheet shows on the
    // bar.
    _appBar->setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(_appBar);
    row->setContentsMargins(8, 8, 16, 8);
    row->setSpacing(8);
    _back = new QToolButton(_appBar);
    _back->setObjectName(QStringLiteral("backButton"));
    _back->setAutoRaise(true);
    _back->setIconSize(QSize(24, 24));
    _back->setFixedSize(40, 40);
    // By default a tool button takes the focus from Tab alone. With the click added, pressing it
    // also brings the focus into the page, where the shortcuts of setupShortcuts() need it.
    _back->setFocusPolicy(Qt::StrongFocus);
    _back->setCursor(Qt::PointingHandCursor);
    Keyboard::activateOnEnter(_back);
    connect(_back, &QToolButton::clicked, this, &SettingsScreen::backRequested);
    row->addWidget(_back);
    _title = new QLabel(_appBar);
    _title->setObjectName(QStringLiteral("settingsTitle"));
    _title->setFont(Theme::pixelFont(font(), 20, QFont::DemiBold));
    row->addWidget(_title, 1);
    outer->addWidget(_appBar);
}

// Appends a header and a framed card to the column. The header is returned without text for the
// caller to keep. The card's inner layout comes back through `card`, which is written without a
// check and so must not be null. The frames share one object name; _cards lists them for code that
// needs them one by one.
QLabel *SettingsScreen::addSection(QVBoxLayout *column, QVBoxLayout **card) {
    auto *header = new QLabel;
    header->setFont(Theme::pixelFont(font(), 16, QFont::Bold));
    header->setContentsMargins(4, 0, 0, 0);
    column->addSpacing(22);
    column->addWidget(header);
    column->addSpacing(8);
    auto *frame = new QFrame;
    frame->setObjectName(QStringLiteral("settingsCard"));
    _cards << frame;
    *card = new QVBoxLayout(frame);
    (*card)->setContentsMargins(6, 6, 6, 6);
    (*card)->setSpacing(0);
    column->addWidget(frame);
    return header;
}

// Takes 5 pixels of height: the line's 1 and 2 on either side. The layouts that receive it have no
// spacing of their own, so the gaps come from here.
void SettingsScreen::addDivider(QVBoxLayout *card) {
    auto *line = new QFrame;
    line->setObjectName(QStringLiteral("settingsDivider"));
    line->setFixedHeight(1);
    _dividers << line;
    card->addSpacing(2);
    card->addWidget(line);
    card->addSpacing(2);
}

// The name is decoded as Latin-1, which fits the ASCII literals passed in. The layout takes the
// tile over; the returned pointer is for the caller's icon and handler.
SettingsTile *SettingsScreen::addTile(QVBoxLayout *card, const char *name) {
    auto *tile = new SettingsTile(QString::fromLatin1(name));
    card->addWidget(tile);
    return tile;
}

// There is no addSection() here: the banner sits straight in the column with no card around it,
// and it is the one tile that is set to be framed.
void SettingsScreen::setupBanner(QVBoxLayout *column) {
    _banner = new SettingsTile(QStringLiteral("supportBanner"));
    _banner->setFramed(true);
    _banner->setLeadingIcon(SettingsIcons::heart);
    _banner->setTrailing(SettingsTile::Trailing::OpenExternal);
    _banner->setTitleFont(Theme::pixelFont(font(), 15, QFont::DemiBold));
    connect(_banner, &QAbstractButton::clicked, this, &SettingsScreen::_openSharewareSupport);
    column->addSpacing(4);
    column->addWidget(_banner);
}

void SettingsScreen::setupSecurity(QVBoxLayout *column) {
    QVBoxLayout *card = nullptr;
    _securityHeader = addSection(column, &card);
    _changePassword = addTile(card, "changePasswordTile");
    _changePassword->setLeadingIcon(SettingsIcons::key);
    _changePassword->setTrailing(SettingsTile::Trailing::Chevron);
    connect(_changePassword, &QAbstractButton::clicked, this,
            &SettingsScreen::_showChangePasswordDialog);
    addDivider(card);

    _appLock = new SwitchRow(QStringLiteral("appLockSwitch"));
    _appLock->setContentsMargins(16, 4, 16, 4);
    // The handler uses _timeoutRow, which setupLockTimeout() makes further down, so nothing may
    // flip the switch before that call.
    connect(_appLock, &SwitchRow::toggled, this, [this](bool on) {
        // The row shows at once; the stored value comes back with the next redraw.
        _timeoutRow->setVisible(on);
        // The settings are read from the state at the moment of the toggle. A copy captured while
        // building the page would write back values that have changed since.
        storeSettings(_state.settings().copyWith({.isAppLockEnabled = on}));
    });
    card->addWidget(_appLock);
    setupLockTimeout(card);
    setupRemotePictures(card);
}

void SettingsScreen::setupLockTimeout(QVBoxLayout *card) {
    _timeoutRow = new QWidget;
    _timeoutRow->setObjectName(QStringLiteral("lockTimeoutRow"));
    auto *outer = new QVBoxLayout(_timeoutRow);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The divider lies inside the row, so hiding _timeoutRow takes the line with it. Outside, it
    // would stay behind and meet the divider that setupRemotePictures() adds, giving two lines in
    // a row.
    addDivider(outer);
    auto *rows = new QVBoxLayout;
    rows->setContentsMargins(16, 10, 16, 10);
    rows->setSpacing(2);
    outer->addLayout(rows);

    auto *head = new QHBoxLayout;
    head->setSpacing(16);
    _timeoutIcon = new QLabel;
    // The fixed size keeps the icon's place even before a picture is set, and the slider's indent
    // below counts on it.
    _timeoutIcon->setFixedSize(24, 24);
    head->addWidget(_timeoutIcon, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    _timeoutTitle = new QLabel;
    _timeoutTitle->setFont(Theme::pixelFont(font(), 15));
    texts->addWidget(_timeoutTitle);
    _timeoutText = new QLabel;
    _timeoutText->setObjectName(QStringLiteral("lockTimeoutLabel"));
    _timeoutText->setFont(Theme::pixelFont(font(), 13));
    _dimmedLabels << _timeoutText;
    texts->addWidget(_timeoutText);
    head->addLayout(texts, 1);
    rows->addLayout(head);

    // The slider starts under the texts, past the icon.
    auto *indent = new QHBoxLayout;
    // 40 is the icon's width of 24 plus the head row's spacing of 16; change one of them and this
    // has to follow.
    indent->setContentsMargins(40, 0, 0, 0);
    _timeoutSlider = new TimeoutSlider(kMaxTimeoutMinutes);
    indent->addWidget(_timeoutSlider);
    rows->addLayout(indent);
    connect(_timeoutSlider, &TimeoutSlider::valueChanged, this, &SettingsScreen::setLockTimeout);
    card->addWidget(_timeoutRow);
}

// Whether the pictures entries link to on the web are fetched: a matter of privacy, as every
// fetch tells a site that the entry was opened, and when.
void SettingsScreen::setupRemotePictures(QVBoxLayout *card) {
    addDivider(card);
    _remotePictures = new SwitchRow(QStringLiteral("remotePicturesSwitch"));
    _remotePictures->setContentsMargins(16, 4, 16, 4);
    connect(_remotePictures, &SwitchRow::toggled, this, [this](bool on) {
        storeSettings(_state.settings().copyWith({.loadRemotePictures = on}));
    });
    card->addWidget(_remotePictures);
}

// Four tiles with a divider between neighbours. The card draws no lines by itself, so a new tile
// needs its own addDivider() call before it.
void SettingsScreen::setupData(QVBoxLayout *column) {
    QVBoxLayout *card = nullptr;
    _dataHeader = addSection(column, &card);
    _dataDirectory = addTile(card, "dataDirectoryTile");
    _dataDirectory->setLeadingIcon(SettingsIcons::folder);
    _dataDirectory->setTrailing(SettingsTile::Trailing::Chevron);
    _dataDirectory->setSubtitleMaxLines(2);
    _folderSpinner = new Spinner(20);
    _folderSpinner->setObjectName(QStringLiteral("dataDirectorySpinner"));
    // Hidden explicitly, as a child widget would otherwise appear together with the page.
    _folderSpinner->hide();
    _dataDirectory->setTrailingWidget(_folderSpinner);
    connect(_dataDirectory, &QAbstractButton::clicked, this, &SettingsScreen::_selectDataDirectory);
    addDivider(card);
    _backups = addTile(card, "backupsTile");
    _backups->setLeadingIcon(SettingsIcons::history);
    _backups->setTrailing(SettingsTile::Trailing::Chevron);
    connect(_backups, &QAbstractButton::clicked, this, &SettingsScreen::_showBackupsDialog);
    addDivider(card);
    _export = addTile(card, "exportTile");
    _export->setLeadingIcon(SettingsIcons::openExternal);
    _export->setTrailing(SettingsTile::Trailing::Chevron);
    connect(_export, &QAbstractButton::clicked, this, &SettingsScreen::_showExportDialog);
    addDivider(card);
    _clearData = addTile(card, "clearDataTile");
    _clearData->setLeadingIcon(SettingsIcons::trash);
    _clearData->setTrailing(SettingsTile::Trailing::Chevron);
    connect(_clearData, &QAbstractButton::clicked, this, &SettingsScreen::_showClearDataDialog);
}

void SettingsScreen::setupAppearance(QVBoxLayout *column) {
    QVBoxLayout *card = nullptr;
    _appearanceHeader = addSection(column, &card);
    _language = addTile(card, "languageTile");
    _language->setLeadingIcon(SettingsIcons::globe);
    // The drop-down is the control; the row around it is not a stop of its own.
    _language->setInteractive(false);
    _languageBox = new QComboBox;
    _languageBox->setObjectName(QStringLiteral("languageBox"));
    _languageBox->setFocusPolicy(Qt::StrongFocus);
    // The items get their texts after the box is built, and the texts change with the language;
    // this policy lets the width follow each time, not just at the first showing.
    _languageBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    _languageBox->setCursor(Qt::PointingHandCursor);
    // "System default" (no code), then every language the program has translations for.
    _languageBox->addItem(QString(), QString());
    // The code is kept as the item's data, so the visible text can change without touching it. As
    // "System default" holds index 0, the first code sits at index 1 and the second at index 2.
    for (const QString &code : LocaleResolution::supportedLanguages())
        _languageBox->addItem(QString(), code);
    // Sends the box's events through eventFilter(), which holds back the wheel.
    _languageBox->installEventFilter(this);
    // activated comes from the person's choice and not from setCurrentIndex(), so showing the
    // stored language in the box does not store it again. It also comes when the current item is
    // picked once more.
    connect(_languageBox, &QComboBox::activated, this, &SettingsScreen::chooseLanguage);
    _language->setTrailingWidget(_languageBox);
    addDivider(card);

    _darkTheme = new SwitchRow(QStringLiteral("darkThemeSwitch"));
    _darkTheme->setContentsMargins(16, 4, 16, 4);
    connect(_darkTheme, &SwitchRow::toggled, this,
            [this](bool on) { storeSettings(_state.settings().copyWith({.isDarkTheme = on})); });
    card->addWidget(_darkTheme);
}

void SettingsScreen::setupAbout(QVBoxLayout *column) {
    QVBoxLayout *card = nullptr;
    _aboutHeader = addSection(column, &card);
    _appIcon = new QLabel;
    _appIcon->setObjectName(QStringLiteral("appIcon"));
    // Reserves the square from the start, so the rows below do not move when the picture is set.
    _appIcon->setFixedSize(kAppIconSize, kAppIconSize);
    _appIcon->setAlignment(Qt::AlignCenter);
    card->addSpacing(14);
    card->addWidget(_appIcon, 0, Qt::AlignHCenter);
    card->addSpacing(8);

    _about = addTile(card, "aboutTile");
    _about->setLeadingIcon(SettingsIcons::info);
    _about->setTrailing(SettingsTile::Trailing::Chevron);
    _versionInfoLabel = new QLabel(_about);
    _versionInfoLabel->setObjectName(QStringLiteral("versionInfoLabel"));
    _versionInfoLabel->setWordWrap(true);
    _versionInfoLabel->setFont(Theme::pixelFont(font(), 12));
    // The label covers part of the tile and would catch the mouse there; this way a click on the
    // note still reaches the tile and opens the about dialog.
    _versionInfoLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    _versionInfoLabel->hide();
    _dimmedLabels << _versionInfoLabel;
    _about->textColumn()->addWidget(_versionInfoLabel);
    connect(_about, &QAbstractButton::clicked, this, &SettingsScreen::_showAboutDialog);

    _releaseDate = addTile(card, "releaseDateTile");
    _releaseDate->setLeadingIcon(SettingsIcons::calendar);
    // This tile and the next only show a fact: no handler is connected to them, so neither acts as
    // a button.
    _releaseDate->setInteractive(false);
    _createdBy = addTile(card, "createdByTile");
    _createdBy->setLeadingIcon(SettingsIcons::code);
    _createdBy->setInteractive(false);
}

// The section starts with the spinner visible and the text hidden. The text is loaded through
// _licenseWatcher, whose finished signal leads to onLicenseLoaded().
void SettingsScreen::setupLicenses(QVBoxLayout *column) {
    QVBoxLayout *card = nullptr;
    _licensesHeader = addSection(column, &card);
    _licenseSpinner = new Spinner(28);
    _licenseSpinner->setObjectName(QStringLiteral("licenseSpinner"));
    card->addSpacing(12);
    card->addWidget(_licenseSpinner, 0, Qt::AlignHCenter);
    _licenseLabel = new QLabel;
    _licenseLabel->setObjectName(QStringLiteral("licenseText"));
    _licenseLabel->setWordWrap(true);
    // Left to itself a label guesses whether its text is markup, and words in angle brackets could
    // vanish from a licence.
    _licenseLabel->setTextFormat(Qt::PlainText);
    // Selecting by mouse alone gives the label focus on a click but does not make it a Tab stop.
    _licenseLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    _licenseLabel->setContentsMargins(14, 6, 14, 12);
    _licenseLabel->hide();
    card->addWidget(_licenseLabel);
}

// Escape and Alt+Left both just emit backRequested(); leaving the page is up to whoever receives
// it.
void SettingsScreen::setupShortcuts() {
    for (const QKeySequence &keys :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::ALT | Qt::Key_Left)}) {
        auto *shortcut = new QShortcut(keys, this);
        // The keys work while the focus is on the page or a widget inside it, so they do not fire
        // for other parts of the window. showEvent() puts the focus there for this reason.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, &SettingsScreen::backRequested);
    }
}

// A control inside the page that already has the focus keeps it. The back button takes it when the
// focus is elsewhere or nothing has it.
void SettingsScreen::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // The keys that go back need the focus inside the page.
    if (!isAncestorOf(QApplication::focusWidget()))
        _back->setFocus(Qt::OtherFocusReason);
}

// The mouse's own Back button does the same as the shortcuts, on release. The event gets here only
// if no child kept it; other buttons go to the base class.
void SettingsScreen::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::BackButton) {
        emit backRequested();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

bool SettingsScreen::eventFilter(QObject *watched, QEvent *event) {
    // Scrolling the page over the drop-down must not change the language: the wheel reaches it
    // only once it has the focus (the timeout slider guards itself the same way).
    if (event->type() == QEvent::Wheel && watched == _languageBox && !_languageBox->hasFocus()) {
        // Returning true keeps the box from seeing the wheel, and the ignored event passes on to
        // its parents, so the page still scrolls under the pointer.
        event->ignore();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
