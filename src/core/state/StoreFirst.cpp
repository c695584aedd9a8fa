#include "state/StoreFirst.h"

#include "Error.h"
#include "state/AppState.h"

void storeOpenEntryFirst(AppState &state) {
    if (state.saveBeforeNavigation() == AppState::SaveResult::Failed)
        throw StorageError(
            ErrorText(QT_TRANSLATE_NOOP("Errors", "The open entry could not be saved: %1"),
                      {state.lastSaveFailure()}));
}
