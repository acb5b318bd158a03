// The host's own window: what is posted to it is printed, one line per
// message, and each script check takes one message.
#include "HostWindow.h"

#include <QtWait.h>

#include <framework/Wnd.h>

#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

namespace {

// Posts three messages to a host window, waits for them to arrive, then takes them back one at a
// time and compares the printed lines, after checking that a window made before the QApplication
// has no handle.
TEST(HostWindow, PrintsEveryMessageAndHandsEachOneToOneCheck) {
    {
        CHostWindow none;
        EXPECT_EQ(none.Handle(), nullptr) << "no window without the Qt application object";
    }
    int argc = 1;
    char name[] = "host_window_test";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    testing::internal::CaptureStdout();
    {
        CHostWindow window;
        ASSERT_NE(window.Handle(), nullptr);
        EXPECT_EQ(CHostWindow::Current(), &window);
        // 1222 is posted twice to show that a take removes one occurrence, not every equal number.
        for (UINT n : {1222u, 1223u, 1222u})
            EXPECT_TRUE(::PostMessage(window.Handle(), n, 1146, 0));
        // PostMessage returns before delivery, so the list may still be short until this wait
        // ends.
        EXPECT_TRUE(WaitForCondition([&] { return window.Received().size() == 3; }, 5000));
        EXPECT_EQ(window.Received(), (std::vector<UINT>{1222, 1223, 1222}));
        EXPECT_TRUE(window.TakeReceived(1222));
        EXPECT_TRUE(window.TakeReceived(1222));
        EXPECT_FALSE(window.TakeReceived(1222)) << "two came, two were taken";
        EXPECT_TRUE(window.TakeReceived(1223));
        EXPECT_FALSE(window.TakeReceived(1224));
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "message 1222\nmessage 1223\nmessage 1222\n");
    EXPECT_EQ(CHostWindow::Current(), nullptr);
}

} // namespace
