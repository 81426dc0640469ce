#pragma once
// The start of a benchmark that draws or builds pages as the program does: an application
// object (offscreen unless a platform is set), the completed database and the program's fonts;
// with English, the shipped English language and the database's texts in it.

#include <functional>

namespace bench {

enum class Lang
{
    NONE,
    ENGLISH
};

// Sets up, calls `prepare` (may be empty), runs the registered benchmarks, then calls `finish`
// (may be empty) while the application object still lives: widgets made in `prepare` must go
// there. Returns the exit code
int runProgramBenchmarks(int argc, char** argv, Lang lang,
                         const std::function<void()>& prepare = {},
                         const std::function<void()>& finish = {});

} // namespace bench
