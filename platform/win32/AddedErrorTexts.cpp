#include "AddedErrorTexts.h"

#include <win32/WinError.h>

#include <map>
#include <mutex>

namespace {

std::mutex& TextsMutex() {
    static std::mutex mutex;
    return mutex;
}

// Filled by the load-time initialisers of other libraries, so built on first use.
std::map<DWORD, LPCSTR>& Texts() {
    static std::map<DWORD, LPCSTR> texts;
    return texts;
}

} // namespace

void Win32AddErrorTexts(const SWin32ErrorText* texts, std::size_t count) {
    if (texts == nullptr)
        return;
    for (std::size_t i = 0; i < count; ++i) {
        // Asked before the lock is taken: the look-up of an unknown code takes it too.
        if (texts[i].text == nullptr || Win32ErrorText(texts[i].code) != nullptr)
            continue;
        std::lock_guard<std::mutex> guard(TextsMutex());
        Texts().emplace(texts[i].code, texts[i].text);
    }
}

LPCSTR Win32AddedErrorText(DWORD code) {
    std::lock_guard<std::mutex> guard(TextsMutex());
    const auto it = Texts().find(code);
    return it == Texts().end() ? nullptr : it->second;
}
