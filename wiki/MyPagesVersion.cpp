// Pages of Unicode versions and of scripts, and the version values other pages write.

#include "wiki/MyPages.h"

#include <cstdio>

#include "core/u_Strings.h"
#include "loc/LocDic.h"
#include "loc/LocList.h"

namespace {

using loc::text;

// The month and year of a date: "Common.Mon.%d" filled with the year.
void appendMonth(QString& s, const uc::CoarseDate& date)
{
    // The key carries the month number, e.g. month 3 gives "Common.Mon.3", and its text receives
    // the year as an argument.
    char key[32];
    std::snprintf(key, sizeof(key), "Common.Mon.%d", int(date.month));
    str::append(s, loc::dic.get(key).arg(unsigned(date.year)));
}

// Bits of version.flags: one asks for the version's own article, the other for a two-column list
// of new blocks.
constexpr uint8_t VF_OWN_TEXT = 1;
constexpr uint8_t VF_TWO_COLUMNS = 2;

bool hasDate(const uc::CoarseDate& d)
{
    // A year of 0 marks a date that is absent.
    return d.year != 0;
}

// The emoji name is added through "Prop.Head.EqEm" only when it is not empty and not already part
// of the name, so that it is not repeated.
void appendVersionName(str::QSep& sp, std::u8string_view name, const uc::CoarseDate& date,
                       std::u8string_view emojiName)
{
    sp.sep();
    QString& s = *sp.target;
    s += "<b>";
    str::append(s, name);
    s += "</b> (";
    if (!emojiName.empty() && name.find(emojiName) == std::u8string_view::npos)
        str::append(s, loc::dic.get("Prop.Head.EqEm").arg(emojiName));
    appendMonth(s, date);
    s += ")";
}

// Two counts that appendCount writes either as one number or as a sum through a pattern.
struct Counter
{
    int first = 0, second = 0;
    int sum() const { return first + second; }
};

void appendCount(QString& s, const Counter& c)
{
    // With no second count, the first is written on its own.
    if (c.second == 0) {
        mywiki::appendCopyable(s, static_cast<unsigned>(c.first));
        return;
    }
    // Each count is formatted separately, and the pattern receives both the formatted text and the
    // raw number of each.
    std::u8string a, b;
    mywiki::appendCopyable(a, static_cast<unsigned>(c.first));
    mywiki::appendCopyable(b, static_cast<unsigned>(c.second));
    // nobr keeps the two-part count on one line.
    s += "<nobr>";
    str::append(s, loc::dic.get("Version.Bullet.Plus")
                       .arg(loc::PreformN<char8_t, int>{a, c.first},
                            loc::PreformN<char8_t, int>{b, c.second}));
    s += "</nobr>";
}

void appendLabelValue(QString& s, const char* key, const Counter& c)
{
    mywiki::appendNoFont(s, text(key), wiki::Mode::INLINE);
    str::append(s, loc::active::punctuation.keyValueColon);
    appendCount(s, c);
}

// Unlike appendValueIf, this writes its row even for zero.
void appendValue(str::QSep& sp, const char* key, const Counter& c, std::string_view scheme = {},
                 const uc::Version* version = nullptr)
{
    sp.sep();
    QString& s = *sp.target;
    appendLabelValue(s, key, c);
    // A search link is added only for a nonzero count when both a scheme and a version are given;
    // its target is "v=" followed by the version's link.
    if (c.sum() != 0 && !scheme.empty() && version) {
        std::string target = "v=";
        target += str::asSv(version->link());
        mywiki::appendQuery(s, scheme, target, uc::efont::FUNKY, 0xE00A);
    }
}

// Each level adds one indent ellipsis from the active punctuation; level 0 writes nothing.
void appendIndent(QString& s, int level)
{
    for (int i = 0; i < level; ++i)
        str::append(s, loc::active::punctuation.indentEllip);
}

void appendValueIf(str::QSep& sp, int level, const char* key, const Counter& c)
{
    // A zero row is skipped entirely, separator included.
    if (c.sum() == 0)
        return;
    sp.sep();
    appendIndent(*sp.target, level);
    appendLabelValue(*sp.target, key, c);
}

Counter pair(const int (&x)[2])
{
    // Turns a two-element count array into a Counter.
    return {x[0], x[1]};
}

void appendBlockLink(QString& s, const uc::Block& block)
{
    char buf[64];
    // The target is "pk:" followed by the block's first code point in at least four hex digits.
    std::snprintf(buf, sizeof(buf), "<a class='popup' href='pk:%04X'>", unsigned(block.startingCp));
    s += buf;
    // The name is copied because banBreaking modifies the string it is given.
    std::u8string name(block.loc.name);
    uc::banBreaking(name);
    str::append(s, name);
    s += "</a>";
}

// Passed to appendChangedBlocks: chLess selects blocks whose end moved up (grown), chGreater those
// whose end moved down (shrunk).
bool chLess(char32_t a, char32_t b)
{
    return a < b;
}

bool chGreater(char32_t a, char32_t b)
{
    return a > b;
}

void appendChangedBlocks(QString& s, const uc::Version& version, bool& started,
                         std::string_view key, bool (*relation)(char32_t, char32_t))
{
    // The first call opens a paragraph and sets started, and each later call continues it on a new
    // line; the caller owns the flag.
    if (started) {
        s += "<br>";
    } else {
        s += "<p>";
        started = true;
    }
    str::append(s, text(key));
    str::append(s, loc::active::punctuation.keyValueColon);
    str::QSep sp(s, QString::fromStdString(loc::active::punctuation.uniformComma));
    const auto self = version.stats.ecSelf;
    for (const auto& block : uc::blocks) {
        // Blocks from this version or later are skipped. Each older block reports its resize
        // history, and only a resize at this version that matches the relation is listed, with
        // blocks separated by commas.
        if (block.ecVersion >= self)
            continue;
        block.resizeHistory(
            uc::BlockResizeSinkT([&](uc::EcVersion v, char32_t oldEnd, char32_t newEnd) {
                if (v == self && relation(oldEnd, newEnd)) {
                    sp.sep();
                    appendBlockLink(s, block);
                }
            }));
    }
}

} // namespace

///// Version values ///////////////////////////////////////////////////////////////////////////

void mywiki::appendVersionValue(QString& s, const uc::Version& version)
{
    s += "<a class='popup' href='";
    // The popup target is "pv:" followed by the version's link, and it shows the localised name
    // and month.
    str::append(s, version.link(u8"pv:"));
    s += "'>";
    str::append(s, version.locName());
    s += "</a> (";
    appendMonth(s, version.date);
    s += ")";
}

void mywiki::appendEmojiValue(QString& s, const uc::Version& version, const uc::Version& previous)
{
    // Without an emoji name, the emoji value is just the plain version value.
    if (version.emojiName.empty()) {
        appendVersionValue(s, version);
        return;
    }
    s += "<a class='popup' href='";
    str::append(s, version.link(u8"pv:"));
    s += "'>";
    str::append(s, version.emojiName);
    s += "</a> (";
    // With its own emoji date, the note uses "Prop.Bullet.EmojiVA" and that date; otherwise it
    // uses "EmojiV2" and the Unicode date. The Unicode name is mentioned only when the version has
    // one.
    const bool hasEmojiDate = hasDate(version.emojiDate);
    if (!version.name.empty())
        str::append(s, loc::dic.get(hasEmojiDate ? "Prop.Bullet.EmojiVA" : "Prop.Bullet.EmojiV2")
                           .arg(version.name));
    appendMonth(s, hasEmojiDate ? version.emojiDate : version.date);
    // A version without its own name says which named version it came after.
    if (version.name.empty() && !previous.name.empty())
        str::append(s, loc::dic.get("Prop.Bullet.CameAfter").arg(previous.name));
    s += ")";
}

///// Version page /////////////////////////////////////////////////////////////////////////////

QString mywiki::buildHtml(const uc::Version& version)
{
    QString s;
    appendStylesheet(s);
    const auto& st = version.stats;

    s += "<p>";
    {
        str::QSep sp(s, "<br>");
        // A separate emoji date gives two heading lines; otherwise one line carries the emoji name
        // in parentheses.
        if (hasDate(version.emojiDate)) {
            appendVersionName(sp, version.locLongName(), version.date, {});
            appendVersionName(sp, loc::dic.get("Prop.Head.Em").arg(version.emojiName),
                              version.emojiDate, {});
        } else {
            appendVersionName(sp, version.locLongName(), version.date, version.emojiName);
        }
    }

    s += "<p>";
    const int nNew =
        st.nNewHani + st.nNewScripts + st.nNewOldScripts + st.nNewFormat + st.nNewOtherCommon;
    // A version is the first when every character counted in its total is either new or removed
    // later; e.g. total 7000, 6900 new and 100 transient. Such a version shows only totals, with
    // no new scripts or new blocks.
    const bool isFirst = (st.nRemovedLater + nNew == st.nTotal);
    {
        str::QSep sp(s, "<br>");
        if (st.nRemovedLater != 0)
            appendValue(sp, "Version.Bullet.Transient", {st.nRemovedLater});
        if (isFirst) {
            appendValue(sp, "Version.Bullet.TotalChar", {st.nTotal}, "srq", &version);
        } else {
            appendValue(sp, "Version.Bullet.NewChar", {nNew}, "srq", &version);
            appendValueIf(sp, 1, "Version.Bullet.NewCjk", {st.nNewHani});
            appendValueIf(sp, 1, "Version.Bullet.NewNew", {st.nNewScripts});
            appendValueIf(sp, 1, "Version.Bullet.NewEx", {st.nNewOldScripts});
            appendValueIf(sp, 1, "Version.Bullet.NewFmt", {st.nNewFormat});
            appendValueIf(sp, 1, "Version.Bullet.NewSym", {st.nNewOtherCommon});
            appendValue(sp, "Version.Bullet.TotalChar", {st.nTotal});
        }

        // The emoji section appears only when the version has any emoji at all.
        if (st.nEmojiTotal != 0) {
            const auto& em = st.emoji;
            const Counter right = pair(em.nRightward), colour = pair(em.nColoured),
                          gender = pair(em.nGendered), activity = pair(em.nPerson),
                          hair = pair(em.nHair), other = pair(em.nOtherZwj);
            const int nSingle = em.nNewChar + em.nOldChar;
            const int nNotZwj = em.nSingleSkin + em.nFlag + em.nTagFlag + em.nKeycap;
            const int nZwj = em.nMultiracial + em.nFamily + right.sum() + colour.sum() +
                             gender.sum() + activity.sum() + hair.sum() + other.sum();
            // Adds the single, non-ZWJ and ZWJ sequences; e.g. 25 single, 10 non-ZWJ and 0 ZWJ
            // give 35, and a zero total writes no sub-rows.
            const int nEmoji = nSingle + nNotZwj + nZwj;
            appendValue(sp, "Version.Bullet.NewEm", {nEmoji}, "sre", &version);
            if (nEmoji != 0) {
                // The label of the single-emoji row depends on hasVs16.
                appendValueIf(sp, 1,
                              em.hasVs16 ? "Version.Bullet.NewEm1" : "Version.Bullet.NewEm1a",
                              {nSingle});
                // The split into this and previous versions appears only when some older
                // characters became emoji.
                if (em.nOldChar != 0) {
                    appendValueIf(sp, 2, "Version.Bullet.NewEm1This", {em.nNewChar});
                    appendValueIf(sp, 2, "Version.Bullet.NewEm1Prev", {em.nOldChar});
                }
                if (nNotZwj != 0) {
                    appendValueIf(sp, 1, "Version.Bullet.NewEmNot", {nNotZwj});
                    appendValueIf(sp, 2, "Version.Bullet.NewNotSkin", {em.nSingleSkin});
                    appendValueIf(sp, 2, "Version.Bullet.NewNotFlag", {em.nFlag});
                    appendValueIf(sp, 2, "Version.Bullet.NewNotSubdiv", {em.nTagFlag});
                    appendValueIf(sp, 2, "Version.Bullet.NewNotKey", {em.nKeycap});
                }
                if (nZwj != 0) {
                    appendValueIf(sp, 1, "Version.Bullet.NewEmZwj", {nZwj});
                    appendValueIf(sp, 2, "Version.Bullet.NewZwjMulti", {em.nMultiracial});
                    appendValueIf(sp, 2, "Version.Bullet.NewZwjRight", right);
                    appendValueIf(sp, 2, "Version.Bullet.NewZwjFam", {em.nFamily});
                    appendValueIf(sp, 2, "Version.Bullet.NewZwjGender", gender);
                    appendValueIf(sp, 2, "Version.Bullet.NewZwjActivity", activity);
                    appendValueIf(sp, 2, "Version.Bullet.NewZwjApp", hair);
                    appendValueIf(sp, 2, "Version.Bullet.NewZwjColor", colour);
                    appendValueIf(sp, 2, "Version.Bullet.NewZwjOther", other);
                }
            }
            appendValue(sp, "Version.Bullet.TotalEm", {st.nEmojiTotal});
        }

        if (!isFirst) {
            appendValue(sp, "Version.Bullet.NewSc", {st.nNewScriptsCount});
            const auto& split = version.scriptSplit;
            // Zyyy on both sides means no disunification; otherwise the bullet shows the old and
            // the new script as popups.
            if (split.oldScript != uc::EcScript::Zyyy || split.newScript != uc::EcScript::Zyyy) {
                sp.sep();
                appendIndent(s, 1);
                appendBullet(s, "Version.Bullet.Disun", "<a href='pt:unification' class='popup'>",
                             "</a>");
                appendValOnlyPopup(s, uc::scriptInfo[static_cast<int>(split.oldScript)]);
                str::append(s, loc::active::punctuation.to);
                appendValOnlyPopup(s, uc::scriptInfo[static_cast<int>(split.newScript)]);
            }
        }
        appendValue(sp, "Version.Bullet.TotalSc", {st.nScriptsTotal});
    }

    // The article key is "Version." + link + ".Text"; a scriptSplit.kind of 1 selects the
    // VERSION_TEXT font.
    if (version.flags & VF_OWN_TEXT) {
        Context ctx;
        ctx.font = &DescFont::getDescFont(uc::fontOf(
            version.scriptSplit.kind == 1 ? uc::efont::VERSION_TEXT : uc::EcFont::NORMAL));
        std::string key = "Version.";
        key += str::asSv(version.link());
        key += ".Text";
        append(s, text(key), ctx, wiki::Mode::ARTICLE);
    }

    if (!isFirst && st.nNewBlocks != 0) {
        s += "<p><b>";
        str::append(s, text("Prop.Head.NewBlk"));
        s += "</b><p>";
        // The list uses two columns above 15 blocks or when the flag asks for it. The second
        // column starts at the rounded-up half; e.g. 17 blocks put 9 on the left and 8 on the
        // right.
        const bool twoColumns = st.nNewBlocks > 15 || (version.flags & VF_TWO_COLUMNS);
        const int secondStart = twoColumns ? (st.nNewBlocks + 1) / 2 : -1;
        if (twoColumns)
            s += "<table border=0><tr><td>";
        int i = 0;
        for (const auto& block : uc::blocks) {
            // Only blocks introduced in this version are listed, in table order.
            if (block.ecVersion != st.ecSelf)
                continue;
            // The column break takes the place of the line break.
            if (i == secondStart)
                s += "<td>&nbsp;&nbsp;&nbsp;&nbsp;<td>";
            else if (i != 0)
                s += "<br>";
            appendBlockLink(s, block);
            ++i;
        }
        if (twoColumns)
            s += "</table>";
    }

    // Grown blocks come first and shrunk ones second; the shared flag puts both lists into one
    // paragraph.
    bool started = false;
    if (st.blockGrew)
        appendChangedBlocks(s, version, started, "Prop.Ver.Ext", chLess);
    if (st.blockShrank)
        appendChangedBlocks(s, version, started, "Prop.Ver.Shr", chGreater);
    return s;
}

///// Script page //////////////////////////////////////////////////////////////////////////////

void mywiki::appendHtml(QString& s, const uc::Script& script, bool isPage)
{
    char prefix[40];
    // The localisation prefix of the script, with an empty suffix, lets templates with no language
    // reach this script's texts.
    script.printfLocKeyN(prefix, sizeof(prefix), "");
    // Listed in noAnchorLinks, so that links to the script's own page are written as plain text.
    const std::string selfLink[1] = {str::cat("ps:", script.id)};
    Context ctx;
    ctx.font = &DescFont::getDescFont(uc::fontOf(script.ecFont));
    // Speaker data goes into the context only when it exists; speaker templates without a language
    // use it.
    ctx.lang = script.langs.exponent != uc::LangSpeakers::NO_DATA ? &script.langs : nullptr;
    ctx.locPrefix = prefix;
    ctx.noAnchorLinks = selfLink;

    // A script without a type gets no bullet paragraph, only its description.
    if (script.ecType != uc::EcScriptType::NONE) {
        s += "<p>";
        str::QSep sp(s, "<br>");

        sp.sep();
        appendSomeBullet(s, BULLET_PREFIX, "Prop.Bullet.Type");
        {
            // The type text gets a context without speaker data or prefix, so speaker templates in
            // it cannot use this script's language.
            Context typeCtx;
            typeCtx.font = ctx.font;
            typeCtx.noAnchorLinks = ctx.noAnchorLinks;
            append(s, text(uc::scriptTypeInfo[static_cast<int>(script.ecType)].locKey), typeCtx,
                   wiki::Mode::INLINE);
        }
        if (script.ecDir != uc::EcWritingDir::NOMATTER) {
            sp.sep();
            appendSomeBullet(s, BULLET_PREFIX, "Prop.Bullet.Dir");
            append(s, text(uc::writingDirInfo[static_cast<int>(script.ecDir)]), ctx,
                   wiki::Mode::INLINE);
        }
        if (!script.flags.have(uc::Sfg::NO_LANGS)) {
            sp.sep();
            appendSomeBullet(s, BULLET_PREFIX, "Prop.Bullet.Langs");
            const bool usedLang = append(s, script.loc.langs, ctx, wiki::Mode::INLINE);
            // If the language text did not already use the context's speaker data through a
            // template, the count is appended here unless NO_PAGE_COUNT is set.
            if (!usedLang && ctx.lang && !script.langs.flags.have(uc::Langfg::NO_PAGE_COUNT)) {
                s += ' ';
                appendNSpeakers(s, ctx, TextLang::DFLT, Nspkf::IN_PARENS | Nspkf::LANG_NAMES);
            }
        }
        if (script.dating.kind != uc::DatingKind::NONE) {
            sp.sep();
            appendSomeBullet(s, BULLET_PREFIX, "Prop.Bullet.Appear");
            append(s, script.dating.wikiText(myDatingLoc, script.loc.note), ctx,
                   wiki::Mode::INLINE);
        }
        if (script.ecLife != uc::EcLangLife::NOMATTER) {
            sp.sep();
            appendSomeBullet(s, BULLET_PREFIX, "Prop.Bullet.Condition",
                             "<a href='pt:status' class='popup'>", "</a>");
            append(s, text(uc::langLifeInfo[static_cast<int>(script.ecLife)]), ctx,
                   wiki::Mode::INLINE);
        }
        // The version and plane bullets appear only on the script's own page; plane 0 is shown as
        // the text "Prop.Bullet.base".
        if (isPage) {
            if (script.ecVersion != uc::EcVersion::NO_VALUE) {
                sp.sep();
                appendSomeBullet(s, BULLET_PREFIX, "Prop.Bullet.Version");
                appendVersionValue(s, uc::versionInfo[static_cast<int>(script.ecVersion)]);
            }
            sp.sep();
            appendSomeBullet(s, BULLET_PREFIX, "Prop.Bullet.Plane");
            if (script.plane == 0) {
                str::append(s, text("Prop.Bullet.base"));
            } else {
                s += QString::number(script.plane);
            }
        }
        s += "</p>";
    }
    append(s, script.loc.description, ctx, wiki::Mode::ARTICLE);
}

QString mywiki::buildHtml(const uc::Script& script)
{
    QString s;
    appendStylesheet(s);
    s += "<p><nobr>";
    // Hira uses its own heading pattern, whose third argument adds link attributes to the Hent
    // script; other scripts pass an empty string there.
    const bool isHira = (script.id == "Hira");
    loc::FmtL<char8_t> f(text(isHira ? "Prop.Head.NoHent3" : "Prop.Head.NChars2"));
    std::u8string name = u8"<b>";
    name += script.loc.name;
    name += u8"</b>";
    f.ss(name);
    const auto n = static_cast<unsigned>(script.nChars);
    f.preformN(formatNum(n, Subf::DENSE, NumPlace::HTML), n);
    f.ss(isHira ? u8"href='ps:Hent' class='popup'" : u8"");
    str::append(s, f.giveStr());
    appendQuery(s, "srq", str::cat("s=", script.id), uc::efont::FUNKY, 0xE00A);
    s += "</nobr></p>";
    appendHtml(s, script, true);
    return s;
}
