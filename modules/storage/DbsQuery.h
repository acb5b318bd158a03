// One run of a cached prepared statement: binds, steps, and on leaving the
// scope resets the statement and clears its bindings, so that it is ready for
// the next call and holds no read lock on the database.
#pragma once

#include <win32/WinTypes.h>

#include <sqlite3.h>

class CDbsQuery {
public:
    explicit CDbsQuery(sqlite3_stmt* statement) : m_pStatement(statement) {}
    ~CDbsQuery();

    CDbsQuery(const CDbsQuery&) = delete;
    CDbsQuery& operator=(const CDbsQuery&) = delete;

    // Binds parameter index (1-based); the text is copied only when SQLite
    // needs it beyond the call, which it does not here.
    int BindText(int index, LPCSTR text);
    int BindInt(int index, sqlite3_int64 value);
    // SQLITE_ROW, SQLITE_DONE or the failure.
    int Step();
    sqlite3_int64 ColumnInt(int column) const;
    LPCSTR ColumnText(int column) const;

private:
    sqlite3_stmt* m_pStatement;
};
