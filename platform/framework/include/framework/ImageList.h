// CImageList: a list of equally sized images addressed by index, shared by
// tree and list controls and the UI library.
//
// As on the target system the list is reached through a handle (HIMAGELIST)
// that names the framework's own record; a CImageList object owns the record
// it created or attached and frees it when it is destroyed. Images are icons:
// Add copies the image of an icon handle, so the caller may destroy the icon
// afterwards, and ExtractIcon hands out a new icon handle that the caller
// frees with DestroyIcon. Indexes are kept by copies (Create from another
// list) and by SetImageCount/Replace, which the UI library uses to put icons
// at fixed indexes.
//
// Differences on purpose: there are no bitmaps and no masks; an image is a
// scalable icon that the controls draw at the list's size, so ILC_* colour
// and mask flags are kept but change nothing. A handle that names no live
// list is refused (FALSE, -1 or null) instead of being used.
#pragma once

#include <framework/Object.h>

class QIcon;

class CImageList : public CObject {
    DECLARE_DYNAMIC(CImageList)
public:
    CImageList() = default;
    ~CImageList() override;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    // A new empty list of cx by cy images, room reserved for nInitial images
    // and grown by nGrow. FALSE when this object already holds a list or a
    // size is not positive.
    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    // A new list with the size, flags and every image of pImageList, at the
    // same indexes. FALSE when this object already holds a list or pImageList
    // holds none.
    BOOL Create(CImageList* pImageList);
    // Frees the list this object holds; FALSE when it holds none.
    BOOL DeleteImageList();

    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    operator HIMAGELIST() const { return m_hImageList; }
    // Takes ownership of a list made elsewhere (FALSE for a dead handle, or
    // when this object already holds one); Detach gives it up again.
    BOOL Attach(HIMAGELIST hImageList);
    HIMAGELIST Detach();
    // The object that holds the list, or null (also for a dead handle).
    static CImageList* FromHandle(HIMAGELIST hImageList);
    // True when the handle names a live list.
    static BOOL IsValidHandle(HIMAGELIST hImageList);

    int GetImageCount() const;
    // Grows the list with empty images or cuts it to nNewCount images.
    BOOL SetImageCount(UINT nNewCount);
    // The size of the list's images.
    BOOL GetIconSize(int* cx, int* cy) const;
    // Appends a copy of the icon's image; its index, or -1.
    int Add(HICON hIcon);
    int Add(const QIcon& icon);
    // Puts the icon's image at nImage (which must exist); -1 appends. Returns
    // the index, or -1.
    int Replace(int nImage, HICON hIcon);
    int Replace(int nImage, const QIcon& icon);
    // Removes image nImage (later images move down); -1 removes all.
    BOOL Remove(int nImage);
    // A new icon handle with image nImage, or null; the caller destroys it.
    HICON ExtractIcon(int nImage) const;

    // The image at nImage of a list, or a null icon (dead handle, index out of
    // range, empty image). For the controls and looks that draw the list.
    static QIcon GetIcon(HIMAGELIST hImageList, int nImage);
    static BOOL GetIconSize(HIMAGELIST hImageList, int* cx, int* cy);

private:
    HIMAGELIST m_hImageList = nullptr;
};
