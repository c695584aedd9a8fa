/*
 * Paints a weekday row and a grid of day cells, and tells which day lies under a point. setPage()
 * turns the focused day and the format into a first day and a row count; from then on a cell index
 * is an offset in days from _start, shared by marks, painting and hit-testing. Marks are read
 * through the lookup into _marked when the page changes or refreshMarkers() runs, so painting does
 * not call it. Changing today, the selection or the focus within a month repaints only the cells
 * involved.
 */
#include "widgets/calendar/MonthView.h"

#include "app/Theme.h"
#include "widgets/calendar/MonthViewAccessible.h"

#include <QPaintEvent>
#include <QPainter>
#include <QtMath>
#include <algorithm>

using namespace CalendarPages;

namespace {

constexpr int kDayFontPx = 15;
constexpr int kWeekdayFontPx = 12;
// Space between a cell's edge and its today/selected circle.
constexpr qreal kCircleInset = 6;
constexpr qreal kFocusRingWidth = 2;
// Room around the marker dot's pixmap for its antialiased edge.
constexpr qreal kDotMargin = 1;

bool isWeekend(const QDate &day) {
    return day.dayOfWeek() >= 6;
}

} // namespace

MonthView::MonthView(QWidget *parent) : QWidget(parent) {
    MonthViewAccessible::install();
    setObjectName(QStringLiteral("monthView"));
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    updateFonts();
    setPage(QDate::currentDate(), CalendarFormat::Month);
}

void MonthView::setLook(const Look &look) {
    _look = look;
    // The cached dot is keyed by size and pixel ratio, not by colour, so a new look has to drop
    // it.
    _dot = QPixmap();
    update();
}

void MonthView::updateFonts() {
    _dayFont = Theme::pixelFont(font(), kDayFontPx);
    _circleFont = Theme::pixelFont(font(), kDayFontPx, QFont::Bold);
    _weekdayFont = Theme::pixelFont(font(), kWeekdayFontPx);
}

void MonthView::changeEvent(QEvent *event) {
    if (event->type() == QEvent::FontChange) {
        updateFonts();
        update();
    }
    QWidget::changeEvent(event);
}

void MonthView::setWeekdayNames(const QStringList &names) {
    if (names == _weekdayNames)
        return;
    _weekdayNames = names;
    update(0, 0, width(), kWeekdayRowHeight);
}

void MonthView::setEntryLookup(std::function<bool(const QDate &)> hasEntry) {
    // Kept and called again on page changes and refreshes, so whatever it captures must live as
    // long as the grid uses it. An empty function clears all marks.
    _hasEntry = std::move(hasEntry);
    refreshMarkers();
}

void MonthView::setTexts(const AppLocalizations &texts) {
    // Only the address is kept, so the texts must outlive their use here.
    _texts = &texts;
}

void MonthView::setPage(const QDate &focus, CalendarFormat format) {
    const QDate day = clampToSpan(focus);
    if (format == _format && day == _focus)
        return;
    const QDate oldFocus = _focus;
    // An invalid _focus never counts as the same page, so the full path below runs.
    const bool samePageShown =
        format == _format && _focus.isValid() && samePage(day, _focus, format);
    _focus = day;
    _format = format;
    if (samePageShown) {
        // Within a page only the focus ring moves, unless the focused month changed: then the
        // week formats grey other days.
        if (oldFocus.month() != day.month() || oldFocus.year() != day.year()) {
            update();
        } else {
            updateDay(oldFocus);
            updateDay(day);
        }
        announceFocus();
        return;
    }
    // The start and the row count must be set before readMarkers(), which walks the cells of the
    // new page.
    _start = pageStart(day, format);
    const int rows = rowCount(day, format);
    if (rows != _rows) {
        _rows = rows;
        // The size hints depend on _rows, so the layout has to ask for them again.
        updateGeometry();
    }
    readMarkers();
    update();
    announcePage();
    announceFocus();
}

void MonthView::setToday(const QDate &today) {
    if (today == _today)
        return;
    const QDate old = _today;
    _today = today;
    updateDay(old);
    updateDay(today);
}

void MonthView::setSelectedDay(const QDate &day) {
    if (day == _selected)
        return;
    const QDate old = _selected;
    _selected = day;
    updateDay(old);
    updateDay(day);
    announceSelection(old, false);
    announceSelection(day, true);
}

void MonthView::readMarkers() {
    // Cleared whole first, so no mark of a longer page stays behind. Blank and disabled cells are
    // not looked up.
    _marked.fill(false);
    if (!_hasEntry)
        return;
    for (int i = 0; i < cellCount(); ++i) {
        const QDate day = _start.addDays(i);
        const CellKind kind = kindOf(day);
        _marked[i] = (kind == CellKind::Normal || kind == CellKind::Outside) && _hasEntry(day);
    }
}

void MonthView::refreshMarkers() {
    const auto before = _marked;
    readMarkers();
    for (int i = 0; i < cellCount(); ++i) {
        if (before[i] != _marked[i])
            update(cellRectAt(i).toAlignedRect());
    }
}

// --- Geometry ---------------------------------------------------------------------------------

qreal MonthView::rowHeight() const {
    const qreal available = qreal(height() - kWeekdayRowHeight) / std::max(_rows, 1);
    // Once the rows reach their maximum height they stay at the top, and the height left over is
    // empty.
    return std::clamp(available, qreal(kMinRowHeight), qreal(kMaxRowHeight));
}

// Index 9 is row 1, column 2: at a width of 350 its left edge is at 100. Edges may be fractional,
// so repaint areas go through toAlignedRect(), which rounds outwards.
QRectF MonthView::cellRectAt(int index) const {
    const qreal w = width() / 7.0;
    const qreal h = rowHeight();
    const int row = index / 7;
    return QRectF((index % 7) * w, kWeekdayRowHeight + row * h, w, h);
}

// Returns -1 for a day off the page. In month format a neighbouring month's day in the first or
// last row does have an index, though its cell is blank.
int MonthView::indexOf(const QDate &day) const {
    if (!day.isValid() || !_start.isValid())
        return -1;
    const qint64 index = _start.daysTo(day);
    return index >= 0 && index < cellCount() ? int(index) : -1;
}

QRect MonthView::cellRect(const QDate &day) const {
    const int index = indexOf(day);
    return index < 0 ? QRect() : cellRectAt(index).toAlignedRect();
}

// The order of the tests matters: in month format a day of another month is blank even when it
// lies past the span. With the focus in March, a February day on the page is blank in month
// format, but Outside and tappable in the week formats.
MonthView::CellKind MonthView::kindOf(const QDate &day) const {
    const bool outside = day.month() != _focus.month() || day.year() != _focus.year();
    if (outside && _format == CalendarFormat::Month)
        return CellKind::Blank;
    if (!inSpan(day))
        return CellKind::Disabled;
    return outside ? CellKind::Outside : CellKind::Normal;
}

// Edges count as inside, so a point on the line between two cells goes to the one with the lower
// index.
std::optional<QDate> MonthView::tappableDayAt(const QPoint &pos) const {
    for (int i = 0; i < cellCount(); ++i) {
        if (!cellRectAt(i).contains(pos))
            continue;
        const QDate day = _start.addDays(i);
        const CellKind kind = kindOf(day);
        if (kind == CellKind::Normal || kind == CellKind::Outside)
            return day;
        return std::nullopt;
    }
    return std::nullopt;
}

void MonthView::updateDay(const QDate &day) {
    const QRect rect = cellRect(day);
    if (!rect.isEmpty())
        update(rect);
}

QSize MonthView::sizeHint() const {
    return {7 * 48, kWeekdayRowHeight + _rows * kMinRowHeight};
}

QSize MonthView::minimumSizeHint() const {
    return {7 * 32, kWeekdayRowHeight + _rows * kMinRowHeight};
}

// --- Painting ---------------------------------------------------------------------------------

void MonthView::paintEvent(QPaintEvent *event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The region is tested, not its bounding rectangle: with two distant cells to repaint, those
    // between are left alone.
    const QRegion &dirty = event->region();
    if (dirty.intersects(QRect(0, 0, width(), kWeekdayRowHeight)))
        paintWeekdays(painter);
    for (int i = 0; i < cellCount(); ++i) {
        if (dirty.intersects(cellRectAt(i).toAlignedRect()))
            paintCell(painter, i);
    }
}

void MonthView::paintWeekdays(QPainter &painter) {
    if (_weekdayNames.size() != 7)
        return;
    painter.setFont(_weekdayFont);
    const qreal w = width() / 7.0;
    for (int column = 0; column < 7; ++column) {
        const bool weekend = column == 0 || column == 6;
        painter.setPen(weekend ? _look.weekendText : _look.text);
        painter.drawText(QRectF(column * w, 0, w, kWeekdayRowHeight), Qt::AlignCenter,
                         _weekdayNames[column]);
    }
}

void MonthView::paintCell(QPainter &painter, int index) {
    const QDate day = _start.addDays(index);
    const CellKind kind = kindOf(day);
    if (kind == CellKind::Blank)
        return;
    const QRectF cell = cellRectAt(index);
    // The marker has a row of its own at the bottom, and the circle stays above it: at any
    // width the dot never lands on the selected day's circle.
    const qreal dot = std::clamp(std::min(cell.width(), cell.height()) / 8, 4.0, 7.0);
    // For a cell of 48 by 40 the dot is 40 / 8 = 5 and takes 8 with its gap, leaving a height of
    // 32; less the inset on both sides, the circle is 20 across.
    const QRectF above = cell.adjusted(0, 0, 0, -(dot + 3));
    const qreal side =
        std::max<qreal>(std::min(above.width(), above.height()) - 2 * kCircleInset, 0);
    const QRectF circle(above.center().x() - side / 2, above.center().y() - side / 2, side, side);

    const bool enabled = kind != CellKind::Disabled;
    // A disabled day gets no circle. Where both hold, selected wins over today, in fill and in
    // number colour.
    const bool selected = enabled && day == _selected;
    const bool today = enabled && day == _today;
    QColor numberColor = _look.text;
    if (!enabled)
        numberColor = _look.disabledText;
    else if (kind == CellKind::Outside)
        numberColor = _look.outsideText;
    else if (isWeekend(day))
        numberColor = _look.weekendText;

    if (selected || today) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(selected ? _look.selected : _look.today);
        painter.drawEllipse(circle);
        numberColor = selected ? _look.onSelected : _look.onToday;
    }
    painter.setPen(numberColor);
    painter.setFont(selected || today ? _circleFont : _dayFont);
    painter.drawText(circle, Qt::AlignCenter, QString::number(day.day()));

    if (_marked[index]) {
        const QPixmap &marker = markerDot(dot, painter.device()->devicePixelRatioF());
        painter.drawPixmap(
            QPointF(cell.center().x() - dot / 2 - kDotMargin, cell.bottom() - dot - 1 - kDotMargin),
            marker);
    }

    if (day == _focus && _showFocusRing && hasFocus()) {
        painter.setPen(QPen(_look.focusRing, kFocusRingWidth));
        painter.setBrush(Qt::NoBrush);
        // The inset of 2 keeps the whole stroke inside the cell, so repainting that cell alone
        // removes the ring.
        const qreal inset = kFocusRingWidth / 2 + 1;
        painter.drawRoundedRect(cell.adjusted(inset, inset, -inset, -inset), 8, 8);
    }
}

// A month full of entries draws 30 dots; a ready-made one is copied far faster than an
// antialiased ellipse is filled.
const QPixmap &MonthView::markerDot(qreal diameter, qreal dpr) {
    // Holds one dot, rebuilt when its size or the pixel ratio changes. At diameter 5 and ratio 2
    // the pixmap is (5 + 2) * 2 = 14 pixels wide, while drawing stays in logical units.
    if (_dot.isNull() || _dotDiameter != diameter || _dot.devicePixelRatio() != dpr) {
        const int side = qCeil((diameter + 2 * kDotMargin) * dpr);
        _dot = QPixmap(side, side);
        _dot.setDevicePixelRatio(dpr);
        _dot.fill(Qt::transparent);
        QPainter p(&_dot);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(_look.marker);
        p.drawEllipse(QRectF(kDotMargin, kDotMargin, diameter, diameter));
        _dotDiameter = diameter;
    }
    return _dot;
}
