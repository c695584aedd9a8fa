/*
 * Turns delta documents into Markdown with MarkdownExport and checks the result from two sides.
 * The fixed table compares the exact text for one construct at a time. The random test at the end
 * knows no expected Markdown: it parses the output with md4c through Reader and compares text and
 * marks with what it put in. Between them stand tests for stored pictures, plain text, front
 * matter and file paths. The tests share no mutable state, so they can run in any order.
 */
#include "exchange/MarkdownExport.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <md4c.h>

namespace {

// A parse failure is recorded as non-fatal and gives an empty string. The optional is then not
// dereferenced, the row's comparison fails as well, and the remaining rows still run.
QString bodyOf(const char *json) {
    const auto delta = Content::parse(QString::fromUtf8(json));
    EXPECT_TRUE(delta.has_value()) << json;
    return delta ? MarkdownExport::body(*delta).text : QString();
}

// One row of the table: name labels a failure, delta is the JSON input, and markdown is the exact
// output, without a newline at its end.
struct Case {
    const char *name;
    const char *delta;
    const char *markdown;
};

// The j delimiter is needed because JSON such as "(y)" contains the characters that would close a
// plain raw string. Some expected values follow from a count. A tenth item's marker "10. " is four
// columns wide, so its child is indented by four, where "1. " needs three. A code block containing
// three backticks gets a fence of four. Colours come in with alpha first and go out with it last:
// #80112233 becomes #11223380, while the opaque #FFFF0000 drops its alpha and becomes #FF0000.
const Case kCases[] = {
    {"paragraphs, empty lines left out", R"j([{"insert":"one\n\n\ntwo\n"}])j", "one\n\ntwo"},
    {"inline marks",
     R"j([{"insert":"a "},{"insert":"b","attributes":{"bold":true}},{"insert":" "},)j"
     R"j({"insert":"c","attributes":{"italic":true}},{"insert":" "},)j"
     R"j({"insert":"d","attributes":{"strike":true}},{"insert":" "},)j"
     R"j({"insert":"e`f","attributes":{"code":true}},{"insert":"\n"}])j",
     "a **b** *c* ~~d~~ ``e`f``"},
    {"spaces at a bold run's edges stay outside",
     R"j([{"insert":" bold ","attributes":{"bold":true}},{"insert":"x\n"}])j",
     "&#32;**bold** x"},
    {"bold and italic over the same text share a run",
     R"j([{"insert":"a "},{"insert":"bi","attributes":{"bold":true,"italic":true}},{"insert":".\n"}])j",
     "a ***bi***."},
    {"bold and italic nested at one edge",
     R"j([{"insert":"ab","attributes":{"bold":true,"italic":true}},)j"
     R"j({"insert":"c","attributes":{"bold":true}},{"insert":"\n"}])j",
     "<strong><em>ab</em>c</strong>"},
    {"marks that would run together take the HTML form",
     R"j([{"insert":"a","attributes":{"bold":true}},)j"
     R"j({"insert":"b","attributes":{"bold":true,"italic":true}},)j"
     R"j({"insert":"c","attributes":{"italic":true}},{"insert":"\n"}])j",
     "<strong>a<em>b</em></strong><em>c</em>"},
    {"punctuation inside a word's bold",
     R"j([{"insert":"x"},{"insert":"(y)","attributes":{"bold":true}},{"insert":"z\n"}])j",
     "x<strong>(y)</strong>z"},
    {"strike inside a word", R"j([{"insert":"x"},{"insert":"y","attributes":{"strike":true}},)j"
                             R"j({"insert":"z\n"}])j",
     "x<del>y</del>z"},
    {"links, with formatting inside",
     R"j([{"insert":"site","attributes":{"link":"https://x.org/a b"}},{"insert":" "},)j"
     R"j({"insert":"bo","attributes":{"link":"https://y.org","bold":true}},)j"
     R"j({"insert":"ld","attributes":{"link":"https://y.org"}},{"insert":"\n"}])j",
     "[site](<https://x.org/a b>) [<strong>bo</strong>ld](https://y.org)"},
    {"headings, a trailing hash kept",
     R"j([{"insert":"Title"},{"insert":"\n","attributes":{"header":2}},)j"
     R"j({"insert":"C#"},{"insert":"\n","attributes":{"header":1}},{"insert":"p\n"}])j",
     "## Title\n\n# C\\#\n\np"},
    {"lists: nesting, kinds, a level too deep",
     R"j([{"insert":"a"},{"insert":"\n","attributes":{"list":"bullet"}},)j"
     R"j({"insert":"b"},{"insert":"\n","attributes":{"list":"bullet","indent":1}},)j"
     R"j({"insert":"c"},{"insert":"\n","attributes":{"list":"ordered"}},)j"
     R"j({"insert":"d"},{"insert":"\n","attributes":{"list":"bullet","indent":1}},)j"
     R"j({"insert":"e"},{"insert":"\n","attributes":{"list":"ordered"}},)j"
     R"j({"insert":"f"},{"insert":"\n","attributes":{"list":"checked"}},)j"
     R"j({"insert":"g"},{"insert":"\n","attributes":{"list":"unchecked","indent":3}},)j"
     R"j({"insert":"\n","attributes":{"list":"unchecked"}},{"insert":"after\n"}])j",
     "- a\n  - b\n1. c\n   - d\n2. e\n- [x] f\n  - [ ] g\n- [ ]\n\nafter"},
    {"ordered numbers grow the nested column",
     R"j([{"insert":"i"},{"insert":"\n","attributes":{"list":"ordered"}},{"insert":"i"},{"insert":"\n","attributes":{"list":"ordered"}},{"insert":"i"},{"insert":"\n","attributes":{"list":"ordered"}},{"insert":"i"},{"insert":"\n","attributes":{"list":"ordered"}},{"insert":"i"},{"insert":"\n","attributes":{"list":"ordered"}},{"insert":"i"},{"insert":"\n","attributes":{"list":"ordered"}},{"insert":"i"},{"insert":"\n","attributes":{"list":"ordered"}},{"insert":"i"},{"insert":"\n","attributes":{"list":"ordered"}},{"insert":"i"},{"insert":"\n","attributes":{"list":"ordered"}},{"insert":"i"},{"insert":"\n","attributes":{"list":"ordered"}},)j"
     R"j({"insert":"x"},{"insert":"\n","attributes":{"list":"bullet","indent":1}}])j",
     "1. i\n2. i\n3. i\n4. i\n5. i\n6. i\n7. i\n8. i\n9. i\n10. i\n    - x"},
    {"quotes and code blocks",
     R"j([{"insert":"q1"},{"insert":"\n","attributes":{"blockquote":true}},)j"
     R"j({"insert":"q2"},{"insert":"\n","attributes":{"blockquote":true}},)j"
     R"j({"insert":"x = `1`"},{"insert":"\n","attributes":{"code-block":"js"}},)j"
     R"j({"insert":"\n","attributes":{"code-block":"js"}},)j"
     R"j({"insert":"y ```"},{"insert":"\n","attributes":{"code-block":"js"}},{"insert":"end\n"}])j",
     "> q1\n>\n> q2\n\n````js\nx = `1`\n\ny ```\n````\n\nend"},
    {"characters that start markup",
     R"j([{"insert":"# no\n1. no\n- no\n*a* [b] <c> _d_ ~e~ \\ &amp; R&D\n"}])j",
     "\\# no\n\n1\\. no\n\n\\- no\n\n\\*a\\* \\[b\\] \\<c> \\_d\\_ \\~e\\~ \\\\ \\&amp; R&D"},
    {"no autolinks", R"j([{"insert":"www.x.org http://a.b me@x.org\n"}])j",
     "www\\.x.org http\\://a.b me\\@x.org"},
    {"spaces at a block's edges", R"j([{"insert":"  two  \n"}])j", "&#32; two &#32;"},
    {"underline, colours, fonts and sizes",
     R"j([{"insert":"u","attributes":{"underline":true}},)j"
     R"j({"insert":"c","attributes":{"color":"#FFFF0000","background":"#80112233"}},)j"
     R"j({"insert":"f","attributes":{"font":"serif","size":"large"}},)j"
     R"j({"insert":"2","attributes":{"script":"super"}},)j"
     R"j({"insert":"x","attributes":{"font":"a;b","size":"giant"}},{"insert":"\n"}])j",
     "<u>u</u><span style=\"color:#FF0000;background-color:#11223380\">c</span>"
     "<span style=\"font-family:serif;font-size:1.5em\">f</span><sup>2</sup>x"},
    {"pictures by link, other embeds left out",
     R"j([{"insert":{"image":"https://x.org/p.png"}},{"insert":{"video":"v"}},)j"
     R"j({"insert":{"image":"https://x.org/q.png|w=120.7|h=80"}},{"insert":"\n"}])j",
     "![](https://x.org/p.png)<img src=\"https://x.org/q.png\" width=\"120\" height=\"80\">"},
};

// EXPECT rather than ASSERT lets every row report, so one change in the output shows all the rows
// it affects.
TEST(MarkdownExport, mapsTheDocumentCanonically) {
    for (const Case &c : kCases)
        EXPECT_EQ(bodyOf(c.delta).toStdString(), c.markdown) << c.name;
}

// Pictures are identified by their decoded bytes, not by the URI they were stored as. Three
// spellings of one picture must give three links to one file, and a URI that does not decode must
// leave neither a link nor a file.
TEST(MarkdownExport, writesStoredPicturesOnceUnderTheirHash) {
    const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452");
    const QString uri = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
    // The sixteen bytes encode to 24 base64 characters ending in "==", or 22 without the padding.
    // The third URI therefore differs as a string from the first two but decodes to the same
    // bytes.
    Content::Delta delta{Content::DeltaOp::embed(QStringLiteral("image"), uri.toStdString()),
                         Content::DeltaOp::embed(QStringLiteral("image"), uri.toStdString()),
                         // Written elsewhere without its padding: the same picture.
                         Content::DeltaOp::embed(
                             QStringLiteral("image"),
                             "data:image/png;base64," +
                                 png.toBase64(QByteArray::OmitTrailingEquals).toStdString()),
                         Content::DeltaOp::embed(QStringLiteral("image"),
                                                 "data:image/png;base64,@@@"),
                         Content::DeltaOp::textRun(QStringLiteral("\n"))};
    const auto body = MarkdownExport::body(delta);
    // The expected name is computed here from the raw bytes: the SHA-256 in lower-case hex, 64
    // digits, followed by the extension.
    const QString name =
        QString::fromLatin1(QCryptographicHash::hash(png, QCryptographicHash::Sha256).toHex()) +
        QStringLiteral(".png");
    // arg() replaces every %1, so the single name fills all three links. Nothing follows them,
    // which shows that the undecodable picture wrote no text.
    EXPECT_EQ(body.text, QStringLiteral("![](assets/%1)![](assets/%1)![](assets/%1)").arg(name));
    // This has to be an ASSERT, since the lines below index the first picture and would read past
    // the end of an empty list.
    ASSERT_EQ(body.pictures.size(), 1);
    EXPECT_EQ(body.pictures[0].fileName, name);
    EXPECT_EQ(body.pictures[0].bytes, png);
}

// A plain string given to body() has no marks to honour: its asterisks are literal text and must
// be escaped, and its single newline becomes a paragraph break.
TEST(MarkdownExport, olderPlainTextBecomesParagraphs) {
    EXPECT_EQ(MarkdownExport::body(QStringLiteral("one *two*\nthree")).text,
              QStringLiteral("one \\*two\\*\n\nthree"));
}

// The offset of -10800 seconds is the -03:00 expected in the text. Only created has milliseconds,
// so the two times also show that a fraction is written when there is one and left out otherwise.
TEST(MarkdownExport, frontMatterNamesTheDayAndTimesWithTheirOffsets) {
    const QDateTime created(QDate(2022, 9, 11), QTime(9, 12, 44, 120), Qt::OffsetFromUTC, -10800);
    const QDateTime updated(QDate(2022, 9, 12), QTime(21, 40, 2), Qt::OffsetFromUTC, -10800);
    // The day Santiago's clocks skip midnight: its first instant is 01:00 there.
    const QDate day(2022, 9, 11);
    // The title holds a quote, a backslash, a newline and a control character, which a
    // double-quoted YAML string has to escape. A raw newline here would also split the title and
    // upset the line count below.
    const QString text =
        MarkdownExport::frontMatter(day, QStringLiteral("say \"hi\"\\\nnow\x01"), created, updated);
    // The block has six lines, so a count of 7 requires a newline after the closing dashes, which
    // split() turns into one more element.
    const QStringList lines = text.split(u'\n');
    ASSERT_EQ(lines.size(), 7) << text.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("---"));
    // Checked fatally because mid(6) below relies on "date: " filling the first six characters.
    ASSERT_TRUE(lines[1].startsWith(QStringLiteral("date: 2022-09-11T")));
    // startOfDay() uses the time zone of the machine running the test, so the expected time is
    // computed rather than spelled out. QDateTime compares instants, which lets this hold in any
    // zone.
    EXPECT_EQ(QDateTime::fromString(lines[1].mid(6), Qt::ISODate), day.startOfDay());
    // A time written without an offset would be read back as local time and still pass the
    // comparison above, so the offset is checked separately.
    EXPECT_TRUE(lines[1].contains(QRegularExpression(QStringLiteral("(Z|[+-]\\d\\d:\\d\\d)$"))));
    EXPECT_EQ(lines[2], QStringLiteral("title: \"say \\\"hi\\\"\\\\\\nnow\\u0001\""));
    EXPECT_EQ(lines[3], QStringLiteral("created: 2022-09-11T09:12:44.120-03:00"));
    EXPECT_EQ(lines[4], QStringLiteral("updated: 2022-09-12T21:40:02-03:00"));
    EXPECT_EQ(lines[5], QStringLiteral("---"));

    // The year is padded to four digits, and the number is added to the name for 3 but not for 1.
    EXPECT_EQ(MarkdownExport::filePath(QDate(987, 1, 2), 1), QStringLiteral("0987/0987-01-02.md"));
    EXPECT_EQ(MarkdownExport::filePath(day, 3), QStringLiteral("2022/2022-09-11-3.md"));
}

// ---- Reading back with a CommonMark reader ---------------------------------------------------

enum Mark { Bold = 1, Italic = 2, Strike = 4, Code = 8 };

// One block as the reader sees it. Its kind and nesting are not recorded, so a heading and a list
// item with the same text compare equal.
struct Read {
    QString text;
    QList<int> marks; // one per UTF-16 unit of text
    bool operator==(const Read &) const = default;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of Read.
// Marks print as sums of the Mark values: 3 is bold and italic.
void PrintTo(const Read &read, std::ostream *os) {
    *os << '"' << read.text.toStdString() << "\" marks";
    for (const int m : read.marks)
        *os << ' ' << m;
}

// What a reader makes of the Markdown: each block's text, with the marks on each character.
class Reader {
public:
    // md4c is a C library taking plain function pointers, so the lambdas capture nothing and get
    // the Reader back through the user pointer. It reads bytes, so the text is converted first,
    // and utf8 must live until md_parse() returns.
    static QList<Read> read(const QString &markdown) {
        Reader r;
        const QByteArray utf8 = markdown.toUtf8();
        // Zeroing the struct matters: md4c expects abi_version to be 0, and the callbacks not set
        // below must be null.
        MD_PARSER parser{};
        // Permissive autolinks are on to be strict: a bare address the export failed to escape
        // becomes a link and is reported in text(). Task lists are on so that "[x]" is taken as
        // part of the item and not as its text.
        parser.flags = MD_FLAG_STRIKETHROUGH | MD_FLAG_TASKLISTS | MD_FLAG_PERMISSIVEAUTOLINKS;
        // Flushing on entry separates an item's own text from a list nested in it. Returning 0
        // tells md4c to go on; another value would stop the parse.
        parser.enter_block = [](MD_BLOCKTYPE, void *, void *self) {
            static_cast<Reader *>(self)->flush();
            return 0;
        };
        parser.leave_block = parser.enter_block;
        parser.enter_span = [](MD_SPANTYPE type, void *, void *self) {
            static_cast<Reader *>(self)->span(type, true);
            return 0;
        };
        parser.leave_span = [](MD_SPANTYPE type, void *, void *self) {
            static_cast<Reader *>(self)->span(type, false);
            return 0;
        };
        parser.text = [](MD_TEXTTYPE type, const MD_CHAR *text, MD_SIZE size, void *self) {
            static_cast<Reader *>(self)->text(type, QString::fromUtf8(text, qsizetype(size)));
            return 0;
        };
        md_parse(utf8.constData(), MD_SIZE(utf8.size()), &parser, &r);
        r.flush();
        return r._blocks;
    }

private:
    // Blocks without text are dropped, so containers and back-to-back block events add nothing to
    // the result.
    void flush() {
        if (!_current.text.isEmpty())
            _blocks.append(_current);
        _current = {};
    }
    // Marks are bits, not counters: if two spans of the same mark were nested, the inner one's end
    // would clear it for the rest of the outer one.
    void toggle(int mark, bool on) { _marks = on ? _marks | mark : _marks & ~mark; }
    void span(MD_SPANTYPE type, bool on) {
        if (type == MD_SPAN_STRONG)
            toggle(Bold, on);
        else if (type == MD_SPAN_EM)
            toggle(Italic, on);
        else if (type == MD_SPAN_DEL)
            toggle(Strike, on);
        else if (type == MD_SPAN_CODE)
            toggle(Code, on);
        else if (type == MD_SPAN_A)
            _links += on ? 1 : -1;
    }
    // Receives a block's text in pieces. HTML tags change the marks and add no text, so
    // "<strong>a<em>b</em></strong>" reads as "ab" with marks 1 and 3, just like the asterisk
    // form.
    void text(MD_TEXTTYPE type, QString text) {
        if (type == MD_TEXT_HTML) {
            // Matching "strong>" without the opening bracket covers both the start and the end
            // tag; the slash tells them apart.
            const bool on = !text.startsWith(QStringLiteral("</"));
            if (text.contains(QStringLiteral("strong>")))
                toggle(Bold, on);
            else if (text.contains(QStringLiteral("em>")))
                toggle(Italic, on);
            else if (text.contains(QStringLiteral("del>")))
                toggle(Strike, on);
            return;
        }
        // md4c passes entities on undecoded. For "&#32;", mid(2, 5 - 3) is "32", which becomes a
        // space. This handles decimal codes that fit one UTF-16 unit.
        if (type == MD_TEXT_ENTITY) {
            if (!text.startsWith(QStringLiteral("&#")))
                ADD_FAILURE() << "a named entity: " << text.toStdString();
            text = QChar(char16_t(text.mid(2, text.size() - 3).toInt()));
        }
        if (type == MD_TEXT_SOFTBR || type == MD_TEXT_BR)
            ADD_FAILURE() << "a line break inside a block";
        // The random documents contain no link attributes, so any open link comes from text that
        // should have been escaped.
        if (_links > 0)
            ADD_FAILURE() << "an autolink or link where none was written";
        _current.text += text;
        for (qsizetype i = 0; i < text.size(); ++i)
            _current.marks.append(_marks);
    }

    QList<Read> _blocks;
    Read _current;
    // Kept across flush(), since blocks do not reset the marks; it returns to 0 as spans and tags
    // are closed.
    int _marks = 0;
    int _links = 0;
};

// Random documents of text full of markup characters, under random marks and line forms: the
// Markdown must read back as the same text with the same marks, block by block.
TEST(MarkdownExport, readsBackAsTheSameTextAndMarks) {
    const QStringList words = {
        QStringLiteral("ab"),   QStringLiteral(" "),   QStringLiteral("x*y"), QStringLiteral("_"),
        QStringLiteral("~"),    QStringLiteral("`"),   QStringLiteral("[a]"), QStringLiteral("<b>"),
        QStringLiteral("&amp;"), QStringLiteral("#"),  QStringLiteral("!"),   QStringLiteral("\\"),
        QStringLiteral("1."),   QStringLiteral("- "),  QStringLiteral("+"),   QStringLiteral("> "),
        QStringLiteral("www.a.b"), QStringLiteral("http://c.d"), QStringLiteral("e@f.g"),
        QStringLiteral("日本"), QStringLiteral("."),   QStringLiteral("("),   QStringLiteral(")"),
        QStringLiteral("  "),   QStringLiteral("="),   QStringLiteral("|"),   QStringLiteral("***"),
        QStringLiteral("\t"),   QStringLiteral("\""),  QStringLiteral("~~"),  QStringLiteral("%"),
    };
    // The empty form is a plain paragraph. The four list names are also used unchanged as the
    // value of the "list" attribute.
    const char *lineForms[] = {"", "header", "bullet", "ordered", "checked", "unchecked", "quote"};
    // The fixed seed gives the same documents on each run, so a failure can be repeated. Adding or
    // reordering a draw changes all the documents after it.
    QRandomGenerator random(20261218);
    for (int round = 0; round < 400; ++round) {
        Content::Delta delta;
        QList<Read> expected;
        const int lines = 1 + int(random.bounded(4));
        for (int l = 0; l < lines; ++l) {
            Read line;
            const int runs = 1 + int(random.bounded(5));
            for (int r = 0; r < runs; ++r) {
                QString text;
                for (int w = 0, n = 1 + int(random.bounded(3)); w < n; ++w)
                    text += words[random.bounded(qsizetype(words.size()))];
                // The values 0 to 15 cover every combination of the four Mark bits, including
                // none.
                const int marks = int(random.bounded(16));
                Content::Json attributes = Content::Json::object();
                if (marks & Bold)
                    attributes["bold"] = true;
                if (marks & Italic)
                    attributes["italic"] = true;
                if (marks & Strike)
                    attributes["strike"] = true;
                if (marks & Code)
                    attributes["code"] = true;
                delta.append(Content::DeltaOp::textRun(
                    text, attributes.empty() ? Content::Json() : attributes));
                // Spaces at the edges of a run lose bold, italic and strike.
                qsizetype begin = 0;
                // For " x*y " begin ends at 1 and end at 4. A run of nothing but spaces has begin
                // meet end, so all of it counts as edge.
                qsizetype end = text.size();
                while (begin < end && text[begin].isSpace())
                    ++begin;
                while (end > begin && text[end - 1].isSpace())
                    --end;
                // Code keeps its spaces. With marks 11, which is bold, italic and code, the edges
                // expect 8 and the middle 11.
                for (qsizetype i = 0; i < text.size(); ++i)
                    line.marks.append(i >= begin && i < end ? marks : marks & Code);
                line.text += text;
            }
            const QString form = QString::fromLatin1(lineForms[random.bounded(7)]);
            Content::Json attributes = Content::Json::object();
            if (form == QLatin1StringView("header"))
                attributes["header"] = 1 + int(random.bounded(3));
            else if (form == QLatin1StringView("quote"))
                attributes["blockquote"] = true;
            else if (!form.isEmpty())
                attributes["list"] = form.toStdString();
            // An indented item may come first or follow a paragraph, which exercises levels that
            // have no parent.
            if (attributes.contains("list") && random.bounded(2) == 1)
                attributes["indent"] = 1;
            delta.append(Content::DeltaOp::textRun(
                QStringLiteral("\n"), attributes.empty() ? Content::Json() : attributes));
            // A line has at least one word and so is never empty, which matters because Reader
            // drops empty blocks and the two lists would no longer match.
            expected.append(line);
        }
        const QString markdown = MarkdownExport::body(delta).text;
        EXPECT_EQ(Reader::read(markdown), expected)
            << "document " << Content::serialize(delta).toStdString() << "\nMarkdown\n"
            << markdown.toStdString();
        // Stops at the first bad document, so the report shows one case instead of hundreds.
        // Failures raised inside Reader count too.
        if (HasFailure())
            break;
    }
}

} // namespace
