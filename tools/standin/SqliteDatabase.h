// A thin RAII wrapper of SQLite's C API for the stand-in backend: one connection, prepared statements
// with bound parameters (never text pasted into SQL), and transactions. Errors throw SqliteError with
// SQLite's message. One thread at a time per database (the owner serialises access).
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace glwtool::standin {

class SqliteError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class SqliteStatement {
  public:
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Parameters are 1-based, as in SQLite.
    SqliteStatement& bind(int index, std::string_view text);
    SqliteStatement& bind(int index, std::int64_t value);
    // Steps once: true while a row is ready.
    bool step();
    // Runs to the end (for statements without rows).
    void run();
    std::string text(int column) const;
    std::int64_t integer(int column) const;
    bool isNull(int column) const;

  private:
    sqlite3* _db;
    sqlite3_stmt* _statement = nullptr;
};

class SqliteDatabase {
  public:
    // Opens or creates the file (":memory:" for a database in memory). A new file, and the -wal and
    // -shm files SQLite keeps beside it, are readable and writable by their owner only.
    explicit SqliteDatabase(const std::string& path);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    void exec(std::string_view sql);
    SqliteStatement prepare(std::string_view sql) { return SqliteStatement(_db, sql); }

    // BEGIN IMMEDIATE ... COMMIT, rolled back when the body throws.
    template <typename Body>
    void transaction(Body&& body) {
        exec("BEGIN IMMEDIATE");
        try {
            body();
        } catch (...) {
            exec("ROLLBACK");
            throw;
        }
        exec("COMMIT");
    }

  private:
    sqlite3* _db = nullptr;
};

}  // namespace glwtool::standin
