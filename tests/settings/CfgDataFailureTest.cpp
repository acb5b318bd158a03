// Save when the per-user store cannot be written: a confirmation value that
// cannot be stored stops Save after the update modes, while a DisableSounds
// that cannot be stored is reported only after every write.
//
// The save runs in a child process that cannot write the per-user folder
// (as an unprivileged user when the tests run as root, since root writes
// through any file mode).
#include "StoreFixture.h"

#include "CfgData.h"

#include <framework/Exceptions.h>
#include <win32/WinError.h>

#include <cstdio>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
struct SSaveOutcome {
    bool bRaised = false;
    DWORD dwCode = 0;
    bool bLockFree = false; // the lock could be taken again after Save
};

class CfgDataSaveFailure : public CStoreFixture {
protected:
    void SetUp() override {
        CStoreFixture::SetUp();
        // Makes the per-user folder and its file exist before they are locked down.
        SetUser("Prepared", 1);
    }

    void LockDownUserStore() {
        const uid_t nobody = 65534;
        if (geteuid() == 0) {
            for (const auto& entry : fs::recursive_directory_iterator(m_root)) {
                lchown(entry.path().c_str(), nobody, nobody);
            }
            lchown(m_root.c_str(), nobody, nobody);
            if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0) {
                _exit(3);
            }
        }
        // The files stay writable; replacing one needs a new file in the folder.
        const fs::path store = m_config / "tarvo";
        chmod(store.c_str(), 0500);
        chmod(m_config.c_str(), 0500);
    }

    // Loads, lets change edit the record, and saves in a locked-down child.
    SSaveOutcome SaveLockedDown(const std::function<void(CFP_SETTINGS&)>& change) {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            LockDownUserStore();
            SSaveOutcome outcome;
            CFP_PARAMS params{CFP_FLAG_ENHANCED, nullptr, 0};
            CCfgData data(&params);
            if (data.Load() != 0) {
                _exit(4);
            }
            change(data.m_settings);
            try {
                outcome.dwCode = data.Save();
            } catch (const CCodeException& e) {
                outcome.bRaised = true;
                outcome.dwCode = e.m_dwCode;
            }
            outcome.bLockFree = data.Lock();
            if (write(fds[1], &outcome, sizeof(outcome)) != sizeof(outcome)) {
                _exit(5);
            }
            _exit(0);
        }
        close(fds[1]);
        SSaveOutcome outcome;
        const bool bRead = read(fds[0], &outcome, sizeof(outcome)) == sizeof(outcome);
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(bRead && WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "child status " << status;
        return outcome;
    }
};

TEST_F(CfgDataSaveFailure, ConfirmationStoreFailureStopsSaveAfterTheUpdateModes) {
    const SSaveOutcome outcome = SaveLockedDown([](CFP_SETTINGS& s) {
        s.dwConfirm &= ~(1u << 3); // needs a store
        s.dwFlags1 |= CFP_F1_PROGRAM_UPDATE_MANUAL;
    });
    EXPECT_TRUE(outcome.bRaised);
    EXPECT_EQ(outcome.dwCode, ERROR_ACCESS_DENIED);
    EXPECT_TRUE(outcome.bLockFree) << "Save kept the lock after raising";

    // Steps up to the update modes are done ...
    EXPECT_EQ(Profile("Languages", "Engine"), "1033");
    EXPECT_EQ(Profile("Common", "VPSUpdate"), "Automatic");
    EXPECT_EQ(Profile("Common", "ProgramUpdate"), "Manual");
    // ... nothing after them is.
    for (const char* key : {"LoggingLevel", "NetAlert", "ProxySettings", "ProxyPort"}) {
        EXPECT_EQ(Profile("Common", key), std::nullopt) << key;
    }
    EXPECT_EQ(Profile("Communication", "SMTPPort"), std::nullopt);
    EXPECT_EQ(Profile("UserInterface", "AutoDelete"), std::nullopt);
}

TEST_F(CfgDataSaveFailure, DisableSoundsFailureIsReportedAfterAllWrites) {
    const SSaveOutcome outcome = SaveLockedDown([](CFP_SETTINGS& s) {
        s.dwFlags1 |= CFP_F1_DISABLE_SOUNDS;
        std::snprintf(s.szSMTPUserPassword, sizeof(s.szSMTPUserPassword), "last");
    });
    EXPECT_FALSE(outcome.bRaised);
    EXPECT_EQ(outcome.dwCode, ERROR_ACCESS_DENIED);
    EXPECT_TRUE(outcome.bLockFree);

    EXPECT_EQ(Profile("Common", "LoggingLevel"), "5");
    EXPECT_EQ(Profile("Common", "ProxyPort"), "0");
    EXPECT_EQ(Profile("UserInterface", "AutoDelete"), "-1");
    EXPECT_EQ(Profile("Communication", "SMTPUserPassword"), "last");
    EXPECT_EQ(User("DisableSounds"), std::nullopt);
}
} // namespace
