// The pages of a block and of a glyph-style channel.

#include "wiki/MyPages.h"

#include <cstdio>

#include "core/u_Qstrings.h"
#include "core/u_Strings.h"
#include "loc/LocDic.h"
#include "uc/UcTables.h"

namespace {

using loc::text;

} // namespace

///// Block page ///////////////////////////////////////////////////////////////////////////////

QString mywiki::buildHtml(const uc::Block& block)
{
    QString s;
    appendStylesheet(s);

    char buf[64];
    // The headline's query goes to the block's first allocated code point, or to its start when
    // nothing is allocated. It is written with at least four uppercase hex digits, so 0x370 gives
    // "0370" and 0x1F600 gives "1F600".
    const char32_t first =
        block.firstAllocated ? block.firstAllocated->code.value() : block.startingCp;
    std::snprintf(buf, sizeof(buf), "%0*X", 4, unsigned(first));
    appendNCharsHead(s, block.loc.name, static_cast<unsigned>(block.nChars), "gcb", buf,
                     uc::efont::DEJAVU_SERIF, 0x21AA);

    s += "<p>";
    // Each bullet below starts with sp.sep(), and the joiner's separator is "<br>".
    str::QSep sp(s, "<br>");

    sp.sep();
    appendSomeBullet(s, BULLET_PREFIX, "Prop.Bullet.EngTech");
    appendCopyable(s, str::toQ(block.name));

    sp.sep();
    appendSomeBullet(s, BULLET_PREFIX, "Prop.Bullet.Range");
    // The ellipsis is UTF-8 in the source literal, which is why the buffer is read with fromUtf8.
    // For example, a block from 0x370 to 0x3FF gives "0370…03FF".
    std::snprintf(buf, sizeof(buf), "%04X…%04X", unsigned(block.startingCp),
                  unsigned(block.endingCp));
    appendCopyable(s, QString::fromUtf8(buf));

    sp.sep();
    appendSomeBullet(s, BULLET_PREFIX, "Prop.Bullet.VerAppear");
    appendVersionValue(s, uc::versionInfo[static_cast<int>(block.ecVersion)]);

    // The callback adds one bullet for each recorded resize: Extend when the new end is above the
    // old one, otherwise Shrunk. Each bullet is followed by the version and both ends in hex.
    block.resizeHistory(
        uc::BlockResizeSinkT([&](uc::EcVersion v, char32_t oldEnd, char32_t newEnd) {
            sp.sep();
            appendSomeBullet(s, BULLET_PREFIX,
                             (oldEnd < newEnd) ? "Prop.Bullet.Extend" : "Prop.Bullet.Shrunk");
            appendVersionValue(s, uc::versionInfo[static_cast<int>(v)]);
            char ends[40];
            std::snprintf(ends, sizeof(ends), " %04X → %04X", unsigned(oldEnd), unsigned(newEnd));
            s += QString::fromUtf8(ends);
        }));

    // The noncharacter bullet appears only when the block contains noncharacters; its label links
    // to the noncharacter term.
    const int nNonChars = block.nNonChars();
    if (nNonChars != 0) {
        sp.sep();
        appendSomeBullet(s, BULLET_PREFIX, "Prop.Bullet.NonChars",
                         "<a href='pt:noncharacter' class='popup'>", "</a>");
        str::append(s, static_cast<uint32_t>(nNonChars));
    }

    // Free positions are the range size minus encoded characters and noncharacters. For example, a
    // range from 0000 to 007F holds 128 positions; with 128 characters, nFree is 0 and the page
    // shows the version that filled the block.
    const int nFree =
        static_cast<int>(block.endingCp - block.startingCp + 1) - block.nChars - nNonChars;
    sp.sep();
    if (nFree == 0) {
        appendSomeBullet(s, BULLET_PREFIX, "Prop.Bullet.VerFilled");
        appendVersionValue(s, uc::versionInfo[static_cast<int>(block.ecLastVersion)]);
    } else {
        appendSomeBullet(s, BULLET_PREFIX, "Prop.Bullet.Empty");
        s += QString::number(nFree);
    }

    // Blocks of the common script (Zyyy), and blocks flagged as having their own description, show
    // their own article. Every other block shows its script's article under a Script heading.
    if (block.ecScript == uc::EcScript::Zyyy || block.flags.have(uc::Bfg::HAS_DESCRIPTION)) {
        appendWiki(s, block, block.loc.text, wiki::Mode::ARTICLE);
    } else {
        s += "<p><b>";
        str::append(s, text("Prop.Head.Script"));
        s += "</b></p>";
        appendHtml(s, uc::scriptInfo[static_cast<int>(block.ecScript)], false);
    }
    return s;
}

///// Glyph-style channel page /////////////////////////////////////////////////////////////////

QString mywiki::buildHtml(const uc::GlyphStyleChannel& channel)
{
    QString s;
    appendStylesheet(s);

    // The buffer holds "GlyphVar." + id + ".Name"; snprintf cuts an id too long to fit, and the
    // lookup then uses the cut key.
    char key[40];
    s += "<p><nobr><b>";
    std::snprintf(key, sizeof(key), "GlyphVar.%.*s.Name", int(channel.id.size()),
                  channel.id.data());
    appendNoFont(s, text(key), wiki::Mode::INLINE);
    s += "</b></nobr>";
    std::snprintf(key, sizeof(key), "GlyphVar.%.*s.Text", int(channel.id.size()),
                  channel.id.data());
    appendNoFont(s, text(key), wiki::Mode::ARTICLE);

    s += "<p><b>";
    str::append(s, text("Prop.Head.AffBlk"));
    s += "</b><p>";
    str::QSep sp(s, "<br>");
    // Lists, in table order, every block assigned to this style channel, each linked by its start
    // written with at least four uppercase hex digits.
    for (const auto& block : uc::blocks) {
        if (block.ecStyleChannel != channel.ecChannel)
            continue;
        sp.sep();
        char open[48];
        std::snprintf(open, sizeof(open), "<a class='popup' href='pk:%04X'>",
                      unsigned(block.startingCp));
        s += open;
        str::append(s, block.loc.name);
        s += "</a>";
    }
    return s;
}
