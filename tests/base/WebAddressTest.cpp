// The product's home page and the joining of page addresses to it.
#include "StoreEnv.h"

#include <base/kivBase.h>
#include <win32/WinError.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// The buffer starts as "junk", so an expected empty text proves that the function cleared it and
// did not just return early.
std::string Join(const char* home, const char* page, DWORD* pCode = nullptr) {
    char szUrl[260] = "junk";
    const DWORD code = basCreateURL(home, page, szUrl, sizeof szUrl);
    if (pCode != nullptr)
        *pCode = code;
    return szUrl;
}

// The normal examples of RFC 3986, section 5.4.1, against its base address,
// and the abnormal ones of 5.4.2 that a careless join gets wrong.
TEST(WebAddress, JoinsByTheRulesOfReferences) {
    // A relative path replaces what follows the last "/" of the base path. For "../g", "/b/c/d;p"
    // is first cut to "/b/c/", then ".." takes away "c/", which leaves "/b/g". Further ".." steps
    // stop at the root, so "../../../g" gives "/g". Dots after "?" or "#" are plain text and stay.
    const char* base = "http://a/b/c/d;p?q";
    struct {
        const char* page;
        const char* expected;
    } cases[] = {
        {"g:h", "g:h"},
        {"g", "http://a/b/c/g"},
        {"./g", "http://a/b/c/g"},
        {"g/", "http://a/b/c/g/"},
        {"/g", "http://a/g"},
        {"//g", "http://g"},
        {"?y", "http://a/b/c/d;p?y"},
        {"g?y", "http://a/b/c/g?y"},
        {"#s", "http://a/b/c/d;p?q#s"},
        {"g#s", "http://a/b/c/g#s"},
        {";x", "http://a/b/c/;x"},
        {"", "http://a/b/c/d;p?q"},
        {".", "http://a/b/c/"},
        {"..", "http://a/b/"},
        {"../g", "http://a/b/g"},
        {"../..", "http://a/"},
        {"../../g", "http://a/g"},
        {"../../../g", "http://a/g"},
        {"/./g", "http://a/g"},
        {"/../g", "http://a/g"},
        {"g.", "http://a/b/c/g."},
        {"..g", "http://a/b/c/..g"},
        {"./../g", "http://a/b/g"},
        {"g/./h", "http://a/b/c/g/h"},
        {"g/../h", "http://a/b/c/h"},
        {"g;x=1/../y", "http://a/b/c/y"},
        {"g?y/./x", "http://a/b/c/g?y/./x"},
        {"g#s/../x", "http://a/b/c/g#s/../x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Join(base, c.page), c.expected) << "page \"" << c.page << "\"";
}

// The port belongs to the host part, so 8443 stays when a leading "/" replaces "/shop/". A page
// that begins with "//" brings its own host and takes only the scheme from the home page.
TEST(WebAddress, PageAddressesOfTheProduct) {
    struct {
        const char* home;
        const char* page;
        const char* expected;
    } cases[] = {
        // A leading "/" replaces the home page's path, whatever it was.
        {"https://www.example.com/", "/i_idt_112.html", "https://www.example.com/i_idt_112.html"},
        {"https://www.example.com/de/start.html?x=1#top", "/i_idt_112.html",
         "https://www.example.com/i_idt_112.html"},
        {"https://www.example.com:8443/shop/", "/i_idt_112.html",
         "https://www.example.com:8443/i_idt_112.html"},
        // A home page without a path still gets its "/".
        {"https://www.example.com", "i_idt_112.html", "https://www.example.com/i_idt_112.html"},
        {"https://www.example.com/de/", "update.html", "https://www.example.com/de/update.html"},
        // A full address stays itself.
        {"https://www.example.com/", "https://updates.example.org/x?y",
         "https://updates.example.org/x?y"},
        {"https://www.example.com/", "//mirror.example.net/p", "https://mirror.example.net/p"},
        // A colon after a slash does not make a scheme.
        {"https://www.example.com/a/", "x/y:z", "https://www.example.com/a/x/y:z"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Join(c.home, c.page), c.expected) << c.home << " + " << c.page;
}

TEST(WebAddress, JoinFailuresLeaveAnEmptyText) {
    DWORD code = 0;
    // A relative page address needs a full home page.
    EXPECT_EQ(Join("www.example.com", "/i_idt_112.html", &code), "");
    EXPECT_EQ(code, ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Join("", "x.html", &code), "");
    EXPECT_EQ(code, ERROR_INVALID_PARAMETER);
    // ... but a full one does not.
    EXPECT_EQ(Join("", "https://www.example.com/x", &code), "https://www.example.com/x");
    // The variable still held the error of the call before, so the 0 must come from this call.
    EXPECT_EQ(code, 0u);
    // A null home page or page address gives the same code as an unusable home page, and the
    // buffer is emptied in both cases.
    EXPECT_EQ(Join(nullptr, "x", &code), "");
    EXPECT_EQ(code, ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Join("https://www.example.com/", nullptr, &code), "");
    EXPECT_EQ(code, ERROR_INVALID_PARAMETER);

    // A result that does not fit is not cut into another address.
    char szSmall[24] = "junk";
    EXPECT_EQ(basCreateURL("https://www.example.com/", "/i_idt_112.html", szSmall, sizeof szSmall),
              ERROR_INSUFFICIENT_BUFFER);
    EXPECT_STREQ(szSmall, "");
    const std::string exact = "https://www.example.com/";
    // The smallest buffer that is enough: 24 characters and the terminating zero. The filling with
    // "x" shows up in the comparison if that zero is not written. An empty page address gives the
    // home page itself.
    std::string fit(exact.size() + 1, 'x');
    EXPECT_EQ(basCreateURL(exact.c_str(), "", fit.data(), static_cast<DWORD>(fit.size())), 0u);
    EXPECT_EQ(std::string(fit.c_str()), exact);
}

class HomePage : public ::testing::Test {
protected:
    CStoreEnv m_env;
    // Reads afresh on each call, so a test can rewrite the profile in between and see the new
    // setting.
    std::string Get(DWORD* pCode = nullptr) {
        char szHome[260] = "junk";
        const DWORD code = basGetHomePage(szHome, sizeof szHome);
        if (pCode != nullptr)
            *pCode = code;
        return szHome;
    }
};

TEST_F(HomePage, IsTheProfileSettingOrTheExampleDomain) {
    // No profile has been written yet, so this is the built-in default.
    EXPECT_EQ(Get(), "https://www.example.com/");
    CStoreEnv::WriteFile(m_env.Profile(), "[UserInterface]\nHomePage=https://tarvo.example.org/\n");
    EXPECT_EQ(Get(), "https://tarvo.example.org/");
    CStoreEnv::WriteFile(m_env.Profile(), "[UserInterface]\nHomePage=\n");
    // The default stands in only for a missing key, not for one that is set to nothing.
    EXPECT_EQ(Get(), "") << "an empty value is a value";

    CStoreEnv::WriteFile(m_env.Profile(),
                         "[UserInterface]\nHomePage=https://" + std::string(300, 'w') + "/\n");
    DWORD code = 0;
    EXPECT_EQ(Get(&code), "");
    EXPECT_EQ(code, ERROR_INSUFFICIENT_BUFFER);
    // A null buffer is a parameter error even with a size other than 0.
    EXPECT_EQ(basGetHomePage(nullptr, 10), ERROR_INVALID_PARAMETER);
}

} // namespace
