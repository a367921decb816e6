#include "ui/queued_input.h"

#include <gdk/gdk.h>

#include <new>
#include <vector>

namespace {

// Presses, motion and scrolling; their releases stay, so that no widget is
// left waiting for one, and so do crossing, focus and every other event.
bool IsInputToDrop(const GdkEvent& event) {
    switch (event.type) {
        case GDK_MOTION_NOTIFY:
        case GDK_BUTTON_PRESS:
        case GDK_2BUTTON_PRESS:
        case GDK_3BUTTON_PRESS:
        case GDK_KEY_PRESS:
        case GDK_SCROLL:
        case GDK_TOUCH_BEGIN:
        case GDK_TOUCH_UPDATE:
        case GDK_TOUCHPAD_SWIPE:
        case GDK_TOUCHPAD_PINCH:
        case GDK_PAD_BUTTON_PRESS:
        case GDK_PAD_RING:
        case GDK_PAD_STRIP:
            return true;
        default:
            return false;
    }
}

}  // namespace

// The menu bar and the accelerators take input below the toolkit's own
// events, so it is read off the display's queue before anything sees it.
void DropQueuedInput() {
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return;
    // The input the display had by now is in the queue after this.
    gdk_display_sync(display);
    std::vector<GdkEvent*> kept;
    // Put back only once the queue is empty: the queue would hand them out again.
    while (GdkEvent* event = gdk_display_get_event(display)) {
        if (IsInputToDrop(*event)) {
            gdk_event_free(event);
            continue;
        }
        try {
            kept.push_back(event);
        } catch (const std::bad_alloc&) {
            gdk_display_put_event(display, event);
            gdk_event_free(event);
            break;
        }
    }
    for (GdkEvent* event : kept) {
        gdk_display_put_event(display, event);
        gdk_event_free(event);
    }
}
