#pragma once

#include "models/EntrySummary.h"

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

class EntryIndex;

// The search over the diary's index. A query's scan runs on a worker; one scan at a time: a
// query typed while another runs waits for it and then replaces it, so a fast typist never
// queues a scan per key and an older query's results are never shown. The results are copies
// of summaries, so they follow every change of the index (indexChanged()): a saved entry shows
// its new text and a deleted one goes, at once and again when the scan over the new index ends.
class EntrySearch : public QObject {
    Q_OBJECT

public:
    EntrySearch(const EntryIndex &index, QObject *parent);

    const QString &query() const { return _query; }
    const QList<EntrySummary> &results() const { return _results; }
    // A query that is not blank is set.
    bool isSearching() const { return _isSearching; }
    // A scan runs; its results replace results() when it ends unless a newer query came.
    bool isRunning() const { return _running; }

    void setQuery(const QString &query);
    // No query, no results; a scan still running is dropped when it ends. Tells no one: it is
    // part of the caller's larger change.
    void clear();
    // The index changed under the results. `stored` is an entry's new summary, `removed` a row
    // that went; either may be absent (a whole new index).
    void indexChanged(const std::optional<EntrySummary> &stored = std::nullopt,
                      std::optional<qint64> removed = std::nullopt);

signals:
    void changed();

private:
    void start();

    const EntryIndex &_index;
    QString _query;
    QList<EntrySummary> _results;
    bool _isSearching = false;
    bool _running = false;
    bool _again = false;
    quint64 _generation = 0;
};
