// The three exports of libkivCfgP.so, loaded as a front end loads it: the
// initialisation count and its unwinding, the results of failures below, the
// module context, and no exception crossing an export.
#include "InitShim.h"
#include "ProductFolder.h"

#include <cfgp/CfgResource.h>
#include <framework/Automation.h>
#include <framework/ModuleState.h>
#include <kivCfgP.h>
#include <ui/kivUInt.h>

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

struct CPlugin {
    void* lib = nullptr;
    uint32_t (*init)() = nullptr;
    uint32_t (*doConfig)(const CFP_PARAMS*) = nullptr;
    uint32_t (*free)() = nullptr;
};

// Loads the plug-in once for the whole process and never closes it. Its initialisation count
// therefore lives on from test to test, and each test must release what it initialised.
CPlugin& Plugin() {
    static CPlugin p = [] {
        CPlugin q;
        // RTLD_NOW makes an unresolved symbol fail here and not in the middle of a test;
        // RTLD_LOCAL keeps the plug-in's names out of the global scope, so the exports are reached
        // through dlsym only.
        q.lib = dlopen(CFGP_LIB_DIR "/libkivCfgP.so", RTLD_NOW | RTLD_LOCAL);
        if (q.lib) {
            q.init = reinterpret_cast<uint32_t (*)()>(dlsym(q.lib, "cfpInitLibrary"));
            q.doConfig =
                reinterpret_cast<uint32_t (*)(const CFP_PARAMS*)>(dlsym(q.lib, "cfpDoConfig"));
            q.free = reinterpret_cast<uint32_t (*)()>(dlsym(q.lib, "cfpFreeLibrary"));
        }
        return q;
    }();
    return p;
}

class PluginTest : public ::testing::Test {
protected:
    // The assertions come before any call through the pointers, which stay null if the library or
    // an export is not found.
    void SetUp() override {
        ASSERT_TRUE(m_product.Ok()) << m_product.Error();
        ASSERT_NE(Plugin().lib, nullptr) << dlerror();
        ASSERT_TRUE(Plugin().init && Plugin().doConfig && Plugin().free);
        ShimReset();
    }
    void TearDown() override {
        // Disarms faults that a test left behind when an assertion ended it early. The check after
        // it fails if windows are still open.
        ShimReset();
        EXPECT_EQ(AfxCloseLeftWindows(), "");
    }
    uint32_t DoConfig(DWORD flags = 0x1) {
        CFP_PARAMS params{flags, nullptr, 0};
        return Plugin().doConfig(&params);
    }

    CProductFolder m_product;
};

// 87 is ERROR_INVALID_PARAMETER. The pointer is checked before the initialisation state, so the
// answer is the same on both sides of init.
TEST_F(PluginTest, NullRecordGives87EvenUninitialised) {
    EXPECT_EQ(Plugin().doConfig(nullptr), 87u);
    ASSERT_EQ(Plugin().init(), 0u);
    EXPECT_EQ(Plugin().doConfig(nullptr), 87u);
    EXPECT_EQ(Plugin().free(), 0u);
}

TEST_F(PluginTest, NotInitialisedBeforeInitAndAfterTheLastFree) {
    EXPECT_EQ(DoConfig(), CFP_E_NOT_INITIALIZED);
    EXPECT_EQ(ShimLog(), "") << "nothing is loaded without initialisation";
    ASSERT_EQ(Plugin().init(), 0u);
    ASSERT_EQ(Plugin().free(), 0u);
    EXPECT_EQ(DoConfig(), CFP_E_NOT_INITIALIZED);
}

// Two inits bring the count to 2. The first free only lowers it to 1 and the log does not change;
// the second reaches 0 and releases in the reverse order of initialisation.
TEST_F(PluginTest, OnlyTheFirstInitAndTheLastFreeDoWork) {
    EXPECT_EQ(Plugin().init(), 0u);
    EXPECT_EQ(Plugin().init(), 0u);
    EXPECT_EQ(ShimLog(), "basInitLibrary usiInitLibrary");
    EXPECT_EQ(Plugin().free(), 0u);
    EXPECT_EQ(ShimLog(), "basInitLibrary usiInitLibrary") << "still initialised";
    EXPECT_EQ(Plugin().free(), 0u);
    EXPECT_EQ(ShimLog(), "basInitLibrary usiInitLibrary usiFreeLibrary basFreeLibrary")
        << "the UI library goes first";
}

// Each row arms one fault and gives the result and the calls it must lead to. When the UI library
// fails, the base library is already up and has to be freed; when the base library fails, nothing
// else is called. A code passes through unchanged, and a memory exception becomes 8,
// ERROR_NOT_ENOUGH_MEMORY.
TEST_F(PluginTest, FailedInitialisationUnwindsAndLeavesTheCount) {
    struct {
        const char* fn;
        EShimFault fault;
        DWORD code;
        uint32_t want;
        const char* log;
    } cases[] = {
        {"usiInitLibrary", EShimFault::Code, 5, 5, "basInitLibrary usiInitLibrary! basFreeLibrary"},
        {"basInitLibrary", EShimFault::Code, 31, 31, "basInitLibrary!"},
        {"usiInitLibrary", EShimFault::Memory, 0, 8,
         "basInitLibrary usiInitLibrary! basFreeLibrary"},
        {"basInitLibrary", EShimFault::Memory, 0, 8, "basInitLibrary!"},
        // Any other exception from below: 42000, and still unwound.
        {"usiInitLibrary", EShimFault::Foreign, 0, CFP_E_FAILED,
         "basInitLibrary usiInitLibrary! basFreeLibrary"},
        {"basInitLibrary", EShimFault::Foreign, 0, CFP_E_FAILED, "basInitLibrary!"},
    };
    for (const auto& c : cases) {
        ShimReset();
        ShimFault(c.fn, c.fault, c.code);
        EXPECT_EQ(Plugin().init(), c.want) << c.fn;
        EXPECT_EQ(ShimLog(), c.log) << c.fn;
        // DoConfig serves as the probe for the count, which no export returns directly.
        EXPECT_EQ(DoConfig(), CFP_E_NOT_INITIALIZED) << c.fn << ": the count is back at 0";
        // The next call initialises for real.
        ShimReset();
        EXPECT_EQ(Plugin().init(), 0u) << c.fn;
        EXPECT_EQ(ShimLog(), "basInitLibrary usiInitLibrary") << c.fn;
        EXPECT_EQ(Plugin().free(), 0u) << c.fn;
    }
}

// Both libraries are released in every row. With the codes 7 and 9 the caller gets 9; with 7 and 0
// it gets 7, because a base result of 0 does not hide the UI code.
TEST_F(PluginTest, FreeReportsTheBaseCodeOverTheUiCode) {
    struct {
        DWORD usiCode, basCode;
        uint32_t want;
    } cases[] = {{7, 9, 9}, {7, 0, 7}, {0, 9, 9}, {0, 0, 0}};
    for (const auto& c : cases) {
        ShimReset();
        ASSERT_EQ(Plugin().init(), 0u);
        // Faults are armed only after init, since the reset above clears them. A code of 0 arms
        // nothing and leaves the real result in place.
        if (c.usiCode)
            ShimFault("usiFreeLibrary", EShimFault::Code, c.usiCode);
        if (c.basCode)
            ShimFault("basFreeLibrary", EShimFault::Code, c.basCode);
        EXPECT_EQ(Plugin().free(), c.want);
        // Both are marked released whatever they returned.
        ShimReset();
        // If a failed release kept its library marked as initialised, this init would skip it and
        // the log would be shorter.
        ASSERT_EQ(Plugin().init(), 0u);
        EXPECT_EQ(ShimLog(), "basInitLibrary usiInitLibrary");
        ASSERT_EQ(Plugin().free(), 0u);
    }
}

// The count must not drop below 0: at -1 the following init would not be seen as the first and
// would load nothing.
TEST_F(PluginTest, UnpairedFreeDoesNotSpoilTheNextInit) {
    EXPECT_EQ(Plugin().free(), 0u);
    EXPECT_EQ(ShimLog(), "");
    ASSERT_EQ(Plugin().init(), 0u);
    EXPECT_EQ(ShimLog(), "basInitLibrary usiInitLibrary");
    EXPECT_EQ(Plugin().free(), 0u);
}

// The module state is compared after each kind of exit: an early refusal, an exception turned into
// a code, and success. A path that left the plug-in's state in place would make the caller load
// its resources from the wrong module.
TEST_F(PluginTest, EveryExportRestoresTheCallersModuleContext) {
    AFX_MODULE_STATE* const mine = AfxGetModuleState();
    EXPECT_EQ(Plugin().doConfig(nullptr), 87u);
    EXPECT_EQ(AfxGetModuleState(), mine);
    EXPECT_EQ(DoConfig(), CFP_E_NOT_INITIALIZED);
    EXPECT_EQ(AfxGetModuleState(), mine);
    ShimFault("usiInitLibrary", EShimFault::Memory);
    EXPECT_EQ(Plugin().init(), 8u);
    EXPECT_EQ(AfxGetModuleState(), mine);
    ShimReset();
    ASSERT_EQ(Plugin().init(), 0u);
    EXPECT_EQ(AfxGetModuleState(), mine);
    // Without this check a null language module would make the next comparison meaningless.
    ASSERT_NE(usiGetLang(), nullptr);
    EXPECT_NE(AfxGetResourceHandle(), usiGetLang())
        << "the language module is the plug-in's resource source, not the caller's";
    ShimFault("basGetProfileInt", EShimFault::Memory);
    EXPECT_EQ(DoConfig(), 8u);
    EXPECT_EQ(AfxGetModuleState(), mine);
    ShimReset();
    EXPECT_EQ(Plugin().free(), 0u);
    EXPECT_EQ(AfxGetModuleState(), mine);
}

// No driver is started here, so a dialog that opened would find nobody to close it. The call has
// to end while the settings are being read.
TEST_F(PluginTest, FailuresWhileLoadingEndTheCallWithoutADialog) {
    ASSERT_EQ(Plugin().init(), 0u);
    ShimFault("basGetProfileInt", EShimFault::Memory);
    EXPECT_EQ(DoConfig(), 8u);
    // Takes the place of the memory fault, as the shim keeps one fault per function.
    ShimFault("basGetProfileInt", EShimFault::Foreign);
    EXPECT_EQ(DoConfig(), CFP_E_FAILED) << "no exception crosses the export";
    ShimReset();
    EXPECT_EQ(Plugin().free(), 0u);
}

TEST_F(PluginTest, OkSavesAndCancelDoesNot) {
    ASSERT_EQ(Plugin().init(), 0u);
    {
        // The driver is started first because DoConfig returns only when the dialog has closed.
        CDriverHandle h = RunDriver([](CAutomation& am) {
            ASSERT_TRUE(am.WaitForDialog(IDD_CONFIG));
            EXPECT_TRUE(am.Click(IDCANCEL));
        });
        EXPECT_EQ(DoConfig(), CFP_E_CANCELLED);
        // The driver has to be finished before its problems are read.
        h.Join();
        EXPECT_EQ(h.Problems(), "");
    }
    {
        CDriverHandle h = RunDriver([](CAutomation& am) {
            ASSERT_TRUE(am.WaitForDialog(IDD_CONFIG));
            EXPECT_TRUE(am.Click(IDOK));
        });
        EXPECT_EQ(DoConfig(), 0u);
        h.Join();
        EXPECT_EQ(h.Problems(), "");
    }
    // One init serves both dialogs, so a cancelled call must leave the plug-in ready for the next.
    EXPECT_EQ(Plugin().free(), 0u);
}

} // namespace
