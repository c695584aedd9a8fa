/*
 * Derives the visible look of a document from the attribute texts stored in its format properties.
 * The visual functions copy a format, clear the visible properties and set them again from the
 * attributes, so the result does not depend on the look the format had before. Restyling first
 * regroups list lines into QTextLists, then compares each block and fragment with its derived
 * format and edits where they differ. The attribute properties themselves are not changed, so what
 * is written out does not depend on the look.
 */
#include "widgets/editor/DocumentStyle.h"

#include "app/Theme.h"
#include "widgets/editor/DeltaAttributes.h"

#include <QRegularExpression>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <array>

namespace DocumentStyle {

using DeltaAttr::Key;

namespace {

const QColor kLinkColor(0x1E, 0x88, 0xE5);
const QColor kCodeBackground(127, 127, 127, 48);

// An unset property reads as an empty string, which the callers take as the attribute being
// absent.
QString attr(const QTextFormat &f, Key key) {
    return f.stringProperty(DeltaAttr::property(key));
}

// A size name not listed here shows at normal size, while its attribute text stays in the format.
qreal sizeFactor(const QString &raw) {
    const auto v = DeltaAttr::stringValue(raw);
    if (!v)
        return 1.0;
    if (*v == QLatin1String("small"))
        return 0.75;
    if (*v == QLatin1String("large"))
        return 1.5;
    if (*v == QLatin1String("huge"))
        return 2.5;
    return 1.0;
}

// Level 3 reads index 2 and gives 1.17; level 0, an ordinary line, gives 1.0.
qreal headerFactor(int level) {
    static constexpr std::array<qreal, 6> factors{2.0, 1.5, 1.17, 1.0, 0.83, 0.67};
    return level >= 1 && level <= 6 ? factors[size_t(level - 1)] : 1.0;
}

// Cleared before the look is rebuilt, so that switching bold off also drops the weight it had
// brought.
constexpr std::array kCharVisuals{
    QTextFormat::FontWeight,      QTextFormat::FontItalic,
    QTextFormat::FontUnderline,   QTextFormat::TextUnderlineStyle,
    QTextFormat::FontStrikeOut,   QTextFormat::TextVerticalAlignment,
    QTextFormat::FontFamilies,    QTextFormat::FontFamily,
    QTextFormat::FontStyleHint,   QTextFormat::FontFixedPitch,
    QTextFormat::FontPointSize,   QTextFormat::FontPixelSize,
    QTextFormat::ForegroundBrush, QTextFormat::BackgroundBrush,
    QTextFormat::IsAnchor,        QTextFormat::AnchorHref,
};

// A property that visualBlock sets has to be listed here, or it would outlive the attribute that
// called for it.
constexpr std::array kBlockVisuals{
    QTextFormat::HeadingLevel,    QTextFormat::BlockTopMargin, QTextFormat::BlockBottomMargin,
    QTextFormat::BlockLeftMargin, QTextFormat::BlockIndent,    QTextFormat::BackgroundBrush,
    QTextFormat::BlockMarker,
};

bool isListLine(const QTextBlock &b) {
    return !attr(b.blockFormat(), Key::List).isEmpty();
}

// Missing values and those below 1 give 0, 2.7 gives 2 and 40 gives 16. The limit is applied
// before the conversion, so a huge number cannot overflow the int.
int indentOf(const QTextFormat &f) {
    const auto n = DeltaAttr::numberValue(attr(f, Key::Indent));
    return n && *n >= 1 ? int(std::min(*n, 16.0)) : 0;
}

bool isOrdered(const QTextFormat &f) {
    return DeltaAttr::stringValue(attr(f, Key::List)) == QStringLiteral("ordered");
}

QTextListFormat listFormatFor(bool ordered, int indent) {
    QTextListFormat lf;
    static constexpr std::array bullets{QTextListFormat::ListDisc, QTextListFormat::ListCircle,
                                        QTextListFormat::ListSquare};
    // Bullets repeat every three levels: disc at 0, circle at 1, square at 2, disc again at 3. The
    // list indent is one more than the attribute's, so the outermost list is already set in by one
    // step.
    lf.setStyle(ordered ? QTextListFormat::ListDecimal : bullets[size_t(indent % 3)]);
    lf.setIndent(indent + 1);
    return lf;
}

// Lines with a "list" attribute are grouped into QTextLists the way the reference editor
// numbers them: a line continues the nearest earlier list of its kind at its level unless a
// shallower line or a non-list line came in between.
void relistBlocks(QTextDocument *doc, int first, int last) {
    QTextBlock b = doc->findBlockByNumber(first);
    // Goes back to the start of the run of list lines, because what a line continues depends on
    // the lines above it.
    while (b.previous().isValid() && isListLine(b.previous()))
        b = b.previous();
    struct Level {
        int indent;
        bool ordered;
        QTextList *list;
    };
    // Holds the lists that can still be continued, with indents strictly rising towards the top.
    QList<Level> stack;
    QSet<QTextList *> used;
    QTextCursor c(doc);
    for (; b.isValid(); b = b.next()) {
        const QTextBlockFormat bf = b.blockFormat();
        if (!isListLine(b)) {
            if (QTextList *stale = b.textList())
                stale->remove(b);
            stack.clear();
            // Work goes on past the last requested block until a line outside any list, since a
            // change can alter the grouping of the list lines that follow it.
            if (b.blockNumber() > last)
                break;
            continue;
        }
        const int indent = indentOf(bf);
        const bool ordered = isOrdered(bf);
        // A shallower line ends the deeper lists. With indents 0, 1, 0, 1 the fourth line finds
        // the level 1 list gone and starts a new one, numbered from 1.
        while (!stack.isEmpty() && stack.last().indent > indent)
            stack.removeLast();
        QTextList *want = nullptr;
        if (!stack.isEmpty() && stack.last().indent == indent) {
            // A line of the other kind at the same level ends the list, so ordered, bullet,
            // ordered begins again at 1.
            if (stack.last().ordered == ordered)
                want = stack.last().list;
            else
                stack.removeLast();
        }
        const QTextListFormat lf = listFormatFor(ordered, indent);
        if (want) {
            if (b.textList() != want)
                want->add(b);
        } else {
            QTextList *current = b.textList();
            // A line keeps its list if it is the first item and no earlier line in this pass has
            // claimed it, which saves making new lists on each restyle. When a list is cut in two,
            // the lower half fails this test and gets a list of its own.
            if (current && !used.contains(current) && current->itemNumber(b) == 0) {
                want = current;
            } else {
                c.setPosition(b.position());
                want = c.createList(lf);
            }
            stack.append({indent, ordered, want});
        }
        used.insert(want);
        // Compared first, so a list that is already right causes no edit.
        if (want->format() != lf)
            want->setFormat(lf);
    }
}

// Edits just what differs from the derived look, so a block that is already right is not touched.
void restyleBlock(QTextCursor &c, const QTextBlock &b, const QFont &base) {
    const QTextBlockFormat bf = b.blockFormat();
    const QTextBlockFormat wantBlock = visualBlock(bf);
    if (wantBlock != bf) {
        c.setPosition(b.position());
        c.setBlockFormat(wantBlock);
    }
    const LineStyle line = lineStyleOf(wantBlock);
    // The block's character format is separate from its fragments and sets the look of an empty
    // line, so it is derived as well.
    const QTextCharFormat bcf = b.charFormat();
    const QTextCharFormat wantBcf = visualChar(bcf, line, base);
    if (wantBcf != bcf) {
        c.setPosition(b.position());
        c.setBlockCharFormat(wantBcf);
    }
    struct Change {
        int from, to;
        QTextCharFormat format;
    };
    // Changes are gathered first because setting a format can split or join fragments under the
    // iterator. The positions stay valid, as no text is added or removed.
    QList<Change> changes;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        const QTextCharFormat cf = f.charFormat();
        QTextCharFormat want = visualChar(cf, line, base);
        if (want != cf)
            changes.append({f.position(), f.position() + f.length(), std::move(want)});
    }
    for (const Change &ch : changes) {
        c.setPosition(ch.from);
        c.setPosition(ch.to, QTextCursor::KeepAnchor);
        c.setCharFormat(ch.format);
    }
}

} // namespace

LineStyle lineStyleOf(const QTextBlockFormat &format) {
    LineStyle s;
    // Fractions are cut and high levels capped: 2.9 gives 2 and 9 gives 6. FormatCache needs this
    // range for its one-character level.
    if (const auto n = DeltaAttr::numberValue(attr(format, Key::Header)); n && *n >= 1)
        s.header = int(std::min(*n, 6.0));
    s.codeBlock = DeltaAttr::isOn(attr(format, Key::CodeBlock));
    return s;
}

QTextCharFormat visualChar(const QTextCharFormat &format, const LineStyle &line,
                           const QFont &base) {
    QTextCharFormat f = format;
    for (const auto p : kCharVisuals)
        f.clearProperty(p);
    // Header text is bold even without the attribute.
    if (DeltaAttr::isOn(attr(format, Key::Bold)) || line.header > 0)
        f.setFontWeight(QFont::Bold);
    if (DeltaAttr::isOn(attr(format, Key::Italic)))
        f.setFontItalic(true);
    if (DeltaAttr::isOn(attr(format, Key::Underline)))
        f.setFontUnderline(true);
    if (DeltaAttr::isOn(attr(format, Key::Strike)))
        f.setFontStrikeOut(true);
    const auto script = DeltaAttr::stringValue(attr(format, Key::Script));
    if (script == QStringLiteral("sub"))
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    else if (script == QStringLiteral("super"))
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);

    const bool code = DeltaAttr::isOn(attr(format, Key::Code));
    // Code comes before the font attribute, so a font chosen for a run does not show while the run
    // or its line is code.
    if (code || line.codeBlock) {
        f.setFontFamilies(monospaceFamilies());
        f.setFontStyleHint(QFont::Monospace);
        f.setFontFixedPitch(true);
    } else if (const auto token = DeltaAttr::stringValue(attr(format, Key::Font))) {
        f.setFontFamilies(fontFamilies(*token));
    }

    // The factors multiply: "large" in a level 2 header gives 1.5 * 1.5 = 2.25, or 27 points from
    // a base of 12. At exactly 1.0 no size is set and the text follows the document's font.
    const qreal factor = sizeFactor(attr(format, Key::Size)) * headerFactor(line.header);
    if (factor != 1.0) {
        // A font sized in pixels reports a point size of -1, so the pixel branch handles it.
        if (base.pointSizeF() > 0)
            f.setFontPointSize(base.pointSizeF() * factor);
        else if (base.pixelSize() > 0)
            f.setProperty(QTextFormat::FontPixelSize, qRound(base.pixelSize() * factor));
    }

    // Becomes true for a colour that could be parsed, so an unreadable value still lets the
    // automatic colours below apply.
    bool hasColor = false;
    if (const auto c = DeltaAttr::stringValue(attr(format, Key::Color)))
        if (const auto color = parseColor(*c)) {
            f.setForeground(*color);
            hasColor = true;
        }
    if (const auto c = DeltaAttr::stringValue(attr(format, Key::Background)); c && parseColor(*c)) {
        const QColor background = *parseColor(*c);
        f.setBackground(background);
        // Text of the theme's colour on a background the person chose: white on a yellow
        // marker in the dark theme would not read. An opaque background decides alone.
        if (!hasColor && background.alpha() == 255)
            f.setForeground(Theme::readableOn(background));
    } else if (code && !line.codeBlock)
        f.setBackground(kCodeBackground);
    // Comes after the background, so the link colour replaces the automatic readable one but not a
    // colour the text was given. The underline appears with or without its own attribute.
    if (const auto href = DeltaAttr::stringValue(attr(format, Key::Link))) {
        f.setAnchor(true);
        f.setAnchorHref(*href);
        f.setFontUnderline(true);
        if (!hasColor)
            f.setForeground(kLinkColor);
    }
    return f;
}

QTextBlockFormat visualBlock(const QTextBlockFormat &format) {
    QTextBlockFormat f = format;
    for (const auto p : kBlockVisuals)
        f.clearProperty(p);
    const LineStyle line = lineStyleOf(format);
    if (line.header > 0) {
        f.setHeadingLevel(line.header);
        f.setTopMargin(line.header <= 2 ? 10 : 6);
        f.setBottomMargin(4);
    }
    if (line.codeBlock)
        f.setBackground(kCodeBackground);
    if (DeltaAttr::isOn(attr(format, Key::Blockquote)))
        f.setLeftMargin(16);
    const QString list = attr(format, Key::List);
    // A list line gets its indent from the list format; setting it on the block too would count it
    // twice.
    if (list.isEmpty()) {
        if (const int n = indentOf(format))
            f.setIndent(n);
    } else {
        const auto value = DeltaAttr::stringValue(list);
        if (value == QStringLiteral("checked"))
            f.setMarker(QTextBlockFormat::MarkerType::Checked);
        else if (value == QStringLiteral("unchecked"))
            f.setMarker(QTextBlockFormat::MarkerType::Unchecked);
    }
    return f;
}

// Families are listed in order of preference, with fallbacks behind the named font. An unknown
// token gets the sans list.
QStringList fontFamilies(const QString &token) {
    QStringList sans{QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                           QStringLiteral("Noto Sans")};
    QStringList serif{QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif"),
                            QStringLiteral("Noto Serif")};
    if (token == QLatin1String("serif"))
        return serif;
    if (token == QLatin1String("monospace"))
        return monospaceFamilies();
    if (token == QLatin1String("ibarra-real-nova"))
        return QStringList{QStringLiteral("Ibarra Real Nova")} + serif;
    if (token == QLatin1String("square-peg"))
        return {QStringLiteral("Square Peg"), QStringLiteral("Kristi"),
                QStringLiteral("Dancing Script")};
    if (token == QLatin1String("nunito"))
        return QStringList{QStringLiteral("Nunito"), QStringLiteral("Dosis")} + sans;
    if (token == QLatin1String("pacifico"))
        return {QStringLiteral("Pacifico"), QStringLiteral("Lobster Two"),
                QStringLiteral("Lobster")};
    if (token == QLatin1String("roboto-mono"))
        return QStringList{QStringLiteral("Roboto Mono")} + monospaceFamilies();
    return sans;
}

QStringList monospaceFamilies() {
    return {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono"),
            QStringLiteral("Noto Sans Mono"), QStringLiteral("monospace")};
}

// The rgb() form is matched here, and the rest, such as names and hex values, goes to QColor.
// Numbers out of range are clamped: rgba(300, 0, 0, 0.5) becomes 255, 0, 0 at half opacity.
std::optional<QColor> parseColor(const QString &text) {
    const QString t = text.trimmed();
    static const QRegularExpression rgb(
        QStringLiteral(R"(^rgba?\(\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*(?:,\s*([\d.]+)\s*)?\)$)"),
        QRegularExpression::CaseInsensitiveOption);
    if (const auto m = rgb.match(t); m.hasMatch()) {
        QColor c(qBound(0, m.captured(1).toInt(), 255), qBound(0, m.captured(2).toInt(), 255),
                 qBound(0, m.captured(3).toInt(), 255));
        if (!m.captured(4).isEmpty())
            c.setAlphaF(float(qBound(0.0, m.captured(4).toDouble(), 1.0)));
        return c;
    }
    const QColor c = QColor::fromString(t);
    if (!c.isValid())
        return std::nullopt;
    return c;
}

// Gives the alpha first, so opaque red is #FFFF0000, a form that parseColor reads back.
QString colorText(const QColor &color) {
    return color.name(QColor::HexArgb).toUpper();
}

// The range is clamped, so callers may pass block numbers beyond either end. Inside a caller's
// edit block, this one becomes part of it.
void relist(QTextDocument *document, int firstBlock, int lastBlock) {
    QTextCursor c(document);
    c.beginEditBlock();
    relistBlocks(document, qMax(0, firstBlock), qMin(lastBlock, document->blockCount() - 1));
    c.endEditBlock();
}

void restyle(QTextDocument *document, int firstBlock, int lastBlock) {
    firstBlock = qMax(0, firstBlock);
    lastBlock = qMin(lastBlock, document->blockCount() - 1);
    QTextCursor c(document);
    c.beginEditBlock();
    // Lists come first because moving a line into or out of a list changes its block format, which
    // the loop below then reads.
    relistBlocks(document, firstBlock, lastBlock);
    const QFont base = document->defaultFont();
    for (QTextBlock b = document->findBlockByNumber(firstBlock);
         b.isValid() && b.blockNumber() <= lastBlock; b = b.next())
        restyleBlock(c, b, base);
    c.endEditBlock();
}

} // namespace DocumentStyle
