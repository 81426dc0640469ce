/*
 * Table test for github::checkPageForUpdate. Each case gives a release list as JSON text, a
 * running version and a '|'-separated platform list. It expects the result code, the version and
 * version name, and the matched platform. The helpers build the JSON so the cases stay short. The
 * cases cover version comparison, asset matching, broken pages, bad version names, drafts and
 * prereleases, and the running versions that act as test hooks.
 */
#include "app/parsers.h"

#include <gtest/gtest.h>

#include <initializer_list>

using github::UpdateCode;

namespace {

// Builds one release object; extra goes in right after the name and must begin with a comma. E.g.
// release("3.3", {"a.zip"}) gives {"name": "3.3", "assets": [{"name": "a.zip"}]}.
std::string release(std::string_view name, std::initializer_list<std::string_view> assets,
                    std::string_view extra = {})
{
    std::string r =
        "{\"name\": \"" + std::string(name) + "\"" + std::string(extra) + ", \"assets\": [";
    const char* sep = "";
    for (auto a : assets) {
        r += sep + ("{\"name\": \"" + std::string(a) + "\"}");
        sep = ", ";
    }
    return r + "]}";
}

// Joins elements into a JSON array exactly as given, so a case can pass malformed elements as raw
// text.
std::string page(std::initializer_list<std::string> releases)
{
    std::string r = "[";
    const char* sep = "";
    for (const auto& rel : releases) {
        r += sep + rel;
        sep = ", ";
    }
    return r + "]";
}

// Platform alternatives separated by '|', in the form the parser takes them.
constexpr std::string_view LINUX = "linux64|linux";
constexpr Version V328{3, 2, 8, 0};

// platform defaults to linux64, the platform each case expects back unless it names another. Even
// the case that matches an asset only on "linux" expects linux64.
struct Case
{
    std::string why;
    std::string page;
    Version running;
    std::string_view platforms;
    UpdateCode code;
    Version version;
    std::string_view versionName;
    std::string_view platform = "linux64";
};

} // namespace

// Per these cases, a newer release without our asset does not win. When an older release follows,
// the code comes from the running version, but the newer release's version and name may still be
// reported, as in the "saved reply back" case.
TEST(ReleaseCheck, Outcomes)
{
    const auto r328 = release("3.2.8", {"x-3.2.8-linux64.7z"});
    const auto r33win = release("3.3", {"x-3.3-win64.7z"});
    const Case cases[] = {
        {"same version with our asset", page({r328}), V328, LINUX, UpdateCode::OK, V328, "3.2.8"},
        {"newer with our asset", page({r328}), {3, 2, 7}, LINUX, UpdateCode::LATER, V328, "3.2.8"},
        {"running newer than all",
         page({r328}),
         {3, 2, 9},
         LINUX,
         UpdateCode::EARLIER,
         V328,
         "3.2.8"},
        {"newer only for another platform, then ours", page({r33win, r328}), V328, LINUX,
         UpdateCode::OK, V328, "3.2.8"},
        {"newer only for another platform, then older: saved reply back",
         page({r33win, release("3.2.7", {"x-linux64.7z"})}),
         V328,
         LINUX,
         UpdateCode::OK,
         {3, 3},
         "3.3"},
        {"only newer, none for us",
         page({release("3.4", {"a-win64.zip"}), "{\"name\": \"3.3\"}"}),
         V328,
         LINUX,
         UpdateCode::ABANDON,
         {3, 3},
         "3.3"},
        {"only the last extension is cut",
         page({release("3.3", {"x-linux64.tar.gz"})}),
         V328,
         LINUX,
         UpdateCode::ABANDON,
         {3, 3},
         "3.3"},
        {"ASCII case folded",
         page({release("3.3", {"X-LINUX64.zip"})}),
         V328,
         LINUX,
         UpdateCode::LATER,
         {3, 3},
         "3.3"},
        {"assets of the wrong shape skipped",
         page({"{\"name\": \"3.3\", \"assets\": [5, {\"name\": 7}, {\"name\": \"g-linux.deb\"}]}"}),
         V328,
         LINUX,
         UpdateCode::LATER,
         {3, 3},
         "3.3"},
        {"bars and blanks around platforms",
         page({r33win}),
         V328,
         "| linux64 ||",
         UpdateCode::ABANDON,
         {3, 3},
         "3.3"},
        {"no platforms: nothing matches",
         page({release("3.3", {"x-linux64.zip"})}),
         V328,
         "",
         UpdateCode::ABANDON,
         {3, 3},
         "3.3",
         ""},
        {"same version without assets array, alone", page({"{\"name\": \"3.2.8\"}"}), V328, LINUX,
         UpdateCode::ABANDON, V328, "3.2.8"},
        {"same version without assets array, then older",
         page({"{\"name\": \"3.2.8\"}", release("3.2.7", {})}), V328, LINUX, UpdateCode::OK, V328,
         "3.2.8"},

        {"empty object", "{}", V328, LINUX, UpdateCode::PARSE, {}, ""},
        {"empty array", "[]", V328, LINUX, UpdateCode::PARSE, {}, ""},
        {"not JSON", "<html>rate limited</html>", V328, LINUX, UpdateCode::PARSE, {}, ""},
        {"truncated", "[{\"name\": \"3.3\"", V328, LINUX, UpdateCode::PARSE, {}, ""},
        {"deep nesting", std::string(1'000'000, '['), V328, LINUX, UpdateCode::PARSE, {}, ""},
        {"byte-order mark skipped", "\xEF\xBB\xBF" + page({r328}), V328, LINUX, UpdateCode::OK,
         V328, "3.2.8"},
        {"elements of the wrong shape",
         page({"1", "\"x\"", "{\"assets\": []}", "{\"name\": 5}"}),
         V328,
         LINUX,
         UpdateCode::PARSE,
         {},
         ""},

        {"no digits",
         page({release("Beta", {"x-linux64.zip"})}),
         V328,
         LINUX,
         UpdateCode::BAD_VER,
         {},
         "Beta"},
        {"major, minor and patch zero",
         page({release("0.0.0.5", {})}),
         V328,
         LINUX,
         UpdateCode::BAD_VER,
         {0, 0, 0, 5},
         "0.0.0.5"},
        {"bad name overwritten later",
         page({release("Beta", {}), release("3.3", {"x-linux.zip"})}),
         V328,
         LINUX,
         UpdateCode::LATER,
         {3, 3},
         "3.3"},

        {"draft skipped", page({release("3.3", {"x-linux64.zip"}, ", \"draft\": true"), r328}),
         V328, LINUX, UpdateCode::OK, V328, "3.2.8"},
        {"prerelease alone",
         page({release("3.3", {"x-linux64.zip"}, ", \"prerelease\": true")}),
         V328,
         LINUX,
         UpdateCode::PARSE,
         {},
         ""},
        {"draft stops nothing, the older release decides",
         page({release("3.3", {"x-linux64.zip"}, ", \"draft\": true"), release("3.2.7", {})}),
         V328,
         LINUX,
         UpdateCode::EARLIER,
         {3, 2, 7},
         "3.2.7"},
        {"only the JSON value true marks a draft",
         page({release("3.3", {"x-linux64.zip"}, ", \"draft\": \"true\"")}),
         V328,
         LINUX,
         UpdateCode::LATER,
         {3, 3},
         "3.3"},

        {"hook 0.0.1: page is not JSON", page({r328}), {0, 0, 1}, LINUX, UpdateCode::PARSE, {}, ""},
        {"hook 0.0.2: names hold no version",
         page({r328}),
         {0, 0, 2},
         LINUX,
         UpdateCode::BAD_VER,
         {},
         "alpha<br>bravo"},
    };
    // Every field of the result is compared, so each case must give a version and name even when
    // only the code matters.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        auto r = github::checkPageForUpdate(c.page, c.running, c.platforms);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.version, c.version);
        EXPECT_EQ(r.versionName, c.versionName);
        EXPECT_EQ(r.platform, c.platform);
    }
}
