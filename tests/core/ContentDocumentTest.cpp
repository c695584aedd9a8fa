/*
 * Fixes how the content of an entry is read, written and judged. parse turns a JSON array of
 * insert operations into a Delta or returns nothing for any other shape, and serialize writes a
 * Delta back as compact JSON text. hasContent and plainText build on the same reading and also
 * have to cope with text that is no document: it counts as words somebody wrote unless it is blank
 * or an array without inserts. The last test holds all four to one nesting limit.
 */
#include "content/ContentDocument.h"
#include "support/DeepDocuments.h"

#include <gtest/gtest.h>

using namespace Content;

TEST(ContentDocument, hasContentRule) {
    struct Case {
        const char *name;
        QString title;
        QVariant content;
        bool expected;
    };
    // The same shapes as in stored text, but already decoded into lists and maps, which hasContent
    // has to accept as well.
    const QVariantList decodedBlank{QVariantMap{{"insert", "\n"}}};
    const QVariantList decodedText{QVariantMap{{"insert", "x"}}, QVariantMap{{"insert", "\n"}}};
    const QVariantList decodedImage{
        QVariantMap{{"insert", QVariantMap{{"image", "data:image/png;base64,AA"}}}}};
    // Title and content are judged together, and one visible character or one embed in either is
    // enough. U+FEFF has to count as blank although Unicode does not class it as white space.
    // Brackets alone decide nothing: "[not json]" does not parse as JSON and is taken as words,
    // while "[1, 2]" is a valid array with no insert in it and so holds nothing.
    const std::vector<Case> cases = {
        {"absent", "", QVariant(), false},
        {"empty text", "", QString(""), false},
        {"white space only", " \t\n", QString(" \t\n"), false},
        {"unicode white space and BOM", QString::fromUtf8("\u3000\u00a0"),
         QString::fromUtf8("\u2003\ufeff\u2028"), false},
        {"empty array", "", QString("[]"), false},
        {"empty document", "", kEmptyDocument, false},
        {"blank inserts only", "",
         QString::fromUtf8(R"([{"insert":" \n\n"},{"insert":"\u3000\n"}])"), false},
        {"blank title only spaces", "   ", QString("[{\"insert\":\"\\n\"}]"), false},
        {"title letter", "a", kEmptyDocument, true},
        {"one letter", "", QString(R"([{"insert":"a"},{"insert":"\n"}])"), true},
        {"bracketed non json", "", QString("[not json]"), true},
        {"json object in brackets? no: object", "", QString(R"({"insert":"\n"})"), true},
        {"plain word", "", QString("hello"), true},
        {"json scalar array", "", QString("[1, 2]"), false},
        {"image only", "",
         QString(R"([{"insert":{"image":"data:image/png;base64,AA"}},{"insert":"\n"}])"), true},
        {"other embed only", "", QString(R"([{"insert":{"video":"https://x"}},{"insert":"\n"}])"),
         true},
        {"decoded blank list", "", decodedBlank, false},
        {"decoded text list", "", decodedText, true},
        {"decoded image list", "", decodedImage, true},
        {"other value type", "", QVariant(42), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(hasContent(c.title, c.content), c.expected) << c.name;
}

TEST(ContentDocument, serializeWrittenForm) {
    // The runs cover what the writer has to escape (quote, backslash, line break, the control
    // character U+0001) and what it has to leave as it is, the Korean and Japanese letters.
    Delta d{DeltaOp::textRun("Bold \"q\" \\ ", Json{{"bold", true}}),
            DeltaOp::textRun(QString::fromUtf8("한글 日本 \u0001\n")),
            DeltaOp::embed("image", "data:image/png;base64,AAAA|w=420|h=210"),
            DeltaOp::textRun("\n", Json{{"header", 1}, {"list", "bullet"}})};
    // Compared character for character: no spaces between tokens, and "insert" ahead of
    // "attributes".
    EXPECT_EQ(serialize(d).toStdString(),
              std::string(R"([{"insert":"Bold \"q\" \\ ","attributes":{"bold":true}},)") +
                  "{\"insert\":\"한글 日本 \\u0001\\n\"}," +
                  R"({"insert":{"image":"data:image/png;base64,AAAA|w=420|h=210"}},)" +
                  R"({"insert":"\n","attributes":{"header":1,"list":"bullet"}}])");
    // A lone line break has to be written exactly as kEmptyDocument, so the constant and the
    // writer can only change together.
    EXPECT_EQ(serialize({DeltaOp::textRun("\n")}), kEmptyDocument);
}

TEST(ContentDocument, parseRoundTripsAndRejectsOtherShapes) {
    const QString text = QString::fromUtf8(
        R"([{"insert":"가\"b"},{"insert":{"image":"x.png"},"attributes":{"width":"3"}},)"
        R"({"insert":"\n","attributes":{"list":"checked","indent":2}}])");
    const auto delta = parse(text);
    ASSERT_TRUE(delta.has_value());
    ASSERT_EQ(delta->size(), 3);
    EXPECT_EQ((*delta)[0].text, QString::fromUtf8("가\"b"));
    EXPECT_TRUE((*delta)[1].isEmbed());
    EXPECT_EQ((*delta)[1].embedValue, "x.png");
    EXPECT_EQ((*delta)[2].attributes["indent"], 2);
    // Equal text after the round trip also shows that value types survive: width stays the string
    // "3" and indent the number 2.
    EXPECT_EQ(serialize(*delta), text);

    // U+FEFF at the start of a text run is a character of it (decoders drop it as a mark).
    const QString marked = QString::fromUtf8(R"([{"insert":"\uFEFF\uFEFFa\n"}])");
    ASSERT_TRUE(parse(marked).has_value());
    EXPECT_EQ(parse(marked)->front().text, QStringLiteral("\uFEFF\uFEFFa\n"));
    EXPECT_EQ(plainText(marked), QStringLiteral("\uFEFF\uFEFFa\n"));

    // Each text breaks one rule: not JSON at all, no array around it, an element that is no
    // object, an operation without an insert, an insert that is a number, an embed with two keys,
    // attributes that are no object.
    for (const char *bad :
         {"", "hello", "{}", "[1]", "[{\"retain\":3}]", "[{\"insert\":5}]",
          "[{\"insert\":{\"a\":1,\"b\":2}}]", "[{\"insert\":\"x\",\"attributes\":3}]",
          // An embed without a kind could only be read back as an empty text run.
          "[{\"insert\":{\"\":1}}]"})
        EXPECT_FALSE(parse(bad).has_value()) << bad;
    // The JSON parser stops at a NUL byte; the text after it must not pass for a document.
    EXPECT_FALSE(parse(QString(R"([{"insert":"\n"}])") + QChar(0) + "tail").has_value());
    // Without the NUL this would be a blank line. With it the text is no document any more, so it
    // counts as content even though nothing follows.
    EXPECT_TRUE(hasContent(QString(), QString(R"([{"insert":"\n"}])") + QChar(0)));
}

TEST(ContentDocument, plainTextIsTheInsertsJoined) {
    // Embeds add nothing and attributes are dropped: "Hello ", the image, "world" and the line
    // break give "Hello world\n".
    EXPECT_EQ(plainText(QString(
                  R"([{"insert":"Hello "},{"insert":{"image":"data:image/png;base64,QUJD"}},)"
                  R"({"insert":"world","attributes":{"bold":true}},{"insert":"\n"}])")),
              "Hello world\n");
    EXPECT_EQ(plainText(QString("plain <b>old</b> text")), "plain <b>old</b> text");
    EXPECT_EQ(plainText(QString("[not json]")), "[not json]");
    EXPECT_EQ(plainText(QVariant()), "");
}

// Nesting deeper than a document ever needs is damage, not a document: the text stays what it
// is, and by the rule it is content, so an entry that holds it is never dropped as blank.
TEST(ContentDocument, nestingBeyondTheLimitIsDamageNotADocument) {
    using namespace DeepDocuments;
    // The limit is inclusive: a document at exactly kMaxDepth still has to be read, written and
    // judged like any other, and one level more is refused below.
    const QString atLimit = blankLineNested(kMaxDepth);
    ASSERT_TRUE(parse(atLimit).has_value());
    EXPECT_EQ(serialize(*parse(atLimit)), atLimit);
    EXPECT_FALSE(hasContent(QString(), atLimit)) << "a blank line, however it is formatted";
    EXPECT_EQ(plainText(atLimit), "\n");

    // The last text starts with a good operation, so damage further on has to reject the whole
    // text and not leave the part before it as a document.
    for (const QString &damaged :
         {blankLineNested(kMaxDepth + 1), brackets(kMaxDepth + 1), brackets(kBracketLevels),
          deepAttributes(kObjectLevels), deepEmbed(kObjectLevels),
          QStringLiteral(R"([{"insert":"\n"},)") + brackets(kBracketLevels) + u']'}) {
        const std::string shape = damaged.left(60).toStdString();
        EXPECT_FALSE(parse(damaged).has_value()) << shape;
        EXPECT_TRUE(hasContent(QString(), damaged)) << shape;
        EXPECT_EQ(plainText(damaged), damaged) << shape;
    }
}
