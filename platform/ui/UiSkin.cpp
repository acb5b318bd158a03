/*
 * Reads one skin sheet and puts it on widgets. Load takes the skin's name from the profile and
 * passes a path to LoadFile, which reads six colours and an optional palette from the sheet's
 * first comment and stores them only when all of it parses. Apply then gives sheet and palette to
 * the outermost widget, from which its children inherit them, and UnSkin gives a single control
 * the desktop's look back. The two record what they did in dynamic properties on the widgets.
 */
#include "UiSkin.h"

#include <base/kivBase.h>
#include <framework/QtBridge.h>
#include <ui/kivUInt.h>

#include <QtCore/QFile>
#include <QtCore/QMetaEnum>
#include <QtCore/QRegularExpression>
#include <QtGui/QColor>
#include <QtGui/QPalette>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <cstdio>
#include <vector>

namespace {

// Sheets are small; anything larger is not a skin.
constexpr qint64 kMaxSheetBytes = 1 << 20;

// COLORREF keeps red in the low byte, so #112233 becomes 0x00332211.
COLORREF ToColorRef(const QColor& c) {
    return RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()),
               static_cast<BYTE>(c.blue()));
}

void Warn(const std::string& text) {
    std::fprintf(stderr, "kivUInt: %s\n", text.c_str());
}

} // namespace

bool CUiSkin::IsValidName(const std::string& name) {
    // Refusing a leading dot rules out "." and "..", along with hidden files.
    if (name.empty() || name.size() > 64 || name[0] == '.')
        return false;
    for (char ch : name) {
        // The ranges are spelled out so that the locale has no say. Slashes, backslashes, colons
        // and the bytes of non-ASCII letters all fail.
        const bool bPlain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                            (ch >= '0' && ch <= '9') || ch == ' ' || ch == '_' || ch == '-' ||
                            ch == '.';
        if (!bPlain)
            return false;
    }
    return true;
}

bool CUiSkin::ParseColors(const QString& sheet, COLORREF colors[6]) {
    const qsizetype nOpen = sheet.indexOf(QLatin1String("/*"));
    const qsizetype nClose = nOpen < 0 ? -1 : sheet.indexOf(QLatin1String("*/"), nOpen + 2);
    if (nOpen < 0 || nClose < 0)
        return false;
    const QString comment = sheet.mid(nOpen + 2, nClose - nOpen - 2);
    static const QRegularExpression line(QStringLiteral("Colors:([^\\n]*)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = line.match(comment);
    if (!match.hasMatch())
        return false;
    static const QRegularExpression value(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    // Runs of blanks and commas separate the values, so "#102030, #405060" gives two parts. A
    // carriage return at the line's end counts as a blank and drops out.
    const QStringList parts =
        match.captured(1).split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
    // Anything else on the line counts as a part too, so a remark after the sixth colour makes the
    // sheet fail.
    if (parts.size() != 6)
        return false;
    // Values are collected here first, so the caller's array is unchanged when one of them is
    // malformed.
    COLORREF parsed[6];
    for (int i = 0; i < 6; ++i) {
        if (!value.match(parts[i]).hasMatch())
            return false;
        parsed[i] = ToColorRef(QColor(parts[i]));
    }
    for (int i = 0; i < 6; ++i)
        colors[i] = parsed[i];
    return true;
}

namespace {

// The sheet's first comment, or empty.
QString FirstComment(const QString& sheet) {
    const qsizetype nOpen = sheet.indexOf(QLatin1String("/*"));
    const qsizetype nClose = nOpen < 0 ? -1 : sheet.indexOf(QLatin1String("*/"), nOpen + 2);
    return nOpen < 0 || nClose < 0 ? QString() : sheet.mid(nOpen + 2, nClose - nOpen - 2);
}

// True when the sheet holds anything but comments.
bool SheetHasRules(const QString& sheet) {
    // A comment that is never closed runs to the end of the text, so what follows its opening does
    // not count as rules.
    static const QRegularExpression comment(QStringLiteral("/\\*.*?(\\*/|$)"),
                                            QRegularExpression::DotMatchesEverythingOption);
    QString rest = sheet;
    rest.remove(comment);
    return !rest.trimmed().isEmpty();
}

} // namespace

// A sheet without a Palette line is valid: the result is true with bPalette false. On a bad entry
// the result is false, problem holds the message and the palette is untouched, since colours are
// set only after all lines have parsed; bPalette has no meaning then.
bool CUiSkin::ParsePalette(const QString& sheet, QPalette& palette, bool& bPalette,
                           std::string& problem) {
    bPalette = false;
    // Blanks and stars may precede the word, as in " * Palette disabled: Text #808080". The first
    // group is filled only by the disabled form, the second holds the entries.
    static const QRegularExpression line(
        QStringLiteral("^[\\s*]*Palette(\\s+disabled)?:([^\\n]*)$"),
        QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression value(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
    struct SEntry {
        bool bDisabled;
        int role;
        QColor color;
    };
    std::vector<SEntry> entries;
    const QString comment = FirstComment(sheet);
    for (auto it = line.globalMatch(comment); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const bool bDisabled = !match.captured(1).isEmpty();
        for (const QString& entry : match.captured(2).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QStringList parts = entry.simplified().split(QLatin1Char(' '));
            bool bKnown = false;
            const int role =
                parts.size() == 2 ? roles.keyToValue(parts[0].toLatin1().constData(), &bKnown) : -1;
            // The range check is needed because the enumeration also names its own count,
            // NColorRoles, which is no role. The second part is read only when the role is known,
            // which requires exactly two parts.
            if (!bKnown || role < 0 || role >= QPalette::NColorRoles ||
                !value.match(parts[1]).hasMatch()) {
                problem = "palette entry \"" + AfxFromQString(entry.trimmed()) +
                          "\" is not a role of QPalette and a #RRGGBB value";
                return false;
            }
            entries.push_back({bDisabled, role, QColor(parts[1])});
        }
        bPalette = true;
    }
    // Every group first, then what is only for disabled controls.
    for (const bool bDisabledPass : {false, true}) {
        for (const SEntry& e : entries) {
            if (e.bDisabled != bDisabledPass)
                continue;
            const auto role = static_cast<QPalette::ColorRole>(e.role);
            if (e.bDisabled) {
                palette.setColor(QPalette::Disabled, role, e.color);
            } else {
                // This form sets the active, inactive and disabled groups together, so it would
                // overwrite a disabled colour set earlier. With the two passes, Text #FFFFFF and a
                // disabled Text #808080 leave disabled text grey whichever line comes first.
                palette.setColor(role, e.color);
            }
        }
    }
    return true;
}

bool CUiSkin::LoadFile(const std::string& path) {
    // Clearing first means that a failed load leaves no skin, not the previous one.
    Clear();
    QFile file(AfxToQString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        Warn("skin file " + path + " cannot be read; no skin");
        return false;
    }
    // The size is checked before reading, so an oversized file is never brought into memory;
    // exactly 1048576 bytes still pass.
    if (file.size() > kMaxSheetBytes) {
        Warn("skin file " + path + " is too large; no skin");
        return false;
    }
    const QString sheet = QString::fromUtf8(file.readAll());
    COLORREF colors[6];
    if (!ParseColors(sheet, colors)) {
        Warn("skin file " + path + " has no line \"Colors:\" with six #RRGGBB values; no skin");
        return false;
    }
    // Starting from the application's palette lets roles the sheet does not mention keep the
    // desktop's colours.
    QPalette palette = QApplication::palette();
    bool bPalette = false;
    std::string problem;
    if (!ParsePalette(sheet, palette, bPalette, problem)) {
        Warn("skin file " + path + ": " + problem + "; no skin");
        return false;
    }
    m_palette = palette;
    m_bPalette = bPalette;
    // A sheet of nothing but comments is still a skin: it supplies colours and perhaps a palette,
    // and Apply then sets no style sheet.
    m_bRules = SheetHasRules(sheet);
    m_sheet = sheet;
    for (int i = 0; i < 6; ++i)
        m_colors[i] = colors[i];
    m_bActive = true;
    return true;
}

bool CUiSkin::Load() {
    Clear();
    char szName[MAX_PATH] = {};
    basGetProfileStringA("UserInterface", "Skin", "", szName, sizeof szName);
    std::string name = szName;
    // Only trailing blanks are cut; blanks inside the name stay and are allowed.
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
        name.pop_back();
    if (name.empty())
        return false;
    // The name comes from the profile and becomes part of a path: only a
    // plain name inside the Skins folder is accepted.
    if (!IsValidName(name)) {
        Warn("skin name \"" + name + "\" is not a plain file name; no skin");
        return false;
    }
    const char* pszProgram = fsGetTarvoProgramPath();
    if (pszProgram == nullptr || *pszProgram == '\0')
        return false;
    // A skin named "Dark" is read from Skins/Dark.qss in the program folder.
    return LoadFile(std::string(pszProgram) + "/Skins/" + name + ".qss");
}

// The zeroed colours read as black, so m_bActive is what tells whether a skin is loaded. Widgets
// already skinned keep their look.
void CUiSkin::Clear() {
    m_bActive = false;
    m_sheet.clear();
    m_palette = QPalette();
    m_bPalette = false;
    m_bRules = false;
    for (COLORREF& c : m_colors)
        c = 0;
}

bool CUiSkin::Apply(QWidget* pWidget) const {
    if (!m_bActive || pWidget == nullptr)
        return false;
    // A page inside a skinned dialog has the skin from the dialog: setting
    // it again would parse the sheet anew and polish every control of the
    // page once more.
    bool bInside = false;
    // Only ancestors are examined, not the widget itself, so a top-level window can be given the
    // skin again.
    for (const QWidget* p = pWidget->parentWidget(); p != nullptr && !bInside;
         p = p->parentWidget())
        bInside = p->property("tarvoSkinned").toBool();
    if (m_bRules) {
        // Dialog and page widgets paint no background of their own; the
        // sheet's background needs the styled background.
        pWidget->setAttribute(Qt::WA_StyledBackground, true);
        if (!bInside)
            pWidget->setStyleSheet(m_sheet);
    }
    if (m_bPalette && !bInside)
        pWidget->setPalette(m_palette);
    // Set for inner pages as well. The mark stands for the skin being in effect, not for who set
    // it.
    pWidget->setProperty("tarvoSkinned", true);
    return true;
}

void CUiSkin::UnSkin(QWidget* pWidget) const {
    if (pWidget == nullptr)
        return;
    // The mark is set before the early returns, so it is there even when the control's look is
    // left as it is.
    pWidget->setProperty("tarvoUnskinned", true);
    // A control with a look of its own (a link, a flat header) already has a
    // sheet that wins over the skin's; it is kept.
    if (pWidget->property("tarvoOwnLook").toBool())
        return;
    // Skins change the palettes of widgets, not the application's, so the desktop's colours can
    // still be read here.
    const QPalette plain = QApplication::palette();
    if (m_bPalette)
        pWidget->setPalette(plain);
    // A skin with a palette and no rules is undone by the palette alone; there is no parent sheet
    // to override.
    if (m_bPalette && !m_bRules)
        return;
    // A style sheet cascades into every child; the control gets a sheet of
    // its own with the desktop's colours, which wins over the parent's rules.
    const QString sheet =
        QStringLiteral("* { color: %1; background-color: %2; selection-color: %3; "
                       "selection-background-color: %4; background-image: none; "
                       "border-image: none; }\n"
                       "QAbstractItemView, QLineEdit, QTextEdit { color: %5; "
                       "background-color: %6; }")
            .arg(plain.color(QPalette::WindowText).name(), plain.color(QPalette::Window).name(),
                 plain.color(QPalette::HighlightedText).name(),
                 plain.color(QPalette::Highlight).name(), plain.color(QPalette::Text).name(),
                 plain.color(QPalette::Base).name());
    // Item views and text fields take Text and Base in place of the window colours. Their type
    // selectors are more specific than the star, so those colours win there.
    pWidget->setStyleSheet(sheet);
}
