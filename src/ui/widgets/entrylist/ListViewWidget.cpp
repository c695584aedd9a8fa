/*
 * Keeps a list of entry cards, and a note for when there are none, in step with the application
 * state. Each notice of the state starts a zero-length timer, and refresh then compares theme,
 * language, query and rows with what is shown and passes on what differs to the model, the
 * delegate and the labels. A chosen card travels the other way, from the view through choose to
 * the owner's handler.
 */
#include "widgets/entrylist/ListViewWidget.h"

#include "app/Theme.h"
#include "app/UiContext.h"
#include "state/AppState.h"
#include "widgets/PaintedIcons.h"
#include "widgets/entrylist/EntryCardDelegate.h"
#include "widgets/entrylist/EntryListModel.h"
#include "widgets/entrylist/EntryListView.h"

#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

constexpr int kEmptyIconPx = 64;
constexpr int kEmptyTitlePx = 18;
constexpr int kEmptyHintPx = 14;
constexpr int kEmptySpacing = 8;

// A font that sets the size alone, so the family still follows the application font (which
// changes with the display language).
QFont sizeOnly(int pixels) {
    QFont font;
    font.setPixelSize(pixels);
    return font;
}

} // namespace

// The order matters: refresh uses the view, the model and the stack, so setupLayout must have made
// them. The direct call at the end fills the widget before the constructor returns, without
// waiting for the timer.
ListViewWidget::ListViewWidget(AppState &state, QWidget *parent) : QWidget(parent), _state(state) {
    setObjectName(QStringLiteral("entryList"));
    setupLayout();

    // The state notifies several times per operation: redraw once, on the next turn.
    _refreshTimer.setSingleShot(true);
    _refreshTimer.setInterval(0);
    connect(&_refreshTimer, &QTimer::timeout, this, &ListViewWidget::refresh);
    connect(&_state, &AppState::changed, this, [this] { _refreshTimer.start(); });
    refresh();
}

ListViewWidget::~ListViewWidget() = default;

// There is one handler, and a later call replaces it. An empty function is allowed: choose then
// delivers nothing.
void ListViewWidget::setOnEntryTap(std::function<void(const EntrySummary &)> handler) {
    _onEntryTap = std::move(handler);
}

void ListViewWidget::setupLayout() {
    _model = new EntryListModel(this);
    _view = new EntryListView(this);
    _view->setModel(_model);
    connect(_view, &EntryListView::entryChosen, this, &ListViewWidget::choose);
    // The owner may focus the list as a whole.
    setFocusProxy(_view);

    _emptyState = setupEmptyState();
    _stack = new QStackedLayout(this);
    _stack->setContentsMargins(0, 0, 0, 0);
    _stack->addWidget(_view);
    _stack->addWidget(_emptyState);
}

QWidget *ListViewWidget::setupEmptyState() {
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("emptyState"));
    _emptyIcon = new QLabel(page);
    _emptyIcon->setObjectName(QStringLiteral("emptyIcon"));
    _emptyTitle = new QLabel(page);
    _emptyTitle->setObjectName(QStringLiteral("emptyTitle"));
    _emptyTitle->setFont(sizeOnly(kEmptyTitlePx));
    _emptyHint = new QLabel(page);
    _emptyHint->setObjectName(QStringLiteral("emptyHint"));
    _emptyHint->setFont(sizeOnly(kEmptyHintPx));

    auto *column = new QVBoxLayout(page);
    column->addStretch(1);
    for (QLabel *label : {_emptyIcon, _emptyTitle, _emptyHint}) {
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(label != _emptyIcon);
        column->addWidget(label);
    }
    // The column holds stretch, icon, title, hint at 0 to 3. Inserting 16 px at 2 parts icon and
    // title and moves the hint to 4, where the next 8 px go in before it. Swapping the two calls
    // would misplace a gap.
    column->insertSpacing(2, 2 * kEmptySpacing);
    column->insertSpacing(4, kEmptySpacing);
    column->addStretch(1);
    return page;
}

// --- Following the state ----------------------------------------------------------------------

void ListViewWidget::refresh() {
    const bool dark = Ui::isDark(_state);
    // _dark starts without a value, which differs from both true and false, so the first refresh
    // applies a theme in either case.
    if (_dark != dark)
        applyTheme(dark);
    const QString language = Ui::languageCode(_state);
    if (language != _language)
        retranslate(language);

    // The cards of a search show where each entry matched.
    if (_view->cardDelegate()->setQuery(_state.isSearching() ? _state.searchQuery() : QString()))
        _view->viewport()->update();
    // A true result sends the list back to its first card; otherwise the user's scroll position
    // stays.
    if (_model->setSource(EntryListModel::listToShow(_state)))
        _view->scrollToTop();
    const bool empty = _model->rowCount() == 0;
    // Written anew on each refresh with no rows: a search can finish with the count still at 0,
    // and the note must then change from searching to nothing found.
    if (empty)
        showEmptyNote();
    _stack->setCurrentWidget(empty ? _emptyState : _view);
}

void ListViewWidget::showEmptyNote() {
    const AppLocalizations &l10n = Ui::l10n(_state);
    // Until a query's scan has given its results, an empty list says nothing about the diary.
    const bool waiting = _state.isSearching() && _state.isSearchRunning();
    _emptyTitle->setText(waiting ? l10n.searching() : l10n.noEntriesFound());
    _emptyHint->setText(waiting ? QString() : l10n.startWritingFirstEntry());
    _emptyIcon->setVisible(!waiting);
    _emptyHint->setVisible(!waiting);
}

void ListViewWidget::applyTheme(bool dark) {
    _dark = dark;
    const Theme::Colors &c = Theme::colors(dark);
    _view->cardDelegate()->setLook(EntryCardDelegate::themedLook(dark));
    _view->viewport()->update();

    // The icon is drawn for the screen's pixel ratio: at 2.0, 64 logical pixels become 128 device
    // pixels. Its colour is baked into the pixmap, so a theme change has to make a new one.
    _emptyIcon->setPixmap(PaintedIcons::bookOutline(c.dimmedText)
                              .pixmap(QSize(kEmptyIconPx, kEmptyIconPx), devicePixelRatioF()));
    for (QLabel *label : {_emptyTitle, _emptyHint}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, c.dimmedText);
        label->setPalette(palette);
    }
}

void ListViewWidget::retranslate(const QString &language) {
    _language = language;
    const AppLocalizations &l10n = Ui::l10n(_state);
    _view->cardDelegate()->setLanguage(language, l10n.noContent());
    _model->setLanguage(language);
    _view->setAccessibleName(l10n.entriesListName());
    _view->viewport()->update();
    // The labels get their new texts even while the cards are in front.
    showEmptyNote();
}

// --- What the user does -----------------------------------------------------------------------

void ListViewWidget::choose(const QModelIndex &index) {
    // An index that yields no entry ends here, before anything is queued.
    const EntrySummary *entry = EntryListModel::entryOf(index);
    if (!entry)
        return;
    // The entry is copied into the call, since the model's rows may have changed by the time it
    // runs. With this widget as context, Qt drops the call if the widget is destroyed first. The
    // handler is looked up on delivery, so one replaced in between is not called.
    QMetaObject::invokeMethod(
        this,
        [this, chosen = *entry] {
            if (_onEntryTap)
                _onEntryTap(chosen);
        },
        Qt::QueuedConnection);
}
