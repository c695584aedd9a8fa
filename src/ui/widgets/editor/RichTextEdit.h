#pragma once

#include <QTextEdit>

class DeltaWriter;

// The text area of the entry editor: a QTextEdit whose document holds the entry document
// (DocumentReader / DeltaWriter), with the line behaviour of the reference editor (Enter,
// Backspace and Tab on lists, headings and quotes), checklist boxes that toggle on a click,
// links that open on Ctrl+click, and its own copy and paste of text, HTML and Markdown.
class RichTextEdit : public QTextEdit {
    Q_OBJECT

public:
    // What the copy of a selection carries, so that a paste inside the editor keeps everything.
    static constexpr const char *kDeltaMimeType = "application/x-pennory-delta";

    explicit RichTextEdit(QWidget *parent = nullptr);

    // Replaces the document: a Delta JSON document, else the whole text as plain lines. The
    // undo history starts afresh and no change is signalled.
    void loadContent(const QString &contentText);
    // The written form of the document (compact JSON Delta).
    QString contentJson();
    // The has-content rule on the document itself: non-blank text or any embed.
    bool documentHasContent() const;

    // Runs the deferred restyle of lines that an edit merged or split, now.
    void settle();

signals:
    // The document changed (text, formats or embeds); not sent while loading.
    void contentEdited();
    // loadContent() is about to replace the document with another entry's.
    void contentAboutToLoad();
    // Pasted HTML is about to go in, and then went in between these two positions (its
    // pictures may be links).
    void htmlPasteStarting();
    void htmlPasted(int from, int to);
    void findRequested();
    void linkRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    bool handleKey(QKeyEvent *event);
    void enterLine();
    bool backspaceAtLineStart();
    void noteChange(int from, int charsRemoved, int charsAdded);
    void cleanTypingFormat(const QTextCharFormat &format);
    bool checkboxHit(const QPoint &viewportPos, QTextBlock *block) const;
    QPoint contentOffset() const;

    DeltaWriter *_writer;
    bool _loading = false;
    bool _settleQueued = false;
    bool _caretTouched = false;
    int _dirtyFirst = -1;
    int _dirtyLast = -1;
};
