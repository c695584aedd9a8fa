/*
 * Turns pasted HTML, Markdown or plain text into a Content::Delta. HTML and Markdown are first
 * read into a temporary QTextDocument, which fromImportedDocument() walks block by block and
 * fragment by fragment. For each block the line attributes are worked out first, because the
 * inline attributes depend on them and the closing line break carries them. HTML also passes
 * through writtenColors(), so that colours keep the spelling of the source. Plain text skips all
 * of this and becomes a single run.
 */
#include "widgets/editor/PasteConverter.h"

#include "widgets/editor/DocumentStyle.h"

#include <QFont>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

namespace PasteConverter {

namespace {

using Json = Content::Json;

// A fixed-pitch flag is enough; otherwise the family names decide, compared in lower case.
// "Courier New" matches by its part "courier", while "fixed" has to be the whole name.
bool isMonospace(const QTextCharFormat &f) {
    if (f.fontFixedPitch())
        return true;
    // The property is a variant, so it is read both as a list and as a single string.
    const QStringList families =
        f.fontFamilies().toStringList() + QStringList{f.fontFamilies().toString()};
    for (const QString &family : families) {
        const QString l = family.toLower();
        if (l.contains(QLatin1String("mono")) || l.contains(QLatin1String("courier")) ||
            l.contains(QLatin1String("consolas")) || l == QLatin1String("fixed"))
            return true;
    }
    return false;
}

// Collects the attributes that belong to a whole line. A property at its default adds no key, so
// an ordinary paragraph gives an empty object.
Json lineAttributes(const QTextBlock &block) {
    Json a = Json::object();
    const QTextBlockFormat bf = block.blockFormat();
    if (bf.headingLevel() > 0)
        a["header"] = bf.headingLevel();
    int indent = bf.indent();
    if (const QTextList *list = block.textList()) {
        // A checkbox marker outranks the list style. Qt numbers its list styles downwards from
        // ListDisc at -1 to ListDecimal at -4 and on to letters and Roman numerals, so "<=
        // ListDecimal" takes in every numbered style and leaves disc, circle and square as
        // bullets.
        const auto marker = bf.marker();
        if (marker == QTextBlockFormat::MarkerType::Checked)
            a["list"] = "checked";
        else if (marker == QTextBlockFormat::MarkerType::Unchecked)
            a["list"] = "unchecked";
        else
            a["list"] =
                list->format().style() <= QTextListFormat::ListDecimal ? "ordered" : "bullet";
        // Qt counts the outermost list as indent 1, so that becomes 0 and writes no attribute; a
        // list nested once has 2 and is written as 1. This replaces the block's own indent.
        indent = list->format().indent() - 1;
    }
    if (bf.hasProperty(QTextFormat::BlockCodeFence) || bf.nonBreakableLines())
        a["code-block"] = true;
    // The depth of nested quotes is lost: level 2 gives the same flag as level 1.
    if (bf.intProperty(QTextFormat::BlockQuoteLevel) > 0)
        a["blockquote"] = true;
    if (indent > 0)
        a["indent"] = indent;
    return a;
}

// Collects the attributes of one fragment. Looks that merely follow from the line or from a link
// are left out, or they would come back as formatting of their own.
Json inlineAttributes(const QTextCharFormat &f, const Json &line,
                      const QHash<QRgb, QString> &colors) {
    Json a = Json::object();
    const bool heading = line.contains("header");
    const bool codeBlock = line.contains("code-block");
    // A heading's weight belongs to its line, so bold is not repeated on the text.
    if (f.fontWeight() >= QFont::DemiBold && !heading)
        a["bold"] = true;
    if (f.fontItalic())
        a["italic"] = true;
    // Links are drawn underlined anyway, so an underline counts only outside them.
    if (f.fontUnderline() && !f.isAnchor())
        a["underline"] = true;
    if (f.fontStrikeOut())
        a["strike"] = true;
    // The same holds for a fixed-width font inside a code block.
    if (isMonospace(f) && !codeBlock)
        a["code"] = true;
    if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        a["script"] = "sub";
    else if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        a["script"] = "super";
    // Gives the source's own spelling of a brush colour, or an empty string when the property is
    // unset, has no brush or holds a colour that the map does not know.
    const auto written = [&](int property) -> QString {
        if (!f.hasProperty(property))
            return QString();
        const QBrush brush = f.brushProperty(property);
        if (brush.style() == Qt::NoBrush)
            return QString();
        return colors.value(brush.color().rgba());
    };
    if (const QString c = written(QTextFormat::ForegroundBrush); !c.isEmpty())
        a["color"] = c.toStdString();
    if (const QString c = written(QTextFormat::BackgroundBrush); !c.isEmpty())
        a["background"] = c.toStdString();
    if (f.isAnchor() && !f.anchorHref().isEmpty())
        a["link"] = f.anchorHref().toStdString();
    return a;
}

// Extends the last run when its attributes are equal, so neighbouring fragments do not pile up as
// separate operations. An empty attribute object is turned into a null value both for the
// comparison and for storing; without that, plain runs would not match each other.
void append(Content::Delta &delta, const QString &text, const Json &attributes) {
    if (!delta.isEmpty()) {
        Content::DeltaOp &last = delta.last();
        if (!last.isEmbed() && last.attributes == (attributes.empty() ? Json() : attributes)) {
            last.text += text;
            return;
        }
    }
    delta.append(Content::DeltaOp::textRun(text, attributes.empty() ? Json() : attributes));
}

// The reference editor drops the line break that closes a pasted piece when it carries no
// line attributes, so pasting one paragraph does not split the line.
void dropClosingBreak(Content::Delta &delta) {
    if (delta.isEmpty())
        return;
    Content::DeltaOp &last = delta.last();
    if (last.isEmbed() || !last.text.endsWith(QLatin1Char('\n')) ||
        (last.attributes.is_object() && !last.attributes.empty()))
        return;
    // One break goes at most: "a\n" becomes "a", and a run that was only "\n" is removed so that
    // no empty operation remains.
    last.text.chop(1);
    if (last.text.isEmpty())
        delta.removeLast();
}

} // namespace

Content::Delta fromImportedDocument(const QTextDocument &document,
                                    const QHash<QRgb, QString> &colors) {
    Content::Delta delta;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        const Json line = lineAttributes(b);
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat f = frag.charFormat();
            const Json attributes = inlineAttributes(f, line, colors);
            if (f.isImageFormat()) {
                const QString source = f.toImageFormat().name();
                // Equal pictures side by side share one fragment with one character for each, so
                // its length is the number of embeds to write.
                for (int i = 0; i < frag.length(); ++i)
                    if (!source.isEmpty())
                        delta.append(Content::DeltaOp::embed(
                            QStringLiteral("image"), Json(source.toStdString()),
                            attributes.empty() ? Json() : attributes));
                continue;
            }
            // A <br> arrives as a line separator inside the block: a line of its own.
            const QStringList parts = frag.text().split(QChar(QChar::LineSeparator));
            // A break stands before every part but the first: "a", separator, "b" gives "a", "\n",
            // "b". Empty parts add no run, yet their breaks remain, so blank lines survive.
            for (qsizetype i = 0; i < parts.size(); ++i) {
                if (i > 0)
                    append(delta, QStringLiteral("\n"), line);
                if (!parts[i].isEmpty())
                    append(delta, parts[i], attributes);
            }
        }
        // In a Delta the line break holds the formatting of the line it ends, so it gets the line
        // attributes and not those of the text.
        append(delta, QStringLiteral("\n"), line);
    }
    dropClosingBreak(delta);
    return delta;
}

QHash<QRgb, QString> writtenColors(const QString &html) {
    QHash<QRgb, QString> out;
    // The first group catches style declarations up to a semicolon, quote or angle bracket; the
    // second catches attribute values, quoted or bare.
    static const QRegularExpression re(
        QStringLiteral(R"((?:(?:background-)?color|background)\s*:\s*([^;"'>]+)|)"
                       R"((?:bg)?color\s*=\s*["']?([^"'\s>]+))"),
        QRegularExpression::CaseInsensitiveOption);
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const QString text = (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)).trimmed();
        // Keyed by the parsed colour, and the first spelling wins: after "red", a later "#ff0000"
        // changes nothing. Values that do not parse are skipped.
        if (const auto color = DocumentStyle::parseColor(text);
            color && !out.contains(color->rgba()))
            out.insert(color->rgba(), text);
    }
    return out;
}

Content::Delta fromHtml(const QString &html) {
    QTextDocument document;
    document.setHtml(html);
    return fromImportedDocument(document, writtenColors(html));
}

// The colour map is empty, so no colour attributes result.
Content::Delta fromMarkdown(const QString &markdown) {
    QTextDocument document;
    document.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
    return fromImportedDocument(document, {});
}

// Line breaks stay inside the one run, and a closing one is kept, unlike in the other two
// conversions.
Content::Delta fromPlainText(const QString &text) {
    if (text.isEmpty())
        return {};
    return {Content::DeltaOp::textRun(text)};
}

} // namespace PasteConverter
