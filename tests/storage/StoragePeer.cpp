// Another process of the product for the cross-process storage tests. It
// prints "ready", waits for one line on stdin and then:
//   hold DBFILE              keeps a write transaction open on the database
//                            until stdin ends;
//   save ROUNDS SET LOCKED   saves the report settings SET ("a" or "b") ROUNDS
//                            times through CCfgData, under the access lock
//                            when LOCKED is 1; exits 0 only when every round
//                            succeeded;
//   transactions KEYS        rewrites KEYS properties of the report object
//                            with the round number, one transaction a round,
//                            until it is killed; prints "running" after the
//                            first round.
#include "CfgData.h"
#include "ReportSets.h"

#include <base/kivBase.h>
#include <storage/kivDbs.h>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace {
void AwaitGo() {
    std::cout << "ready" << std::endl;
    std::string line;
    std::getline(std::cin, line);
}

int Hold(const char* path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path, &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "BEGIN IMMEDIATE; CREATE TABLE IF NOT EXISTS peer(x);", nullptr, nullptr,
                     nullptr) != SQLITE_OK) {
        std::cout << "failed " << sqlite3_errmsg(db) << std::endl;
        return 1;
    }
    AwaitGo();
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return 0;
}

int Save(int rounds, const SReportSet& set, bool locked) {
    if (basInitLibrary(1) != 0) {
        return 2;
    }
    AwaitGo();
    int failures = 0;
    const CFP_PARAMS params{CFP_FLAG_SIMPLE, nullptr, 0};
    for (int i = 0; i < rounds; ++i) {
        CCfgData data(&params);
        if (locked && !data.Lock()) {
            std::cerr << "lock not taken in round " << i << "\n";
            ++failures;
            continue;
        }
        DWORD dwResult = data.LoadReport();
        if (dwResult == 0) {
            data.m_settings.dwFlags3 = set.dwFlags3;
            std::strcpy(data.m_settings.szReportName, set.pszReportName);
            dwResult = data.SaveReport();
        }
        data.ReleaseReport();
        if (locked) {
            data.Unlock();
        }
        if (dwResult != 0) {
            std::cerr << "round " << i << " failed with " << dwResult << "\n";
            ++failures;
        }
    }
    basFreeLibrary();
    return failures == 0 ? 0 : 1;
}
} // namespace

int Transactions(int keys) {
    if (basInitLibrary(1) != 0) {
        return 2;
    }
    HMODULE hModule = basLoadStorage();
    auto proc = [&](const char* name) { return basGetProcAddress(hModule, name); };
    const auto pfnGetStorage = reinterpret_cast<PFN_DBS_GET_STORAGE>(proc("_dbsGetStorage@4"));
    const auto pfnCreate = reinterpret_cast<PFN_DBS_CREATE_OBJECT>(proc("_dbsCreateObject@24"));
    const auto pfnSet =
        reinterpret_cast<PFN_DBS_SET_OBJECT_PROPERTY>(proc("_dbsSetObjectPropertyA@16"));
    const auto pfnBegin =
        reinterpret_cast<PFN_DBS_BEGIN_TRANSACTION>(proc("_dbsBeginTransaction@4"));
    const auto pfnEnd = reinterpret_cast<PFN_DBS_END_TRANSACTION>(proc("_dbsEndTransaction@8"));
    HANDLE hStorage = pfnGetStorage != nullptr ? pfnGetStorage(2) : nullptr;
    HANDLE hObject = nullptr;
    if (hStorage == nullptr || pfnSet == nullptr || pfnBegin == nullptr || pfnEnd == nullptr ||
        pfnCreate(hStorage, &hObject, 1, "*Simple", "", 0) != 0) {
        return 3;
    }
    for (unsigned round = 1;; ++round) {
        const std::string text = std::to_string(round);
        pfnBegin(hStorage);
        for (int i = 0; i < keys; ++i) {
            pfnSet(hStorage, hObject, ("P" + std::to_string(i)).c_str(), text.c_str());
        }
        pfnEnd(hStorage, TRUE);
        if (round == 1) {
            std::cout << "running" << std::endl;
        }
    }
}

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "transactions") == 0) {
        return Transactions(std::atoi(argv[2]));
    }
    if (argc == 3 && std::strcmp(argv[1], "hold") == 0) {
        return Hold(argv[2]);
    }
    if (argc == 5 && std::strcmp(argv[1], "save") == 0) {
        const SReportSet* pSet = ReportSetByName(argv[3]);
        if (pSet != nullptr) {
            return Save(std::atoi(argv[2]), *pSet, std::strcmp(argv[4], "1") == 0);
        }
    }
    std::cerr << "usage: cfgp_storage_peer hold DBFILE | save ROUNDS a|b 0|1 | transactions KEYS\n";
    return 2;
}
