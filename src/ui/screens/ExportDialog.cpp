/*
 * Gathers a format, an optional range of days, a parent folder and the password, then runs one
 * export at a time on a worker. _start copies what the run needs on the UI thread and creates
 * _cancel; the worker's Result comes back through _watcher to onFinished, which drops _cancel and
 * acts on the outcome. A non-null _cancel is what marks a run, so _start, reject and retranslate
 * test it. Progress reaches the dialog as calls queued to the UI thread. The dialog can be shown
 * again: present renews the dates, password and target, while format, scope and folder stay.
 */
#include "screens/ExportDialog.h"

#include "Error.h"
#include "Log.h"
#include "app/Theme.h"
#include "app/UiContext.h"
#include "crypto/SecureBytes.h"
#include "exchange/DiaryExport.h"
#include "exchange/HtmlExport.h"
#include "exchange/PdfExport.h"
#include "platform/Desktop.h"
#include "state/AppState.h"
#include "state/DiaryAccess.h"
#include "widgets/ElidedLabel.h"
#include "widgets/Keyboard.h"
#include "widgets/PasswordField.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace {
// The values are also the row numbers of the format box: _start compares its current index with
// them and retranslate names the rows by them. A new format needs another row in setupLayout too.
enum Format { MarkdownFormat, HtmlFormat, PdfFormat };
} // namespace

ExportDialog::ExportDialog(AppState &state, Desktop &desktop, QWidget *parent)
    : QDialog(parent), _state(state), _desktop(desktop),
      _parentFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)),
      _progressDelay(new QTimer(this)), _watcher(new QFutureWatcher<Result>(this)) {
    setObjectName(QStringLiteral("exportDialog"));
    setWindowModality(Qt::WindowModal);
    setupLayout();
    // One timeout per run: a run that ends within the second stops the timer in setBusy, and the
    // bar never appears.
    _progressDelay->setSingleShot(true);
    _progressDelay->setInterval(1000);
    connect(_progressDelay, &QTimer::timeout, this, [this] {
        _progress->show();
        _progressText->show();
    });
    // Connected before any future is set, so that even a run that ends at once is heard.
    connect(_watcher, &QFutureWatcherBase::finished, this, &ExportDialog::onFinished);
    // Comes after setupLayout, because it writes into the widgets made there.
    retranslate();
}

ExportDialog::~ExportDialog() {
    // An export still running stops and takes its files with it.
    if (_cancel)
        *_cancel = true;
}

void ExportDialog::setupLayout() {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 20);
    column->setSpacing(0);
    _heading = new QLabel(this);
    _heading->setObjectName(QStringLiteral("exportHeading"));
    _heading->setFont(Theme::pixelFont(font(), 20, QFont::DemiBold));
    column->addWidget(_heading);
    column->addSpacing(12);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    _formatLabel = new QLabel(this);
    _format = new QComboBox(this);
    _format->setObjectName(QStringLiteral("exportFormat"));
    // Three empty rows, since setItemText in retranslate can only name rows that exist.
    _format->addItems({QString(), QString(), QString()});
    _formatLabel->setBuddy(_format);
    grid->addWidget(_formatLabel, 0, 0);
    grid->addWidget(_format, 0, 1, 1, 3);

    _scope = new QButtonGroup(this);
    _whole = new QRadioButton(this);
    _whole->setObjectName(QStringLiteral("exportWhole"));
    _whole->setChecked(true);
    _range = new QRadioButton(this);
    _range->setObjectName(QStringLiteral("exportRange"));
    _scope->addButton(_whole);
    _scope->addButton(_range);
    grid->addWidget(_whole, 1, 1, 1, 3);
    grid->addWidget(_range, 2, 1, 1, 3);
    _fromLabel = new QLabel(this);
    _from = new QDateEdit(this);
    _from->setObjectName(QStringLiteral("exportFrom"));
    _from->setCalendarPopup(true);
    _from->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    _fromLabel->setBuddy(_from);
    _untilLabel = new QLabel(this);
    _until = new QDateEdit(this);
    _until->setObjectName(QStringLiteral("exportUntil"));
    _until->setCalendarPopup(true);
    _until->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    _untilLabel->setBuddy(_until);
    auto *rangeRow = new QHBoxLayout;
    rangeRow->setSpacing(8);
    rangeRow->addSpacing(24);
    rangeRow->addWidget(_fromLabel);
    rangeRow->addWidget(_from);
    rangeRow->addSpacing(8);
    rangeRow->addWidget(_untilLabel);
    rangeRow->addWidget(_until);
    rangeRow->addStretch(1);
    grid->addLayout(rangeRow, 3, 1, 1, 3);
    // The dates and their labels can be used only while the range is chosen. setBusy repeats this
    // condition for the two date fields when a run ends.
    const auto enableRange = [this] {
        for (QWidget *w : {static_cast<QWidget *>(_from), static_cast<QWidget *>(_until),
                           static_cast<QWidget *>(_fromLabel), static_cast<QWidget *>(_untilLabel)})
            w->setEnabled(_range->isChecked());
    };
    connect(_range, &QRadioButton::toggled, this, enableRange);
    // toggled is emitted only on a change, and the range starts unchecked, so the first state has
    // to be set by hand.
    enableRange();

    _targetLabel = new QLabel(this);
    // A long path takes two lines at most and ends in "…"; the whole of it is in the tooltip.
    _targetPath = new ElidedLabel(this);
    _targetPath->setObjectName(QStringLiteral("exportTargetPath"));
    // The dialog's rows are laid out once: room for both lines from the start.
    _targetPath->setMinimumHeight(2 * _targetPath->fontMetrics().lineSpacing());
    _chooseTarget = new QPushButton(this);
    _chooseTarget->setObjectName(QStringLiteral("exportChooseTarget"));
    _chooseTarget->setAutoDefault(false);
    connect(_chooseTarget, &QPushButton::clicked, this, &ExportDialog::_chooseFolder);
    Keyboard::activateOnEnter(_chooseTarget);
    grid->addWidget(_targetLabel, 4, 0);
    grid->addWidget(_targetPath, 4, 1, 1, 2);
    grid->addWidget(_chooseTarget, 4, 3);
    // Spare width goes to column 2, the second of the two the path covers, so the path grows and
    // the button keeps its size.
    grid->setColumnStretch(2, 1);
    column->addLayout(grid);
    column->addSpacing(16);

    _warning = new QLabel(this);
    _warning->setObjectName(QStringLiteral("exportWarning"));
    _warning->setWordWrap(true);
    column->addWidget(_warning);
    column->addSpacing(10);
    _passwordLabel = new QLabel(this);
    _passwordLabel->setFont(Theme::pixelFont(font(), 14, QFont::DemiBold));
    column->addWidget(_passwordLabel);
    column->addSpacing(4);
    _password = new PasswordField(QStringLiteral("exportPassword"), this);
    _passwordLabel->setBuddy(_password->lineEdit());
    connect(_password->lineEdit(), &QLineEdit::returnPressed, this, &ExportDialog::_start);
    column->addWidget(_password);
    column->addSpacing(14);

    _progress = new QProgressBar(this);
    _progress->setObjectName(QStringLiteral("exportProgress"));
    _progress->setTextVisible(false);
    _progress->hide();
    column->addWidget(_progress);
    _progressText = new QLabel(this);
    _progressText->setObjectName(QStringLiteral("exportProgressText"));
    _progressText->hide();
    column->addWidget(_progressText);
    column->addSpacing(12);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    _cancelButton = new QPushButton(this);
    _cancelButton->setObjectName(QStringLiteral("exportCancel"));
    _cancelButton->setAutoDefault(false);
    connect(_cancelButton, &QPushButton::clicked, this, &ExportDialog::reject);
    Keyboard::activateOnEnter(_cancelButton);
    buttons->addWidget(_cancelButton);
    _exportButton = new QPushButton(this);
    _exportButton->setObjectName(QStringLiteral("exportStart"));
    // The other two push buttons give up autoDefault, which a dialog's buttons otherwise have, so
    // that focus on them does not take the default away from this one.
    _exportButton->setDefault(true);
    _exportButton->setMinimumWidth(96);
    connect(_exportButton, &QPushButton::clicked, this, &ExportDialog::_start);
    buttons->addWidget(_exportButton);
    column->addLayout(buttons);
    setMinimumWidth(560);
}

void ExportDialog::present() {
    const QDate today = QDate::currentDate();
    // addMonths keeps to the days the month has: on 2024-03-31 the range starts at 2024-02-29.
    _from->setDate(today.addMonths(-1));
    _until->setDate(today);
    _password->lineEdit()->clear();
    _password->setErrorText(QString());
    // The name depends on today's date and on what is already in the folder, so it is worked out
    // at each opening.
    updateTarget();
    retranslate();
    open();
    _password->lineEdit()->setFocus(Qt::OtherFocusReason);
}

// Only picks a free name and creates nothing. If pennory-export-2024-05-01 and the same name with
// -2 are taken, the answer ends in -3.
QString ExportDialog::target() const {
    const QString base = QDir(_parentFolder).absoluteFilePath(
        QStringLiteral("pennory-export-") + QDate::currentDate().toString(Qt::ISODate));
    QString candidate = base;
    // exists() follows links and is false for one whose target is gone; isSymLink() makes such a
    // name count as taken too.
    for (int n = 2; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
        candidate = base + u'-' + QString::number(n);
    return candidate;
}

void ExportDialog::updateTarget() {
    _targetPath->setText(QDir::toNativeSeparators(target()));
    _targetPath->setToolTip(_targetPath->text());
}

void ExportDialog::_chooseFolder() {
    _desktop.chooseFolder(this, Ui::l10n(_state).exportTargetLabel(), _parentFolder, this,
                          [this](const Desktop::FolderAnswer &answer) {
                              // An answer of another kind than these two leaves the folder and the
                              // shown path as they were.
                              if (answer.kind == Desktop::FolderAnswer::Kind::Chosen) {
                                  _parentFolder = answer.text;
                                  updateTarget();
                              } else if (answer.kind == Desktop::FolderAnswer::Kind::Failed) {
                                  _desktop.showError(this, Ui::l10n(_state), answer.text);
                              }
                          });
}

void ExportDialog::_start() {
    // The button and Enter in the password field both lead here; a second call during a run must
    // not replace its flag or its future.
    if (_cancel)
        return;
    const AppLocalizations &l10n = Ui::l10n(_state);
    QString password = _password->text();
    if (password.isEmpty()) {
        _password->setErrorText(l10n.passwordScreenEmptyPassword());
        return;
    }
    _password->setErrorText(QString());
    const QString target = this->target();
    // Both dates stay null for the whole diary and go into the request like that.
    QDate from;
    QDate until;
    if (_range->isChecked()) {
        // The two dates may be given in either order: from 10 May until 1 May exports 1 to 10 May.
        from = std::min(_from->date(), _until->date());
        until = std::max(_from->date(), _until->date());
    }
    const int format = _format->currentIndex();
    DiaryAccess::Copies copies;
    try {
        // Read before the dialog turns busy, so a failure here is shown at once and leaves no busy
        // state to undo.
        copies = DiaryAccess::read();
    } catch (const std::exception &e) {
        secureWipe(password);
        _desktop.showError(this, l10n, l10n.exportFailedPrefix() + l10n.describe(e));
        return;
    }
    // Each run gets a new flag: one set by an earlier Cancel would stop this run as well.
    auto cancel = std::make_shared<std::atomic_bool>(false);
    _cancel = cancel;
    // Until the first report arrives, retranslate would otherwise show the counts of the run
    // before.
    _done = 0;
    _total = 0;
    setBusy(true);
    // The worker only passes this pointer along. It is tested and followed on the UI thread, where
    // the dialog is also destroyed, so the dialog cannot vanish between the test and the call.
    QPointer<ExportDialog> self(this);
    // The texts the files hold are the display language's; the object lives for the process.
    const AppLocalizations *language = &l10n;
    // Everything the worker uses is a local captured by value. Naming a member in here would
    // capture this and touch the dialog from another thread, perhaps after its end. The lambda is
    // mutable because it wipes its own password.
    _watcher->setFuture(QtConcurrent::run([=]() mutable -> Result {
        Result result;
        try {
            std::optional<DiaryAccess::Opened> opened = DiaryAccess::open(copies, password);
            secureWipe(password);
            if (!opened) {
                result.outcome = Outcome::WrongPassword;
                return result;
            }
            // The key is moved into the request, so opened->key must not be used after this.
            DiaryExport::Request request{opened->path, std::move(opened->key), opened->tags,
                                         from, until, target};
            std::unique_ptr<ExportWriter> writer;
            if (format == HtmlFormat)
                writer = std::make_unique<HtmlWriter>(*language);
            else if (format == PdfFormat)
                writer = std::make_unique<PdfWriter>(*language);
            else
                writer = std::make_unique<MarkdownWriter>();
            const auto report = DiaryExport::run(
                request, *writer,
                [self](int done, int total) {
                    // Heard on the UI thread, and only while the dialog is there.
                    QMetaObject::invokeMethod(
                        QCoreApplication::instance(),
                        [self, done, total] {
                            if (self)
                                self->onProgress(done, total);
                        },
                        Qt::QueuedConnection);
                },
                *cancel);
            // The report decides, not the flag: a Cancel that came too late for the run to heed
            // still ends as Done.
            result.outcome = report.cancelled ? Outcome::Cancelled : Outcome::Done;
            result.entries = report.entries;
        } catch (const std::exception &e) {
            // open() can throw before the wipe above is reached.
            secureWipe(password);
            result.outcome = Outcome::Failed;
            result.error = language->describe(e);
        }
        return result;
    }));
    secureWipe(password);
}

void ExportDialog::onProgress(int done, int total) {
    _done = done;
    _total = total;
    // A range of 0 to 0 would make the bar a moving one without an end. With a total of 0 the
    // range becomes 0 to 1 and the bar is simply empty.
    _progress->setRange(0, std::max(total, 1));
    _progress->setValue(done);
    _progressText->setText(Ui::l10n(_state).exportProgress(done, total));
}

void ExportDialog::onFinished() {
    const Result result = _watcher->result();
    const QString target = _targetPath->text();
    // Dropped before anything below runs, so that whoever hears exported finds the dialog idle and
    // a later reject closes it instead of asking for a cancel.
    _cancel.reset();
    // The password field must be enabled again before it can take the focus in the wrong password
    // case.
    setBusy(false);
    const AppLocalizations &l10n = Ui::l10n(_state);
    switch (result.outcome) {
    case Outcome::Done:
        _password->lineEdit()->clear();
        accept();
        emit exported(result.entries, target);
        break;
    case Outcome::WrongPassword:
        _password->setErrorText(l10n.exportWrongPassword());
        // With the text selected, the next typing replaces it.
        _password->lineEdit()->selectAll();
        _password->lineEdit()->setFocus(Qt::OtherFocusReason);
        break;
    case Outcome::Cancelled:
        QDialog::reject();
        break;
    case Outcome::Failed:
        // The dialog stays open for another try, so the name is worked out again from the folder
        // as it is now.
        updateTarget();
        _desktop.showError(this, l10n, l10n.exportFailedPrefix() + result.error);
        break;
    }
}

void ExportDialog::reject() {
    // Only asks the worker to stop. The dialog stays until onFinished has the outcome, and the
    // greyed button shows that the request was taken.
    if (_cancel) {
        *_cancel = true;
        _cancelButton->setEnabled(false);
        return;
    }
    QDialog::reject();
}

void ExportDialog::setBusy(bool busy) {
    for (QWidget *w : std::initializer_list<QWidget *>{_format, _whole, _range, _chooseTarget,
                                                       _password, _exportButton})
        w->setEnabled(!busy);
    _from->setEnabled(!busy && _range->isChecked());
    _until->setEnabled(!busy && _range->isChecked());
    // Enabled in both directions: a run has to be cancellable, and reject may have turned the
    // button off during the last one.
    _cancelButton->setEnabled(true);
    if (busy) {
        // 0 to 0 is the moving bar, right while the diary is being opened and no total is known;
        // onProgress sets the real range.
        _progress->setRange(0, 0);
        _progressText->setText(QString());
        _progressDelay->start();
    } else {
        // Stopped first, or a timeout still to come would show the bar after the run.
        _progressDelay->stop();
        _progress->hide();
        _progressText->hide();
    }
}

void ExportDialog::retranslate() {
    const AppLocalizations &l10n = Ui::l10n(_state);
    setWindowTitle(l10n.exportDialogTitle());
    _heading->setText(l10n.exportDialogTitle());
    _formatLabel->setText(l10n.exportFormatLabel());
    _format->setItemText(MarkdownFormat, l10n.exportFormatMarkdown());
    _format->setItemText(HtmlFormat, l10n.exportFormatHtml());
    _format->setItemText(PdfFormat, l10n.exportFormatPdf());
    _whole->setText(l10n.exportWholeDiary());
    _range->setText(l10n.exportDateRange());
    _fromLabel->setText(l10n.exportFromLabel());
    _untilLabel->setText(l10n.exportUntilLabel());
    _targetLabel->setText(l10n.exportTargetLabel());
    _chooseTarget->setText(l10n.exportChooseTarget());
    _warning->setText(l10n.exportWarning());
    _passwordLabel->setText(l10n.passwordLabel());
    _password->setPlaceholderText(l10n.passwordScreenHint());
    _cancelButton->setText(l10n.cancelButton());
    _exportButton->setText(l10n.exportButton());
    // The text of a running export is built again from the last counts, so it changes language
    // without waiting for the next report.
    if (_cancel)
        _progressText->setText(l10n.exportProgress(_done, _total));
}

void ExportDialog::applyTheme(bool dark) {
    const Theme::Colors &c = Theme::colors(dark);
    // The selector uses the object name set in the constructor, which keeps this background off
    // child widgets.
    setStyleSheet(
        QStringLiteral("QDialog#exportDialog { background-color: %1; }").arg(Theme::css(c.card)));
    _warning->setStyleSheet(
        QStringLiteral("QLabel { background-color: %1; border: 1px solid %2; color: %3;"
                       " border-radius: 8px; padding: 10px 12px; }")
            .arg(Theme::css(c.errorBackground), Theme::css(c.errorBorder),
                 Theme::css(c.errorText)));
    _targetPath->setColor(c.dimmedText);
    _progressText->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::css(c.dimmedText)));
    // Hover and focus are darker shades of the primary colour, and the disabled button is the same
    // colour at an alpha of 150 out of 255.
    _exportButton->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; color: %2; border: none;"
                       " border-radius: 8px; font-weight: bold; padding: 8px 18px; }"
                       "QPushButton:hover { background-color: %3; }"
                       "QPushButton:focus { border: 2px solid %4; }"
                       "QPushButton:disabled { background-color: %5; }")
            .arg(Theme::css(c.primary), Theme::css(c.onPrimary), Theme::css(c.primary.darker(110)),
                 Theme::css(c.primary.darker(140)),
                 Theme::css(QColor(c.primary.red(), c.primary.green(), c.primary.blue(), 150))));
}
