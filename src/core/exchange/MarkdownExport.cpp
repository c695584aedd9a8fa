/*
 * Writes a diary entry as a Markdown file with YAML front matter and gathers the pictures that go
 * beside it. body cuts the entry's document into lines, whose block format comes from the newline
 * that ends them, and hands them in order to a BodyWriter. That renders a line's text through
 * renderInline, which nests the formatting and falls back to HTML tags where Markdown marks would
 * not read back. Embedded pictures collect in a Pictures object during the cutting. The text is
 * complete only after finish, because a code block is held until its last line is known. entryFile
 * joins front matter and body.
 */
#include "exchange/MarkdownExport.h"

#include "content/ImageReference.h"
#include "exchange/ExportPictures.h"
#include "models/DiaryEntry.h"

#include <QCryptographicHash>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

namespace MarkdownExport {

namespace {

using Json = Content::Json;

// Decides whether a format counts as set: null, false, 0 and the empty string are off, everything
// else is on. Even the string "false" is on.
bool isOn(const Json &value) {
    if (value.is_null())
        return false;
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_number())
        return value.get<double>() != 0;
    if (value.is_string())
        return !value.get<std::string>().empty();
    return true;
}

// A key holding null counts as absent. The pointer leads into the attributes passed in, so it must
// not be kept beyond them.
const Json *attribute(const Json &attributes, const char *key) {
    if (!attributes.is_object())
        return nullptr;
    const auto it = attributes.find(key);
    if (it == attributes.end() || it->is_null())
        return nullptr;
    return &*it;
}

bool flag(const Json &attributes, const char *key) {
    const Json *value = attribute(attributes, key);
    return value && isOn(*value);
}

QString stringOf(const Json &attributes, const char *key) {
    const Json *value = attribute(attributes, key);
    if (!value || !value->is_string())
        return {};
    return QString::fromStdString(value->get<std::string>());
}

// Takes a number or a string of digits, so 2 and "2" both give 2; a fraction is cut off. Anything
// else gives 0, which callers read as no header or no indent.
int numberOf(const Json &attributes, const char *key) {
    const Json *value = attribute(attributes, key);
    if (!value)
        return 0;
    if (value->is_number())
        return int(value->get<double>());
    if (value->is_string())
        return QString::fromStdString(value->get<std::string>()).toInt();
    return 0;
}

// ---- Characters ------------------------------------------------------------------------------

bool isSpace(QChar c) {
    // Beyond tabs and line ends this takes in the whole Unicode category of space separators, such
    // as the no-break space, because a Markdown reader also uses those to judge where emphasis may
    // open or close.
    return c == u' ' || c == u'\t' || c.category() == QChar::Separator_Space || c == u'\r' ||
           c == u'\n' || c == u'\f';
}

bool isAsciiPunctuation(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x21 && u <= 0x2F) || (u >= 0x3A && u <= 0x40) || (u >= 0x5B && u <= 0x60) ||
           (u >= 0x7B && u <= 0x7E);
}

bool isAddressChar(QChar c) {
    return (c.unicode() < 128 && c.isLetterOrNumber()) || c == u'.' || c == u'_' || c == u'-' ||
           c == u'+';
}

// "&name;", "&#123;" or "&#x1F;" from `i` on.
bool startsEntity(const QString &text, qsizetype i) {
    // At least one letter or digit and the closing semicolon are required, so "AT&T" and "&;" do
    // not count. The name is not looked up: "&foo;" counts too, which costs no more than an extra
    // backslash.
    qsizetype j = i + 1;
    if (j < text.size() && text[j] == u'#') {
        ++j;
        const bool hex = j < text.size() && (text[j] == u'x' || text[j] == u'X');
        if (hex)
            ++j;
        const qsizetype digits = j;
        // The character is checked to be ASCII first, because isxdigit is defined only for values
        // that fit an unsigned char.
        while (j < text.size() && text[j].unicode() < 128 &&
               (hex ? std::isxdigit(text[j].unicode()) != 0 : text[j].isDigit()))
            ++j;
        return j > digits && j < text.size() && text[j] == u';';
    }
    const qsizetype name = j;
    while (j < text.size() && text[j].unicode() < 128 && text[j].isLetterOrNumber())
        ++j;
    return j > name && j < text.size() && text[j] == u';';
}

// The view is cut off at the end of the text, and a shorter piece compares as unequal, so callers
// need not check the remaining length.
bool matchesAt(const QString &text, qsizetype i, QLatin1StringView what) {
    return QStringView(text).mid(i, what.size()).compare(what, Qt::CaseInsensitive) == 0;
}

// Text escaped so that a reader takes every character as itself. `blockStart`: the text opens
// its block, where a few more characters start markup.
void appendEscaped(QString &out, const QString &text, bool blockStart) {
    // The place of the dot or bracket after a number that opens the block. "1. May" would read as
    // a list item and becomes "1\. May". The backslash goes before the dot, since one before a
    // digit would be shown as itself.
    qsizetype escapeDigitMark = -1;
    if (blockStart) {
        qsizetype d = 0;
        while (d < text.size() && d < 10 && text[d].unicode() < 128 && text[d].isDigit())
            ++d;
        if (d > 0 && d < text.size() && (text[d] == u'.' || text[d] == u')'))
            escapeDigitMark = d;
    }
    // The characters fall into groups: some start markup anywhere, some only as the first
    // character of a block, and the rest only in a certain surrounding. Escaping only where it is
    // needed keeps the exported text easy to read.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        bool escape = false;
        switch (c.unicode()) {
        case u'\\':
        case u'`':
        case u'*':
        case u'_':
        case u'[':
        case u']':
        case u'<':
        case u'~':
            escape = true;
            break;
        case u'#':
        case u'>':
        case u'+':
        case u'-':
        case u'=':
        case u'|':
            escape = blockStart && i == 0;
            break;
        case u'&':
            escape = startsEntity(text, i);
            break;
        // Many readers turn bare addresses into links by themselves. The backslash before "://",
        // after "www" and before "@" breaks that pattern, so the text stays plain text.
        case u':':
            escape = matchesAt(text, i, QLatin1StringView("://"));
            break;
        case u'.':
            // "www" must begin a word to start a link, so a letter or digit before it, as in
            // "awww.", makes the escape needless.
            escape = i >= 3 && matchesAt(text, i - 3, QLatin1StringView("www")) &&
                     (i == 3 || !text[i - 4].isLetterOrNumber());
            break;
        case u'@':
            escape = i > 0 && i + 1 < text.size() && isAddressChar(text[i - 1]) &&
                     isAddressChar(text[i + 1]);
            break;
        // A raw carriage return would be read as the end of the line, so it is written as a
        // character reference.
        case u'\r':
            out += QLatin1StringView("&#13;");
            continue;
        default:
            break;
        }
        if (i == escapeDigitMark)
            escape = true;
        if (escape)
            out += u'\\';
        out += c;
    }
}

// A space or tab at either end of a block's text would be taken away by a reader.
QString keepEdgeSpaces(QString text) {
    const auto entity = [](QChar c) {
        return c == u'\t' ? QStringLiteral("&#9;") : QStringLiteral("&#32;");
    };
    // One character at each end is enough: with two leading spaces the first becomes a reference,
    // and the second is then no longer at the edge. A text of one space is replaced just once, as
    // it begins with "&" by the time the front is tested.
    if (!text.isEmpty() && (text.back() == u' ' || text.back() == u'\t')) {
        const QChar c = text.back();
        text.chop(1);
        text += entity(c);
    }
    if (!text.isEmpty() && (text.front() == u' ' || text.front() == u'\t'))
        text.replace(0, 1, entity(text.front()));
    return text;
}

// Writes an address for the round brackets of a link or picture. One that is empty or holds
// spaces, brackets or control characters goes between angle brackets: "a (1).png" would otherwise
// end at the wrong place or not read at all.
QString destination(const QString &url) {
    bool plain = !url.isEmpty();
    for (const QChar c : url) {
        if (c == u' ' || c == u'(' || c == u')' || c == u'<' || c == u'>' || c.unicode() < 0x20 ||
            c == u'\x7f') {
            plain = false;
            break;
        }
    }
    QString out;
    if (!plain)
        out += u'<';
    for (qsizetype i = 0; i < url.size(); ++i) {
        const QChar c = url[i];
        // A line end is not allowed even between angle brackets, so it is percent-encoded.
        if (c == u'\n' || c == u'\r') {
            out += c == u'\n' ? QStringLiteral("%0A") : QStringLiteral("%0D");
            continue;
        }
        if (c == u'\\' || c == u'<' || c == u'>' || (c == u'&' && startsEntity(url, i)))
            out += u'\\';
        out += c;
    }
    if (!plain)
        out += u'>';
    return out;
}

// ---- Inline formatting ----------------------------------------------------------------------

struct Piece {
    QString text;       // a text run without line breaks
    bool embed = false; // then `rendered` is the picture's Markdown (or empty: not written)
    QString rendered;
    Json attributes;
};

// The order is the nesting, outermost first, and wrappersOf lists a piece's formats in the same
// order. Code comes last because marks inside a code span would be shown as text.
enum class Wrap { Link, Style, Underline, Script, Strike, Bold, Italic, Code };

struct Wrapper {
    Wrap kind;
    QString key; // what tells two wrappers of a kind apart (the link, the styles, the script)
    // Comparing the key too keeps neighbouring links to different addresses apart, and likewise
    // two colours or sizes; renderInline joins only wrappers that are equal.
    bool operator==(const Wrapper &) const = default;
};

// Moves the alpha from the front to the end, where CSS has it: #80FF0000 becomes #FF000080. An
// opaque colour drops it, and any other notation gives an empty string and so no style.
QString cssColour(const QString &value) {
    static const QRegularExpression argb(QStringLiteral("^#([0-9A-Fa-f]{2})([0-9A-Fa-f]{6})$"));
    const auto m = argb.match(value);
    if (!m.hasMatch())
        return {};
    const QString alpha = m.captured(1).toUpper();
    return u'#' + m.captured(2).toUpper() + (alpha == QLatin1StringView("FF") ? QString() : alpha);
}

// The parts are added in a fixed order, so two pieces with the same formats get the same string
// and share one span. The em sizes are those that sizeToken in InlineHtml.cpp turns back into
// names.
QString styleOf(const Json &attributes) {
    QStringList parts;
    const QString font = stringOf(attributes, "font");
    // The name goes into a quoted style attribute as it is. Quotes, colons and semicolons would
    // end the value or start another property, so a font with such characters is left out.
    static const QRegularExpression fontName(QStringLiteral("^[A-Za-z0-9 -]+$"));
    if (fontName.match(font).hasMatch())
        parts << QStringLiteral("font-family:") + font;
    const QString size = stringOf(attributes, "size");
    if (size == QLatin1StringView("small"))
        parts << QStringLiteral("font-size:0.75em");
    else if (size == QLatin1StringView("large"))
        parts << QStringLiteral("font-size:1.5em");
    else if (size == QLatin1StringView("huge"))
        parts << QStringLiteral("font-size:2.5em");
    if (const QString c = cssColour(stringOf(attributes, "color")); !c.isEmpty())
        parts << QStringLiteral("color:") + c;
    if (const QString c = cssColour(stringOf(attributes, "background")); !c.isEmpty())
        parts << QStringLiteral("background-color:") + c;
    return parts.join(u';');
}

// The list must have the same order for all pieces. renderInline keeps open only what two
// neighbours share from the start of their lists, so a different order would close and reopen
// spans for nothing.
QList<Wrapper> wrappersOf(const Piece &piece) {
    QList<Wrapper> out;
    const Json &a = piece.attributes;
    if (const Json *link = attribute(a, "link"); link && link->is_string())
        out.append({Wrap::Link, QString::fromStdString(link->get<std::string>())});
    if (const QString style = styleOf(a); !style.isEmpty())
        out.append({Wrap::Style, style});
    if (flag(a, "underline"))
        out.append({Wrap::Underline, {}});
    if (const QString script = stringOf(a, "script");
        script == QLatin1StringView("sub") || script == QLatin1StringView("super"))
        out.append({Wrap::Script, script});
    if (flag(a, "strike"))
        out.append({Wrap::Strike, {}});
    if (flag(a, "bold"))
        out.append({Wrap::Bold, {}});
    if (flag(a, "italic"))
        out.append({Wrap::Italic, {}});
    // A picture's Markdown inside a code span would show as text, so a picture takes no code
    // format.
    if (flag(a, "code") && !piece.embed)
        out.append({Wrap::Code, {}});
    return out;
}

bool isEmphasis(Wrap kind) {
    return kind == Wrap::Strike || kind == Wrap::Bold || kind == Wrap::Italic;
}

// Bold, italic and strike do not take in the spaces at a run's edges: "**word** " reads back
// as written, "**word **" does not read as bold at all.
QList<Piece> splitEdgeSpaces(const QList<Piece> &pieces) {
    QList<Piece> out;
    for (const Piece &piece : pieces) {
        const Json &a = piece.attributes;
        if (piece.embed || !(flag(a, "bold") || flag(a, "italic") || flag(a, "strike"))) {
            out.append(piece);
            continue;
        }
        // " word " in bold becomes three pieces, of which only "word" stays bold. In a run of
        // spaces alone begin reaches the end, so it comes out as one piece without emphasis.
        qsizetype begin = 0;
        qsizetype end = piece.text.size();
        while (begin < end && isSpace(piece.text[begin]))
            ++begin;
        while (end > begin && isSpace(piece.text[end - 1]))
            --end;
        // Only the three emphasis formats go. A link, underline or colour still covers the spaces,
        // so its span runs on unbroken across the pieces.
        Json plain = a;
        plain.erase("bold");
        plain.erase("italic");
        plain.erase("strike");
        if (begin > 0)
            out.append({piece.text.left(begin), false, {}, plain});
        if (end > begin)
            out.append({piece.text.mid(begin, end - begin), false, {}, a});
        if (end < piece.text.size() && end > 0)
            out.append({piece.text.mid(end), false, {}, plain});
    }
    return out;
}

// One span of output between an opening and its closing mark.
struct Segment {
    Wrapper wrapper;
    int begin; // piece indices: [begin, end)
    int end;
    // Set by chooseForms and used only for bold, italic and strike, the kinds that have both a
    // Markdown and an HTML form.
    bool html = false;
};

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c.isMark();
}

// A character a delimiter may stand next to on its outer side: a space or punctuation.
bool isBoundary(QChar c) {
    // A symbol outside ASCII, such as a currency sign, is no boundary. Emphasis next to it takes
    // the HTML form, which does not depend on its neighbours.
    if (isSpace(c) || isAsciiPunctuation(c))
        return true;
    switch (c.category()) {
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
        return true;
    default:
        return false;
    }
}

bool isAsterisk(Wrap kind) {
    return kind == Wrap::Bold || kind == Wrap::Italic;
}

// Whether a span's delimiters would read back as this very span; else it takes the HTML form.
// A delimiter run reads unambiguously when it can only open (a letter inside, a space or
// punctuation outside) or only close: the letter inside must be the text's own, not the mark
// of another span, and no other run of asterisks may touch it. Bold and italic over the very
// same text share one run ("***").
void chooseForms(QList<Segment> &segments, const QList<Piece> &pieces) {
    // Segments are numbered in the order they open. Of two that start or end at the same piece,
    // the one with the higher index is therefore the inner one, and the tests on o and k rely on
    // that.
    for (int k = 0; k < segments.size(); ++k) {
        Segment &s = segments[k];
        if (!isEmphasis(s.wrapper.kind))
            continue;
        // The bold or italic segment over exactly the same pieces, if there is one. It is left out
        // of the tests below because the two may share a run of three asterisks.
        int partner = -1;
        for (int o = 0; o < segments.size(); ++o) {
            if (o != k && isAsterisk(s.wrapper.kind) && isAsterisk(segments[o].wrapper.kind) &&
                segments[o].wrapper.kind != s.wrapper.kind && segments[o].begin == s.begin &&
                segments[o].end == s.end)
                partner = o;
        }
        bool ok = true;
        bool markBefore = false;
        bool markAfter = false;
        for (int o = 0; o < segments.size() && ok; ++o) {
            if (o == k || o == partner)
                continue;
            const Segment &t = segments[o];
            const bool sameRun = isAsterisk(s.wrapper.kind) == isAsterisk(t.wrapper.kind) &&
                                 isEmphasis(t.wrapper.kind);
            // An inner span that starts or ends together with this one puts its mark between ours
            // and the letter. Bold over a code span is such a case, so it is written with the HTML
            // tag.
            if (t.begin == s.begin && o > k)
                ok = false; // its mark would be inside, next to ours
            if (t.end == s.end && o > k)
                ok = false;
            // Another mark stands directly before ours, either of an outer span opening here or of
            // one that just closed. Two asterisk marks side by side would merge into one run, so
            // that is refused; a different mark is a boundary of its own, and the text before it
            // need not be looked at.
            if ((t.begin == s.begin && o < k) || t.end == s.begin) {
                markBefore = true;
                ok = ok && !sameRun;
            }
            if ((t.end == s.end && o < k) || t.begin == s.end) {
                markAfter = true;
                ok = ok && !sameRun;
            }
        }
        const Piece &first = pieces[s.begin];
        const Piece &last = pieces[s.end - 1];
        // The span must begin and end with a letter or digit. Bold over "(word)" therefore takes
        // the HTML form.
        ok = ok && !first.embed && !last.embed && !first.text.isEmpty() && !last.text.isEmpty() &&
             isWordChar(first.text.front()) && isWordChar(last.text.back());
        // With no mark between, the neighbouring text decides. Bold in the middle of a word has a
        // letter before it and goes to HTML, while one after a space or a picture can keep its
        // asterisks.
        if (ok && !markBefore && s.begin > 0) {
            const Piece &p = pieces[s.begin - 1];
            ok = p.embed || p.text.isEmpty() || isBoundary(p.text.back());
        }
        if (ok && !markAfter && s.end < pieces.size()) {
            const Piece &p = pieces[s.end];
            ok = p.embed || p.text.isEmpty() || isBoundary(p.text.front());
        }
        s.html = !ok;
        // Both halves of a shared run must have the same form, as half of it cannot be replaced by
        // a tag. The pair is settled when its second segment is reached, since only then have both
        // been tested; if either needs HTML, both take it.
        if (partner >= 0 && partner < k)
            s.html = segments[partner].html = s.html || segments[partner].html;
    }
}

QString openMark(const Segment &s) {
    switch (s.wrapper.kind) {
    case Wrap::Link:
        return QStringLiteral("[");
    case Wrap::Style:
        return QStringLiteral("<span style=\"") + s.wrapper.key + QStringLiteral("\">");
    case Wrap::Underline:
        return QStringLiteral("<u>");
    case Wrap::Script:
        return s.wrapper.key == QLatin1StringView("sub") ? QStringLiteral("<sub>")
                                                         : QStringLiteral("<sup>");
    case Wrap::Strike:
        return s.html ? QStringLiteral("<del>") : QStringLiteral("~~");
    case Wrap::Bold:
        return s.html ? QStringLiteral("<strong>") : QStringLiteral("**");
    case Wrap::Italic:
        return s.html ? QStringLiteral("<em>") : QStringLiteral("*");
    case Wrap::Code:
        // A code span's fence depends on the whole code, so renderInline writes it through
        // codeSpan and asks for no mark here.
        return {};
    }
    return {};
}

QString closeMark(const Segment &s) {
    switch (s.wrapper.kind) {
    case Wrap::Link:
        // Markdown puts the address after the link's text, so it is written with the closing mark
        // and the opening one is just a bracket.
        return QStringLiteral("](") + destination(s.wrapper.key) + u')';
    case Wrap::Style:
        return QStringLiteral("</span>");
    case Wrap::Underline:
        return QStringLiteral("</u>");
    case Wrap::Script:
        return s.wrapper.key == QLatin1StringView("sub") ? QStringLiteral("</sub>")
                                                         : QStringLiteral("</sup>");
    case Wrap::Strike:
        return s.html ? QStringLiteral("</del>") : QStringLiteral("~~");
    case Wrap::Bold:
        return s.html ? QStringLiteral("</strong>") : QStringLiteral("**");
    case Wrap::Italic:
        return s.html ? QStringLiteral("</em>") : QStringLiteral("*");
    case Wrap::Code:
        return {};
    }
    return {};
}

// The fence is one backtick longer than the longest run in the code, so nothing inside can close
// it: code with two backticks in a row gets a fence of three.
QString codeSpan(const QString &code) {
    int longest = 0;
    int run = 0;
    for (const QChar c : code) {
        run = c == u'`' ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    const QString fence(longest + 1, u'`');
    const bool allSpaces = std::all_of(code.begin(), code.end(), [](QChar c) { return c == u' '; });
    // A backtick at either edge would join the fence, so a space is set between. Code that has a
    // space at both ends needs the padding as well, because a reader takes one space off each
    // side. It does not do so when the code is all spaces.
    const bool pad = !code.isEmpty() && !allSpaces &&
                     (code.front() == u'`' || code.back() == u'`' ||
                      (code.front() == u' ' && code.back() == u' '));
    const QString padding = pad ? QStringLiteral(" ") : QString();
    return fence + padding + code + padding + fence;
}

// The Markdown of one block's inline content.
QString renderInline(const QList<Piece> &input) {
    // Works in three passes: the first finds which formats span which pieces, the second chooses
    // Markdown or HTML for them, and the third writes the text. The choice needs the neighbours on
    // both sides, so nothing can be written before all spans are known.
    const QList<Piece> pieces = splitEdgeSpaces(input);
    QList<QList<Wrapper>> wrappers;
    wrappers.reserve(pieces.size());
    for (const Piece &p : pieces)
        wrappers.append(wrappersOf(p));

    // The nesting: from piece to piece, the wrappers both share stay open; the rest close
    // (innermost first) and open again.
    QList<Segment> segments;
    QList<int> open; // indices into segments, outermost first
    for (int i = 0; i <= pieces.size(); ++i) {
        // The extra turn after the last piece has no wrappers and so closes all that is still
        // open. With "a" in bold and "b" in bold and italic, bold covers pieces 0 to 2 and italic
        // 1 to 2, the end not included.
        const QList<Wrapper> now = i < pieces.size() ? wrappers[i] : QList<Wrapper>();
        int shared = 0;
        // Only a common beginning of the two lists can stay open. Once an outer wrapper differs,
        // those inside it have to close too, even if the next piece has them again, because spans
        // may not cross.
        while (shared < open.size() && shared < now.size() &&
               segments[open[shared]].wrapper == now[shared])
            ++shared;
        while (open.size() > shared) {
            segments[open.back()].end = i;
            open.removeLast();
        }
        for (int k = shared; k < now.size(); ++k) {
            open.append(int(segments.size()));
            // The end stays -1 until the segment is closed in a later turn.
            segments.append({now[k], i, -1});
        }
    }
    chooseForms(segments, pieces);

    // One place more than there are pieces, for the spans that close after the last one.
    QList<QList<int>> opens(pieces.size() + 1);
    QList<QList<int>> closes(pieces.size() + 1);
    for (int k = 0; k < segments.size(); ++k) {
        opens[segments[k].begin].append(k);
        closes[segments[k].end].prepend(k); // innermost first
    }

    QString out;
    // Collects the text of a code span across its pieces without escaping it, because codeSpan has
    // to see all of it to choose the fence.
    QString code;
    bool inCode = false;
    for (int i = 0; i <= pieces.size(); ++i) {
        // Closing marks come before the opening ones at the same place, so a span that ends here
        // does not enclose the one that begins.
        for (const int k : closes[i]) {
            if (segments[k].wrapper.kind == Wrap::Code) {
                out += codeSpan(code);
                code.clear();
                inCode = false;
            } else {
                out += closeMark(segments[k]);
            }
        }
        if (i == pieces.size())
            break;
        for (const int k : opens[i]) {
            if (segments[k].wrapper.kind == Wrap::Code)
                inCode = true;
            else
                out += openMark(segments[k]);
        }
        // Text opens the block only while nothing has been written yet. After a mark or a picture
        // a "#" or "-" is no longer the first character, so it needs no escape.
        const Piece &p = pieces[i];
        if (p.embed)
            out += p.rendered;
        else if (inCode)
            code += p.text;
        else
            appendEscaped(out, p.text, out.isEmpty());
    }
    // This has to come last, on the finished line: only then is it known which character stands at
    // the edge.
    return keepEdgeSpaces(out);
}

// ---- Pictures --------------------------------------------------------------------------------

class Pictures {
public:
    // The Markdown of an image embed's value; empty when it is not written.
    QString render(const Json &value) {
        // A picture held in the entry as a data URI becomes a file in "assets/" and a link to it;
        // any other source is linked as it stands. An empty result, for a picture that does not
        // decode or has no address, makes splitLines drop the piece.
        const auto parsed = ImageReference::parseValueJson(QString::fromStdString(value.dump()));
        QString src;
        if (ImageReference::kindOf(parsed.source) == ImageReference::SourceKind::DataUri) {
            auto picture = ExportPictures::decode(parsed.source);
            if (!picture)
                return {};
            src = QStringLiteral("assets/") + picture->fileName;
            // The same file name is listed once, however many times the entry shows the picture;
            // the links all lead to that one file.
            if (!_names.contains(picture->fileName)) {
                _names.insert(picture->fileName);
                _list.append({picture->fileName, std::move(picture->bytes)});
            }
        } else {
            src = parsed.source;
        }
        if (src.isEmpty())
            return {};
        // Markdown's own picture form has no place for a size, so a picture with both measures is
        // written as an HTML tag. Fractions are cut off: 300.7 becomes 300.
        if (parsed.width && parsed.height) {
            QString escaped = src.toHtmlEscaped();
            return QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\">")
                .arg(escaped)
                .arg(qint64(std::floor(*parsed.width)))
                .arg(qint64(std::floor(*parsed.height)));
        }
        return QStringLiteral("![](") + destination(src) + u')';
    }

    // Moves the list out, so it is called once, after all lines have been split.
    QList<Picture> take() { return std::move(_list); }

private:
    QSet<QString> _names;
    QList<Picture> _list;
};

// ---- Blocks ----------------------------------------------------------------------------------

enum class Kind { Paragraph, Heading, List, Code };

// The analyser reports the implicit members this struct gets from its json field, that is
// nlohmann's code, not ours.
// NOLINTNEXTLINE(bugprone-exception-escape)
struct Line {
    QList<Piece> pieces;
    Json attributes;
};

// A line's block format sits on the newline that ends it, not on its text: "Title" followed by a
// newline with header 1 is a heading. One run may hold several newlines, and all of the lines it
// ends get its attributes.
QList<Line> splitLines(const Content::Delta &delta, Pictures &pictures) {
    QList<Line> lines;
    Line current;
    for (const Content::DeltaOp &op : delta) {
        if (op.isEmbed()) {
            Piece p{{}, true, {}, op.attributes};
            // Other kinds of embeds have no Markdown here; their rendering stays empty and they
            // are dropped.
            if (op.embedKind == QLatin1StringView("image"))
                p.rendered = pictures.render(op.embedValue);
            if (!p.rendered.isEmpty())
                current.pieces.append(std::move(p));
            continue;
        }
        qsizetype from = 0;
        while (from <= op.text.size()) {
            const qsizetype nl = op.text.indexOf(u'\n', from);
            const qsizetype to = nl < 0 ? op.text.size() : nl;
            // Two newlines in a row give a line without pieces. It is kept in the list, since in a
            // code block an empty line counts.
            if (to > from)
                current.pieces.append({op.text.mid(from, to - from), false, {}, op.attributes});
            if (nl < 0)
                break;
            current.attributes = op.attributes;
            lines.append(std::move(current));
            current = Line();
            from = nl + 1;
        }
    }
    // Text after the last newline still becomes a line, a plain one without attributes.
    if (!current.pieces.isEmpty())
        lines.append(std::move(current));
    return lines;
}

// The language written after the opening fence. A code block marked with true instead of a name
// has none, and a name with spaces or backticks is left out because it would disturb the fence
// line.
QString codeInfo(const Json &attributes) {
    static const QRegularExpression info(QStringLiteral("^[A-Za-z0-9+#_.-]+$"));
    const QString value = stringOf(attributes, "code-block");
    return info.match(value).hasMatch() ? value : QString();
}

// One open level of a list. contentColumn is the column where its current item's text begins, and
// items nested below must be indented to exactly there to be read as its children.
struct ListLevel {
    int indent;
    bool ordered;
    int number;
    int contentColumn;
};

// Builds the body from lines given in document order; finish comes after the last one. It
// remembers the previous block, the open list levels and a code block still being gathered,
// because how a line is written depends on what stands before it.
class BodyWriter {
public:
    void line(const Line &line) {
        const Json &a = line.attributes;
        const bool quoted = flag(a, "blockquote");
        // Code is taken as it is, without escapes or inline formats, and a picture on such a line
        // is left out.
        if (flag(a, "code-block")) {
            QString text;
            for (const Piece &p : line.pieces) {
                if (!p.embed)
                    text += p.text;
            }
            code(quoted, codeInfo(a), text);
            return;
        }
        const QString content = renderInline(line.pieces);
        const QString list = stringOf(a, "list");
        const bool isList = list == QLatin1StringView("bullet") ||
                            list == QLatin1StringView("ordered") ||
                            list == QLatin1StringView("checked") ||
                            list == QLatin1StringView("unchecked");
        if (isList) {
            // Lists are handled before the test for empty content, so an item without text still
            // gets its marker.
            listItem(quoted, list, std::max(0, numberOf(a, "indent")), content);
            return;
        }
        // An empty line writes nothing and changes no state: the empty lines of the output come
        // from block, and a list's numbering runs on past it.
        if (content.isEmpty())
            return;
        const int header = numberOf(a, "header");
        if (header >= 1 && header <= 6) {
            QString text = content;
            // A "#" at the end would read as a closing sequence.
            if (text.endsWith(u'#')) {
                // Counts the backslashes before the last "#". An even number, zero included, means
                // they escape each other and the "#" is bare, so "C#" becomes "C\#". An odd number
                // means it is escaped already, as for a heading that is just "#".
                qsizetype slashes = 0;
                while (slashes + 1 < text.size() && text[text.size() - 2 - slashes] == u'\\')
                    ++slashes;
                if (slashes % 2 == 0)
                    text.insert(text.size() - 1, u'\\');
            }
            block(quoted, Kind::Heading);
            append(quoted, QString(header, u'#') + u' ' + text);
        } else {
            block(quoted, Kind::Paragraph);
            append(quoted, content);
        }
    }

    QString finish() {
        // A code block at the end of the entry has no following block that would write it out, so
        // it is done here.
        closeCode();
        return _out;
    }

private:
    // Starts a block of this kind, with the empty line that separates it from the last one.
    void block(bool quoted, Kind kind) {
        // The held code must be written first, or it would land after the block that follows it.
        closeCode();
        // The line break after a block is written only when another one follows, so the finished
        // body has none at its end and entryFile adds it. Items of one list follow each other
        // without an empty line. Between two quoted blocks the empty line carries a ">", which
        // keeps them in one quote.
        if (_started) {
            _out += u'\n';
            if (!(kind == Kind::List && _last == Kind::List && quoted == _quoted))
                _out += quoted && _quoted ? QStringLiteral(">\n") : QStringLiteral("\n");
        }
        // Anything but another item with the same quoting ends the list, and the next list then
        // counts from 1 again.
        if (kind != Kind::List || _last != Kind::List || quoted != _quoted)
            _levels.clear();
        _started = true;
        _last = kind;
        _quoted = quoted;
    }

    void append(bool quoted, const QString &text) {
        // An empty quoted line gets a bare ">", without a space at its end. The text must be a
        // single line, as only its start is marked.
        if (quoted)
            _out += text.isEmpty() ? QStringLiteral(">") : QStringLiteral("> ") + text;
        else
            _out += text;
    }

    void listItem(bool quoted, const QString &type, int indent, const QString &content) {
        block(quoted, Kind::List);
        // An item can be at most one level deeper than the open ones. A first item with indent 3
        // is written at level 0, because without a parent its spaces would not read as nesting.
        const int level = std::min(indent, int(_levels.size()));
        const bool ordered = type == QLatin1StringView("ordered");
        // Going back to an outer level forgets the deeper ones, so a later sublist starts at 1.
        if (_levels.size() > level + 1)
            _levels.resize(level + 1);
        // The level is open already: an item of the same sort takes the next number, while a
        // change between numbered and unnumbered starts a new list at 1.
        if (_levels.size() == level + 1) {
            ListLevel &l = _levels.back();
            if (l.ordered == ordered) {
                ++l.number;
            } else {
                l.ordered = ordered;
                l.number = 1;
            }
        } else {
            const int at = level == 0 ? 0 : _levels.back().contentColumn;
            _levels.append({at, ordered, 1, 0});
        }
        ListLevel &l = _levels.back();
        QString marker = ordered ? QString::number(l.number) + u'.' : QStringLiteral("-");
        // Worked out for each item, since "9." takes three columns with its space and "10." four.
        // The checkbox is added afterwards because it belongs to the item's content: children of a
        // checked item are indented by 2, not 6.
        l.contentColumn = l.indent + int(marker.size()) + 1;
        if (type == QLatin1StringView("checked"))
            marker += QLatin1StringView(" [x]");
        else if (type == QLatin1StringView("unchecked"))
            marker += QLatin1StringView(" [ ]");
        QString text = QString(l.indent, u' ') + marker;
        if (!content.isEmpty())
            text += u' ' + content;
        append(quoted, text);
    }

    void code(bool quoted, const QString &info, const QString &text) {
        // Neighbouring lines with the same quoting and language form one block. Lines are only
        // gathered here, as the fence must be longer than any run of backticks in the whole block.
        // block writes out a different code block still held, so it has to run before _code is
        // set.
        if (!_code || _code->quoted != quoted || _code->info != info) {
            block(quoted, Kind::Code);
            _code = CodeBlock{quoted, info, {}};
        }
        _code->lines.append(text);
    }

    void closeCode() {
        if (!_code)
            return;
        // Taken out of _code before writing, so the next code line starts a new block.
        const CodeBlock block = std::move(*_code);
        _code.reset();
        // Starting at 2 gives a fence of at least three backticks. A line with three in a row
        // makes it four.
        int longest = 2;
        for (const QString &l : block.lines) {
            int run = 0;
            for (const QChar c : l) {
                run = c == u'`' ? run + 1 : 0;
                longest = std::max(longest, run);
            }
        }
        const QString fence(longest + 1, u'`');
        append(block.quoted, fence + block.info);
        for (const QString &l : block.lines) {
            _out += u'\n';
            append(block.quoted, l);
        }
        _out += u'\n';
        append(block.quoted, fence);
    }

    struct CodeBlock {
        bool quoted;
        QString info;
        QStringList lines;
    };

    QString _out;
    bool _started = false;
    Kind _last = Kind::Paragraph;
    bool _quoted = false;
    QList<ListLevel> _levels;
    std::optional<CodeBlock> _code;
};

// The title is quoted whatever it holds, so a colon, a "#" or a word like "true" cannot change its
// meaning in YAML.
QString yamlString(const QString &text) {
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            out += QLatin1StringView("\\\"");
            break;
        case u'\\':
            out += QLatin1StringView("\\\\");
            break;
        case u'\n':
            out += QLatin1StringView("\\n");
            break;
        case u'\t':
            out += QLatin1StringView("\\t");
            break;
        case u'\r':
            out += QLatin1StringView("\\r");
            break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.unicode() == 0x85 ||
                c.unicode() == 0x2028 || c.unicode() == 0x2029 || c.unicode() == 0xFEFF)
                out += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + u'"';
}

// Qt writes a local time without its offset, which would name another moment on a computer in
// another zone. Fixing the offset first puts it into the text. Milliseconds appear only when there
// are any.
QString isoWithOffset(const QDateTime &dt) {
    const QDateTime fixed = dt.toOffsetFromUtc(dt.offsetFromUtc());
    return fixed.toString(fixed.time().msec() != 0 ? Qt::ISODateWithMs : Qt::ISODate);
}

} // namespace

// The pictures are complete once splitLines returns, and the text once finish does, so both are
// collected after the loop.
Body body(const Content::Delta &delta) {
    Pictures pictures;
    BodyWriter writer;
    for (const Line &line : splitLines(delta, pictures))
        writer.line(line);
    return {writer.finish(), pictures.take()};
}

Body body(const QString &content) {
    if (auto delta = Content::parse(content))
        return body(*delta);
    // Older plain text: each line a paragraph.
    Content::Delta delta;
    QString text = content;
    if (!text.endsWith(u'\n'))
        text += u'\n';
    delta.append(Content::DeltaOp::textRun(text));
    return body(delta);
}

// The title line is written even when the title is empty, while the two times are left out when
// not valid. The date is the start of the day in local time with its offset.
QString frontMatter(const QDate &day, const QString &title, const QDateTime &created,
                    const QDateTime &updated) {
    QString out = QStringLiteral("---\ndate: ") + isoWithOffset(day.startOfDay()) +
                  QStringLiteral("\ntitle: ") + yamlString(title) + u'\n';
    if (created.isValid())
        out += QStringLiteral("created: ") + isoWithOffset(created) + u'\n';
    if (updated.isValid())
        out += QStringLiteral("updated: ") + isoWithOffset(updated) + u'\n';
    return out + QStringLiteral("---\n");
}

// The first entry of 2024-03-05 goes to "2024/2024-03-05.md" and the second to
// "2024/2024-03-05-2.md". dayOfName in ImportSources.cpp reads this form back, so the two must
// change together.
QString filePath(const QDate &day, int nth) {
    const QString year = day.toString(QStringLiteral("yyyy"));
    QString name = day.toString(QStringLiteral("yyyy-MM-dd"));
    if (nth > 1)
        name += u'-' + QString::number(nth);
    return year + u'/' + name + QStringLiteral(".md");
}

// Lies beside the year's entry files, because Pictures writes links as "assets/" and the file
// name, relative to the entry. Moving one without the other would break the links.
QString assetFolder(const QDate &day) {
    return day.toString(QStringLiteral("yyyy")) + QStringLiteral("/assets");
}

File entryFile(const DiaryEntry &entry) {
    Body b = body(entry.contentText());
    QString text = frontMatter(entry.day(), entry.title(), entry.createdAt(), entry.updatedAt());
    // An empty line separates the body from the front matter. An entry without a body is written
    // as front matter alone.
    if (!b.text.isEmpty())
        text += u'\n' + b.text + u'\n';
    return {std::move(text), std::move(b.pictures)};
}

} // namespace MarkdownExport
