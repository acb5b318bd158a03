// One open storage: a connection to its SQLite database with the statements
// of every operation prepared once, and the objects handed out so far. The
// calls of one storage are serialised; each write is one transaction, or part
// of the transaction that dbsBeginTransaction opened.
#pragma once

#include "storage/kivDbs.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class CDbsStorage {
public:
    // Opens, and creates when absent, the database of storage number; null
    // with the code in error when it cannot be had.
    static std::unique_ptr<CDbsStorage> Open(DWORD number, DWORD& error);
    ~CDbsStorage();

    CDbsStorage(const CDbsStorage&) = delete;
    CDbsStorage& operator=(const CDbsStorage&) = delete;

    DWORD FindObject(LPCSTR name, DWORD type, HANDLE* object);
    DWORD CreateObject(DWORD type, LPCSTR name, LPCSTR text, DWORD flags, HANDLE* object);
    DWORD GetProperty(HANDLE object, LPCSTR property, LPSTR buffer, DWORD capacity,
                      LPCSTR defaultText);
    DWORD SetProperty(HANDLE object, LPCSTR property, LPCSTR text);
    DWORD EnumProperties(HANDLE object, PFN_DBS_PROPERTY_CALLBACK callback, LPVOID context);
    DWORD DeleteObject(HANDLE object);
    DWORD BeginTransaction();
    DWORD EndTransaction(bool commit);

private:
    enum EStatement {
        kFindObject,
        kCreateObject,
        kGetProperty,
        kSetProperty,
        kEnumProperties,
        kDeleteProperties,
        kDeleteObject,
        kBegin,
        kCommit,
        kRollback,
        kSavepoint,
        kRelease,
        kRollbackTo,
        kCountTables,
        kStatementCount
    };

    struct SObject {
        long long nId;
    };

    explicit CDbsStorage(sqlite3* db);
    DWORD Prepare();
    // The statement, prepared on first use; 0 or the code.
    DWORD Statement(EStatement statement, sqlite3_stmt*& prepared);
    DWORD Failure(int result) const;
    SObject* ObjectFromHandle(HANDLE object) const;
    // The statement for an object, with the object's ID bound as its first
    // parameter; ERROR_INVALID_HANDLE for a handle that is not this storage's.
    DWORD ObjectStatement(HANDLE object, EStatement statement, sqlite3_stmt*& prepared);
    HANDLE HandleFor(long long id);
    // Runs one statement without a result row; 0 or the code.
    DWORD RunSimple(EStatement statement);
    // Before a write: 0, ERROR_ACCESS_DENIED for a database this process may
    // not write, or the failure that ended the open transaction.
    DWORD CheckWritable() const;
    // After a write that failed with code: inside a transaction that SQLite
    // has rolled back already, the transaction is lost with that code.
    DWORD WriteFailed(DWORD code);

    std::mutex m_mutex;
    sqlite3* m_pDb;
    sqlite3_stmt* m_statements[kStatementCount] = {};
    std::vector<std::unique_ptr<SObject>> m_objects;
    bool m_bWriteProtected = false; // the file lets this process not write it
    int m_nTransaction = 0;         // levels of dbsBeginTransaction open
    DWORD m_dwLost = 0;             // why the open transaction was rolled back
};
