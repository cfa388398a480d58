// What the windowed tests ask of the X server that xdotool cannot do, and the picture
// comparison they share:
//   window_tool close WINDOW        asks the window to close as a window manager does when
//                                   its close button is pressed (a WM_DELETE_WINDOW
//                                   message); fails when the window does not take them
//   window_tool grab WINDOW FILE    writes what the window shows as a PNG picture
//   window_tool compare A B [TOL]   prints how many pixels of A differ from B by more than
//                                   TOL (6 by default) in a channel; fails unless none do
// WINDOW is the window's number as xdotool gives it. Run inside the tests' X server.
// The test support header comes before X11's, whose macros (Bool, None) it would not survive.
#include "platform/render/picture.h"
#include "support/golden_picture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

namespace {

struct DisplayCloser {
    void operator()(Display* d) const { XCloseDisplay(d); }
};
using DisplayHandle = std::unique_ptr<Display, DisplayCloser>;

int fail(const std::string& what) {
    std::cerr << "window_tool: " << what << "\n";
    return 1;
}

Window windowOf(const char* text) { return static_cast<Window>(std::strtoul(text, nullptr, 0)); }

int closeWindow(Display* display, Window window) {
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    Atom* offered = nullptr;
    int count = 0;
    bool takesDelete = false;
    if (XGetWMProtocols(display, window, &offered, &count) != 0) {
        for (int i = 0; i < count; ++i) takesDelete = takesDelete || offered[i] == deleteWindow;
        XFree(offered);
    }
    if (!takesDelete) return fail("the window does not take WM_DELETE_WINDOW");
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = protocols;
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(deleteWindow);
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &e);
    XSync(display, False);
    return 0;
}

// The channel of `pixel` under `mask`, as 8 bits.
std::uint8_t channel(unsigned long pixel, unsigned long mask) {
    const int shift = std::countr_zero(mask);
    const unsigned long max = mask >> shift;
    return static_cast<std::uint8_t>(((pixel & mask) >> shift) * 255 / max);
}

int grabWindow(Display* display, Window window, const char* file) {
    XWindowAttributes a;
    if (XGetWindowAttributes(display, window, &a) == 0) return fail("no such window");
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(a.width),
                              static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
    if (!image) return fail("the window's picture cannot be read");
    arl::Picture picture(a.width, a.height);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            std::uint8_t* out = picture.pixel(x, a.height - 1 - y);  // rows from the bottom
            out[0] = channel(p, image->red_mask);
            out[1] = channel(p, image->green_mask);
            out[2] = channel(p, image->blue_mask);
            out[3] = 255;
        }
    XDestroyImage(image);
    std::string error;
    if (!arl::writePng(file, picture, error)) return fail(error);
    return 0;
}

int compare(const char* a, const char* b, int tolerance) {
    std::string error;
    const auto first = arl::readPng(a, error);
    if (!first) return fail(error);
    const auto second = arl::readPng(b, error);
    if (!second) return fail(error);
    if (first->width != second->width || first->height != second->height)
        return fail("the pictures' sizes differ");
    const int off = arl::testing::comparePictures(*first, *second, tolerance).pixels;
    std::cout << off << "\n";
    return off == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "compare" && (argc == 4 || argc == 5))
        return compare(argv[2], argv[3], argc == 5 ? std::atoi(argv[4]) : 6);
    const bool close = command == "close" && argc == 3;
    const bool grab = command == "grab" && argc == 4;
    if (!close && !grab) return fail("usage: close WINDOW | grab WINDOW FILE | compare A B [TOL]");
    const DisplayHandle display(XOpenDisplay(nullptr));
    if (!display) return fail("no X display");
    const Window window = windowOf(argv[2]);
    return close ? closeWindow(display.get(), window) : grabWindow(display.get(), window, argv[3]);
}
