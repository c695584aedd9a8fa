#pragma once

#include "widgets/editor/DeltaAttributes.h"
#include "widgets/editor/EditorIcons.h"
#include "widgets/editor/EditorTexts.h"

#include <QColor>
#include <QHash>
#include <QWidget>
#include <optional>

class QComboBox;
class QMenu;
class QToolButton;
class RichTextEdit;

// The formatting toolbar: five groups of buttons that flow left to right and wrap, separated by
// thin dividers. Toggle buttons show the state at the caret.
class EditorToolbar : public QWidget {
    Q_OBJECT

public:
    EditorToolbar(RichTextEdit *edit, QWidget *parent = nullptr);

    void setTexts(const EditorTexts &texts);
    void setIconColor(const QColor &color);
    // The buttons in the order they appear, for the focus chain.
    const QList<QWidget *> &controls() const { return _controls; }

signals:
    void insertImageRequested();
    void linkRequested();
    void findRequested();

private:
    QToolButton *addButton(const char *name, EditorIcons::Kind icon, bool checkable = false);
    void addDivider();
    void setupInlineGroup();
    void setupBlockGroups();
    void setupMenus();
    void pickColor(DeltaAttr::Key key);
    void fillColorMenu(QMenu *menu, DeltaAttr::Key key);
    void updateState();

    RichTextEdit *_edit;
    std::optional<EditorTexts> _texts;
    QList<QWidget *> _controls;
    QHash<QToolButton *, EditorIcons::Kind> _icons;
    QHash<QString, QToolButton *> _buttons;
    QComboBox *_heading = nullptr;
    QMenu *_fontMenu = nullptr;
    QMenu *_sizeMenu = nullptr;
    QMenu *_colorMenu = nullptr;
    QMenu *_backgroundMenu = nullptr;
};
