#pragma once

// Starts a program under a real X server and watches it from outside, as a user would: how
// long until its top-level window is mapped, how much memory it holds then, what the window
// shows, and whether it ends cleanly when asked to close (WM_DELETE_WINDOW).

#include <QImage>
#include <QRect>
#include <QSize>
#include <QStringList>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace xprobe {

struct Options
{
    std::vector<std::string> command; // program and arguments
    std::vector<std::string> env;     // "NAME=value" added to the environment
    std::chrono::milliseconds mapTimeout{30000};
    std::chrono::milliseconds settle{2000}; // after mapping, before memory and picture
    bool grab = true;
    bool close = true;
};

struct Result
{
    bool started = false;
    bool mapped = false;
    double mapMs = 0; // process start to MapNotify of its top-level window
    long rssKib = 0;  // resident memory after the settle time
    QImage picture;   // the window's part on the screen after the settle time
    QRect geometry;   // the window in root coordinates, after the settle time
    QSize screen;     // the root window's size
    bool exited = false;
    int exitCode = -1; // −1 when killed or still running
    std::string error;
};

// Keeps one connection open for the rest of the process: Xvfb resets itself whenever its
// last client leaves, and a probe connecting during the reset finds no display.
void holdServer();

// Needs DISPLAY; runs the whole sequence synchronously
Result run(const Options& options);

// Distinct colours of an image, counted up to a limit
int countColors(const QImage& image, int limit = 1000);

} // namespace xprobe
