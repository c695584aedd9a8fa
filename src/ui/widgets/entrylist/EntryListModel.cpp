/*
 * Holds the sorted entries behind the list view and answers its queries. A list enters through
 * setSource, which either leaves the model alone or swaps both held lists within one reset. Rows
 * are then read through entryOf, by data here and by the card delegate when it paints. The date
 * language is separate state that affects only the accessible text.
 */
#include "widgets/entrylist/EntryListModel.h"

#include "l10n/DateFormats.h"
#include "state/AppState.h"

#include <algorithm>

EntryListModel::EntryListModel(QObject *parent) : QAbstractListModel(parent) {}

const QList<EntrySummary> &EntryListModel::listToShow(const AppState &state) {
    return state.isSearching() ? state.searchResults() : state.entries();
}

bool EntryListModel::setSource(const QList<EntrySummary> &source) {
    // Two empty lists count as the same whatever their storage, so an empty source given to a new
    // model causes no reset.
    const bool same = source.size() == _source.size() &&
                      (source.isEmpty() || source.constData() == _source.constData());
    if (same)
        return false;

    // The search results come sorted and the loaded diary nearly so (only entries stored in
    // this run sit in front): the check is one pass, and a sorted list is shared, not copied.
    QList<EntrySummary> sorted = source;
    if (!std::is_sorted(sorted.cbegin(), sorted.cend(), EntrySummary::newerFirst))
        std::stable_sort(sorted.begin(), sorted.end(), EntrySummary::newerFirst);

    beginResetModel();
    // Kept in the caller's order, because the next call compares storage with it; sorting may have
    // given _shown its own.
    _source = source;
    _shown = std::move(sorted);
    endResetModel();
    return true;
}

const EntrySummary *EntryListModel::entryOf(const QModelIndex &index) {
    const auto *model = qobject_cast<const EntryListModel *>(index.model());
    if (!model || index.row() < 0 || index.row() >= model->_shown.size())
        return nullptr;
    // Points into _shown, so it must not be kept past a reset.
    return &model->_shown.at(index.row());
}

void EntryListModel::setLanguage(const QString &languageCode) {
    if (languageCode == _language)
        return;
    _language = languageCode;
    // Without rows, index(0) would be invalid.
    if (!_shown.isEmpty())
        emit dataChanged(index(0), index(int(_shown.size()) - 1), {Qt::AccessibleTextRole});
}

int EntryListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(_shown.size());
}

QVariant EntryListModel::data(const QModelIndex &index, int role) const {
    const EntrySummary *entry = entryOf(index);
    if (!entry)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        // What typing a letter in the list jumps to.
        return entry->title().trimmed().isEmpty() ? entry->preview() : entry->title();
    case Qt::AccessibleTextRole: {
        QStringList parts{DateFormats::listDate(entry->day(), _language)};
        if (!entry->title().trimmed().isEmpty())
            parts << entry->title();
        if (!entry->preview().isEmpty())
            parts << entry->preview();
        return parts.join(QStringLiteral(", "));
    }
    default:
        return {};
    }
}
