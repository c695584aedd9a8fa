#pragma once

#include <QIcon>

class QColor;

// The editor's toolbar and heading icons, drawn in code on a 24 × 24 grid so that they take
// the theme's colour and stay sharp at any device pixel ratio.
namespace EditorIcons {

enum class Kind {
    Undo,
    Redo,
    Font,
    Size,
    Bold,
    Italic,
    Underline,
    Strike,
    Code,
    Subscript,
    Superscript,
    TextColor,
    Background,
    Clear,
    Image,
    OrderedList,
    BulletList,
    Checklist,
    CodeBlock,
    Quote,
    IndentMore,
    IndentLess,
    Link,
    Find,
    Bin,
    Up,
    Down,
    Close,
};

QIcon icon(Kind kind, const QColor &color);

} // namespace EditorIcons
