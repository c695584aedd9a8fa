#include "state/StoreFirst.h"

#include "Error.h"
#include "state/AppState.h"

void storeOpenEntryFirst(AppState &state) {
    QString reason;
    const QMetaObject::Connection watch = QObject::connect(
        &state, &AppState::saveFailed, &state, [&reason](const QString &m) { reason = m; });
    const AppState::SaveResult saved = state.saveBeforeNavigation();
    QObject::disconnect(watch);
    if (saved == AppState::SaveResult::Failed)
        throw StorageError(QStringLiteral("The open entry could not be saved: ") + reason);
}
