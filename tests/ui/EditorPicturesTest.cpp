#include "EditorTestSupport.h"

#include "widgets/editor/ImageEmbeds.h"

#include <QClipboard>
#include <QImage>
#include <QMimeData>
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
    for (const auto &op : doc)
        if (op["insert"].is_object())
            EXPECT_EQ(op["insert"]["image"].get<std::string>().rfind("data:image/png;base64,", 0),
                      0u);
    EXPECT_EQ(imageEmbeds(content()), 1) << "the state has the picture";
}

// A picture copied from a web page comes as HTML with its <img> and as image data: it must go
// in once, as the embed of its address.
TEST_F(EditorPicturesTest, aWebPictureWithItsHtmlGoesInOnce) {
    open();
    text().setFocus();
    auto *data = new QMimeData;
    data->setHtml(QStringLiteral("<img src=\"https://example.org/cat.png\">"));
    data->setImageData(picture());
    QGuiApplication::clipboard()->setMimeData(data);
    QSignalSpy pasted(editor->images(), &ImageEmbeds::pasted);
    QTest::keyClick(&text(), Qt::Key_V, Qt::ControlModifier);
    QTest::qWait(300);
    settle();
    EXPECT_EQ(pasted.count(), 0) << "the clipboard channel was not asked";
    const nlohmann::json doc = written();
    ASSERT_EQ(imageEmbeds(doc), 1);
    bool found = false;
    for (const auto &op : doc)
        if (op["insert"].is_object())
            found = op["insert"]["image"] == "https://example.org/cat.png";
    EXPECT_TRUE(found) << doc.dump();
}
