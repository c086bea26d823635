/*
 * Calls the pointer hidden when the alpha byte, the top byte of each pixel, is zero for every
 * pixel of XFixes' cursor image.
 */
#include "PointerImage.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

bool pointerHidden(Display* display) {
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    // If no image can be had, the pointer counts as shown.
    if (!image)
        return false;
    bool blank = true;
    for (int i = 0; i < image->width * image->height; ++i)
        blank = blank && ((image->pixels[i] >> 24) & 0xff) == 0;
    XFree(image);
    return blank;
}
