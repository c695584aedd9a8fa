#include "crypto/RowTag.h"

#include <gtest/gtest.h>

namespace {

SecureBytes countingKey() {
    QByteArray bytes(32, Qt::Uninitialized);
    for (int i = 0; i < 32; ++i)
        bytes[i] = char(i);
    return SecureBytes(bytes);
}

const RowTag::Fields kRow{7, "2024-03-05T00:00:00.000", "2024-03-05T01:00:00.000", "T", "C"};

} // namespace

// Values computed apart from this code (HKDF and HMAC of Python's standard library over the
// documented encoding): a file written by this build must be checkable by any later one.
TEST(RowTagTest, knownAnswer_keyAndTagFollowTheDocumentedEncoding) {
    const SecureBytes tagKey = RowTag::deriveKey(countingKey());
    EXPECT_EQ(tagKey.toByteArray().toHex(),
              "dac6aa4eaaf7b4471b52b10b5c72469e472f08c084fc5194edbed95a3d9938b8");
    RowTag tag(tagKey);
    EXPECT_EQ(tag.compute(kRow).toHex(),
              "064dabe288d2f3062d69404fe6417ea6f1dd216a4a89f545d964cb2fbdfa7dab");
    // The context is reused from row to row: a second tag must not depend on the first.
    EXPECT_EQ(tag.compute(kRow), tag.compute(kRow));
}

// Every covered field changes the tag, and so does moving bytes from one field to the next,
// which an encoding without lengths would not notice.
TEST(RowTagTest, anyChangeToACoveredFieldFailsTheTag) {
    RowTag tag(RowTag::deriveKey(countingKey()));
    const RowTag::Fields base{7, "2024-03-05T00:00:00.000", "2024-03-05T01:00:00.000", "ab", "c"};
    const QByteArray good = tag.compute(base);
    ASSERT_TRUE(tag.matches(base, good));

    const struct {
        const char *what;
        RowTag::Fields row;
    } changed[] = {
        {"id", {8, base.date, base.createdAt, base.title, base.content}},
        {"date", {7, "2024-03-06T00:00:00.000", base.createdAt, base.title, base.content}},
        {"created_at", {7, base.date, "2099-03-05T01:00:00.000", base.title, base.content}},
        {"title", {7, base.date, base.createdAt, "aB", base.content}},
        {"content", {7, base.date, base.createdAt, base.title, "d"}},
        {"a byte moved from title to content", {7, base.date, base.createdAt, "a", "bc"}},
        {"a byte moved from date to created_at",
         {7, "2024-03-05T00:00:00.00", "02024-03-05T01:00:00.000", base.title, base.content}},
    };
    for (const auto &c : changed)
        EXPECT_FALSE(tag.matches(c.row, good)) << c.what;

    QByteArray flipped = good;
    flipped[5] = char(flipped[5] ^ 0x01);
    EXPECT_FALSE(tag.matches(base, flipped));
    EXPECT_FALSE(tag.matches(base, good.first(31)));
    EXPECT_FALSE(tag.matches(base, {}));

    // Another master key gives another tag key.
    QByteArray other = countingKey().toByteArray();
    other[0] = 'x';
    RowTag otherTag(RowTag::deriveKey(SecureBytes(other)));
    EXPECT_FALSE(otherTag.matches(base, good));
}
