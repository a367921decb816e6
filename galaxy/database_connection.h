// The one owner of an open engine connection.
#pragma once

#include <string>

struct sqlite3;

// Owns an sqlite3 handle and closes it with sqlite3_close_v2 when it goes, so
// that a handle with statements still unfinished is closed once the last of
// them is finalized. Moves, never copies.
class DatabaseConnection {
  public:
    DatabaseConnection() = default;
    // Takes `db` (may be null) over.
    explicit DatabaseConnection(sqlite3* db) : m_db(db) {}
    ~DatabaseConnection();
    DatabaseConnection(DatabaseConnection&& other) noexcept : m_db(other.release()) {}
    DatabaseConnection& operator=(DatabaseConnection&& other) noexcept;
    DatabaseConnection(const DatabaseConnection&) = delete;
    DatabaseConnection& operator=(const DatabaseConnection&) = delete;

    sqlite3* get() const { return m_db; }
    explicit operator bool() const { return m_db != nullptr; }
    // Hands the handle over to the caller, who then closes it.
    sqlite3* release();
    // Closes the handle held (if any) and takes `db` over instead; taking the
    // very handle held again keeps it open.
    void reset(sqlite3* db = nullptr);

    // Closes the handle now, with sqlite3_close: while statements of it are
    // unfinished it refuses and stays open and held, `error` saying why.
    bool CloseNow(std::string& error);

  private:
    sqlite3* m_db = nullptr;
};
