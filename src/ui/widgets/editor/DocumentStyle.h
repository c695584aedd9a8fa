#pragma once

#include <QColor>
#include <QStringList>
#include <QTextCharFormat>
#include <optional>

class QTextBlockFormat;
class QTextDocument;

// The visible side of the document's formats. Attribute properties (DeltaAttributes) are the
// truth; these functions derive fonts, colours, margins and lists from them, so that what is
// shown is always what will be written.
namespace DocumentStyle {

// What a line contributes to the look of its characters.
struct LineStyle {
    int header = 0;
    bool codeBlock = false;
};

LineStyle lineStyleOf(const QTextBlockFormat &format);

// The character format with its visible properties recomputed from its attribute properties.
QTextCharFormat visualChar(const QTextCharFormat &format, const LineStyle &line, const QFont &base);
// The same for a block format (heading, code block, quote margin, indent, checklist marker).
QTextBlockFormat visualBlock(const QTextBlockFormat &format);

// Real families for a font token; the token's own face first, then installed look-alikes.
QStringList fontFamilies(const QString &token);
QStringList monospaceFamilies();
// A colour from the forms documents carry: #RGB, #RRGGBB, #AARRGGBB, names, rgb()/rgba().
std::optional<QColor> parseColor(const QString &text);
// The form the toolbar writes: "#AARRGGBB", upper case.
QString colorText(const QColor &color);

// Brings blocks firstBlock..lastBlock (block numbers) and the lists around them in line with
// their attributes. Only what differs is changed, so a consistent range costs no undo step.
void restyle(QTextDocument *document, int firstBlock, int lastBlock);
// Only the lists: for a document whose formats were made visual as they were inserted.
void relist(QTextDocument *document, int firstBlock, int lastBlock);

} // namespace DocumentStyle
