// Waits until the X server reports a window of a given size viewable, and prints when.
//
//   korvane_bench_wait_viewable WIDTH HEIGHT
//
// Prints "ready" once it listens (start the program to watch after that line), then
// "viewable <microseconds since the epoch> <window id>" when a top-level window (or a
// window inside one, as a window manager's frame holds it) of WIDTH x HEIGHT is mapped
// with all its ancestors, that is when its map state is IsViewable, and ends. The time is
// taken when the server's map event arrives, so the program that maps the window is not
// polled and no fixed sleep lies between the event and its time.
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace
{
long long NowMicroseconds()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}

int Ignore(Display*, XErrorEvent*) { return 0; } // a window gone before we asked about it

bool Viewable(Display* display, Window window, int width, int height)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable &&
           attributes.width == width && attributes.height == height;
}

// Listens to the window's own map events and to those of its children; true when one
// of them (or the window) is viewable at the given size already.
bool Watch(Display* display, Window window, int width, int height, Window& found)
{
    XSelectInput(display, window, StructureNotifyMask | SubstructureNotifyMask);
    if (Viewable(display, window, width, height))
    {
        found = window;
        return true;
    }
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    bool any = false;
    if (XQueryTree(display, window, &root, &parent, &children, &count) != 0)
    {
        for (unsigned int i = 0; i < count && !any; ++i)
            any = Watch(display, children[i], width, height, found);
        if (children != nullptr)
            XFree(children);
    }
    return any;
}
}

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s WIDTH HEIGHT\n", argv[0]);
        return 2;
    }
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
    {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(Ignore);
    const Window root = DefaultRootWindow(display);
    // Only the root's children are watched from the start; a window created later is
    // watched from its creation, before it can be mapped.
    XSelectInput(display, root, SubstructureNotifyMask);
    Window found = 0;
    Window root_return = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    bool already = false;
    if (XQueryTree(display, root, &root_return, &parent, &children, &count) != 0)
    {
        for (unsigned int i = 0; i < count && !already; ++i)
            already = Watch(display, children[i], width, height, found);
        if (children != nullptr)
            XFree(children);
    }
    XSync(display, False);
    std::printf("ready\n");
    std::fflush(stdout);
    while (!already)
    {
        XEvent event;
        XNextEvent(display, &event);
        const long long at = NowMicroseconds();
        if (event.type == CreateNotify)
        {
            // Its map event comes to the listeners of its parent, the root or a watched window.
            XSelectInput(display, event.xcreatewindow.window, StructureNotifyMask | SubstructureNotifyMask);
        }
        else if (event.type == MapNotify && Watch(display, event.xmap.window, width, height, found))
        {
            // The window itself, or one inside it (a window manager's frame mapped last).
            std::printf("viewable %lld 0x%lx\n", at, static_cast<unsigned long>(found));
            std::fflush(stdout);
            break;
        }
    }
    if (already)
    {
        std::printf("viewable %lld 0x%lx\n", NowMicroseconds(), static_cast<unsigned long>(found));
        std::fflush(stdout);
    }
    XCloseDisplay(display);
    return 0;
}
