// The screenshot of the GUI harness, apart from the rest of it because the X
// headers define names (None, Status, Bool) that clash with GoogleTest's.
#include <wx/app.h>
#include <wx/image.h>

#include "tests/harness/gui_harness.h"

// clang-format off
#include <gdk/gdkx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// clang-format on

namespace gui {

// Read from the X server on the toolkit's own connection, so everything the
// program drew before the call is in it; in device pixels, as the screen holds
// them (twice the logical size under GDK_SCALE=2).
wxImage ScreenArea(const wxRect& wanted) {
    GdkDisplay* gdk = gdk_display_get_default();
    if (!gdk || !GDK_IS_X11_DISPLAY(gdk)) return wxImage();
    Display* display = gdk_x11_display_get_xdisplay(gdk);
    XSync(display, False);
    const int screen = DefaultScreen(display);
    wxRect area(0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen));
    if (!wanted.IsEmpty()) area.Intersect(wanted);
    if (area.IsEmpty()) return wxImage();
    XImage* pixels = XGetImage(display, RootWindow(display, screen), area.x, area.y, area.width,
                               area.height, AllPlanes, ZPixmap);
    if (!pixels) return wxImage();
    // The shift that brings a channel's mask down to its top 8 bits.
    const auto shift = [](unsigned long mask) {
        int bits = 0;
        while (mask > 0xff) {
            mask >>= 1;
            ++bits;
        }
        return bits;
    };
    const int redShift = shift(pixels->red_mask);
    const int greenShift = shift(pixels->green_mask);
    const int blueShift = shift(pixels->blue_mask);
    wxImage image(area.width, area.height, false);
    unsigned char* out = image.GetData();
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x, out += 3) {
            const unsigned long pixel = XGetPixel(pixels, x, y);
            out[0] = (pixel & pixels->red_mask) >> redShift;
            out[1] = (pixel & pixels->green_mask) >> greenShift;
            out[2] = (pixel & pixels->blue_mask) >> blueShift;
        }
    }
    XDestroyImage(pixels);
    return image;
}

wxImage ScreenShot() { return ScreenArea(wxRect()); }

void InputSettled() {
    GdkDisplay* gdk = gdk_display_get_default();
    if (gdk && GDK_IS_X11_DISPLAY(gdk)) XSync(gdk_x11_display_get_xdisplay(gdk), False);
    // The events are queued now; a round of events handles them, the next
    // what their handlers posted.
    wxTheApp->Yield(true);
    wxTheApp->Yield(true);
}

}  // namespace gui
