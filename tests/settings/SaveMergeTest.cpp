// Save merged with what another process stored between Load and Save: a
// value whose field the user left alone keeps the other process's value, a
// field the user changed is written as the user left it, and where nobody
// touched a value Save writes it as it always did. The other process is
// tarvo-settings, a real second process of the product.
#include "StoreFixture.h"

#include "CfgData.h"

#include <ProcessRun.h>
#include <ui/Confirm.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {
// CFGP_BIN_DIR has to be a string literal, because the path is built by joining two adjacent
// literals at compile time.
const std::string kTool = CFGP_BIN_DIR "/tarvo-settings";

// A profile key (section and key) or, with no section, a per-user value (its
// number as decimal text); nothing for absent.
struct SValue {
    const char* section;
    const char* name;
    // In before this must hold a text, since Store reads it unchecked. In after, nothing means
    // that Save must leave the key or value absent.
    std::optional<std::string> text;
};

struct SMergeCase {
    const char* what;
    std::vector<SValue> before;                  // stored before Load
    // Each inner list is the argument list of one run, and the runs follow one another in this
    // order. An empty outer list means no other process wrote anything.
    std::vector<std::vector<std::string>> other; // tarvo-settings runs after Load
    // May be nullptr, for a user who changes nothing.
    std::function<void(CCfgData&)> user;         // the user's change in the dialog
    std::vector<SValue> after;                   // what the stores hold after Save
};

// GoogleTest finds this operator by argument-dependent lookup and prints the case's description
// when it fails, where it would otherwise dump the struct's bytes.
std::ostream& operator<<(std::ostream& out, const SMergeCase& c) {
    return out << c.what;
}

class SaveMerge : public CStoreFixture, public ::testing::WithParamInterface<SMergeCase> {
protected:
    // Writes one entry to the store that its section selects. A per-user text must be a decimal
    // number, as std::stoul throws on anything else.
    static void Store(const SValue& v) {
        if (v.section == nullptr) {
            SetUser(v.name, static_cast<DWORD>(std::stoul(*v.text)));
        } else {
            SetProfile(v.section, v.name, v.text->c_str());
        }
    }
    // Reads back through the same choice of store as Store. A per-user number becomes decimal text
    // again, so both kinds compare with SValue::text; an absent value stays nothing and doesn't
    // turn into "0".
    static std::optional<std::string> Stored(const SValue& v) {
        if (v.section != nullptr) {
            return Profile(v.section, v.name);
        }
        const std::optional<DWORD> number = User(v.name);
        return number ? std::optional<std::string>(std::to_string(*number)) : std::nullopt;
    }
};

// The order of the steps is the test. Load has to see the before values, the other process has to
// write after Load, and the user's change goes to the fields in memory, so Save meets stores that
// no longer match what Load read.
TEST_P(SaveMerge, KeepsTheOtherProcessesValueUnlessTheUserChangedTheField) {
    const SMergeCase& c = GetParam();
    for (const SValue& v : c.before) {
        Store(v);
    }
    CFP_PARAMS params{CFP_FLAG_ENHANCED, nullptr, 0};
    CCfgData data(&params);
    ASSERT_EQ(data.Load(), 0u);
    for (const std::vector<std::string>& args : c.other) {
        const SRunResult r = RunProgram(kTool, args);
        // Stops here on failure, because without the other process's write the expectations below
        // would say nothing about merging.
        ASSERT_EQ(r.status, 0) << r.err;
    }
    // Calling an empty std::function throws std::bad_function_call, so cases with nullptr skip the
    // step.
    if (c.user) {
        c.user(data);
    }
    ASSERT_EQ(data.Save(), 0u);
    for (const SValue& v : c.after) {
        // Compares two optionals, so a key that exists with empty text doesn't pass for an absent
        // one. A failure here lets the remaining values still be checked.
        EXPECT_EQ(Stored(v), v.text) << (v.section ? v.section : "user") << "/" << v.name;
    }
}

// These two stand before kCases because its initialiser copies them, and objects of one source
// file are initialised in order of definition. At 33000 characters they also fit the 40000-byte
// buffer of CStoreFixture::Profile, so the stored text is compared whole.
const std::string kLong(33000, 'x');
// Same length as kLong and different in the last character alone, which lies past the cut. A
// comparison of the cut texts would find no change and lose the other process's value.
const std::string kLongChangedAtTheEnd = std::string(32999, 'x') + "y";

// Merging goes by stored key, not by field. In the flag word case three keys start at "0" and
// share dwFlags1; the other process sets CheckFloppies and UseRAS to "1" and the user sets the
// CheckCDRom bit. Writing the whole word would put the first two back to "0", while the expected
// result is "1" for all three. Where one key stands for several bits, as ProxySettings does, the
// user's bit decides the whole text: "Socks4" gives way to "Autodetect".
const SMergeCase kCases[] = {
    {"a text changed elsewhere",
     {{"Communication", "SMTPServer", "a.example"}},
     {{"profile", "set", "Communication", "SMTPServer", "b.example"}},
     nullptr,
     {{"Communication", "SMTPServer", "b.example"}}},
    {"a text changed elsewhere and by the user",
     {{"Communication", "SMTPServer", "a.example"}},
     {{"profile", "set", "Communication", "SMTPServer", "b.example"}},
     [](CCfgData& d) { std::snprintf(d.m_settings.szSMTPServer, CFP_TEXT_SIZE, "mine"); },
     {{"Communication", "SMTPServer", "mine"}}},
    {"a word nobody touched is written in its form",
     {{"Common", "VPSUpdate", "ask"}, {"Common", "ProgramUpdate", "weekly"}},
     {},
     nullptr,
     {{"Common", "VPSUpdate", "Ask"}, {"Common", "ProgramUpdate", "Manual"}}},
    {"a word written elsewhere stays as written",
     {{"Common", "VPSUpdate", "Ask"}},
     {{"profile", "set", "Common", "VPSUpdate", "weekly"}},
     nullptr,
     {{"Common", "VPSUpdate", "weekly"}}},
    {"keys of one flag word: one changed elsewhere, one by the user",
     {{"PELD", "CheckFloppies", "0"}, {"PELD", "CheckCDRom", "0"}, {"InetWD", "UseRAS", "0"}},
     {{"profile", "set", "PELD", "CheckFloppies", "1"},
      {"profile", "set", "InetWD", "UseRAS", "1"}},
     [](CCfgData& d) { d.m_settings.dwFlags1 |= CFP_F1_CHECK_CDROM; },
     {{"PELD", "CheckFloppies", "1"}, {"PELD", "CheckCDRom", "1"}, {"InetWD", "UseRAS", "1"}}},
    {"a user's bit of a word whose text another process changed",
     {{"Common", "ProxySettings", "HTTP"}},
     {{"profile", "set", "Common", "ProxySettings", "Socks4"}},
     [](CCfgData& d) { d.m_settings.dwFlags1 |= CFP_F1_PROXY_AUTODETECT; },
     {{"Common", "ProxySettings", "Autodetect"}}},
    {"deleted elsewhere stays deleted, added elsewhere stays",
     {{"Common", "ProxyAddress", "proxy.lan"}},
     {{"profile", "delete", "Common", "ProxyAddress"},
      {"profile", "set", "Common", "ProxyPort", "8080"}},
     nullptr,
     {{"Common", "ProxyAddress", std::nullopt}, {"Common", "ProxyPort", "8080"}}},
    {"numbers, the logging level and AutoDelete changed elsewhere",
     {{"Common", "LoggingLevel", "5"}},
     {{"profile", "set", "Common", "LoggingLevel", "2"},
      {"profile", "set", "UserInterface", "AutoDelete", "30"},
      {"profile", "set", "Communication", "MaximumSendSize", "99"}},
     [](CCfgData& d) { d.m_settings.dwSMTPPort = 587; },
     {{"Common", "LoggingLevel", "2"},
      {"UserInterface", "AutoDelete", "30"},
      {"Communication", "MaximumSendSize", "99"},
      {"Communication", "SMTPPort", "587"}}},
    // Load cuts the list to its field; the merge compares what was stored.
    {"a list longer than its field, nobody touched it: cut as always",
     {{"Common", "Exclude", kLong}},
     {},
     nullptr,
     {{"Common", "Exclude", kLong.substr(0, CFP_LIST_SIZE - 1)}}},
    {"a list longer than its field, changed elsewhere past the cut",
     {{"Common", "Exclude", kLong}},
     {{"profile", "set", "Common", "Exclude", kLongChangedAtTheEnd}},
     nullptr,
     {{"Common", "Exclude", kLongChangedAtTheEnd}}},
    {"per-user switches changed elsewhere, and by the user",
     {{nullptr, "ScrollResults", "1"}, {nullptr, "DisableSounds", "1"}},
     {{"user", "set", "ScrollResults", "0"}, {"user", "set", "DisableSounds", "5"}},
     [](CCfgData& d) { d.m_settings.dwFlags1 &= ~CFP_F1_DISABLE_SOUNDS; },
     {{nullptr, "ScrollResults", "0"}, {nullptr, "DisableSounds", "0"}}},
    {"confirmation values changed elsewhere, and one by the user",
     {{nullptr, "Confirm3", "1"}},
     {{"user", "delete", "Confirm3"},
      {"user", "set", "Confirm5", "2"},
      {"user", "set", "Confirm6", "7"}},
     [](CCfgData& d) { d.m_settings.dwConfirm &= ~(1u << 6); },
     {{nullptr, "Confirm3", std::nullopt},
      {nullptr, "Confirm5", "2"},
      {nullptr, "Confirm6", std::to_string(g_uiConfirm[6].dwOffValue)},
      {nullptr, "Confirm7", std::nullopt}}},
    // Read from the per-user value, written to the profile key.
    {"ShowSpecialTasks: the per-user value's bit reaches the profile",
     {{nullptr, "ShowSpecialTasks", "1"}, {"UserInterface", "ShowSpecialTasks", "0"}},
     {},
     nullptr,
     {{"UserInterface", "ShowSpecialTasks", "1"}, {nullptr, "ShowSpecialTasks", "1"}}},
};

// ValuesIn copies the array and numbers the tests from 0 in its order, so a case inserted in the
// middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Cases, SaveMerge, ::testing::ValuesIn(kCases));

} // namespace
