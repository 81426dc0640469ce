/*
 * Launches a program with fork and execv while an Xlib connection watches the root window, so the
 * first MapNotify that is not override-redirect marks when the program's top-level window
 * appeared. run drives the whole sequence: it subscribes to root structure events and syncs before
 * forking, waits for the map while polling the connection and reaping the child, then sleeps for
 * the settle time before reading memory, geometry and pixels. Afterwards it may send
 * WM_DELETE_WINDOW and wait for the exit, and it kills the child when that exit never came. The
 * helpers above it each take the open Display and do one step.
 */
#include "XProbe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <set>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Scans the status file for the VmRSS line; stol skips the spaces after the label and stops at the
// unit, so "VmRSS:   51234 kB" gives 51234. Gives 0 when the file or the line is missing, as once
// the process is gone.
long readRssKib(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

// Waits for the child to end, at most `timeout`; the exit code, or nothing
std::optional<int> waitChild(pid_t pid, std::chrono::milliseconds timeout)
{
    const auto end = Clock::now() + timeout;
    while (Clock::now() < end) {
        int status = 0;
        // WNOHANG returns 0 while the child still runs, so the loop checks every 20 ms instead of
        // blocking past the timeout; a child ended by a signal gives -1.
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

// The window in root coordinates; empty when it is gone
QRect windowGeometry(Display* dpy, Window w)
{
    XWindowAttributes attrs;
    if (!XGetWindowAttributes(dpy, w, &attrs) || attrs.width <= 0 || attrs.height <= 0)
        return {};
    int x = 0, y = 0;
    Window child = 0;
    // Maps the window's own origin to root coordinates; the x and y in XWindowAttributes are
    // relative to the parent, which need not be the root.
    XTranslateCoordinates(dpy, w, DefaultRootWindow(dpy), 0, 0, &x, &y, &child);
    return {x, y, attrs.width, attrs.height};
}

// Only the part on the screen: X refuses to read a window that reaches past it
QImage grabWindow(Display* dpy, Window w, const QRect& geometry, const QSize& screen)
{
    const QRect part = geometry.intersected(QRect(QPoint(0, 0), screen));
    if (part.isEmpty())
        return {};
    // Offset of the visible part inside the window: a window at (-10, 5) gives a part starting at
    // (0, 5) and so an offset of (10, 0).
    const QPoint from = part.topLeft() - geometry.topLeft();
    XImage* xi =
        XGetImage(dpy, w, from.x(), from.y(), part.width(), part.height(), AllPlanes, ZPixmap);
    if (!xi)
        return {};
    QImage image(part.width(), part.height(), QImage::Format_RGB32);
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x) {
            const unsigned long p = XGetPixel(xi, x, y);
            // The low 24 bits are taken as red, green and blue, as on a 24-bit TrueColor visual,
            // and alpha is forced opaque.
            image.setPixel(x, y, 0xFF000000u | static_cast<unsigned>(p & 0xFFFFFF));
        }
    XDestroyImage(xi);
    return image;
}

// Asks the window to close as a window manager's close button does: a WM_PROTOCOLS client message
// carrying WM_DELETE_WINDOW. With an empty event mask it goes to the client that created the
// window, and the flush sends it at once, since the caller next only waits for the child.
void sendClose(Display* dpy, Window w)
{
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy, w, False, NoEventMask, &ev);
    XFlush(dpy);
}

} // namespace

// Inserts pixels into a set and stops as soon as the set reaches limit, so a result equal to limit
// means limit or more colours.
int xprobe::countColors(const QImage& image, int limit)
{
    std::set<QRgb> colors;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            colors.insert(image.pixel(x, y));
            if (static_cast<int>(colors.size()) >= limit)
                return limit;
        }
    return static_cast<int>(colors.size());
}

void xprobe::holdServer()
{
    // The static connection is opened on the first call only and never closed, so later calls do
    // nothing.
    static Display* held = XOpenDisplay(nullptr);
    (void)held;
}

xprobe::Result xprobe::run(const Options& options)
{
    holdServer();
    Result r;
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        r.error = "no X display";
        return r;
    }
    const Window root = DefaultRootWindow(dpy);
    // Selecting root structure events and syncing before the fork means the server already reports
    // the child's first map, however fast the program shows its window.
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, False);

    const auto t0 = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // The program decides its own platform; test runners set offscreen for themselves
        unsetenv("QT_QPA_PLATFORM");
        for (const auto& e : options.env)
            putenv(strdup(e.c_str()));
        std::vector<char*> argv;
        for (const auto& a : options.command)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails; _exit skips the atexit handlers and stream buffers copied
        // from the parent, and 127 is the shell's code for a command that could not run.
        _exit(127);
    }
    if (pid < 0) {
        r.error = "fork failed";
        XCloseDisplay(dpy);
        return r;
    }
    r.started = true;

    // The first top-level window that is mapped, not an override-redirect popup
    Window top = 0;
    const auto mapEnd = t0 + options.mapTimeout;
    const int fd = ConnectionNumber(dpy);
    while (!top && Clock::now() < mapEnd) {
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (ev.type == MapNotify && ev.xmap.event == root && !ev.xmap.override_redirect) {
                top = ev.xmap.window;
                r.mapMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                break;
            }
        }
        if (!top) {
            pollfd p{fd, POLLIN, 0};
            // Waits at most 20 ms or until the server sends something, then checks whether the
            // child has already ended, so a crash is reported at once and not after the whole map
            // timeout.
            poll(&p, 1, 20);
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                r.exited = true;
                r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                r.error = "the program ended before showing a window";
                XCloseDisplay(dpy);
                return r;
            }
        }
    }
    if (!top) {
        r.error = "no window mapped in time";
        // SIGKILL followed by a bounded wait reaps the child so it does not linger as a zombie.
        kill(pid, SIGKILL);
        waitChild(pid, std::chrono::seconds(5));
        XCloseDisplay(dpy);
        return r;
    }
    r.mapped = true;

    std::this_thread::sleep_for(options.settle);
    r.rssKib = readRssKib(pid);
    r.screen = QSize(DisplayWidth(dpy, DefaultScreen(dpy)), DisplayHeight(dpy, DefaultScreen(dpy)));
    r.geometry = windowGeometry(dpy, top);
    if (options.grab)
        r.picture = grabWindow(dpy, top, r.geometry, r.screen);

    if (options.close) {
        sendClose(dpy, top);
        if (auto code = waitChild(pid, std::chrono::seconds(20))) {
            r.exited = true;
            r.exitCode = *code;
        } else {
            r.error = "the program did not end after close";
        }
    }
    // Covers both close turned off and a program that ignored the close request.
    if (!r.exited) {
        kill(pid, SIGKILL);
        waitChild(pid, std::chrono::seconds(5));
    }
    XCloseDisplay(dpy);
    return r;
}
