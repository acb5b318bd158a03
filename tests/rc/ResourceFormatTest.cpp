// The module-file format: what is written reads back the same, and damaged files
// are refused with a reason instead of being read out of bounds.
#include <win32/ResourceModule.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Writes module data with res::WriteModule, reads it back with res::ReadModule and compares, then
// hands the reader cut, patched and extended bytes that it must refuse with a fitting message.
// SampleModule supplies the data for most tests, with edge values such as a negative position,
// empty texts, string ids 0 and 65535, a menu three levels deep and icon bytes holding a zero.
// ExpectSame compares two modules and leaves the menu trees to ExpectSameItems. The damage tests
// depend on the byte offsets of the written file, so a change of layout or of the first dialog
// affects them too.
res::ModuleData SampleModule() {
    res::ModuleData m;
    res::DialogTemplate d;
    d.id = 1034;
    d.style = 0x80C800C0u;
    d.exStyle = 0x1;
    d.x = -5;
    d.y = 7;
    d.cx = 420;
    d.cy = 260;
    d.caption = "Einstellungen – Français";
    d.fontName = "";
    d.fontPointSize = 9;
    d.items.push_back({"SysTreeView32", "", 1023, 0x50010027u, 0x200, 7, 7, 120, 218, 0});
    d.items.push_back({"Static", "", -1, 0x50000003u, 0, 1, 2, 3, 4, 101});
    m.dialogs.push_back(d);
    res::DialogTemplate empty;
    empty.id = 243;
    m.dialogs.push_back(empty);
    m.strings = {{74, "English"}, {0, ""}, {65535, "a\tb\n\"c\""}};
    res::MenuItem open{"&Open\tCtrl+O", 10, false, true, true, {}};
    res::MenuItem sep;
    sep.separator = true;
    res::MenuItem deep{"&Deep", 0, false, false, false, {open}};
    res::MenuItem popup{"&File", 0, false, false, false, {open, sep, deep}};
    m.menus.push_back({1066, {popup}});
    m.icons.push_back({101, {0x89, 'P', 'N', 'G', 0, 1, 2}});
    return m;
}

// Walks two menu trees in step, calling itself for the children of each item. A failed ASSERT
// leaves only the current call, so the levels above go on comparing.
void ExpectSameItems(const std::vector<res::MenuItem>& a, const std::vector<res::MenuItem>& b) {
    // Equal sizes must be settled first, because the loop indexes b with a's count.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].text, b[i].text);
        EXPECT_EQ(a[i].id, b[i].id);
        EXPECT_EQ(a[i].separator, b[i].separator);
        EXPECT_EQ(a[i].grayed, b[i].grayed);
        EXPECT_EQ(a[i].checked, b[i].checked);
        ExpectSameItems(a[i].children, b[i].children);
    }
}

void ExpectSame(const res::ModuleData& a, const res::ModuleData& b) {
    ASSERT_EQ(a.dialogs.size(), b.dialogs.size());
    for (std::size_t i = 0; i < a.dialogs.size(); ++i) {
        const auto& x = a.dialogs[i];
        const auto& y = b.dialogs[i];
        EXPECT_EQ(x.id, y.id);
        EXPECT_EQ(x.style, y.style);
        EXPECT_EQ(x.exStyle, y.exStyle);
        // std::tie builds tuples of references, so the four values are compared in one check
        // without copying them.
        EXPECT_EQ(std::tie(x.x, x.y, x.cx, x.cy), std::tie(y.x, y.y, y.cx, y.cy));
        EXPECT_EQ(x.caption, y.caption);
        EXPECT_EQ(x.fontName, y.fontName);
        EXPECT_EQ(x.fontPointSize, y.fontPointSize);
        // As with the dialogs, a differing count ends the comparison before y.items is indexed out
        // of range.
        ASSERT_EQ(x.items.size(), y.items.size());
        for (std::size_t k = 0; k < x.items.size(); ++k) {
            const auto& p = x.items[k];
            const auto& q = y.items[k];
            EXPECT_EQ(std::tie(p.windowClass, p.text, p.id, p.style, p.exStyle, p.x, p.y, p.cx,
                               p.cy, p.iconId),
                      std::tie(q.windowClass, q.text, q.id, q.style, q.exStyle, q.x, q.y, q.cx,
                               q.cy, q.iconId));
        }
    }
    EXPECT_EQ(a.strings, b.strings);
    ASSERT_EQ(a.menus.size(), b.menus.size());
    for (std::size_t i = 0; i < a.menus.size(); ++i) {
        EXPECT_EQ(a.menus[i].id, b.menus[i].id);
        ExpectSameItems(a.menus[i].items, b.menus[i].items);
    }
    ASSERT_EQ(a.icons.size(), b.icons.size());
    for (std::size_t i = 0; i < a.icons.size(); ++i) {
        EXPECT_EQ(a.icons[i].id, b.icons[i].id);
        EXPECT_EQ(a.icons[i].png, b.icons[i].png);
    }
}

// Overwrites four bytes, lowest byte first: 1000 (0x3E8) at offset 12 becomes E8 03 00 00. The
// vector does not grow and the index is not checked, so at + 4 must not exceed its size.
void PutU32(std::vector<BYTE>& bytes, std::size_t at, DWORD value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = BYTE(value >> (8 * i));
}

TEST(ResourceFormat, RoundTripKeepsEveryField) {
    res::ModuleData in = SampleModule();
    std::vector<BYTE> bytes = res::WriteModule(in);
    ASSERT_TRUE(res::IsModuleFile(bytes.data(), bytes.size()));
    res::ModuleData out;
    std::string error;
    ASSERT_TRUE(res::ReadModule(bytes.data(), bytes.size(), out, error)) << error;
    ExpectSame(in, out);
}

TEST(ResourceFormat, EmptyModuleRoundTrips) {
    std::vector<BYTE> bytes = res::WriteModule({});
    // The target starts out filled, so the comparison below fails if ReadModule adds to old
    // contents instead of replacing them.
    res::ModuleData out = SampleModule();
    std::string error;
    ASSERT_TRUE(res::ReadModule(bytes.data(), bytes.size(), out, error)) << error;
    ExpectSame(res::ModuleData{}, out);
}

// Entries of the smallest encoding, packed so that the data holds exactly
// their count: the reader's plausibility check on counts must let them pass.
TEST(ResourceFormat, SmallestEntriesRoundTrip) {
    res::ModuleData m;
    res::DialogTemplate d;
    d.items.resize(3);
    m.dialogs = {d, d};
    m.strings = {{1, ""}, {2, ""}};
    res::MenuItem empty;
    res::MenuItem popup;
    // Popup and plain entries are mixed, and the second menu below has no items at all, so zero
    // counts occur at more than one level.
    popup.children = {empty, empty, empty};
    m.menus = {{1, {empty, popup, empty}}, {2, {}}};
    m.icons = {{1, {}}, {2, {}}};
    std::vector<BYTE> bytes = res::WriteModule(m);
    res::ModuleData out;
    std::string error;
    ASSERT_TRUE(res::ReadModule(bytes.data(), bytes.size(), out, error)) << error;
    ExpectSame(m, out);
}

TEST(ResourceFormat, EveryTruncationIsRefused) {
    std::vector<BYTE> bytes = res::WriteModule(SampleModule());
    // The full size is left out, since that file is valid. Starting at 0 also covers the empty
    // buffer, and every cut inside a header, a length or a text is met in turn.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        // A copy of exactly that size, so that the sanitizer sees any read past it.
        std::vector<BYTE> cut(bytes.begin(), bytes.begin() + size);
        res::ModuleData out;
        std::string error;
        EXPECT_FALSE(res::ReadModule(cut.data(), cut.size(), out, error)) << "size " << size;
        EXPECT_FALSE(error.empty()) << "size " << size;
        // The reason has to fit on one line.
        EXPECT_EQ(error.find('\n'), std::string::npos);
        // A refused file must not hand over the parts that were read before the damage was met.
        EXPECT_TRUE(out.dialogs.empty() && out.strings.empty() && out.menus.empty() &&
                    out.icons.empty());
    }
}

TEST(ResourceFormat, DamagedHeadersAndCountsAreRefused) {
    const std::vector<BYTE> good = res::WriteModule(SampleModule());
    // Offsets: signature 0..7, version 8, section count 12, first section tag 16,
    // its length 20, its entry count 24, first dialog's id 28.
    struct Case {
        const char* name;
        // Byte position in the written file where the four-byte value goes.
        std::size_t offset;
        DWORD value;
        // Text that must occur in the error, so that a refusal for some other cause does not pass.
        const char* reason;
    };
    // The caption length sits behind seven four-byte fields (id, style, exStyle, x, y, cx, cy), at
    // 28 + 28 = 56. It is tried twice because two checks guard it: 0xFFFFFFF0 breaks the limit on
    // lengths, while 100000 is within that limit but runs past the data.
    const Case cases[] = {
        {"signature", 0, 0x50464743u, "signature"},
        {"version", 8, 2, "version"},
        {"section count", 12, 1000, "sections"},
        {"section length past end", 20, 0x7FFFFFFFu, "past the end"},
        {"dialog count", 24, 0xFFFFFFFFu, "count"},
        {"caption length", 28 + 4 * 7, 0xFFFFFFF0u, "limit"},
        {"caption past end", 28 + 4 * 7, 100000, "past the end"},
    };
    for (const Case& c : cases) {
        // Each case patches a fresh copy, so only one damage is present at a time.
        std::vector<BYTE> bytes = good;
        PutU32(bytes, c.offset, c.value);
        res::ModuleData out;
        std::string error;
        EXPECT_FALSE(res::ReadModule(bytes.data(), bytes.size(), out, error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }

    // The section count stays as written, so the added byte belongs to no section.
    std::vector<BYTE> longer = good;
    longer.push_back(0);
    res::ModuleData out;
    std::string error;
    EXPECT_FALSE(res::ReadModule(longer.data(), longer.size(), out, error));
    EXPECT_NE(error.find("extra bytes"), std::string::npos) << error;

    EXPECT_FALSE(res::ReadModule(nullptr, 0, out, error));
    // The size claims 100 bytes, so the null pointer itself has to be noticed before anything is
    // read.
    EXPECT_FALSE(res::IsModuleFile(nullptr, 100));
    // One byte short of the eight-byte signature.
    EXPECT_FALSE(res::IsModuleFile(good.data(), 7));
}

TEST(ResourceFormat, RepeatedSectionIsRefusedAndUnknownSectionSkipped) {
    std::vector<BYTE> bytes = res::WriteModule(SampleModule());
    // Append a section of an unknown kind; the reader passes over it.
    std::vector<BYTE> extra = bytes;
    // The sample is written as four sections, one each for dialogs, strings, menus and icons. The
    // count must rise to 5, or the appended bytes would be refused as extra bytes.
    PutU32(extra, 12, 5);
    // A four-byte tag, the length 3 with its lowest byte first, then three bytes of content.
    const BYTE unknown[] = {'X', 'T', 'R', 'A', 3, 0, 0, 0, 1, 2, 3};
    extra.insert(extra.end(), std::begin(unknown), std::end(unknown));
    res::ModuleData out;
    std::string error;
    EXPECT_TRUE(res::ReadModule(extra.data(), extra.size(), out, error)) << error;
    // The three sample strings are still there, so skipping the unknown section did not disturb
    // the known ones.
    EXPECT_EQ(out.strings.size(), 3u);

    // Append a second string section.
    std::vector<BYTE> twice = bytes;
    PutU32(twice, 12, 5);
    // The section is well formed: its length of 4 covers just an entry count of 0. The repeated
    // tag alone must cause the refusal, even though no string is added.
    const BYTE strings[] = {'S', 'T', 'R', 'S', 4, 0, 0, 0, 0, 0, 0, 0};
    twice.insert(twice.end(), std::begin(strings), std::end(strings));
    EXPECT_FALSE(res::ReadModule(twice.data(), twice.size(), out, error));
    EXPECT_NE(error.find("repeated"), std::string::npos) << error;
}

TEST(ResourceFormat, DeepMenuIsRefused) {
    res::ModuleData m;
    res::MenuItem item{"x", 1, false, false, false, {}};
    // Each turn wraps the item in another popup, which puts "x" at level 41. WriteModule sets no
    // limit of its own here; the reader is the one that refuses the depth, while the three levels
    // of SampleModule pass.
    for (int i = 0; i < 40; ++i)
        item = res::MenuItem{"p", 0, false, false, false, {item}};
    m.menus.push_back({1, {item}});
    std::vector<BYTE> bytes = res::WriteModule(m);
    res::ModuleData out;
    std::string error;
    EXPECT_FALSE(res::ReadModule(bytes.data(), bytes.size(), out, error));
    EXPECT_NE(error.find("deeply"), std::string::npos) << error;
}

} // namespace
