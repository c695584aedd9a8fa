#pragma once

#include "platform/ClipboardChannel.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

class QTextEdit;

// The editor's paste of a clipboard picture: asks the clipboard channel for PNG bytes and
// inserts them as an image embed whose reference is a "data:image/png;base64," URI, at the
// selection's anchor (a selected range stays), with the caret just after it. The editor's own
// paste of text runs as well; this adds the picture when there is one.
//
// The channel answers asynchronously and the Base64 text is made on a worker, so the UI thread
// only reads the clipboard and inserts one character.
class ClipboardImagePaste : public QObject {
    Q_OBJECT

public:
    ClipboardImagePaste(QTextEdit *editor, ClipboardChannel *channel, QObject *parent = nullptr);

    void paste();

    // The bytes of an answer: a byte array as it is, a list of integers 0 to 255 made bytes,
    // nothing for any other value. A list holding anything else sets *error.
    static std::optional<QByteArray> bytesOf(const QVariant &value, QString *error);
    // The embed value for PNG bytes: the data URI as a JSON string literal.
    static QString dataUriValue(const QByteArray &png);

signals:
    // One paste has run its course; inserted tells whether a picture went in.
    void finished(bool inserted);

private:
    void received(const QFuture<ClipboardChannel::Reply> &future);
    void insert(const QString &valueJson);

    QPointer<QTextEdit> _editor;
    ClipboardChannel *_channel;
};
