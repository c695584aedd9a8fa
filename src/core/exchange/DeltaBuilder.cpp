/*
 * Turns formatted text, embeds and line ends into a list of delta operations. They all go through
 * push(), which joins neighbouring text runs of equal attributes, while _lineOpen records whether
 * anything stands after the last line break. A line's text has to be added before endLine() gives
 * the line its style, and finish() closes the last line and hands the list over.
 */
#include "exchange/DeltaBuilder.h"

namespace Exchange {

using Content::Json;

Json InlineStyle::toJson() const {
    Json a = Json::object();
    if (bold)
        a["bold"] = true;
    if (italic)
        a["italic"] = true;
    if (underline)
        a["underline"] = true;
    if (strike)
        a["strike"] = true;
    if (code)
        a["code"] = true;
    const auto put = [&a](const char *key, const QString &value) {
        if (!value.isEmpty())
            a[key] = value.toStdString();
    };
    put("script", script);
    put("font", font);
    put("size", size);
    put("color", color);
    put("background", background);
    put("link", link);
    // No format gives null, not an empty object: push() compares attributes as they are and would
    // not join a run carrying one with a run carrying the other.
    return a.empty() ? Json() : a;
}

Json LineStyle::toJson() const {
    Json a = Json::object();
    if (header > 0)
        a["header"] = header;
    if (!list.isEmpty())
        a["list"] = list.toStdString();
    if (codeBlock) {
        if (codeLanguage.isEmpty())
            a["code-block"] = true;
        else
            a["code-block"] = codeLanguage.toStdString();
    }
    if (blockquote)
        a["blockquote"] = true;
    if (indent > 0)
        a["indent"] = indent;
    return a.empty() ? Json() : a;
}

void DeltaBuilder::push(Content::DeltaOp op) {
    if (!op.isEmbed() && !_ops.isEmpty()) {
        Content::DeltaOp &last = _ops.last();
        // Line breaks are joined too: unformatted "a", "\n" and "b" end up as the single run
        // "a\nb".
        if (!last.isEmbed() && last.attributes == op.attributes) {
            last.text += op.text;
            return;
        }
    }
    _ops.append(std::move(op));
}

void DeltaBuilder::text(const QString &text, const InlineStyle &style) {
    qsizetype start = 0;
    // For "a\nb" the first pass adds "a" and ends the line, the second starts at 2, adds "b" and
    // stops. For "a\n" the second pass starts at the text's end, finds nothing and leaves the line
    // closed.
    while (start <= text.size()) {
        const qsizetype nl = text.indexOf(QLatin1Char('\n'), start);
        const QString piece = text.mid(start, nl < 0 ? -1 : nl - start);
        if (!piece.isEmpty()) {
            push(Content::DeltaOp::textRun(piece, style.toJson()));
            _lineOpen = true;
        }
        if (nl < 0)
            break;
        endLine();
        start = nl + 1;
    }
}

void DeltaBuilder::embed(const QString &kind, const Json &value, const InlineStyle &style) {
    push(Content::DeltaOp::embed(kind, value, style.toJson()));
    _lineOpen = true;
}

void DeltaBuilder::endLine(const LineStyle &style) {
    push(Content::DeltaOp::textRun(QStringLiteral("\n"), style.toJson()));
    _lineOpen = false;
    ++_lines;
}

void DeltaBuilder::endLineIfOpen(const LineStyle &style) {
    if (_lineOpen)
        endLine(style);
}

void DeltaBuilder::append(const Content::Delta &delta) {
    endLineIfOpen();
    for (const Content::DeltaOp &op : delta)
        push(op);
    // push() does not keep this flag, so it is worked out again from the last operation.
    _lineOpen = !_ops.isEmpty() && (_ops.last().isEmbed() || !_ops.last().text.endsWith('\n'));
}

Content::Delta DeltaBuilder::finish() {
    // An empty builder also gets a line break, so the document is never without an operation.
    if (_ops.isEmpty() || _lineOpen)
        endLine();
    Content::Delta done = std::move(_ops);
    _ops.clear();
    _lineOpen = false;
    return done;
}

QString dividerText() {
    return QStringLiteral("\u2014\u2014\u2014");
}

} // namespace Exchange
