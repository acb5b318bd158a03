// The module-file format of language modules.
//
// Layout (all integers little-endian, unsigned 32-bit unless noted):
//   "CFGPRES1"                 8-byte signature
//   version                    currently 1
//   section count
//   sections: tag, byte length, payload
//     "DLGS" dialogs, "STRS" strings, "MENU" menus, "ICON" icons
//   Every payload starts with an entry count. A text is a length and that many
//   UTF-8 bytes; a signed value is stored as its two's complement.
// Unknown section tags are skipped, so that a newer compiler's extra sections do
// not make an older loader reject a module. The reader checks every length
// against what is left of the buffer before it reads, and caps counts, text
// lengths and menu depth, so a damaged file fails with a reason instead of
// reading out of bounds or allocating without limit.
#include <win32/ResourceModule.h>

#include <cstring>
#include <limits>

namespace res {

namespace {

// Spelled as single characters so that sizeof is 8, with no terminator to be written or compared.
constexpr char kSignature[8] = {'C', 'F', 'G', 'P', 'R', 'E', 'S', '1'};
constexpr DWORD kVersion = 1;

// The first letter goes into the lowest byte, so a tag written in little-endian order reads as its
// letters in the file: "DLGS" is 0x53474C44 and is stored as 44 4C 47 53.
constexpr DWORD Tag(char a, char b, char c, char d) {
    return DWORD(BYTE(a)) | DWORD(BYTE(b)) << 8 | DWORD(BYTE(c)) << 16 | DWORD(BYTE(d)) << 24;
}
constexpr DWORD kTagDialogs = Tag('D', 'L', 'G', 'S');
constexpr DWORD kTagStrings = Tag('S', 'T', 'R', 'S');
constexpr DWORD kTagMenus = Tag('M', 'E', 'N', 'U');
constexpr DWORD kTagIcons = Tag('I', 'C', 'O', 'N');

// Sections with unknown tags count towards this limit too.
constexpr DWORD kMaxSections = 64;
constexpr DWORD kMaxTextLength = 1u << 20;  // one text, 1 MiB
constexpr DWORD kMaxIconLength = 16u << 20; // one image, 16 MiB
constexpr int kMaxMenuDepth = 16;

// Builds a byte buffer in memory by appending. Each method has a counterpart in the reader's
// format, so a change to one encoding has to be made on both sides.
class CWriter {
public:
    void U32(DWORD value) {
        // Shifting fixes the byte order whatever the host uses: 0x01020304 becomes 04 03 02 01.
        for (int i = 0; i < 4; ++i)
            m_bytes.push_back(BYTE(value >> (8 * i)));
    }
    void I32(int value) { U32(static_cast<DWORD>(value)); }
    void Text(const std::string& text) {
        U32(static_cast<DWORD>(text.size()));
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
    }
    void Bytes(const std::vector<BYTE>& bytes) {
        U32(static_cast<DWORD>(bytes.size()));
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    }
    // Adds no length prefix; it serves the signature and the section bodies, whose length is
    // written separately.
    void Raw(const void* data, std::size_t size) {
        const BYTE* p = static_cast<const BYTE*>(data);
        m_bytes.insert(m_bytes.end(), p, p + size);
    }
    // Appends a section: tag, length, then the bytes of another writer.
    void Section(DWORD tag, const CWriter& body) {
        U32(tag);
        U32(static_cast<DWORD>(body.m_bytes.size()));
        Raw(body.m_bytes.data(), body.m_bytes.size());
    }
    std::vector<BYTE>& Data() { return m_bytes; }

private:
    std::vector<BYTE> m_bytes;
};

// Reads a borrowed buffer from front to back without copying it, so the buffer must outlive the
// reader. The position never passes the size, which keeps the subtraction in Left from wrapping. A
// failed read returns false and leaves its reason in the reader.
class CReader {
public:
    CReader(const BYTE* data, std::size_t size) : m_data(data), m_size(size) {}

    std::size_t Left() const { return m_size - m_pos; }
    bool AtEnd() const { return m_pos == m_size; }

    bool U32(DWORD& value) {
        if (Left() < 4)
            return Fail("unexpected end of data");
        value = 0;
        // Each byte is widened before the shift and read on its own, so the data needs no
        // alignment.
        for (int i = 0; i < 4; ++i)
            value |= DWORD(m_data[m_pos + i]) << (8 * i);
        m_pos += 4;
        return true;
    }
    bool I32(int& value) {
        DWORD raw = 0;
        if (!U32(raw))
            return false;
        // Going through the 32-bit signed type restores the sign: 0xFFFFFFFF comes back as -1.
        value = static_cast<int>(static_cast<std::int32_t>(raw));
        return true;
    }
    bool Text(std::string& text) {
        DWORD length = 0;
        if (!U32(length))
            return false;
        if (length > kMaxTextLength)
            return Fail("text longer than the limit");
        // Comparing with what is left, rather than adding the length to the position, cannot
        // overflow.
        if (length > Left())
            return Fail("text runs past the end of data");
        text.assign(reinterpret_cast<const char*>(m_data + m_pos), length);
        m_pos += length;
        return true;
    }
    bool Bytes(std::vector<BYTE>& bytes) {
        DWORD length = 0;
        if (!U32(length))
            return false;
        // The limit applies to the stated length, before any memory is taken for the image.
        if (length > kMaxIconLength)
            return Fail("image larger than the limit");
        if (length > Left())
            return Fail("image runs past the end of data");
        bytes.assign(m_data + m_pos, m_data + m_pos + length);
        m_pos += length;
        return true;
    }
    // Reads an entry count and checks that that many entries of at least
    // minEntrySize bytes can still be in the data.
    bool Count(DWORD& count, std::size_t minEntrySize) {
        if (!U32(count))
            return false;
        // Dividing avoids the overflow that multiplying a huge count could cause. With 100 bytes
        // left and 44 per dialog, a count of 3 is refused. The callers resize their lists right
        // after this check, so it also bounds that allocation by the size of the data.
        if (count > Left() / minEntrySize)
            return Fail("entry count larger than the data can hold");
        return true;
    }
    // A sub-reader over the next length bytes.
    bool Sub(DWORD length, CReader& sub) {
        if (length > Left())
            return Fail("section runs past the end of data");
        // The sub-reader shares the buffer but ends at the section's end, so a damaged entry
        // cannot read into the next section. It starts with its own position and an empty error.
        sub = CReader(m_data + m_pos, length);
        // The outer reader moves past the whole section at once, whether or not anyone reads the
        // sub-reader.
        m_pos += length;
        return true;
    }
    // Returns false so that a check can record its reason and leave in one statement. The first
    // reason is kept, as the one closest to the cause.
    bool Fail(const std::string& reason) {
        if (m_error.empty())
            m_error = reason;
        return false;
    }
    const std::string& Error() const { return m_error; }

private:
    const BYTE* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
    std::string m_error;
};

// Smallest encodings, used to reject counts that the data cannot hold.
constexpr std::size_t kMinItemSize = 4 * 10;   // two empty texts, eight numbers
constexpr std::size_t kMinDialogSize = 4 * 11; // seven numbers, two empty texts, size, item count
// An id and a text length. These sizes must not exceed the smallest real entry, or valid files
// would be refused, so they have to follow any change to the fields of an entry.
constexpr std::size_t kMinStringSize = 8;
constexpr std::size_t kMinMenuItemSize = 4 * 4; // empty text, id, flags, child count
constexpr std::size_t kMinMenuSize = 8;
constexpr std::size_t kMinIconSize = 8;

// Writes a list depth first: each item is followed directly by its own child list, and a count of
// 0 ends a branch.
void WriteItems(CWriter& w, const std::vector<MenuItem>& items) {
    w.U32(static_cast<DWORD>(items.size()));
    for (const MenuItem& item : items) {
        w.Text(item.text);
        w.U32(item.id);
        // A grayed and checked item is stored as 2 + 4 = 6. The reader tests the same bits.
        w.U32((item.separator ? 1u : 0u) | (item.grayed ? 2u : 0u) | (item.checked ? 4u : 0u));
        WriteItems(w, item.children);
    }
}

bool ReadItems(CReader& r, std::vector<MenuItem>& items, int depth) {
    // Tested before the count is read, so an empty child list uses up a level as well: the menu's
    // own list is level 1, and items can stand on levels 1 to 15. The limit also bounds the
    // recursion, and with it the stack a damaged file can use.
    if (depth > kMaxMenuDepth)
        return r.Fail("menu nested too deeply");
    DWORD count = 0;
    if (!r.Count(count, kMinMenuItemSize))
        return false;
    items.resize(count);
    for (MenuItem& item : items) {
        DWORD flags = 0;
        if (!r.Text(item.text) || !r.U32(item.id) || !r.U32(flags))
            return false;
        // Bits beyond the three known ones are refused instead of being dropped silently.
        if (flags & ~7u)
            return r.Fail("unknown menu item flags");
        item.separator = flags & 1u;
        item.grayed = flags & 2u;
        item.checked = flags & 4u;
        if (!ReadItems(r, item.children, depth + 1))
            return false;
    }
    return true;
}

// The fields are read in exactly the order in which WriteModule stores them; nothing in the data
// names a field, so a swapped pair would go unnoticed here. A failure leaves the list partly
// filled, and ReadModule then discards it.
bool ReadDialogs(CReader& r, std::vector<DialogTemplate>& dialogs) {
    DWORD count = 0;
    if (!r.Count(count, kMinDialogSize))
        return false;
    dialogs.resize(count);
    for (DialogTemplate& d : dialogs) {
        if (!r.I32(d.id) || !r.U32(d.style) || !r.U32(d.exStyle) || !r.I32(d.x) || !r.I32(d.y) ||
            !r.I32(d.cx) || !r.I32(d.cy) || !r.Text(d.caption) || !r.Text(d.fontName) ||
            !r.I32(d.fontPointSize))
            return false;
        DWORD items = 0;
        // The items follow their dialog directly, so the count is checked against the rest of the
        // section, including the dialogs still to come.
        if (!r.Count(items, kMinItemSize))
            return false;
        d.items.resize(items);
        for (DialogItem& item : d.items) {
            if (!r.Text(item.windowClass) || !r.Text(item.text) || !r.I32(item.id) ||
                !r.U32(item.style) || !r.U32(item.exStyle) || !r.I32(item.x) || !r.I32(item.y) ||
                !r.I32(item.cx) || !r.I32(item.cy) || !r.I32(item.iconId))
                return false;
        }
    }
    return true;
}

bool ReadStrings(CReader& r, std::vector<std::pair<UINT, std::string>>& strings) {
    DWORD count = 0;
    if (!r.Count(count, kMinStringSize))
        return false;
    strings.resize(count);
    for (auto& [id, text] : strings) {
        if (!r.U32(id) || !r.Text(text))
            return false;
    }
    return true;
}

// Items are nested inside the section, and the first list starts the depth count at 1.
bool ReadMenus(CReader& r, std::vector<Menu>& menus) {
    DWORD count = 0;
    if (!r.Count(count, kMinMenuSize))
        return false;
    menus.resize(count);
    for (Menu& menu : menus) {
        if (!r.I32(menu.id) || !ReadItems(r, menu.items, 1))
            return false;
    }
    return true;
}

bool ReadIcons(CReader& r, std::vector<Icon>& icons) {
    DWORD count = 0;
    if (!r.Count(count, kMinIconSize))
        return false;
    icons.resize(count);
    for (Icon& icon : icons) {
        if (!r.I32(icon.id) || !r.Bytes(icon.png))
            return false;
    }
    return true;
}

} // namespace

// Serialises the module as signature, version, section count and the four sections. An empty list
// still gets its section, holding just a count of 0.
std::vector<BYTE> WriteModule(const ModuleData& data) {
    CWriter out;
    out.Raw(kSignature, sizeof kSignature);
    out.U32(kVersion);
    // Must equal the number of Section calls below. With a larger number ReadModule runs out of
    // data at a section header; with a smaller one it reports extra bytes after the last section.
    out.U32(4);

    // Each body is built in a writer of its own because its length stands before it in the file
    // and is known only once it is complete.
    CWriter dialogs;
    dialogs.U32(static_cast<DWORD>(data.dialogs.size()));
    for (const DialogTemplate& d : data.dialogs) {
        dialogs.I32(d.id);
        dialogs.U32(d.style);
        dialogs.U32(d.exStyle);
        dialogs.I32(d.x);
        dialogs.I32(d.y);
        dialogs.I32(d.cx);
        dialogs.I32(d.cy);
        dialogs.Text(d.caption);
        dialogs.Text(d.fontName);
        dialogs.I32(d.fontPointSize);
        dialogs.U32(static_cast<DWORD>(d.items.size()));
        for (const DialogItem& item : d.items) {
            dialogs.Text(item.windowClass);
            dialogs.Text(item.text);
            dialogs.I32(item.id);
            dialogs.U32(item.style);
            dialogs.U32(item.exStyle);
            dialogs.I32(item.x);
            dialogs.I32(item.y);
            dialogs.I32(item.cx);
            dialogs.I32(item.cy);
            dialogs.I32(item.iconId);
        }
    }
    out.Section(kTagDialogs, dialogs);

    CWriter strings;
    strings.U32(static_cast<DWORD>(data.strings.size()));
    for (const auto& [id, text] : data.strings) {
        strings.U32(id);
        strings.Text(text);
    }
    out.Section(kTagStrings, strings);

    CWriter menus;
    menus.U32(static_cast<DWORD>(data.menus.size()));
    for (const Menu& menu : data.menus) {
        menus.I32(menu.id);
        WriteItems(menus, menu.items);
    }
    out.Section(kTagMenus, menus);

    CWriter icons;
    icons.U32(static_cast<DWORD>(data.icons.size()));
    for (const Icon& icon : data.icons) {
        icons.I32(icon.id);
        icons.Bytes(icon.png);
    }
    out.Section(kTagIcons, icons);

    // Data returns a reference, so without the move the whole buffer would be copied.
    return std::move(out.Data());
}

// Looks at the signature alone. A file with another version passes here and is refused by
// ReadModule with a message that names the version.
bool IsModuleFile(const BYTE* data, std::size_t size) {
    return data != nullptr && size >= sizeof kSignature &&
           std::memcmp(data, kSignature, sizeof kSignature) == 0;
}

// Parses a whole module or nothing: on failure out is empty and error holds the reason, and on
// success error is left as it was. A section that is absent leaves its list empty.
bool ReadModule(const BYTE* data, std::size_t size, ModuleData& out, std::string& error) {
    out = ModuleData{};
    if (!IsModuleFile(data, size)) {
        error = "not a resource module (signature missing)";
        return false;
    }
    CReader r(data + sizeof kSignature, size - sizeof kSignature);
    DWORD version = 0;
    DWORD sections = 0;
    // Takes the reader as a parameter because a section's reason is kept in its sub-reader and not
    // in the outer one. It also throws away what earlier sections had already filled in.
    auto fail = [&](const std::string& where, const CReader& reader) {
        error = where + reader.Error();
        out = ModuleData{};
        return false;
    };
    if (!r.U32(version))
        return fail("header: ", r);
    if (version != kVersion) {
        error = "unsupported module version " + std::to_string(version);
        return false;
    }
    if (!r.U32(sections))
        return fail("header: ", r);
    if (sections > kMaxSections) {
        error = "too many sections (" + std::to_string(sections) + ")";
        return false;
    }
    bool seen[4] = {};
    for (DWORD i = 0; i < sections; ++i) {
        DWORD tag = 0;
        DWORD length = 0;
        if (!r.U32(tag) || !r.U32(length))
            return fail("section header: ", r);
        // An empty placeholder, since the reader has no default constructor; Sub replaces it.
        CReader body(nullptr, 0);
        if (!r.Sub(length, body))
            return fail("section header: ", r);
        // The index ties together the seen flags, the choice of reader and the names for messages,
        // so all of them must keep the same order.
        int index = tag == kTagDialogs   ? 0
                    : tag == kTagStrings ? 1
                    : tag == kTagMenus   ? 2
                    : tag == kTagIcons   ? 3
                                         : -1;
        // Sub has already moved past the payload, so skipping needs no more work. Unknown tags
        // leave before the repeat check and may occur more than once.
        if (index < 0)
            continue;
        if (seen[index]) {
            error = "section repeated";
            out = ModuleData{};
            return false;
        }
        seen[index] = true;
        bool ok = index == 0   ? ReadDialogs(body, out.dialogs)
                  : index == 1 ? ReadStrings(body, out.strings)
                  : index == 2 ? ReadMenus(body, out.menus)
                               : ReadIcons(body, out.icons);
        static const char* const kNames[] = {"dialogs: ", "strings: ", "menus: ", "icons: "};
        if (!ok)
            return fail(kNames[index], body);
        // A known section must be used up exactly. An extra field in one of its entries is
        // therefore refused, whereas a section with a new tag is skipped.
        if (!body.AtEnd()) {
            error = std::string(kNames[index]) + "extra bytes after the last entry";
            out = ModuleData{};
            return false;
        }
    }
    if (!r.AtEnd()) {
        error = "extra bytes after the last section";
        out = ModuleData{};
        return false;
    }
    return true;
}

} // namespace res
