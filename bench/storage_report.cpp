// LoadReport plus SaveReport of the plug-in, through the storage module that
// the base library loads, against the floor of the same SQLite work issued
// directly in the same run: opening the database with the same settings,
// finding the report object, reading its four properties and writing them
// back with the same statements, each write its own transaction. Both sides
// write a changed ReportName each round, so no write is skipped. The counters
// give the floor per round and the ratio.
#include "BenchFolders.h"
#include "CfgData.h"

#include <base/kivBase.h>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

class CBenchStorage {
public:
    CBenchStorage() {
        fs::create_symlink(CFGP_LIB_DIR "/libkivDbs.so", m_folders.Home() / "libkivDbs.so");
        basInitLibrary(1);
        // A first save creates the database and the object with every property.
        const CFP_PARAMS params{CFP_FLAG_SIMPLE, nullptr, 0};
        CCfgData data(&params);
        data.LoadReport();
        data.m_settings.dwFlags3 |= CFP_F3_REPORT_XML | CFP_F3_RECORD_ALL;
        data.SaveReport();
        data.ReleaseReport();
    }
    ~CBenchStorage() { basFreeLibrary(); }
    std::string DatabasePath() const { return (m_folders.Home() / "Storage2.db").string(); }

private:
    CBenchFolders m_folders{"storage"};
};

// The same statements the module runs for one LoadReport and SaveReport, on a
// connection opened like the module opens it.
bool DirectRound(const std::string& path, const char* reportName) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_busy_timeout(db, 3000);
    sqlite3_exec(db, "PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON", nullptr, nullptr,
                 nullptr);
    sqlite3_stmt* find = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_prepare_v3(db, "SELECT id FROM objects WHERE name = ?1 AND type = ?2", -1,
                       SQLITE_PREPARE_PERSISTENT, &find, nullptr);
    sqlite3_prepare_v3(db, "SELECT value FROM properties WHERE object = ?1 AND name = ?2", -1,
                       SQLITE_PREPARE_PERSISTENT, &get, nullptr);
    sqlite3_prepare_v3(db,
                       "INSERT INTO properties(object, name, value) VALUES(?1, ?2, ?3) "
                       "ON CONFLICT(object, name) DO UPDATE SET value = excluded.value",
                       -1, SQLITE_PREPARE_PERSISTENT, &set, nullptr);
    bool ok = find != nullptr && get != nullptr && set != nullptr;
    sqlite3_int64 id = 0;
    if (ok) {
        sqlite3_bind_text(find, 1, "*Simple", -1, SQLITE_STATIC);
        sqlite3_bind_int64(find, 2, 1);
        ok = sqlite3_step(find) == SQLITE_ROW;
        id = sqlite3_column_int64(find, 0);
        sqlite3_reset(find);
    }
    char buffer[260];
    for (const char* name : {"Report", "ReportName", "ReportRecords", "OverwriteReport"}) {
        if (!ok) {
            break;
        }
        sqlite3_bind_int64(get, 1, id);
        sqlite3_bind_text(get, 2, name, -1, SQLITE_STATIC);
        const int rc = sqlite3_step(get);
        if (rc == SQLITE_ROW) {
            std::snprintf(buffer, sizeof(buffer), "%s", sqlite3_column_text(get, 0));
        }
        ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
        sqlite3_reset(get);
    }
    const char* writes[][2] = {
        {"Report", "XML"},
        {"ReportName", reportName},
        {"OverwriteReport", "0"},
        {"ReportRecords", "Start;Stop;OK;Infected;Skipped;HardErrors;SoftErrors"}};
    for (const auto& write : writes) {
        if (!ok) {
            break;
        }
        sqlite3_bind_int64(set, 1, id);
        sqlite3_bind_text(set, 2, write[0], -1, SQLITE_STATIC);
        sqlite3_bind_text(set, 3, write[1], -1, SQLITE_STATIC);
        ok = sqlite3_step(set) == SQLITE_DONE;
        sqlite3_reset(set);
    }
    sqlite3_finalize(find);
    sqlite3_finalize(get);
    sqlite3_finalize(set);
    sqlite3_close(db);
    return ok;
}

void BM_ReportLoadSaveVsFloor(benchmark::State& state) {
    CBenchStorage storage;
    const std::string path = storage.DatabasePath();
    const CFP_PARAMS params{CFP_FLAG_SIMPLE, nullptr, 0};
    Clock::duration plugin{};
    Clock::duration floor{};
    unsigned round = 0;
    char name[64];
    for (auto _ : state) {
        std::snprintf(name, sizeof(name), "/reports/round-%u.xml", ++round);
        // The settings object opens the access lock; that is not report work.
        CCfgData data(&params);
        const auto t0 = Clock::now();
        DWORD dwResult = data.LoadReport();
        std::strcpy(data.m_settings.szReportName, name);
        if (dwResult == 0) {
            dwResult = data.SaveReport();
        }
        data.ReleaseReport();
        if (dwResult != 0) {
            state.SkipWithError("LoadReport or SaveReport failed");
            break;
        }
        const auto t1 = Clock::now();
        std::snprintf(name, sizeof(name), "/reports/direct-%u.xml", round);
        if (!DirectRound(path, name)) {
            state.SkipWithError("direct SQLite round failed");
            break;
        }
        const auto t2 = Clock::now();
        plugin += t1 - t0;
        floor += t2 - t1;
        state.SetIterationTime(Seconds(t1 - t0));
    }
    if (state.iterations() > 0) {
        state.counters["floor_us"] = Seconds(floor) * 1e6 / static_cast<double>(state.iterations());
        state.counters["ratio"] = Seconds(plugin) / Seconds(floor);
    }
}
} // namespace

BENCHMARK(BM_ReportLoadSaveVsFloor)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
