#include "DbsStorage.h"
#include "DbsErrors.h"
#include "DbsPaths.h"
#include "DbsQuery.h"

#include <win32/Mbcs.h>
#include <win32/WinError.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {
// How long a call waits for another process's write before it gives up.
constexpr int kBusyTimeoutMs = 3000;
constexpr int kSchemaVersion = 1;

constexpr const char* kSchema = R"sql(
BEGIN IMMEDIATE;
CREATE TABLE IF NOT EXISTS objects(
    id INTEGER PRIMARY KEY,
    type INTEGER NOT NULL,
    name TEXT NOT NULL COLLATE NOCASE,
    text TEXT NOT NULL DEFAULT '',
    flags INTEGER NOT NULL DEFAULT 0,
    UNIQUE(type, name));
CREATE TABLE IF NOT EXISTS properties(
    object INTEGER NOT NULL REFERENCES objects(id) ON DELETE CASCADE,
    name TEXT NOT NULL COLLATE NOCASE,
    value TEXT NOT NULL,
    PRIMARY KEY(object, name)) WITHOUT ROWID;
PRAGMA user_version = 1;
COMMIT;
)sql";

// Long statements continue on the next line, so two literals in a row are meant.
// NOLINTBEGIN(bugprone-suspicious-missing-comma)
constexpr const char* kStatementText[] = {
    "SELECT id FROM objects WHERE name = ?1 AND type = ?2",
    "INSERT INTO objects(type, name, text, flags) VALUES(?1, ?2, ?3, ?4) "
    "ON CONFLICT(type, name) DO NOTHING",
    "SELECT value FROM properties WHERE object = ?1 AND name = ?2",
    "INSERT INTO properties(object, name, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(object, name) DO UPDATE SET value = excluded.value",
    "SELECT name, value FROM properties WHERE object = ?1 ORDER BY name",
    "DELETE FROM properties WHERE object = ?1",
    "DELETE FROM objects WHERE id = ?1",
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
    "SAVEPOINT dbs_level",
    "RELEASE dbs_level",
    "ROLLBACK TO dbs_level",
    "SELECT count(*) FROM sqlite_master",
};
// NOLINTEND(bugprone-suspicious-missing-comma)

// The single number a PRAGMA query returns, or the failure.
int QueryNumber(sqlite3* db, const char* sql, long long& value) {
    sqlite3_stmt* pStatement = nullptr;
    int nResult = sqlite3_prepare_v2(db, sql, -1, &pStatement, nullptr);
    if (nResult != SQLITE_OK) {
        return nResult;
    }
    nResult = sqlite3_step(pStatement);
    if (nResult == SQLITE_ROW) {
        value = sqlite3_column_int64(pStatement, 0);
        nResult = SQLITE_OK;
    }
    sqlite3_finalize(pStatement);
    return nResult == SQLITE_DONE ? SQLITE_OK : nResult;
}
} // namespace

std::unique_ptr<CDbsStorage> CDbsStorage::Open(DWORD number, DWORD& error) {
    const std::string path = DbsStoragePath(number);
    if (path.empty()) {
        error = ERROR_PATH_NOT_FOUND;
        return nullptr;
    }
    error = DbsCreatePrivateFile(path);
    if (error != ERROR_SUCCESS) {
        return nullptr;
    }
    // A file that this process may not write, or whose mode lets nobody write
    // it (root too), is opened for reading: its writes are refused.
    const bool bWriteProtected = DbsIsWriteProtected(path);

    sqlite3* pDb = nullptr;
    const int nOpen = sqlite3_open_v2(
        path.c_str(), &pDb,
        (bWriteProtected ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX,
        nullptr);
    if (nOpen != SQLITE_OK) {
        error = DbsCodeFromSqlite(nOpen, pDb);
        sqlite3_close(pDb);
        return nullptr;
    }
    std::unique_ptr<CDbsStorage> pStorage(new CDbsStorage(pDb));
    pStorage->m_bWriteProtected = bWriteProtected;
    sqlite3_busy_timeout(pDb, kBusyTimeoutMs);
    sqlite3_extended_result_codes(pDb, 1);

    const bool bReadOnly = sqlite3_db_readonly(pDb, "main") == 1;
    // Each commit is synced, so that settings saved with OK survive a crash of
    // the machine. On a read-only database writes fail with
    // ERROR_WRITE_PROTECT while reads go on working.
    int nResult = sqlite3_exec(pDb, "PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON", nullptr,
                               nullptr, nullptr);
    long long nVersion = 0;
    if (nResult == SQLITE_OK) {
        nResult = QueryNumber(pDb, "PRAGMA user_version", nVersion);
    }
    if (nResult != SQLITE_OK) {
        error = pStorage->Failure(nResult);
        return nullptr;
    }
    if (nVersion > kSchemaVersion) {
        // A newer format: writing to it could damage what this module does not
        // understand.
        error = ERROR_BAD_FORMAT;
        return nullptr;
    }
    if (nVersion == 0) {
        // Version 0 is a new, empty file; one with tables is somebody else's
        // database, and is left as it is.
        sqlite3_stmt* pCount = nullptr;
        if (pStorage->Statement(kCountTables, pCount) == ERROR_SUCCESS) {
            CDbsQuery query(pCount);
            if (query.Step() == SQLITE_ROW && query.ColumnInt(0) != 0) {
                error = ERROR_BAD_FORMAT;
                return nullptr;
            }
        }
        if (bReadOnly) {
            error = ERROR_WRITE_PROTECT;
            return nullptr;
        }
        // The log mode is kept in the file, so it is set once, when the
        // database is new; it lets readers go on while another process writes.
        nResult = sqlite3_exec(pDb, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
        if (nResult == SQLITE_OK) {
            nResult = sqlite3_exec(pDb, kSchema, nullptr, nullptr, nullptr);
        }
        if (nResult != SQLITE_OK) {
            error = pStorage->Failure(nResult);
            sqlite3_exec(pDb, "ROLLBACK", nullptr, nullptr, nullptr);
            return nullptr;
        }
    }
    error = pStorage->Prepare();
    if (error != ERROR_SUCCESS) {
        return nullptr;
    }
    // The log and its index stay beside the database when the last
    // connection closes, so that the next open does not make both anew; the
    // log is emptied then (a size limit of 0), so nothing of a past write
    // stays in it to be read over a database put back from a copy. Only for
    // a database nobody else may open: side files of ours, left behind,
    // would shut out another user (root's above all) who may read it.
    if (DbsIsPrivateToUs(path)) {
        int nPersist = 1;
        sqlite3_file_control(pDb, "main", SQLITE_FCNTL_PERSIST_WAL, &nPersist);
        sqlite3_exec(pDb, "PRAGMA journal_size_limit = 0", nullptr, nullptr, nullptr);
    }
    return pStorage;
}

CDbsStorage::CDbsStorage(sqlite3* db) : m_pDb(db) {}

CDbsStorage::~CDbsStorage() {
    for (sqlite3_stmt* pStatement : m_statements) {
        sqlite3_finalize(pStatement);
    }
    sqlite3_close_v2(m_pDb);
}

DWORD CDbsStorage::Prepare() {
    // The statements every user runs are prepared at once, which also checks
    // that the tables are ours; the others when first needed.
    sqlite3_stmt* pStatement = nullptr;
    const DWORD dwResult = Statement(kFindObject, pStatement);
    return dwResult != ERROR_SUCCESS ? dwResult : Statement(kGetProperty, pStatement);
}

DWORD CDbsStorage::Statement(EStatement statement, sqlite3_stmt*& prepared) {
    if (m_statements[statement] == nullptr) {
        const int nResult =
            sqlite3_prepare_v3(m_pDb, kStatementText[statement], -1, SQLITE_PREPARE_PERSISTENT,
                               &m_statements[statement], nullptr);
        if (nResult != SQLITE_OK) {
            sqlite3_finalize(m_statements[statement]);
            m_statements[statement] = nullptr;
            // A database of this version whose tables are not ours.
            return (nResult & 0xFF) == SQLITE_ERROR ? ERROR_BAD_FORMAT : Failure(nResult);
        }
    }
    prepared = m_statements[statement];
    return ERROR_SUCCESS;
}

DWORD CDbsStorage::Failure(int result) const {
    return DbsCodeFromSqlite(result, m_pDb);
}

CDbsStorage::SObject* CDbsStorage::ObjectFromHandle(HANDLE object) const {
    for (const auto& pObject : m_objects) {
        if (pObject.get() == object) {
            return pObject.get();
        }
    }
    return nullptr;
}

DWORD CDbsStorage::ObjectStatement(HANDLE object, EStatement statement, sqlite3_stmt*& prepared) {
    const SObject* pObject = ObjectFromHandle(object);
    if (pObject == nullptr) {
        return ERROR_INVALID_HANDLE;
    }
    if (const DWORD dwPrepared = Statement(statement, prepared)) {
        return dwPrepared;
    }
    sqlite3_bind_int64(prepared, 1, pObject->nId);
    return ERROR_SUCCESS;
}

HANDLE CDbsStorage::HandleFor(long long id) {
    for (const auto& pObject : m_objects) {
        if (pObject->nId == id) {
            return pObject.get();
        }
    }
    m_objects.push_back(std::make_unique<SObject>(SObject{id}));
    return m_objects.back().get();
}

DWORD CDbsStorage::RunSimple(EStatement statement) {
    sqlite3_stmt* pStatement = nullptr;
    if (const DWORD dwPrepared = Statement(statement, pStatement)) {
        return dwPrepared;
    }
    CDbsQuery query(pStatement);
    const int nResult = query.Step();
    return nResult == SQLITE_DONE || nResult == SQLITE_ROW ? ERROR_SUCCESS : Failure(nResult);
}

DWORD CDbsStorage::FindObject(LPCSTR name, DWORD type, HANDLE* object) {
    if (object == nullptr || name == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    std::lock_guard guard(m_mutex);
    *object = nullptr;
    sqlite3_stmt* pStatement = nullptr;
    if (const DWORD dwPrepared = Statement(kFindObject, pStatement)) {
        return dwPrepared;
    }
    CDbsQuery query(pStatement);
    query.BindText(1, name);
    query.BindInt(2, type);
    const int nResult = query.Step();
    if (nResult == SQLITE_DONE) {
        return ERROR_NO_MORE_ITEMS;
    }
    if (nResult != SQLITE_ROW) {
        return Failure(nResult);
    }
    *object = HandleFor(query.ColumnInt(0));
    return ERROR_SUCCESS;
}

DWORD CDbsStorage::CreateObject(DWORD type, LPCSTR name, LPCSTR text, DWORD flags, HANDLE* object) {
    if (object == nullptr || name == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    {
        std::lock_guard guard(m_mutex);
        *object = nullptr;
        sqlite3_stmt* pStatement = nullptr;
        if (const DWORD dwPrepared = Statement(kCreateObject, pStatement)) {
            return dwPrepared;
        }
        if (const DWORD dwResult = CheckWritable()) {
            return dwResult;
        }
        CDbsQuery query(pStatement);
        query.BindInt(1, type);
        query.BindText(2, name);
        query.BindText(3, text != nullptr ? text : "");
        query.BindInt(4, flags);
        const int nResult = query.Step();
        if (nResult != SQLITE_DONE) {
            return WriteFailed(Failure(nResult));
        }
    }
    // Whether this call or another process created it, the object is there now.
    return FindObject(name, type, object);
}

DWORD CDbsStorage::GetProperty(HANDLE object, LPCSTR property, LPSTR buffer, DWORD capacity,
                               LPCSTR defaultText) {
    if (property == nullptr || buffer == nullptr || capacity == 0) {
        return ERROR_INVALID_PARAMETER;
    }
    std::lock_guard guard(m_mutex);
    sqlite3_stmt* pStatement = nullptr;
    if (const DWORD dwResult = ObjectStatement(object, kGetProperty, pStatement)) {
        return dwResult;
    }
    CDbsQuery query(pStatement);
    query.BindText(2, property);
    const int nResult = query.Step();
    LPCSTR pszValue = nullptr;
    if (nResult == SQLITE_ROW) {
        pszValue = query.ColumnText(0);
    } else if (nResult == SQLITE_DONE) {
        pszValue = defaultText != nullptr ? defaultText : "";
    } else {
        return Failure(nResult);
    }
    const int nCapacity = static_cast<int>(std::min<DWORD>(capacity, 0x7FFFFFFF));
    lstrcpynA(buffer, pszValue, nCapacity);
    return ERROR_SUCCESS;
}

DWORD CDbsStorage::SetProperty(HANDLE object, LPCSTR property, LPCSTR text) {
    // A property without a name could be neither read nor listed sensibly.
    if (property == nullptr || *property == '\0' || text == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    std::lock_guard guard(m_mutex);
    sqlite3_stmt* pStatement = nullptr;
    if (const DWORD dwResult = ObjectStatement(object, kSetProperty, pStatement)) {
        return dwResult;
    }
    if (const DWORD dwResult = CheckWritable()) {
        return dwResult;
    }
    CDbsQuery query(pStatement);
    query.BindText(2, property);
    query.BindText(3, text);
    const int nResult = query.Step();
    return nResult == SQLITE_DONE ? ERROR_SUCCESS : WriteFailed(Failure(nResult));
}

DWORD CDbsStorage::EnumProperties(HANDLE object, PFN_DBS_PROPERTY_CALLBACK callback,
                                  LPVOID context) {
    if (callback == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    std::vector<std::pair<std::string, std::string>> properties;
    {
        std::lock_guard guard(m_mutex);
        sqlite3_stmt* pStatement = nullptr;
        if (const DWORD dwResult = ObjectStatement(object, kEnumProperties, pStatement)) {
            return dwResult;
        }
        CDbsQuery query(pStatement);
        int nResult = SQLITE_OK;
        while ((nResult = query.Step()) == SQLITE_ROW) {
            properties.emplace_back(query.ColumnText(0), query.ColumnText(1));
        }
        if (nResult != SQLITE_DONE) {
            return Failure(nResult);
        }
    }
    // The callback runs without the storage's lock, so it may call back in.
    for (const auto& [name, value] : properties) {
        if (!callback(name.c_str(), value.c_str(), context)) {
            break;
        }
    }
    return ERROR_SUCCESS;
}

DWORD CDbsStorage::DeleteObject(HANDLE object) {
    std::lock_guard guard(m_mutex);
    const SObject* pObject = ObjectFromHandle(object);
    if (pObject == nullptr) {
        return ERROR_INVALID_HANDLE;
    }
    if (const DWORD dwResult = CheckWritable()) {
        return dwResult;
    }
    // Its own transaction, or a savepoint inside the caller's.
    const bool bOwn = m_nTransaction == 0;
    DWORD dwResult = RunSimple(bOwn ? kBegin : kSavepoint);
    if (dwResult != ERROR_SUCCESS) {
        return bOwn ? dwResult : WriteFailed(dwResult);
    }
    for (const EStatement statement : {kDeleteProperties, kDeleteObject}) {
        sqlite3_stmt* pStatement = nullptr;
        dwResult = Statement(statement, pStatement);
        if (dwResult != ERROR_SUCCESS) {
            break;
        }
        CDbsQuery query(pStatement);
        query.BindInt(1, pObject->nId);
        const int nResult = query.Step();
        if (nResult != SQLITE_DONE) {
            dwResult = Failure(nResult);
            break;
        }
    }
    if (dwResult == ERROR_SUCCESS) {
        dwResult = RunSimple(bOwn ? kCommit : kRelease);
    }
    if (dwResult != ERROR_SUCCESS) {
        // Nothing of a failed delete stays done.
        if (sqlite3_get_autocommit(m_pDb) == 0) {
            if (bOwn) {
                RunSimple(kRollback);
            } else {
                RunSimple(kRollbackTo);
                RunSimple(kRelease);
            }
        }
        return bOwn ? dwResult : WriteFailed(dwResult);
    }
    std::erase_if(m_objects, [&](const auto& p) { return p.get() == pObject; });
    return ERROR_SUCCESS;
}

DWORD CDbsStorage::CheckWritable() const {
    if (m_bWriteProtected) {
        return ERROR_ACCESS_DENIED;
    }
    return m_dwLost;
}

DWORD CDbsStorage::WriteFailed(DWORD code) {
    if (m_nTransaction > 0 && m_dwLost == 0 && sqlite3_get_autocommit(m_pDb) != 0) {
        // SQLite gave the whole transaction up; later writes must not go to
        // disk one by one as if they belonged to it.
        m_dwLost = code;
    }
    return code;
}

DWORD CDbsStorage::BeginTransaction() {
    std::lock_guard guard(m_mutex);
    if (const DWORD dwResult = CheckWritable()) {
        return dwResult;
    }
    // The outermost level takes the write lock at once (waiting as long as a
    // write does), so that what is read inside is what the commit writes over.
    const DWORD dwResult = RunSimple(m_nTransaction == 0 ? kBegin : kSavepoint);
    if (dwResult == ERROR_SUCCESS) {
        ++m_nTransaction;
    }
    return dwResult;
}

DWORD CDbsStorage::EndTransaction(bool commit) {
    std::lock_guard guard(m_mutex);
    if (m_nTransaction == 0) {
        return ERROR_INVALID_HANDLE;
    }
    --m_nTransaction;
    if (m_dwLost != 0) {
        // Nothing of it is left to commit or roll back.
        const DWORD dwLost = m_dwLost;
        if (m_nTransaction == 0) {
            m_dwLost = 0;
            if (sqlite3_get_autocommit(m_pDb) == 0) {
                RunSimple(kRollback);
            }
        }
        return dwLost;
    }
    if (m_nTransaction > 0) {
        if (!commit) {
            RunSimple(kRollbackTo);
        }
        return RunSimple(kRelease);
    }
    DWORD dwResult = RunSimple(commit ? kCommit : kRollback);
    if (dwResult != ERROR_SUCCESS && sqlite3_get_autocommit(m_pDb) == 0) {
        RunSimple(kRollback);
    }
    return dwResult;
}
