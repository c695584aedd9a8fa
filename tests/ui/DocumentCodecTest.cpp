/*
 * Loads Delta JSON into a RichTextEdit, writes it out again and compares the two, so reading and
 * writing are tested together through the real widget. A table of fixed documents covers named
 * cases, and a seeded generator covers mixtures of attributes. Both also demand that a second
 * round trip gives the same bytes as the first. The remaining tests cover input that is not a
 * document, nesting around the depth limit, and editing after an embed that closes the document.
 */
#include "content/ContentDocument.h"
#include "support/DeepDocuments.h"
#include "widgets/editor/DeltaAttributes.h"
#include "widgets/editor/RichTextEdit.h"

#include <QTextCursor>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <random>

namespace {

using OJson = nlohmann::ordered_json;
using Json = nlohmann::json; // objects compare as maps

// Each call makes a fresh editor, so nothing from an earlier document can leak into the result.
QString roundTrip(const QString &text) {
    RichTextEdit edit;
    edit.loadContent(text);
    return edit.contentJson();
}

// Parsing into Json sorts object keys, so comparing two values ignores key order and spacing.
// Malformed text throws, which fails the test.
Json value(const QString &text) {
    return Json::parse(text.toStdString());
}

struct Case {
    const char *name;
    const char *input;
    // When given, it is compared as bytes, so it must be written without spaces and with its
    // attributes in the order the editor writes them.
    const char *expected; // nullptr: the input itself (as JSON values)
};

// Documents in the format come back as they went in; those the reference editor normalises
// come back in its canonical form.
const Case kCases[] = {
    {"empty", R"([{"insert":"\n"}])", nullptr},
    {"emptyArray", R"([])", R"([{"insert":"\n"}])"},
    {"plainLines", R"([{"insert":"one\ntwo\n\nthree\n"}])", nullptr},
    {"everyInline",
     R"([{"insert":"x","attributes":{"bold":true,"italic":true,"underline":true,"strike":true,"code":true,"script":"super","font":"pacifico","size":"huge","color":"#FF112233","background":"#80ABCDEF","link":"https://example.org/a?b=1"}},{"insert":"\n"}])",
     nullptr},
    {"everyLine",
     R"([{"insert":"h"},{"insert":"\n","attributes":{"header":2}},{"insert":"o"},{"insert":"\n","attributes":{"list":"ordered","indent":2}},{"insert":"b"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"c"},{"insert":"\n","attributes":{"list":"checked"}},{"insert":"u"},{"insert":"\n","attributes":{"list":"unchecked"}},{"insert":"code"},{"insert":"\n\n","attributes":{"code-block":true}},{"insert":"q"},{"insert":"\n","attributes":{"blockquote":true,"indent":1}}])",
     nullptr},
    {"coloursAsWritten",
     R"j([{"insert":"a","attributes":{"color":"#ff0000"}},{"insert":"b","attributes":{"color":"red","background":"rgb(0, 0, 255)"}},{"insert":"c","attributes":{"color":"#FF00FF00"}},{"insert":"\n"}])j",
     nullptr},
    {"unusualValues",
     R"([{"insert":"x","attributes":{"bold":false,"size":"18px","font":"comic"}},{"insert":"\n","attributes":{"header":4,"code-block":"javascript","indent":7}}])",
     nullptr},
    {"unknownKept",
     R"([{"insert":"x","attributes":{"zeta":1,"bold":true,"alpha":{"n":[1,2]}}},{"insert":{"video":"https://v.example/1"},"attributes":{"width":"320"}},{"insert":{"formula":{"tex":"e=mc^2"}}},{"insert":"\n","attributes":{"align":"center","list":"bullet"}}])",
     nullptr},
    {"imagesWithSuffix",
     R"([{"insert":{"image":"data:image/png;base64,iVBORw0KGgo=|w=420|h=210"}},{"insert":{"image":"data:image/png;base64,iVBORw0KGgo=|w=420|h=210"}},{"insert":{"image":"/home/me/a b.png"},"attributes":{"link":"https://x"}},{"insert":"\n"}])",
     nullptr},
    {"textKeptExactly",
     "[{\"insert\":\"tab\\tand  spaces   \\ud83d\\ude00\\ufe0f e\\u0301 \\ufffc \\u2028 \\u2029 "
     "\\ufdd0 "
     "\\u0000\\u001f \\\"q\\\" \\\\ \\u00a0\\ufeff\\n\"}]",
     nullptr},
    // The form other Delta editors write: a block embed closes the document, no break after it.
    {"trailingBlockEmbed", R"([{"insert":"text\n"},{"insert":{"video":"https://v.example/1"}}])",
     R"([{"insert":"text\n"},{"insert":{"video":"https://v.example/1"}}])"},
    {"trailingEmbedAlone",
     R"([{"insert":{"image":"data:image/png;base64,iVBORw0KGgo=|w=4|h=2"},"attributes":{"link":"https://x"}}])",
     R"([{"insert":{"image":"data:image/png;base64,iVBORw0KGgo=|w=4|h=2"},"attributes":{"link":"https://x"}}])"},
    {"missingFinalBreak", R"([{"insert":"abc","attributes":{"bold":true}}])",
     R"([{"insert":"abc","attributes":{"bold":true}},{"insert":"\n"}])"},
    {"carriageReturns", R"([{"insert":"a\r\nb\rc\n"}])", R"([{"insert":"a\nb\nc\n"}])"},
    {"neighboursMerged",
     R"([{"insert":"a"},{"insert":"b"},{"insert":"","attributes":{"bold":true}},{"insert":"c\n"}])",
     R"([{"insert":"abc\n"}])"},
    {"inlineOnLineEndDropped", R"([{"insert":"a\n","attributes":{"bold":true,"header":1}}])",
     R"([{"insert":"a","attributes":{"bold":true}},{"insert":"\n","attributes":{"header":1}}])"},
    {"nullAttributesDropped",
     R"([{"insert":"a","attributes":{"bold":null}},{"insert":"\n","attributes":null}])",
     R"([{"insert":"a\n"}])"},
    {"attributeOrder",
     R"([{"insert":"a","attributes":{"link":"l","bold":true,"x":1,"color":"red"}},{"insert":"\n","attributes":{"indent":1,"list":"bullet"}}])",
     R"([{"insert":"a","attributes":{"bold":true,"color":"red","link":"l","x":1}},{"insert":"\n","attributes":{"list":"bullet","indent":1}}])"},
};

class DocumentCodecTable : public ::testing::TestWithParam<Case> {};

TEST_P(DocumentCodecTable, writesTheDocumentBack) {
    const Case &c = GetParam();
    const QString input = QString::fromUtf8(c.input);
    const QString first = roundTrip(input);
    if (c.expected) {
        EXPECT_EQ(first.toStdString(), c.expected) << "canonical form, byte for byte";
    } else {
        // Compared as values because an input may list its attributes in another order than the
        // writer does: unknownKept has "zeta" before "bold". The byte order is covered by the
        // cases with an expected text and by the random test.
        EXPECT_EQ(value(first), value(input)) << first.toStdString();
    }
    // The first output is already canonical, so another pass must change nothing. This catches a
    // document that drifts a little with each save.
    EXPECT_EQ(roundTrip(first), first) << "the second round trip is byte-identical";
}

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Documents, DocumentCodecTable, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Random documents over the whole attribute table, built in canonical form.

class RandomDocuments {
public:
    // Every choice is drawn from this one generator, so the seed fixes the whole run. Adding or
    // removing a draw anywhere changes all the documents after it.
    explicit RandomDocuments(unsigned seed) : _rng(seed) {}

    OJson inlineAttributes() {
        OJson a = OJson::object();
        // Adds the key one time in four. The value is an argument, so its pick is drawn before the
        // chance is, whether or not the key is kept.
        const auto maybe = [&](const char *key, OJson v) {
            if (chance(4))
                a[key] = std::move(v);
        };
        maybe("bold", true);
        maybe("italic", true);
        maybe("underline", true);
        maybe("strike", true);
        maybe("code", true);
        maybe("script", pick<const char *>({"sub", "super"}));
        maybe("font", pick<const char *>({"sans-serif", "serif", "monospace", "ibarra-real-nova",
                                          "square-peg", "nunito", "pacifico", "roboto-mono"}));
        maybe("size", pick<const char *>({"small", "large", "huge"}));
        maybe("color", pick<const char *>({"#FF000000", "#80FF8800", "#ff0000", "teal"}));
        maybe("background", pick<const char *>({"#FFFFFF00", "#33123456", "yellow"}));
        maybe("link", pick<const char *>({"https://example.org", "mailto:a@b.c", "x y"}));
        if (chance(10))
            a["custom"] = pick<int>({1, 2});
        // The keys were added in a fixed order; shuffling them makes the writer put them in order
        // itself.
        return shuffled(a);
    }

    OJson lineAttributes() {
        OJson a = OJson::object();
        // One draw picks at most one kind of line, so header, list, code block and quote never
        // meet on one line. Values 4 and 5 fall to default, which leaves about a third of the
        // lines without a kind.
        switch (_rng() % 6) {
        case 0:
            a["header"] = pick<int>({1, 2, 3});
            break;
        case 1:
            a["list"] = pick<const char *>({"ordered", "bullet", "checked", "unchecked"});
            break;
        case 2:
            a["code-block"] = true;
            break;
        case 3:
            a["blockquote"] = true;
            break;
        default:
            break;
        }
        // Drawn apart from the kind, so an indent can also stand on a plain line or a header.
        if (chance(4))
            a["indent"] = pick<int>({1, 2, 3});
        if (chance(12))
            a["align"] = "right";
        return shuffled(a);
    }

    std::string text() {
        // No piece holds a line break, so breaks come only from document(). Some are characters
        // that Qt gives a role inside its own text: U+2028 and U+2029 separate lines and
        // paragraphs, and U+FFFC stands for an inline object. As plain text they must come back
        // unchanged.
        static const std::vector<std::string> pieces{
            "a",      "Hello",  " ",      "  ", "\t", "😀",    "e\u0301", "\uFE0F",
            "\u2028", "\u2029", "\uFFFC", "\"", "\\", "한글", "日本",    "\u00A0"};
        std::string t;
        // One to four pieces, so the text is never empty; an empty insert would not come back as
        // an operation.
        const int n = 1 + int(_rng() % 4);
        for (int i = 0; i < n; ++i)
            t += pieces[_rng() % pieces.size()];
        return t;
    }

    // Pieces of (insert, attributes); merged into canonical operations afterwards.
    OJson document() {
        OJson ops = OJson::array();
        const int lines = 1 + int(_rng() % 6);
        for (int l = 0; l < lines; ++l) {
            // Zero to three runs; zero gives a blank line, which consists of its break alone.
            const int runs = int(_rng() % 4);
            for (int r = 0; r < runs; ++r) {
                OJson op = OJson::object();
                if (chance(6))
                    op["insert"] = chance(2)
                                       ? OJson{{"image", "data:image/png;base64,AA==|w=4|h=2"}}
                                       : OJson{{"video", "https://v/" + text()}};
                else
                    op["insert"] = text();
                // An empty set is left out rather than written as {}, because canonical() would
                // treat {} as different from no attributes and expect it in the output.
                if (OJson a = inlineAttributes(); !a.empty())
                    op["attributes"] = a;
                ops.push_back(op);
            }
            // Each line closes with its own break operation, so the document ends in a break and
            // the editor has none to add.
            OJson nl = {{"insert", "\n"}};
            if (OJson a = lineAttributes(); !a.empty())
                nl["attributes"] = a;
            ops.push_back(nl);
        }
        return ops;
    }

private:
    // True about once in oneIn draws; oneIn must be above zero, as it is the divisor.
    bool chance(int oneIn) { return _rng() % unsigned(oneIn) == 0; }
    // The list must not be empty. The value is returned as a copy, since the list is gone once the
    // call ends.
    template <typename T> T pick(std::initializer_list<T> values) {
        return *(values.begin() + _rng() % values.size());
    }
    // An ordered_json object keeps insertion order, so the pairs are shuffled in a vector and put
    // into a new object.
    OJson shuffled(const OJson &o) {
        std::vector<std::pair<std::string, OJson>> items;
        for (auto it = o.begin(); it != o.end(); ++it)
            items.emplace_back(it.key(), it.value());
        std::shuffle(items.begin(), items.end(), _rng);
        OJson out = OJson::object();
        for (auto &[k, v] : items)
            out[k] = v;
        return out;
    }
    std::mt19937 _rng;
};

// Neighbouring text runs with equal attributes become one operation.
Json canonical(const OJson &ops) {
    Json out = Json::array();
    for (const auto &op : ops) {
        // Missing attributes become null, so two runs without any compare as equal. Converting to
        // Json also sorts the keys, so their shuffled order does not prevent a merge.
        const Json attributes = op.contains("attributes") ? Json(op["attributes"]) : Json();
        // Only text merges: two equal images side by side stay two operations. Breaks are text
        // too, so "a", "\n" and "b" without attributes become one "a\nb", while a break with a
        // header stays apart.
        if (op["insert"].is_string() && !out.empty() && out.back()["insert"].is_string() &&
            (out.back().contains("attributes") ? out.back()["attributes"] : Json()) == attributes) {
            out.back()["insert"] =
                out.back()["insert"].get<std::string>() + op["insert"].get<std::string>();
            continue;
        }
        out.push_back(Json(op));
    }
    return out;
}

TEST(DocumentCodecRandom, everyAttributeSurvivesTheRoundTrip) {
    const unsigned seed = 20250106;
    RandomDocuments random(seed);
    for (int i = 0; i < 300; ++i) {
        const OJson doc = random.document();
        const QString input = QString::fromStdString(doc.dump());
        const QString first = roundTrip(input);
        // Stops at the first mismatch. The message gives the seed, the index and the document,
        // enough to load that one document again by itself.
        ASSERT_EQ(value(first), canonical(doc))
            << "seed " << seed << " document " << i << "\n in:  " << doc.dump()
            << "\n out: " << first.toStdString();
        ASSERT_EQ(roundTrip(first), first) << "seed " << seed << " document " << i;

        // Keys in the table's order, unknown ones last.
        const OJson written = OJson::parse(first.toStdString());
        // Parsed as ordered JSON, since plain Json would sort the keys and hide the order they
        // were written in.
        for (const auto &op : written) {
            if (!op.contains("attributes"))
                continue;
            int lastIndex = -1;
            for (auto it = op["attributes"].begin(); it != op["attributes"].end(); ++it) {
                // A known key counts by its place in the table and an unknown one as KeyCount. The
                // numbers may not fall, so "bold", "custom", "link" fails at "link", while unknown
                // keys may follow each other in any order.
                const auto key = DeltaAttr::keyOf(it.key());
                const int index = key ? int(*key) : DeltaAttr::KeyCount;
                ASSERT_GE(index, lastIndex) << op.dump();
                lastIndex = index;
            }
        }
    }
}

TEST(DocumentCodec, contentThatIsNotADocumentLoadsAsPlainLines) {
    // "[1,2]" is valid JSON and the object even holds an insert, but neither is a list of
    // operations, so both must show as the text they are.
    for (const std::string text : {"hello", "[not json]", "{\"insert\":\"x\"}", "[1,2]", "a\nb"}) {
        RichTextEdit edit;
        edit.loadContent(QString::fromStdString(text));
        EXPECT_EQ(edit.toPlainText().toStdString(), text);
        // The whole text becomes one insert with a final break added: "hello" is written as
        // [{"insert":"hello\n"}].
        EXPECT_EQ(value(edit.contentJson()), Json::array({{{"insert", text + "\n"}}}));
    }
}

// A body nested deeper than any document (these are about 200 KB) once crashed the editor at
// every unlock; it is damage and shows as the text it is. One at the limit is still a document.
TEST(DocumentCodec, nestingBeyondTheLimitLoadsAsPlainText) {
    using namespace DeepDocuments;
    // Compared as strings, so the document at the limit has to come back byte for byte.
    const QString atLimit = blankLineNested(Content::kMaxDepth);
    EXPECT_EQ(roundTrip(atLimit), atLimit);

    // The first text is just one level too deep; the others put the depth in bare brackets, in
    // attributes and in an embed, so each place where nesting can occur is tried.
    for (const QString &damaged :
         {blankLineNested(Content::kMaxDepth + 1), brackets(kBracketLevels),
          deepAttributes(kObjectLevels), deepEmbed(kObjectLevels)}) {
        RichTextEdit edit;
        edit.loadContent(damaged);
        // The message shows only the first 60 characters, as the whole body would flood the log.
        EXPECT_EQ(edit.toPlainText(), damaged) << damaged.left(60).toStdString();
        // The damaged text is now one string inside a shallow document, so parsing the output does
        // not nest deeply.
        EXPECT_EQ(value(edit.contentJson()),
                  Json::array({{{"insert", damaged.toStdString() + "\n"}}}));
    }
}

// Text typed after a closing embed is a line of its own making: the document ends in a break.
TEST(DocumentCodec, typingAfterAClosingEmbedEndsTheDocumentWithABreak) {
    RichTextEdit edit;
    edit.loadContent(R"([{"insert":"text\n"},{"insert":{"video":"https://v/1"}}])");
    // textCursor() returns a copy, but its edits go straight into the document, so it need not be
    // set back.
    QTextCursor c = edit.textCursor();
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("after"));
    EXPECT_EQ(edit.contentJson().toStdString(),
              R"([{"insert":"text\n"},{"insert":{"video":"https://v/1"}},{"insert":"after\n"}])");
    // One call for each of the five letters of "after", which leaves the embed last again.
    c.deletePreviousChar();
    c.deletePreviousChar();
    c.deletePreviousChar();
    c.deletePreviousChar();
    c.deletePreviousChar();
    EXPECT_EQ(edit.contentJson().toStdString(),
              R"([{"insert":"text\n"},{"insert":{"video":"https://v/1"}}])")
        << "the embed closes the document again";
}

} // namespace
