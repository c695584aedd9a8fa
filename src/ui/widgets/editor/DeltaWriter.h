#pragma once

#include <QObject>
#include <QString>

class QTextDocument;

// QTextDocument -> the written form of the entry document (compact JSON Delta). The attributes
// come from the format properties; runs with equal attributes are merged across line ends.
//
// Each block keeps its written pieces until the block changes, so a keystroke re-writes one
// line and an image's data is copied, never escaped again.
class DeltaWriter : public QObject {
    Q_OBJECT

public:
    // A document property, set by the reader when the text it read ended in an embed with no
    // line break after it (the form other Delta editors give a closing block embed). While the
    // last line still ends in that bare embed, the document is written the same way, so that
    // opening such an entry never changes it.
    static constexpr const char *kClosingEmbedProperty = "pennoryClosingEmbed";

    // Watches the document for changes; lives as long as the document.
    explicit DeltaWriter(QTextDocument *document);

    QString write();
    // Positions from..to only (a selection); a line end is included when it lies inside.
    static QString writeRange(const QTextDocument *document, int from, int to);

private:
    void invalidate(int from, int charsRemoved, int charsAdded);

    QTextDocument *_document;
    qsizetype _lastSize = 0;
};
