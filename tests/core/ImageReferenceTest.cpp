/*
 * Checks how the text that names a picture, with an optional "|w=..|h=.." size behind it, is read,
 * resized, classified and written as JSON. Two tables feed plain references to parse and JSON
 * embed values to parseValueJson, and compare source, width and height at once. The later tests
 * cover locate, which finds the source without copying it where it can, and the helpers that write
 * sizes, sort sources and quote strings. No state passes between the tests.
 */
#include "content/ImageReference.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>

using ImageReference::Parsed;

namespace {
// An absent size, which is not the same as a size of 0.
constexpr std::nullopt_t none = std::nullopt;
}

TEST(ImageReference, parseStringReferences) {
    struct Case {
        QString reference;
        Parsed expected;
    };
    // "|w=" cuts the source, but sizes are read only if "|h=" follows: "b.png|w=300" loses its
    // tail and gains no width, while a lone "|h=1" stays in the source. Each number fails by
    // itself, so "w=abc|h=70" still gives 70; nan and inf count as no number, a negative one is
    // kept.
    const std::vector<Case> cases = {
        {"data:image/png;base64,AAAA", {"data:image/png;base64,AAAA", none, none}},
        {"data:image/png;base64,AAAA|w=420|h=210", {"data:image/png;base64,AAAA", 420, 210}},
        {"/home/a/b.png|w=300", {"/home/a/b.png", none, none}},
        {"x.png|w=12.5|h=7.25", {"x.png", 12.5, 7.25}},
        {"x.png|w=abc|h=70", {"x.png", none, 70}},
        {"x.png|w=40|h=", {"x.png", 40, none}},
        {"x.png|w=40|h=30|h=99", {"x.png", 40, 30}},
        {"x.png|w=|h=30", {"x.png", none, 30}},
        {"x.png|w=nan|h=inf", {"x.png", none, none}},
        {"x.png|w=1e2|h=-5", {"x.png", 100, -5}},
        {"a|w=1|b|w=2|h=3", {"a", none, 3}}, // the width runs from the first mark
        {"|w=5|h=6", {"", 5, 6}},
        {"", {"", none, none}},
        {"https://example.org/a.jpg?x=|h=1", {"https://example.org/a.jpg?x=|h=1", none, none}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ImageReference::parse(c.reference), c.expected) << c.reference.toStdString();
}

TEST(ImageReference, parseEmbedValues) {
    struct Case {
        const char *json;
        Parsed expected;
    };
    // "source" wins over "url", and a full suffix wins over the width and height fields. With
    // "s.png|w=5" the suffix is incomplete, so width 64 comes from the field, while the height
    // "48" is a string and is ignored. Unusable JSON gives an empty source instead of an
    // exception.
    const std::vector<Case> cases = {
        {R"("a.png|w=10|h=20")", {"a.png", 10, 20}},
        {R"("C:\\pics\\a \"b\".png|w=10|h=20")", {R"(C:\pics\a "b".png)", 10, 20}},
        {R"({"source":"s.png","url":"u.png"})", {"s.png", none, none}},
        {R"({"url":"u.png","width":64,"height":48})", {"u.png", 64, 48}},
        {R"({"source":"s.png|w=5|h=6","width":64,"height":48})", {"s.png", 5, 6}},
        {R"({"source":"s.png|w=5","width":64,"height":"48"})", {"s.png", 64, none}},
        {R"({"source":7,"image":"i.png"})", {"", none, none}},
        {R"(42)", {"", none, none}},
        {R"(not json)", {"", none, none}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ImageReference::parseValueJson(QString::fromUtf8(c.json)), c.expected) << c.json;
}

TEST(ImageReference, aPlainValueIsReadInPlace) {
    const QString value = R"("data:image/png;base64,QUJD|w=4|h=2")";
    // Without escapes the source points into value itself, one character past the opening quote,
    // so value must outlive located.
    const ImageReference::Located located = ImageReference::locate(value);
    EXPECT_EQ(located.source, u"data:image/png;base64,QUJD");
    EXPECT_EQ(located.source.data(), value.constData() + 1) << "a pasted picture is not copied";
    EXPECT_EQ(&located.owner(value), &value);
    EXPECT_EQ(located.width, 4);

    // The escaped quote means the text has to be decoded first; owner then names the string inside
    // the Located instead of the input.
    const QString escaped = R"({"url":"a\"b.png","width":3})";
    const ImageReference::Located decoded = ImageReference::locate(escaped);
    EXPECT_EQ(decoded.source, u"a\"b.png");
    EXPECT_EQ(&decoded.owner(escaped), &decoded.unescaped);
    EXPECT_EQ(decoded.width, 3);
}

TEST(ImageReference, newSizeCutsFractionsAndReplacesAnOldSuffix) {
    EXPECT_EQ(ImageReference::withSize(u"data:image/png;base64,AA", 420, 210),
              "data:image/png;base64,AA|w=420|h=210");
    // 350 / 1.5 is 233.33 and is written as 233. The old suffix is dropped first, so sizes do not
    // pile up.
    EXPECT_EQ(ImageReference::withSize(u"a.png|w=1|h=2", 350, 350 / 1.5), "a.png|w=350|h=233");
    EXPECT_EQ(ImageReference::withSize(u"a.png", 99.99, 0.5), "a.png|w=99|h=0");
}

TEST(ImageReference, sourceKindsAndDataPayload) {
    using K = ImageReference::SourceKind;
    EXPECT_EQ(ImageReference::kindOf(u"data:image/jpeg;base64,AA"), K::DataUri);
    // The data: scheme is not enough, the type must be an image; whatever matches no other kind
    // falls back to File.
    EXPECT_EQ(ImageReference::kindOf(u"data:text/plain,AA"), K::File);
    EXPECT_EQ(ImageReference::kindOf(u"https://a.org/x.png"), K::Network);
    EXPECT_EQ(ImageReference::kindOf(u"http://a.org/x.png"), K::Network);
    EXPECT_EQ(ImageReference::kindOf(u"ftp://a.org/x.png"), K::File);
    EXPECT_EQ(ImageReference::kindOf(u"/tmp/x.png"), K::File);

    // The payload runs from the first comma to the next one or the end. Nothing after the comma is
    // an empty payload, no comma is no payload.
    EXPECT_EQ(ImageReference::dataUriPayload(u"data:image/png;base64,QUJD"), u"QUJD");
    EXPECT_EQ(ImageReference::dataUriPayload(u"data:image/png;base64,QUJD,rest"), u"QUJD");
    EXPECT_EQ(ImageReference::dataUriPayload(u"data:image/png;base64,"), u"");
    EXPECT_FALSE(ImageReference::dataUriPayload(u"data:image/png;base64").has_value());
}

TEST(ImageReference, jsonStringRoundTripsThroughAParser) {
    for (const QString &text :
         {QString("data:image/png;base64,AAAA|w=1|h=2"), QString(R"(C:\a "b".png)"),
          QString::fromUtf8("/home/사진/今日\t.png"), QString("line\nbreak\x01")}) {
        // A separate JSON parser reads the text back, so a mistake in the quoting cannot cancel
        // itself out.
        const QString json = ImageReference::toJsonString(text);
        const auto parsed = nlohmann::json::parse(json.toStdString());
        EXPECT_EQ(QString::fromStdString(parsed.get<std::string>()), text) << json.toStdString();
    }
    EXPECT_EQ(ImageReference::toJsonString("plain"), "\"plain\"");
    // Letters outside ASCII are written as they are; the backslash is doubled.
    EXPECT_EQ(ImageReference::toJsonString(QString::fromUtf8("사진\\")),
              QString::fromUtf8("\"사진\\\\\""));
}
