#pragma once

#include "models/EntrySummary.h"

#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

class AppState;
class EntryListModel;
class EntryListView;
class QLabel;
class QModelIndex;
class QStackedLayout;

// The list of the search view: one card per entry, newest day first, showing the state's
// search results while a search is active and every entry otherwise; or, with nothing to
// show, a centred note that there are no entries (or, while a search runs, that it does). It
// only reads the state.
class ListViewWidget : public QWidget {
    Q_OBJECT

public:
    explicit ListViewWidget(AppState &state, QWidget *parent = nullptr);
    ~ListViewWidget() override;

    // Called with the entry of a clicked card, or of the current card on Enter. The call comes
    // on the next turn of the event loop, so the handler may replace or delete this widget.
    void setOnEntryTap(std::function<void(const EntrySummary &)> handler);
    // A notice of the state has arrived and the list is not yet redrawn from it.
    bool isRefreshPending() const { return _refreshTimer.isActive(); }

private:
    void setupLayout();
    QWidget *setupEmptyState();
    void refresh();
    void applyTheme(bool dark);
    void retranslate(const QString &language);
    // "No entries found", or "Searching…" while a search has given nothing yet.
    void showEmptyNote();
    void choose(const QModelIndex &index);

    AppState &_state;
    std::function<void(const EntrySummary &)> _onEntryTap;
    QTimer _refreshTimer;
    std::optional<bool> _dark;
    QString _language;

    EntryListModel *_model = nullptr;
    EntryListView *_view = nullptr;
    QStackedLayout *_stack = nullptr;
    QWidget *_emptyState = nullptr;
    QLabel *_emptyIcon = nullptr;
    QLabel *_emptyTitle = nullptr;
    QLabel *_emptyHint = nullptr;
};
