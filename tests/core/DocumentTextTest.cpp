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
#include <optional>
#include <unicode/uloc.h>

namespace {

// Which JSON reader decodes a body for the reference preview: Qt's (lenient: it takes unknown
// escapes and control characters in strings), or the program's own document reader.
enum class Reader { Qt, Document };

// The text inserts of a JSON array, or nothing when the reader does not take it for one.
std::optional<QStringList> insertsOf(const QString &content, Reader reader) {
    QStringList inserts;
    if (reader == Reader::Document) {
        const Content::Json doc = Content::parseJson(content.toStdString());
        if (!doc.is_array())
            return std::nullopt;
        for (const Content::Json &element : doc)
            if (element.is_object() && element.contains("insert") && element["insert"].is_string())
                inserts << QString::fromStdString(element["insert"].get<std::string>());
        return inserts;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(content.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return std::nullopt;
    for (const QJsonValue &element : doc.array()) {
        const QJsonValue insert = element.toObject().value(QStringLiteral("insert"));
        if (insert.isString())
            inserts << insert.toString();
    }
    return inserts;
}

// The list card's preview as the rule states it, the slow way: decode the JSON, take each text
// insert, turn runs of line breaks and of white space into one space, trim, join.
QString referencePreview(const QString &content, Reader reader = Reader::Qt) {
    static const QRegularExpression space(QStringLiteral("\\s+"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    const auto collapse = [](QString text) {
        text.replace(QRegularExpression(QStringLiteral("\\n+")), QStringLiteral(" "));
        return text.replace(space, QStringLiteral(" ")).trimmed();
    };
    if (content.isEmpty())
        return {};
    if (content.trimmed().startsWith(QLatin1Char('['))) {
        if (const std::optional<QStringList> inserts = insertsOf(content, reader)) {
            QStringList pieces;
            for (const QString &insert : *inserts) {
                const QString piece = collapse(insert);
                if (!piece.isEmpty())
                    pieces << piece;
            }
            return pieces.join(QLatin1Char(' ')).trimmed();
        }
    }
    return collapse(content);
}

void expectSameAsTheRules(const QString &content, Reader reader = Reader::Qt) {
    const DocumentText::Texts texts = DocumentText::fromContent(content);
    EXPECT_EQ(texts.search, SearchService::searchableContent(content).toUtf8())
        << content.left(200).toStdString();
    EXPECT_EQ(texts.preview, referencePreview(content, reader).left(DocumentText::kPreviewLimit))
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

// What the document reader takes a body to be, the texts follow, the preview too (Qt's lenient
// reader would take some of these): it unescapes keys, refuses a number beyond the range of a
// double and takes one below it, and takes integers too long for 64 bits.
TEST(DocumentText, followsTheDocumentReaderOnKeysAndNumbers) {
    for (const QString &row : {
             QStringLiteral(R"([{"\u0069nsert":"escaped key\n"}])"),
             QStringLiteral(R"([{"insert":"a\n","\u0061ttributes":5}])"),
             QStringLiteral(R"([{"insert":"a","insert":{"image":"x"}},{"insert":"b\n"}])"),
             QStringLiteral(R"([{"insert":{"image":"x"},"insert":"later wins\n"}])"),
             QStringLiteral(R"([{"insert":"huge\n","attributes":{"n":1e999}}])"),
             QStringLiteral(R"([{"insert":"tiny\n","attributes":{"n":-1e-999}}])"),
             QStringLiteral(R"([{"insert":"long\n","attributes":{"n":123456789012345678901234}}])"),
             QStringLiteral(R"([{"insert":"neg\n","attributes":{"n":-9223372036854775809}}])"),
             QStringLiteral(R"([{"insert":"bad literal\n","attributes":{"n":tru}}])"),
             QStringLiteral(R"([{"insert":"bad escape\n","attributes":{"n":"\x"}}])"),
             QStringLiteral(R"([{"insert":"control\n","attributes":{"n":")") + QChar(1) +
                 QStringLiteral(R"("}}])"),
             QStringLiteral(R"([{"insert":"escaped nul \u0000\n"}])"),
             QStringLiteral(R"([{"insert":"trailing\n"}] ])"),
             QStringLiteral(R"([{"insert":"trailing\n"}] {})"),
             QStringLiteral(R"([{"insert":"comma\n"},])"),
         }) {
        expectSameAsTheRules(row, Reader::Document);
    }
}

// Lower case is the query's, which Qt lowers: every code point as QString::toLower maps it
// (ICU's root locale agrees there), and the cases where ICU would look at the context or at a
// locale.
TEST(DocumentText, lowersAsQtLowersTheQuery) {
    QString all;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        all += QString::fromUcs4(&c, 1);
        all += u' ';
    }
    EXPECT_EQ(DocumentText::searchableTitle(all), all.toLower().toUtf8());

    const QString rows[] = {
        QStringLiteral(u"ΣΊΣΥΦΟΣ ΌΣ ΑΣ. Σ ΣΑ"), // ICU would end these words in a final sigma
        QStringLiteral(u"σίσυφος ΣΊΣΥΦΟς"),
        QStringLiteral(u"İSTANBUL Iİıi DİYARBAKIR"), // dotted capital I: i and a combining dot
        QStringLiteral(u"STRASSE Straße ẞ"),
        QStringLiteral(u"ＦＵＬＬ ｗｉｄｔｈ Ⅻ ⓐⒶ"),
        QStringLiteral(u"오늘은 비가 와서 今日は 桜 中文 ABC"),
        QStringLiteral(u"𐐀𐐨 Ⱥȿ ǅǄ"), // beyond the plane, and letters whose UTF-8 grows
        // Scripts side by side with no space between them: ASCII, Hangul and kanji are lowered
        // apart from the rest.
        QStringLiteral(u"ΣΑΣ한ΑΣ글İ…ABC오Σ。ȺＡ中Ⱥ가ΣTÉ"),
    };
    for (const QString &row : rows) {
        EXPECT_EQ(DocumentText::searchableTitle(row), row.toLower().toUtf8()) << row.toStdString();
        expectSameAsTheRules(QStringLiteral(R"([{"insert":")") + row + QStringLiteral(R"(\n"}])"));
    }

    // The program's own default locale does not change the lowering.
    UErrorCode error = U_ZERO_ERROR;
    const std::string before = uloc_getDefault();
    uloc_setDefault("tr_TR", &error);
    EXPECT_EQ(DocumentText::searchableTitle(QStringLiteral("DIYARBAKIR")), "diyarbakir");
    uloc_setDefault(before.c_str(), &error);
}

// A body read where it lies (its buffer has room after it) gives what a copy of it gives,
// whatever the bytes after it are; so does one too large for a thread to keep its parser.
TEST(DocumentText, readingInPlaceDependsOnlyOnTheBody) {
    QByteArray large = R"([{"insert":{"image":"data:image/png;base64,)";
    large += QByteArray(3 << 20, 'A') + R"("}},{"insert":"After the PICTURE\n"}])";
    const QByteArray bodies[] = {
        R"([{"insert":"Hello\n\nWorld\n"}])",
        R"([{"insert":"a","attributes":{"bold":true}},{"insert":"\u00e9\n"}])",
        R"([{"insert":"cut)",
        R"([{"insert":"x"}, 12)",
        R"([1e5)",
        "[", // nothing but the bracket
        large,
        R"([{"insert":"small after large\n"}])",
    };
    for (const QByteArray &body : bodies) {
        const DocumentText::Texts copied = DocumentText::fromUtf8(body);
        for (const char after : {'\0', '"', '\\', ']', '1', ' ', '\xFF'}) {
            QByteArray buffer = body + QByteArray(DocumentText::kPadding, after);
            const QByteArrayView inPlace(buffer.constData(), body.size());
            const DocumentText::Texts texts = DocumentText::fromUtf8(inPlace, buffer.size());
            EXPECT_EQ(texts.search, copied.search) << body.left(40).toStdString() << int(after);
            EXPECT_EQ(texts.preview, copied.preview) << body.left(40).toStdString() << int(after);
        }
    }
    EXPECT_EQ(DocumentText::fromUtf8(large).search, "after the picture\n");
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
        // Just outside what UTF-8 allows, one to a row: overlong forms, a surrogate, code
        // points past U+10FFFF.
        QByteArray("overlong \xc1\xbf in two"),
        QByteArray("overlong \xe0\x9f\xbf in three"),
        QByteArray("overlong \xf0\x8f\xbf\xbf in four"),
        QByteArray("a high surrogate \xed\xbf\xbf alone"),
        QByteArray("beyond \xf4\x90\x80\x80 the last"),
        QByteArray("a lead \xf5\x80\x80\x80 of none"),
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

// The preview decodes well-formed text itself: every character must come out as Qt's decoder
// gives it, each length of UTF-8 up to its first and last code point.
TEST(DocumentText, previewDecodesEveryCharacterAsQtDoes) {
    QString text;
    for (char32_t c = 1; c <= 0x10FFFF; ++c) {
        // U+180E is white space to the reference's regular expression, not to QChar::isSpace
        // (which the preview follows, as Unicode does since 6.3).
        if ((c < 0xD800 || c > 0xDFFF) && c != 0x180E)
            text += QString::fromUcs4(&c, 1);
        if (text.size() >= 250 || c == 0x10FFFF) {
            // Not a JSON array: the whole text is previewed.
            const QByteArray utf8 = "x" + text.toUtf8();
            ASSERT_EQ(DocumentText::fromUtf8(utf8).preview,
                      referencePreview(QString::fromUtf8(utf8)).left(DocumentText::kPreviewLimit))
                << std::hex << unsigned(c);
            text.clear();
        }
    }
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
