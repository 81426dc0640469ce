/*
 * Builds the shared start of program benchmarks: an application that paints offscreen by default,
 * the completed database, program fonts and, optionally, English texts. It then runs the
 * registered benchmarks between the caller's prepare and finish hooks.
 */
#include "BenchProgram.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include "draw/ProgramFonts.h"
#include "loc/LocList.h"
#include "uc/UcComplete.h"
#include "uc/UcFonts.h"
#include "uc/uc.h"
#include "wiki/MyWiki.h"

int bench::runProgramBenchmarks(int argc, char** argv, Lang lang,
                                const std::function<void()>& prepare,
                                const std::function<void()>& finish)
{
    // The platform must be set before QApplication is constructed, since it is chosen then.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    uc::completeData();
    useProgramFonts();
    if (lang == Lang::ENGLISH) {
        loc::allLangs.collect(QCoreApplication::applicationDirPath().toStdString());
        loc::allLangs.loadStarting("en", 0);
        mywiki::translateDatabase();
    }
    if (prepare)
        prepare();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (finish)
        finish();
    uc::unloadFonts();
    return 0;
}
