#include "content/DocumentText.h"
#include "content/ContentDocument.h"
#include "services/SearchService.h"
#include "support/DeepDocuments.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The list card's preview as the rule states it, the slow way: decode the JSON, take each text
// insert, turn runs of line breaks and of white space into one space, trim, join.
QString referencePreview(const QString &content) {
    static const QRegularExpression space(QStringLiteral("\\s+"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    const auto collapse = [](QString text) {
        text.replace(QRegularExpression(QStringLiteral("\\n+")), QStringLiteral(" "));
        return text.replace(space, QStringLiteral(" ")).trimmed();
    };
    if (content.isEmpty())
        return {};
    if (content.trimmed().startsWith(QLatin1Char('['))) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(content.toUtf8(), &error);
        if (error.error == QJsonParseError::NoError && doc.isArray()) {
            QStringList pieces;
            for (const QJsonValue &element : doc.array()) {
                const QJsonValue insert = element.toObject().value(QStringLiteral("insert"));
                if (!insert.isString())
                    continue;
                const QString piece = collapse(insert.toString());
                if (!piece.isEmpty())
                    pieces << piece;
            }
            return pieces.join(QLatin1Char(' ')).trimmed();
        }
    }
    return collapse(content);
}

void expectSameAsTheRules(const QString &content) {
    const DocumentText::Texts texts = DocumentText::fromContent(content);
    EXPECT_EQ(texts.search, SearchService::searchableContent(content).toUtf8())
        << content.left(200).toStdString();
    EXPECT_EQ(texts.preview, referencePreview(content).left(DocumentText::kPreviewLimit))
        << content.left(200).toStdString();
}

} // namespace

// The texts are read off the document's bytes without decoding it; they must be what decoding
// it gives, for documents and for everything that is not one.
TEST(DocumentText, agreesWithTheDecodedDocument) {
    const QString rows[] = {
        QString(),
        QStringLiteral("[]"),
        QStringLiteral(R"([{"insert":"\n"}])"),
        QStringLiteral(R"([{"insert":"Hello\n\nWorld\n"}])"),
        QStringLiteral(R"([{"insert":"Bold","attributes":{"bold":true}},{"insert":" plain\n"}])"),
        QStringLiteral(R"([{"insert":{"image":"data:image/png;base64,QUJD"}},{"insert":"\n"}])"),
        QStringLiteral(R"([{"insert":"tab\there \"quoted\" back\\slash \u00e9\ud83d\ude00\n"}])"),
        QStringLiteral(R"([{"insert":"Ate <b>noodles</b> &amp; rice\n","attributes":null}])"),
        QStringLiteral(R"( [ {"attributes":{"header":1},"insert":"Title first\n"} ] )"),
        QStringLiteral(R"([{"insert":"a"},"stray string",{"insert":"b\n"}])"), // not a document
        QStringLiteral(R"([{"insert":5},{"insert":"text\n"}])"),               // not a document
        QStringLiteral(R"([{"insert":{"a":1,"b":2}},{"insert":"x\n"}])"),      // not a document
        QStringLiteral(R"([{"insert":"x\n","attributes":[1]}])"),              // not a document
        QStringLiteral("[not json]"),
        QStringLiteral("[{\"insert\":\"unterminated\n"),
        QStringLiteral("plain old text\twith  runs\n\nof space"),
        QStringLiteral("  \u00a0spaces\u3000around\u2028"),
        QStringLiteral(R"([{"insert":"한국어 日本語 中文\n"},{"insert":{"video":"https://v"}}])"),
        QStringLiteral(R"([{"insert":"İSTANBUL Ärger ΣΊΣΥΦΟΣ\n"}])"),
        // Long runs without case, with letters that have one among them.
        QStringLiteral(
            R"([{"insert":"今日は友だちと公園をＦＵＬＬ散歩して、桜の写真をたくさんⅫ撮った。今日は\n"}])"),
        QStringLiteral("[{\"insert\":\"bad \xff\xfe bytes\\n\"}]"),
        QStringLiteral(R"([{"insert":"pair \ud83d\ude00\n"}])"),
        QStringLiteral(R"([{"insert":"x\n"}])") + QChar(0),
        // A key given twice is one key: still an embed.
        QStringLiteral(R"([{"insert":{"image":"a","image":"b"}},{"insert":"x\n"}])"),
        QStringLiteral(R"([{"insert":{"image":"a","\u0069mage":"b"}},{"insert":"x\n"}])"),
        QStringLiteral(R"([{"insert":{"":1}},{"insert":"x\n"}])"),
        // Attributes nested as deep as a document may go (deeper: see nestingBeyondTheLimit).
        QStringLiteral(R"([{"insert":"deep\n","attributes":{"x":)") +
            DeepDocuments::brackets(Content::kMaxDepth - 3) + QStringLiteral("}}]"),
    };
    for (const QString &row : rows)
        expectSameAsTheRules(row);

    // The has-content rule's JSON reader passes over a mark at the start, so the search does.
    const QString marked = QChar(0xFEFF) + QStringLiteral(R"( [{"insert":"\uFEFFmarked\n"}])");
    EXPECT_EQ(DocumentText::fromContent(marked).search,
              SearchService::searchableContent(marked).toUtf8());
    EXPECT_EQ(DocumentText::fromContent(marked).search, QByteArray("\xEF\xBB\xBFmarked\n"));

    // A lone surrogate escape is not JSON to the document reader, so the text is searched whole.
    const QString lone = QStringLiteral(R"([{"insert":"lone \ud800 half\n"}])");
    EXPECT_EQ(DocumentText::fromContent(lone).search,
              SearchService::searchableContent(lone).toUtf8());

    // Bodies that fill the preview from several slices of their bytes.
    QString korean = QStringLiteral(R"([{"insert":")");
    for (int i = 0; i < 60; ++i)
        korean += QStringLiteral("오늘은 비가 와서\u3000집에서 ");
    expectSameAsTheRules(korean + QStringLiteral(R"(\n"}])"));
    expectSameAsTheRules(QStringLiteral(R"([{"insert":")") + QString(500, u' ') +
                         QStringLiteral(R"(late\n"},{"insert":"  second  piece "}])"));

    // A long body: the preview stops at its limit.
    QString longText = QStringLiteral(R"([{"insert":")");
    for (int i = 0; i < 200; ++i)
        longText += QStringLiteral("word%1 ").arg(i);
    longText += QStringLiteral(R"(\n"}])");
    expectSameAsTheRules(longText);
    EXPECT_EQ(DocumentText::fromContent(longText).preview.size(), DocumentText::kPreviewLimit);
}

// Where a lenient JSON reader (the reference above) and the strict one of the has-content rule
// part ways, the search follows the rule: what it does not read as a document is searched as
// the text it is.
TEST(DocumentText, searchFollowsTheStrictReaderOfTheHasContentRule) {
    for (const QString &row : {
             // A surrogate escape without its other half is not JSON.
             QStringLiteral(R"([{"insert":"a\ud83d b\n"}])"),
             QStringLiteral(R"([{"insert":"a\ude00\ud83d\n"}])"),
             QStringLiteral(R"([{"insert":"a\ud83d\u0041\n"}])"),
         }) {
        EXPECT_EQ(DocumentText::fromContent(row).search,
                  SearchService::searchableContent(row).toUtf8())
            << row.toStdString();
        EXPECT_EQ(DocumentText::fromContent(row).search, row.toLower().toUtf8());
    }
}

TEST(DocumentText, randomDocumentsAgreeWithTheDecodedDocument) {
    QRandomGenerator random(20261216);
    // Long pieces and capitals cross the sixteen-byte runs of the lowering; letters with a case
    // outside ASCII (and the one whose lower case is longer) take the table.
    const QStringList pieces = {"a",
                                " ",
                                "\n",
                                "\t",
                                "é",
                                "桜",
                                "<i>",
                                ">",
                                "\"",
                                "\\",
                                "😀",
                                "\u00a0",
                                "word",
                                "\r\n",
                                "İSTANBUL",
                                "ΣΊΣΥΦΟΣ",
                                "Ｆｕｌｌ",
                                "𐐀",
                                "\u3000",
                                "™Ⅻ€",
                                "The QUICK Brown Fox Jumps Over",
                                "오늘은 비가 와서 집에서"};
    for (int round = 0; round < 300; ++round) {
        QJsonArray ops;
        const int count = random.bounded(1, 8);
        for (int i = 0; i < count; ++i) {
            QJsonObject op;
            if (random.bounded(5) == 0) {
                op.insert("insert", QJsonObject{{"image", "data:image/png;base64,AAAA"}});
            } else {
                QString text;
                for (int k = random.bounded(0, 6); k > 0; --k)
                    text += pieces[random.bounded(pieces.size())];
                op.insert("insert", text);
            }
            if (random.bounded(3) == 0)
                op.insert("attributes", QJsonObject{{"bold", true}});
            ops.append(op);
        }
        expectSameAsTheRules(QString::fromUtf8(QJsonDocument(ops).toJson(QJsonDocument::Compact)));
    }
}

// Bytes that are not UTF-8 are searched as the replacement character, as decoding them gives;
// a long run of them makes the search text longer than the body.
TEST(DocumentText, malformedBytesAreSearchedAsTheirDecoding) {
    const QByteArray rows[] = {
        QByteArray(200, '\xff'),
        QByteArray("ABC\xc3"),
        QByteArray("\xe3\x80"
                   "ABCDEFGHIJKLMNOPQRSTUVWXYZ"),
        QByteArray("overlong \xc0\xaf and surrogate \xed\xa0\x80 AND A LONG UPPER TAIL"),
        QByteArray("\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80 X"),
        QByteArray("[{\"insert\":\"bad \xff\xfe BYTES in a document\\n\"}]"),
        // The preview decodes a body in slices: characters, malformed bytes and white space
        // where one slice ends and the next begins.
        QByteArray(362, 'x') + "\xe6\xa1\x9c" + QByteArray(400, 'y'),
        QByteArray(363, 'x') + "\xe6\xa1" + QByteArray(400, 'y'),
        QByteArray(364, ' ') + "\xf0\x9f\x98\x80 after the spaces",
        QByteArray("ends cut \xe6\xa1"),
    };
    for (const QByteArray &row : rows) {
        const DocumentText::Texts texts = DocumentText::fromUtf8(row);
        EXPECT_EQ(texts.search, SearchService::searchableContent(QString::fromUtf8(row)).toUtf8())
            << row.toHex().toStdString();
        EXPECT_EQ(texts.preview,
                  referencePreview(QString::fromUtf8(row)).left(DocumentText::kPreviewLimit))
            << row.toHex().toStdString();
    }
    // A byte order mark at the start is not shown, as decoding the body drops it.
    EXPECT_EQ(DocumentText::fromUtf8("\xef\xbb\xbf starts with a mark").preview,
              QStringLiteral("starts with a mark"));
}

// The preview looks up no character above U+3000 (the ideographic space) for white space.
TEST(DocumentText, noWhiteSpaceLiesAboveTheIdeographicSpace) {
    for (char32_t c = 0x3001; c <= 0x10FFFF; ++c)
        ASSERT_FALSE(QChar::isSpace(c)) << std::hex << unsigned(c);
}

// A body nested deeper than a document may be is read as the text it is, as the has-content
// rule and the search read it; one at the limit is still a document.
TEST(DocumentText, nestingBeyondTheLimitIsReadAsText) {
    using namespace DeepDocuments;
    const QString atLimit = QStringLiteral(R"([{"insert":"kept "},)") +
                            blankLineNested(Content::kMaxDepth).mid(1);
    EXPECT_EQ(DocumentText::fromContent(atLimit).preview, "kept");
    EXPECT_EQ(DocumentText::fromContent(atLimit).search, "kept \n");

    for (const QString &damaged :
         {blankLineNested(Content::kMaxDepth + 1),
          QStringLiteral(R"([{"insert":"Words "},)") + blankLineNested(Content::kMaxDepth + 1).mid(1),
          QStringLiteral(R"([{"insert":"deep\n","attributes":{"x":)") + brackets(1000) +
              QStringLiteral("}}]"),
          brackets(kBracketLevels), deepAttributes(kObjectLevels), deepEmbed(kObjectLevels)}) {
        const std::string shape = damaged.left(60).toStdString();
        const DocumentText::Texts texts = DocumentText::fromContent(damaged);
        EXPECT_EQ(texts.preview, damaged.left(DocumentText::kPreviewLimit)) << shape;
        EXPECT_EQ(texts.search, damaged.toLower().toUtf8()) << shape;
        EXPECT_EQ(texts.search, SearchService::searchableContent(damaged).toUtf8()) << shape;
    }
}
