#pragma once

#include <QWidget>
#include <functional>
#include <optional>

class AppState;
class EntrySummary;
class ListViewWidget;
class QAction;
class QLabel;
class QLineEdit;

// The right-hand pane in search mode: the search field, how many entries matched, and the
// entry list. The field shows the state's query; every edit runs a new search, and its clear
// button (shown while there is a query) clears it.
class SearchView : public QWidget {
    Q_OBJECT

public:
    explicit SearchView(AppState &state, QWidget *parent = nullptr);

    void setOnEntryChosen(std::function<void(const EntrySummary &)> handler);
    // Makes the field show the state's query (the search text holder follows the state).
    void followState();
    void focusField();

    QLineEdit *field() const { return _field; }
    QLabel *resultCount() const { return _count; }
    ListViewWidget *list() const { return _list; }

private:
    void retranslate();
    void applyTheme();
    void showCount();

    AppState &_state;
    QLineEdit *_field;
    QAction *_clear;
    QLabel *_count;
    ListViewWidget *_list;
    std::function<void(const EntrySummary &)> _onEntryChosen;
    std::optional<bool> _dark;
};
