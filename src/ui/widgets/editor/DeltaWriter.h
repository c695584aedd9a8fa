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
