/*
 * Paints a year as a grid of squares and turns mouse and keyboard input into days. setYear()
 * stores the year and works out a level per day, which paintEvent() turns into a fill or an
 * outline. updateMetrics() measures the texts, and its label width shifts the whole grid, so
 * squareRect(), dayAt() and the painting rest on the same sums and have to change together. The
 * current day moves through setCurrentDay(), which keeps it in the shown year, and leaves through
 * dayActivated() on a click or a key.
 */
#include "widgets/calendar/YearView.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

namespace {

// The step from one square to the next in both directions: 14 + 4 = 18 pixels.
constexpr int kCell = YearView::kSquare + YearView::kGap;
constexpr int kLabelGap = 12;

} // namespace

YearView::Look YearView::themedLook(bool dark) {
    Look look;
    if (dark) {
        // Brighter for more, on the dark page.
        look.text = QColor(0xFF, 0xFF, 0xFF);
        look.dimmedText = QColor(0x9E, 0x9E, 0x9E);
        look.emptyOutline = QColor(0x7A, 0x7A, 0x7A);
        look.levels = {QColor(0x2F, 0x6D, 0xB5), QColor(0x4A, 0x90, 0xE2), QColor(0x7D, 0xB4, 0xF0),
                       QColor(0xB9, 0xDA, 0xFB)};
        look.todayRing = QColor(0xFF, 0x98, 0x00);
        look.focusRing = QColor(0xFF, 0xFF, 0xFF);
    } else {
        look.text = QColor(0, 0, 0, 222);
        look.dimmedText = QColor(0x75, 0x75, 0x75);
        look.emptyOutline = QColor(0x8A, 0x8A, 0x8A);
        // Darker for more here, the reverse of the dark look, so that the highest level stands out
        // most from a light page.
        look.levels = {QColor(0x50, 0x90, 0xD0), QColor(0x3A, 0x7D, 0xC9), QColor(0x1F, 0x5F, 0xAE),
                       QColor(0x0D, 0x3F, 0x80)};
        look.todayRing = QColor(0xE6, 0x51, 0x00);
        look.focusRing = QColor(0, 0, 0);
    }
    return look;
}

YearView::YearView(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("yearView"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setLook(themedLook(false));
    // Gives sizeHint() usable widths before any month names arrive; until then the label column is
    // just the gap of 12.
    updateMetrics();
}

void YearView::setLook(const Look &look) {
    _look = look;
    update();
}

void YearView::setMonthNames(const QStringList &names) {
    _monthNames = names;
    updateMetrics();
    update();
}

void YearView::setDescriber(std::function<QString(const QDate &, qsizetype)> describe) {
    _describe = std::move(describe);
    // The description set earlier came from the old describer, so it is made again at once.
    setAccessibleDescription(this->describe(_current));
}

// Takes over a year and today's date; the same year may be set again to refresh it, and the
// current day then stays where it is.
void YearView::setYear(const YearGlance::Year &year, const QDate &today) {
    _year = year;
    _today = today;
    for (int month = 1; month <= 12; ++month) {
        const int days = QDate(year.year, month, 1).daysInMonth();
        for (int day = 1; day <= 31; ++day) {
            const QDate date(year.year, month, day);
            // Slots past the month's end get -1 without asking for an amount, as their date is
            // invalid: in February 2023 these are 29 to 31. An amount of 0 still counts as an
            // entry, because only negative ones mean there is none.
            const qsizetype amount = day <= days ? year.amountOn(date) : -1;
            _levels[size_t(month - 1)][size_t(day - 1)] =
                quint8(YearGlance::levelOf(amount >= 0, amount));
        }
    }
    // In another year the current day becomes the first of the same month, which exists in every
    // year: 17 May 2024 turns into 1 May 2025. With no valid day yet it is 1 January.
    if (_current.year() != year.year)
        _current = QDate(year.year, _current.isValid() ? _current.month() : 1, 1);
    updateMetrics();
    setAccessibleDescription(describe(_current));
    update();
}

void YearView::setCurrentDay(const QDate &day) {
    if (!day.isValid())
        return;
    QDate moved = day;
    if (moved.year() != _year.year)
        moved = QDate(_year.year, moved.month(),
                      std::min(moved.day(), QDate(_year.year, moved.month(), 1).daysInMonth()));
    if (moved == _current)
        return;
    // Read before _current moves, because the square it leaves has to be repainted as well.
    const QRect before = squareRect(_current);
    _current = moved;
    update(before.adjusted(-3, -3, 3, 3));
    update(squareRect(_current).adjusted(-3, -3, 3, 3));
    setAccessibleDescription(describe(_current));
}

// A day of another year gives 0, the level that is painted as an outline.
int YearView::levelOf(const QDate &day) const {
    if (day.year() != _year.year)
        return 0;
    return _levels[size_t(day.month() - 1)][size_t(day.day() - 1)];
}

QString YearView::describe(const QDate &day) const {
    if (!_describe || day.year() != _year.year)
        return QString();
    return _describe(day, _year.amountOn(day));
}

// Has to run whenever the font or the month names change. The label column is as wide as the
// longest name plus the gap, the count column has room for three digits, and updateGeometry()
// makes the layout ask for the new size hint.
void YearView::updateMetrics() {
    _labelFont = font();
    _labelFont.setPixelSize(13);
    _smallFont = font();
    _smallFont.setPixelSize(10);
    const QFontMetrics label(_labelFont);
    _labelWidth = 0;
    for (const QString &name : std::as_const(_monthNames))
        _labelWidth = std::max(_labelWidth, label.horizontalAdvance(name));
    _labelWidth += kLabelGap;
    _countWidth = label.horizontalAdvance(QStringLiteral("000")) + kLabelGap;
    updateGeometry();
}

QSize YearView::sizeHint() const {
    // The height comes to 18 + 12 * 18 + 8 = 242; the width depends on the measured texts around
    // the 31 * 18 = 558 pixels of squares.
    return {_labelWidth + 31 * kCell + _countWidth + 8, kHeaderHeight + 12 * kCell + 8};
}

QRect YearView::squareRect(const QDate &day) const {
    if (!day.isValid() || day.year() != _year.year)
        return {};
    // For 14 March, x is 4 + _labelWidth + 13 * 18 and y is 18 + 2 * 18 = 54.
    return {4 + _labelWidth + (day.day() - 1) * kCell, kHeaderHeight + (day.month() - 1) * kCell,
            kSquare, kSquare};
}

QRect YearView::countRect(int month) const {
    // Starts after the 31st column in short months too, so the counts line up. Two pixels higher
    // than the square and 18 tall, it centres the number on the 14-pixel square.
    return {4 + _labelWidth + 31 * kCell, kHeaderHeight + (month - 1) * kCell - 2, _countWidth,
            kCell};
}

// The inverse of squareRect(): 240 pixels into the grid is 240 / 18 + 1 = day 14, with remainder 6
// inside the square. At 250 the remainder is 16, which lies in the gap and gives no day.
std::optional<QDate> YearView::dayAt(const QPoint &pos) const {
    const int x = pos.x() - 4 - _labelWidth;
    const int y = pos.y() - kHeaderHeight;
    // Needed before the division, which rounds towards zero: -5 / 18 is 0, so a point on the
    // month's name would otherwise count as day 1.
    if (x < 0 || y < 0)
        return std::nullopt;
    const int day = x / kCell + 1;
    const int month = y / kCell + 1;
    if (day > 31 || month > 12 || x % kCell >= kSquare || y % kCell >= kSquare)
        return std::nullopt;
    const QDate date(_year.year, month, day);
    // Each row has room for 31 squares, so a point can fall where 30 February would be; that date
    // is invalid and gives nothing.
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

void YearView::paintEvent(QPaintEvent *) {
    QPainter p(this);
    // The day numbers over the columns, every fifth.
    p.setFont(_smallFont);
    p.setPen(_look.dimmedText);
    for (const int day : {1, 5, 10, 15, 20, 25, 31}) {
        // Four pixels wider than the square on either side, to give two digits room.
        const QRect column(4 + _labelWidth + (day - 1) * kCell - 4, 0, kSquare + 8,
                           kHeaderHeight - 2);
        p.drawText(column, Qt::AlignHCenter | Qt::AlignBottom, QString::number(day));
    }

    p.setFont(_labelFont);
    const QPen outline(_look.emptyOutline, 1);
    for (int month = 1; month <= 12; ++month) {
        const int top = kHeaderHeight + (month - 1) * kCell;
        p.setPen(_look.text);
        p.drawText(QRect(4, top - 2, _labelWidth - kLabelGap, kCell),
                   Qt::AlignLeft | Qt::AlignVCenter, _monthNames.value(month - 1));
        const int entries = _year.entriesPerMonth[size_t(month - 1)];
        p.setPen(entries ? _look.text : _look.dimmedText);
        p.drawText(countRect(month), Qt::AlignRight | Qt::AlignVCenter, QString::number(entries));

        const int days = QDate(_year.year, month, 1).daysInMonth();
        const auto &levels = _levels[size_t(month - 1)];
        for (int day = 1; day <= days; ++day) {
            const QRect square(4 + _labelWidth + (day - 1) * kCell, top, kSquare, kSquare);
            const int level = levels[size_t(day - 1)];
            if (level > 0) {
                // Level 0 has no fill of its own, so level 1 takes the first colour.
                p.fillRect(square, _look.levels[size_t(level - 1)]);
            } else {
                p.setPen(outline);
                p.setBrush(Qt::NoBrush);
                // With a one-pixel pen drawRect() reaches one pixel past the rectangle's width and
                // height; shrinking it by one keeps the outline on the same 14 pixels as a fill.
                p.drawRect(square.adjusted(0, 0, -1, -1));
            }
        }
    }

    // The rings reach into the gaps around a square and come after all the squares. The focus ring
    // is dotted and lies one pixel further out, so it can be told from today's ring when both fall
    // on one day.
    p.setBrush(Qt::NoBrush);
    if (_today.year() == _year.year) {
        p.setPen(QPen(_look.todayRing, 2));
        p.drawRect(squareRect(_today).adjusted(-2, -2, 1, 1));
    }
    if (hasFocus()) {
        p.setPen(QPen(_look.focusRing, 2, Qt::DotLine));
        p.drawRect(squareRect(_current).adjusted(-3, -3, 2, 2));
    }
}

bool YearView::event(QEvent *event) {
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const std::optional<QDate> day = dayAt(help->pos());
        // The square is passed along so that the tooltip goes away when the pointer leaves it.
        if (day)
            QToolTip::showText(help->globalPos(), describe(*day), this, squareRect(*day));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void YearView::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    if (const std::optional<QDate> day = dayAt(event->position().toPoint())) {
        // Moved first, so that currentDay() already answers with the clicked day when receivers of
        // the signal run.
        setCurrentDay(*day);
        emit dayActivated(*day);
    }
}

void YearView::keyPressEvent(QKeyEvent *event) {
    QDate to;
    switch (event->key()) {
    case Qt::Key_Left:
        to = _current.addDays(-1);
        break;
    case Qt::Key_Right:
        to = _current.addDays(1);
        break;
    case Qt::Key_Up:
        // addMonths() cuts the day to the shorter month: up from 31 March gives the last day of
        // February, and up again gives that same day number in January, not the 31st.
        to = _current.addMonths(-1);
        break;
    case Qt::Key_Down:
        to = _current.addMonths(1);
        break;
    case Qt::Key_Home:
        to = QDate(_current.year(), _current.month(), 1);
        break;
    case Qt::Key_End:
        to = QDate(_current.year(), _current.month(), _current.daysInMonth());
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        emit dayActivated(_current);
        return;
    default:
        // The base class ignores the key, so it travels on to the parent; this is how Escape
        // reaches a dialog around the view.
        return QWidget::keyPressEvent(event);
    }
    // The view shows one year: the keys stop at its ends.
    if (to.year() == _year.year)
        setCurrentDay(to);
}

void YearView::focusInEvent(QFocusEvent *event) {
    QWidget::focusInEvent(event);
    // The focus ring is two pixels wide and centred three outside the square, so its outer edge
    // lies four pixels out.
    update(squareRect(_current).adjusted(-4, -4, 4, 4));
}

void YearView::focusOutEvent(QFocusEvent *event) {
    QWidget::focusOutEvent(event);
    update(squareRect(_current).adjusted(-4, -4, 4, 4));
}

void YearView::changeEvent(QEvent *event) {
    // Both fonts are copies of the widget's font with a fixed pixel size, so a new font has to be
    // measured again.
    if (event->type() == QEvent::FontChange)
        updateMetrics();
    QWidget::changeEvent(event);
}
