// The shipped skin keeps what the Logging page's slider means visible: it
// shows the same tick marks, at the same places, as without a skin. The
// slider is drawn as the user sees it, on the Logging page of the real
// dialog, once without a skin and once with the Harbour skin.
#include "DialogFixture.h"

#include <cfgp/CfgResource.h>
#include <framework/QtBridge.h>
#include <ui/kivUInt.h>

#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtWidgets/QSlider>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

// The levels of the Logging slider, 0 to 7, each with its tick.
constexpr int kTicks = 8;

class LoggingSliderSkin : public DialogFixture {
protected:
    LoggingSliderSkin() { m_product.WriteProfile("[UserInterface]\nSkin=\n"); }

    void UseSkin(const std::string& name) {
        usiFreeLibrary();
        m_product.WriteProfile("[UserInterface]\nSkin=" + name + "\n");
        ASSERT_EQ(usiInitLibrary(0), 0u);
        AfxSetResourceHandle(usiGetLang());
        ASSERT_EQ(usiGetSkin() != FALSE, !name.empty());
    }

    // The Logging page's slider, drawn as it is on the screen.
    QImage Slider() {
        QImage image;
        RunDialog(
            [&](CAutomation& am) {
                OnUiThread(am, [&] {
                    for (QSlider* s :
                         AfxGetWidget(m_pDlg->GetSafeHwnd())->findChildren<QSlider*>()) {
                        if (s->isVisible())
                            image = s->grab().toImage();
                    }
                });
                EXPECT_TRUE(am.Click(IDCANCEL));
            },
            IDD_PAGE_LOGGING);
        return image;
    }
};

int Distance(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

// The middles of the tick marks below the groove: runs of columns that, in
// the lowest quarter of the slider, differ clearly from that strip's
// background (its most common colour).
std::vector<int> TickColumns(const QImage& image) {
    const int top = image.height() * 3 / 4;
    std::map<QRgb, int> counts;
    for (int y = top; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    const QColor background(
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        })->first);
    std::vector<int> middles;
    int runStart = -1;
    for (int x = 0; x <= image.width(); ++x) {
        bool mark = false;
        for (int y = top; x < image.width() && y < image.height() && !mark; ++y)
            mark = Distance(image.pixelColor(x, y), background) > 90;
        if (mark && runStart < 0)
            runStart = x;
        if (!mark && runStart >= 0) {
            middles.push_back((runStart + x - 1) / 2);
            runStart = -1;
        }
    }
    return middles;
}

TEST_F(LoggingSliderSkin, TheShippedSkinShowsTheSameTicks) {
    const QImage plain = Slider();
    ASSERT_FALSE(plain.isNull());
    const std::vector<int> plainTicks = TickColumns(plain);
    ASSERT_EQ(plainTicks.size(), static_cast<std::size_t>(kTicks)) << "without a skin";

    UseSkin("Harbour");
    const QImage skinned = Slider();
    ASSERT_EQ(skinned.size(), plain.size());
    const std::vector<int> skinnedTicks = TickColumns(skinned);
    ASSERT_EQ(skinnedTicks.size(), plainTicks.size()) << "with the Harbour skin";
    for (std::size_t i = 0; i < plainTicks.size(); ++i)
        EXPECT_LE(std::abs(skinnedTicks[i] - plainTicks[i]), 1) << "tick " << i;
    EXPECT_NE(skinned, plain) << "the skin changes the slider's colours";
}

} // namespace
