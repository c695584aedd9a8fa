/*
 * Shows the state's entries for the selected day in a short scrolling column, one button per
 * entry. Notices of the state are gathered by a zero-length timer into one refresh, except that a
 * lock is handled at once. The refresh reuses a growing pool of rows, of which the first _used are
 * on show and the rest are blank and hidden. A click or Enter on a row goes through choose, which
 * queues the call to the owner's handler.
 */
#include "widgets/review/OnThisDayPanel.h"

#include "app/Theme.h"
#include "app/UiContext.h"
#include "state/AppState.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kPaddingX = 16;
constexpr int kYearSlot = 48;
constexpr int kRadius = 8;

// The values fill Look by position, so their order must match its fields: text, dimmedText, hover,
// focusRing. All four are colours, and the compiler would not notice a swap.
OnThisDayRow::Look lookFor(bool dark) {
    const Theme::Colors &c = Theme::colors(dark);
    return {c.foreground, c.dimmedText, c.button, c.focusedBorder};
}

} // namespace

// --- One row --------------------------------------------------------------------------------

OnThisDayRow::OnThisDayRow(QWidget *parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("onThisDayRow"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Asks Qt to repaint the row when the pointer enters or leaves; paintEvent reads underMouse()
    // and relies on that.
    setAttribute(Qt::WA_Hover);
    // The height is fixed at the size hint's kHeight, because the panel works out its scroll
    // height as a number of rows times that constant.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void OnThisDayRow::setEntry(const EntrySummary &entry, const QString &noContent) {
    _entry = entry;
    _noContent = noContent;
    update();
}

void OnThisDayRow::setLook(const Look &look) {
    _look = look;
    update();
}

QSize OnThisDayRow::sizeHint() const {
    return {200, kHeight};
}

void OnThisDayRow::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // QAbstractButton presses on Space by itself. click() makes Enter emit the same clicked
        // signal, so the panel needs no separate path for the keyboard.
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void OnThisDayRow::paintEvent(QPaintEvent *) {
    // A default EntrySummary marks a row put aside, and such a row draws nothing.
    if (!_entry.id())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // In a row 48 px high the card is 44 px, which leaves 4 px between the cards of two
    // neighbours.
    const QRectF card = QRectF(rect()).adjusted(8, 2, -8, -2);
    if (underMouse() || isDown()) {
        p.setPen(Qt::NoPen);
        p.setBrush(_look.hover);
        p.drawRoundedRect(card, kRadius, kRadius);
    }
    if (hasFocus()) {
        p.setPen(QPen(_look.focusRing, 2));
        p.setBrush(Qt::NoBrush);
        // A 2 px pen paints 1 px to each side of its path. Moving the path in by 1 px keeps the
        // ring inside the card.
        p.drawRoundedRect(card.adjusted(1, 1, -1, -1), kRadius, kRadius);
    }

    QFont bold = font();
    bold.setPixelSize(14);
    bold.setWeight(QFont::DemiBold);
    QFont small = font();
    small.setPixelSize(13);
    const QRect inner = rect().adjusted(kPaddingX, 6, -kPaddingX, -6);
    const int line = inner.height() / 2;
    const QRect yearRect(inner.left(), inner.top(), kYearSlot, line);
    const QRect textRect(inner.left() + kYearSlot, inner.top(), inner.width() - kYearSlot, line);
    const QRect previewRect(inner.left() + kYearSlot, inner.top() + line, inner.width() - kYearSlot,
                            inner.height() - line);

    p.setFont(bold);
    p.setPen(_look.text);
    p.drawText(yearRect, Qt::AlignLeft | Qt::AlignVCenter, QString::number(_entry.day().year()));
    const QString preview = _entry.preview().isEmpty() ? _noContent : _entry.preview();
    // The title on the first line and the text below it.
    if (!_entry.title().trimmed().isEmpty()) {
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(bold).elidedText(_entry.title(), Qt::ElideRight, textRect.width()));
        p.setFont(small);
        p.setPen(_look.dimmedText);
        p.drawText(previewRect, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(small).elidedText(preview, Qt::ElideRight, previewRect.width()));
    } else {
        // No title: the text alone, on one line in the middle of the row.
        p.setFont(small);
        p.setPen(_look.dimmedText);
        const QRect both = textRect.united(previewRect);
        p.drawText(both, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(small).elidedText(preview, Qt::ElideRight, both.width()));
    }
}

// --- The panel ------------------------------------------------------------------------------

OnThisDayPanel::OnThisDayPanel(AppState &state, QWidget *parent)
    : QWidget(parent), _state(state), _title(new QLabel(this)), _scroll(new QScrollArea(this)),
      _rowsHost(new QWidget), _rowsLayout(new QVBoxLayout(_rowsHost)) {
    setObjectName(QStringLiteral("onThisDay"));
    _title->setObjectName(QStringLiteral("onThisDayTitle"));
    _title->setFont(Theme::pixelFont(font(), 15, QFont::Bold));
    _rowsLayout->setContentsMargins(0, 0, 0, 0);
    _rowsLayout->setSpacing(0);
    // This stretch stays last and takes up spare height, so the rows keep to the top. refresh
    // inserts each new row in front of it.
    _rowsLayout->addStretch(1);
    _scroll->setObjectName(QStringLiteral("onThisDayScroll"));
    // The scroll area takes ownership of _rowsHost, which was created without a parent.
    _scroll->setWidget(_rowsHost);
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area is no Tab stop of its own; focus goes to the rows.
    _scroll->setFocusPolicy(Qt::NoFocus);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(4);
    auto *heading = new QHBoxLayout;
    heading->setContentsMargins(kPaddingX, 0, kPaddingX, 0);
    heading->addWidget(_title);
    column->addLayout(heading);
    column->addWidget(_scroll);

    // The state notifies several times per operation: read once, on the next turn.
    _refreshTimer.setSingleShot(true);
    _refreshTimer.setInterval(0);
    connect(&_refreshTimer, &QTimer::timeout, this, &OnThisDayPanel::refresh);
    connect(&_state, &AppState::changed, this, [this] {
        // A lock empties the rows at once: nothing of the diary waits for the next turn.
        if (_state.isLocked()) {
            _refreshTimer.stop();
            refresh();
            return;
        }
        _refreshTimer.start();
    });
    // Shown by the first refresh, once the owner has placed it (shown before that, a widget
    // without a parent would open a window of its own).
    hide();
    _refreshTimer.start();
}

void OnThisDayPanel::setOnEntryChosen(std::function<void(const EntrySummary &)> handler) {
    _onEntryChosen = std::move(handler);
}

QList<OnThisDayRow *> OnThisDayPanel::rows() const {
    // Leaves out the spare rows, which are still children of the panel but hold no entry.
    return _rows.mid(0, _used);
}

void OnThisDayPanel::refresh() {
    const bool dark = Ui::isDark(_state);
    if (_dark != dark)
        applyLook(dark);
    const QString language = Ui::languageCode(_state);
    const AppLocalizations &l10n = Ui::l10n(_state);
    if (language != _language) {
        _language = language;
        _title->setText(l10n.onThisDayTitle());
    }

    const QList<EntrySummary> entries = _state.onThisDay(_state.selectedDate().date());
    // Rows are kept and given new entries: a notice per keystroke's save must not rebuild
    // widgets under the pointer.
    while (_rows.size() < entries.size()) {
        // A new row is given its look here, because applyLook reaches only the rows that exist
        // when the theme changes.
        auto *row = new OnThisDayRow(_rowsHost);
        row->setLook(lookFor(dark));
        // The entry is read at the click, not captured at creation, since a row is given other
        // entries during its life.
        connect(row, &QAbstractButton::clicked, this, [this, row] { choose(row->entry()); });
        _rowsLayout->insertWidget(int(_rows.size()), row);
        _rows.append(row);
    }
    _used = int(entries.size());
    // Goes over the whole pool, not just the used part. If five rows exist and one entry is left,
    // row 0 is filled and rows 1 to 4 are blanked and hidden.
    for (int i = 0; i < _rows.size(); ++i) {
        OnThisDayRow *row = _rows[i];
        const bool used = i < _used;
        if (used) {
            const EntrySummary &e = entries[i];
            row->setEntry(e, l10n.noContent());
            // The same fallback as in paintEvent, so a screen reader announces what the row shows.
            const QString preview = e.preview().isEmpty() ? l10n.noContent() : e.preview();
            row->setAccessibleName(l10n.onThisDayRow(e.day().year(), e.title(), preview));
        } else {
            // A row put aside keeps nothing of the diary (after a lock above all).
            row->setEntry(EntrySummary(), QString());
            row->setAccessibleName(QString());
        }
        row->setVisible(used);
    }
    // Two entries give 96 px; seven give 4 * 48 = 192 px, and the other three are reached by
    // scrolling.
    _scroll->setFixedHeight(std::min(_used, kVisibleRows) * OnThisDayRow::kHeight);
    setVisible(_used > 0);
}

void OnThisDayPanel::applyLook(bool dark) {
    _dark = dark;
    const Theme::Colors &c = Theme::colors(dark);
    QPalette palette = _title->palette();
    palette.setColor(QPalette::WindowText, c.foreground);
    _title->setPalette(palette);
    // The second selector reaches _rowsHost, which sits inside the scroll area's viewport.
    _scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget"
                                          " { background: transparent; }"));
    // Spare rows are included, so one that is used again later already has the current colours.
    for (OnThisDayRow *row : std::as_const(_rows))
        row->setLook(lookFor(dark));
}

void OnThisDayPanel::choose(const EntrySummary &entry) {
    // The argument refers to the entry inside the row, which a refresh may overwrite before the
    // call runs, so the lambda holds a copy. If the panel is destroyed first, Qt drops the call.
    QMetaObject::invokeMethod(
        this,
        [this, entry] {
            if (_onEntryChosen)
                _onEntryChosen(entry);
        },
        Qt::QueuedConnection);
}
