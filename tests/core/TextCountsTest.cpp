#include "content/TextCounts.h"

#include <QString>

#include <gtest/gtest.h>

// Words by Unicode's word boundaries, but each Han ideograph, kana and Hangul syllable a word
// of its own; characters as a reader sees them, white space and pictures left out.
TEST(TextCounts, countsWordsAndCharactersAcrossScripts) {
    const struct {
        const char *name;
        QString text;
        qsizetype words;
        qsizetype characters;
    } cases[] = {
        {"empty", "", 0, 0},
        {"only white space", " \n\t\u3000\u2029", 0, 0},
        {"English", "Hello, world!", 2, 12},
        {"an apostrophe and a decimal stay inside their word", "Don't pay 3.50 now.", 4, 16},
        {"punctuation alone is no word", "a -- b ...", 2, 7},
        {"Japanese", "東京に行きました。", 8, 9},
        {"katakana with the prolonged sound mark", "ラーメンを食べた", 8, 8},
        {"Chinese", "我今天很高兴", 6, 6},
        {"Korean syllables, spaces between phrases", "한국어 문장입니다", 8, 8},
        {"Korean after digits", "2024년 3월", 4, 7},
        {"Japanese and English mixed", "日本語とEnglishの混在", 8, 14},
        {"English, Chinese and digits", "I love 北京 in 2024", 6, 13},
        {"a letter with a combining accent is one character", "cafe\u0301", 1, 4},
        {"an emoji with its skin tone is one character, no word", "\U0001F44D\U0001F3FD ok", 1, 3},
        {"a picture and line breaks count for nothing", "one\ntwo\uFFFC\u2029three", 3, 11},
    };
    for (const auto &c : cases) {
        const TextCounts counts = TextCounts::of(c.text);
        EXPECT_EQ(counts.words, c.words) << c.name;
        EXPECT_EQ(counts.characters, c.characters) << c.name;
    }
}
