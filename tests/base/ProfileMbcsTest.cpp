// The profile's texts follow the multi-byte helper. Section and key names
// compare as lstrcmpiA compares them, since the profile API of the target
// system uses that comparison: the pairs below that fold outside the letters
// lstrcmpiA folds were once the same name in the profile, and the final sigma
// was once a letter of its own. A value cut to a buffer ends where lstrcpynA
// would end it, invalid bytes included.
#include "StoreEnv.h"

#include <base/kivBase.h>
#include <win32/Mbcs.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string Get(const std::string& section, const std::string& key) {
    char buffer[64];
    basGetProfileStringA(section.c_str(), key.c_str(), "<default>", buffer, sizeof buffer);
    return buffer;
}

int KeyCount(const std::string& section) {
    char buffer[256];
    const DWORD n = basGetProfileStringA(section.c_str(), nullptr, "", buffer, sizeof buffer);
    int count = 0;
    for (DWORD i = 0; i < n; ++i)
        count += buffer[i] == '\0';
    return count;
}

struct SNamePair {
    const char* what;
    const char* a;
    const char* b;
    bool same;
};

const SNamePair kPairs[] = {
    // Letters lstrcmpiA folds.
    {"ASCII", "Tarvo", "tARVO", true},
    {"Latin-1", "\xC3\x84rger", "\xC3\xA4RGER", true}, // Ärger / äRGER
    {"Latin Extended-A", "\xC5\x81\xC3\x93\xC5\xB9", "\xC5\x82\xC3\xB3\xC5\xBA", true}, // ŁÓŹ / łóź
    {"Greek", "\xCE\xA3\xCE\x9F\xCE\xA6", "\xCF\x83\xCE\xBF\xCF\x86", true},    // ΣΟΦ / σοφ
    {"Cyrillic", "\xD0\x9F\xD0\xA0\xD0\x98", "\xD0\xBF\xD1\x80\xD0\xB8", true}, // ПРИ / при
    {"dotted I", "\xC4\xB0", "i", true},                                        // İ / i
    // Final sigma and sigma: the same letter for lstrcmpiA.
    {"final sigma", "\xCF\x82", "\xCF\x83", true}, // ς / σ
    {"word with final sigma", "\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3",
     "\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82", true}, // ΟΔΟΣ / οδος
    // Case pairs outside the letters lstrcmpiA folds: different names.
    {"Kelvin sign", "\xE2\x84\xAA", "k", false},
    {"Ohm sign", "\xE2\x84\xA6", "\xCF\x89", false},                      // Ω / ω
    {"capital sharp s", "\xE1\xBA\x9E", "\xC3\x9F", false},               // ẞ / ß
    {"Latin Extended-B", "\xC7\x84", "\xC7\x86", false},                  // Ǆ / ǆ
    {"Latin Extended-B hook", "\xC6\x81", "\xC9\x93", false},             // Ɓ / ɓ
    {"Latin Extended Additional", "\xE1\xBA\x80", "\xE1\xBA\x81", false}, // Ẁ / ẁ
    {"archaic Greek", "\xCF\x98", "\xCF\x99", false},                     // Ϙ / ϙ
    {"Greek theta symbol", "\xCF\xB4", "\xCE\xB8", false},                // ϴ / θ
    {"Armenian", "\xD4\xB1", "\xD5\xA1", false},                          // Ա / ա
    {"Georgian", "\xE1\x82\xA0", "\xE2\xB4\x80", false},                  // Ⴀ / ⴀ
    {"Roman numeral", "\xE2\x85\xA0", "\xE2\x85\xB0", false},             // Ⅰ / ⅰ
    {"circled letter", "\xE2\x92\xB6", "\xE2\x93\x90", false},            // Ⓐ / ⓐ
    {"fullwidth", "\xEF\xBC\xA1", "\xEF\xBD\x81", false},                 // Ａ / ａ
    {"four bytes", "\xF0\x90\x90\x80", "\xF0\x90\x90\xA8", false},        // Deseret
    // Bytes that are no character stand for themselves.
    {"invalid byte", "caf\xE9", "CAF\xC3\x89", false},
};

class ProfileMbcs : public ::testing::Test {
protected:
    CStoreEnv m_env;
};

std::string CaseSection(int i) {
    return "Case" + std::to_string(i);
}

} // namespace

TEST_F(ProfileMbcs, NamesAreTheSameExactlyWhenLstrcmpiASaysSo) {
    // Section CaseN holds a key named by the first name of pair N, and a
    // section named by it holds Key.
    std::string profile;
    int i = 0;
    for (const SNamePair& p : kPairs) {
        profile += "[" + CaseSection(i++) + "]\n" + p.a + "=first\n";
        profile += std::string("[") + p.a + "]\nKey=in a\n";
    }
    CStoreEnv::WriteFile(m_env.Profile(), profile);

    i = 0;
    for (const SNamePair& p : kPairs) {
        SCOPED_TRACE(p.what);
        const std::string section = CaseSection(i++);
        EXPECT_EQ(lstrcmpiA(p.a, p.b) == 0, p.same);
        EXPECT_EQ(Get(section, p.b), p.same ? "first" : "<default>");
        EXPECT_EQ(Get(p.b, "Key"), p.same ? "in a" : "<default>");
        // A write under the other name replaces the value instead of adding
        // a key.
        ASSERT_EQ(basWriteProfileStringA(section.c_str(), p.b, "second"), 0u);
        EXPECT_EQ(Get(section, p.a), p.same ? "second" : "first");
        EXPECT_EQ(KeyCount(section), p.same ? 1 : 2);
    }
}

TEST_F(ProfileMbcs, ValuesAreCutWhereLstrcpynACutsThem) {
    const char* values[] = {"abc\xC3\xA4\xC3\xB6", "\xE2\x82\xAC\xF0\x9F\x98\x80", "a\xE9\x80z",
                            "\xE2\x82\x82\x82", "x\xF0\x9F\x98\xC3\xA9"};
    for (const char* value : values) {
        SCOPED_TRACE(testing::PrintToString(std::string(value)));
        ASSERT_EQ(basWriteProfileStringA("Cut", "Value", value), 0u);
        const std::size_t length = std::strlen(value);
        for (DWORD capacity = 1; capacity <= length + 1; ++capacity) {
            char expected[16];
            lstrcpynA(expected, value, static_cast<int>(capacity));
            char buffer[16];
            EXPECT_EQ(basGetProfileStringA("Cut", "Value", "", buffer, capacity),
                      std::strlen(expected))
                << capacity;
            EXPECT_STREQ(buffer, expected) << capacity;
        }
    }
}
