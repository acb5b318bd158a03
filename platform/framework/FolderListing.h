// Reads folders for the file-name completion on a thread of its own, so that
// a folder of many thousand entries, or a slow disk, never holds up the UI.
// Entries come in batches while the folder is read; starting another folder
// abandons the one being read.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CFolderListing {
public:
    struct CEntry {
        std::string name;
        bool bFolder = false;
        bool bHidden = false;
    };
    struct CBatch {
        unsigned nGeneration = 0;
        std::vector<CEntry> entries;
        bool bDone = false; // the last batch of its folder
    };

    // onReady runs on the reading thread whenever batches wait to be taken.
    explicit CFolderListing(std::function<void()> onReady);
    // Stops reading and waits for the thread.
    ~CFolderListing();
    CFolderListing(const CFolderListing&) = delete;
    CFolderListing& operator=(const CFolderListing&) = delete;

    // Starts reading folder (a path that ends with "/"); returns the number
    // that its batches carry.
    unsigned Start(const std::string& folder);
    // The batches read since the last call.
    std::vector<CBatch> Take();

    // Entries per batch.
    static constexpr std::size_t kBatchSize = 256;

private:
    void Run();
    // Hands a batch over; false when another folder was started meanwhile.
    bool Hand(CBatch batch);

    std::function<void()> m_onReady;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::string m_folder;
    unsigned m_nGeneration = 0;
    unsigned m_nStarted = 0; // the generation the thread works on
    bool m_bStop = false;
    std::vector<CBatch> m_ready;
    std::thread m_thread;
};
