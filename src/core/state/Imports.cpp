/*
 * Previews and runs an import on worker threads, and passes the outcome back through the object's
 * own thread. Both operations first copy what they need from the open diary, so the worker never
 * touches the entry book. A run then goes through fixed stages: store the open entry, read the
 * source, write the backup, apply the entries, load the diary again. The finishing handler hands
 * the fresh read to the book, clears the busy state and only then completes the caller's future.
 */
#include "state/Imports.h"

#include "Error.h"
#include "Log.h"
#include "exchange/ImportSources.h"
#include "state/AppLock.h"
#include "state/Backups.h"
#include "state/EntryBook.h"
#include "storage/DiaryBackup.h"
#include "storage/DiaryLoader.h"
#include "storage/DiaryStore.h"

#include <QFutureWatcher>
#include <QPromise>

namespace {

PennoryError lockedError() {
    return PennoryError(
        ErrorText(QT_TRANSLATE_NOOP("Errors", "The diary is locked; unlock it first.")));
}

} // namespace

Imports::Imports(const Clock &clock, AppLock &lock, EntryBook &book, Backups &backups,
                 QObject *parent)
    : QObject(parent), _clock(clock), _lock(lock), _book(book), _backups(backups) {}

QFuture<DiaryImport::Preview> Imports::preview(const QString &path) {
    if (!_book.holdsKey() || _lock.isLocked())
        return Futures::failed<DiaryImport::Preview>(lockedError());
    const QString diary = _book.store().path();
    const SecureBytes key = _book.store().masterKey();
    const DiaryLoader::Tags tags = _book.store().tags();
    const std::shared_ptr<DiaryLock> diaryLock = _book.store().lock();
    const QDateTime now = _clock.now();
    Futures::Gate gate;
    // Captured by value: the path, key and tags stay valid on the worker even if the book lets go
    // of its store meanwhile.
    return _workers.track(gate.run([=] {
        const Exchange::ImportSource source = ImportSources::read(path, now);
        DiaryStore store(diary, key, tags, diaryLock);
        return DiaryImport::preview(store, source);
    }));
}

QFuture<DiaryImport::Result> Imports::run(const QString &path) {
    if (!_book.holdsKey() || _lock.isLocked())
        return Futures::failed<DiaryImport::Result>(lockedError());
    // Every refusal from here up to the save returns before _importing is set, so there is no
    // state to undo.
    if (_importing || _backups.isRestoring())
        return Futures::failed<DiaryImport::Result>(PennoryError(ErrorText(
            QT_TRANSLATE_NOOP("Errors", "The diary is busy with an import or a restore; wait "
                                        "until it ends."))));
    // What was typed last is in the diary (and in its copy) before the import begins.
    if (_book.saveBeforeNavigation() == EntryBook::SaveResult::Failed)
        return Futures::failed<DiaryImport::Result>(StorageError(
            ErrorText(QT_TRANSLATE_NOOP("Errors", "The open entry could not be saved."))));
    _backups.waitForCopy();
    const QString diary = _book.store().path();
    const SecureBytes key = _book.store().masterKey();
    const DiaryLoader::Tags tags = _book.store().tags();
    _diaryLock = _book.store().lock();
    const QString backupFolder = _backups.folder();
    const QDateTime now = _clock.now();
    // An import begun on 2024-03-05 at 14:07:09 gives diary-2024-03-05-before-import-140709.db, so
    // the backups of two imports on one day differ by their time.
    const QString backupName = QStringLiteral("diary-%1-before-import-%2.db")
                                   .arg(now.date().toString(Qt::ISODate), now.toString("HHmmss"));
    const QDate openDay = _book.selectedDate().date();
    _importing = true;
    emit changed();

    // Shared because a QPromise cannot be copied and two sides use it: the worker reports progress
    // and looks for a cancel, the finishing handler sets the result.
    auto promise = std::make_shared<QPromise<DiaryImport::Result>>();
    promise->start();
    // What the worker hands back. A successful import fills result and loaded; a failed one fills
    // only failure; a cancelled one sets only the flag.
    struct Outcome {
        std::optional<DiaryImport::Result> result;
        std::optional<DiaryLoader::Result> loaded;
        std::optional<ErrorText> failure;
        bool cancelled = false;
    };
    // A local copy for the lambda: naming the member there would capture this and read it on the
    // worker.
    const std::shared_ptr<DiaryLock> diaryLock = _diaryLock;
    Futures::Gate gate;
    const QFuture<Outcome> work = _workers.track(gate.run([=] {
        const StackWipe wipe;
        Outcome outcome;
        try {
            const Exchange::ImportSource source = ImportSources::read(path, now);
            // Written after the source has been read, so an unreadable source leaves no backup
            // behind, and before the store is opened for the import. If the backup fails, nothing
            // is applied.
            DiaryBackup::write(diary, backupFolder, backupName, key);
            DiaryStore store(diary, key, tags, diaryLock);
            outcome.result = DiaryImport::apply(store, source, now, [&](int done, int total) {
                promise->setProgressRange(0, total);
                promise->setProgressValue(done);
                // Returning false once the caller has cancelled is how the request reaches
                // apply().
                return !promise->isCanceled();
            });
        } catch (const Exchange::ImportCancelled &) {
            // Kept apart from failures, so a cancel is neither logged as a warning nor reported as
            // an error.
            outcome.cancelled = true;
        } catch (const std::exception &e) {
            PWARN() << "The import failed: " << errorText(e);
            outcome.failure = errorTextOf(e);
        }
        // Outside the try block: an exception from this load travels in the future and is thrown
        // again by watcher->result() in the handler below.
        if (outcome.result)
            outcome.loaded = DiaryLoader::load(diary, key, openDay, tags);
        return outcome;
    }));
    auto *watcher = new QFutureWatcher<Outcome>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, promise] {
        watcher->deleteLater();
        std::optional<ErrorText> failure;
        std::optional<DiaryImport::Result> result;
        try {
            Outcome outcome = watcher->result();
            failure = outcome.failure;
            result = outcome.result;
            if (outcome.loaded)
                _book.reread(std::move(*outcome.loaded));
            if (outcome.cancelled)
                PLOG() << "The import was cancelled; nothing of it was kept";
        } catch (const std::exception &e) {
            PWARN() << "Could not read the diary again after the import: " << errorText(e);
            failure = errorTextOf(e);
        }
        // The busy state ends before the promise does, so a continuation of the returned future
        // already finds isImporting() false and the book reread.
        _diaryLock.reset();
        _importing = false;
        emit changed();
        // A cancelled import has neither a failure nor a result; its future just finishes.
        if (failure)
            promise->setException(std::make_exception_ptr(PennoryError(*failure)));
        else if (result)
            promise->addResult(*result);
        promise->finish();
    });
    watcher->setFuture(work);
    return promise->future();
}
