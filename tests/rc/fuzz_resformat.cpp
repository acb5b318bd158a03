// libFuzzer target: any bytes as a module file. The reader must refuse or
// accept without reading outside the buffer (the sanitizers watch), and say
// why it refused.
#include <win32/ResourceModule.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<BYTE> copy(data, data + size);
    res::ModuleData module;
    std::string error;
    if (!res::ReadModule(copy.data(), copy.size(), module, error)) {
        if (error.empty())
            std::abort();
        return 0;
    }
    (void)res::WriteModule(module);
    return 0;
}
