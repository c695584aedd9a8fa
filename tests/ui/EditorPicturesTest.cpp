#include "EditorTestSupport.h"

#include "support/ImageEditor.h"
#include "support/TestServer.h"
#include "widgets/editor/ImageEmbeds.h"
#include "widgets/editor/RemotePicturesBar.h"

#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>

namespace {

using EditorPicturesTest = EditorFixture;

int imageEmbeds(const nlohmann::json &doc) {
    int count = 0;
    for (const auto &op : doc)
        if (op["insert"].is_object() && op["insert"].contains("image"))
            ++count;
    return count;
}

QImage picture() {
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
}

// The image embeds of the editor's document: position and reference, in document order.
std::vector<std::pair<int, QString>> pictures(RichTextEdit &text) {
    std::vector<std::pair<int, QString>> found;
    EmbedDocument::forEachEmbed(text.document(), [&](int position, const QTextCharFormat &f) {
        found.emplace_back(position,
                           ImageReference::parseValueJson(EmbedFormat::valueJson(f)).source);
    });
    return found;
}

QString dataUriOf(const QByteArray &bytes) {
    return "data:image/png;base64," + QString::fromLatin1(bytes.toBase64());
}

} // namespace

// Ctrl+V with a picture on the clipboard puts it into the entry as a pasted PNG; the entry
// then counts as written and is saved like any other change.
TEST_F(EditorPicturesTest, controlVPastesAClipboardPictureIntoTheEntry) {
    open();
    text().setFocus();
    QGuiApplication::clipboard()->setImage(picture());
    QSignalSpy pasted(editor->images(), &ImageEmbeds::pasted);
    QTest::keyClick(&text(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pasted.count() == 1; }, 10000));
    EXPECT_TRUE(pasted.at(0).at(0).toBool());
    settle();
    const nlohmann::json doc = written();
    ASSERT_EQ(imageEmbeds(doc), 1);
    for (const auto &op : doc) {
        if (op["insert"].is_object()) {
            EXPECT_EQ(op["insert"]["image"].get<std::string>().rfind("data:image/png;base64,", 0),
                      0u);
        }
    }
    EXPECT_EQ(imageEmbeds(content()), 1) << "the state has the picture";
}

// A picture copied from a web page comes as HTML with its <img> and as image data: it must go
// in once. The paste fetches it and keeps it in the entry, as part of the paste's undo step;
// with remote pictures allowed, the one fetch serves the picture on screen as well.
TEST_F(EditorPicturesTest, aWebPictureWithItsHtmlGoesInOnceAndIsKeptInTheEntry) {
    TestServer server;
    const QByteArray png = pngBytes(filledImage(30, 10, Qt::magenta));
    server.on("/cat.png", [&](QTcpSocket *s) { TestServer::reply(s, "200 OK", png); });
    state->updateSettings(state->settings().copyWith({.loadRemotePictures = true}));
    open();
    text().setFocus();
    auto *data = new QMimeData;
    data->setHtml("<img src=\"" + server.url("/cat.png") + "\">");
    data->setImageData(picture());
    QGuiApplication::clipboard()->setMimeData(data);
    QSignalSpy pasted(editor->images(), &ImageEmbeds::pasted);
    QTest::keyClick(&text(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const auto found = pictures(text());
        return found.size() == 1 && found[0].second == dataUriOf(png);
    }));
    settle();
    EXPECT_EQ(pasted.count(), 0) << "the clipboard channel was not asked";
    EXPECT_EQ(imageEmbeds(written()), 1);
    EXPECT_EQ(server.count("/cat.png"), 1);
    EXPECT_EQ(content(), written()) << "the state has the kept picture";

    text().document()->undo();
    EXPECT_EQ(imageEmbeds(written()), 0) << "one undo takes the paste back whole";
}

// While a pasted picture is on its way the editor stays usable and the picture's place shows
// the loading box; one that cannot be fetched stays a link, held back like any other.
TEST_F(EditorPicturesTest, aPastedPictureArrivesWhileTheEditorStaysUsable) {
    TestServer server;
    const QByteArray png = pngBytes(filledImage(30, 10, Qt::magenta));
    QPointer<QTcpSocket> held;
    server.on("/slow.png", [&](QTcpSocket *s) { held = s; });
    open();
    text().setFocus();
    auto *data = new QMimeData;
    data->setHtml("<p>seen <img src=\"" + server.url("/slow.png") + "\"><img src=\"" +
                  server.url("/gone.png") + "\"></p>");
    QGuiApplication::clipboard()->setMimeData(data);
    QTest::keyClick(&text(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return held && server.count("/gone.png") == 1; }));
    const auto found = pictures(text());
    ASSERT_EQ(found.size(), 2u);
    auto stateAt = [&](int position) {
        text().viewport()->repaint();
        return editor->images()->object()->viewAt(position)->state();
    };
    EXPECT_EQ(stateAt(found[0].first), ImageEmbedView::State::Loading);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return stateAt(found[1].first) == ImageEmbedView::State::Remote; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor->images()->remoteBar()->isVisible(); }));

    QTest::keyClicks(&text(), " typed");
    EXPECT_TRUE(QString::fromStdString(content().dump()).contains("typed"));

    TestServer::reply(held, "200 OK", png);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pictures(text())[0].second == dataUriOf(png); }));
    settle();
    EXPECT_EQ(pictures(text())[1].second, server.url("/gone.png")) << "the link stays";
    EXPECT_EQ(content(), written());
    EXPECT_EQ(server.count("/slow.png"), 1);
    EXPECT_EQ(server.count("/gone.png"), 1) << "a held-back link is not fetched again";
}

// Opening an entry fetches nothing until the person allows it for that entry, which lasts
// while the entry stays open, or turns on the setting.
TEST_F(EditorPicturesTest, remotePicturesLoadOnlyWithConsentForTheEntryOrTheSetting) {
    TestServer server;
    const QByteArray png = pngBytes(filledImage(40, 20));
    for (const char *path : {"/a.png", "/b.png"})
        server.on(path, [&](QTcpSocket *s) { TestServer::reply(s, "200 OK", png); });
    auto withPicture = [&](const char *path) {
        const nlohmann::json doc = {{{"insert", {{"image", server.url(path).toStdString()}}}},
                                    {{"insert", "words\n"}}};
        return QString::fromStdString(doc.dump());
    };
    const QDateTime today(QDate(2025, 1, 6), QTime());
    const QDateTime tomorrow(QDate(2025, 1, 7), QTime());
    state->loadEntryForDate(tomorrow);
    state->updateCurrentEntryContent(withPicture("/b.png"));
    ASSERT_EQ(state->saveCurrentEntry(), AppState::SaveResult::Stored);
    state->loadEntryForDate(today);
    state->updateCurrentEntryContent(withPicture("/a.png"));
    open();

    ImageEmbedObject *object = editor->images()->object();
    RemotePicturesBar *bar = editor->images()->remoteBar();
    auto stateOfPicture = [&] {
        text().viewport()->repaint();
        return object->viewAt(0)->state();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->isVisible(); }));
    EXPECT_EQ(stateOfPicture(), ImageEmbedView::State::Remote);
    EXPECT_EQ(server.requests.size(), 0);

    // The keyboard gets there: Shift+Tab from the title (the entry has no delete button yet).
    QApplication::setActiveWindow(editor.get());
    editor->findChild<QLineEdit *>("titleField")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), bar->button());
    QTest::keyClick(bar->button(), Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return stateOfPicture() == ImageEmbedView::State::Ready; }));
    EXPECT_EQ(server.count("/a.png"), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !bar->isVisible(); }));

    // Another entry asks again.
    state->saveBeforeDateSwitch();
    state->loadEntryForDate(tomorrow);
    settle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->isVisible(); }));
    EXPECT_EQ(stateOfPicture(), ImageEmbedView::State::Remote);
    EXPECT_EQ(server.count("/b.png"), 0);

    // The setting loads them everywhere, at once.
    state->updateSettings(state->settings().copyWith({.loadRemotePictures = true}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return stateOfPicture() == ImageEmbedView::State::Ready; }));
    EXPECT_EQ(server.count("/b.png"), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !bar->isVisible(); }));
    EXPECT_EQ(server.requests.size(), 2);
}
