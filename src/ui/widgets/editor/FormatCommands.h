#pragma once

#include "widgets/editor/DeltaAttributes.h"

#include <QString>

class QTextBlock;
class QTextEdit;

// The formatting operations of the toolbar and the shortcuts. Each is one undo step, changes
// the attribute properties and restyles what it touched.
namespace FormatCommands {

using DeltaAttr::Key;

// The inline attribute's raw value over the selection (empty unless all of it has the same),
// or in the format for the next typed character.
QString inlineValue(const QTextEdit *edit, Key key);
// Sets (raw not empty) or removes an inline attribute on the selection, or for the next typed
// text when nothing is selected.
void setInline(QTextEdit *edit, Key key, const QString &raw);
// Removes the attribute when the selection already has this value, sets it otherwise.
void toggleInline(QTextEdit *edit, Key key, const QString &raw);

// The line attribute of the caret's line.
QString lineValue(const QTextEdit *edit, Key key);
// Sets or removes a line attribute on every line the selection touches. Header, list, code
// block and quote exclude each other, as in the reference editor.
void setLine(QTextEdit *edit, Key key, const QString &raw);
void toggleLine(QTextEdit *edit, Key key, const QString &raw);
// Indent levels 0..8 on the selected lines.
void indent(QTextEdit *edit, int delta);

// Removes inline attributes from the selection (or the next typed text) and line attributes
// from the selected lines.
void clearFormatting(QTextEdit *edit);

// Sets the link on the selection, or the whole link run around the caret; with no selection and
// no link there, inserts the address as linked text. An empty address removes the link.
void setLink(QTextEdit *edit, const QString &address);

// Checked <-> unchecked.
void toggleChecked(QTextEdit *edit, const QTextBlock &block);

} // namespace FormatCommands
