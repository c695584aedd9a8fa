#pragma once

#include "models/DiaryEntry.h"

#include <QHash>
#include <QList>
#include <QString>

// Matching rules of the entry search: title, the document's own text, and the entry's date in
// several written forms.
class SearchService {
public:
    // The matching entries in the given order; the list itself for a blank query.
    static QList<DiaryEntry> searchEntries(const QList<DiaryEntry> &entries, const QString &query);

    // Lower case, then trimmed: the form _matchesSearch expects.
    static QString prepareQuery(const QString &query);

    // What the content test searches: the document's text (the text of its inserts, not its
    // JSON), tags in the manner of HTML replaced by a space, in lower case.
    static QString searchableContent(const QVariant &content);

    // preparedQuery must come from prepareQuery. lowerContent, when given, must be
    // searchableContent(entry.content()) (a cache); otherwise it is worked out here.
    static bool _matchesSearch(const DiaryEntry &entry, const QString &preparedQuery,
                               const QString *lowerContent = nullptr);
};

// Each entry's searchable text, kept between queries and worked out again only for entries
// whose content changed.
class SearchIndex {
public:
    QList<DiaryEntry> search(const QList<DiaryEntry> &entries, const QString &query);
    void clear() { _cache.clear(); }

private:
    struct Cached {
        QString rawContent;
        QString lowerContent;
    };
    const QString &lowerContentOf(const DiaryEntry &entry);
    QHash<qint64, Cached> _cache;
};
