#include "UiSkin.h"

#include <base/kivBase.h>
#include <framework/QtBridge.h>
#include <ui/kivUInt.h>

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtGui/QColor>
#include <QtGui/QPalette>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <cstdio>

namespace {

// Sheets are small; anything larger is not a skin.
constexpr qint64 kMaxSheetBytes = 1 << 20;

COLORREF ToColorRef(const QColor& c) {
    return RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()),
               static_cast<BYTE>(c.blue()));
}

void Warn(const std::string& text) {
    std::fprintf(stderr, "kivUInt: %s\n", text.c_str());
}

} // namespace

bool CUiSkin::IsValidName(const std::string& name) {
    if (name.empty() || name.size() > 64 || name[0] == '.')
        return false;
    for (char ch : name) {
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
    const QStringList parts =
        match.captured(1).split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
    if (parts.size() != 6)
        return false;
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

bool CUiSkin::LoadFile(const std::string& path) {
    Clear();
    QFile file(AfxToQString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        Warn("skin file " + path + " cannot be read; no skin");
        return false;
    }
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
    return LoadFile(std::string(pszProgram) + "/Skins/" + name + ".qss");
}

void CUiSkin::Clear() {
    m_bActive = false;
    m_sheet.clear();
    for (COLORREF& c : m_colors)
        c = 0;
}

bool CUiSkin::Apply(QWidget* pWidget) const {
    if (!m_bActive || pWidget == nullptr)
        return false;
    // Dialog and page widgets paint no background of their own; the sheet's
    // background needs the styled background.
    pWidget->setAttribute(Qt::WA_StyledBackground, true);
    pWidget->setStyleSheet(m_sheet);
    pWidget->setProperty("tarvoSkinned", true);
    return true;
}

void CUiSkin::UnSkin(QWidget* pWidget) {
    if (pWidget == nullptr)
        return;
    pWidget->setProperty("tarvoUnskinned", true);
    // A control with a look of its own (a link, a flat header) already has a
    // sheet that wins over the skin's; it is kept.
    if (pWidget->property("tarvoOwnLook").toBool())
        return;
    // A style sheet cascades into every child; the control gets a sheet of
    // its own with the desktop's colours, which wins over the parent's rules.
    const QPalette plain = QApplication::palette();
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
    pWidget->setStyleSheet(sheet);
}
