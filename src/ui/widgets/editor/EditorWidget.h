#pragma once

#include "content/TextCounts.h"

#include <QDateTime>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class AppState;
class Desktop;
class EditorToolbar;
class FindBar;
class ImageEmbeds;
class QLabel;
class QLineEdit;
class DelayTimer;
class QTextDocument;
class QToolButton;
class RichTextEdit;

// The editor of the open entry: the date heading with the delete button, the title field, the
// formatting toolbar, the find bar and the text. Every change is pushed into AppState at once
// and saved two seconds after the last one.
class EditorWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSaveDelayMs = 2000;
    // The word and character counts follow the text at most this often while it is typed:
    // counting a long entry on every keystroke would slow the typing down.
    static constexpr int kCountDelayMs = 300;

    // What a print goes through: the print dialog, unless a test puts something else in.
    using Printer = std::function<void(QWidget *parent, std::shared_ptr<QTextDocument> document,
                                       const QString &jobName)>;

    // Deleting an entry is asked of the person through the desktop.
    EditorWidget(AppState &state, Desktop &desktop, QWidget *parent = nullptr);
    ~EditorWidget() override;

    // The nearest editor that encloses the widget, or nullptr.
    static EditorWidget *of(const QWidget *widget);

    // Hands the document to AppState now (no timer, no database write).
    void forceSaveContent();

    RichTextEdit *textEdit() const { return _edit; }
    EditorToolbar *toolbar() const { return _toolbar; }
    bool isSavePending() const;
    ImageEmbeds *images() const { return _images; }

    // The counts shown under the text, as of the last count.
    const TextCounts &counts() const { return _counts; }
    QLabel *countsLabel() const { return _countsLabel; }

    // Prints the open entry (Ctrl+P): its date, its title and its text with its pictures.
    void print();
    // The document print() hands to the printer.
    std::unique_ptr<QTextDocument> printDocument() const;
    void setPrinter(Printer printer) { _printer = std::move(printer); }

signals:
    // The toolbar's insert-image button; the image chooser answers it.
    void insertImageRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setupHeading();
    void setupTitle();
    void setupEditor();
    void setupFocusChain();
    void scheduleRebuild();
    void rebuild();
    void applyLook();
    void loadContent();
    void updateDeleteButton();
    // The text on screen was loaded for an entry that is no longer the open one.
    bool isStale() const;
    void onContentEdited();
    void onTitleEdited(const QString &text);
    void restartSaveTimer();
    void updateCounts();
    void confirmDelete();
    void openLinkDialog();
    static bool clipboardPictureComesWithTheText();

    AppState &_state;
    Desktop &_desktop;
    QWidget *_headingRow = nullptr;
    QLabel *_dateLabel = nullptr;
    QToolButton *_deleteButton = nullptr;
    QLabel *_titleLabel = nullptr;
    QLineEdit *_title = nullptr;
    EditorToolbar *_toolbar = nullptr;
    FindBar *_findBar = nullptr;
    RichTextEdit *_edit = nullptr;
    ImageEmbeds *_images = nullptr;
    DelayTimer *_saveTimer;
    DelayTimer *_countTimer;
    QLabel *_countsLabel = nullptr;
    TextCounts _counts;
    Printer _printer;

    QString _lastContentJson;
    // The state's open-entry generation the text was loaded from; none before the first load.
    std::optional<quint64> _loadedGeneration;
    bool _rebuildPending = false;
    QString _language;
    std::optional<bool> _dark;
};
