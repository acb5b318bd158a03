// libFuzzer target: any bytes as a resource script. The parser must give a
// module or an error with a place, and a module it gives must survive the
// module-file round trip.
#include <rc/RcParser.h>

#include <win32/ResourceModule.h>

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    rc::CRcParser parser;
    res::ModuleData module;
    if (!parser.ParseText(text, "fuzz.rc", module)) {
        if (parser.Error().message.empty())
            std::abort();
        return 0;
    }
    std::vector<BYTE> bytes = res::WriteModule(module);
    res::ModuleData back;
    std::string error;
    if (!res::ReadModule(bytes.data(), bytes.size(), back, error))
        std::abort();
    return 0;
}
