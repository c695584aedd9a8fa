#pragma once

#include "models/EntrySummary.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>

class AppState;

// The entries the list shows, newest day first: the state's search results while a search is
// active, all entries otherwise. The state notifies often (activity, settings, each step of a
// save), so the model resets only when the list it is given is not the one it shows already.
class EntryListModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit EntryListModel(QObject *parent = nullptr);

    // The list of the state that the entry list follows.
    static const QList<EntrySummary> &listToShow(const AppState &state);

    // Shows `source` sorted newest first (stable; `source` itself is not reordered). Returns
    // whether the model was reset: not when `source` is the list shown already.
    bool setSource(const QList<EntrySummary> &source);
    const EntrySummary &entryAt(int row) const { return _shown.at(row); }
    // The entry of an index of this model, or null for an index of another model.
    static const EntrySummary *entryOf(const QModelIndex &index);

    // The language of the dates read out by assistive technology.
    void setLanguage(const QString &languageCode);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    // The caller's list as last given, kept as a shallow copy. While it is held, any change the
    // owner makes to its own list detaches that list onto new storage, so equal storage and
    // size mean the very same list, without comparing ten thousand entries.
    QList<EntrySummary> _source;
    QList<EntrySummary> _shown;
    QString _language;
};
