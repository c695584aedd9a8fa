/*
 * Turns a failed save of the open entry into an exception, so a caller about to move the diary
 * stops there.
 */
#include "state/StoreFirst.h"

#include "Error.h"
#include "state/EntryBook.h"

void storeOpenEntryFirst(EntryBook &book) {
    if (book.saveBeforeNavigation() == EntryBook::SaveResult::Failed)
        throw StorageError(
            ErrorText(QT_TRANSLATE_NOOP("Errors", "The open entry could not be saved: %1"),
                      {book.lastSaveFailure()}));
}
