// Arbitrary bytes as description markup rendered the way block, script and character pages
// render it: with the page's description font (whose samples install the program's fonts),
// the language whose speakers the page counts, and the dictionary prefix of its texts. The
// first byte chooses the page.

#include "draw/FaceFilter.h"
#include "draw/ProgramFonts.h"
#include "draw/TempFont.h"
#include "loc/LocList.h"
#include "uc/UcComplete.h"
#include "uc/UcData.h"
#include "wiki/MyWiki.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Page
{
    mywiki::Context ctx;
    std::string prefix;
};

QGuiApplication* app = nullptr;

std::vector<Page>& pages()
{
    static std::vector<Page> r;
    return r;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    uc::completeData();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_wiki_font";
    static char* argv[] = {name, nullptr};
    // Never destroyed: with the program's fonts installed, that would run from the exit
    // handlers after parts of Qt have gone
    app = new QGuiApplication(argc, argv);
    // As the program does at exit: fontconfig keeps the fonts Qt added until then
    std::atexit(facefilter::release);
    tempPrefix = "fz";
    useProgramFonts();

    // Texts as in the program: English, the database translated
    static loc::Lang english;
    if (loc::parseLang(english, GLYPHARY_LANGUAGES_DIR "/English"))
        english.forceLoad();
    mywiki::translateDatabase();

    auto& all = pages();
    all.reserve(std::size(uc::scriptInfo) + std::size(uc::blocks));
    for (const auto& script : uc::scriptInfo) {
        Page& page = all.emplace_back();
        char prefix[40];
        script.printfLocKeyN(prefix, sizeof(prefix), "");
        page.prefix = prefix;
        page.ctx.font = &mywiki::DescFont::getDescFont(uc::fontOf(script.ecFont));
        if (script.langs.exponent != uc::LangSpeakers::NO_DATA)
            page.ctx.lang = &script.langs;
    }
    for (const auto& block : uc::blocks)
        all.emplace_back().ctx.font = &mywiki::DescFont::getDescFont(uc::fontOf(block.ecFont));
    for (auto& page : all)
        page.ctx.locPrefix = page.prefix;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const auto& all = pages();
    const Page& page = all[((size_t(data[0]) << 8) | data[1]) % all.size()];
    const std::u8string_view text(reinterpret_cast<const char8_t*>(data + 2), size - 2);
    QString article;
    mywiki::append(article, text, page.ctx, wiki::Mode::ARTICLE);
    if (size > 2 && !article.startsWith(QLatin1String("<p>")))
        std::abort(); // as in the font-less target
    QString inlineHtml;
    mywiki::append(inlineHtml, text, page.ctx, wiki::Mode::INLINE);
    return 0;
}
