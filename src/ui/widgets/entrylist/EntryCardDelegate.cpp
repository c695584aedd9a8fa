#include "widgets/entrylist/EntryCardDelegate.h"

#include "app/Theme.h"
#include "l10n/DateFormats.h"
#include "widgets/PaintedIcons.h"
#include "widgets/entrylist/EntryListModel.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <tuple>

namespace {

// Enough for several screens of cards in both directions; a jump across the list fills it
// with what is seen instead of growing with the diary.
constexpr int kCachedCards = 512;
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;

// Width parts of what is left after the fixed slots: the title may take up to two parts of
// five; the preview takes whatever the title leaves.
constexpr int kTitleParts = 2;
constexpr int kPreviewParts = 3;

// Words shown before a match deep in a text, so that it is read in its place.
constexpr int kLeadChars = 30;
const QString kEllipsis(QChar(0x2026));

QColor withAlpha(QColor color, qreal alpha) {
    color.setAlphaF(float(color.alphaF() * alpha));
    return color;
}

// Where `query` stands in a text as shown (elided); `at` when the caller knows it already.
EntryCardDelegate::Match matchIn(const QString &shown, const QString &query, qsizetype at = -1) {
    EntryCardDelegate::Match m;
    if (query.isEmpty())
        return m;
    m.start = at >= 0 ? at : shown.indexOf(query, 0, Qt::CaseInsensitive);
    if (m.start < 0)
        return m;
    // An elision may have cut into the match: what is left of it is still marked.
    qsizetype end = m.start + query.size();
    if (shown.endsWith(kEllipsis))
        end = std::min(end, shown.size() - 1);
    m.length = std::max<qsizetype>(0, end - m.start);
    if (m.length == 0)
        m.start = -1;
    return m;
}

// The passage of `source` around the first match of `query`, fitted to `width`: a few words
// before the match (after "…" when the passage does not start the text), the match, and what
// follows as far as there is room. Without a match, the start of the text.
std::pair<QString, EntryCardDelegate::Match>
passageAround(const QString &source, const QString &query, const QFontMetrics &fm, int width) {
    const qsizetype at = query.isEmpty() ? -1 : source.indexOf(query, 0, Qt::CaseInsensitive);
    if (at < 0)
        return {fm.elidedText(source, Qt::ElideRight, width, Qt::TextSingleLine), {}};
    qsizetype start = std::max<qsizetype>(0, at - kLeadChars);
    if (start > 0) {
        // From the start of a word where there is one in the lead.
        const qsizetype space = source.indexOf(QChar(' '), start);
        if (space >= 0 && space < at)
            start = space + 1;
    }
    const auto lead = [&](qsizetype from) {
        return (from > 0 ? kEllipsis : QString()) + source.mid(from, at + query.size() - from);
    };
    // Less lead where the match would not fit otherwise.
    while (start < at && fm.horizontalAdvance(lead(start)) > width)
        start = std::min(at, start + std::max<qsizetype>(1, (at - start) / 2));
    const QString prefix = start > 0 ? kEllipsis : QString();
    const QString shown =
        fm.elidedText(prefix + source.mid(start), Qt::ElideRight, width, Qt::TextSingleLine);
    return {shown, matchIn(shown, query, prefix.size() + (at - start))};
}

} // namespace

EntryCardDelegate::EntryCardDelegate(QObject *parent)
    : QStyledItemDelegate(parent), _cards(kCachedCards) {
    setBaseFont(QGuiApplication::font());
    setLook(themedLook(false));
}

EntryCardDelegate::Look EntryCardDelegate::themedLook(bool dark) {
    const Theme::Colors &c = Theme::colors(dark);
    Look look;
    look.card = c.card;
    look.shadow = dark ? QColor(0, 0, 0, 150) : QColor(0, 0, 0, 30);
    look.text = c.foreground;
    look.dimmedText = c.dimmedText;
    look.separator = c.divider;
    look.hover = dark ? QColor(255, 255, 255, 14) : withAlpha(c.primary, 0.06);
    // Light enough that the dimmed preview still reads on the chosen card.
    look.selected = withAlpha(c.primary, dark ? 0.16 : 0.07);
    look.focusRing = c.focusedBorder;
    // The find highlight's yellow, under near-black text in both themes: well past 4.5:1.
    look.matchBackground = dark ? QColor(0xFF, 0xD5, 0x4F) : QColor(0xFF, 0xEB, 0x3B);
    look.matchText = QColor(0x21, 0x21, 0x21);
    return look;
}

void EntryCardDelegate::setLook(const Look &look) {
    _look = look;
    _backdropSize = QSize();
    _clipIcon = PaintedIcons::paperClip(look.dimmedText);
}

void EntryCardDelegate::setBaseFont(const QFont &font) {
    _boldFont = Theme::pixelFont(font, kTextPx, QFont::DemiBold);
    _textFont = Theme::pixelFont(font, kTextPx);
    const int line = std::max({QFontMetrics(_boldFont).height(), QFontMetrics(_textFont).height(),
                               kSeparatorHeight, kClipIcon});
    const int rowHeight = line + 2 * kPaddingY + 2 * kCardMarginY;
    _cards.clear();
    if (rowHeight != _rowHeight) {
        _rowHeight = rowHeight;
        emit sizeHintChanged(QModelIndex());
    }
}

void EntryCardDelegate::setLanguage(const QString &languageCode, const QString &noContentText) {
    if (languageCode == _language && noContentText == _noContent)
        return;
    _language = languageCode;
    _noContent = noContentText;
    _cards.clear();
}

bool EntryCardDelegate::setQuery(const QString &query) {
    const QString trimmed = query.trimmed();
    if (trimmed == _query)
        return false;
    _query = trimmed;
    _cards.clear();
    return true;
}

QRect EntryCardDelegate::cardRect(const QRect &row) {
    return row.adjusted(kCardMarginX, kCardMarginY, -kCardMarginX, -kCardMarginY);
}

EntryCardDelegate::Layout EntryCardDelegate::layoutFor(const EntrySummary &entry,
                                                       const QRect &row) const {
    Layout layout = cardFor(entry, row.width()).layout;
    for (QRect *r : {&layout.card, &layout.date, &layout.firstSeparator, &layout.title,
                     &layout.secondSeparator, &layout.preview, &layout.clip})
        if (!r->isNull())
            r->translate(row.topLeft());
    return layout;
}

EntryCardDelegate::Texts EntryCardDelegate::textsFor(const EntrySummary &entry,
                                                     int rowWidth) const {
    return cardFor(entry, rowWidth).texts;
}

const EntryCardDelegate::Card &EntryCardDelegate::cardFor(const EntrySummary &entry,
                                                          int rowWidth) const {
    const qint64 key = entry.id().value_or(-1);
    Card *card = _cards.object(key);
    // A summary is replaced, never changed, when its entry is saved: the held one's data
    // address tells whether this is still the same summary.
    if (!card || card->width != rowWidth || &card->entry.title() != &entry.title()) {
        card = new Card(makeCard(entry, rowWidth));
        _cards.insert(key, card);
    }
    return *card;
}

EntryCardDelegate::Card EntryCardDelegate::makeCard(const EntrySummary &entry, int rowWidth) const {
    Card card;
    card.entry = entry;
    card.width = rowWidth;
    Layout &l = card.layout;
    l.card = cardRect(QRect(0, 0, rowWidth, _rowHeight));
    const QRect content = l.card.adjusted(kPaddingX, kPaddingY, -kPaddingX, -kPaddingY);
    const int centreY = content.center().y();
    const QFontMetrics bold(_boldFont);
    const QFontMetrics text(_textFont);
    auto separatorAt = [&](int x) {
        return QRect(x, centreY - kSeparatorHeight / 2 + 1, 1, kSeparatorHeight);
    };
    auto slot = [&](int x, int width) { return QRect(x, content.top(), width, content.height()); };

    const bool hasTitle = !entry.title().isEmpty();
    const bool hasClip = entry.hasAttachments();
    const int fixed =
        kDateSlot + 2 * kGap + 1 + (hasTitle ? 2 * kGap + 1 : 0) + (hasClip ? kGap + kClipIcon : 0);
    const int remaining = std::max(0, content.width() - fixed);
    const int parts = hasTitle ? kTitleParts + kPreviewParts : kPreviewParts;

    int x = content.left();
    card.texts.date = bold.elidedText(DateFormats::listDate(entry.day(), _language), Qt::ElideRight,
                                      kDateSlot, Qt::TextSingleLine);
    l.date = slot(x, kDateSlot);
    x += kDateSlot + kGap;
    l.firstSeparator = separatorAt(x);
    x += 1 + kGap;

    if (hasTitle) {
        const int most = remaining * kTitleParts / parts;
        card.texts.title = bold.elidedText(entry.title(), Qt::ElideRight, most, Qt::TextSingleLine);
        card.texts.titleMatch = matchIn(card.texts.title, _query);
        const int width = std::min(most, bold.horizontalAdvance(card.texts.title));
        l.title = slot(x, width);
        x += width + kGap;
        l.secondSeparator = separatorAt(x);
        x += 1 + kGap;
    }

    // The preview takes all the room the title leaves, up to the paper clip.
    const int most = std::max(0, content.right() + 1 - x - (hasClip ? kGap + kClipIcon : 0));
    QString source = entry.preview().isEmpty() ? _noContent : entry.preview();
    if (!_query.isEmpty() && !source.contains(_query, Qt::CaseInsensitive)) {
        // A match past the preview's length is shown from the text the search reads, which
        // holds the whole body in lower case.
        const QString searched = QString::fromUtf8(entry.searchText()).simplified();
        if (searched.contains(_query, Qt::CaseInsensitive))
            source = searched;
    }
    std::tie(card.texts.preview, card.texts.previewMatch) =
        passageAround(source, _query, text, most);
    l.preview = slot(x, std::min(most, text.horizontalAdvance(card.texts.preview)));

    if (hasClip)
        l.clip = QRect(content.right() + 1 - kClipIcon, centreY - kClipIcon / 2 + 1, kClipIcon,
                       kClipIcon);
    return card;
}

// The card's face and shadow are antialiased shapes as large as the row; drawn anew for every
// card they cost more than all its text. They depend only on the row's size and the card's
// state, so each variant is drawn once, over the page colour, and copied from then on.
const QPixmap &EntryCardDelegate::backdrop(const QStyleOptionViewItem &option, qreal dpr) const {
    const QColor page = option.palette.color(QPalette::Base);
    if (option.rect.size() != _backdropSize || dpr != _backdropDpr || page != _backdropPage) {
        for (QPixmap &pixmap : _backdrops)
            pixmap = QPixmap();
        _backdropSize = option.rect.size();
        _backdropDpr = dpr;
        _backdropPage = page;
    }
    const int variant = (option.state & QStyle::State_Selected ? 1 : 0) |
                        (option.state & QStyle::State_MouseOver ? 2 : 0) |
                        (option.state & QStyle::State_HasFocus ? 4 : 0);
    QPixmap &pixmap = _backdrops[variant];
    if (!pixmap.isNull())
        return pixmap;

    pixmap = QPixmap(_backdropSize * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(page);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Raised: a soft edge below the card, then the card.
    const QRectF face =
        QRectF(cardRect(QRect(QPoint(), _backdropSize))).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setBrush(_look.shadow);
    p.drawRoundedRect(face.translated(0, 1.5), kRadius, kRadius);
    p.setBrush(_look.card);
    p.drawRoundedRect(face, kRadius, kRadius);
    if (variant & 1) {
        p.setBrush(_look.selected);
        p.drawRoundedRect(face, kRadius, kRadius);
    }
    if (variant & 2) {
        p.setBrush(_look.hover);
        p.drawRoundedRect(face, kRadius, kRadius);
    }
    if (variant & 4) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(_look.focusRing, 2));
        p.drawRoundedRect(face.adjusted(0.5, 0.5, -0.5, -0.5), kRadius - 1, kRadius - 1);
    }
    return pixmap;
}

QSize EntryCardDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const {
    return QSize(option.rect.width(), _rowHeight);
}

void EntryCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const {
    const EntrySummary *entry = EntryListModel::entryOf(index);
    if (!entry)
        return;
    painter->save();
    painter->translate(option.rect.topLeft());
    paintCard(painter, option, cardFor(*entry, option.rect.width()));
    painter->restore();
}

void EntryCardDelegate::paintCard(QPainter *painter, const QStyleOptionViewItem &option,
                                  const Card &card) const {
    const Layout &l = card.layout;
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    painter->drawPixmap(0, 0, backdrop(option, dpr));
    painter->fillRect(l.firstSeparator, _look.separator);
    if (!l.secondSeparator.isNull())
        painter->fillRect(l.secondSeparator, _look.separator);

    painter->setFont(_boldFont);
    painter->setPen(_look.text);
    painter->drawText(l.date, kTextFlags, card.texts.date);
    if (!l.title.isNull()) {
        painter->drawText(l.title, kTextFlags, card.texts.title);
        paintMatch(painter, l.title, card.texts.title, card.texts.titleMatch);
    }

    painter->setFont(_textFont);
    painter->setPen(_look.dimmedText);
    painter->drawText(l.preview, kTextFlags, card.texts.preview);
    paintMatch(painter, l.preview, card.texts.preview, card.texts.previewMatch);

    if (!l.clip.isNull())
        _clipIcon.paint(painter, l.clip);
}

// The match laid over the text as drawn: its background, then its letters in the colour that
// reads on it, where the whole line put them.
void EntryCardDelegate::paintMatch(QPainter *painter, const QRect &rect, const QString &shown,
                                   const Match &match) const {
    if (match.start < 0 || match.length <= 0)
        return;
    const QFontMetrics fm(painter->font());
    const QString part = shown.mid(match.start, match.length);
    const int x = rect.left() + fm.horizontalAdvance(shown.left(match.start));
    const int width = std::min(fm.horizontalAdvance(part), rect.right() + 1 - x);
    const QRect box(x, rect.center().y() - fm.height() / 2, width, fm.height());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(_look.matchBackground);
    painter->drawRoundedRect(QRectF(box).adjusted(-1, 0, 1, 0), 3, 3);
    painter->setPen(_look.matchText);
    painter->drawText(box, kTextFlags, part);
    painter->restore();
}
