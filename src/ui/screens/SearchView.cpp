/*
 * Joins a search field, a count and the entry list to the query held by the state. Typing writes
 * the query to the state, and the state's changed() signal brings the texts, colours and count up
 * to date. followState() goes the other way, from state to field; it runs once during
 * construction, and after that a query changed elsewhere shows in the field when the owner calls
 * it.
 */
#include "screens/SearchView.h"

#include "app/Theme.h"
#include "app/UiContext.h"
#include "state/AppState.h"
#include "widgets/PaintedIcons.h"
#include "widgets/ViewTexts.h"
#include "widgets/entrylist/ListViewWidget.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

SearchView::SearchView(AppState &state, QWidget *parent) : QWidget(parent), _state(state) {
    setObjectName(QStringLiteral("searchView"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 0);
    column->setSpacing(12);

    _field = new QLineEdit;
    _field->setObjectName(QStringLiteral("searchField"));
    _field->setMinimumHeight(44);
    // Added before the clear action, so applyTheme() finds it with actions().first() and gives it
    // the magnifier.
    _field->addAction(new QAction(_field), QLineEdit::LeadingPosition);
    _clear = new QAction(_field);
    _clear->setObjectName(QStringLiteral("clearSearchAction"));
    _field->addAction(_clear, QLineEdit::TrailingPosition);
    column->addWidget(_field);

    _count = new QLabel;
    _count->setObjectName(QStringLiteral("searchResultCount"));
    _count->setFont(Theme::pixelFont(font(), 13));
    _count->hide();
    column->addWidget(_count);

    _list = new ListViewWidget(state);
    column->addWidget(_list, 1);

    // Only the person's own edits search: setting the text from the state does not.
    connect(_field, &QLineEdit::textEdited, this, [this](const QString &text) {
        _state.updateActivity();
        _state.setSearchQuery(text);
        _clear->setVisible(!text.isEmpty());
    });
    connect(_clear, &QAction::triggered, this, [this] {
        _state.updateActivity();
        _state.clearSearch();
        // clear() does not emit textEdited, so the state is cleared and the action hidden by hand.
        _field->clear();
        _clear->setVisible(false);
    });
    // _onEntryChosen is looked up at each tap, so the handler may be set or replaced after
    // construction.
    _list->setOnEntryTap([this](const EntrySummary &entry) {
        if (_onEntryChosen)
            _onEntryChosen(entry);
    });
    connect(&_state, &AppState::changed, this, [this] {
        retranslate();
        applyTheme();
        showCount();
    });
    retranslate();
    applyTheme();
    followState();
    showCount();
}

void SearchView::setOnEntryChosen(std::function<void(const EntrySummary &)> handler) {
    _onEntryChosen = std::move(handler);
}

void SearchView::followState() {
    // Setting an equal text again would throw the cursor to the end while the person types.
    if (_field->text() != _state.searchQuery())
        _field->setText(_state.searchQuery());
    _clear->setVisible(!_state.searchQuery().isEmpty());
}

void SearchView::focusField() {
    _field->setFocus(Qt::OtherFocusReason);
}

// While a scan runs the last count stays: it changes once, to the new one.
void SearchView::showCount() {
    const bool searching = _state.isSearching();
    _count->setVisible(searching);
    if (searching && !_state.isSearchRunning())
        _count->setText(
            ViewTexts::entriesFound(Ui::l10n(_state), int(_state.searchResults().size())));
}

void SearchView::retranslate() {
    const AppLocalizations &l10n = Ui::l10n(_state);
    _field->setPlaceholderText(l10n.searchFieldHint());
    _field->setAccessibleName(l10n.searchEntriesTooltip());
    _clear->setText(l10n.clearSearchAction());
    _clear->setToolTip(l10n.clearSearchAction());
}

void SearchView::applyTheme() {
    const bool dark = Ui::isDark(_state);
    // An empty _dark equals neither true nor false, so the first call goes through; later ones
    // repaint the icons only when the theme has changed.
    if (_dark == dark)
        return;
    _dark = dark;
    const Theme::Colors &c = Theme::colors(dark);
    _field->actions().first()->setIcon(PaintedIcons::magnifier(c.dimmedText));
    _clear->setIcon(PaintedIcons::cross(c.dimmedText));
    QPalette palette = _count->palette();
    palette.setColor(QPalette::WindowText, c.dimmedText);
    _count->setPalette(palette);
}
