// Reads the folders the user opens in the scan-area browser on a thread of
// its own, one after the other, so that a large folder or a slow disk never
// holds the dialog up. Each folder comes back whole and sorted; the dialog
// then shows it in batches.
#pragma once

#include <win32/WinTypes.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CScanAreaReader {
public:
    struct CEntry {
        std::string name;
        bool bFolder = false;
        bool bHidden = false;
    };
    struct CResult {
        UINT_PTR nFolder = 0; // the caller's number of the folder
        DWORD dwError = 0;    // 0, or why the folder could not be read
        std::vector<CEntry> entries;
    };

    // onReady runs on the reading thread whenever results wait to be taken.
    explicit CScanAreaReader(std::function<void()> onReady);
    // Stops after the entry being read and waits for the thread.
    ~CScanAreaReader();
    CScanAreaReader(const CScanAreaReader&) = delete;
    CScanAreaReader& operator=(const CScanAreaReader&) = delete;

    void Read(UINT_PTR nFolder, const std::string& path);
    std::vector<CResult> Take();

    // Browser order: folders first, then files; each by name without letter
    // case (then with it, so that the order is total).
    static void Sort(std::vector<CEntry>& entries);

private:
    void Run();
    CResult ReadFolder(UINT_PTR nFolder, const std::string& path);

    std::function<void()> m_onReady;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::pair<UINT_PTR, std::string>> m_jobs;
    std::vector<CResult> m_done;
    bool m_bStop = false;
    std::thread m_thread;
};
