/*
 * Wraps one use of a statement that somebody else owns and finalizes.
 */
#include "DbsQuery.h"

CDbsQuery::~CDbsQuery() {
    sqlite3_reset(m_pStatement);
    sqlite3_clear_bindings(m_pStatement);
}

// SQLITE_STATIC makes SQLite keep the pointer, so text must live until the query is destroyed.
int CDbsQuery::BindText(int index, LPCSTR text) {
    return sqlite3_bind_text(m_pStatement, index, text, -1, SQLITE_STATIC);
}

int CDbsQuery::BindInt(int index, sqlite3_int64 value) {
    return sqlite3_bind_int64(m_pStatement, index, value);
}

int CDbsQuery::Step() {
    return sqlite3_step(m_pStatement);
}

sqlite3_int64 CDbsQuery::ColumnInt(int column) const {
    return sqlite3_column_int64(m_pStatement, column);
}

// The pointer holds only until the next Step or the end of the query; copy the text to keep it.
LPCSTR CDbsQuery::ColumnText(int column) const {
    const unsigned char* pszText = sqlite3_column_text(m_pStatement, column);
    return pszText != nullptr ? reinterpret_cast<LPCSTR>(pszText) : "";
}
