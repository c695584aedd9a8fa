/*
 * Supplies the editor's wording by passing a context and an English source text to the
 * translations of one language. Each call asks again and keeps no result, so the object is no more
 * than a pointer to its AppLocalizations and is cheap to copy. Switching language means building
 * another EditorTexts and handing it to the widgets, as EditorToolbar::setTexts expects. Changing
 * an English text here also changes what is asked of the translations, so the two have to be
 * edited together.
 */
#include "widgets/editor/EditorTexts.h"

#include "l10n/AppLocalizations.h"

// The new object keeps the address of the AppLocalizations it is given, not a copy, so that object
// must outlive this one and every copy of it, such as the one the toolbar stores.
EditorTexts EditorTexts::forLanguage(const QString &languageCode) {
    return EditorTexts(AppLocalizations::forLanguage(languageCode));
}

// One text per line, as a table: kept out of automatic formatting. The contexts are the parts
// of the editor that show the texts.
// clang-format off
QString EditorTexts::undo() const { return _l10n->translate("EditorToolbar", "Undo"); }
QString EditorTexts::redo() const { return _l10n->translate("EditorToolbar", "Redo"); }
QString EditorTexts::font() const { return _l10n->translate("EditorToolbar", "Font"); }
QString EditorTexts::fontDefault() const { return _l10n->translate("EditorToolbar", "Default"); }
QString EditorTexts::sansSerif() const { return _l10n->translate("EditorToolbar", "Sans Serif"); }
QString EditorTexts::serif() const { return _l10n->translate("EditorToolbar", "Serif"); }
QString EditorTexts::monospace() const { return _l10n->translate("EditorToolbar", "Monospace"); }
QString EditorTexts::size() const { return _l10n->translate("EditorToolbar", "Font size"); }
QString EditorTexts::sizeSmall() const { return _l10n->translate("EditorToolbar", "Small"); }
// Names the size that carries no attribute: the toolbar pairs this text with an empty value.
// normalText() is the separate wording for a line without a heading.
QString EditorTexts::sizeNormal() const { return _l10n->translate("EditorToolbar", "Normal"); }
QString EditorTexts::sizeLarge() const { return _l10n->translate("EditorToolbar", "Large"); }
QString EditorTexts::sizeHuge() const { return _l10n->translate("EditorToolbar", "Huge"); }
QString EditorTexts::bold() const { return _l10n->translate("EditorToolbar", "Bold"); }
QString EditorTexts::italic() const { return _l10n->translate("EditorToolbar", "Italic"); }
QString EditorTexts::underline() const { return _l10n->translate("EditorToolbar", "Underline"); }
QString EditorTexts::strike() const { return _l10n->translate("EditorToolbar", "Strikethrough"); }
QString EditorTexts::inlineCode() const { return _l10n->translate("EditorToolbar", "Inline code"); }
QString EditorTexts::subscript() const { return _l10n->translate("EditorToolbar", "Subscript"); }
QString EditorTexts::superscript() const { return _l10n->translate("EditorToolbar", "Superscript"); }
QString EditorTexts::textColor() const { return _l10n->translate("EditorToolbar", "Text color"); }
QString EditorTexts::backgroundColor() const { return _l10n->translate("EditorToolbar", "Background color"); }
QString EditorTexts::defaultColor() const { return _l10n->translate("EditorToolbar", "Default color"); }
QString EditorTexts::customColor() const { return _l10n->translate("EditorToolbar", "Custom…"); }
// The order is a contract with kPresetColors in the toolbar, which pairs names and colours by
// index alone: index 2 is Red here and must be the red there. Adding, removing or moving a name
// calls for the same change in that table.
QStringList EditorTexts::presetColorNames() const {
    return {_l10n->translate("EditorToolbar", "Black"),  _l10n->translate("EditorToolbar", "Grey"),
            _l10n->translate("EditorToolbar", "Red"),    _l10n->translate("EditorToolbar", "Orange"),
            _l10n->translate("EditorToolbar", "Yellow"), _l10n->translate("EditorToolbar", "Green"),
            _l10n->translate("EditorToolbar", "Teal"),   _l10n->translate("EditorToolbar", "Blue"),
            _l10n->translate("EditorToolbar", "Purple"), _l10n->translate("EditorToolbar", "Pink")};
}
QString EditorTexts::clearFormatting() const { return _l10n->translate("EditorToolbar", "Clear formatting"); }
QString EditorTexts::insertImage() const { return _l10n->translate("EditorToolbar", "Insert image"); }
QString EditorTexts::headingStyle() const { return _l10n->translate("EditorToolbar", "Heading style"); }
// Entry 0 of the heading box, followed by the three headings, so that the position in the box
// equals the heading level.
QString EditorTexts::normalText() const { return _l10n->translate("EditorToolbar", "Normal text"); }
QString EditorTexts::heading1() const { return _l10n->translate("EditorToolbar", "Heading 1"); }
QString EditorTexts::heading2() const { return _l10n->translate("EditorToolbar", "Heading 2"); }
QString EditorTexts::heading3() const { return _l10n->translate("EditorToolbar", "Heading 3"); }
QString EditorTexts::numberedList() const { return _l10n->translate("EditorToolbar", "Numbered list"); }
QString EditorTexts::bulletList() const { return _l10n->translate("EditorToolbar", "Bullet list"); }
QString EditorTexts::checklist() const { return _l10n->translate("EditorToolbar", "Checklist"); }
QString EditorTexts::codeBlock() const { return _l10n->translate("EditorToolbar", "Code block"); }
QString EditorTexts::quote() const { return _l10n->translate("EditorToolbar", "Quote"); }
QString EditorTexts::indentMore() const { return _l10n->translate("EditorToolbar", "Increase indent"); }
QString EditorTexts::indentLess() const { return _l10n->translate("EditorToolbar", "Decrease indent"); }
QString EditorTexts::link() const { return _l10n->translate("LinkDialog", "Link"); }
QString EditorTexts::linkPrompt() const { return _l10n->translate("LinkDialog", "Address (leave empty to remove the link):"); }
// The tooltip of the toolbar button, hence the toolbar context; the texts inside the bar itself
// use FindBar.
QString EditorTexts::find() const { return _l10n->translate("EditorToolbar", "Find in document"); }
QString EditorTexts::findPlaceholder() const { return _l10n->translate("FindBar", "Find"); }
QString EditorTexts::findPrevious() const { return _l10n->translate("FindBar", "Previous match"); }
QString EditorTexts::findNext() const { return _l10n->translate("FindBar", "Next match"); }
QString EditorTexts::findClose() const { return _l10n->translate("FindBar", "Close"); }
QString EditorTexts::findNoMatches() const { return _l10n->translate("FindBar", "No matches"); }
// clang-format on

QString EditorTexts::findCount(int current, int total) const {
    // Each arg() fills the lowest numbered marker left, so current goes to %1 and total to %2: 3
    // and 12 give "3 / 12". A translation may change the order of the markers but has to keep
    // both.
    return _l10n->translate("FindBar", "%1 / %2").arg(current).arg(total);
}
