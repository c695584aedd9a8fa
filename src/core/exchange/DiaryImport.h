#pragma once

#include "exchange/ImportTypes.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <functional>

class DiaryStore;

// Puts what a source gave into the diary.
//
// Nothing in the diary is hidden or written over: a day that already has an entry gets the
// imported text appended to its newest entry, below a divider line. What an earlier import of
// the same source already put there is recognised and not added again: an imported entry whose
// text (and pictures) the day's entries already hold is left out. That is worked out from the
// deciphered entries themselves, so the diary keeps no record of its own about imports.
//
// A source's entries of one day are joined into one, below dividers, but for entries the source
// kept as rows of their own (ImportedEntry::ownRow), which stay so where the day was empty.
namespace DiaryImport {

struct Preview {
    Exchange::ImportSource::Kind kind = Exchange::ImportSource::Kind::MarkdownFolder;
    // Entries the import writes: new ones and ones appended to an existing entry.
    int toWrite = 0;
    // Entries the diary already holds (an earlier import of this source).
    int alreadyThere = 0;
    // The days of the entries it writes.
    QDate first;
    QDate last;
    // Days that already have an entry, where the import appends.
    QList<QDate> appendedDays;
    QMap<Exchange::Skip, int> skipped;
};

Preview preview(DiaryStore &store, const Exchange::ImportSource &source);

struct Result {
    int added = 0;    // new entries
    int appended = 0; // appended to an existing entry
    int unchanged = 0; // already there
};

// Called after each entry with how many are done of how many; false stops the import.
using Progress = std::function<bool(int done, int total)>;

// Writes the source into the diary in one transaction: when anything fails, or progress says
// stop (ImportCancelled), nothing of it stays. `now` stamps the entries it changes.
Result apply(DiaryStore &store, const Exchange::ImportSource &source, const QDateTime &now,
             const Progress &progress = {});

} // namespace DiaryImport
