#include "app/DiaryManagerApp.h"

#include <QApplication>
#include <QFont>

#include "Error.h"
#include "Log.h"
#include "app/AppRouter.h"
#include "app/Theme.h"
#include "app/UiContext.h"
#include "l10n/LocaleResolution.h"
#include "models/AppSettings.h"
#include "platform/DelayClock.h"
#include "platform/Desktop.h"
#include "platform/PreferencesStore.h"
#include "platform/WindowManager.h"
#include "services/SettingsService.h"
#include "state/AppState.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>
#include <QWidget>
#include <cstdio>

const QString DiaryManagerApp::kStartTitle = QStringLiteral("Pennory - 일기");

namespace {

QString numberText(const std::optional<double> &value) {
    return value ? QString::number(*value) : QStringLiteral("null");
}

QString sizeText(double width, double height) {
    return QString::number(width) + QLatin1Char('x') + QString::number(height);
}

QString sizeText(const QSizeF &size) {
    return sizeText(size.width(), size.height());
}

bool isPositive(const QSizeF &size) {
    return size.width() > 0 && size.height() > 0;
}

// Qt's own texts (standard buttons, context menus) in the display language. Chinese is the
// simplified script, as the program's own texts are.
QString qtTranslationFile(const QString &language) {
    const QString code = LocaleResolution::languageOf(language);
    if (code == QLatin1String("zh"))
        return QStringLiteral("qtbase_zh_CN");
    return QStringLiteral("qtbase_") + code;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Start-up

std::optional<QSize> DiaryManagerApp::restorableSize(const AppSettings &settings) {
    if (!settings.windowWidth || !settings.windowHeight)
        return std::nullopt;
    const double width = *settings.windowWidth;
    const double height = *settings.windowHeight;
    if (width < kMinimumWindowSize.width() || width > kMaximumRestoredSize.width() ||
        height < kMinimumWindowSize.height() || height > kMaximumRestoredSize.height())
        return std::nullopt;
    return QSize(qRound(width), qRound(height));
}

bool DiaryManagerApp::preferencesReadable() {
    try {
        PreferencesStore::instance();
        return true;
    } catch (const PreferencesStore::UnreadableFile &e) {
        const AppLocalizations &l10n =
            AppLocalizations::forLanguage(LocaleResolution::resolveLanguage(std::nullopt));
        const QString text =
            l10n.preferencesUnreadable(PreferencesStore::defaultFilePath(), e.reason());
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        QMessageBox::critical(nullptr, l10n.errorDialogTitle(), text);
        return false;
    }
}

void DiaryManagerApp::prepareWindow(WindowManager &window) {
    window.initialize();
    window.setPreventClose(true);
    window.hide();
    window.setMinimumSize(kMinimumWindowSize);
    window.setTitle(kStartTitle);
    // Unreadable settings leave the window at the size the host gives it; start-up goes on.
    try {
        const AppSettings settings = SettingsService::getSettings();
        PLOG() << "Loaded settings - windowWidth: " << numberText(settings.windowWidth)
               << ", windowHeight: " << numberText(settings.windowHeight);
        if (!settings.windowWidth || !settings.windowHeight)
            return;
        const double width = *settings.windowWidth;
        const double height = *settings.windowHeight;
        PLOG() << "Saved window size found: " << sizeText(width, height);
        const std::optional<QSize> size = restorableSize(settings);
        if (!size) {
            PLOG() << "Saved window size invalid (" << sizeText(width, height)
                   << "), using defaults";
            return;
        }
        PLOG() << "Window size is valid, setting window size to " << sizeText(width, height);
        window.setSize(*size);
        const QSize actual = window.size().value_or(QSize());
        PLOG() << "Window size set - requested: " << sizeText(width, height)
               << ", actual: " << sizeText(actual.width(), actual.height());
    } catch (const std::exception &e) {
        PWARN() << "Could not restore the window size: " << errorText(e);
    }
}

DiaryManagerApp::DiaryManagerApp(WindowManager &window, Desktop &desktop,
                                 AppState::Environment environment, QObject *parent)
    : QObject(parent), _window(window), _desktop(desktop),
      _appState(std::make_unique<AppState>(std::move(environment))),
      _theme(new ThemeApplier(this)) {
    _lifecycleConnection = connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                                   &DiaryManagerApp::_onApplicationStateChanged);
    _appState->loadSettingsEarly();
    _closeConnection = connect(&_window, &WindowManager::closeRequested, this,
                               &DiaryManagerApp::_onWindowCloseRequested);
    _setupWindowResizeListener();
    _initializeLastKnownSize();

    connect(_appState.get(), &AppState::changed, this, &DiaryManagerApp::scheduleFrameUpdate);
    connect(_appState.get(), &AppState::errorReported, this, &DiaryManagerApp::showError);
    connect(_appState.get(), &AppState::saveFailed, this,
            [this](const QString &reason) { showError(Ui::l10n(*_appState).saveFailed(reason)); });

    // Theme and language before the first screen is built, so that it starts in them.
    updateFrame(false);
    _router = new AppRouter(*_appState, _window, _desktop, _window.window());
    _window.setContent(_router);
}

DiaryManagerApp::~DiaryManagerApp() {
    // Both may be gone already (the close listener after a close, either with its sender);
    // disconnecting what is gone is harmless.
    disconnect(_lifecycleConnection);
    disconnect(_closeConnection);
    // The screens hold references to the state: they go first.
    delete _router.data();
    if (_qtTranslator)
        QCoreApplication::removeTranslator(_qtTranslator.get());
}

AppRouter *DiaryManagerApp::router() const {
    return _router;
}

// ---------------------------------------------------------------------------------------------
// Frame: theme, language, title

void DiaryManagerApp::scheduleFrameUpdate() {
    if (_frameUpdatePending)
        return;
    _frameUpdatePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            _frameUpdatePending = false;
            // A hidden window has nothing to animate.
            updateFrame(_window.isVisible());
        },
        Qt::QueuedConnection);
}

void DiaryManagerApp::updateFrame(bool animate) {
    _theme->apply(Ui::isDark(*_appState), animate);
    applyLanguage(Ui::languageCode(*_appState));
}

void DiaryManagerApp::applyLanguage(const QString &language) {
    if (language == _language)
        return;
    _language = language;
    QLocale::setDefault(QLocale(language));
    _window.setTitle(LocaleResolution::windowTitle(language));

    if (_qtTranslator) {
        QCoreApplication::removeTranslator(_qtTranslator.get());
        _qtTranslator.reset();
    }
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(qtTranslationFile(language),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator.get());
        _qtTranslator = std::move(translator);
    }
    applyHanFont(language);
    PLOG() << "Display language: " << language;
}

// The same Han code point is drawn differently in Japanese, Korean and Chinese typography, and
// fontconfig alone picks one of them for all three: put the display language's face first
// among the fallbacks.
void DiaryManagerApp::applyHanFont(const QString &language) {
    static const QFont base = QApplication::font();
    const QString code = LocaleResolution::languageOf(language);
    QString han;
    if (code == QLatin1String("ja"))
        han = QStringLiteral("Noto Sans CJK JP");
    else if (code == QLatin1String("ko"))
        han = QStringLiteral("Noto Sans CJK KR");
    else if (code == QLatin1String("zh"))
        han = QStringLiteral("Noto Sans CJK SC");
    QFont font = base;
    if (!han.isEmpty())
        font.setFamilies({base.family(), han});
    if (font != QApplication::font())
        QApplication::setFont(font);
}

void DiaryManagerApp::showError(const QString &message) {
    _desktop.showError(_window.window(), Ui::l10n(*_appState), message);
}

// ---------------------------------------------------------------------------------------------
// Window size

void DiaryManagerApp::_initializeLastKnownSize() {
    const std::optional<QSize> size = _window.size();
    if (size && size->width() > 0 && size->height() > 0) {
        _lastKnownSize = QSizeF(*size);
        PLOG() << "Initialized last known window size: " << sizeText(*_lastKnownSize);
    }
}

void DiaryManagerApp::_setupWindowResizeListener() {
    DelayClock::singleShot(kFirstSizePollMs, this, [this] { _checkWindowSize(); });
}

void DiaryManagerApp::_checkWindowSize() {
    if (_shutdownDone)
        return;
    const std::optional<QSize> size = _window.size();
    if (!size)
        return; // the window is gone: no further polls
    const QSizeF current(*size);
    if (!_lastKnownSize || _lastKnownSize->width() != current.width() ||
        _lastKnownSize->height() != current.height()) {
        PLOG() << "Window size changed: "
               << (_lastKnownSize ? sizeText(*_lastKnownSize) : QStringLiteral("unknown")) << " -> "
               << sizeText(current);
        _lastKnownSize = current;
    }
    DelayClock::singleShot(kSizePollIntervalMs, this, [this] { _checkWindowSize(); });
}

// ---------------------------------------------------------------------------------------------
// Lifecycle and shutdown

void DiaryManagerApp::_onApplicationStateChanged(Qt::ApplicationState state) {
    // The nearest Qt has to "paused" and "detached".
    if (state != Qt::ApplicationSuspended && state != Qt::ApplicationHidden)
        return;
    if (_isShuttingDown || _shutdownDone)
        return;
    _appState->saveBeforeNavigation();
}

void DiaryManagerApp::_performGracefulShutdown() {
    if (_isShuttingDown || _shutdownDone)
        return;
    _isShuttingDown = true;

    std::optional<QSizeF> size;
    if (_lastKnownSize && isPositive(*_lastKnownSize)) {
        size = _lastKnownSize;
        PLOG() << "Using last known window size: " << sizeText(*size);
    } else if (const std::optional<QSize> asked = _window.size()) {
        if (isPositive(QSizeF(*asked))) {
            size = QSizeF(*asked);
            PLOG() << "Got window size from windowManager: " << sizeText(*size);
        }
    } else {
        PWARN() << "Could not get window size from windowManager (window may be destroyed): "
                << "no window";
    }
    // Saves the open entry, writes the size, closes the database and wipes the key; every
    // step absorbs its own failure. All of it is synchronous, so once this returns nothing
    // is left unwritten and the process may end.
    _appState->shutdown(size);

    _isShuttingDown = false;
    _shutdownDone = true;
}

void DiaryManagerApp::_onWindowCloseRequested() {
    if (_exitRequested || _askingToClose)
        return;
    // Text that cannot be stored is never let go without asking: the window stays, text and
    // all, unless the person chooses to lose it.
    if (_appState->saveBeforeNavigation() == AppState::SaveResult::Failed) {
        _askingToClose = true;
        const AppLocalizations &l10n = Ui::l10n(*_appState);
        _desktop.confirm(_window.window(),
                         {.title = l10n.closeUnsavedTitle(),
                          .text = l10n.closeUnsavedText(),
                          .cancelText = l10n.keepOpenButton(),
                          .confirmText = l10n.closeWithoutSavingButton(),
                          .destructive = true},
                         [this](bool close) {
                             _askingToClose = false;
                             if (close)
                                 _closeNow();
                         });
        return;
    }
    _closeNow();
}

void DiaryManagerApp::_closeNow() {
    if (_exitRequested)
        return;
    _performGracefulShutdown();
    disconnect(_closeConnection);
    _exitRequested = true;
    DelayClock::singleShot(kExitDelayAfterCloseMs, this, [this] { exitProcess(0); });
}

void DiaryManagerApp::_handleTerminationSignal(const QString &signalName) {
    if (_isHandlingSignal) {
        PLOG() << "Signal " << signalName << " received but handler already running; skipping.";
        return;
    }
    _isHandlingSignal = true;
    PLOG() << "Termination signal received: " << signalName << ". Performing graceful shutdown...";
    _performGracefulShutdown();
    // The flag stays set: the process is on its way out, and a signal that arrives before the
    // event loop has returned must not start the handler again.
    _exitRequested = true;
    exitProcess(0);
}

void DiaryManagerApp::exitProcess(int code) {
    if (_exitCalled)
        return;
    _exitCalled = true;
    _desktop.exitProcess(code);
}
