// Another process of the product that keeps changing four values the
// configuration dialog manages, for the race against dialogs that save:
// Communication/SMTPServer, Common/ProxyAddress, InetWD/AssumeAlwaysConnected
// (whose flag word the dialogs change another bit of) and the per-user
// DisableSounds. Before each write it checks that the value still holds its
// own last write; one that does not was lost to somebody else's write.
//   cfgp_e2e_merge_writer SECONDS
// prints "running" after its first round and, at the end, "writes N lost M";
// each loss is described on stderr.
#include <base/Stores.h>
#include <base/kivBase.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
struct SKey {
    const char* section; // null: the per-user value
    const char* name;
    std::string last;
    bool bWritten = false;
};

std::string Now(const SKey& key) {
    if (key.section == nullptr) {
        DWORD value = 0;
        return basGetDWORDValue(HKEY_CURRENT_USER, key.name, &value) == 0 ? std::to_string(value)
                                                                          : "(absent)";
    }
    std::string value;
    return basGetProfileValue(key.section, key.name, value) == 0 ? value : "(absent)";
}

bool Write(const SKey& key, const std::string& text) {
    if (key.section == nullptr) {
        return basStoreDWORDValue(HKEY_CURRENT_USER, key.name, std::stoul(text)) == 0;
    }
    return basWriteProfileStringA(key.section, key.name, text.c_str()) == 0;
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 2 || basInitLibrary(1) != 0) {
        std::fprintf(stderr, "usage: cfgp_e2e_merge_writer SECONDS\n");
        return 2;
    }
    SKey keys[] = {{"Communication", "SMTPServer", {}},
                   {"Common", "ProxyAddress", {}},
                   {"InetWD", "AssumeAlwaysConnected", {}},
                   {nullptr, "DisableSounds", {}}};
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[1]));
    unsigned writes = 0;
    unsigned lost = 0;
    for (unsigned round = 0; std::chrono::steady_clock::now() < end; ++round) {
        for (SKey& key : keys) {
            const std::string now = Now(key);
            if (key.bWritten && now != key.last) {
                ++lost;
                std::fprintf(stderr, "lost %s: wrote %s, found %s\n", key.name, key.last.c_str(),
                             now.c_str());
            }
            // The texts Save would write for them unchanged, so that only a
            // lost update can tell them apart.
            const bool bSwitch =
                key.section == nullptr || std::string(key.name) == "AssumeAlwaysConnected";
            const std::string text = bSwitch ? std::to_string(round % 2)
                                             : std::string(key.name) + "-" + std::to_string(round);
            if (!Write(key, text)) {
                std::fprintf(stderr, "cannot write %s\n", key.name);
                return 1;
            }
            key.last = text;
            key.bWritten = true;
            ++writes;
        }
        if (round == 0) {
            std::printf("running\n");
            std::fflush(stdout);
        }
    }
    for (const SKey& key : keys) {
        if (Now(key) != key.last) {
            ++lost;
            std::fprintf(stderr, "lost %s at the end\n", key.name);
        }
    }
    std::printf("writes %u lost %u\n", writes, lost);
    basFreeLibrary();
    return 0;
}
