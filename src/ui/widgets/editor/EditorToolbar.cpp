/*
 * Builds the formatting bar and keeps it in step with the text at the cursor. Clicks go out
 * through FormatCommands, which acts on the edit, while updateState() reads the attribute values
 * back and sets the buttons and the heading box from them. Buttons are registered by object name,
 * and the menus, tooltips and state updates find them by that name. Construction therefore has a
 * fixed order: layout, buttons, menus, then texts, which also fill the menus. Attribute values
 * travel as JSON text, and an empty QString stands for no attribute.
 */
#include "widgets/editor/EditorToolbar.h"

#include "widgets/editor/DocumentStyle.h"
#include "widgets/editor/EditorTexts.h"
#include "widgets/editor/FlowLayout.h"
#include "widgets/editor/FormatCommands.h"
#include "widgets/editor/RichTextEdit.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QMenu>
#include <QToolButton>
#include <QWidgetAction>

using DeltaAttr::Key;

namespace {

const QString kTrue = QStringLiteral("true");

// The values written to the document, in the order of the names array in setTexts(), which labels
// them by index.
const char *const kFontTokens[] = {"sans-serif", "serif",  "monospace", "ibarra-real-nova",
                                   "square-peg", "nunito", "pacifico",  "roboto-mono"};
// Runs parallel to sizeNames in setTexts(). The nullptr is the normal size, which is expressed by
// having no size attribute at all.
const char *const kSizes[] = {"small", nullptr, "large", "huge"};

// The palette's preset colours, named by EditorTexts::presetColorNames() in this order: black,
// grey, then the hues around the wheel.
constexpr QRgb kPresetColors[] = {0xFF212121, 0xFF757575, 0xFFE53935, 0xFFFB8C00, 0xFFFDD835,
                                  0xFF43A047, 0xFF00897B, 0xFF1E88E5, 0xFF8E24AA, 0xFFD81B60};
// Ten colours in five columns give two rows of swatches.
constexpr int kSwatchColumns = 5;
constexpr int kSwatchSide = 24;

// Ties a button to the attribute value it stands for. The value is compared as text with what
// FormatCommands returns, so a string value needs its JSON quotes: "\"sub\"" and not "sub".
struct Toggle {
    const char *name;
    EditorIcons::Kind icon;
    Key key;
    const char *value; // JSON text
};

// Subscript and superscript share one key with different values, so at most one of them can be
// shown as on.
const Toggle kInlineToggles[] = {
    {"boldButton", EditorIcons::Kind::Bold, Key::Bold, "true"},
    {"italicButton", EditorIcons::Kind::Italic, Key::Italic, "true"},
    {"underlineButton", EditorIcons::Kind::Underline, Key::Underline, "true"},
    {"strikeButton", EditorIcons::Kind::Strike, Key::Strike, "true"},
    {"codeButton", EditorIcons::Kind::Code, Key::Code, "true"},
    {"subscriptButton", EditorIcons::Kind::Subscript, Key::Script, "\"sub\""},
    {"superscriptButton", EditorIcons::Kind::Superscript, Key::Script, "\"super\""},
};

// The order is the order on the bar, and setupBlockGroups() places a divider by index, so
// inserting a row moves that divider.
const Toggle kLineToggles[] = {
    {"orderedListButton", EditorIcons::Kind::OrderedList, Key::List, "\"ordered\""},
    {"bulletListButton", EditorIcons::Kind::BulletList, Key::List, "\"bullet\""},
    {"checklistButton", EditorIcons::Kind::Checklist, Key::List, "\"unchecked\""},
    {"codeBlockButton", EditorIcons::Kind::CodeBlock, Key::CodeBlock, "true"},
    {"quoteButton", EditorIcons::Kind::Quote, Key::Blockquote, "true"},
};

} // namespace

EditorToolbar::EditorToolbar(RichTextEdit *edit, QWidget *parent) : QWidget(parent), _edit(edit) {
    setObjectName(QStringLiteral("editorToolbar"));
    // Installs itself as this widget's layout; addButton() and addDivider() call layout() and need
    // it to exist.
    new FlowLayout(this, 2);
    setupInlineGroup();
    setupBlockGroups();
    setupMenus();
    // The state depends on the cursor's place, on the format for the next typed character and on
    // the content, and each can change without the others, hence three signals.
    connect(edit, &QTextEdit::cursorPositionChanged, this, &EditorToolbar::updateState);
    connect(edit, &QTextEdit::currentCharFormatChanged, this, &EditorToolbar::updateState);
    connect(edit, &RichTextEdit::contentEdited, this, &EditorToolbar::updateState);
    // English until the owner calls setTexts(). This has to follow the setup calls, because it
    // uses the buttons, the heading box and the menus they create.
    setTexts(EditorTexts::forLanguage(QStringLiteral("en")));
    updateState();
}

// Creates a button and records it for lookup by name and for recolouring. It has no picture until
// setIconColor() is called. The name must be unique, since a second button of the same name would
// replace the first in the lookup.
QToolButton *EditorToolbar::addButton(const char *name, EditorIcons::Kind icon, bool checkable) {
    auto *b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setCheckable(checkable);
    b->setAutoRaise(true);
    // A mouse click leaves the keyboard focus in the text, so typing can go on after a format is
    // chosen; the Tab key still reaches the button.
    b->setFocusPolicy(Qt::TabFocus);
    b->setIconSize(QSize(20, 20));
    layout()->addWidget(b);
    _icons.insert(b, icon);
    _buttons.insert(QString::fromLatin1(name), b);
    _controls.append(b);
    return b;
}

void EditorToolbar::addDivider() {
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    // The line is drawn in the middle of the 9 pixels, which gives it some space on both sides.
    line->setFixedSize(9, 22);
    line->setProperty("flowDivider", true);
    line->setStyleSheet(QStringLiteral("color: rgba(128,128,128,110);"));
    layout()->addWidget(line);
}

void EditorToolbar::setupInlineGroup() {
    connect(addButton("undoButton", EditorIcons::Kind::Undo), &QToolButton::clicked, _edit,
            &QTextEdit::undo);
    connect(addButton("redoButton", EditorIcons::Kind::Redo), &QToolButton::clicked, _edit,
            &QTextEdit::redo);
    // These connections follow the document the edit has at this moment. If the edit were given
    // another document, they would have to be made again.
    connect(_edit->document(), &QTextDocument::undoAvailable, _buttons["undoButton"],
            &QWidget::setEnabled);
    connect(_edit->document(), &QTextDocument::redoAvailable, _buttons["redoButton"],
            &QWidget::setEnabled);
    // The document reports only changes of availability, so the starting state is set by hand.
    _buttons["undoButton"]->setEnabled(false);
    _buttons["redoButton"]->setEnabled(false);
    // The menu opens on a plain click; it is attached later, in setupMenus().
    addButton("fontButton", EditorIcons::Kind::Font)->setPopupMode(QToolButton::InstantPopup);
    addButton("sizeButton", EditorIcons::Kind::Size)->setPopupMode(QToolButton::InstantPopup);
    for (const Toggle &t : kInlineToggles) {
        const QString value = QString::fromLatin1(t.value);
        // The table row and its value are captured by copy, so the handler does not rely on the
        // loop variables.
        connect(addButton(t.name, t.icon, true), &QToolButton::clicked, this,
                [this, t, value] { FormatCommands::toggleInline(_edit, t.key, value); });
    }
    // A click opens the palette: default, preset swatches, and "Custom…" for the full dialog.
    addButton("colorButton", EditorIcons::Kind::TextColor)->setPopupMode(QToolButton::InstantPopup);
    addButton("backgroundButton", EditorIcons::Kind::Background)
        ->setPopupMode(QToolButton::InstantPopup);
    connect(addButton("clearFormattingButton", EditorIcons::Kind::Clear), &QToolButton::clicked,
            this, [this] { FormatCommands::clearFormatting(_edit); });
    connect(addButton("insertImageButton", EditorIcons::Kind::Image), &QToolButton::clicked, this,
            &EditorToolbar::insertImageRequested);
}

void EditorToolbar::setupBlockGroups() {
    addDivider();
    _heading = new QComboBox(this);
    _heading->setObjectName(QStringLiteral("headingCombo"));
    _heading->setFocusPolicy(Qt::TabFocus);
    // Four blank entries hold the places that setTexts() fills, since setItemText() can only
    // rename an entry that exists.
    _heading->addItems({QString(), QString(), QString(), QString()});
    layout()->addWidget(_heading);
    _controls.append(_heading);
    // activated fires for the user's choice only, not for the setCurrentIndex() in updateState(),
    // so moving the cursor never rewrites a heading. Entry 2 sends "2"; entry 0 sends an empty
    // value and so removes the heading.
    connect(_heading, &QComboBox::activated, this, [this](int index) {
        FormatCommands::setLine(_edit, Key::Header, index > 0 ? QString::number(index) : QString());
    });
    for (qsizetype i = 0; i < qsizetype(std::size(kLineToggles)); ++i) {
        // One divider before the list buttons and one before the quote button, which then stands
        // together with the indent buttons.
        if (i == 0 || i == 4)
            addDivider();
        const Toggle t = kLineToggles[i];
        const QString value = QString::fromLatin1(t.value);
        connect(addButton(t.name, t.icon, true), &QToolButton::clicked, this, [this, t, value] {
            // A checklist button turns any checklist line (checked or not) back to plain.
            const QString current = FormatCommands::lineValue(_edit, t.key);
            // A ticked line has the value "checked", which differs from the button's "unchecked"
            // and needs its own test. On such a line the checklist button sends an empty value,
            // while the bullet button sends "bullet" and turns the line into a bullet item.
            const bool isChecklist = current == QLatin1String("\"checked\"");
            FormatCommands::setLine(_edit, t.key,
                                    current == value || (isChecklist && t.key == Key::List &&
                                                         value == QLatin1String("\"unchecked\""))
                                        ? QString()
                                        : value);
        });
    }
    connect(addButton("indentMoreButton", EditorIcons::Kind::IndentMore), &QToolButton::clicked,
            this, [this] { FormatCommands::indent(_edit, 1); });
    connect(addButton("indentLessButton", EditorIcons::Kind::IndentLess), &QToolButton::clicked,
            this, [this] { FormatCommands::indent(_edit, -1); });
    addDivider();
    connect(addButton("linkButton", EditorIcons::Kind::Link), &QToolButton::clicked, this,
            &EditorToolbar::linkRequested);
    connect(addButton("findButton", EditorIcons::Kind::Find), &QToolButton::clicked, this,
            &EditorToolbar::findRequested);
}

// Creates the menus empty and only once; setTexts() refills them at each language change. The
// buttons must exist by now, because looking up an unknown name with [] would yield a null
// pointer.
void EditorToolbar::setupMenus() {
    _fontMenu = new QMenu(this);
    _fontMenu->setObjectName(QStringLiteral("fontMenu"));
    _buttons["fontButton"]->setMenu(_fontMenu);
    _sizeMenu = new QMenu(this);
    _sizeMenu->setObjectName(QStringLiteral("sizeMenu"));
    _buttons["sizeButton"]->setMenu(_sizeMenu);
    _colorMenu = new QMenu(this);
    _buttons["colorButton"]->setMenu(_colorMenu);
    _backgroundMenu = new QMenu(this);
    _buttons["backgroundButton"]->setMenu(_backgroundMenu);
}

void EditorToolbar::setTexts(const EditorTexts &texts) {
    // Stored before the colour menus are filled, as fillColorMenu() reads its labels from here,
    // and pickColor() does so later.
    _texts = texts;
    const QHash<QString, QString> tips{
        {"undoButton", texts.undo()},
        {"redoButton", texts.redo()},
        {"fontButton", texts.font()},
        {"sizeButton", texts.size()},
        {"boldButton", texts.bold()},
        {"italicButton", texts.italic()},
        {"underlineButton", texts.underline()},
        {"strikeButton", texts.strike()},
        {"codeButton", texts.inlineCode()},
        {"subscriptButton", texts.subscript()},
        {"superscriptButton", texts.superscript()},
        {"colorButton", texts.textColor()},
        {"backgroundButton", texts.backgroundColor()},
        {"clearFormattingButton", texts.clearFormatting()},
        {"insertImageButton", texts.insertImage()},
        {"orderedListButton", texts.numberedList()},
        {"bulletListButton", texts.bulletList()},
        {"checklistButton", texts.checklist()},
        {"codeBlockButton", texts.codeBlock()},
        {"quoteButton", texts.quote()},
        {"indentMoreButton", texts.indentMore()},
        {"indentLessButton", texts.indentLess()},
        {"linkButton", texts.link()},
        {"findButton", texts.find()},
    };
    // Every key above must be the name of an existing button: value() returns null for an unknown
    // one and the next line would dereference it.
    for (auto it = tips.begin(); it != tips.end(); ++it) {
        QToolButton *b = _buttons.value(it.key());
        b->setToolTip(it.value());
        b->setAccessibleName(it.value());
    }
    _heading->setToolTip(texts.headingStyle());
    _heading->setAccessibleName(texts.headingStyle());
    _heading->setItemText(0, texts.normalText());
    _heading->setItemText(1, texts.heading1());
    _heading->setItemText(2, texts.heading2());
    _heading->setItemText(3, texts.heading3());

    // clear() also deletes the actions this menu owns, so a second call replaces the entries
    // instead of adding to them.
    _fontMenu->clear();
    // Same order and length as kFontTokens. Only the first three are translated; the others are
    // typeface names.
    const QString names[] = {texts.sansSerif(),
                             texts.serif(),
                             texts.monospace(),
                             QStringLiteral("Ibarra Real Nova"),
                             QStringLiteral("Square Peg"),
                             QStringLiteral("Nunito"),
                             QStringLiteral("Pacifico"),
                             QStringLiteral("Roboto Mono")};
    _fontMenu->addAction(texts.fontDefault(), this,
                         [this] { FormatCommands::setInline(_edit, Key::Font, QString()); });
    for (size_t i = 0; i < std::size(kFontTokens); ++i) {
        QAction *a = _fontMenu->addAction(names[i], this, [this, i] {
            FormatCommands::setInline(_edit, Key::Font,
                                      DeltaAttr::rawString(QString::fromLatin1(kFontTokens[i])));
        });
        // Starts from the action's own font and changes the family alone, so each entry previews
        // its typeface at the menu's normal size.
        QFont f = a->font();
        f.setFamilies(DocumentStyle::fontFamilies(QString::fromLatin1(kFontTokens[i])));
        a->setFont(f);
    }
    _sizeMenu->clear();
    const QString sizeNames[] = {texts.sizeSmall(), texts.sizeNormal(), texts.sizeLarge(),
                                 texts.sizeHuge()};
    // At index 1 the table holds nullptr, so "Normal" sends an empty value; index 2 sends "large"
    // in JSON quotes.
    for (size_t i = 0; i < std::size(kSizes); ++i)
        _sizeMenu->addAction(sizeNames[i], this, [this, i] {
            FormatCommands::setInline(
                _edit, Key::Size,
                kSizes[i] ? DeltaAttr::rawString(QString::fromLatin1(kSizes[i])) : QString());
        });
    fillColorMenu(_colorMenu, Key::Color);
    fillColorMenu(_backgroundMenu, Key::Background);
}

// Serves both the text and the background colour; the key captured by the handlers is what tells
// them apart. It can be run again on a filled menu, since it clears the old entries first.
void EditorToolbar::fillColorMenu(QMenu *menu, Key key) {
    menu->clear();
    menu->addAction(_texts->defaultColor(), this,
                    [this, key] { FormatCommands::setInline(_edit, key, QString()); });

    auto *swatches = new QWidget(menu);
    swatches->setObjectName(QStringLiteral("colorSwatches"));
    auto *grid = new QGridLayout(swatches);
    grid->setContentsMargins(10, 6, 10, 6);
    grid->setSpacing(6);
    const QStringList names = _texts->presetColorNames();
    // Position and name both follow from the index. Number 7, 0xFF1E88E5, lands in row 1, column
    // 2, and is written to the document as "#FF1E88E5".
    for (int i = 0; i < int(std::size(kPresetColors)); ++i) {
        const QColor color = QColor::fromRgb(kPresetColors[i]);
        auto *swatch = new QToolButton(swatches);
        swatch->setObjectName(QStringLiteral("swatch%1").arg(i));
        swatch->setFixedSize(kSwatchSide, kSwatchSide);
        // value() gives an empty text if there are fewer names than colours, where [] would go out
        // of range.
        swatch->setToolTip(names.value(i));
        swatch->setAccessibleName(names.value(i));
        swatch->setCursor(Qt::PointingHandCursor);
        swatch->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid"
                                             " rgba(0, 0, 0, 60); border-radius: 4px; }"
                                             "QToolButton:hover, QToolButton:focus {"
                                             " border: 2px solid palette(highlight); }")
                                  .arg(color.name()));
        connect(swatch, &QToolButton::clicked, this, [this, menu, key, color] {
            // A swatch is a widget inside the menu and not a menu entry, so clicking it does not
            // close the menu by itself.
            menu->close();
            FormatCommands::setInline(_edit, key,
                                      DeltaAttr::rawString(DocumentStyle::colorText(color)));
        });
        grid->addWidget(swatch, i / kSwatchColumns, i % kSwatchColumns);
    }
    auto *palette = new QWidgetAction(menu);
    // The action takes ownership of the widget, so the clear() of the next refill removes the
    // swatches together with it.
    palette->setDefaultWidget(swatches);
    menu->addAction(palette);

    QAction *custom = menu->addAction(_texts->customColor(), this, [this, key] { pickColor(key); });
    custom->setObjectName(QStringLiteral("customColorAction"));
}

// Renders every registered icon again in the given colour. Run it after the buttons are created
// and whenever the colour changes.
void EditorToolbar::setIconColor(const QColor &color) {
    for (auto it = _icons.begin(); it != _icons.end(); ++it)
        it.key()->setIcon(EditorIcons::icon(it.value(), color));
}

// The full dialog, from "Custom…" in the palette: the alpha channel is there for the rare
// translucent highlight.
void EditorToolbar::pickColor(Key key) {
    // The stored value is JSON text and is unwrapped first; a missing attribute gives an empty
    // string.
    const auto current =
        DeltaAttr::stringValue(FormatCommands::inlineValue(_edit, key)).value_or(QString());
    // The dialog starts at the colour in use. If there is none, or it cannot be parsed, it starts
    // at the palette's text colour or, for the background, at yellow.
    const QColor initial = DocumentStyle::parseColor(current).value_or(
        key == Key::Color ? palette().color(QPalette::Text) : QColor(Qt::yellow));
    auto *dialog = new QColorDialog(initial, this);
    dialog->setObjectName(QStringLiteral("colorDialog"));
    dialog->setOption(QColorDialog::ShowAlphaChannel);
    dialog->setWindowTitle(key == Key::Color ? _texts->textColor() : _texts->backgroundColor());
    // open() returns at once, so the dialog cannot live on the stack; it deletes itself when
    // closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Emitted only when the user accepts, so cancelling leaves the text as it was.
    connect(dialog, &QColorDialog::colorSelected, this, [this, key](const QColor &color) {
        FormatCommands::setInline(_edit, key,
                                  DeltaAttr::rawString(DocumentStyle::colorText(color)));
    });
    dialog->open();
}

// Only reads the document. setChecked() does not emit clicked, so nothing here triggers a format
// command. It also corrects the checked state that Qt flips by itself on a click.
void EditorToolbar::updateState() {
    for (const Toggle &t : kInlineToggles)
        _buttons[QString::fromLatin1(t.name)]->setChecked(
            FormatCommands::inlineValue(_edit, t.key) == QLatin1String(t.value));
    for (const Toggle &t : kLineToggles) {
        const QString v = FormatCommands::lineValue(_edit, t.key);
        // Three cases: the checklist button is on for ticked and unticked lines alike, the other
        // list buttons need their exact value, and code block and quote only need the attribute to
        // be on. For "checked", the checklist button alone lights up among the lists.
        const bool on =
            t.key == Key::List && QLatin1String(t.value) == QLatin1String("\"unchecked\"")
                ? (v == QLatin1String("\"unchecked\"") || v == QLatin1String("\"checked\""))
                : (t.key == Key::List ? v == QLatin1String(t.value) : DeltaAttr::isOn(v));
        _buttons[QString::fromLatin1(t.name)]->setChecked(on);
    }
    const auto header = DeltaAttr::numberValue(FormatCommands::lineValue(_edit, Key::Header));
    // The box has entries 0 to 3 only. A level of 2 selects entry 2, while a missing level or one
    // such as 5 is shown as normal text, without changing the line.
    _heading->setCurrentIndex(header && *header >= 1 && *header <= 3 ? int(*header) : 0);
}
