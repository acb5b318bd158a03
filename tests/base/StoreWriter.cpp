// The writer process of the cross-process profile tests.
//   base_store_writer distinct ID COUNT   writes COUNT keys of its own, exit 0 when all succeeded
//   base_store_writer set SECTION KEY TEXT   one write
//   base_store_writer loop   rewrites keys until it is killed
//   base_store_writer batch KEYS   rewrites KEYS profile keys and KEYS per-user
//                                  values in one batch per round until killed;
//                                  prints "running" after the first round
#include <base/kivBase.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "distinct") == 0) {
        const std::string id = argv[2];
        const int count = std::atoi(argv[3]);
        for (int i = 0; i < count; ++i) {
            std::string key = "w" + id + "k" + std::to_string(i);
            if (basWriteProfileStringA("Writers", key.c_str(), std::to_string(i).c_str()) != 0)
                return 1;
        }
        return 0;
    }
    if (argc == 5 && std::strcmp(argv[1], "set") == 0)
        return basWriteProfileStringA(argv[2], argv[3], argv[4]) == 0 ? 0 : 1;
    if (argc == 2 && std::strcmp(argv[1], "loop") == 0) {
        for (unsigned n = 0;; ++n) {
            std::string key = "k" + std::to_string(n % 40);
            std::string value = "value" + std::string(n % 97, 'x') + std::to_string(n);
            basWriteProfileStringA(n % 3 ? "Loop" : "Other", key.c_str(), value.c_str());
        }
    }
    if (argc == 3 && std::strcmp(argv[1], "batch") == 0) {
        const int keys = std::atoi(argv[2]);
        for (unsigned n = 1;; ++n) {
            basBeginStoreBatch();
            const std::string round = "round" + std::to_string(n);
            for (int i = 0; i < keys; ++i) {
                basWriteProfileStringA("Batch", ("k" + std::to_string(i)).c_str(), round.c_str());
                basStoreDWORDValue(HKEY_CURRENT_USER, ("B" + std::to_string(i)).c_str(), n);
            }
            basEndStoreBatch(TRUE, nullptr, nullptr);
            if (n == 1) {
                std::printf("running\n");
                std::fflush(stdout);
            }
        }
    }
    return 2;
}
