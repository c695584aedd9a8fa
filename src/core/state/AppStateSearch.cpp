// The search operations of the application state.

#include "state/AppState.h"

#include "content/ContentDocument.h"
#include "services/SearchService.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

void AppState::setSearchQuery(const QString &query) {
    _searchQuery = query;
    ++_searchGeneration;
    if (Content::isBlank(query)) {
        _isSearching = false;
        _searchResults.clear();
        notify();
        return;
    }
    _isSearching = true;
    startSearch();
    notify();
}

// One scan at a time: a query typed while another runs waits for it and then replaces it, so
// a fast typist never queues a scan per key and an older query's results are never shown.
void AppState::startSearch() {
    if (_searchRunning) {
        _searchAgain = true;
        return;
    }
    _searchRunning = true;
    _searchAgain = false;
    const quint64 generation = _searchGeneration;
    const QList<EntrySummary> entries = _index.entries(); // shares the data; saves meanwhile detach
    const QString query = _searchQuery;
    auto *watcher = new QFutureWatcher<QList<EntrySummary>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        _searchRunning = false;
        if (generation == _searchGeneration && _isSearching) {
            _searchResults = watcher->result();
            std::stable_sort(_searchResults.begin(), _searchResults.end(),
                             EntrySummary::newerFirst);
        } else if (_isSearching && _searchAgain) {
            startSearch();
            return;
        }
        notify();
    });
    watcher->setFuture(
        QtConcurrent::run([entries, query] { return SummarySearch::search(entries, query); }));
}

void AppState::clearSearch() {
    _searchQuery.clear();
    ++_searchGeneration;
    _isSearching = false;
    _searchResults.clear();
    notify();
}
