#include "content/TextCounts.h"

#include <QChar>
#include <QTextBoundaryFinder>

namespace {

// A Han ideograph, a kana or a Hangul syllable (or jamo): counted one by one. The prolonged
// sound mark and the iteration marks belong to no script of their own but are written inside
// kana and kanji words as letters.
bool countsAlone(char32_t c) {
    switch (QChar::script(c)) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Hangul:
    case QChar::Script_Bopomofo:
        return QChar::isLetter(c);
    default:
        return c == 0x30FC || c == 0xFF70 || c == 0x3005 || c == 0x309D || c == 0x309E ||
               c == 0x30FD || c == 0x30FE;
    }
}

char32_t codePointAt(QStringView text, qsizetype i) {
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(c, text[i + 1]);
    return c.unicode();
}

bool isBlank(char32_t c) {
    return QChar::isSpace(c) || c == QChar::ObjectReplacementCharacter ||
           QChar::category(c) == QChar::Other_Control || QChar::category(c) == QChar::Other_Format;
}

} // namespace

TextCounts TextCounts::of(QStringView text) {
    TextCounts counts;
    if (text.isEmpty())
        return counts;

    // Characters, and the words that are one character each.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text.data(), int(text.size()));
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = graphemes.toNextBoundary();
        if (end < 0)
            end = text.size();
        const char32_t first = codePointAt(text, start);
        if (!isBlank(first)) {
            ++counts.characters;
            if (countsAlone(first))
                ++counts.words;
        }
        start = end;
    }

    // The other words: a stretch between word boundaries that holds a letter or a digit of a
    // script written with spaces.
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, text.data(), int(text.size()));
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = words.toNextBoundary();
        if (end < 0)
            end = text.size();
        for (qsizetype i = start; i < end; ++i) {
            const char32_t c = codePointAt(text, i);
            if (c > 0xFFFF)
                ++i;
            if (QChar::isLetterOrNumber(c) && !countsAlone(c)) {
                ++counts.words;
                break;
            }
        }
        start = end;
    }
    return counts;
}
