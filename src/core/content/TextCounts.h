#pragma once

#include <QStringView>

// Words and characters of a text as a word processor counts them. Words are found with
// Unicode's word boundaries; Chinese, Japanese and Korean are written without spaces between
// words (or, in Korean, with spaces between phrases), so each Han ideograph, kana and Hangul
// syllable counts as a word of its own. Characters are what a reader sees as one (a letter with
// its accents, an emoji with its skin tone), white space and embedded pictures not counted.
struct TextCounts {
    qsizetype words = 0;
    qsizetype characters = 0;

    static TextCounts of(QStringView text);

    friend bool operator==(const TextCounts &, const TextCounts &) = default;
};
