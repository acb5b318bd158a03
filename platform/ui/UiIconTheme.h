// Where the icons of the image lists come from: the desktop's icon theme, and
// where it lacks one (or there is none, as on the offscreen platform or a
// bare system) the theme installed with the product, Adwaita (packaged by
// Debian, installed by scripts/install-deps.sh). The front end's own theme
// is kept; only what it leaves unset is filled in.
#pragma once

class CUiIconTheme {
public:
    // Adds the desktop's icon folders to Qt's search path where they are
    // missing, names the base theme "hicolor" when no theme is named, and
    // makes Adwaita the fallback when no other fallback is named.
    static void Prepare();
    // The theme installed with the product.
    static const char* PackagedTheme() { return "Adwaita"; }
};
