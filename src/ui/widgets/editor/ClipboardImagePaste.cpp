/*
 * Carries a clipboard picture into the editor in three asynchronous steps. paste() asks the
 * channel, received() checks the reply and has the data URI made on a worker, and insert() puts it
 * into the document. Each step is handed on by a future watcher of its own, so pastes that overlap
 * don't share state. A step that cannot go on ends the paste with finished(false).
 */
#include "widgets/editor/ClipboardImagePaste.h"

#include "Log.h"
#include "widgets/editor/EmbedDocument.h"

#include <QException>
#include <QFutureWatcher>
#include <QTextEdit>
#include <QtConcurrent>

namespace {

// The text of a failure, looking through the wrapper that a worker's exception arrives in.
QString describe(const std::exception_ptr &failure) {
    try {
        // QUnhandledException derives from std::exception, so its handler has to come first;
        // otherwise the wrapper's own text would be reported instead of the failure inside it.
        std::rethrow_exception(failure);
    } catch (const QUnhandledException &e) {
        return e.exception() ? describe(e.exception()) : QStringLiteral("unknown error");
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace

// The editor is held by a guarded pointer and may go away during a paste; the channel is a plain
// pointer and has to stay alive as long as paste() can be called.
ClipboardImagePaste::ClipboardImagePaste(QTextEdit *editor, ClipboardChannel *channel,
                                         QObject *parent)
    : QObject(parent), _editor(editor), _channel(channel) {}

void ClipboardImagePaste::paste() {
    using Reply = ClipboardChannel::Reply;
    auto *watcher = new QFutureWatcher<Reply>(this);
    connect(watcher, &QFutureWatcher<Reply>::finished, this, [this, watcher] {
        watcher->deleteLater();
        received(watcher->future());
    });
    // Set only after the connection is made, so that a future which finishes at once is still
    // noticed.
    watcher->setFuture(_channel->invokeMethod(ClipboardChannel::kGetClipboardImage));
}

std::optional<QByteArray> ClipboardImagePaste::bytesOf(const QVariant &value, QString *error) {
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray();
    // Any other type gives nothing and leaves *error alone, so received() ends the paste without a
    // warning.
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    const QVariantList list = value.toList();
    QByteArray bytes;
    bytes.reserve(list.size());
    for (const QVariant &element : list) {
        bool ok = false;
        const int byte = element.toInt(&ok);
        // Checked before the cast to char, which would quietly turn 256 into 0.
        if (!ok || byte < 0 || byte > 255) {
            *error = QStringLiteral("the answer is not a list of bytes");
            return std::nullopt;
        }
        bytes.append(char(byte));
    }
    return bytes;
}

QString ClipboardImagePaste::dataUriValue(const QByteArray &png) {
    const QByteArray base64 = png.toBase64();
    QString value;
    // The prefix and the two quotes take 24 characters, so the value fits without growing. Base64
    // text holds nothing that JSON would need escaped.
    value.reserve(base64.size() + 26);
    value += QLatin1String("\"data:image/png;base64,");
    value += QLatin1String(base64);
    value += QLatin1Char('"');
    return value;
}

void ClipboardImagePaste::received(const QFuture<ClipboardChannel::Reply> &future) {
    ClipboardChannel::Reply reply;
    try {
        // result() throws again here what the channel's future failed with.
        reply = future.result();
    } catch (...) {
        PWARN() << "Clipboard image access failed: " << describe(std::current_exception());
        return emit finished(false);
    }
    if (reply.kind != ClipboardChannel::Reply::Kind::Success) {
        PWARN() << "Method channel clipboard access failed: " << reply.error;
        return emit finished(false);
    }
    QString error;
    const std::optional<QByteArray> bytes = bytesOf(reply.value, &error);
    if (!error.isEmpty())
        PWARN() << "Clipboard image access failed: " << error;
    if (!bytes || bytes->isEmpty())
        return emit finished(false);

    auto *watcher = new QFutureWatcher<QString>(this);
    connect(watcher, &QFutureWatcher<QString>::finished, this, [this, watcher] {
        watcher->deleteLater();
        insert(watcher->result());
    });
    // The function is static and gets its own copy of the bytes, so the worker touches no member.
    watcher->setFuture(QtConcurrent::run(dataUriValue, *bytes));
}

void ClipboardImagePaste::insert(const QString &valueJson) {
    // The editor may have been destroyed while the answer was on its way.
    if (!_editor)
        return emit finished(false);
    QTextDocument *document = _editor->document();
    QTextCursor cursor(document);
    // Read now and not when the paste began, as the user may have typed since. The last valid
    // position is one below the character count: "abc" counts 4 with its closing block, so 3 is
    // the highest.
    cursor.setPosition(qBound(0, _editor->textCursor().anchor(), document->characterCount() - 1));
    EmbedDocument::insert(cursor, QStringLiteral("image"), valueJson);
    _editor->setTextCursor(cursor);
    emit finished(true);
}
