#pragma once

#include <QString>
#include <QStringList>

class AppLocalizations;

// The editor component's own texts (toolbar tooltips, its menus, the link dialog and the find
// bar), one member per text, each asked of the display language's translations. The entry
// editor's texts proper (title, placeholder, delete dialog) are AppLocalizations' own.
class EditorTexts {
public:
    explicit EditorTexts(const AppLocalizations &l10n) : _l10n(&l10n) {}

    // "en", "ja", "ko", "zh" (a country suffix is ignored); anything else is English.
    static EditorTexts forLanguage(const QString &languageCode);

    QString undo() const;
    QString redo() const;
    QString font() const;
    QString fontDefault() const;
    QString sansSerif() const;
    QString serif() const;
    QString monospace() const;
    QString size() const;
    QString sizeSmall() const;
    QString sizeNormal() const;
    QString sizeLarge() const;
    QString sizeHuge() const;
    QString bold() const;
    QString italic() const;
    QString underline() const;
    QString strike() const;
    QString inlineCode() const;
    QString subscript() const;
    QString superscript() const;
    QString textColor() const;
    QString backgroundColor() const;
    QString defaultColor() const;
    QString customColor() const; // "Custom…": the full colour dialog
    // The names of the palette's preset colours, in the order of EditorToolbar's swatches.
    QStringList presetColorNames() const;
    QString clearFormatting() const;
    QString insertImage() const;
    QString headingStyle() const;
    QString normalText() const;
    QString heading1() const;
    QString heading2() const;
    QString heading3() const;
    QString numberedList() const;
    QString bulletList() const;
    QString checklist() const;
    QString codeBlock() const;
    QString quote() const;
    QString indentMore() const;
    QString indentLess() const;
    QString link() const;
    QString linkPrompt() const;
    QString find() const;
    QString findPlaceholder() const;
    QString findPrevious() const;
    QString findNext() const;
    QString findClose() const;
    QString findNoMatches() const;
    QString findCount(int current, int total) const; // "3 / 12"

private:
    const AppLocalizations *_l10n;
};
