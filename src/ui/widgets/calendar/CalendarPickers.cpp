/*
 * Shows a modal list of years or months and reports the date that the chosen row stands for. The
 * base dialog builds the list and handles the choice; each picker fills the rows in its
 * constructor and turns a row number back into a date in dateForRow. A choice runs through pick,
 * which marks the row, emits selected and closes the dialog. The day of the initial date is
 * carried over, shortened where the new month has fewer days.
 */
#include "widgets/calendar/CalendarPickers.h"

#include "app/Theme.h"
#include "l10n/AppLocalizations.h"
#include "l10n/DateFormats.h"
#include "widgets/calendar/CalendarPages.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {
constexpr int kTitleFontPx = 22;
constexpr int kRowFontPx = 16;
constexpr int kRowHeight = 40;
constexpr int kPadding = 24;
} // namespace

PickerDialog::PickerDialog(const QString &title, const Theme::Colors &colors, QWidget *parent)
    : QDialog(parent), _colors(colors) {
    // The dialog deletes itself when it closes, so it has to be created with new, and a pointer to
    // it must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    // With a parent only that window is blocked; without one the whole application is.
    setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    setWindowTitle(title);
    setupLayout(title);
}

void PickerDialog::setupLayout(const QString &title) {
    QPalette surface = palette();
    surface.setColor(QPalette::Window, _colors.card);
    surface.setColor(QPalette::Base, _colors.card);
    surface.setColor(QPalette::WindowText, _colors.foreground);
    surface.setColor(QPalette::Text, _colors.foreground);
    setPalette(surface);
    setAutoFillBackground(true);

    auto *heading = new QLabel(title);
    heading->setObjectName(QStringLiteral("pickerTitle"));
    heading->setFont(Theme::pixelFont(font(), kTitleFontPx));

    _list = new QListWidget;
    _list->setObjectName(QStringLiteral("pickerList"));
    _list->setAccessibleName(title);
    _list->setFixedSize(kListSide, kListSide);
    _list->setFrameShape(QFrame::NoFrame);
    // The chosen row is shown by its colour and weight; a selection bar would hide both.
    _list->setSelectionMode(QAbstractItemView::NoSelection);
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _list->setStyleSheet(QStringLiteral("QListWidget { background: transparent; }"
                                        "QListWidget::item { padding-left: 12px; }"
                                        "QListWidget::item:hover { background: %1; }")
                             .arg(Theme::css(_colors.button)));
    connect(_list, &QListWidget::clicked, this, [this](const QModelIndex &i) { pick(i.row()); });
    // Enter activates a row. Where the platform activates on a click as well, one click sends both
    // signals, and the _picked flag lets only the first through.
    connect(_list, &QListWidget::activated, this, [this](const QModelIndex &i) { pick(i.row()); });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(16);
    column->addWidget(heading);
    column->addWidget(_list);
    // Ties the dialog to the size its contents ask for, so it cannot be resized by hand.
    column->setSizeConstraint(QLayout::SetFixedSize);
}

// A highlighted row of -1 marks none as chosen; inView then says which row to open at and is
// otherwise unused.
void PickerDialog::setRows(const QStringList &rows, int highlighted, int inView) {
    _list->clear();
    for (const QString &text : rows) {
        // Giving the list as parent appends the item and makes the list its owner.
        auto *item = new QListWidgetItem(text, _list);
        item->setSizeHint(QSize(0, kRowHeight));
    }
    highlight(highlighted);
    _inView = highlighted >= 0 ? highlighted : inView;
    // The keyboard starts on the chosen row.
    _list->setCurrentRow(std::max(_inView, 0));
}

void PickerDialog::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Opens with the chosen row in the middle of the list, its neighbours on both sides.
    if (QListWidgetItem *item = _list->item(_inView))
        _list->scrollToItem(item, QAbstractItemView::PositionAtCenter);
}

void PickerDialog::highlight(int row) {
    _highlighted = row;
    // Every row is set anew, so the one chosen before loses its bold font and colour.
    for (int i = 0; i < _list->count(); ++i) {
        QListWidgetItem *item = _list->item(i);
        const bool chosen = i == row;
        item->setFont(Theme::pixelFont(font(), kRowFontPx, chosen ? QFont::Bold : QFont::Normal));
        item->setForeground(chosen ? _colors.primary : _colors.foreground);
    }
}

// Acts once in the dialog's life: later calls and rows outside the list are ignored.
void PickerDialog::pick(int row) {
    if (_picked || row < 0 || row >= _list->count())
        return;
    _picked = true;
    highlight(row);
    // Emitted before accept, so receivers run while the dialog is still open.
    emit selected(dateForRow(row));
    accept();
}

// ---------------------------------------------------------------------------------------------

YearPicker::YearPicker(const QDate &initialDate, int currentYear, const AppLocalizations &l10n,
                       const Theme::Colors &colors, QWidget *parent)
    : PickerDialog(l10n.selectYearTitle(), colors, parent), _initialDate(initialDate),
      _firstYear(currentYear - kYearsBefore) {
    setObjectName(QStringLiteral("yearPicker"));
    QStringList rows;
    for (int i = 0; i < kYearCount; ++i)
        rows << QString::number(_firstYear + i);
    // Rows count up from _firstYear, so a first year of 1950 would put 1958 in row 8. The current
    // year is in row kYearsBefore, which is why that constant is also the row to open at.
    const int row = initialDate.year() - _firstYear;
    // A shown year outside the list highlights none; the list then opens at this year.
    setRows(rows, row >= 0 && row < kYearCount ? row : -1, kYearsBefore);
}

QDate YearPicker::dateForRow(int row) const {
    // From 29 February 2024, choosing 2023 gives 28 February 2023.
    return CalendarPages::withYearMonth(_initialDate, _firstYear + row, _initialDate.month());
}

MonthPicker::MonthPicker(const QDate &initialDate, const QString &languageCode,
                         const AppLocalizations &l10n, const Theme::Colors &colors, QWidget *parent)
    : PickerDialog(l10n.selectMonthTitle(), colors, parent), _initialDate(initialDate) {
    setObjectName(QStringLiteral("monthPicker"));
    QStringList rows;
    for (int month = 1; month <= 12; ++month)
        rows << DateFormats::monthName(month, languageCode);
    // Rows start at 0 and months at 1: March is row 2, and dateForRow adds the 1 back. A valid
    // date has its month in the list, so both arguments can be the same row.
    setRows(rows, initialDate.month() - 1, initialDate.month() - 1);
}

QDate MonthPicker::dateForRow(int row) const {
    // From 31 January, row 3 is April and gives 30 April of the same year.
    return CalendarPages::withYearMonth(_initialDate, _initialDate.year(), row + 1);
}
