// libFuzzer target of the profile parser: any text parses, serialises back to
// itself, and survives a write and a delete. scripts/fuzz.sh builds and runs
// it with a scratch corpus folder first and the fixtures as seeds, so that the
// fixtures folder keeps only chosen cases:
//   scripts/fuzz.sh --time 600 fuzz_profile
// A crashing input belongs in fixtures/ under a name that says what it is; the
// unit tests parse every file there.
#include <CIniDocument.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    kivbase::CIniDocument doc = kivbase::CIniDocument::Parse(text, "fuzz");
    if (doc.Serialize() != text)
        std::abort();
    std::vector<std::string> sections = doc.SectionNames();
    std::string section = sections.empty() ? "Fuzz" : sections.front();
    doc.Set(section, "FuzzKey", "value");
    auto value = doc.Find(section, "fuzzkey");
    if (!value || *value != "value")
        std::abort();
    doc.Delete(section, "FUZZKEY");
    if (doc.Find(section, "FuzzKey"))
        std::abort();
    doc.DeleteSection(section);
    kivbase::CIniDocument::Parse(doc.Serialize(), "fuzz");
    return 0;
}
