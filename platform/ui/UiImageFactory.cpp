/*
 * Maps an image index to an icon through one constant table. Icon finds the row, takes the letter
 * from FallbackLetter and gives both to a new CUiIconEngine, which puts off the picture until it
 * is wanted. The letter is settled at once, so the language module must be loaded before the icons
 * are made, and icons already made keep their letter.
 */
#include "UiImageFactory.h"

#include "UiIconEngine.h"
#include "UiStrings.h"

#include <framework/QtBridge.h>
#include <ui/UiResource.h>

namespace {

using EGlyph = CUiIconEngine::EGlyph;

// A row without a name, with 0 and null, must use a glyph other than Letter, because
// FallbackLetter reads the name of each Letter row.
struct CImageMeaning {
    int nIndex;
    const char* pszTheme; // freedesktop icon name
    EGlyph glyph;
    UINT nNameID;           // its name in the language module (0: none)
    const char* pszEnglish; // the name when the module lacks it
    QRgb rgb;
};

// Find takes the first row with a matching index, so an index should appear once; the order is
// otherwise free. Colours are written as 0xAARRGGBB, with full opacity.
const CImageMeaning kMeanings[] = {
    {0, "folder", EGlyph::Folder, 0, nullptr, 0xffd9a21b},
    {8, "package-x-generic", EGlyph::Letter, IDS_UI_IMAGE_CHEST, "Chest", 0xff8a5a2b},
    {12, "dialog-warning", EGlyph::Letter, IDS_UI_IMAGE_NETALERT, "Network alerts", 0xffd0452f},
    {18, "list-remove", EGlyph::Letter, IDS_UI_IMAGE_EXCLUDE, "Exclusions", 0xff7a4fa0},
    {20, "x-office-document", EGlyph::Letter, IDS_UI_IMAGE_REPORT, "Report file", 0xff3b7f3b},
    {44, "preferences-desktop-theme", EGlyph::Letter, IDS_UI_IMAGE_SIMPLESKIN, "Simple skin",
     0xffc0398d},
    {45, "dialog-question", EGlyph::Letter, IDS_UI_IMAGE_CONFIRM, "Confirmations", 0xff2f78c4},
    {46, "preferences-desktop-locale", EGlyph::Letter, IDS_UI_IMAGE_LANGUAGE, "Language",
     0xff1f8f8f},
    {47, "audio-volume-high", EGlyph::Letter, IDS_UI_IMAGE_SOUNDS, "Sounds", 0xffe07b00},
    {48, "system-software-update", EGlyph::Letter, IDS_UI_IMAGE_UPDATE, "Update", 0xff2e9d4a},
    {53, "emblem-default", EGlyph::Check, 0, nullptr, 0xff2e9d4a},
    {54, "preferences-system", EGlyph::Letter, IDS_UI_IMAGE_GENERAL, "General", 0xff4f6d8f},
    {55, "text-x-generic", EGlyph::Letter, IDS_UI_IMAGE_LOGGING, "Logging", 0xff6b6b6b},
    {58, "network-wired", EGlyph::Letter, IDS_UI_IMAGE_CONNECTION, "Connection", 0xff2a6fb0},
    {59, "preferences-desktop", EGlyph::Letter, IDS_UI_IMAGE_ENHANCED, "Enhanced interface",
     0xff5a4fc0},
    {63, "mail-send", EGlyph::Letter, IDS_UI_IMAGE_SMTP, "SMTP server", 0xffb03a2e},
    {93, "system-users", EGlyph::Letter, IDS_UI_IMAGE_RECIPIENTS, "Recipients", 0xff3d6fa8},
};

const CImageMeaning* Find(int nIndex) {
    for (const CImageMeaning& m : kMeanings)
        if (m.nIndex == nIndex)
            return &m;
    return nullptr;
}

} // namespace

QChar CUiImageFactory::FallbackLetter(int nIndex) {
    const CImageMeaning* pMeaning = Find(nIndex);
    if (pMeaning == nullptr || pMeaning->glyph != EGlyph::Letter)
        return QChar();
    // Index 48 with the English name "Update" gives U. Leading quotes or other signs are skipped,
    // and a name without a letter or digit gives a question mark.
    const QString name = AfxToQString(CUiStrings::Load(pMeaning->nNameID, pMeaning->pszEnglish));
    for (const QChar c : name)
        if (c.isLetterOrNumber())
            return c.toUpper();
    return QChar(QLatin1Char('?'));
}

// The returned QIcon owns the engine created here. An index without a row still gets a picture, a
// grey square with a pale dot, so callers need no null check.
QIcon CUiImageFactory::Icon(int nIndex) {
    const CImageMeaning* pMeaning = Find(nIndex);
    if (pMeaning == nullptr)
        return QIcon(
            new CUiIconEngine(QString(), EGlyph::Neutral, QChar(), QColor(0x9a, 0xa0, 0xa6)));
    return QIcon(new CUiIconEngine(QString::fromLatin1(pMeaning->pszTheme), pMeaning->glyph,
                                   FallbackLetter(nIndex), QColor::fromRgba(pMeaning->rgb)));
}

// Tells table rows from the neutral filler: index 1 gives false although Icon(1) returns an icon.
bool CUiImageFactory::IsUsedIndex(int nIndex) {
    return Find(nIndex) != nullptr;
}
