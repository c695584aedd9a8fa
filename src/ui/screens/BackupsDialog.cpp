/*
 * Shows the copies found in the backup folder and lets the person change that folder, set how many
 * are kept, make a copy elsewhere, or put one back. readFolder() lists the folder on a worker
 * thread, onListed() takes the answer, and showList() rebuilds the rows from _backups, the one
 * source for what is shown. Copying and restoring run as futures: setBusy() blocks other actions
 * and closing until their watcher reports. A restore goes through _askRestore() and restore(),
 * with a detour through askItsPassword() when the copy needs another password.
 */
#include "screens/BackupsDialog.h"

#include "Error.h"
#include "Log.h"
#include "app/Theme.h"
#include "app/UiContext.h"
#include "models/AppSettings.h"
#include "platform/Desktop.h"
#include "screens/PasswordPrompt.h"
#include "state/AppState.h"
#include "widgets/Keyboard.h"
#include "widgets/Spinner.h"

#include <QDir>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace {
// Left unscoped so the names pass straight as Qt's int column numbers. The order has to match the
// three header labels set in retranslate(). DayColumn also carries the row's file path under
// Qt::UserRole.
enum Column { DayColumn, EntriesColumn, SizeColumn };
} // namespace

// The widgets have to exist before retranslate() fills in their texts, so setupLayout() comes
// first. One watcher serves all folder reads and is connected once; readFolder() only gives it a
// new future. The folder isn't read here but in present().
BackupsDialog::BackupsDialog(AppState &state, Desktop &desktop, QWidget *parent)
    : QDialog(parent), _state(state), _desktop(desktop),
      _reader(new QFutureWatcher<QList<DiaryBackup::Info>>(this)) {
    setObjectName(QStringLiteral("backupsDialog"));
    setWindowModality(Qt::WindowModal);
    setupLayout();
    connect(_reader, &QFutureWatcherBase::finished, this, &BackupsDialog::onListed);
    retranslate();
}

BackupsDialog::~BackupsDialog() = default;

// Builds the widgets without any text; retranslate() supplies that, so a change of language needs
// no new layout. Buttons and labels get object names, by which style sheets and lookups can find
// them.
void BackupsDialog::setupLayout() {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 20);
    column->setSpacing(0);
    // The title inside the dialog too: not every desktop draws a title bar on dialogs.
    _heading = new QLabel(this);
    _heading->setObjectName(QStringLiteral("backupsHeading"));
    _heading->setFont(Theme::pixelFont(font(), 20, QFont::DemiBold));
    column->addWidget(_heading);
    column->addSpacing(10);
    _explanation = new QLabel(this);
    _explanation->setObjectName(QStringLiteral("backupsExplanation"));
    _explanation->setWordWrap(true);
    column->addWidget(_explanation);
    column->addSpacing(16);

    _folderLabel = new QLabel(this);
    _folderLabel->setFont(Theme::pixelFont(font(), 14, QFont::DemiBold));
    column->addWidget(_folderLabel);
    column->addSpacing(4);
    auto *folderRow = new QHBoxLayout;
    folderRow->setSpacing(8);
    _folder = new QLabel(this);
    _folder->setObjectName(QStringLiteral("backupFolderPath"));
    _folder->setWordWrap(true);
    _folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    folderRow->addWidget(_folder, 1);
    _changeFolder = new QPushButton(this);
    _changeFolder->setObjectName(QStringLiteral("changeBackupFolderButton"));
    // Buttons in a QDialog are auto-default unless told otherwise, and the focused one would then
    // become the default. It is turned off for every button but Close, so Enter pressed elsewhere
    // in the dialog can't start an action by surprise.
    _changeFolder->setAutoDefault(false);
    connect(_changeFolder, &QPushButton::clicked, this, &BackupsDialog::_chooseFolder);
    Keyboard::activateOnEnter(_changeFolder);
    folderRow->addWidget(_changeFolder);
    _defaultFolder = new QPushButton(this);
    _defaultFolder->setObjectName(QStringLiteral("defaultBackupFolderButton"));
    _defaultFolder->setAutoDefault(false);
    connect(_defaultFolder, &QPushButton::clicked, this, &BackupsDialog::_useDefaultFolder);
    Keyboard::activateOnEnter(_defaultFolder);
    folderRow->addWidget(_defaultFolder);
    column->addLayout(folderRow);
    column->addSpacing(14);

    _keepLabel = new QLabel(this);
    _keepLabel->setFont(Theme::pixelFont(font(), 14, QFont::DemiBold));
    column->addWidget(_keepLabel);
    column->addSpacing(4);
    auto *keepRow = new QHBoxLayout;
    keepRow->setSpacing(8);
    _daily = addKeepCount(keepRow, "keepDailyBox", &_dailyLabel);
    _weekly = addKeepCount(keepRow, "keepWeeklyBox", &_weeklyLabel);
    _monthly = addKeepCount(keepRow, "keepMonthlyBox", &_monthlyLabel);
    keepRow->addStretch(1);
    column->addLayout(keepRow);
    column->addSpacing(14);

    _list = new QTreeWidget(this);
    _list->setObjectName(QStringLiteral("backupList"));
    _list->setColumnCount(3);
    _list->setRootIsDecorated(false);
    _list->setUniformRowHeights(true);
    _list->setAllColumnsShowFocus(true);
    _list->setSelectionMode(QAbstractItemView::SingleSelection);
    // With the last section no longer stretched, the day column alone takes the spare width, and
    // the two number columns stay as narrow as their contents.
    _list->header()->setStretchLastSection(false);
    _list->header()->setSectionResizeMode(DayColumn, QHeaderView::Stretch);
    _list->header()->setSectionResizeMode(EntriesColumn, QHeaderView::ResizeToContents);
    _list->header()->setSectionResizeMode(SizeColumn, QHeaderView::ResizeToContents);
    _list->setMinimumHeight(180);
    // Selecting a row only affects whether Restore is enabled. Activating one, by double click or
    // Enter depending on the platform, goes to the same question as the button, so no row is
    // restored without being confirmed.
    connect(_list, &QTreeWidget::itemSelectionChanged, this, &BackupsDialog::updateButtons);
    connect(_list, &QTreeWidget::itemActivated, this, &BackupsDialog::_askRestore);
    column->addWidget(_list, 1);
    _listNote = new QLabel(this);
    _listNote->setObjectName(QStringLiteral("backupListNote"));
    _listNote->setWordWrap(true);
    column->addWidget(_listNote);
    column->addSpacing(16);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    _backUpNowButton = new QPushButton(this);
    _backUpNowButton->setObjectName(QStringLiteral("backUpNowButton"));
    _backUpNowButton->setAutoDefault(false);
    connect(_backUpNowButton, &QPushButton::clicked, this, &BackupsDialog::_backUpNow);
    Keyboard::activateOnEnter(_backUpNowButton);
    buttons->addWidget(_backUpNowButton);
    _restoreButton = new QPushButton(this);
    _restoreButton->setObjectName(QStringLiteral("restoreBackupButton"));
    _restoreButton->setAutoDefault(false);
    connect(_restoreButton, &QPushButton::clicked, this, &BackupsDialog::_askRestore);
    Keyboard::activateOnEnter(_restoreButton);
    buttons->addWidget(_restoreButton);
    _spinner = new Spinner(18, this);
    _spinner->setObjectName(QStringLiteral("backupsSpinner"));
    _spinner->hide();
    buttons->addWidget(_spinner);
    buttons->addStretch(1);
    _close = new QPushButton(this);
    _close->setObjectName(QStringLiteral("closeBackupsButton"));
    // The default button is the one that changes nothing; present() also puts the focus on it.
    _close->setDefault(true);
    _close->setMinimumWidth(96);
    connect(_close, &QPushButton::clicked, this, &BackupsDialog::reject);
    buttons->addWidget(_close);
    column->addLayout(buttons);
    setMinimumWidth(520);
}

// Adds one label and number box to `row` and hands both back: the box as the result, the label
// through `label`, since retranslate() needs it later. The dialog owns both widgets.
QSpinBox *BackupsDialog::addKeepCount(QHBoxLayout *row, const char *name, QLabel **label) {
    *label = new QLabel(this);
    row->addWidget(*label);
    auto *box = new QSpinBox(this);
    box->setObjectName(QString::fromLatin1(name));
    // Zero is a valid count. setValue() in present() clamps to this range, so a stored count above
    // the maximum would appear as the maximum.
    box->setRange(0, AppSettings::kMaxKeepCount);
    (*label)->setBuddy(box);
    // Stored when the person is done with the number, not at every digit typed.
    connect(box, &QSpinBox::editingFinished, this, &BackupsDialog::storeKeepCounts);
    row->addWidget(box);
    row->addSpacing(10);
    return box;
}

// Can be called again for each opening. The boxes are filled from the settings first; setValue()
// doesn't emit editingFinished, so this stores nothing. open() returns without waiting for the
// dialog to close, and the read starts after it, so the dialog is on screen while the folder is
// still being listed.
void BackupsDialog::present() {
    const AppSettings &settings = _state.settings();
    _daily->setValue(settings.backupKeepDaily);
    _weekly->setValue(settings.backupKeepWeekly);
    _monthly->setValue(settings.backupKeepMonthly);
    retranslate();
    open();
    readFolder();
    _close->setFocus(Qt::OtherFocusReason);
}

// Starts a fresh listing and returns at once; onListed() receives it. It is called whenever the
// folder's contents or the folder itself may have changed: on opening, after a new folder is set,
// after a copy, and after a failed restore.
void BackupsDialog::readFolder() {
    _listed = false;
    _backups.clear();
    // Called with _listed false and no backups, this empties the old rows, shows the reading note
    // and disables Restore. Without it, rows of the previous folder could still be picked while
    // the new one is read.
    showList();
    // A read still running for another folder is left to finish unheard.
    _reader->setFuture(QtConcurrent::run(&DiaryBackup::listWithKeptCopies, _state.backupFolder()));
}

// Runs on the dialog's thread once the worker is done. result() rethrows what the worker threw;
// the failure is logged and leaves an empty list. _listed turns true either way, so the reading
// note doesn't stay up for good.
void BackupsDialog::onListed() {
    try {
        _backups = _reader->result();
    } catch (const std::exception &e) {
        PWARN() << "Could not list the backups: " << errorText(e);
        _backups.clear();
    }
    _listed = true;
    showList();
}

// Rebuilds all rows from _backups, in the order given there, and then the note and buttons. It is
// also used to redo the texts in another language.
void BackupsDialog::showList() {
    const AppLocalizations &l10n = Ui::l10n(_state);
    // The selection is remembered by path, because clear() deletes the items. It survives a
    // rebuild from the same list, as in retranslate(); a new read empties the list in between, so
    // nothing is selected afterwards.
    const QString selected = _list->currentItem()
                                 ? _list->currentItem()->data(DayColumn, Qt::UserRole).toString()
                                 : QString();
    _list->clear();
    // Sizes follow the language of the program, not that of the system: in English 1536 bytes
    // become "1.50 KiB".
    const QLocale locale(l10n.localeName());
    for (const DiaryBackup::Info &backup : std::as_const(_backups)) {
        auto *item = new QTreeWidgetItem(_list);
        // A copy with a keptBeforeRestore value is one set aside by a restore, and its text names
        // that value beside the day, which tells it apart from the ordinary copy of the same day.
        item->setText(DayColumn, backup.keptBeforeRestore
                                     ? l10n.beforeRestoreCopy(backup.day, *backup.keptBeforeRestore)
                                     : l10n.backupDay(backup.day));
        // The path is the row's key: _askRestore() finds the entry in _backups by it, so the
        // lookup doesn't depend on row numbers or on translated text.
        item->setData(DayColumn, Qt::UserRole, backup.path);
        // A negative count marks a copy whose entries couldn't be read. Zero is a real count and
        // is shown as "0".
        item->setText(EntriesColumn, backup.entries < 0 ? l10n.unreadableBackup()
                                                        : QString::number(backup.entries));
        item->setTextAlignment(EntriesColumn, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(SizeColumn, locale.formattedDataSize(backup.size));
        item->setTextAlignment(SizeColumn, Qt::AlignRight | Qt::AlignVCenter);
        if (backup.path == selected)
            _list->setCurrentItem(item);
    }
    // Three cases: still reading, read but empty, and read with rows, which leaves the text empty.
    // The label is then hidden so that it takes no room under the list.
    _listNote->setText(!_listed ? l10n.readingBackups()
                                : (_backups.isEmpty() ? l10n.noBackupsInFolder() : QString()));
    _listNote->setVisible(!_listNote->text().isEmpty());
    updateButtons();
}

// Runs for any of the three boxes and writes all three counts together. editingFinished also comes
// when a box merely loses focus, so unchanged values return early and cause no write. For example,
// with 7, 4 and 12 stored, tabbing through the boxes does nothing, while turning the 4 into 5
// stores 7, 5 and 12.
void BackupsDialog::storeKeepCounts() {
    const AppSettings &settings = _state.settings();
    if (settings.backupKeepDaily == _daily->value() &&
        settings.backupKeepWeekly == _weekly->value() &&
        settings.backupKeepMonthly == _monthly->value())
        return;
    try {
        _state.updateSettings(settings.copyWith({.backupKeepDaily = _daily->value(),
                                                 .backupKeepWeekly = _weekly->value(),
                                                 .backupKeepMonthly = _monthly->value()}));
    } catch (const std::exception &e) {
        // Held for this run all the same; the next change tries again.
        PWARN() << "Could not store the settings: " << errorText(e);
    }
    // The explanation at the top quotes the three counts, so it has to be written again after a
    // change.
    retranslate();
}

// The answer arrives in the callback, possibly long after this method has returned. The new folder
// is stored in the settings, and the path label and list then follow from _state.backupFolder(),
// not from the answer itself.
void BackupsDialog::_chooseFolder() {
    if (_busy)
        return;
    _desktop.chooseFolder(this, Ui::l10n(_state).backupFolderLabel(), _state.backupFolder(), this,
                          [this](const Desktop::FolderAnswer &answer) {
                              // A failure shows its message here and then leaves through the next
                              // test, as it isn't Chosen either. A cancelled choice leaves there
                              // too, without a message.
                              if (answer.kind == Desktop::FolderAnswer::Kind::Failed)
                                  showError(answer.text);
                              if (answer.kind != Desktop::FolderAnswer::Kind::Chosen)
                                  return;
                              try {
                                  _state.updateSettings(_state.settings().copyWith(
                                      {.backupFolder = std::optional(answer.text)}));
                              } catch (const std::exception &e) {
                                  PWARN() << "Could not store the settings: " << errorText(e);
                              }
                              retranslate();
                              readFolder();
                          });
}

void BackupsDialog::_useDefaultFolder() {
    if (_busy)
        return;
    try {
        // The empty optional is passed on purpose: a backupFolder without a value stands for the
        // default folder, and retranslate() tests for just that.
        _state.updateSettings(
            _state.settings().copyWith({.backupFolder = std::optional<QString>()}));
    } catch (const std::exception &e) {
        PWARN() << "Could not store the settings: " << errorText(e);
    }
    retranslate();
    readFolder();
    // retranslate() has just hidden the button that was clicked, if the setting was cleared, so
    // the focus is moved to its neighbour instead of landing wherever Qt would send it.
    _changeFolder->setFocus(Qt::OtherFocusReason);
}

// Makes a copy in a folder chosen for this once; the backup folder in the settings isn't touched.
// The dialog becomes busy only after the copy has started, so cancelling the choice or failing to
// start leaves nothing to undo.
void BackupsDialog::_backUpNow() {
    if (_busy)
        return;
    _desktop.chooseFolder(
        this, Ui::l10n(_state).chooseBackupDestination(), QString(), this,
        [this](const Desktop::FolderAnswer &answer) {
            if (answer.kind == Desktop::FolderAnswer::Kind::Failed)
                showError(answer.text);
            if (answer.kind != Desktop::FolderAnswer::Kind::Chosen)
                return;
            QFuture<QString> copy;
            try {
                // Errors can come at two points: thrown here, before there is a future, or by
                // result() once the work has ended. Both are shown with the same message.
                copy = _state.backUpNow(answer.text);
            } catch (const std::exception &e) {
                showError(Ui::l10n(_state).errorBackingUp(Ui::l10n(_state).describe(e)));
                return;
            }
            setBusy(true);
            // Each copy gets its own watcher, which deletes itself when done. The finished signal
            // is connected before setFuture(), so even a copy that is already complete is noticed.
            auto *watcher = new QFutureWatcher<QString>(this);
            connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
                watcher->deleteLater();
                setBusy(false);
                const AppLocalizations &l10n = Ui::l10n(_state);
                try {
                    const QString path = watcher->result();
                    // The message goes to the window behind the dialog, if there is one, so it
                    // isn't tied to the dialog staying open.
                    _desktop.showTransientMessage(parentWidget() ? parentWidget()->window()
                                                                 : window(),
                                                  l10n.backedUpTo(path), true);
                } catch (const std::exception &e) {
                    showError(l10n.errorBackingUp(l10n.describe(e)));
                }
                // The copy may have gone into the backup folder itself.
                readFolder();
            });
            watcher->setFuture(copy);
        });
}

// Reached from the button and from activating a row. The row stays active while the dialog is
// busy, so the test of _busy matters here even though the button is disabled.
void BackupsDialog::_askRestore() {
    if (_busy || !_list->currentItem())
        return;
    const QString path = _list->currentItem()->data(DayColumn, Qt::UserRole).toString();
    const auto found = std::find_if(_backups.cbegin(), _backups.cend(),
                                    [&](const DiaryBackup::Info &b) { return b.path == path; });
    if (found == _backups.cend())
        return;
    const DiaryBackup::Info &backup = *found;
    const AppLocalizations &l10n = Ui::l10n(_state);
    QPointer<BackupsDialog> self(this);
    // The answer comes later, when _backups may have been replaced, so the lambda keeps its own
    // copy of the entry and not a reference into the list. The QPointer covers a dialog destroyed
    // before the answer.
    _desktop.confirm(this,
                     {l10n.restoreQuestionTitle(), l10n.restoreQuestionText(backup.day),
                      l10n.cancelButton(), l10n.restoreConfirmButton(), true},
                     [self, backup](bool confirmed) {
                         if (self && confirmed)
                             self->restore(backup);
                     });
}

// Called first without a password. If the copy turns out to need its own, askItsPassword() opens a
// prompt, and each password submitted there calls this again with that prompt. The outcome is then
// told to the prompt: refuse() for another try, abandon() for a different failure, finish() for
// success.
void BackupsDialog::restore(const DiaryBackup::Info &backup,
                            const std::optional<QString> &itsPassword, PasswordPrompt *prompt) {
    QFuture<void> restoring;
    try {
        restoring = _state.restoreBackup(backup.path, itsPassword);
    } catch (const std::exception &e) {
        showError(Ui::l10n(_state).errorRestoring(Ui::l10n(_state).describe(e)));
        return;
    }
    setBusy(true);
    auto *watcher = new QFutureWatcher<void>(this);
    // The prompt deletes itself on close and may be gone before the restore ends. The pointer is
    // then null, and the outcome is handled as if there had been no prompt.
    QPointer<PasswordPrompt> asking(prompt);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, backup, asking] {
        watcher->deleteLater();
        // Cleared before the outcome is looked at, so that the dialog is usable again on every
        // path, including those that keep it open.
        setBusy(false);
        const AppLocalizations &l10n = Ui::l10n(_state);
        try {
            watcher->future().waitForFinished(); // rethrows the restore's failure
        } catch (const BackupNeedsItsPassword &e) {
            // Made under an earlier key: the password it was made with restores it.
            if (asking)
                asking->refuse(l10n.describe(e));
            else
                askItsPassword(backup);
            return;
        } catch (const std::exception &e) {
            // A copy that fails its check, or a failed replace: the diary is as it was.
            if (asking)
                asking->abandon();
            showError(l10n.errorRestoring(l10n.describe(e)));
            readFolder();
            return;
        }
        if (asking)
            asking->finish();
        PLOG() << "A backup was restored";
        // The dialog is closed before the signal goes out, so whatever answers it doesn't run
        // beneath an open modal dialog. `backup` is the lambda's own copy, still valid after the
        // list has changed.
        QDialog::accept();
        emit restored(backup.day);
    });
    watcher->setFuture(restoring);
}

// The prompt is a child of this dialog, takes the current theme from _dark and stays open while
// its password is tried. One prompt can therefore submit several times, each time starting a
// restore of the same copy.
void BackupsDialog::askItsPassword(const DiaryBackup::Info &backup) {
    const AppLocalizations &l10n = Ui::l10n(_state);
    auto *prompt = new PasswordPrompt({.title = l10n.restoreQuestionTitle(),
                                       .detail = {},
                                       .explanation = l10n.restoreNeedsItsPassword(backup.day),
                                       .hint = l10n.backupPasswordHint(),
                                       .confirm = l10n.restoreConfirmButton(),
                                       .cancel = l10n.cancelButton()},
                                      _dark, this);
    prompt->setObjectName(QStringLiteral("backupPasswordPrompt"));
    prompt->setAttribute(Qt::WA_DeleteOnClose);
    connect(prompt, &PasswordPrompt::submitted, this,
            [this, prompt, backup](const QString &password) { restore(backup, password, prompt); });
    prompt->present();
}

// Escape and the title bar's close button arrive here as well as the Close button, so this one
// test keeps the dialog open during a copy or a restore. A successful restore closes through
// accept(), which isn't held back.
void BackupsDialog::reject() {
    if (_busy)
        return;
    QDialog::reject();
}

// _busy has to be set before updateButtons(), which reads it. The list and the keep counts stay
// usable; only folder changes, copies, restores and closing wait.
void BackupsDialog::setBusy(bool busy) {
    _busy = busy;
    _spinner->setVisible(busy);
    _close->setEnabled(!busy);
    _changeFolder->setEnabled(!busy);
    _defaultFolder->setEnabled(!busy);
    updateButtons();
}

// Depends only on _busy and the current row, so it can be called after any change of either.
void BackupsDialog::updateButtons() {
    _backUpNowButton->setEnabled(!_busy);
    _restoreButton->setEnabled(!_busy && _list->currentItem() != nullptr);
}

void BackupsDialog::showError(const QString &message) {
    // Over the dialog, which stays open.
    _desktop.showError(this, Ui::l10n(_state), message);
}

// Writes every text anew, together with what depends on the settings: the counts in the
// explanation, the folder path, and whether the button for the default folder is shown, which is
// only when another folder is set.
void BackupsDialog::retranslate() {
    const AppLocalizations &l10n = Ui::l10n(_state);
    const AppSettings &settings = _state.settings();
    setWindowTitle(l10n.backupsTitle());
    _heading->setText(l10n.backupsTitle());
    _explanation->setText(l10n.backupsExplanation(
        settings.backupKeepDaily, settings.backupKeepWeekly, settings.backupKeepMonthly));
    _folderLabel->setText(l10n.backupFolderLabel());
    _folder->setText(QDir::toNativeSeparators(_state.backupFolder()));
    _changeFolder->setText(l10n.changeBackupFolderButton());
    _defaultFolder->setText(l10n.defaultBackupFolderButton());
    _defaultFolder->setVisible(settings.backupFolder.has_value());
    _keepLabel->setText(l10n.keepCountsLabel());
    _dailyLabel->setText(l10n.keepDailyLabel());
    _weeklyLabel->setText(l10n.keepWeeklyLabel());
    _monthlyLabel->setText(l10n.keepMonthlyLabel());
    _list->setHeaderLabels(
        {l10n.backupDayColumn(), l10n.backupEntriesColumn(), l10n.backupSizeColumn()});
    _list->setAccessibleName(l10n.backupsTitle());
    _backUpNowButton->setText(l10n.backUpNowButton());
    _restoreButton->setText(l10n.restoreButton());
    _close->setText(l10n.closeButton());
    // Before the first read there are no rows to translate, and showList() would put up the
    // reading note although nothing is being read.
    if (_listed || !_backups.isEmpty())
        showList();
}

// Keeps `dark` for password prompts opened later. The disabled Close button uses the primary
// colour at an alpha of 150 out of 255, so it looks faded while the dialog is busy.
void BackupsDialog::applyTheme(bool dark) {
    _dark = dark;
    const Theme::Colors &c = Theme::colors(dark);
    setStyleSheet(
        QStringLiteral("QDialog#backupsDialog { background-color: %1; }").arg(Theme::css(c.card)));
    const QString dimmed = QStringLiteral("color: %1;").arg(Theme::css(c.dimmedText));
    _explanation->setStyleSheet(dimmed);
    _listNote->setStyleSheet(dimmed);
    _close->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; color: %2; border: none;"
                       " border-radius: 8px; font-weight: bold; padding: 8px 18px; }"
                       "QPushButton:hover { background-color: %3; }"
                       "QPushButton:focus { border: 2px solid %4; }"
                       "QPushButton:disabled { background-color: %5; }")
            .arg(Theme::css(c.primary), Theme::css(c.onPrimary), Theme::css(c.primary.darker(110)),
                 Theme::css(c.primary.darker(140)),
                 Theme::css(QColor(c.primary.red(), c.primary.green(), c.primary.blue(), 150))));
    _spinner->setColor(c.primary);
}
