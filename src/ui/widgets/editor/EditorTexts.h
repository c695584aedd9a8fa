#pragma once

#include <QString>

// The editor component's own texts (toolbar tooltips, its menus, the link dialog and the find
// bar) in the four display languages. The entry editor's texts proper (title, placeholder,
// delete dialog) live in AppLocalizations.
struct EditorTexts {
    QString undo, redo, font, fontDefault, sansSerif, serif, monospace, size, sizeSmall, sizeNormal,
        sizeLarge, sizeHuge, bold, italic, underline, strike, inlineCode, subscript, superscript,
        textColor, backgroundColor, defaultColor, clearFormatting, insertImage, headingStyle,
        normalText, heading1, heading2, heading3, numberedList, bulletList, checklist, codeBlock,
        quote, indentMore, indentLess, link, linkPrompt, find, findPlaceholder, findPrevious,
        findNext, findClose, findNoMatches;
    QString findCount(int current, int total) const;

    // "en", "ja", "ko", "zh" (a country suffix is ignored); anything else is English.
    static const EditorTexts &forLanguage(const QString &languageCode);
};
