#pragma once

class EntryBook;

// Stores the open entry where it is before the diary moves (to another folder, under another
// key). Throws StorageError, with the save's own reason, when it could not be stored: then
// nothing may move.
void storeOpenEntryFirst(EntryBook &book);
