/*
 * Checks pasting a clipboard picture at three levels: a whole editor fed from the real clipboard,
 * ClipboardImagePaste fed by a scripted channel, and ClipboardChannel asked directly. A paste ends
 * with a signal, so the tests attach a spy, start the paste, wait, and only then look at the
 * document. The clipboard, the log filter and the message handler belong to the whole process, so
 * tests that read the clipboard fill it first and LogCapture puts the logging hooks back.
 */
#include "widgets/editor/ClipboardImagePaste.h"
#include "platform/ClipboardChannel.h"
#include "support/Await.h"
#include "support/ImageEditor.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMimeData>
#include <QtConcurrent>

namespace {

// The diagnostic lines written while it lives (the test main switches them off).
class LogCapture {
public:
    // Captures must not overlap. The line list and the saved filter are static, so a second one
    // would empty the first one's lines and save this same filter as its own predecessor, which
    // would then call itself without end.
    LogCapture() {
        lines().clear();
        // Only the "pennory" category is forced on; others go to the saved filter, if there is
        // one.
        previousFilter() = QLoggingCategory::installFilter([](QLoggingCategory *category) {
            if (qstrcmp(category->categoryName(), "pennory") == 0)
                category->setEnabled(QtDebugMsg, true);
            else if (previousFilter())
                previousFilter()(category);
        });
        // The handler keeps the bare text, without type or category, so any Qt message in this
        // time counts as a line.
        _previousHandler =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
                lines().append(text);
            });
    }
    ~LogCapture() {
        qInstallMessageHandler(_previousHandler);
        QLoggingCategory::installFilter(previousFilter());
    }
    // Qt takes plain function pointers here, so the lambdas can capture nothing and must reach
    // their state through statics.
    static QStringList &lines() {
        static QStringList l;
        return l;
    }

private:
    static QLoggingCategory::CategoryFilter &previousFilter() {
        static QLoggingCategory::CategoryFilter f = nullptr;
        return f;
    }
    // Can be an ordinary member, unlike the filter, because only the destructor reads it.
    QtMessageHandler _previousHandler;
};

// A host whose channel answers as it is told.
class ScriptedChannel : public ClipboardChannel {
public:
    // Must be set before the first call, since calling an empty std::function throws. It runs once
    // per call, so each call gets a future of its own.
    std::function<QFuture<Reply>()> answer;
    QFuture<Reply> invokeMethod(const QString &) override { return answer(); }
};

// The spy is attached before the paste starts, and wait() counts only signals that come after it
// is called, so the paste has to finish from the event loop. A failed ASSERT leaves this helper
// only; the calling test goes on.
void pasteAndWait(ImageEditor &editor, bool expectInserted) {
    QSignalSpy pasted(editor.embeds, &ImageEmbeds::pasted);
    editor.embeds->pasteFromClipboard();
    ASSERT_TRUE(pasted.wait(10000));
    EXPECT_EQ(pasted.first().first().toBool(), expectInserted);
}

} // namespace

TEST(ClipboardImagePaste, aClipboardPictureGoesInAtTheAnchorAsAPngDataUri) {
    const QImage picture = filledImage(90, 30, Qt::blue);
    QGuiApplication::clipboard()->setImage(picture);
    ImageEditor editor;
    editor.appendText("Hello world");
    // "Hello " fills positions 0 to 5, so anchor 6 and cursor 11 select "world". The picture is
    // expected at the anchor, not at the cursor.
    QTextCursor selection(editor.document());
    selection.setPosition(6);
    selection.setPosition(11, QTextCursor::KeepAnchor);
    editor.edit.setTextCursor(selection);

    pasteAndWait(editor, true);

    EXPECT_EQ(editor.document()->toPlainText(),
              QString("Hello ") + EmbedFormat::kCharacter + "world")
        << "a selected range is not replaced";
    EXPECT_FALSE(editor.edit.textCursor().hasSelection());
    // The embed takes up one character, so the caret moves from 6 to 7.
    EXPECT_EQ(editor.edit.textCursor().position(), 7);
    // The value is JSON text with its quotes: the prefix includes the opening quote and chopped(1)
    // drops the closing one.
    const QString value = editor.valueAt(6);
    const QString prefix = "\"data:image/png;base64,";
    ASSERT_TRUE(value.startsWith(prefix) && value.endsWith('"'));
    const QString base64 = value.mid(prefix.size()).chopped(1);
    EXPECT_FALSE(base64.contains('\n'));
    // With this option a bad character gives an empty result instead of being skipped, so the
    // signature check below would fail.
    const QByteArray png =
        QByteArray::fromBase64(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    EXPECT_TRUE(png.startsWith("\x89PNG"));
    EXPECT_EQ(QImage::fromData(png).size(), picture.size());
    editor.settle();
    EXPECT_EQ(editor.object()->rectAt(6).size().toSize(), picture.size());
}

// The pasted signal is still expected when there is nothing to insert; it then carries false.
TEST(ClipboardImagePaste, textOnTheClipboardInsertsNoPicture) {
    QGuiApplication::clipboard()->setText("just words");
    ImageEditor editor;
    editor.appendText("abc");
    pasteAndWait(editor, false);
    EXPECT_EQ(editor.document()->toPlainText(), "abc");
}

TEST(ClipboardChannel, answersPngBytesAndRejectsUnknownMethods) {
    ClipboardChannel channel;
    using Kind = ClipboardChannel::Reply::Kind;
    // PNG bytes put there by another program pass through untouched.
    const QByteArray png = pngBytes(filledImage(12, 7));
    // The clipboard takes ownership of the mime data, so it is not deleted here and the next step
    // makes a new object.
    auto *data = new QMimeData;
    data->setData("image/png", png);
    QGuiApplication::clipboard()->setMimeData(data);
    ClipboardChannel::Reply reply = await(channel.invokeMethod("getClipboardImage"));
    EXPECT_EQ(reply.kind, Kind::Success);
    EXPECT_EQ(reply.value.toByteArray(), png);

    // Any other picture format is encoded to PNG.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    filledImage(12, 7).save(&buffer, "JPEG");
    data = new QMimeData;
    data->setData("image/jpeg", jpeg);
    QGuiApplication::clipboard()->setMimeData(data);
    reply = await(channel.invokeMethod("getClipboardImage"));
    // Only the signature is compared, as the encoded bytes are not known beforehand. JPEG data
    // never starts this way, so a match shows that it was encoded anew.
    EXPECT_TRUE(reply.value.toByteArray().startsWith("\x89PNG"));

    // An empty clipboard is a successful answer with a null value, not an error.
    QGuiApplication::clipboard()->clear();
    reply = await(channel.invokeMethod("getClipboardImage"));
    EXPECT_EQ(reply.kind, Kind::Success);
    EXPECT_TRUE(reply.value.isNull());

    reply = await(channel.invokeMethod("setClipboardImage"));
    EXPECT_EQ(reply.kind, Kind::NotImplemented);
}

TEST(ClipboardImagePaste, failuresAreLoggedAndInsertNothing) {
    using Reply = ClipboardChannel::Reply;
    struct Case {
        const char *name;
        std::function<QFuture<Reply>()> answer;
        QString logLine; // empty: no line
    };
    // The first four cases are failures and must log exactly their line. The last two are answers
    // that hold no picture, and they must pass in silence.
    const std::vector<Case> cases = {
        {"channel error",
         [] {
             return QtFuture::makeReadyFuture(Reply{Reply::Kind::Error, {}, "denied"});
         },
         "Method channel clipboard access failed: denied"},
        {"not implemented",
         [] {
             return QtFuture::makeReadyFuture(Reply{Reply::Kind::NotImplemented, {}, "no"});
         },
         "Method channel clipboard access failed: no"},
        {"read throws",
         [] { return QtConcurrent::run([]() -> Reply { throw std::runtime_error("gone"); }); },
         "Clipboard image access failed: gone"},
        {"list with a non-byte",
         [] {
             // 300 does not fit in a byte, and one such element refuses the whole list, although 1
             // alone would do.
             return QtFuture::makeReadyFuture(
                 Reply{Reply::Kind::Success, QVariantList{1, 300}, {}});
         },
         "Clipboard image access failed: the answer is not a list of bytes"},
        {"empty bytes",
         [] {
             return QtFuture::makeReadyFuture(Reply{Reply::Kind::Success, QByteArray(), {}});
         },
         ""},
        {"a string",
         [] {
             return QtFuture::makeReadyFuture(Reply{Reply::Kind::Success, QString("png"), {}});
         },
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ImageEditor editor;
        editor.appendText("abc");
        ScriptedChannel channel;
        channel.answer = c.answer;
        ClipboardImagePaste paste(&editor.edit, &channel);
        QSignalSpy finished(&paste, &ClipboardImagePaste::finished);
        // Made last, so messages from setting up the editor are not counted, and destroyed first,
        // so those from tearing it down are not either.
        LogCapture log;
        paste.paste();
        ASSERT_TRUE(finished.wait(5000));
        EXPECT_FALSE(finished.first().first().toBool());
        EXPECT_EQ(editor.document()->toPlainText(), "abc");
        // contains() wants a list entry equal to the whole line, not a part of it; other lines may
        // stand beside it. An empty logLine allows no lines at all.
        if (c.logLine.isEmpty())
            EXPECT_TRUE(LogCapture::lines().isEmpty())
                << LogCapture::lines().join('|').toStdString();
        else
            EXPECT_TRUE(LogCapture::lines().contains(c.logLine))
                << LogCapture::lines().join('|').toStdString();
    }
}

TEST(ClipboardImagePaste, aListOfIntegersIsTakenAsBytes) {
    QString error;
    // 0x89, 'P' (80) and 255 become three bytes; 255 is the largest value a byte holds.
    EXPECT_EQ(ClipboardImagePaste::bytesOf(QVariantList{0x89, 'P', 255}, &error),
              QByteArray("\x89P\xff"));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(ClipboardImagePaste::bytesOf(QByteArray("ab"), &error), QByteArray("ab"));
    // A null value gives no result at all, which differs from an empty byte array.
    EXPECT_FALSE(ClipboardImagePaste::bytesOf(QVariant(), &error).has_value());
}
