// A "locale.xml" of arbitrary bytes read into a language, which then formats numbers
// the way the program would.

#include "loc/LocFmt.h"
#include "loc/LocList.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    pugi::xml_document doc;
    if (!doc.load_buffer(data, size))
        return 0;
    loc::Lang lang;
    lang.code = u8"FUZ";
    // The folder path does not exist, so only the XML given here can affect the language.
    loc::readLocale(lang, doc.child("locale"), "/nonexistent/Languages/fuz");

    const auto& nf = lang.numfmt;
    if (nf.imprecise.empty() || nf.imprecise.front().shift != 0)
        std::abort(); // number writers take the first format unchecked
    if (lang.triggerLangs.empty())
        std::abort();
    // The ellipsis blocks must stay sorted after reading.
    if (!std::is_sorted(lang.ellipsis.blocks.begin(), lang.ellipsis.blocks.end()))
        std::abort();

    // Each imprecise number format is filled with 1 and its bigger unit.
    for (const auto& x : nf.imprecise) {
        loc::Fmt<char> f(lang, x.text);
        f(1)(x.biggerUnit);
    }
    // Numbers across the range, from 0 and small values to -1 and LLONG_MIN, fill a plural choice
    // and a two-argument swap, with the same n used for both arguments.
    for (const char* text : {"{1|one=# file|few=# files|many=# files|other=# files}", "{2}{1}"})
        for (long long n : {0LL, 1LL, 2LL, 5LL, 11LL, 21LL, 101LL, -1LL, LLONG_MIN})
            (void)loc::Fmt<char8_t>(lang, reinterpret_cast<const char8_t*>(text))(n)(n).str();
    for (const auto& ch : lang.ordChannels) {
        // Looking a channel up by its own name must return that same entry.
        if (lang.ordChannel(ch.name) != &ch)
            std::abort();
        for (long long n : {0LL, 1LL, 2LL, 3LL, 11LL, 112LL, -21LL})
            (void)ch.fmt(n);
    }
    (void)lang.renameAltCodeSv("Alt+0");
    return 0;
}
