/*
 * Checks Cmdline::parse against a table of argument lists: which lead-ins and separators make a
 * switch, how blanks, case, repeated and empty values behave, and that the first argument, the
 * program itself, is never read as a switch.
 */
#include "app/Cmdline.h"

#include <gtest/gtest.h>

TEST(Cmdline, Switches)
{
    // Expected paths per case; an empty string means the switch counts as absent.
    struct Case
    {
        QStringList args;
        const char* fonts;
        const char* http;
        const char* why;
    };
    const Case cases[]{
        {{"/qafonts=a.txt"}, "a.txt", "", "equals sign"},
        {{"/qafonts:a.txt"}, "a.txt", "", "colon"},
        {{"--qafonts=a.txt"}, "a.txt", "", "Linux form"},
        {{"--qahttp:h.txt"}, "", "h.txt", "Linux form, colon"},
        {{"/qafonts"}, "", "", "key alone: empty value, absent"},
        {{"--qafonts"}, "", "", "key alone, Linux form"},
        {{"/qafonts="}, "", "", "empty value"},
        {{"/ qafonts  =  x y.txt  "}, "x y.txt", "", "blanks around key and value"},
        {{"/QAFONTS=a.txt"}, "", "", "keys are case-sensitive"},
        {{"qafonts=a.txt", "file.txt", "/", "-qafonts=a"}, "", "", "no switch lead-in"},
        {{"/other=1", "/=2", "--=3"}, "", "", "unknown and empty keys"},
        {{"/qafonts=C:\\d\\a=b.txt"}, "C:\\d\\a=b.txt", "", "first separator splits"},
        {{"/qafonts:a=b"}, "a=b", "", "colon before equals"},
        {{"/qafonts=a", "/qafonts=b"}, "b", "", "last one wins"},
        {{"/qafonts=a", "/qafonts="}, "", "", "a later empty value makes it absent"},
        {{"/qahttp=h", "/qafonts=f"}, "f", "h", "both"},
    };
    for (const auto& c : cases) {
        QStringList args = c.args;
        // parse skips the first argument, so each list gets a program name in front.
        args.prepend("glyphary");
        auto r = Cmdline::parse(args);
        // Compared as std::filesystem::path, so an expected "" checks for an empty path.
        EXPECT_EQ(r.qaFonts, std::filesystem::path(c.fonts)) << c.why;
        EXPECT_EQ(r.qaHttp, std::filesystem::path(c.http)) << c.why;
    }
}

TEST(Cmdline, ProgramItselfIsNoSwitch)
{
    // A lone argument is taken as the program name, so even a valid switch there is ignored.
    auto r = Cmdline::parse(QStringList{"/qafonts=x"});
    EXPECT_TRUE(r.qaFonts.empty());
}
