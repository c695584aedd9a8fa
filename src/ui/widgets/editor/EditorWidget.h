#pragma once

#include <QDateTime>
#include <QWidget>
#include <optional>

class AppState;
class Desktop;
class EditorToolbar;
class FindBar;
class ImageEmbeds;
class QLabel;
class QLineEdit;
class DelayTimer;
class QToolButton;
class RichTextEdit;

// The editor of the open entry: the date heading with the delete button, the title field, the
// formatting toolbar, the find bar and the text. Every change is pushed into AppState at once
// and saved two seconds after the last one.
class EditorWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSaveDelayMs = 2000;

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

    QString _lastContentJson;
    // The state's open-entry generation the text was loaded from; none before the first load.
    std::optional<quint64> _loadedGeneration;
    bool _rebuildPending = false;
    QString _language;
    std::optional<bool> _dark;
};
