// Start-up of the program against the smallest Qt window, both run by the same X client:
// time from process start to the MapNotify of the top-level window, and resident memory 2 s
// later; median of 9 runs each, interleaved. Goals: time ≤ 2.5 × the label's, memory ≤ 80 MiB.
// Run under an X server, with the disk cache warm (an unmeasured run goes before each run):
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bench_app

#include "xprobe/XProbe.h"

#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main()
{
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "No X display: run under xvfb-run\n");
        return 1;
    }
    QTemporaryDir home; // the program's settings go here, not to the real per-user folder
    const std::string data = home.path().toStdString();
    xprobe::Options program;
    program.command = {GLYPHARY_RUNTIME_DIR "/Glyphary"};
    program.env = {"XDG_DATA_HOME=" + data, "XDG_CONFIG_HOME=" + data + "/cfg"};
    program.grab = false;
    xprobe::Options label;
    label.command = {GLYPHARY_RUNTIME_DIR "/bench_app_minimal"};
    label.grab = false;

    constexpr int N = 9;
    std::vector<double> tProgram, tLabel, mProgram, mLabel;
    for (int i = 0; i < N; ++i) {
        for (auto* options : {&program, &label}) {
            // The disk cache warm for each run: the memory's two seconds let an idle system
            // drop pages, so the run just before, unmeasured, reads them back
            auto warm = *options;
            warm.settle = std::chrono::milliseconds(0);
            if (!xprobe::run(warm).mapped) {
                std::fprintf(stderr, "%s: no window\n", options->command[0].c_str());
                return 1;
            }
            const auto r = xprobe::run(*options);
            if (!r.mapped || !r.exited || r.exitCode != 0) {
                std::fprintf(stderr, "%s: %s (exit %d)\n", options->command[0].c_str(),
                             r.error.c_str(), r.exitCode);
                return 1;
            }
            (options == &program ? tProgram : tLabel).push_back(r.mapMs);
            (options == &program ? mProgram : mLabel).push_back(r.rssKib / 1024.0);
        }
    }
    const double tp = median(tProgram), tl = median(tLabel);
    const double mp = median(mProgram), ml = median(mLabel);
    std::printf(
        "start to window mapped: program %.0f ms, label %.0f ms, ratio %.2f (goal <= 2.5)\n", tp,
        tl, tp / tl);
    std::printf("resident memory after 2 s: program %.1f MiB, label %.1f MiB, ratio %.2f "
                "(goal <= 80 MiB)\n",
                mp, ml, mp / ml);
    return 0;
}
