#pragma once

#include "models/EntrySummary.h"

#include <QCache>
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QStyledItemDelegate>

// Paints one card per entry: date, title (when there is one), the one-line preview and a paper
// clip for attachments, on a rounded, slightly raised card. While a search is shown, the
// preview is the passage around the first match and the match is highlighted, in the title
// too. Every row has the same height, so the view can place ten thousand rows without asking
// each one.
//
// The texts a card shows are worked out once per entry, language and width and kept in a
// bounded cache; a repaint while scrolling only draws.
class EntryCardDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int kDateSlot = 110;
    static constexpr int kCardMarginX = 12;
    static constexpr int kCardMarginY = 4;
    static constexpr int kPaddingX = 16;
    static constexpr int kPaddingY = 14;
    static constexpr int kGap = 12; // on both sides of a separator
    static constexpr int kSeparatorHeight = 20;
    static constexpr int kClipIcon = 18;
    static constexpr int kRadius = 12;
    static constexpr int kTextPx = 14;

    struct Look {
        QColor card;
        QColor shadow;
        QColor text;
        QColor dimmedText;
        QColor separator;
        QColor hover;    // laid over a card under the pointer
        QColor selected; // laid over the chosen card
        QColor focusRing;
        QColor matchBackground; // behind a search match
        QColor matchText;       // a search match's text, which reads on its background
    };

    // Where the parts of one card go; empty rectangles for parts the card does not show.
    struct Layout {
        QRect card;
        QRect date;
        QRect firstSeparator;
        QRect title;
        QRect secondSeparator;
        QRect preview;
        QRect clip;
    };

    explicit EntryCardDelegate(QObject *parent = nullptr);

    // The look of the cards in the light or the dark theme.
    static Look themedLook(bool dark);

    void setLook(const Look &look);
    // The view's font: its families (the display language picks the Han face) with the card's
    // own size and weights.
    void setBaseFont(const QFont &font);
    // The language of the dates and of "(no content)"; the cached texts are dropped when it
    // changes.
    void setLanguage(const QString &languageCode, const QString &noContentText);
    // The search whose matches the cards show; empty for none. Returns whether it changed.
    bool setQuery(const QString &query);

    // The card inside a row's rectangle (the rest is the gap between cards).
    static QRect cardRect(const QRect &row);
    // The card of `entry` in a row, as painted.
    Layout layoutFor(const EntrySummary &entry, const QRect &row) const;
    // The texts the card of `entry` shows in a row of that width, as painted (elided), and
    // where in the title and the preview the search match is highlighted (start -1: nowhere).
    struct Match {
        qsizetype start = -1;
        qsizetype length = 0;
    };
    struct Texts {
        QString date;
        QString title;
        QString preview;
        Match titleMatch;
        Match previewMatch;
    };
    Texts textsFor(const EntrySummary &entry, int rowWidth) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    struct Card {
        EntrySummary entry; // held, so that its identity cannot be taken by a newer summary
        int width = -1;
        Texts texts;
        Layout layout; // relative to a row at (0, 0)
    };
    const Card &cardFor(const EntrySummary &entry, int rowWidth) const;
    Card makeCard(const EntrySummary &entry, int rowWidth) const;
    void paintCard(QPainter *painter, const QStyleOptionViewItem &option, const Card &card) const;
    void paintMatch(QPainter *painter, const QRect &rect, const QString &shown,
                    const Match &match) const;
    const QPixmap &backdrop(const QStyleOptionViewItem &option, qreal dpr) const;

    Look _look;
    QString _language;
    QString _noContent;
    QString _query; // trimmed
    QFont _boldFont;
    QFont _textFont;
    QIcon _clipIcon;
    int _rowHeight = 0;
    mutable QCache<qint64, Card> _cards;
    // A row's background in each state (selected, under the pointer, focused): drawn once.
    mutable QPixmap _backdrops[8];
    mutable QSize _backdropSize;
    mutable qreal _backdropDpr = 0;
    mutable QColor _backdropPage;
};
