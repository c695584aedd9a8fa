/*
 * Converts txt2tags markup into an entry document line by line. run() deals with verbatim fences
 * and comment lines, convertLine() sorts the rest into rules, titles, list items and plain lines,
 * and inlineText() splits their text into styled runs, links and pictures. Text goes to the
 * builder first and the line's style follows when the line ends. Two things carry over from line
 * to line: whether a fence is open, and the indents of the open list levels.
 */
#include "exchange/Txt2tags.h"

#include "exchange/DeltaBuilder.h"

#include <QRegularExpression>
#include <vector>

using Exchange::DeltaBuilder;
using Exchange::InlineStyle;
using Exchange::LineStyle;

namespace Txt2tags {

namespace {

struct Marker {
    QLatin1StringView token;
    void (*apply)(InlineStyle &);
};

// Each token is two characters long, and inlineText() relies on that when it steps over one with a
// fixed 2.
const Marker kMarkers[] = {
    {QLatin1StringView("**"), [](InlineStyle &s) { s.bold = true; }},
    {QLatin1StringView("//"), [](InlineStyle &s) { s.italic = true; }},
    {QLatin1StringView("__"), [](InlineStyle &s) { s.underline = true; }},
    {QLatin1StringView("--"), [](InlineStyle &s) { s.strike = true; }},
    {QLatin1StringView("``"), [](InlineStyle &s) { s.code = true; }},
};

class Converter {
public:
    explicit Converter(const MarkdownImport::PictureResolver &pictures) : _pictures(pictures) {}

    Content::Delta run(const QString &markup) {
        QString text = markup;
        // Trailing line breaks would otherwise turn into empty lines at the end of the entry.
        while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
            text.chop(1);
        const QStringList lines = text.split(QLatin1Char('\n'));
        bool verbatim = false;
        for (QString line : lines) {
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            // The same line opens and closes a block, so a fence that is never closed makes the
            // rest of the text code.
            if (line.trimmed() == u"```") {
                verbatim = !verbatim;
                continue;
            }
            // Tested before comments, so lines starting with "%" survive inside code.
            if (verbatim) {
                LineStyle code;
                code.codeBlock = true;
                _out.text(line);
                _out.endLine(code);
                continue;
            }
            if (line.startsWith(QLatin1Char('%')))
                continue;
            convertLine(line);
        }
        return _out.finish();
    }

private:
    void convertLine(const QString &line) {
        // The back-reference makes the closing run equal the opening one: "== Plan ==" gives two
        // signs and the text "Plan". A label in brackets after it is matched but not used.
        static const QRegularExpression title(QStringLiteral(R"(^\s*(=+|\++)\s+(.*?)\s+\1(\[[^\]]*\])?\s*$)"));
        static const QRegularExpression item(QStringLiteral(R"(^(\s*)([-+])\s+(.*)$)"));
        static const QRegularExpression rule(QStringLiteral(R"(^\s*[-=_]{20,}\s*$)"));
        // Has to come before inline parsing, where the dashes or underscores could be taken for
        // markers.
        if (rule.match(line).hasMatch()) {
            _out.text(Exchange::dividerText());
            _out.endLine();
            _listIndents.clear();
            return;
        }
        // Six or more signs are no title, and the line falls through to plain text.
        if (const auto m = title.match(line); m.hasMatch() && m.captured(1).size() <= 5) {
            LineStyle style;
            // Levels 4 and 5 are folded into 3.
            style.header = qMin(int(m.captured(1).size()), 3);
            inlineText(m.captured(2), {});
            _out.endLine(style);
            _listIndents.clear();
            return;
        }
        // A marker followed only by spaces is not an item and is kept as plain text.
        if (const auto m = item.match(line); m.hasMatch() && !m.captured(3).isEmpty()) {
            LineStyle style;
            style.list = m.captured(2) == u"+" ? QStringLiteral("ordered") : QStringLiteral("bullet");
            style.indent = indentFor(int(m.captured(1).size()));
            inlineText(m.captured(3), {});
            _out.endLine(style);
            return;
        }
        // Only a blank line resets the nesting here. A plain text line between items leaves it
        // alone, so the next item keeps its depth.
        if (line.trimmed().isEmpty())
            _listIndents.clear();
        inlineText(line, {});
        _out.endLine();
    }

    // Deeper indentation than the item above opens a nested list; less closes back to the
    // level that had it.
    int indentFor(int spaces) {
        // Indents of 0, 2, 4, 2 give levels 0, 1, 2, 1. An indent between two known ones, as in 0,
        // 4, 2, drops the 4 and opens its own level 1.
        while (!_listIndents.empty() && _listIndents.back() > spaces)
            _listIndents.pop_back();
        if (_listIndents.empty() || _listIndents.back() < spaces)
            _listIndents.push_back(spaces);
        return int(_listIndents.size()) - 1;
    }

    // The earliest marker that opens here and closes later on the line; a marker opens before
    // a character that is not a space and closes after one.
    void inlineText(const QString &text, const InlineStyle &style) {
        // Groups 1 and 2 are a quoted picture name and its extension, 4 and 5 a link's label and
        // address, 6 an unquoted picture name. Group 3, the number after "?", is matched so that
        // it does not show up as text, and is otherwise ignored.
        static const QRegularExpression special(QStringLiteral(
            R"re(\[""(.+?)""(\.[A-Za-z0-9]+)(\?\d+)?\]|\[([^\]\[]+?)\s+((?:https?|ftp|mailto|file):[^\]\s]+)\]|\[([^\]\s]+\.(?:png|jpe?g|gif|webp|bmp))\])re"),
            QRegularExpression::CaseInsensitiveOption);
        qsizetype pos = 0;
        while (pos < text.size()) {
            qsizetype best = -1;
            const Marker *marker = nullptr;
            qsizetype close = -1;
            // Each marker is searched from pos on its own, and the pair that opens first wins.
            for (const Marker &m : kMarkers) {
                qsizetype open = pos;
                while ((open = text.indexOf(m.token, open)) >= 0) {
                    const qsizetype inner = open + 2;
                    // "//" after a colon is part of an address, not italic.
                    const bool address = m.token == QLatin1StringView("//") && open > 0 &&
                                         text[open - 1] == u':';
                    if (!address && inner < text.size() && !text[inner].isSpace()) {
                        // Starting one past inner demands at least one character between the
                        // tokens. In "**a ** b**" the pair at 4 follows a space and is passed
                        // over, so the one at 8 closes.
                        qsizetype end = text.indexOf(m.token, inner + 1);
                        while (end >= 0 && text[end - 1].isSpace())
                            end = text.indexOf(m.token, end + 1);
                        if (end >= 0) {
                            if (best < 0 || open < best) {
                                best = open;
                                marker = &m;
                                close = end;
                            }
                            break;
                        }
                    }
                    // This token cannot open or has no partner, so the search goes on behind it.
                    open = inner;
                }
            }
            const auto link = special.match(text, pos);
            // A link or picture wins only if it starts before the marker. One inside a marked run
            // is found by the recursive call, which hands it the run's style.
            if (link.hasMatch() && (best < 0 || link.capturedStart() < best)) {
                plain(text.mid(pos, link.capturedStart() - pos), style);
                if (link.capturedLength(1))
                    picture(link.captured(1) + link.captured(2), style);
                else if (link.capturedLength(6))
                    picture(link.captured(6), style);
                else {
                    InlineStyle linked = style;
                    linked.link = link.captured(5);
                    plain(link.captured(4), linked);
                }
                pos = link.capturedEnd();
                continue;
            }
            if (best < 0) {
                plain(text.mid(pos), style);
                return;
            }
            plain(text.mid(pos, best - pos), style);
            InlineStyle inner = style;
            marker->apply(inner);
            // Code is written as it stands, so markers within it stay literal. Other runs recurse
            // on text at least four characters shorter, which guarantees an end.
            if (inner.code)
                plain(text.mid(best + 2, close - best - 2), inner);
            else
                inlineText(text.mid(best + 2, close - best - 2), inner);
            pos = close + 2;
        }
    }

    void plain(const QString &text, const InlineStyle &style) {
        if (!text.isEmpty())
            _out.text(text, style);
    }

    void picture(const QString &address, const InlineStyle &style) {
        // Without a resolver, or when it returns nothing, the picture is left out and no text
        // takes its place.
        if (const auto reference = _pictures ? _pictures(address) : std::nullopt)
            _out.embed(QStringLiteral("image"), Content::Json(reference->toStdString()), style);
    }

    const MarkdownImport::PictureResolver &_pictures;
    DeltaBuilder _out;
    // Indents of the open list levels, strictly increasing from outer to inner; an item's level is
    // its index here.
    std::vector<int> _listIndents;
};

} // namespace

Content::Delta toDelta(const QString &markup, const MarkdownImport::PictureResolver &pictures,
                       Exchange::ImportSource &) {
    Converter converter(pictures);
    return converter.run(markup);
}

} // namespace Txt2tags
