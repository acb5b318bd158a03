/*
 * Keeps the addresses of clicked links in a list instead of opening them. The list and its lock
 * are global to this file, so the opener needs no pointer to the recorder and the static queries
 * work without one.
 */
#include "LinkRecorder.h"

#include <toolkit/HyperLink.h>

#include <mutex>

namespace {

std::mutex g_lock;
struct COpened {
    std::string url;
    bool bTaken;
};
std::vector<COpened> g_opened;

} // namespace

CLinkRecorder::CLinkRecorder() {
    CorvHyperLink::SetUrlOpener([](const std::string& url) {
        std::lock_guard<std::mutex> g(g_lock);
        g_opened.push_back({url, false});
        return true;
    });
}

CLinkRecorder::~CLinkRecorder() {
    CorvHyperLink::SetUrlOpener({});
}

bool CLinkRecorder::TakeOpened(const std::string& url) {
    std::lock_guard<std::mutex> g(g_lock);
    for (COpened& o : g_opened)
        if (o.url == url && !o.bTaken) {
            // Marked, not erased, so Opened still lists it and a repeated address must have been
            // opened again to match twice.
            o.bTaken = true;
            return true;
        }
    return false;
}

std::vector<std::string> CLinkRecorder::Opened() {
    std::lock_guard<std::mutex> g(g_lock);
    std::vector<std::string> v;
    for (const COpened& o : g_opened)
        v.push_back(o.url);
    return v;
}
