#pragma once

#include <QByteArray>
#include <QFuture>
#include <QObject>
#include <QString>
#include <QVariant>

class QImage;

// The "diary/clipboard" channel: the one place that reads a picture off the system clipboard.
// Its only method, "getClipboardImage", answers the clipboard's picture as PNG bytes, or
// nothing when the clipboard holds none; any other method answers "not implemented".
//
// The clipboard is read on the calling (UI) thread, as the platform requires; PNG bytes that
// are on the clipboard are passed on as they are, and any other picture is encoded to PNG on a
// worker, so a large picture never holds up the UI thread.
class ClipboardChannel : public QObject {
    Q_OBJECT

public:
    static inline const QString kName = QStringLiteral("diary/clipboard");
    static inline const QString kGetClipboardImage = QStringLiteral("getClipboardImage");

    struct Reply {
        enum class Kind { Success, Error, NotImplemented };
        Kind kind = Kind::Success;
        QVariant value; // Success: the PNG bytes as a QByteArray, or null for no picture
        QString error;  // Error and NotImplemented: what went wrong
    };

    explicit ClipboardChannel(QObject *parent = nullptr);
    ~ClipboardChannel() override = default;

    // The answer arrives through the future, finished at once or by a worker. Virtual so that
    // another host (or a test) can answer instead of the system clipboard.
    virtual QFuture<Reply> invokeMethod(const QString &method);

    // PNG bytes of a picture; empty when it cannot be encoded. Safe on any thread.
    static QByteArray encodePng(const QImage &image);

private:
    QFuture<Reply> clipboardImage();
};
