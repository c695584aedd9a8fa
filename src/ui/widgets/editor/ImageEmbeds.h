#pragma once

#include "widgets/editor/RemotePicturesBar.h"

#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QTextCursor>
#include <memory>
#include <optional>

class AppState;
class ClipboardChannel;
class ClipboardImagePaste;
class ImageEmbedObject;
class ImageEmbedView;
class ImageLoader;
class ImageResizeDialog;
class QTextEdit;

// The image side of the entry editor, in one object the editor creates once:
//
//   auto *images = new ImageEmbeds(textEdit, appState); // a child of textEdit
//   images->pasteFromClipboard();      // on Ctrl+V / Meta+V, besides the editor's own paste
//   images->chooseAndInsert(button);   // the toolbar's insert-image button
//   images->setDark(dark);             // when the theme changes
//   layout->addWidget(images->remoteBar()); // above the text
//
// From construction on it draws every embed of the editor's document (pictures for kind
// "image", a named box for other kinds), shows a pointing hand over a picture, a failed
// picture's reason as its tooltip, and opens the resize dialog on a click. A new size is
// written into the clicked embed's value ("|w=W|h=H") as one undoable edit; a picture that
// finishes loading only redoes the layout and never counts as an edit.
//
// Pictures from the web are fetched only with the person's consent: the setting that loads
// them always, or the bar's button, which loads them for the open entry until another entry
// is opened in the editor. A picture pasted from a web page is fetched once at the paste (the
// paste is the consent) and kept inside the entry; if that fails the link stays, held back
// like any other.
class ImageEmbeds : public QObject {
    Q_OBJECT

public:
    ImageEmbeds(QTextEdit *editor, AppState &state);
    ~ImageEmbeds() override;

    void pasteFromClipboard();
    void chooseAndInsert(QWidget *anchor);
    void setDark(bool dark);

    // What a click on the picture at a document position opens; null when there is none there.
    ImageResizeDialog *openResizeDialog(int position);

    ImageEmbedObject *object() const { return _object; }
    ImageLoader *loader() const { return _loader; }
    RemotePicturesBar *remoteBar() const { return _bar; }

    // Loads the open entry's remote pictures, and those added to it, until another entry is
    // loaded into the editor (what the bar's button does).
    void allowRemoteForEntry();

signals:
    // A paste has run its course; inserted tells whether a picture went in.
    void pasted(bool inserted);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // An embed of a pasted link, waiting for its fetch.
    struct PastedLink {
        QTextCursor at; // follows edits meanwhile
        QString valueJson;
        std::optional<double> width;
        std::optional<double> height;
    };

    struct Resize {
        QTextCursor at; // follows edits while the dialog is open
        QString valueJson;
        std::shared_ptr<ImageEmbedView> view;
        std::optional<QSizeF> shownBefore; // a size kept from an earlier dismissed dialog
        QPointer<ImageResizeDialog> dialog;
    };

    int imageUnder(const QPoint &viewportPoint);
    // The picture under a point that a click resizes; -1 when there is none.
    int resizableUnder(const QPoint &viewportPoint);
    void followState();
    void newContent();
    void scheduleBarUpdate();
    void updateBar();
    void fetchPasted(int from, int to);
    void embedFetched(const QList<PastedLink> &embeds, const QString &dataUri, int *undoSteps);
    bool showTooltip(QEvent *event);
    void setHand(bool hand);
    void updateImageSize(double width);
    void persist(double width, double height);
    void insertReference(const QString &reference);

    QTextEdit *_editor;
    // Both taken at construction: while the editor is destroyed, its viewport still gets events
    // (the window closing), and only its QWidget part is left to ask.
    QObject *_editorObject;
    QWidget *_viewport;
    AppState &_state;
    ImageLoader *_loader;
    ImageEmbedObject *_object;
    ClipboardChannel *_channel;
    ClipboardImagePaste *_paste;
    RemotePicturesBar *_bar;
    bool _allowedForEntry = false;
    bool _barUpdateQueued = false;
    QString _language;
    std::optional<Resize> _resize;
    int _pressedAt = -1;
    bool _hand = false;
};
