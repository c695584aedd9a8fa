/*
 * Keeps search results in step with a query and an index that may both change while a scan runs.
 * Each such change raises a generation number and, unless the query is blank, asks for a scan. A
 * scan carries the number it began with, and its matches are taken only if that number still holds
 * when it ends.
 */
#include "state/EntrySearch.h"

#include "content/ContentDocument.h"
#include "services/SearchService.h"
#include "state/EntryIndex.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

EntrySearch::EntrySearch(const EntryIndex &index, QObject *parent)
    : QObject(parent), _index(index) {}

void EntrySearch::setQuery(const QString &query) {
    _query = query;
    ++_generation;
    if (Content::isBlank(query)) {
        _isSearching = false;
        _results.clear();
        emit changed();
        return;
    }
    _isSearching = true;
    start();
    emit changed();
}

void EntrySearch::clear() {
    _query.clear();
    _results.clear();
    _isSearching = false;
    // With both this and _isSearching off, a scan still running neither delivers its matches nor
    // starts another when it ends.
    _again = false;
    ++_generation;
}

void EntrySearch::indexChanged(const std::optional<EntrySummary> &stored,
                               std::optional<qint64> removed) {
    if (!_isSearching)
        return;
    // Until the scan below ends, the results at least never show what is gone.
    if (removed)
        _results.removeIf([&](const EntrySummary &e) { return e.id() == removed; });
    // The summary is replaced without asking whether it still matches the query or belongs
    // elsewhere in the order; the new scan settles both.
    if (stored) {
        for (EntrySummary &e : _results)
            if (e.id() == stored->id())
                e = *stored;
    }
    ++_generation;
    start();
    emit changed();
}

void EntrySearch::start() {
    if (_running) {
        _again = true;
        return;
    }
    _running = true;
    _again = false;
    const quint64 generation = _generation;
    const QList<EntrySummary> entries = _index.entries(); // shares the data; saves meanwhile detach
    const QString query = _query;
    auto *watcher = new QFutureWatcher<QList<EntrySummary>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        _running = false;
        // If "a" starts a scan as generation 1 and "ab" makes it 2 meanwhile, 1 != 2 drops the
        // first matches and start() runs again for "ab".
        if (generation == _generation && _isSearching) {
            _results = watcher->result();
            std::stable_sort(_results.begin(), _results.end(), EntrySummary::newerFirst);
        } else if (_isSearching && _again) {
            start();
            return;
        }
        emit changed();
    });
    watcher->setFuture(
        QtConcurrent::run([entries, query] { return SummarySearch::search(entries, query); }));
}
