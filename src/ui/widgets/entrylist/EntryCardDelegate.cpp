#include "widgets/entrylist/EntryCardDelegate.h"

#include "app/Theme.h"
#include "l10n/DateFormats.h"
#include "widgets/PaintedIcons.h"
#include "widgets/entrylist/EntryListModel.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>

namespace {

// Enough for several screens of cards in both directions; a jump across the list fills it
// with what is seen instead of growing with the diary.
constexpr int kCachedCards = 512;
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;

// Width parts of what is left after the fixed slots, as the layout shares it: the title may
// take up to two parts and the preview up to three; without a title the preview is the only
// part and may take everything.
constexpr int kTitleParts = 2;
constexpr int kPreviewParts = 3;

} // namespace

EntryCardDelegate::EntryCardDelegate(QObject *parent)
    : QStyledItemDelegate(parent), _cards(kCachedCards) {
    const QFont base = QGuiApplication::font();
    _boldFont = Theme::pixelFont(base, kTextPx, QFont::DemiBold);
    _textFont = Theme::pixelFont(base, kTextPx);
    const int line = std::max({QFontMetrics(_boldFont).height(), QFontMetrics(_textFont).height(),
                               kSeparatorHeight, kClipIcon});
    _rowHeight = line + 2 * kPaddingY + 2 * kCardMarginY;
    setLook(Look{});
}

void EntryCardDelegate::setLook(const Look &look) {
    _look = look;
    _clipIcon = PaintedIcons::paperClip(look.dimmedText);
}

void EntryCardDelegate::setLanguage(const QString &languageCode, const QString &noContentText) {
    if (languageCode == _language && noContentText == _noContent)
        return;
    _language = languageCode;
    _noContent = noContentText;
    _cards.clear();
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
        const int width =
            std::min(most, bold.horizontalAdvance(card.texts.title, QTextOption(Qt::AlignLeft)));
        l.title = slot(x, width);
        x += width + kGap;
        l.secondSeparator = separatorAt(x);
        x += 1 + kGap;
    }

    const QString &preview = entry.preview().isEmpty() ? _noContent : entry.preview();
    const int most = remaining * kPreviewParts / parts;
    card.texts.preview = text.elidedText(preview, Qt::ElideRight, most, Qt::TextSingleLine);
    l.preview = slot(x, std::min(most, text.horizontalAdvance(card.texts.preview)));

    if (hasClip)
        l.clip = QRect(content.right() + 1 - kClipIcon, centreY - kClipIcon / 2 + 1, kClipIcon,
                       kClipIcon);
    return card;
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
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);

    // Raised: a soft edge below the card, then the card.
    const QRectF face = QRectF(l.card).adjusted(0.5, 0.5, -0.5, -0.5);
    painter->setBrush(_look.shadow);
    painter->drawRoundedRect(face.translated(0, 1.5), kRadius, kRadius);
    painter->setBrush(_look.card);
    painter->drawRoundedRect(face, kRadius, kRadius);
    if (option.state & QStyle::State_Selected) {
        painter->setBrush(_look.selected);
        painter->drawRoundedRect(face, kRadius, kRadius);
    }
    if (option.state & QStyle::State_MouseOver) {
        painter->setBrush(_look.hover);
        painter->drawRoundedRect(face, kRadius, kRadius);
    }
    if (option.state & QStyle::State_HasFocus) {
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(_look.focusRing, 2));
        painter->drawRoundedRect(face.adjusted(0.5, 0.5, -0.5, -0.5), kRadius - 1, kRadius - 1);
        painter->setPen(Qt::NoPen);
    }
    painter->setRenderHint(QPainter::Antialiasing, false);

    painter->fillRect(l.firstSeparator, _look.separator);
    if (!l.secondSeparator.isNull())
        painter->fillRect(l.secondSeparator, _look.separator);

    painter->setFont(_boldFont);
    painter->setPen(_look.text);
    painter->drawText(l.date, kTextFlags, card.texts.date);
    if (!l.title.isNull())
        painter->drawText(l.title, kTextFlags, card.texts.title);

    painter->setFont(_textFont);
    painter->setPen(_look.dimmedText);
    painter->drawText(l.preview, kTextFlags, card.texts.preview);

    if (!l.clip.isNull())
        _clipIcon.paint(painter, l.clip);
}
