/*
 * Checks what a paste leaves in the content JSON of a RichTextEdit. Most tests fill a QMimeData
 * with one or more formats, hand it to the application clipboard through pasteInto and compare the
 * resulting list of insert operations; one copies out of the editor itself, so both ends of its
 * own clipboard form are run. Both sides are parsed before they are compared, so spacing and key
 * order don't matter, while the order of the operations and the way neighbouring text is merged
 * do. The clipboard is shared by the whole process, so a test has to fill it before it pastes.
 */
#include "support/DeepDocuments.h"
#include "widgets/editor/PasteConverter.h"
#include "widgets/editor/RichTextEdit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTextCursor>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// The clipboard takes ownership of the mime object, so callers create it with new, never delete it
// and leave it alone after this call. The JSON is read right after paste(), so only what the paste
// does synchronously is seen.
Json pasteInto(RichTextEdit &edit, QMimeData *mime) {
    QGuiApplication::clipboard()->setMimeData(mime);
    edit.paste();
    return Json::parse(edit.contentJson().toStdString());
}

// Line formats sit on the newline that ends a line, not on its text: the h2 becomes "Heading"
// followed by a newline with header 2, and the two lines of the pre block give two code-block
// newlines. A nested list item gets indent 1, while the outer ones carry no indent at all.
// Neighbouring runs without attributes merge, which is why the space after the code and the
// following H arrive as " H".
TEST(EditorPaste, htmlBecomesAttributesAndImageEmbeds) {
    RichTextEdit edit;
    auto *mime = new QMimeData;
    mime->setHtml(QStringLiteral(
        "<p><b>bold</b> <i>it</i> <u>under</u> <s>gone</s> <a "
        "href=\"https://example.org/\">link</a> "
        "<span style=\"color:#ff0000\">red</span> <font color=\"teal\">teal</font> "
        "<span style=\"background-color: rgb(255, 255, 0)\">marked</span> <code>x=1</code> "
        "H<sub>2</sub>O x<sup>2</sup></p>"
        "<h2>Heading</h2><ul><li>one</li><li>two<ul><li>deep</li></ul></li></ul>"
        "<ol><li>first</li></ol><blockquote>quoted</blockquote><pre>int a;\nint b;</pre>"
        "<p><img src=\"https://example.org/a.png\"><img src=\"/home/me/pic.jpg\"></p>"));
    // Offered beside the HTML, and absent from the expected result: with both present, the HTML is
    // the one used.
    mime->setText(QStringLiteral("plain version"));
    EXPECT_EQ(pasteInto(edit, mime), Json::parse(R"j([
        {"insert":"bold","attributes":{"bold":true}},{"insert":" "},
        {"insert":"it","attributes":{"italic":true}},{"insert":" "},
        {"insert":"under","attributes":{"underline":true}},{"insert":" "},
        {"insert":"gone","attributes":{"strike":true}},{"insert":" "},
        {"insert":"link","attributes":{"link":"https://example.org/"}},{"insert":" "},
        {"insert":"red","attributes":{"color":"#ff0000"}},{"insert":" "},
        {"insert":"teal","attributes":{"color":"teal"}},{"insert":" "},
        {"insert":"marked","attributes":{"background":"rgb(255, 255, 0)"}},{"insert":" "},
        {"insert":"x=1","attributes":{"code":true}},{"insert":" H"},
        {"insert":"2","attributes":{"script":"sub"}},{"insert":"O x"},
        {"insert":"2","attributes":{"script":"super"}},
        {"insert":"\nHeading"},{"insert":"\n","attributes":{"header":2}},
        {"insert":"one"},{"insert":"\n","attributes":{"list":"bullet"}},
        {"insert":"two"},{"insert":"\n","attributes":{"list":"bullet"}},
        {"insert":"deep"},{"insert":"\n","attributes":{"list":"bullet","indent":1}},
        {"insert":"first"},{"insert":"\n","attributes":{"list":"ordered"}},
        {"insert":"quoted"},{"insert":"\n","attributes":{"blockquote":true}},
        {"insert":"int a;"},{"insert":"\n","attributes":{"code-block":true}},
        {"insert":"int b;"},{"insert":"\n","attributes":{"code-block":true}},
        {"insert":{"image":"https://example.org/a.png"}},{"insert":{"image":"/home/me/pic.jpg"}},
        {"insert":"\n"}])j"));
    // Qt's HTML export writes an img tag for its own image format, so a count of zero shows that
    // the two pictures are held in another way.
    EXPECT_EQ(edit.toHtml().count(QStringLiteral("<img")), 0) << "no Qt image resources";
}

// Only the markdown type is offered, so there is no other format to fall back on. The three items
// of one dash list end up with different list values: "- a" is a bullet, "- [x]" is checked and "-
// [ ]" is unchecked. The inline paragraph ends in a plain newline, which merges with the next text
// into "\na".
TEST(EditorPaste, markdownBecomesAttributes) {
    RichTextEdit edit;
    auto *mime = new QMimeData;
    mime->setData(
        QStringLiteral("text/markdown"),
        QByteArray("# Title\n\n**bold** *it* ~~gone~~ `code` [link](https://x.org)\n\n"
                   "- a\n- [x] done\n- [ ] todo\n\n1. first\n\n> quote\n\n```\ncode\n```\n"));
    EXPECT_EQ(pasteInto(edit, mime), Json::parse(R"j([
        {"insert":"Title"},{"insert":"\n","attributes":{"header":1}},
        {"insert":"bold","attributes":{"bold":true}},{"insert":" "},
        {"insert":"it","attributes":{"italic":true}},{"insert":" "},
        {"insert":"gone","attributes":{"strike":true}},{"insert":" "},
        {"insert":"code","attributes":{"code":true}},{"insert":" "},
        {"insert":"link","attributes":{"link":"https://x.org"}},
        {"insert":"\na"},{"insert":"\n","attributes":{"list":"bullet"}},
        {"insert":"done"},{"insert":"\n","attributes":{"list":"checked"}},
        {"insert":"todo"},{"insert":"\n","attributes":{"list":"unchecked"}},
        {"insert":"first"},{"insert":"\n","attributes":{"list":"ordered"}},
        {"insert":"quote"},{"insert":"\n","attributes":{"blockquote":true}},
        {"insert":"code"},{"insert":"\n","attributes":{"code-block":true}},
        {"insert":"\n"}])j"));
}

// The caret stands between a and b of a bullet line. Pasting "X\nY" there gives "aX" and "Yb", and
// the newline that comes in with the paste takes the bullet too, so both halves stay list items.
TEST(EditorPaste, plainTextSplitsTheLineAndKeepsItsAttributes) {
    RichTextEdit edit;
    edit.loadContent(R"([{"insert":"ab"},{"insert":"\n","attributes":{"list":"bullet"}}])");
    // textCursor() returns a copy, so moving it has no effect on the editor until it is set back.
    QTextCursor c = edit.textCursor();
    c.setPosition(1);
    edit.setTextCursor(c);
    auto *mime = new QMimeData;
    mime->setText(QStringLiteral("X\nY"));
    EXPECT_EQ(pasteInto(edit, mime),
              Json::parse(R"([{"insert":"aX"},{"insert":"\n","attributes":{"list":"bullet"}},)"
                          R"({"insert":"Yb"},{"insert":"\n","attributes":{"list":"bullet"}}])"));
}

// An empty document still reads as one newline, so this result means the bare edit inserted
// nothing.
TEST(EditorPaste, imageDataAloneIsLeftToTheClipboardChannel) {
    RichTextEdit edit;
    auto *mime = new QMimeData;
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    mime->setImageData(image);
    EXPECT_EQ(pasteInto(edit, mime), Json::parse(R"([{"insert":"\n"}])"));
}

// The unknown "mystery" attribute and the video embed with its width must survive the round trip.
// The selection holds no closing newline, so the copy lands on the same line and a single header
// newline ends both.
TEST(EditorPaste, copyAndPasteInsideTheEditorKeepsEverything) {
    RichTextEdit edit;
    const char *doc = R"([{"insert":"a","attributes":{"bold":true,"mystery":{"k":1}}},)"
                      R"({"insert":{"video":"https://v/1"},"attributes":{"width":"3"}},)"
                      R"({"insert":"\n","attributes":{"header":4,"align":"center"}}])";
    edit.loadContent(QString::fromUtf8(doc));
    edit.selectAll();
    edit.copy();
    // Moving to the end also drops the selection. With it still in place the paste would replace
    // the original, and one copy would be left instead of the two expected.
    QTextCursor c = edit.textCursor();
    c.movePosition(QTextCursor::End);
    edit.setTextCursor(c);
    edit.paste();
    EXPECT_EQ(Json::parse(edit.contentJson().toStdString()),
              Json::parse(R"([{"insert":"a","attributes":{"bold":true,"mystery":{"k":1}}},)"
                          R"({"insert":{"video":"https://v/1"},"attributes":{"width":"3"}},)"
                          R"({"insert":"a","attributes":{"bold":true,"mystery":{"k":1}}},)"
                          R"({"insert":{"video":"https://v/1"},"attributes":{"width":"3"}},)"
                          R"({"insert":"\n","attributes":{"header":4,"align":"center"}}])"));
}

// Our own clipboard form comes from outside the program too: one nested deeper than any
// document is not read as one (it crashed the editor), and the paste falls back to the text.
TEST(EditorPaste, aClipboardDocumentNestedBeyondTheLimitPastesItsText) {
    // Each round needs its own mime object, because the clipboard owns the previous one, and a
    // fresh editor, so that the first paste doesn't show up in the second result.
    for (const QString &deep :
         {DeepDocuments::deepAttributes(DeepDocuments::kObjectLevels),
          DeepDocuments::deepEmbed(DeepDocuments::kObjectLevels)}) {
        RichTextEdit edit;
        auto *mime = new QMimeData;
        mime->setData(QString::fromLatin1(RichTextEdit::kDeltaMimeType), deep.toUtf8());
        mime->setText(QStringLiteral("as text"));
        // The pasted text and the document's closing newline both lack attributes, so they come
        // out as one insert.
        EXPECT_EQ(pasteInto(edit, mime), Json::parse(R"([{"insert":"as text\n"}])"));
    }
}

} // namespace
