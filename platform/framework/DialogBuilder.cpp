/*
 * Turns a dialog template into a Qt widget with its controls and window records. Build makes the
 * dialog first, because its font gives the base units that scale every later position. It then
 * creates the controls in template order, links labels, names and tab order in a second pass, and
 * finally sends WM_INITDIALOG. That handler can run any dialog code, so records are looked up
 * again by handle afterwards. A failed build returns false and leaves no usable window.
 */
#include "DialogBuilder.h"

#include "ControlRegistry.h"
#include "DialogWidget.h"
#include "WndCore.h"
#include "WndTable.h"

#include <framework/QtBridge.h>

#include <QtCore/QHash>
#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QResizeEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

#include <strings.h>

namespace {

// An empty name counts as a shell font, so a template without a font gets the desktop's own.
bool IsShellFont(const std::string& name) {
    static const char* const kNames[] = {"MS Shell Dlg", "MS Shell Dlg 2", "MS Sans Serif",
                                         "Tahoma",       "Segoe UI",       "System"};
    for (const char* n : kNames) {
        if (strcasecmp(name.c_str(), n) == 0)
            return true;
    }
    return name.empty();
}

// Qt holds the resize event of a hidden widget back until it is shown, and a
// scroll area (a list, a tree) lays out its viewport and header only then. On
// the target system a control has its client area as soon as it is made, and
// OnInitDialog sizes columns from it, so the event goes now, as showing the
// widget would send it.
void SendPendingResize(QWidget* w) {
    if (!w->testAttribute(Qt::WA_PendingResizeEvent))
        return;
    // Cleared before sending, so that Qt does not deliver the same event again when the widget is
    // shown.
    w->setAttribute(Qt::WA_PendingResizeEvent, false);
    QResizeEvent e(w->size(), QSize(-1, -1));
    QCoreApplication::sendEvent(w, &e);
}

// Rounds to the nearest whole number, halves away from zero: 5 * 7 / 4 gives 9 and -5 * 7 / 4
// gives -9. The divisor must be positive.
int MulDiv(int a, int b, int c) {
    long long v = static_cast<long long>(a) * b;
    return static_cast<int>(v >= 0 ? (v + c / 2) / c : (v - c / 2) / c);
}

// Only the text kinds of a Static count. Icons, frames and the like must not lend their text as a
// name or shortcut to the next control.
bool IsLabel(const CWndRecord* r) {
    if (strcasecmp(r->className.c_str(), "Static") != 0)
        return false;
    UINT kind = r->style & SS_TYPEMASK;
    return kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT || kind == SS_LEFTNOWORDWRAP;
}

} // namespace

QFont CDialogBuilder::TemplateFont(const res::DialogTemplate& t) {
    QFont font = QApplication::font();
    // pointSize() is -1 for a font set in pixels, hence the fallback to 9.
    int desktopPoints = font.pointSize() > 0 ? font.pointSize() : 9;
    int points = t.fontPointSize > 0 ? t.fontPointSize : 8;
    // The target system's 8-point dialog font stands for the desktop's own
    // dialog font; other sizes scale from it.
    if (IsShellFont(t.fontName)) {
        // With a 10-point desktop font, a 9-point template gives 10 * 9 / 8 = 11.25, which is why
        // the fractional setter is used.
        font.setPointSizeF(desktopPoints * points / 8.0);
    } else {
        font.setFamily(AfxToQString(t.fontName));
        font.setPointSize(points);
    }
    return font;
}

void CDialogBuilder::BaseUnits(const QFont& font, int& baseX, int& baseY) {
    // Measured once per font and screen resolution: every page of a dialog,
    // and every dialog, is laid out in the same few fonts, and measuring
    // means shaping a text. The application object's fonts go with it.
    struct SUnits {
        int x;
        int y;
    };
    static QHash<QString, SUnits> cache;
    // The font asked for last: the pages of a dialog come one after another
    // in the same font, and comparing fonts costs less than naming one.
    // Held on the heap and let go with the application object: a font must
    // not outlive the font database.
    static QFont* lastFont = nullptr;
    static qreal lastDpi = -1;
    static SUnits lastUnits{0, 0};
    static QCoreApplication* cacheOwner = nullptr;
    QCoreApplication* app = QCoreApplication::instance();
    // A new application object makes the old measurements and the held font invalid, so both are
    // dropped before anything is looked up.
    if (app != cacheOwner) {
        cache.clear();
        delete lastFont;
        lastFont = nullptr;
        cacheOwner = app;
        if (app != nullptr)
            QObject::connect(app, &QObject::destroyed, [] {
                cache.clear();
                delete lastFont;
                lastFont = nullptr;
                cacheOwner = nullptr;
            });
    }
    auto Remember = [](const QFont& f, qreal d, SUnits u) {
        if (lastFont == nullptr)
            lastFont = new QFont(f);
        else
            *lastFont = f;
        lastDpi = d;
        lastUnits = u;
    };
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen != nullptr ? screen->logicalDotsPerInchY() : 0.0;
    if (lastFont != nullptr && dpi == lastDpi && font == *lastFont) {
        baseX = lastUnits.x;
        baseY = lastUnits.y;
        return;
    }
    // The resolution is part of the key because the same point size covers a different number of
    // pixels on another screen setting.
    const QString key = font.key() + QLatin1Char('/') + QString::number(dpi);
    if (auto it = cache.constFind(key); it != cache.constEnd()) {
        baseX = it->x;
        baseY = it->y;
        Remember(font, dpi, *it);
        return;
    }
    QFontMetrics fm(font);
    // Averages the 52 letters with rounding: a width of 390 gives 390 / 26 = 15, then (15 + 1) / 2
    // = 8. The lower bound of 1 keeps a font without usable metrics from shrinking every control
    // to nothing.
    int width = fm.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    baseX = std::max(1, (width / 26 + 1) / 2);
    baseY = std::max(1, fm.height());
    // Without an application object nothing is stored, since no destroyed signal would come to
    // release it.
    if (app != nullptr) {
        cache.insert(key, SUnits{baseX, baseY});
        Remember(font, dpi, SUnits{baseX, baseY});
    }
}

// The record and the dialog keep the address of the template, so it must outlive them. On success
// the dialog owns a window that has already been through OnInitDialog.
bool CDialogBuilder::Build(CDialog* pDlg, const res::DialogTemplate& t, CWnd* pParent,
                           bool bModal) {
    CWndRecord* parentRec = pParent ? CWndTable::Lookup(pParent->m_hWnd) : nullptr;
    // A modal dialog is never a child, whatever its style says. A child style without a known
    // parent window also falls back to a top-level dialog.
    bool child = !bModal && (t.style & (WS_CHILD | DS_CONTROL)) != 0 && parentRec != nullptr;
    auto* widget = new CDialogWidget(child ? parentRec->widget.data() : nullptr, child);
    QFont font = TemplateFont(t);
    widget->setFont(font);
    if (!child) {
        // CustomizeWindowHint turns off Qt's default title bar buttons, so those the template asks
        // for are added one by one. Maximizing also needs a sizing frame, because the size is
        // fixed without one.
        Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint;
        if (t.style & WS_SYSMENU)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (t.style & WS_MINIMIZEBOX)
            flags |= Qt::WindowMinimizeButtonHint;
        if ((t.style & WS_MAXIMIZEBOX) && (t.style & WS_THICKFRAME))
            flags |= Qt::WindowMaximizeButtonHint;
        widget->setWindowFlags(flags);
    }
    CWndRecord* r =
        CWndCore::MakeRecord(widget, child ? parentRec->hWnd : nullptr, "#32770", t.style, 0, {});
    widget->m_hWnd = r->hWnd;
    r->isDialog = true;
    r->exStyle = t.exStyle;
    // Record and object must point at each other before WM_INITDIALOG is dispatched, since
    // OnInitDialog works through both.
    r->pWnd = pDlg;
    r->createdByObject = true;
    r->moduleState = pDlg->m_pModuleState;
    r->font = font;
    BaseUnits(font, r->baseX, r->baseY);
    r->pTemplate = &t;
    pDlg->m_hWnd = r->hWnd;
    pDlg->m_pTemplate = &t;
    if (!child && pParent != nullptr) {
        // The owner is the top-level window, so a dialog opened from a nested page belongs to the
        // outer dialog and not to the page.
        if (CWnd* top = pParent->GetTopLevelParent())
            r->hOwner = top->m_hWnd;
    }
    // Four horizontal units make one baseX and eight vertical ones make one baseY. With baseX 7, x
    // = 50 gives 350 / 4 = 87.5, rounded to 88.
    auto px = [&](int x) { return MulDiv(x, r->baseX, 4); };
    auto py = [&](int y) { return MulDiv(y, r->baseY, 8); };

    r->text = t.caption;
    if (!child)
        widget->setWindowTitle(AfxToQString(t.caption));
    // Qt's resize leaves out the frame, so cx and cy describe the client area. Only a child takes
    // the template position; a top-level dialog is centred further down.
    widget->resize(px(t.cx), py(t.cy));
    if (child)
        widget->move(px(t.x), py(t.y));
    if (!child && !(t.style & WS_THICKFRAME))
        widget->setFixedSize(widget->size());
    if (t.style & WS_DISABLED)
        widget->setEnabled(false);

    // Controls, in template order.
    std::vector<CWndRecord*> controls;
    for (const res::DialogItem& item : t.items) {
        const CControlRegistry::Entry* cls = CControlRegistry::Find(item.windowClass);
        // One unknown class gives up the whole dialog. The error is set after Destroy, so that the
        // cleanup cannot overwrite it.
        if (cls == nullptr || !cls->factory) {
            CWndCore::Destroy(r->hWnd);
            pDlg->m_hWnd = nullptr;
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return false;
        }
        // The record comes before the widget because the factory is handed the control's handle.
        CWndRecord* c = CWndCore::MakeRecord(nullptr, r->hWnd, item.windowClass, item.style,
                                             item.id, cls->objectFactory);
        c->exStyle = item.exStyle;
        c->moduleState = pDlg->m_pModuleState;
        CControlCreateInfo info;
        info.pItem = &item;
        info.hWnd = c->hWnd;
        info.hParent = r->hWnd;
        info.pParentWidget = widget;
        std::unique_ptr<CControlImpl> impl = cls->factory(info);
        if (!impl || impl->m_pWidget == nullptr) {
            // The failed control has no widget bound yet, so its record and its place at the end
            // of the children are removed by hand before the dialog is destroyed.
            CWndTable::Remove(c->hWnd);
            r->children.pop_back();
            CWndCore::Destroy(r->hWnd);
            pDlg->m_hWnd = nullptr;
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return false;
        }
        // Fetched now because impl is moved into the record two steps later.
        QWidget* cw = impl->m_pWidget;
        CWndCore::BindWidget(c, cw);
        c->impl = std::move(impl);
        cw->setFont(font);
        cw->setGeometry(px(item.x), py(item.y), px(item.cx), py(item.cy));
        SendPendingResize(cw);
        c->impl->SetText(item.text);
        // The second pass reads the text from the record, so it is stored here whatever the
        // control's SetText did with it.
        c->text = item.text;
        // A widget that refuses focus stays that way. The others can be reached by Tab with
        // WS_TABSTOP, and by click alone without it.
        if (cw->focusPolicy() != Qt::NoFocus)
            cw->setFocusPolicy((item.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
        if (item.style & WS_DISABLED)
            cw->setEnabled(false);
        cw->setVisible((item.style & WS_VISIBLE) != 0);
        c->impl->OnStyleChanged(item.style, item.style);
        controls.push_back(c);
    }

    // Mnemonics, accessible names and the tab order follow template order.
    QWidget* previousFocusable = nullptr;
    // A separate pass, because a label refers to a control that comes after it and did not exist
    // while the label was made.
    for (std::size_t i = 0; i < controls.size(); ++i) {
        CWndRecord* c = controls[i];
        QWidget* cw = c->widget;
        QString own = AfxStripMnemonic(AfxToQString(c->text));
        // A label such as "&Name:" gives its shortcut to the next control that can take focus. The
        // text is set again after the buddy, because the first SetText stripped the ampersand from
        // a label that had none.
        if (IsLabel(c) && !(c->style & SS_NOPREFIX) && c->text.find('&') != std::string::npos) {
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                QWidget* next = controls[j]->widget;
                if (next->focusPolicy() != Qt::NoFocus) {
                    auto* label = qobject_cast<QLabel*>(cw);
                    if (label != nullptr) {
                        label->setBuddy(next);
                        label->setText(AfxToQString(c->text));
                    }
                    break;
                }
            }
        }
        QString name = own;
        // A control without text, such as an empty edit, takes the text of a label directly before
        // it: "&Name:" becomes the accessible name "Name:".
        if (name.isEmpty() && i > 0 && IsLabel(controls[i - 1]))
            name = AfxStripMnemonic(AfxToQString(controls[i - 1]->text));
        if (!name.isEmpty())
            cw->setAccessibleName(name);
        if (cw->focusPolicy() != Qt::NoFocus) {
            if (previousFocusable != nullptr)
                QWidget::setTabOrder(previousFocusable, cw);
            previousFocusable = cw;
        }
    }

    // The target system sends WM_SIZE while it creates the window.
    CWndCore::NotifySizeIfChanged(r);
    // Centred before WM_INITDIALOG, so a position chosen in OnInitDialog is not overridden.
    if (!child) {
        CWnd* owner = CWnd::FromHandle(r->hOwner);
        pDlg->CenterWindow(owner);
    }
    // Handles are collected because OnInitDialog may destroy controls, which would leave the
    // record pointers dangling.
    std::vector<HWND> handles;
    for (CWndRecord* c : controls)
        handles.push_back(c->hWnd);
    HWND h = r->hWnd;
    LRESULT setFocus = CWndCore::Dispatch(r, WM_INITDIALOG, 0, 0);
    // The old pointer must not be used after the dispatch. A missing record means the handler
    // destroyed the dialog, and the build counts as failed.
    r = CWndTable::Lookup(h);
    if (r == nullptr)
        return false;
    if (setFocus) {
        for (HWND hc : handles) {
            CWndRecord* c = CWndTable::Lookup(hc);
            if (c == nullptr)
                continue;
            // isHidden() is tested and not isVisible(), because the dialog itself is not shown yet
            // and isVisible() would be false for each control.
            if ((c->style & WS_TABSTOP) && !c->widget->isHidden() && c->widget->isEnabled()) {
                QWidget* f = c->impl ? c->impl->FocusWidget() : c->widget.data();
                f->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    }
    // Only a child with WS_VISIBLE is shown here. DoModal shows a modal dialog itself, after it
    // has set the modality and the transient parent.
    if (child && (t.style & WS_VISIBLE))
        widget->show();
    return true;
}
