// Arbitrary bytes as description markup, rendered as an article and as an inline fragment,
// so that every link target of the input also goes through the href parser.

#include "core/u_Strings.h"
#include "uc/UcComplete.h"
#include "wiki/MyWiki.h"
#include "wiki/WikiLink.h"

#include <QGuiApplication>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    uc::completeData();
    // The sample templates load fonts, which needs a GUI application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_wiki";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::u8string_view text(reinterpret_cast<const char8_t*>(data), size);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    QString inlineHtml;
    mywiki::appendNoFont(inlineHtml, text, wiki::Mode::INLINE);
    QString article;
    mywiki::appendNoFont(article, text, wiki::Mode::ARTICLE);
    // An article that is not empty always opens with a paragraph.
    if (size != 0 && !article.startsWith(QLatin1String("<p>")))
        std::abort();

    // The whole input as one href, and the parser's own pieces of it.
    if (auto link = mywiki::parseLink(bytes)) {
        // Only web addresses may leave the program.
        if (link->clazz() == mywiki::LinkClass::INTERNET && !str::trim(bytes).starts_with("http"))
            std::abort();
    }
    (void)wiki::probeWeights(bytes.data(), bytes.data() + bytes.size());
    return 0;
}
