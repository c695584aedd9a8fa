#pragma once

class SqliteDatabase;

// One transaction on a connection: begun on construction, rolled back when the guard goes
// without commit() (an exception on the way, an early return). A failed rollback is not
// reported: the failure that led to it is the one worth passing on.
class Transaction {
public:
    enum class Kind {
        Deferred,  // BEGIN: takes its locks as the statements need them
        Immediate, // BEGIN IMMEDIATE: the write lock at once
        Exclusive, // BEGIN EXCLUSIVE: nothing else reads or writes the file until the end
    };

    explicit Transaction(SqliteDatabase &db, Kind kind = Kind::Immediate);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Throws StorageError when SQLite refuses; the guard then still rolls back.
    void commit();
    // Ends it now, leaving nothing applied; does nothing once ended.
    void rollback() noexcept;
    bool isOpen() const { return _open; }

private:
    SqliteDatabase &_db;
    bool _open = true;
};
