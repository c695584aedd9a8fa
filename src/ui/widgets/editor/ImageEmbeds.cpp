/*
 * Gives a text editor its pictures: drawing, pasting, inserting, fetching and resizing. Viewport
 * events arrive in eventFilter(), which turns points into embed positions for the cursor, tooltips
 * and clicks. A click opens a resize session held in _resize; the dialog's signals preview a size
 * there, and persist() writes it into the document. Consent for remote pictures runs through
 * followState() to the drawing object, whose held-back hosts come back to the bar by a queued
 * update. Work that ends later keeps a cursor and the embed's old value, and checks both before it
 * writes.
 */
#include "widgets/editor/ImageEmbeds.h"

#include "app/UiContext.h"
#include "content/ImageReference.h"
#include "platform/ClipboardChannel.h"
#include "platform/ImageLoader.h"
#include "widgets/editor/ClipboardImagePaste.h"
#include "widgets/editor/EmbedDocument.h"
#include "widgets/editor/EmbedFormat.h"
#include "widgets/editor/ImageEmbedObject.h"
#include "widgets/editor/ImageInsertChooser.h"
#include "widgets/editor/ImageResizeDialog.h"
#include "widgets/editor/ImageTexts.h"
#include "widgets/editor/RemotePicturesBar.h"
#include "widgets/editor/RichTextEdit.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTextEdit>
#include <QToolTip>

// The initialisers depend on declaration order: _object takes _loader and _paste takes _channel,
// so those two must stay declared ahead of their users.
ImageEmbeds::ImageEmbeds(QTextEdit *editor, AppState &state)
    : QObject(editor), _editor(editor), _editorObject(editor), _viewport(editor->viewport()),
      _state(state), _loader(new ImageLoader(this)), _object(new ImageEmbedObject(_loader, this)),
      _channel(new ClipboardChannel(this)), _paste(new ClipboardImagePaste(editor, _channel, this)),
      _bar(new RemotePicturesBar(editor)) {
    _object->attach(editor->document());
    _object->setDark(Ui::isDark(state));
    _bar->setDark(Ui::isDark(state));
    // Without tracking, move events arrive only while a button is held, and the hand cursor is
    // meant for moves with none.
    editor->viewport()->setMouseTracking(true);
    editor->viewport()->installEventFilter(this);
    connect(_paste, &ClipboardImagePaste::finished, this, &ImageEmbeds::pasted);
    connect(_bar, &RemotePicturesBar::allowRequested, this, &ImageEmbeds::allowRemoteForEntry);
    connect(_object, &ImageEmbedObject::remoteChanged, this, &ImageEmbeds::scheduleBarUpdate);
    connect(&state, &AppState::changed, this, &ImageEmbeds::followState);
    // A plain QTextEdit lacks these signals; then neither newContent() nor fetchPasted() runs.
    if (auto *rich = qobject_cast<RichTextEdit *>(editor)) {
        connect(rich, &RichTextEdit::contentAboutToLoad, this, &ImageEmbeds::newContent);
        // The flag goes up before the pasted HTML is in, and fetchPasted() takes it down once it
        // has marked the links it fetches itself.
        connect(rich, &RichTextEdit::htmlPasteStarting, _object,
                [this] { _object->setPasteInProgress(true); });
        connect(rich, &RichTextEdit::htmlPasted, this, &ImageEmbeds::fetchPasted);
    }
    // The signals report later changes only, so the present settings and language are taken over
    // once here.
    followState();
}

ImageEmbeds::~ImageEmbeds() = default;

void ImageEmbeds::pasteFromClipboard() {
    _paste->paste();
}

void ImageEmbeds::setDark(bool dark) {
    _object->setDark(dark);
    _bar->setDark(dark);
}

// Runs on every state change. The consent is passed on each time, as either the setting or the
// entry's own consent is enough; the captions are set again only when the language differs.
void ImageEmbeds::followState() {
    _object->setRemoteAllowed(_state.settings().loadRemotePictures || _allowedForEntry);
    const QString language = Ui::languageCode(_state);
    if (language == _language)
        return;
    _language = language;
    const AppLocalizations &l10n = Ui::l10n(_state);
    _object->setCaptions(ImageTexts::text(l10n, ImageTexts::Id::RemoteCaption),
                         ImageTexts::text(l10n, ImageTexts::Id::OverLimit));
    // The bar's texts are localised too, so it is filled again even if its hosts are the same.
    scheduleBarUpdate();
}

void ImageEmbeds::allowRemoteForEntry() {
    // Noted before the consent takes effect, so it describes the moment of the request. Focus that
    // was outside the bar is left where it is.
    const bool barHadFocus = _bar->isAncestorOf(QApplication::focusWidget());
    _allowedForEntry = true;
    followState();
    if (barHadFocus)
        _editor->setFocus();
}

void ImageEmbeds::newContent() {
    // A consent given for one entry is not one for the next.
    _allowedForEntry = false;
    // followState() must come after the consent is cleared, or it would pass the previous entry's
    // consent on to the new content.
    _object->startNewContent();
    followState();
}

// Held-back pictures are found while the text is laid out; the bar, which changes the
// editor's height, follows once that layout is over.
void ImageEmbeds::scheduleBarUpdate() {
    // One layout may report many changes; they share a single queued update.
    if (_barUpdateQueued)
        return;
    _barUpdateQueued = true;
    QMetaObject::invokeMethod(this, &ImageEmbeds::updateBar, Qt::QueuedConnection);
}

void ImageEmbeds::updateBar() {
    // Cleared before the bar is filled, so a change reported during the filling queues a fresh
    // update instead of being lost.
    _barUpdateQueued = false;
    _bar->setHosts(_object->remoteAllowed() ? QStringList() : _object->heldBackHosts(),
                   Ui::l10n(_state));
}

// Collects the network pictures in the half-open range from..to and groups them by source: a link
// pasted three times is fetched once and answered in three places. With from 10 and to 14, embeds
// at 10 and 13 count, one at 14 does not.
void ImageEmbeds::fetchPasted(int from, int to) {
    QTextDocument *document = _editor->document();
    QHash<QString, QList<PastedLink>> links;
    EmbedDocument::forEachEmbed(document, [&](int position, const QTextCharFormat &format) {
        if (position < from || position >= to ||
            EmbedFormat::kind(format) != QLatin1String("image"))
            return;
        const QString value = EmbedFormat::valueJson(format);
        const ImageReference::Parsed parsed = ImageReference::parseValueJson(value);
        if (ImageReference::kindOf(parsed.source) != ImageReference::SourceKind::Network)
            return;
        // The answer comes later, when typing may have shifted the embed; a cursor moves along
        // with edits where a plain number would not.
        QTextCursor at(document);
        at.setPosition(position);
        links[parsed.source].append({at, value, parsed.width, parsed.height});
    });
    // Whatever the paste does not fetch itself loads, or is held back, as usual.
    const auto resume = qScopeGuard([this] { _object->setPasteInProgress(false); });
    // The guard is already in place, so the paste flag is lowered on this path as well.
    if (links.isEmpty())
        return;
    // The undo history as the paste left it: fetched pictures join the paste's undo step while
    // nothing else was done since (the line restyle that follows an edit joins its step too,
    // so the history, not the revision, tells).
    auto steps = std::make_shared<int>(document->availableUndoSteps());
    for (auto it = links.cbegin(); it != links.cend(); ++it) {
        const ImageLoader::Key key = ImageLoader::keyOf(it.key());
        // Marked before the guard lowers the paste flag at the end of this method, so the object
        // already knows these pictures as being fetched when normal handling resumes.
        _object->setFetchingAtPaste(key, true);
        _loader->fetch(it.key(), this,
                       [this, key, embeds = it.value(), steps](const ImageLoader::Fetched &f) {
                           if (f.ok())
                               embedFetched(embeds, f.dataUri, steps.get());
                           // Cleared after success and failure alike, and only once any
                           // replacement is done. A failed fetch leaves the embed's link
                           // unchanged.
                           _object->setFetchingAtPaste(key, false);
                       });
    }
}

// Replaces each embed that still holds the link it was pasted with. The step count is shared by
// all fetches of one paste, so it is renewed after each replacement: if the paste left 4 steps, a
// picture that joins leaves 4 and the next one can join too.
void ImageEmbeds::embedFetched(const QList<PastedLink> &embeds, const QString &dataUri,
                               int *undoSteps) {
    QTextDocument *document = _editor->document();
    for (const PastedLink &embed : embeds) {
        const int position = embed.at.position();
        const std::optional<QTextCharFormat> format = EmbedDocument::embedAt(document, position);
        if (!format)
            continue; // deleted meanwhile, or the editor holds another entry now
        const QString current = EmbedFormat::valueJson(*format);
        // Strings sharing one buffer are equal without being read, which matters for values that
        // may hold a whole picture as a data URI. The text is compared only when the buffers
        // differ.
        if (current.constData() != embed.valueJson.constData() && current != embed.valueJson)
            continue;
        // This tests whether both sizes are present, not whether they are non-zero; a width or
        // height on its own is dropped.
        const QString reference =
            embed.width && embed.height
                ? ImageReference::withSize(dataUri, *embed.width, *embed.height)
                : dataUri;
        // The undo count alone can mislead: typing and then undoing takes it from 4 to 5 and back
        // to 4, but leaves a redo step behind.
        const bool untouched =
            document->availableUndoSteps() == *undoSteps && document->availableRedoSteps() == 0;
        EmbedDocument::replaceValue(document, position, ImageReference::toJsonString(reference),
                                    untouched);
        *undoSteps = document->availableUndoSteps();
    }
}

void ImageEmbeds::chooseAndInsert(QWidget *anchor) {
    // The dialog deletes itself when closed, so no pointer is kept. Without an anchor the editor's
    // own window becomes the parent.
    auto *chooser = new ImageInsertChooser((anchor ? anchor : _editor)->window(), Ui::l10n(_state));
    connect(chooser, &ImageInsertChooser::chosen, this, &ImageEmbeds::insertReference);
    chooser->open();
}

void ImageEmbeds::insertReference(const QString &reference) {
    // textCursor() returns a copy taken when the answer arrives, so the picture goes where the
    // caret is by then. The copy must be set back for the editor to adopt it.
    QTextCursor cursor = _editor->textCursor();
    EmbedDocument::insert(cursor, QStringLiteral("image"), ImageReference::toJsonString(reference));
    _editor->setTextCursor(cursor);
    _editor->setFocus();
}

// Adds the scroll offset to reach document coordinates: y 30 in a viewport scrolled down by 200 is
// 230. Right-to-left editors count the horizontal offset from the bar's maximum, so a bar standing
// at its maximum adds 0.
int ImageEmbeds::imageUnder(const QPoint &viewportPoint) {
    const QScrollBar *h = _editor->horizontalScrollBar();
    const int x = _editor->isRightToLeft() ? h->maximum() - h->value() : h->value();
    const QPointF documentPoint = viewportPoint + QPointF(x, _editor->verticalScrollBar()->value());
    return _object->imageEmbedAt(documentPoint);
}

int ImageEmbeds::resizableUnder(const QPoint &viewportPoint) {
    const int position = imageUnder(viewportPoint);
    if (position < 0)
        return -1;
    const std::shared_ptr<ImageEmbedView> view = _object->viewAt(position);
    // An embed without a view is treated as Remote and so cannot be resized. Failed pictures are
    // not excluded here.
    const auto state = view ? view->state() : ImageEmbedView::State::Remote;
    return state == ImageEmbedView::State::Remote || state == ImageEmbedView::State::OverLimit
               ? -1
               : position;
}

bool ImageEmbeds::eventFilter(QObject *watched, QEvent *event) {
    // Once the editor's own destructor has run, it is no longer a QTextEdit: nothing of it may
    // be asked then.
    if (watched != _viewport || !qobject_cast<QTextEdit *>(_editorObject))
        return false;
    switch (event->type()) {
    case QEvent::Paint:
        // The editor may have been given another document since the last frame.
        _object->attach(_editor->document());
        return false;
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // With a button held the move may be a text selection, so the hand is not shown.
        setHand(mouse->buttons() == Qt::NoButton &&
                resizableUnder(mouse->position().toPoint()) >= 0);
        return false;
    }
    case QEvent::Leave:
        setHand(false);
        return false;
    case QEvent::MouseButtonPress:
    // The second press of a double click arrives as its own event type; left to the editor, it
    // would select text at the picture.
    case QEvent::MouseButtonDblClick: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        // Also overwrites an older position with -1 when the press lands on text.
        _pressedAt = resizableUnder(mouse->position().toPoint());
        return _pressedAt >= 0; // a click on a picture is the picture's, not the caret's
    }
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || _pressedAt < 0)
            return false;
        // The position is taken and cleared before the dialog opens, so one press leads to one
        // click. Pressing at 12 and releasing at 30 opens nothing, yet the release is still
        // consumed because the editor never saw its press.
        const int pressed = std::exchange(_pressedAt, -1);
        if (resizableUnder(mouse->position().toPoint()) == pressed)
            openResizeDialog(pressed);
        return true;
    }
    case QEvent::ToolTip:
        return showTooltip(event);
    default:
        return false;
    }
}

// Handles only embeds with something to explain; other states return false and leave the event to
// the editor.
bool ImageEmbeds::showTooltip(QEvent *event) {
    const auto *help = static_cast<QHelpEvent *>(event);
    const int position = imageUnder(help->pos());
    const std::shared_ptr<ImageEmbedView> view =
        position >= 0 ? _object->viewAt(position) : nullptr;
    if (!view)
        return false;
    const AppLocalizations &l10n = Ui::l10n(_state);
    QString tip;
    switch (view->state()) {
    case ImageEmbedView::State::Failed:
        tip = ImageTexts::failure(l10n, view->failure(), view->failureDetail());
        break;
    case ImageEmbedView::State::Remote:
        tip = ImageTexts::text(l10n, ImageTexts::Id::RemoteNotice);
        break;
    case ImageEmbedView::State::OverLimit:
        tip = ImageTexts::text(l10n, ImageTexts::Id::OverLimit);
        break;
    default:
        return false;
    }
    QToolTip::showText(help->globalPos(), tip, _editor->viewport());
    return true;
}

void ImageEmbeds::setHand(bool hand) {
    // Mouse moves come in quick succession, so the cursor is set only when it changes.
    if (hand == _hand)
        return;
    _hand = hand;
    _editor->viewport()->setCursor(hand ? Qt::PointingHandCursor : Qt::IBeamCursor);
}

ImageResizeDialog *ImageEmbeds::openResizeDialog(int position) {
    // The guarded pointer turns null if the dialog is destroyed, so a session left without an
    // answer does not block a new one.
    if (_resize && _resize->dialog)
        return _resize->dialog; // one at a time
    const std::shared_ptr<ImageEmbedView> view = _object->viewAt(position);
    if (!view || view->state() == ImageEmbedView::State::Remote ||
        view->state() == ImageEmbedView::State::OverLimit)
        return nullptr; // a placeholder has no size of its own to change
    Resize resize;
    resize.at = QTextCursor(_editor->document());
    resize.at.setPosition(position);
    resize.valueJson = view->valueJson();
    // Shared ownership keeps the picture available for a reset or the hand-over in persist() while
    // the dialog is open.
    resize.view = view;
    resize.shownBefore = _object->shownSize(position, view->valueJson());

    // The size the picture is shown at now: a kept preview, else the view's display size, else
    // what the reference asked for, else the loading box's width in the picture's proportions.
    const double aspect = view->aspectRatio();
    const double startWidth = resize.shownBefore
                                  ? resize.shownBefore->width()
                                  : view->displayWidth().value_or(view->givenWidth().value_or(300));
    auto *dialog = new ImageResizeDialog(_editor, Ui::l10n(_state), startWidth, aspect);
    resize.dialog = dialog;
    _resize = std::move(resize);

    // Every answer belongs to this dialog's session; none can outlive it.
    auto current = [this, dialog] { return _resize && _resize->dialog == dialog; };
    // A preview changes only the size on screen, so dragging the slider adds no undo steps. Width
    // 400 at aspect 1.6 gives height 250; without a positive aspect nothing is previewed.
    connect(dialog, &ImageResizeDialog::previewed, this, [this, current, aspect](double width) {
        if (current() && aspect > 0)
            _object->setShownSize(_resize->at, _resize->valueJson, QSizeF(width, width / aspect));
    });
    connect(dialog, &ImageResizeDialog::applied, this, [this, current](double width) {
        if (!current())
            return;
        // The session must last until this call returns, since it reads _resize throughout.
        updateImageSize(width);
        _resize.reset();
    });
    connect(dialog, &ImageResizeDialog::resetRequested, this, [this, current] {
        if (!current())
            return;
        const std::optional<QSizeF> natural = _resize->view->naturalSize();
        // Falls back to the same 300 as the start width when the natural size is not known.
        updateImageSize(natural ? natural->width() : 300);
        _resize.reset();
    });
    connect(dialog, &ImageResizeDialog::cancelled, this, [this, current] {
        if (!current())
            return;
        // An empty shownBefore removes the preview; otherwise the size kept from an earlier dialog
        // returns.
        _object->setShownSize(_resize->at, _resize->valueJson, _resize->shownBefore);
        _resize.reset();
    });
    // A click beside the dialog keeps the preview on screen without storing it.
    connect(dialog, &ImageResizeDialog::dismissed, this, [this, current] {
        // The next dialog for this embed finds the kept size as its shownBefore and starts from
        // it.
        if (current())
            _resize.reset();
    });
    dialog->openCentred();
    return dialog;
}

void ImageEmbeds::updateImageSize(double width) {
    const double aspect = _resize->view->aspectRatio();
    // Written as a negation so that NaN is turned away along with zero and negative values.
    if (!(aspect > 0))
        return;
    const double height = width / aspect;
    // Shown before it is stored, so the new size stays visible even when persist() finds nothing
    // to write to.
    _object->setShownSize(_resize->at, _resize->valueJson, QSizeF(width, height));
    persist(width, height);
}

// Needs a live _resize. Writes the size only if the cursor still points at an embed with the value
// the dialog was opened for.
void ImageEmbeds::persist(double width, double height) {
    QTextDocument *document = _editor->document();
    const int position = _resize->at.position();
    const std::optional<QTextCharFormat> format = EmbedDocument::embedAt(document, position);
    if (!format)
        return; // the embed has gone: the size stays on screen only
    const QString current = EmbedFormat::valueJson(*format);
    if (current.constData() != _resize->valueJson.constData() && current != _resize->valueJson)
        return; // another embed took its place
    const QString value = ImageReference::toJsonString(
        ImageReference::withSize(_resize->view->source(), width, height));
    // Changing the value calls for a new view, which can take over the loaded picture from the old
    // one. The hand-over is set for this replacement alone and cleared right after, so no
    // unrelated view picks it up.
    _object->setHandOver(_resize->view);
    const bool written = EmbedDocument::replaceValue(document, position, value);
    if (written)
        _object->viewAt(position); // the new value's view, made now from the picture at hand
    _object->setHandOver(nullptr);
    // The size is now part of the stored value, so the preview kept under the old value is
    // dropped. If nothing was written, the preview stays.
    if (written)
        _object->setShownSize(_resize->at, _resize->valueJson, std::nullopt);
}
