#pragma once

#include "content/ContentDocument.h"

#include <QString>

// Builds an entry document run by run, as the editor would hold it: inline formats on the text,
// line formats on the "\n" that ends each line, adjacent runs of one format joined. The readers
// of other programs' files (Markdown, txt2tags) write through it.
namespace Exchange {

struct InlineStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool code = false;
    QString script; // "sub", "super"
    QString font;
    QString size;
    QString color;      // #AARRGGBB
    QString background; // #AARRGGBB
    QString link;
    bool operator==(const InlineStyle &) const = default;
    Content::Json toJson() const;
};

struct LineStyle {
    int header = 0;
    QString list; // "bullet", "ordered", "checked", "unchecked"
    bool codeBlock = false;
    QString codeLanguage; // a code block's info string ("code-block": "js" rather than true)
    bool blockquote = false;
    int indent = 0;
    bool operator==(const LineStyle &) const = default;
    Content::Json toJson() const;
};

class DeltaBuilder {
public:
    // Text without line breaks (a "\n" in it ends the line with an unformatted line style).
    void text(const QString &text, const InlineStyle &style = {});
    void embed(const QString &kind, const Content::Json &value, const InlineStyle &style = {});
    // Ends the current line (empty or not) with the style.
    void endLine(const LineStyle &style = {});
    // Ends the current line only when it holds something.
    void endLineIfOpen(const LineStyle &style = {});
    bool lineOpen() const { return _lineOpen; }
    // Lines ended so far.
    int lines() const { return _lines; }
    // Appends another document's operations, after ending an open line.
    void append(const Content::Delta &delta);
    bool isEmpty() const { return _ops.isEmpty(); }

    // The document, closed with a line break when it does not end with one.
    Content::Delta finish();

private:
    void push(Content::DeltaOp op);
    Content::Delta _ops;
    bool _lineOpen = false;
    int _lines = 0;
};

// The line that stands between an existing entry and what an import appends to it, and
// between two entries of one day that an import joins.
QString dividerText();

} // namespace Exchange
