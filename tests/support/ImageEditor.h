#pragma once

#include "content/ImageReference.h"
#include "platform/ImageLoader.h"
#include "state/AppState.h"
#include "widgets/editor/EmbedDocument.h"
#include "widgets/editor/EmbedFormat.h"
#include "widgets/editor/ImageEmbedObject.h"
#include "widgets/editor/ImageEmbeds.h"

#include <QBuffer>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

// A picture of one colour, and its PNG as a data URI.
inline QImage filledImage(int width, int height, QColor color = Qt::red) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

inline QByteArray pngBytes(const QImage &image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline QString dataUri(const QImage &image) {
    return QStringLiteral("data:image/png;base64,") +
           QString::fromLatin1(pngBytes(image).toBase64());
}

// A plain text editor with the image side attached, as the entry editor builds it.
class ImageEditor {
public:
    explicit ImageEditor(QSize size = {1100, 700}) {
        edit.resize(size);
        embeds = new ImageEmbeds(&edit, state);
        edit.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&edit));
    }

    QTextDocument *document() { return edit.document(); }
    ImageEmbedObject *object() { return embeds->object(); }

    // Appends text, or an image embed whose value is the reference as a JSON string.
    void appendText(const QString &text) {
        QTextCursor cursor(document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text);
    }
    int appendImage(const QString &reference) {
        QTextCursor cursor(document());
        cursor.movePosition(QTextCursor::End);
        const int position = cursor.position();
        EmbedDocument::insert(cursor, QStringLiteral("image"),
                              ImageReference::toJsonString(reference));
        return position;
    }
    QString valueAt(int position) {
        const auto format = EmbedDocument::embedAt(document(), position);
        return format ? EmbedFormat::valueJson(*format) : QString();
    }

    // Lays the document out and waits until no picture is loading any more.
    void settle() {
        edit.viewport()->repaint();
        const bool done = QTest::qWaitFor([this] {
            bool loading = false;
            EmbedDocument::forEachEmbed(document(), [&](int position, const QTextCharFormat &) {
                const auto view = object()->viewAt(position);
                loading |= view && view->state() == ImageEmbedView::State::Loading;
            });
            return !loading;
        });
        EXPECT_TRUE(done) << "pictures still loading";
        QCoreApplication::processEvents();
    }

    // The centre of an embed in viewport coordinates.
    QPoint centreOf(int position) {
        return object()->rectAt(position).center().toPoint() -
               QPoint(0, edit.verticalScrollBar()->value());
    }

    AppState state;
    QTextEdit edit;
    ImageEmbeds *embeds;
};
