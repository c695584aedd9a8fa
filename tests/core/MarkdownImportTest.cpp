/*
 * Feeds Markdown, front matter and txt2tags text to the import code and compares what comes out.
 * Both converters take a callback that resolves picture addresses and an ImportSource that
 * collects notes on what was skipped; the tests supply simple versions of both. Converted
 * documents are compared as serialized JSON, so the splitting of runs and the order of attributes
 * count as well as the content. Front matter is split off by a separate call, which reports
 * unreadable input by throwing ImportError.
 */
#include "content/ContentDocument.h"
#include "exchange/MarkdownImport.h"
#include "exchange/Txt2tags.h"

#include <gtest/gtest.h>

using namespace Exchange;

namespace {

struct Case {
    const char *name;
    const char *source;
    const char *delta;
};

// Converts with a callback that marks each address it is given: "pic.png" comes back as
// "ref:pic.png", so the output shows which addresses were asked for. Callers that do not care
// about the notes get a scratch object, because the converter needs one to write to.
QString markdown(const QString &text, ImportSource *notes = nullptr) {
    ImportSource scratch;
    return Content::serialize(MarkdownImport::toDelta(
        text,
        [](const QString &address) -> std::optional<QString> {
            // No value means the picture cannot be had. The pictures row expects nothing in its
            // place, so the spaces on either side of it meet as two.
            if (address == u"missing.png")
                return std::nullopt;
            return "ref:" + address;
        },
        notes ? *notes : scratch));
}

// Empty on purpose: it ties the parameter type to the suite, so each row runs and reports as a
// test of its own.
class MarkdownToDelta : public ::testing::TestWithParam<Case> {};

TEST_P(MarkdownToDelta, mapsToTheEditorsAttributes) {
    EXPECT_EQ(markdown(QString::fromUtf8(GetParam().source)), QString::fromUtf8(GetParam().delta))
        << GetParam().name;
}

// Some expected values need working out. An alpha of 0.5 is 127.5 of 255, rounded to 128, or 80 in
// hex, and stands first: #800000FF. In the code block, the newline after "x = 1" and the blank
// line's newline have the same attributes and so merge into one "\n\n" run. A single line break is
// kept as a new line, while a blank line between paragraphs adds no empty one.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarkdownToDelta,
    ::testing::Values(
        Case{"inline", "**b** *i* ~~s~~ `c` [l](https://x.org/)",
             R"([{"insert":"b","attributes":{"bold":true}},{"insert":" "},{"insert":"i","attributes":{"italic":true}},{"insert":" "},{"insert":"s","attributes":{"strike":true}},{"insert":" "},{"insert":"c","attributes":{"code":true}},{"insert":" "},{"insert":"l","attributes":{"link":"https://x.org/"}},{"insert":"\n"}])"},
        Case{"nested emphasis", "***both***",
             R"([{"insert":"both","attributes":{"bold":true,"italic":true}},{"insert":"\n"}])"},
        Case{"headings", "# One\n\n### Three\n\ntext",
             R"([{"insert":"One"},{"insert":"\n","attributes":{"header":1}},{"insert":"Three"},{"insert":"\n","attributes":{"header":3}},{"insert":"text\n"}])"},
        Case{"nested lists", "- a\n  - b\n    1. c\n- d",
             R"([{"insert":"a"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"b"},{"insert":"\n","attributes":{"list":"bullet","indent":1}},{"insert":"c"},{"insert":"\n","attributes":{"list":"ordered","indent":2}},{"insert":"d"},{"insert":"\n","attributes":{"list":"bullet"}}])"},
        Case{"checklist", "- [ ] open\n- [x] done\n- [ ]",
             R"([{"insert":"open"},{"insert":"\n","attributes":{"list":"unchecked"}},{"insert":"done"},{"insert":"\n","attributes":{"list":"checked"}},{"insert":"\n","attributes":{"list":"unchecked"}}])"},
        Case{"quote and code block", "> said\n\n```\nx = 1\n\ny\n```",
             R"([{"insert":"said"},{"insert":"\n","attributes":{"blockquote":true}},{"insert":"x = 1"},{"insert":"\n\n","attributes":{"code-block":true}},{"insert":"y"},{"insert":"\n","attributes":{"code-block":true}}])"},
        Case{"lines stay lines", "one\ntwo\n\nthree",
             R"([{"insert":"one\ntwo\nthree\n"}])"},
        Case{"inline html", "<u>u</u> <span style=\"color: #f00; background-color: rgba(0, 0, 255, 0.5)\">c</span><sup>2</sup>",
             R"([{"insert":"u","attributes":{"underline":true}},{"insert":" "},{"insert":"c","attributes":{"color":"#FFFF0000","background":"#800000FF"}},{"insert":"2","attributes":{"script":"super"}},{"insert":"\n"}])"},
        Case{"fonts and sizes", "<span style=\"font-family: 'Roboto Mono', monospace; font-size: large\">m</span>",
             R"([{"insert":"m","attributes":{"font":"roboto-mono","size":"large"}},{"insert":"\n"}])"},
        Case{"entities and escapes", "&amp; &#233; &bogus; \\*not\\*",
             R"([{"insert":"& é &bogus; *not*\n"}])"},
        Case{"unknown tag kept as text", "<blink>x</blink>",
             R"([{"insert":"<blink>x</blink>\n"}])"},
        Case{"divider", "a\n\n---\n\nb",
             R"([{"insert":"a\n———\nb\n"}])"},
        Case{"pictures", "![alt](pic.png) ![](https://x.org/p.jpg) ![](missing.png) <img src=\"s.png\" width=\"120\" height=\"80\">",
             R"([{"insert":{"image":"ref:pic.png"}},{"insert":" "},{"insert":{"image":"ref:https://x.org/p.jpg"}},{"insert":"  "},{"insert":{"image":"ref:s.png|w=120|h=80"}},{"insert":"\n"}])"},
        Case{"empty", "", R"([{"insert":"\n"}])"}),
    [](const auto &info) {
        // googletest accepts only letters, digits and underscores in test names, so spaces are
        // replaced. A row's name must therefore avoid other punctuation and be unique.
        std::string n = info.param.name;
        std::replace(n.begin(), n.end(), ' ', '_');
        return n;
    });

TEST(MarkdownImport, notesMarkupItKeepsAsText) {
    ImportSource notes;
    // The converted text is ignored here, as the notes are what is tested. The start and end of an
    // unknown tag count separately, an unsupported style property counts once, and the known <u>
    // adds nothing.
    markdown("<blink>x</blink> <span style=\"float: left\">y</span> <u>z</u>", &notes);
    EXPECT_EQ(notes.skipped.value(Skip::UnknownMarkup), 3); // <blink>, </blink>, float
}

// In UTC the date would already be 6 March, 04:30, so the expected day shows that no conversion
// takes place. The title has a colon inside its quotes, which must not be read as another key.
TEST(FrontMatter, readsDateTitleAndTimes) {
    const auto split = MarkdownImport::splitFrontMatter(
        "---\ndate: 2024-03-05T23:30:00-05:00\ntitle: \"Rain: all day\"\n"
        "created: 2024-03-05T08:00:00Z\n---\nBody\n",
        "f.md");
    EXPECT_EQ(split.front.day, QDate(2024, 3, 5)); // the day as written, whatever the offset
    EXPECT_EQ(split.front.title, "Rain: all day");
    // Fatal, because the next line dereferences the optional.
    ASSERT_TRUE(split.front.created);
    EXPECT_EQ(split.front.created->toUTC(), QDateTime(QDate(2024, 3, 5), QTime(8, 0), Qt::UTC));
    EXPECT_FALSE(split.front.updated);
    EXPECT_EQ(split.body, "Body\n");
}

// Three ways to have no front matter: no dashes, an opening line that is never closed, and dashes
// that do not start on the first line. The text must come back unchanged, dashes included.
TEST(FrontMatter, aTextWithoutOneIsAllBody) {
    for (const char *text : {"Body", "---\nnot closed", "\n---\na: 1\n---\n"}) {
        const auto split = MarkdownImport::splitFrontMatter(text, "f.md");
        EXPECT_EQ(split.body, text);
        EXPECT_FALSE(split.front.day);
    }
}

// Covers broken YAML, YAML that is a list instead of keys, a word where a date belongs, and 30
// February, which has the form of a date but does not exist.
TEST(FrontMatter, refusesWhatDoesNotRead) {
    for (const char *text : {"---\ndate: [2024\n---\n", "---\n- a list\n---\n",
                             "---\ndate: yesterday\n---\n", "---\ncreated: 2024-02-30\n---\n"}) {
        try {
            MarkdownImport::splitFrontMatter(text, "f.md");
            // Reached only when nothing was thrown, so text that is wrongly accepted counts as a
            // failure.
            ADD_FAILURE() << text;
        } catch (const ImportError &e) {
            EXPECT_TRUE(e.message().contains("f.md")) << e.message().toStdString();
        }
    }
}

// The "//" inside the address must not start italics, and the comment line must vanish without
// leaving an empty line. The quoted picture name is joined with its extension into "pics/cat.png"
// before the callback sees it. "one" shares a run with the line before it because that line's
// newline has no attributes.
TEST(Txt2tags, mapsRedNotebookMarkup) {
    ImportSource notes;
    const QString delta = Content::serialize(Txt2tags::toDelta(
        "= Day =\n**b** //i// __u__ --s-- see http://x.org/a//b\n- one\n  - two\n+ three\n"
        "% a comment\n[Site http://x.org] [\"\"pics/cat\"\".png]\n",
        [](const QString &address) -> std::optional<QString> { return "ref:" + address; },
        notes));
    EXPECT_EQ(
        delta,
        R"([{"insert":"Day"},{"insert":"\n","attributes":{"header":1}},{"insert":"b","attributes":{"bold":true}},{"insert":" "},{"insert":"i","attributes":{"italic":true}},{"insert":" "},{"insert":"u","attributes":{"underline":true}},{"insert":" "},{"insert":"s","attributes":{"strike":true}},{"insert":" see http://x.org/a//b\none"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"two"},{"insert":"\n","attributes":{"list":"bullet","indent":1}},{"insert":"three"},{"insert":"\n","attributes":{"list":"ordered"}},{"insert":"Site","attributes":{"link":"http://x.org"}},{"insert":" "},{"insert":{"image":"ref:pics/cat.png"}},{"insert":"\n"}])");
}

} // namespace
