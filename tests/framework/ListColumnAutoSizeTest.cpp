// A column sized to its contents is as wide as Qt's own measure of every
// item says, for texts of several scripts and lengths, with and without check
// boxes and icons: the list lays out only the items that can be the widest.
#include "ControlsTestSupport.h"

#include <QtGui/QColor>
#include <QtGui/QIcon>
#include <QtGui/QPixmap>
#include <QtWidgets/QAbstractItemView>

#include <string>
#include <vector>

namespace {

class ListColumnAutoSize : public ControlsTest {};

struct SCase {
    const char* what;
    std::vector<std::string> texts;
};

const SCase kCases[] = {
    {"sentences of the confirmation lists",
     {"Confirm before a file is deleted", "Ask before the chest is emptied",
      "Confirm when the scan is stopped", "Ask before exiting the program while a scan runs",
      "Confirm overwriting a report file"}},
    {"accented Latin",
     {"Bestätigung vor dem Löschen", "Écraser le fichier déjà présent ?",
      "Nachfragen, bevor die Überprüfung abgebrochen wird"}},
    {"narrow letters against wide ones",
     {"iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii", "WWWWWWWWWWWWWWW", "lllllllllllllll"}},
    {"kerning pairs", {"AVAVAVAVAVAVAVAV", "To Tea Way Yo", "AVAVAVAVAVAVAVA.", "Wo Te Ya"}},
    {"near the same width", {"Confirm deleting", "Confirm deletins", "Confirm deletinq"}},
    {"empty and single", {"", "x", ""}},
    {"Greek and Cyrillic", {"Επιβεβαίωση διαγραφής", "Подтверждать удаление файла"}},
    {"scripts laid out as a whole", {"short", "שלום עולם, הנה טקסט ארוך יותר", "e\u0301te\u0301"}},
    {"tabs and soft hyphens", {"a\tb", "Lösch\u00adbestätigung", "plain"}},
};

TEST_F(ListColumnAutoSize, MatchesQtsMeasureOfEveryItem) {
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 0));
    QPixmap pixmap(16, 16);
    pixmap.fill(QColor(0x20, 0x60, 0xb0));
    images.Add(QIcon(pixmap));
    // Qt's measure: the view's own size hint, which lays out every item.
    auto* view = qobject_cast<QAbstractItemView*>(WidgetOf(List()));
    ASSERT_NE(view, nullptr);
    for (const DWORD exStyle : {DWORD{0}, DWORD{LVS_EX_CHECKBOXES}}) {
        for (const bool bImages : {false, true}) {
            List().SetExtendedStyle(exStyle);
            List().SetImageList(bImages ? &images : nullptr, LVSIL_SMALL);
            for (const SCase& c : kCases) {
                List().DeleteAllItems();
                while (List().DeleteColumn(0)) {
                }
                List().InsertColumn(0, "Heading", LVCFMT_LEFT, 20);
                int n = 0;
                for (const std::string& text : c.texts) {
                    // Every other item without an image, so both kinds meet.
                    List().InsertItem(n, text.c_str(), n % 2 == 0 ? 0 : -1);
                    ++n;
                }
                // The header keeps a section at its least width.
                ASSERT_TRUE(List().SetColumnWidth(0, std::max(view->sizeHintForColumn(0), 1)));
                const int expected = List().GetColumnWidth(0);
                ASSERT_TRUE(List().SetColumnWidth(0, 1000));
                ASSERT_TRUE(List().SetColumnWidth(0, LVSCW_AUTOSIZE));
                EXPECT_EQ(List().GetColumnWidth(0), expected)
                    << c.what << (exStyle != 0 ? ", check boxes" : "")
                    << (bImages ? ", icons" : "");
            }
        }
    }
    List().SetImageList(nullptr, LVSIL_SMALL);
}

} // namespace
