/*
 * Lists the entries of a range of days as clickable rows, or shows a text when the range has none.
 * Each call of showDays() filters and sorts the summaries it is given and builds the rows afresh.
 * A row carries its day as item data, which the click handler reads back to emit dayChosen.
 */
#include "widgets/calendar/WeekAgenda.h"

#include "app/Theme.h"
#include "l10n/DateFormats.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr int kRowHeight = 36;
constexpr int kTextPx = 14;
} // namespace

WeekAgenda::WeekAgenda(QWidget *parent)
    : QWidget(parent), _list(new QListWidget(this)), _empty(new QLabel(this)) {
    setObjectName(QStringLiteral("weekAgenda"));
    _list->setObjectName(QStringLiteral("weekAgendaList"));
    // Rows still react to clicks, but the list never takes the keyboard focus from another widget.
    _list->setFocusPolicy(Qt::NoFocus);
    _list->setFrameShape(QFrame::NoFrame);
    _list->setSelectionMode(QAbstractItemView::NoSelection);
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _list->setTextElideMode(Qt::ElideRight);
    _list->setCursor(Qt::PointingHandCursor);
    _list->setFont(Theme::pixelFont(font(), kTextPx));
    _empty->setObjectName(QStringLiteral("weekAgendaEmpty"));
    _empty->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    _empty->setWordWrap(true);
    _empty->setFont(Theme::pixelFont(font(), kTextPx));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);
    // Both widgets stretch alike, and a hidden one takes no room in the layout, so the visible one
    // fills the column.
    column->addWidget(_list, 1);
    column->addWidget(_empty, 1);
    connect(_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { emit dayChosen(item->data(Qt::UserRole).toDate()); });
}

// Both ends of the range are included: first and last on the same day list that day's entries.
void WeekAgenda::showDays(const QList<EntrySummary> &entries, const QDate &first, const QDate &last,
                          const QString &languageCode, const QString &noEntriesText,
                          const QString &noContentText) {
    // One date comparison per summary held in memory, nothing read from storage: well under a
    // millisecond at ten thousand entries.
    QList<EntrySummary> shown;
    for (const EntrySummary &entry : entries)
        if (entry.day() >= first && entry.day() <= last)
            shown.append(entry);
    // The swapped arguments turn the newerFirst order around; entries that compare equal keep the
    // order they came in.
    std::stable_sort(shown.begin(), shown.end(), [](const EntrySummary &a, const EntrySummary &b) {
        return EntrySummary::newerFirst(b, a);
    });

    _list->clear();
    for (const EntrySummary &entry : shown) {
        // A title of spaces alone counts as missing and gives way to the preview, then to
        // noContentText. Trimming serves the test only: the title is shown as written.
        const QString what = !entry.title().trimmed().isEmpty() ? entry.title()
                             : !entry.preview().isEmpty()       ? entry.preview()
                                                                : noContentText;
        // Passing the list to the constructor appends the item and hands over its ownership, so
        // clear() deletes it on the next call.
        auto *item = new QListWidgetItem(DateFormats::listDate(entry.day(), languageCode) +
                                             QStringLiteral("  ·  ") + what,
                                         _list);
        item->setData(Qt::UserRole, entry.day());
        item->setSizeHint(QSize(0, kRowHeight));
    }
    _empty->setText(noEntriesText);
    _list->setVisible(!shown.isEmpty());
    _empty->setVisible(shown.isEmpty());
}

void WeekAgenda::setColors(const QColor &text, const QColor &dimmedText, const QColor &hover) {
    // Replaces the whole style sheet, so repeated colour changes do not pile up.
    _list->setStyleSheet(QStringLiteral("QListWidget { background: transparent; color: %1; }"
                                        "QListWidget::item { padding-left: 8px;"
                                        " border-radius: 8px; }"
                                        "QListWidget::item:hover { background: %2; }")
                             .arg(Theme::css(text), Theme::css(hover)));
    QPalette palette = _empty->palette();
    palette.setColor(QPalette::WindowText, dimmedText);
    _empty->setPalette(palette);
}
