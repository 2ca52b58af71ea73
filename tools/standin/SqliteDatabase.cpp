/*
 * Turns SQLite's result codes into exceptions and ties its handles to C++ lifetimes. The database
 * object owns the connection and its statements borrow it, so they must be destroyed first. A
 * statement is bound, then stepped, and its columns are read while the last step() returned true.
 */
#include "tools/standin/SqliteDatabase.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace glwtool::standin {

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : _db(db) {
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &_statement, nullptr) != SQLITE_OK)
        throw SqliteError(std::string("SQL prepare failed: ") + sqlite3_errmsg(db));
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(_statement);
}

SqliteStatement& SqliteStatement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite take its own copy, so `text` may be a temporary that is gone
    // before step().
    if (sqlite3_bind_text(_statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK)
        throw SqliteError(std::string("SQL bind failed: ") + sqlite3_errmsg(_db));
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(_statement, index, value) != SQLITE_OK)
        throw SqliteError(std::string("SQL bind failed: ") + sqlite3_errmsg(_db));
    return *this;
}

bool SqliteStatement::step() {
    const int rc = sqlite3_step(_statement);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw SqliteError(std::string("SQL step failed: ") + sqlite3_errmsg(_db));
}

void SqliteStatement::run() {
    while (step()) {
    }
}

std::string SqliteStatement::text(int column) const {
    // The text is fetched before its size, so that the size belongs to the converted bytes;
    // passing the size keeps embedded zero bytes. NULL comes back as an empty string, which
    // isNull() tells apart.
    const auto* bytes = sqlite3_column_text(_statement, column);
    const int size = sqlite3_column_bytes(_statement, column);
    return bytes ? std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size))
                 : std::string();
}

std::int64_t SqliteStatement::integer(int column) const {
    return sqlite3_column_int64(_statement, column);
}

bool SqliteStatement::isNull(int column) const {
    return sqlite3_column_type(_statement, column) == SQLITE_NULL;
}

SqliteDatabase::SqliteDatabase(const std::string& path) {
    // What the file holds (session tickets among it) is for its owner only. SQLite makes a database
    // 0644 and gives its -wal and -shm files the database's own mode, so the file is made owner-only
    // first; an existing file keeps the mode it has.
    if (!path.empty() && path != ":memory:" && path.rfind("file:", 0) != 0) {
        // Without O_TRUNC, existing content survives. A failure here is left for sqlite3_open_v2
        // to report.
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0) ::close(fd);
    }
    if (sqlite3_open_v2(path.c_str(), &_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        const std::string message = _db ? sqlite3_errmsg(_db) : "out of memory";
        // A failed open can still hand back a handle, and the destructor does not run when the
        // constructor throws, so the handle is closed here, after its message is copied.
        sqlite3_close(_db);
        throw SqliteError("cannot open database " + path + ": " + message);
    }
    sqlite3_busy_timeout(_db, 5000);
}

SqliteDatabase::~SqliteDatabase() {
    sqlite3_close(_db);
}

void SqliteDatabase::exec(std::string_view sql) {
    char* error = nullptr;
    // sqlite3_exec needs a terminating zero, which a string_view does not promise.
    const std::string text(sql);
    if (sqlite3_exec(_db, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw SqliteError("SQL failed: " + message);
    }
}

}  // namespace glwtool::standin
