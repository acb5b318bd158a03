#include <toolkit/XTMenu.h>

#include <framework/Wnd.h>

IMPLEMENT_DYNAMIC(CXTMenu, CMenu)

CXTMenu::CXTMenu() = default;

CXTMenu::~CXTMenu() = default;

CXTMenu* CXTMenu::GetSubMenu(int nPos) const {
    CMenu* pSub = CMenu::GetSubMenu(nPos);
    if (pSub == nullptr)
        return nullptr;
    for (const auto& p : m_xtSubMenus)
        if (p->m_hMenu == pSub->m_hMenu)
            return p.get();
    // A view of the sub-menu: the handle belongs to this menu, which destroys
    // it with itself; the view never destroys it.
    auto pView = std::make_unique<CXTMenu>();
    pView->m_hMenu = pSub->m_hMenu;
    m_xtSubMenus.push_back(std::move(pView));
    return m_xtSubMenus.back().get();
}

BOOL CXTMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect, BOOL bNotify) {
    if (!bNotify)
        nFlags |= TPM_RETURNCMD | TPM_NONOTIFY;
    return CMenu::TrackPopupMenu(nFlags, x, y, pWnd, lpRect);
}
