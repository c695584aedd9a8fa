#pragma once

#include "models/DiaryEntry.h"
#include "models/EntrySummary.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <array>

// Matching rules of the entry search: title, the document's own text, and the entry's date in
// several written forms.
class SearchService {
public:
    // The matching entries in the given order; the list itself for a blank query.
    static QList<DiaryEntry> searchEntries(const QList<DiaryEntry> &entries, const QString &query);

    // A query taken apart once: its lower-case trimmed text and the date it names, if any.
    // Substring search for one needle, prepared once and run over many texts
    // (Boyer-Moore-Horspool on the low byte of each UTF-16 unit).
    class Finder {
    public:
        Finder() = default;
        explicit Finder(const QString &needle);
        bool in(QStringView haystack) const;

    private:
        QString _needle;
        std::array<quint16, 256> _skip{};
    };

    // The same search over bytes (the summaries' lower-case UTF-8).
    class ByteFinder {
    public:
        ByteFinder() = default;
        explicit ByteFinder(QByteArray needle);
        bool in(QByteArrayView haystack) const;

    private:
        QByteArray _needle;
    };

    struct Query {
        QString text;
        Finder finder;
        ByteFinder bytes;
        // Only digits, separators, a colon, a point or a space can occur in a date's text.
        bool mayMatchDateText = false;
        int year = -1;                                   // "2024"
        int monthYear = -1, month = -1;                  // "2024-3", "03/2024"
        int dateYear = -1, dateMonth = -1, dateDay = -1; // "2024-3-05"
    };
    static Query prepareQuery(const QString &query);

    // The texts an entry is searched by, worked out once per entry.
    struct Searchable {
        QString lowerTitle;
        // The document's text (the text of its inserts, not its JSON), tags in the manner of
        // HTML replaced by a space, in lower case.
        QString lowerContent;
        QDate date;
        // The date's standard text form and its four written forms.
        std::array<QString, 5> dateTexts;
    };
    static Searchable searchable(const DiaryEntry &entry);
    static QString searchableContent(const QVariant &content);

    static bool _matchesSearch(const Searchable &entry, const Query &query);
    static bool _matchesSearch(const EntrySummary &entry, const Query &query);
    static bool _matchesSearch(const DiaryEntry &entry, const Query &query) {
        return _matchesSearch(searchable(entry), query);
    }
};

// The search over the entries held in memory: their summaries carry the texts already, so a
// query only scans. The scan is split over the cores for long lists.
class SummarySearch {
public:
    // The matching entries in the given order; all of them for a blank query.
    static QList<EntrySummary> search(const QList<EntrySummary> &entries, const QString &query,
                                      int threads = 0);
};
