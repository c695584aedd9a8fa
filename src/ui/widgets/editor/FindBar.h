#pragma once

#include "widgets/editor/EditorTexts.h"

#include <QColor>
#include <QList>
#include <QTextCursor>
#include <QWidget>
#include <optional>

class QLabel;
class QLineEdit;
class QTextEdit;
class QToolButton;

// Find in the document: every match highlighted, the current one selected; Enter and the
// arrows step through them, Escape closes the bar. Embeds are never matched.
class FindBar : public QWidget {
    Q_OBJECT

public:
    explicit FindBar(QTextEdit *edit, QWidget *parent = nullptr);

    // How a match is marked on a page of the given colour: the current one orange, the others
    // yellow, each with a text colour that reads on it.
    struct MatchLook {
        QColor background;
        QColor text;
    };
    static MatchLook matchLook(bool current, const QColor &page);

    void setTexts(const EditorTexts &texts);
    void setIconColor(const QColor &color);
    // Shows the bar with the selection (if on one line) as the search text, focused.
    void open();
    void close();
    void next();
    void previous();
    int matchCount() const { return int(_matches.size()); }
    int currentIndex() const { return _current; }

private:
    void search();
    void showCurrent();
    void highlight();

    QTextEdit *_edit;
    std::optional<EditorTexts> _texts;
    QLineEdit *_field;
    QLabel *_count;
    QToolButton *_previous;
    QToolButton *_next;
    QToolButton *_close;
    QList<QTextCursor> _matches;
    int _current = -1;
};
