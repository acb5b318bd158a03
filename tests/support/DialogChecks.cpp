/*
 * Inspects a live dialog through the Qt widgets behind its window handles and turns each finding
 * into text. Controls lists the children that the dialog checks walk. LayoutProblems measures each
 * of them with TextCut and then compares them in pairs, using IsFrame to excuse an enclosing box.
 * Mnemonics and DeadMnemonics both rely on MnemonicLetter, and MnemonicClashes works on the
 * collected list without needing the dialog. For a handle without a widget, LayoutProblems reports
 * a problem, while the other walks come back empty.
 */
#include "DialogChecks.h"

#include <framework/Afx.h>
#include <framework/QtBridge.h>

#include <QtGui/QFontMetrics>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionButton>

#include <climits>
#include <map>

namespace {

std::string Num(int n) {
    return std::to_string(n);
}

std::string WindowText(HWND h) {
    // The buffer starts zeroed, so a failed call yields an empty string; texts over 1023 bytes are
    // cut.
    char text[1024] = {};
    GetWindowTextA(h, text, sizeof text);
    return text;
}

// The controls of a dialog, in template order; child dialogs left out.
std::vector<HWND> Controls(HWND hDlg) {
    std::vector<HWND> out;
    QWidget* dialog = AfxGetWidget(hDlg);
    if (dialog == nullptr)
        return out;
    for (QWidget* w : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        HWND h = AfxGetHwnd(w);
        if (h != nullptr && AfxGetControlImpl(h) != nullptr)
            out.push_back(h);
    }
    return out;
}

// Needs(90, 84) gives "needs 90 px, has 84"; callers append the dimension where it is not plain
// width.
std::string Needs(int needed, int has, const char* unit = "px") {
    return "needs " + Num(needed) + " " + unit + ", has " + Num(has);
}

// Why the text of a control is not shown whole, or "".
std::string TextCut(QWidget* w) {
    const QFontMetrics fm(w->font());
    if (auto* label = qobject_cast<QLabel*>(w)) {
        // The mark is not drawn as a character of its own, so measuring it would make the text
        // seem too wide.
        const QString text = AfxStripMnemonic(label->text());
        if (text.isEmpty() || !label->pixmap().isNull())
            return "";
        const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                          -label->margin(), -label->margin());
        if (label->wordWrap()) {
            const QRect need = fm.boundingRect(QRect(0, 0, room.width(), INT_MAX),
                                               Qt::TextWordWrap | Qt::AlignLeft, text);
            // Wrapping happens between words, so a result wider than the room means that one word
            // alone does not fit: 55 px in a room of 40 gives "a word needs 55 px, has 40 of
            // width".
            if (need.width() > room.width())
                return "a word " + Needs(need.width(), room.width()) + " of width";
            // heightForWidth is the label's own answer with its margins included, while need
            // covers just the lines of text. The larger of the two has to fit.
            const int height = label->heightForWidth(w->width());
            if (std::max(height, need.height()) > w->height())
                return Needs(std::max(height, need.height()), w->height()) + " of height";
            return "";
        }
        if (fm.height() > room.height())
            return Needs(fm.height(), room.height()) + " of height";
        const int width = fm.horizontalAdvance(text);
        return width <= room.width() ? "" : Needs(width, room.width());
    }
    if (qobject_cast<QCheckBox*>(w) != nullptr || qobject_cast<QRadioButton*>(w) != nullptr) {
        // The indicator, its spacing and the text, as the style lays them out.
        const QSize hint = w->sizeHint();
        if (hint.width() > w->width())
            return Needs(hint.width(), w->width());
        if (fm.height() > w->height())
            return Needs(fm.height(), w->height()) + " of height";
        return "";
    }
    if (auto* button = qobject_cast<QPushButton*>(w)) {
        const QString text = AfxStripMnemonic(button->text());
        if (text.isEmpty())
            return "";
        QStyleOptionButton option;
        // initFrom fills in what widgets have in common, such as the rectangle and state, so the
        // text is set separately before the style is asked for the area inside the button's
        // border.
        option.initFrom(button);
        option.text = button->text();
        const QRect room =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const int width = fm.horizontalAdvance(text);
        if (width > room.width())
            return Needs(width, room.width());
        if (fm.height() > room.height())
            return Needs(fm.height(), room.height()) + " of height";
        return "";
    }
    if (auto* group = qobject_cast<QGroupBox*>(w)) {
        const QString text = AfxStripMnemonic(group->title());
        // The title sits in the frame's top line, inset from both ends.
        const int width = fm.horizontalAdvance(text);
        // A box 100 px wide leaves 84 px for its title.
        const int room = w->width() - 16;
        return text.isEmpty() || width <= room ? "" : Needs(width, room);
    }
    return "";
}

// A control that frames others: a group box or a frame of a static control.
bool IsFrame(QWidget* w) {
    if (qobject_cast<QGroupBox*>(w) != nullptr)
        return true;
    // QLabel derives from QFrame, so it is ruled out explicitly; otherwise a label with a border
    // would be allowed to cover its neighbours.
    auto* frame = qobject_cast<QFrame*>(w);
    return frame != nullptr && qobject_cast<QLabel*>(w) == nullptr &&
           (frame->frameShape() == QFrame::Box || frame->frameShape() == QFrame::Panel);
}

// The first "&" that is not "&&" marks the letter.
QString MnemonicLetter(const QString& text) {
    // Stopping one short of the end keeps text[i + 1] valid and ignores a trailing "&". In "R&&D
    // &Next" the pair is skipped as a whole and the result is "N".
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text.mid(i + 1, 1).toUpper();
    }
    return {};
}

} // namespace

std::string DescribeControl(HWND hCtl) {
    return "control " + Num(GetDlgCtrlID(hCtl)) + " (\"" + WindowText(hCtl) + "\")";
}

std::vector<std::string> LayoutProblems(HWND hDlg) {
    std::vector<std::string> problems;
    RECT client{};
    GetClientRect(hDlg, &client);
    QWidget* dialog = AfxGetWidget(hDlg);
    // A missing window is reported as a problem, because an empty list would pass for a good
    // layout.
    if (dialog == nullptr)
        return {"the dialog has no window"};
    const std::vector<HWND> controls = Controls(hDlg);
    for (HWND h : controls) {
        QWidget* w = AfxGetWidget(h);
        const QRect r = w->geometry();
        // A control without any area shows nothing, so neither its position nor its text is
        // judged.
        if (r.isEmpty())
            continue;
        // QRect::right() is left + width - 1: a control at 0 that is 100 wide has right() 99 and
        // just fits a client width of 100, hence >= here.
        if (r.left() < 0 || r.top() < 0 || r.right() >= client.right || r.bottom() >= client.bottom)
            problems.push_back(DescribeControl(h) + " lies at " + Num(r.left()) + "," +
                               Num(r.top()) + " " + Num(r.width()) + "x" + Num(r.height()) +
                               ", outside the client area " + Num(client.right) + "x" +
                               Num(client.bottom));
        // A label that shortens its text with "..." does so by design.
        const CWnd* pWnd = CWnd::FromHandle(h);
        const bool bShortens = qobject_cast<QLabel*>(w) != nullptr && pWnd != nullptr &&
                               (pWnd->GetStyle() & SS_ELLIPSISMASK) != 0;
        const std::string cut = bShortens ? std::string() : TextCut(w);
        if (!cut.empty())
            problems.push_back(DescribeControl(h) + ": text cut, " + cut);
    }
    for (std::size_t i = 0; i < controls.size(); ++i) {
        QWidget* a = AfxGetWidget(controls[i]);
        // Starting at i + 1 visits each pair once and never compares a control with itself.
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            QWidget* b = AfxGetWidget(controls[j]);
            const QRect ra = a->geometry(), rb = b->geometry();
            if (ra.isEmpty() || rb.isEmpty() || !ra.intersects(rb))
                continue;
            // Either one may be the frame, so both directions are tried. The frame must hold the
            // other completely; a control that straddles its border is still reported.
            if ((IsFrame(a) && ra.contains(rb)) || (IsFrame(b) && rb.contains(ra)))
                continue;
            problems.push_back(DescribeControl(controls[i]) + " overlaps " +
                               DescribeControl(controls[j]));
        }
    }
    return problems;
}

std::vector<SMnemonic> Mnemonics(HWND hDlg) {
    std::vector<SMnemonic> out;
    for (HWND h : Controls(hDlg)) {
        QWidget* w = AfxGetWidget(h);
        QString text;
        // Labels count only with a buddy, the widget that receives the focus; those without one
        // are left to DeadMnemonics. For other controls text stays empty and yields no letter.
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            text = button->text();
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            text = group->title();
        else if (auto* label = qobject_cast<QLabel*>(w); label != nullptr && label->buddy())
            text = label->text();
        const QString letter = MnemonicLetter(text);
        if (!letter.isEmpty())
            out.push_back({AfxFromQString(letter), GetDlgCtrlID(h), WindowText(h)});
    }
    return out;
}

std::vector<std::string> MnemonicClashes(const std::vector<SMnemonic>& mnemonics) {
    // The pointers refer into the caller's vector and are used only during this call. The map is
    // sorted, so the clashes come out in letter order.
    std::map<std::string, std::vector<const SMnemonic*>> byLetter;
    for (const SMnemonic& m : mnemonics)
        byLetter[m.letter].push_back(&m);
    std::vector<std::string> clashes;
    for (const auto& [letter, users] : byLetter) {
        if (users.size() < 2)
            continue;
        // Two users of S give: Alt+S is taken by control 1 ("&Save") and control 2 ("&Send").
        std::string line = "Alt+" + letter + " is taken by";
        for (std::size_t i = 0; i < users.size(); ++i)
            line += std::string(i == 0 ? " " : " and ") + "control " + Num(users[i]->nControl) +
                    " (\"" + users[i]->text + "\")";
        clashes.push_back(line);
    }
    return clashes;
}

std::vector<std::string> UnnamedControls(HWND hDlg) {
    std::vector<std::string> out;
    for (HWND h : Controls(hDlg)) {
        QWidget* w = AfxGetWidget(h);
        // Trimming makes a name of nothing but blanks count as missing.
        if (w->focusPolicy() != Qt::NoFocus && w->accessibleName().trimmed().isEmpty())
            out.push_back(DescribeControl(h) + " takes the focus and has no accessible name");
    }
    return out;
}

std::vector<std::string> DeadMnemonics(HWND hDlg) {
    std::vector<std::string> out;
    for (HWND h : Controls(hDlg)) {
        auto* label = qobject_cast<QLabel*>(AfxGetWidget(h));
        if (label == nullptr || label->buddy() != nullptr)
            continue;
        const CWnd* pWnd = CWnd::FromHandle(h);
        // With SS_NOPREFIX an "&" is ordinary text and promises no shortcut, so such a label is
        // not reported.
        if (pWnd == nullptr || (pWnd->GetStyle() & SS_NOPREFIX) != 0)
            continue;
        if (!MnemonicLetter(AfxToQString(WindowText(h))).isEmpty())
            out.push_back(DescribeControl(h) + ": its Alt+letter reaches nothing");
    }
    return out;
}

std::vector<std::string> ControlNames(HWND hDlg) {
    std::vector<std::string> out;
    for (HWND h : Controls(hDlg)) {
        QWidget* w = AfxGetWidget(h);
        // isVisible() is also false while the dialog itself is not shown, so the dialog must be on
        // display or the list stays empty.
        if (!w->isVisible())
            continue;
        auto* label = qobject_cast<QLabel*>(w);
        if (qobject_cast<QAbstractButton*>(w) != nullptr || (label != nullptr && label->buddy()))
            if (!WindowText(h).empty())
                out.push_back(WindowText(h));
    }
    return out;
}
