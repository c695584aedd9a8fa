#pragma once

#include "widgets/editor/ImageEmbedPainting.h"
#include "widgets/editor/ImageEmbedView.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTextCursor>
#include <QTextObjectInterface>
#include <functional>
#include <memory>
#include <optional>

class ImageLoader;
class QTextDocument;
class QTimer;

// Draws the embeds of a document as text objects: pictures for kind "image" (a loading box,
// then the picture with its resize badge, or a broken-picture box when it cannot be loaded),
// a plain box with the kind's name for any other kind.
//
// An http(s) picture is fetched only while remote pictures are allowed (setRemoteAllowed);
// otherwise it shows a placeholder naming its host. The decoded pictures of the document share
// one memory budget; a picture beyond it shows a placeholder saying so.
//
// Views are keyed by the very text of an embed's stored value (its shared data, so that a
// multi-megabyte value is never hashed on a redraw). When a picture arrives only the layout of
// its embeds is redone (markContentsDirty): no edit, no undo step, no change of the revision.
class ImageEmbedObject : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    // Largest side drawn, whatever a reference asks for.
    static constexpr qreal kMaxSide = 8192;

    ImageEmbedObject(ImageLoader *loader, QObject *parent = nullptr);
    ~ImageEmbedObject() override;

    // Draws the embeds of this document from now on (a new document drops the old views).
    void attach(QTextDocument *document);
    QTextDocument *document() const { return _document; }
    void setDark(bool dark);
    // The texts of the two placeholders: a remote picture's (with %1 for the host) and that
    // of a picture beyond the memory budget.
    void setCaptions(const QString &remote, const QString &overLimit);

    // The document is about to hold another entry: its views and its memory budget start
    // afresh.
    void startNewContent();

    // Whether http(s) pictures may be fetched. Allowing loads the held-back ones at once;
    // forbidding keeps what is shown and holds back pictures not yet loaded.
    void setRemoteAllowed(bool allowed);
    bool remoteAllowed() const { return _remoteAllowed; }
    // The hosts of the remote pictures in the document that are held back, each once.
    QStringList heldBackHosts();

    // A paste is going in: its remote pictures wait in the loading box, fetching nothing,
    // until the paste has said which links it fetches itself. Ending it lets the others load,
    // or be held back, as any other.
    void setPasteInProgress(bool inProgress);
    // A pasted link is being fetched to be embedded: its views show the loading box meanwhile
    // and fetch nothing themselves. Ending it lets them load, or be held back, as any other.
    void setFetchingAtPaste(const ImageLoader::Key &key, bool fetching);

    // The memory budget of the open entry's pictures.
    const ImageLoader::BudgetPtr &budget() const { return _budget; }

    QSizeF intrinsicSize(QTextDocument *document, int position, const QTextFormat &format) override;
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *document, int position,
                    const QTextFormat &format) override;

    // The view of the image embed at a position (made when needed); null for anything else.
    std::shared_ptr<ImageEmbedView> viewAt(int position);
    // The image embed under a point in document coordinates; -1 when there is none.
    int imageEmbedAt(const QPointF &documentPoint);
    // Where the embed at a position is drawn, in document coordinates.
    QRectF rectAt(int position);

    // A size to show the embed at `at` with, in place of its view's display size, while that
    // position still holds this value (a preview while the resize dialog is open, or one the
    // dialog was dismissed with). Absent clears it.
    void setShownSize(const QTextCursor &at, const QString &valueJson, std::optional<QSizeF> size);
    std::optional<QSizeF> shownSize(int position, const QString &valueJson) const;
    // The size the embed at a position is shown at, before it is fitted to the text width.
    QSizeF displaySizeAt(int position);

    // While set, a view made for the same source takes this view's picture instead of loading
    // it again: a resize writes a new value, whose new view shows a picture already at hand.
    void setHandOver(std::shared_ptr<ImageEmbedView> view) { _handOver = std::move(view); }

signals:
    // A picture arrived or failed, and its embeds were laid out again.
    void settled();
    // A picture was held back as remote, or such pictures may have gone or been allowed.
    void remoteChanged();

private:
    struct Shown {
        QTextCursor at;
        QString valueJson;
        QSizeF size;
    };

    std::shared_ptr<ImageEmbedView> viewFor(const QTextFormat &format);
    // Starts a view's picture: from the cache, the loader, or held back.
    void begin(const std::shared_ptr<ImageEmbedView> &view);
    // A decoded picture for a view, if it fits in the budget.
    void admit(ImageEmbedView &view, const QImage &image);
    // Views of a state load again (after consent, or once memory was freed).
    void restartViews(ImageEmbedView::State state);
    // Remote views left waiting in the loading box start, unless a paste still fetches them.
    void resumeWaiting(const std::function<bool(const ImageEmbedView &)> &which);
    void loaded(const std::weak_ptr<ImageEmbedView> &view, const ImageLoader::Result &result);
    void relayout(const ImageEmbedView &view);
    void repaint(const ImageEmbedView &view);
    void requestSmooth(const std::shared_ptr<ImageEmbedView> &view, const QSize &devicePixels);
    void drawPicture(QPainter *painter, const QRectF &rect, ImageEmbedView &view,
                     const std::shared_ptr<ImageEmbedView> &shared);
    QSizeF fitted(const QTextDocument *document, QSizeF size) const;
    void spin();
    void sweep();

    ImageLoader *_loader;
    QPointer<QTextDocument> _document;
    QHash<const QChar *, std::shared_ptr<ImageEmbedView>> _views;
    QList<Shown> _shown;
    std::shared_ptr<ImageEmbedView> _handOver;
    ImageEmbedPainting::Colors _colors;
    QString _remoteCaption;
    QString _overLimitCaption;
    ImageLoader::BudgetPtr _budget;
    bool _remoteAllowed = false;
    QSet<ImageLoader::Key> _fetchingAtPaste;
    bool _pasteInProgress = false;
    QTimer *_spinner;
    QTimer *_sweeper;
    int _spinStep = 0;
    QList<QRectF> _loadingRects; // drawn since the spinner's last step
};
