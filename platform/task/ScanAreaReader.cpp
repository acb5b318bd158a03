/*
 * Runs a queue of folder jobs on one worker thread. Read adds a job and wakes Run, which reads and
 * sorts the folder, puts the result in m_done and calls onReady; the owner then collects with
 * Take. m_lock guards the jobs, the results and the stop flag, but is not held during the listing
 * as a whole, nor during the callback.
 */
#include "ScanAreaReader.h"

#include <win32/FileFind.h>
#include <win32/Mbcs.h>

#include <algorithm>
#include <cstring>

CScanAreaReader::CScanAreaReader(std::function<void()> onReady) : m_onReady(std::move(onReady)) {}

CScanAreaReader::~CScanAreaReader() {
    {
        // Set under the lock, so that Run cannot miss it between testing its condition and going
        // to sleep.
        std::lock_guard<std::mutex> guard(m_lock);
        m_bStop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void CScanAreaReader::Read(UINT_PTR nFolder, const std::string& path) {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_jobs.emplace_back(nFolder, path);
        // The thread starts with the first job; a reader that is never used has none to join.
        if (!m_thread.joinable())
            m_thread = std::thread([this] { Run(); });
    }
    m_wake.notify_all();
}

std::vector<CScanAreaReader::CResult> CScanAreaReader::Take() {
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<CResult> done;
    // Takes all finished results at once, so a later call may find none.
    done.swap(m_done);
    return done;
}

void CScanAreaReader::Sort(std::vector<CEntry>& entries) {
    std::sort(entries.begin(), entries.end(), [](const CEntry& a, const CEntry& b) {
        if (a.bFolder != b.bFolder)
            return a.bFolder;
        int c = lstrcmpiA(a.name.c_str(), b.name.c_str());
        // Names that differ only in case compare equal above; the exact comparison then fixes
        // their order.
        return c != 0 ? c < 0 : a.name < b.name;
    });
}

void CScanAreaReader::Run() {
    for (;;) {
        std::pair<UINT_PTR, std::string> job;
        {
            std::unique_lock<std::mutex> guard(m_lock);
            m_wake.wait(guard, [this] { return m_bStop || !m_jobs.empty(); });
            if (m_bStop)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        CResult result = ReadFolder(job.first, job.second);
        {
            std::lock_guard<std::mutex> guard(m_lock);
            // A listing cut short by the stop is dropped here and is not reported as a whole
            // folder.
            if (m_bStop)
                return;
            m_done.push_back(std::move(result));
        }
        // Called without the lock, so the callback may itself call Take.
        m_onReady();
    }
}

CScanAreaReader::CResult CScanAreaReader::ReadFolder(UINT_PTR nFolder, const std::string& path) {
    CResult result;
    result.nFolder = nFolder;
    std::string pattern = path == "/" ? std::string("/*") : path + "/*";
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA(pattern.c_str(), &data);
    if (h == INVALID_HANDLE_VALUE) {
        result.dwError = GetLastError();
        return result;
    }
    do {
        if (std::strcmp(data.cFileName, ".") == 0 || std::strcmp(data.cFileName, "..") == 0)
            continue;
        result.entries.push_back({data.cFileName,
                                  (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                                  (data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0});
        // Looks at the stop flag at 256, 512 and so on, to end a long listing early without
        // locking for each entry.
        if ((result.entries.size() & 0xFF) == 0) {
            std::lock_guard<std::mutex> guard(m_lock);
            if (m_bStop)
                break;
        }
    } while (FindNextFileA(h, &data));
    FindClose(h);
    Sort(result.entries);
    return result;
}
