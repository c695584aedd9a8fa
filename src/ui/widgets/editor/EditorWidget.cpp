#include "widgets/editor/EditorWidget.h"

#include "widgets/editor/ImageEmbeds.h"

#include "app/Theme.h"
#include "app/UiContext.h"
#include "content/ContentDocument.h"
#include "l10n/DateFormats.h"
#include "platform/DelayClock.h"
#include "platform/Desktop.h"
#include "state/AppState.h"
#include "widgets/editor/EditorIcons.h"
#include "widgets/editor/EditorTexts.h"
#include "widgets/editor/EditorToolbar.h"
#include "widgets/editor/EntryPrint.h"
#include "widgets/editor/FindBar.h"
#include "widgets/editor/FormatCommands.h"
#include "widgets/editor/RichTextEdit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QShortcut>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <limits>

EditorWidget::EditorWidget(AppState &state, Desktop &desktop, QWidget *parent)
    : QWidget(parent), _state(state), _desktop(desktop), _saveTimer(new DelayTimer(this)),
      _countTimer(new DelayTimer(this)), _printer(&EntryPrint::showPrintDialog) {
    setObjectName(QStringLiteral("editorWidget"));
    _saveTimer->setSingleShot(true);
    _saveTimer->setInterval(kSaveDelayMs);
    // The timer holds the state, not the entry: it saves whichever entry is open when it fires.
    connect(_saveTimer, &DelayTimer::timeout, this, [this] {
        if (_state.currentEntry())
            _state.saveCurrentEntry();
    });

    _countTimer->setSingleShot(true);
    _countTimer->setInterval(kCountDelayMs);
    connect(_countTimer, &DelayTimer::timeout, this, &EditorWidget::updateCounts);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    setupHeading();
    setupTitle();
    setupEditor();
    setupFocusChain();

    connect(&_state, &AppState::changed, this, &EditorWidget::scheduleRebuild);
    applyLook();
    rebuild();
}

EditorWidget::~EditorWidget() {
    // A pending save is dropped with the editor; the pushed content stays in the state.
    _saveTimer->stop();
    disconnect(_edit, nullptr, this, nullptr);
}

EditorWidget *EditorWidget::of(const QWidget *widget) {
    for (QObject *o = widget ? widget->parent() : nullptr; o; o = o->parent())
        if (auto *editor = qobject_cast<EditorWidget *>(o))
            return editor;
    return nullptr;
}

void EditorWidget::setupHeading() {
    _headingRow = new QWidget(this);
    auto *row = new QHBoxLayout(_headingRow);
    row->setContentsMargins(0, 0, 0, 0);
    _dateLabel = new QLabel(_headingRow);
    _dateLabel->setObjectName(QStringLiteral("entryDate"));
    _dateLabel->setFont(Theme::pixelFont(font(), 24, QFont::Normal));
    _deleteButton = new QToolButton(_headingRow);
    _deleteButton->setObjectName(QStringLiteral("deleteEntryButton"));
    _deleteButton->setAutoRaise(true);
    _deleteButton->setIconSize(QSize(24, 24));
    _deleteButton->setIcon(EditorIcons::icon(EditorIcons::Kind::Bin, QColor(Theme::kError)));
    _deleteButton->setFocusPolicy(Qt::TabFocus);
    // Hidden while there is nothing to delete, the button keeps its room: the heading does not
    // move when it appears.
    QSizePolicy keepRoom = _deleteButton->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    _deleteButton->setSizePolicy(keepRoom);
    connect(_deleteButton, &QToolButton::clicked, this, &EditorWidget::confirmDelete);
    row->addWidget(_dateLabel, 1);
    row->addWidget(_deleteButton);
    layout()->addWidget(_headingRow);
}

void EditorWidget::setupTitle() {
    _titleLabel = new QLabel(this);
    _titleLabel->setObjectName(QStringLiteral("titleLabel"));
    _title = new QLineEdit(this);
    _title->setObjectName(QStringLiteral("titleField"));
    // QLineEdit cuts text at 32767 characters by default; a pasted title is kept whole.
    _title->setMaxLength(std::numeric_limits<int>::max());
    _titleLabel->setBuddy(_title);
    connect(_title, &QLineEdit::textEdited, this, &EditorWidget::onTitleEdited);
    // Enter in the title moves on to the text, as Tab does.
    connect(_title, &QLineEdit::returnPressed, this, [this] { _edit->setFocus(); });
    layout()->addWidget(_titleLabel);
    layout()->addWidget(_title);
}

void EditorWidget::setupEditor() {
    _edit = new RichTextEdit(this);
    _toolbar = new EditorToolbar(_edit, this);
    _findBar = new FindBar(_edit, this);
    layout()->addWidget(_toolbar);
    layout()->addWidget(_findBar);
    static_cast<QVBoxLayout *>(layout())->addWidget(_edit, 1);
    _countsLabel = new QLabel(this);
    _countsLabel->setObjectName(QStringLiteral("textCounts"));
    _countsLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _countsLabel->setFont(Theme::pixelFont(font(), 12));
    layout()->addWidget(_countsLabel);
    // A keystroke only makes sure a count is coming; the count itself waits for the timer, so
    // a burst of typing is counted once.
    connect(_edit->document(), &QTextDocument::contentsChanged, this, [this] {
        if (!_countTimer->isActive())
            _countTimer->start();
    });

    connect(_edit, &RichTextEdit::contentEdited, this, &EditorWidget::onContentEdited);
    connect(_edit, &QTextEdit::cursorPositionChanged, this, [this] { _state.updateActivity(); });
    connect(_edit, &RichTextEdit::findRequested, _findBar, &FindBar::open);
    connect(_edit, &RichTextEdit::linkRequested, this, &EditorWidget::openLinkDialog);
    connect(_toolbar, &EditorToolbar::findRequested, _findBar, &FindBar::open);
    connect(_toolbar, &EditorToolbar::linkRequested, this, &EditorWidget::openLinkDialog);
    connect(_toolbar, &EditorToolbar::insertImageRequested, this,
            &EditorWidget::insertImageRequested);

    // Pictures: drawn, resized and inserted by their own side of the editor.
    _images = new ImageEmbeds(_edit, _state);
    auto *column = static_cast<QVBoxLayout *>(layout());
    column->insertWidget(column->indexOf(_edit), _images->remoteBar());
    connect(this, &EditorWidget::insertImageRequested, _images, [this] {
        QWidget *anchor = _toolbar->findChild<QWidget *>(QStringLiteral("insertImageButton"));
        _images->chooseAndInsert(anchor ? anchor : _toolbar);
    });
    _edit->installEventFilter(this);
    auto *find = new QShortcut(QKeySequence::Find, this);
    find->setContext(Qt::WidgetWithChildrenShortcut);
    connect(find, &QShortcut::activated, _findBar, &FindBar::open);
}

// Reading order: delete, title, the toolbar, the text; so Shift+Tab out of the text walks back
// through the toolbar to the title. One exception that desktop editors share: Tab in the title
// goes straight into the text (the text takes Tab for itself, so Ctrl+Tab leads out of it).
void EditorWidget::setupFocusChain() {
    QWidget *previous = _title;
    setTabOrder(_deleteButton, _title);
    for (QWidget *next : _toolbar->controls() + QList<QWidget *>{_edit}) {
        setTabOrder(previous, next);
        previous = next;
    }
    _title->installEventFilter(this);
}

bool EditorWidget::eventFilter(QObject *watched, QEvent *event) {
    if (watched == _title && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier) {
            _edit->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    if (watched == _edit && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_V &&
            (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) &&
            !(key->modifiers() & Qt::AltModifier) && !_edit->isReadOnly() &&
            !clipboardPictureComesWithTheText())
            _images->pasteFromClipboard();
        // Passed on: the text's own paste (text, HTML, Markdown) runs as well.
    }
    return QWidget::eventFilter(watched, event);
}

// A picture copied from a web page arrives as HTML with its <img> and as image data too: the
// HTML paste brings it as an embed of its address, so the clipboard channel must not add the
// same picture a second time. The same holds for a copy made inside the editor itself.
bool EditorWidget::clipboardPictureComesWithTheText() {
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return false;
    if (data->hasFormat(QString::fromLatin1(RichTextEdit::kDeltaMimeType)))
        return true;
    return data->hasHtml() && data->html().contains(QLatin1String("<img"), Qt::CaseInsensitive);
}

void EditorWidget::scheduleRebuild() {
    // At once, not at the rebuild: a key already on its way must not land while the diary
    // changes folders.
    const bool waiting = _state.isChangingFolder();
    _title->setReadOnly(waiting);
    _edit->setReadOnly(waiting);
    // Another entry is open: its text replaces the old one now, before any key can write the
    // old document into it.
    if (isStale()) {
        rebuild();
        return;
    }
    if (_rebuildPending)
        return;
    _rebuildPending = true;
    QMetaObject::invokeMethod(this, &EditorWidget::rebuild, Qt::QueuedConnection);
}

void EditorWidget::applyLook() {
    const QString language = Ui::languageCode(_state);
    const bool dark = Ui::isDark(_state);
    if (language != _language) {
        _language = language;
        const AppLocalizations &l10n = Ui::l10n(_state);
        const EditorTexts texts = EditorTexts::forLanguage(language);
        _deleteButton->setToolTip(l10n.deleteEntryTooltip());
        _deleteButton->setAccessibleName(l10n.deleteEntryTooltip());
        _titleLabel->setText(l10n.titleLabel());
        _title->setPlaceholderText(l10n.titleHint());
        _edit->setPlaceholderText(l10n.editorPlaceholder());
        _countsLabel->setText(l10n.textCounts(_counts.words, _counts.characters));
        _edit->setAccessibleName(l10n.entryTextName());
        _toolbar->setTexts(texts);
        _findBar->setTexts(texts);
    }
    if (_dark != dark) {
        _dark = dark;
        _images->setDark(dark);
        const QColor ink = Theme::colors(dark).foreground;
        QPalette dimmed = _countsLabel->palette();
        dimmed.setColor(QPalette::WindowText, Theme::colors(dark).dimmedText);
        _countsLabel->setPalette(dimmed);
        _toolbar->setIconColor(ink);
        _findBar->setIconColor(ink);
    }
}

void EditorWidget::rebuild() {
    _rebuildPending = false;
    applyLook();
    const std::optional<DiaryEntry> &entry = _state.currentEntry();
    if (!entry) {
        // Nothing open (the diary was let go): nothing of the last entry stays on screen.
        if (isStale()) {
            _loadedGeneration = _state.openGeneration();
            _title->clear();
            _edit->loadContent(QString());
            _lastContentJson.clear();
            updateCounts();
        }
        _headingRow->hide();
        return;
    }
    _headingRow->show();
    _dateLabel->setText(DateFormats::entryHeading(entry->date().date(), _language));
    if (_title->text() != entry->title())
        _title->setText(entry->title());
    // Edits wait while the diary changes folders: they would belong to neither file.
    _title->setReadOnly(_state.isChangingFolder());
    _edit->setReadOnly(_state.isChangingFolder());
    // Only a new open entry reloads the text; the entry's own saves (a first save gives it its
    // id) leave the caret and the undo history where they are.
    if (isStale())
        loadContent();
    updateDeleteButton();
}

void EditorWidget::loadContent() {
    const std::optional<DiaryEntry> &entry = _state.currentEntry();
    if (!entry)
        return;
    _edit->loadContent(entry->contentText());
    _lastContentJson = _edit->contentJson();
    // Another entry's counts must not stay on screen until the timer comes round.
    updateCounts();
    _loadedGeneration = _state.openGeneration();
    // Ready to write: the text takes the focus unless something else in the window has it.
    if (!window()->focusWidget())
        _edit->setFocus();
}

void EditorWidget::updateDeleteButton() {
    const std::optional<DiaryEntry> &entry = _state.currentEntry();
    bool offered = false;
    if (entry && entry->id()) {
        // The has-content rule; the open document answers for the content without parsing
        // it again (an image's data can make that text large).
        offered = !Content::isBlank(entry->title()) || _edit->documentHasContent();
    }
    _deleteButton->setVisible(offered);
}

bool EditorWidget::isStale() const {
    return _loadedGeneration != _state.openGeneration();
}

void EditorWidget::onContentEdited() {
    // A document loaded for an entry that is no longer open is never handed to the one that is.
    if (isStale()) {
        rebuild();
        return;
    }
    _state.updateActivity();
    const QString json = _edit->contentJson();
    if (json == _lastContentJson)
        return;
    _lastContentJson = json;
    if (_state.currentEntry())
        _state.updateCurrentEntryContent(json);
    restartSaveTimer();
    scheduleRebuild();
}

void EditorWidget::onTitleEdited(const QString &text) {
    if (isStale()) {
        rebuild();
        return;
    }
    _state.updateActivity();
    _state.updateCurrentEntryTitle(text);
    // A title edit alone must reach the disk too.
    restartSaveTimer();
    scheduleRebuild();
}

void EditorWidget::restartSaveTimer() {
    _saveTimer->start();
}

void EditorWidget::updateCounts() {
    _countTimer->stop();
    _counts = TextCounts::of(_edit->document()->toPlainText());
    _countsLabel->setText(Ui::l10n(_state).textCounts(_counts.words, _counts.characters));
}

std::unique_ptr<QTextDocument> EditorWidget::printDocument() const {
    const std::optional<DiaryEntry> &entry = _state.currentEntry();
    if (!entry)
        return nullptr;
    return EntryPrint::document(DateFormats::entryHeading(entry->date().date(), _language),
                                entry->title(), *_edit->document(), *_images->object());
}

void EditorWidget::print() {
    std::shared_ptr<QTextDocument> document = printDocument();
    if (!document || !_printer)
        return;
    _state.updateActivity();
    const QString heading = DateFormats::entryHeading(_state.currentEntry()->date().date(), _language);
    _printer(this, std::move(document), heading);
}

bool EditorWidget::isSavePending() const {
    return _saveTimer->isActive();
}

void EditorWidget::forceSaveContent() {
    if (!_state.currentEntry() || isStale())
        return;
    _saveTimer->stop();
    // Every edit was handed over as it happened. An untouched document is not: its written
    // form may differ from the stored one (an empty day, plain text, a damaged document), and
    // handing it over would replace the stored text without any edit.
    const QString json = _edit->contentJson();
    if (json == _lastContentJson)
        return;
    _state.updateCurrentEntryContent(json);
    _lastContentJson = json;
}

void EditorWidget::confirmDelete() {
    const AppLocalizations &l10n = Ui::l10n(_state);
    QPointer<EditorWidget> self(this);
    _desktop.confirm(this,
                     {.title = l10n.deleteEntryDialogTitle(),
                      .text = l10n.deleteEntryConfirmation(),
                      .cancelText = l10n.cancelButton(),
                      .confirmText = l10n.deleteButton(),
                      .destructive = true},
                     [self](bool confirmed) {
                         if (confirmed && self)
                             self->_state.deleteCurrentEntry();
                     });
}

void EditorWidget::openLinkDialog() {
    const EditorTexts texts = EditorTexts::forLanguage(_language);
    auto *dialog = new QInputDialog(this);
    dialog->setObjectName(QStringLiteral("linkDialog"));
    dialog->setWindowTitle(texts.link());
    dialog->setLabelText(texts.linkPrompt());
    dialog->setTextValue(DeltaAttr::stringValue(FormatCommands::inlineValue(_edit, DeltaAttr::Link))
                             .value_or(QString()));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QInputDialog::textValueSelected, this, [this](const QString &address) {
        FormatCommands::setLink(_edit, address.trimmed());
        _edit->setFocus();
    });
    dialog->open();
}
