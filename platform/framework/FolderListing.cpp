/*
 * Reads one folder at a time on a worker thread and passes the entries over in numbered batches.
 * Start records the folder under a new generation and wakes Run, which sends batches through Hand
 * into m_ready, and Take empties that. The generation ties these together: once it moves on, Hand
 * refuses the old folder's batches and Run drops that folder. m_lock guards what the threads
 * share.
 */
#include "FolderListing.h"

#include <win32/FileFind.h>

#include <cstring>

CFolderListing::CFolderListing(std::function<void()> onReady) : m_onReady(std::move(onReady)) {}

CFolderListing::~CFolderListing() {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_bStop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

unsigned CFolderListing::Start(const std::string& folder) {
    unsigned generation = 0;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_folder = folder;
        generation = ++m_nGeneration;
        m_ready.clear();
        // The thread is created on first use and serves later folders too; it blocks on m_lock
        // until this scope ends.
        if (!m_thread.joinable())
            m_thread = std::thread([this] { Run(); });
    }
    m_wake.notify_all();
    return generation;
}

std::vector<CFolderListing::CBatch> CFolderListing::Take() {
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<CBatch> batches;
    batches.swap(m_ready);
    return batches;
}

bool CFolderListing::Hand(CBatch batch) {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_bStop || batch.nGeneration != m_nGeneration)
            return false;
        m_ready.push_back(std::move(batch));
    }
    // Called with the lock released, so the callback may call Take, which locks the same
    // non-recursive mutex.
    m_onReady();
    return true;
}

void CFolderListing::Run() {
    for (;;) {
        std::string folder;
        unsigned generation = 0;
        {
            std::unique_lock<std::mutex> guard(m_lock);
            // Comparing generations collapses several quick Start calls into one read of the
            // newest folder.
            m_wake.wait(guard, [this] { return m_bStop || m_nStarted != m_nGeneration; });
            if (m_bStop)
                return;
            folder = m_folder;
            generation = m_nStarted = m_nGeneration;
        }
        CBatch batch;
        batch.nGeneration = generation;
        WIN32_FIND_DATAA data;
        HANDLE h = FindFirstFileA((folder + "*").c_str(), &data);
        bool more = h != INVALID_HANDLE_VALUE;
        bool current = true;
        while (more && current) {
            if (std::strcmp(data.cFileName, ".") != 0 && std::strcmp(data.cFileName, "..") != 0) {
                batch.entries.push_back({data.cFileName,
                                         (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                                         (data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0});
            }
            if (batch.entries.size() >= kBatchSize) {
                current = Hand(std::move(batch));
                batch = CBatch{};
                batch.nGeneration = generation;
            }
            more = FindNextFileA(h, &data) != FALSE;
        }
        if (h != INVALID_HANDLE_VALUE)
            FindClose(h);
        // 600 entries give batches of 256, 256 and 88, the last with bDone; 512 entries, or a
        // folder that can't be opened, end with an empty bDone batch.
        if (current) {
            batch.bDone = true;
            Hand(std::move(batch));
        }
    }
}
