/*
 * Looks up the field's text in the editor's document and marks the hits as extra selections, which
 * leave the document and its undo history untouched. Typing, opening, new texts and, while the bar
 * is visible, document edits all lead to search(), which rebuilds the match list and picks the
 * current index. next() and previous() only move that index and put the editor's selection on the
 * match. Both routes end in highlight(), which redraws the marks and the counter. The index is -1
 * exactly when the match list is empty.
 */
#include "widgets/editor/FindBar.h"

#include "Log.h"
#include "app/Theme.h"
#include "widgets/editor/EditorIcons.h"
#include "widgets/editor/EditorTexts.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <utility>

FindBar::FindBar(QTextEdit *edit, QWidget *parent)
    : QWidget(parent), _edit(edit), _field(new QLineEdit(this)), _count(new QLabel(this)),
      _previous(new QToolButton(this)), _next(new QToolButton(this)),
      _close(new QToolButton(this)) {
    setObjectName(QStringLiteral("findBar"));
    _field->setObjectName(QStringLiteral("findField"));
    _field->setClearButtonEnabled(true);
    _count->setObjectName(QStringLiteral("findCount"));
    _previous->setObjectName(QStringLiteral("findPrevious"));
    _next->setObjectName(QStringLiteral("findNext"));
    _close->setObjectName(QStringLiteral("findClose"));
    for (QToolButton *b : {_previous, _next, _close}) {
        b->setAutoRaise(true);
        // With tab focus only, a click on an arrow leaves the keyboard focus in the field.
        b->setFocusPolicy(Qt::TabFocus);
    }
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(_field, 1);
    row->addWidget(_count);
    row->addWidget(_previous);
    row->addWidget(_next);
    row->addWidget(_close);

    connect(_field, &QLineEdit::textChanged, this, &FindBar::search);
    // returnPressed carries no modifiers, so Shift is read from the application's keyboard state.
    connect(_field, &QLineEdit::returnPressed, this, [this] {
        if (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier)
            previous();
        else
            next();
    });
    connect(_previous, &QToolButton::clicked, this, &FindBar::previous);
    connect(_next, &QToolButton::clicked, this, &FindBar::next);
    connect(_close, &QToolButton::clicked, this, &FindBar::close);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Limits Escape to focus inside the bar; pressed in the editor, it does not reach this
    // shortcut.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &FindBar::close);
    connect(edit->document(), &QTextDocument::contentsChanged, this, [this] {
        if (isVisible())
            search();
    });
    hide();
}

void FindBar::setTexts(const EditorTexts &texts) {
    _texts = texts;
    _field->setPlaceholderText(texts.findPlaceholder());
    _field->setAccessibleName(texts.findPlaceholder());
    const std::pair<QToolButton *, QString> names[] = {
        {_previous, texts.findPrevious()},
        {_next, texts.findNext()},
        {_close, texts.findClose()},
    };
    for (const auto &[button, name] : names) {
        button->setToolTip(name);
        button->setAccessibleName(name);
    }
    search();
}

void FindBar::setIconColor(const QColor &color) {
    _previous->setIcon(EditorIcons::icon(EditorIcons::Kind::Up, color));
    _next->setIcon(EditorIcons::icon(EditorIcons::Kind::Down, color));
    _close->setIcon(EditorIcons::icon(EditorIcons::Kind::Close, color));
}

void FindBar::open() {
    const QTextCursor selection = _edit->textCursor();
    const QString selected = selection.selectedText();
    // selectedText() turns a paragraph break into U+2029, so a selection across paragraphs is
    // recognised here and the earlier search text stays.
    if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator))
        _field->setText(selected);
    show();
    _field->setFocus();
    _field->selectAll();
    // setText() signals only a changed text; reopening with the same one needs this call to bring
    // back the marks that close() removed.
    search();
    // Keys are read in order: by the time this line is written, every key typed before the
    // shortcut has reached the entry (the end-to-end tests wait for it).
    PLOG() << "Find bar open";
}

void FindBar::close() {
    hide();
    _matches.clear();
    _current = -1;
    _edit->setExtraSelections({});
    _edit->setFocus();
}

void FindBar::search() {
    _matches.clear();
    _current = -1;
    const QString text = _field->text();
    if (!text.isEmpty()) {
        const QTextDocument *doc = _edit->document();
        // Each search starts after the previous match, so matches never overlap: "aa" in "aaaa"
        // gives two.
        for (QTextCursor c = doc->find(text, 0); !c.isNull(); c = doc->find(text, c))
            _matches.append(c);
        // The first match at or after the caret becomes the current one.
        const int caret = _edit->textCursor().selectionStart();
        // Comparing with the selection's start keeps a match that was just stepped to current.
        // With matches at 4, 20 and 35 and the caret at 10, index 1 is chosen.
        for (int i = 0; i < _matches.size(); ++i)
            if (_matches[i].selectionStart() >= caret) {
                _current = i;
                break;
            }
        // The caret is past the last match, so the first one is taken, as next() would wrap.
        if (_current < 0 && !_matches.isEmpty())
            _current = 0;
    }
    highlight();
}

void FindBar::next() {
    if (_matches.isEmpty())
        return;
    _current = (_current + 1) % int(_matches.size());
    showCurrent();
}

void FindBar::previous() {
    if (_matches.isEmpty())
        return;
    // The size is added first because -1 % 3 is -1 in C++; from index 0 of 3 this gives 2.
    _current = (_current - 1 + int(_matches.size())) % int(_matches.size());
    showCurrent();
}

void FindBar::showCurrent() {
    if (_current >= 0)
        _edit->setTextCursor(_matches[_current]);
    highlight();
}

FindBar::MatchLook FindBar::matchLook(bool current, const QColor &page) {
    // Laid over the page first, so that the text colour is chosen for what is really shown:
    // the page's own text colour (white on a dark page) would not read on the yellow.
    const QColor background =
        Theme::over(current ? QColor(0xFF, 0x98, 0x00, 200) : QColor(0xFF, 0xEB, 0x3B, 180), page);
    return {background, Theme::readableOn(background)};
}

void FindBar::highlight() {
    QList<QTextEdit::ExtraSelection> selections;
    const QColor page = _edit->palette().color(QPalette::Base);
    for (int i = 0; i < _matches.size(); ++i) {
        QTextEdit::ExtraSelection s;
        s.cursor = _matches[i];
        const MatchLook look = matchLook(i == _current, page);
        s.format.setBackground(look.background);
        s.format.setForeground(look.text);
        selections.append(s);
    }
    // This replaces the editor's whole list of extra selections, so an empty list clears the
    // marks, and marks set elsewhere on the same editor would be lost.
    _edit->setExtraSelections(selections);
    if (!_texts)
        return;
    // The index counts from 0 and the counter from 1: index 0 of 5 matches is passed on as 1 and
    // 5.
    if (_field->text().isEmpty())
        _count->clear();
    else if (_matches.isEmpty())
        _count->setText(_texts->findNoMatches());
    else
        _count->setText(_texts->findCount(_current + 1, int(_matches.size())));
}
