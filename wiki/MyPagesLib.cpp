// The pages of library sequences and folders, of an empty favourites list, and of code
// points without a character.

#include "wiki/MyPages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <QColor>

#include "core/u_Qstrings.h"
#include "core/u_Strings.h"
#include "loc/LocDic.h"
#include "uc/EmojiCodes.h"
#include "uc/GetCp.h"
#include "uc/UcCountries.h"

namespace {

using loc::text;

// The table is indexed by code point; a code beyond its end gives null instead of an out-of-range
// read, and entries inside the table may still be null.
const uc::Cp* recordOf(char32_t c)
{
    return (c < std::size(uc::cpsByCode)) ? uc::cpsByCode[c] : nullptr;
}

// Text in a buffer of fixed size; what does not fit is cut at the end.
template <size_t N> class FixedText
{
public:
    // Copies as much of x as still fits, so once the buffer is full later calls copy nothing; e.g.
    // with N = 300 and 290 bytes held, a 16-byte reference keeps only its first 10 bytes.
    void add(std::string_view x)
    {
        const size_t n = std::min(x.size(), N - fLen);
        std::memcpy(fBuf + fLen, x.data(), n);
        fLen += n;
    }
    // The view is not null-terminated and points into the buffer, so it is valid only while this
    // object lives; only the first fLen bytes are ever read, which is why fBuf needs no
    // initialisation.
    std::string_view sv() const { return {fBuf, fLen}; }

private:
    char fBuf[N];
    size_t fLen = 0;
};

// A folder's own article, "Lib.Text." + its key.
void appendFolderArticle(QString& s, const uc::LibNode& folder)
{
    // A folder without HAS_TEXT has no article key, and nothing is written.
    if (!folder.flags.have(uc::Lfg::HAS_TEXT))
        return;
    char key[40];
    std::snprintf(key, sizeof(key), "Lib.Text.%.*s", int(folder.text.size()),
                  str::asSv(folder.text).data());
    mywiki::appendNoFont(s, text(key), wiki::Mode::ARTICLE);
}

// The names of a single character that differ from the title.
void appendOtherNames(QString& s, const uc::LibNode& node, const QString& title)
{
    // Only a node whose value is exactly one code point has other names; a sequence of several
    // points leaves at once.
    const auto single = GetCp::of(node.value);
    if (!single.isSingle())
        return;
    const uc::Cp* cp = recordOf(single.cp);
    if (!cp)
        return;
    // The title is converted once, so that each name is compared with it as UTF-8 bytes.
    const std::string titleU8 = str::toU8(title);
    bool isFirst = true;
    // Automatic names are excluded; the switch lets only main names, alternative names and
    // abbreviations through, and a name equal to the title is skipped.
    cp->traverseTexts(uc::AutoName::NO, uc::TextSinkT([&](uc::TextRole role, std::u8string_view t) {
                          switch (role) {
                          case uc::TextRole::MAIN_NAME:
                          case uc::TextRole::ALT_NAME:
                          case uc::TextRole::ABBREV:
                              break;
                          default:
                              return false;
                          }
                          if (str::asSv(t) == titleU8)
                              return false;
                          // The first accepted name opens the paragraph, and each later one is
                          // joined with "; ".
                          s += isFirst ? "<p class='altname2'>" : "; ";
                          isFirst = false;
                          mywiki::appendCopyable(s, str::toQ(t), "altname");
                          return false;
                      }));
}

// Decimal references of a sequence and, when any of its code points has an entity, the
// same with the entities; each in a buffer of fixed size.
void appendSequenceHtml(QString& s, std::u32string_view seq)
{
    constexpr size_t BUF_SIZE = 300;
    FixedText<BUF_SIZE> refs, entities;
    bool hasEntity = false;
    // Each code point adds its decimal reference to refs and either its HTML entity or that same
    // reference to entities; e.g. code 8364 adds "&#8364;" to refs.
    for (char32_t c : seq) {
        char ref[16];
        std::snprintf(ref, sizeof(ref), "&#%d;", int(c));
        refs.add(ref);
        std::u8string_view entity;
        if (auto cp = recordOf(c))
            entity = cp->getText(uc::TextRole::HTML);
        if (entity.empty()) {
            entities.add(ref);
        } else {
            hasEntity = true;
            entities.add(str::asSv(entity));
        }
    }
    // Decimal references are pure ASCII, so reading them as Latin-1 loses nothing.
    mywiki::appendCopyable(s, QString::fromLatin1(refs.sv().data(), qsizetype(refs.sv().size())));
    // The entity list is written only when at least one entity was found; otherwise it would
    // repeat refs.
    if (hasEntity) {
        s += ' ';
        mywiki::appendCopyable(s, str::toQ(entities.sv()));
    }
}

// The record of the one code point of a sequence that can carry it (a letter, a symbol...),
// null when there is none or more than one.
const uc::Cp* mainCharOf(std::u32string_view seq)
{
    // A one-point sequence yields its record directly, whatever its category.
    if (seq.size() == 1)
        return recordOf(seq[0]);
    const uc::Cp* r = nullptr;
    // Only points whose category is marked main in a sequence count, and a second such point makes
    // the answer ambiguous; e.g. a letter plus a modifier gives the letter, while two letters give
    // null.
    for (char32_t c : seq) {
        auto cp = recordOf(c);
        if (!cp || !cp->category().isMainInSequence)
            continue;
        if (r)
            return nullptr;
        r = cp;
    }
    return r;
}

// Bold parts of a country note are written in square brackets.
std::u8string boldBrackets(std::u8string_view note)
{
    // Brackets are mapped one for one, without pairing: each '[' becomes <b> and each ']' becomes
    // </b>; every other byte is copied unchanged.
    std::u8string r;
    for (char8_t c : note) {
        switch (c) {
        case u8'[':
            r += u8"<b>";
            break;
        case u8']':
            r += u8"</b>";
            break;
        default:
            r += c;
        }
    }
    return r;
}

// A country block is written only for a flag of exactly two regional indicators that names a known
// country.
void appendCountry(QString& s, std::u32string_view seq)
{
    using uc::emoji::isRegionalIndicator;
    using uc::emoji::REGIONAL_A;
    if (seq.size() != 2 || !isRegionalIndicator(seq[0]) || !isRegionalIndicator(seq[1]))
        return;
    // Each indicator maps to a capital by its offset from REGIONAL_A; e.g. offsets 3 and 4 give
    // 'D' and 'E'.
    const auto letters =
        cou::twoLetters(char('A' + (seq[0] - REGIONAL_A)), char('A' + (seq[1] - REGIONAL_A)));
    const cou::Country* country = cou::find(letters);
    if (!country)
        return;
    mywiki::appendSubhead(s, "Lib.Cinfo.Info");
    str::QSep sp(s, "<br>");
    auto bullet = [&](std::string_view label, std::u8string_view value) {
        sp.sep();
        mywiki::appendBullet(s, label);
        mywiki::appendNoFont(s, value, wiki::Mode::INLINE);
    };
    // Rows of the country keys; an index outside its table shows the bracketed key.
    auto keyText = [](const auto& table, size_t i) -> const std::u8string& {
        return text(i < std::size(table) ? std::string_view(table[i]) : std::string_view{});
    };
    bullet("Lib.Cinfo.Sta", keyText(cou::typeKeys, country->status));
    bullet("Lib.Cinfo.Loc", keyText(cou::locKeys, country->location));
    // A population value of 10 leaves the population bullet out.
    constexpr uint8_t NO_POPULATION = 10;
    if (country->population != NO_POPULATION)
        bullet("Lib.Cinfo.Pop", keyText(cou::popKeys, country->population));
    // The origin bullet uses the plain key text when there is no explanation; otherwise
    // "Lib.Ori.Brk" is filled with the origin and with the explanation whose brackets became bold.
    const auto& origin = keyText(cou::originKeys, country->origin);
    if (country->explanation.empty())
        bullet("Lib.Cinfo.Ori", origin);
    else
        bullet("Lib.Cinfo.Ori",
               loc::dic.get("Lib.Ori.Brk").arg(origin, boldBrackets(country->explanation)));
}

} // namespace

///// Library sequence /////////////////////////////////////////////////////////////////////////

QString mywiki::buildHtml(const uc::LibNode& node, const uc::LibNode& folder,
                          const EgypChecker& checker)
{
    // The page runs in order through the title with other names, a misrender note, the HTML codes,
    // UTF forms and versions, the folder's article, and the component list. It then ends with
    // either the main character's details or a country block.
    QString s;
    appendStylesheet(s);
    const QString title = node.viewableTitle(uc::TitleMode::NAME);
    s += "<h1>";
    appendCopyable(s, title, "bigcopy");
    s += "</h1>";
    appendOtherNames(s, node, title);

    // Only the misrender bits of the flags are kept; zero means no note.
    const auto misrender = node.flags & uc::Lfg::MISRENDER_MASK;
    if (misrender)
        appendMisrender(s, node.value, misrender);

    const std::u32string_view seq = node.value;
    s += "<p>";
    {
        str::QSep sp(s, "<br>");
        if (!seq.empty()) {
            sp.sep();
            appendBullet(s, "Prop.Bullet.Html");
            // A single point with a record gets the full single-character HTML bullet; one without
            // a record still gets its decimal reference.
            if (seq.size() == 1) {
                if (auto cp = recordOf(seq[0])) {
                    appendSingleCpHtml(s, *cp);
                } else {
                    char ref[16];
                    std::snprintf(ref, sizeof(ref), "&#%d;", int(seq[0]));
                    appendCopyable(s, QString::fromLatin1(ref));
                }
            } else {
                appendSequenceHtml(s, seq);
            }
        }
        appendUtf(s, Want32::YES, sp, seq);

        // The overall version is the largest ecVersion among the points; points without a record
        // do not count, and an empty sequence keeps NONE.
        auto ecVersion = uc::EcVersion::NONE;
        for (char32_t c : seq)
            if (auto cp = recordOf(c))
                ecVersion = std::max(ecVersion, cp->ecVersion);
        sp.sep();
        appendBullet(s, "Prop.Bullet.AllVer");
        appendVersionValue(s, uc::versionInfo[static_cast<int>(ecVersion)]);

        // An emoji version of zero means the node has no emoji bullet.
        if (node.ecEmojiVersion != 0) {
            sp.sep();
            appendBullet(s, "Prop.Bullet.EmojiVer");
            appendEmojiValue(s, uc::versionInfo[node.ecEmojiVersion], node.emojiPrevVersion());
        }
    }
    appendFolderArticle(s, folder);

    appendSubhead(s, "Prop.Head.Comp");
    s += "<p>";
    {
        str::QSep sp(s, "<br>");
        for (char32_t c : seq) {
            sp.sep();
            char code[16];
            // Each component line holds the code in at least four hex digits and a space, e.g.
            // 0x41 gives "0041 ", followed by the name when a record exists.
            std::snprintf(code, sizeof(code), "%04X ", unsigned(c));
            s += code;
            if (auto cp = recordOf(c))
                appendCopyable(s, cp->viewableName());
        }
    }

    // An empty sequence ends the page after the component heading.
    if (seq.empty())
        return s;
    // A main character gets its own heading and bullets and ends the page; only a sequence without
    // one tries the country block.
    if (auto cp = mainCharOf(seq)) {
        char head[16];
        std::snprintf(head, sizeof(head), "<h2>%04X ", unsigned(cp->code.value()));
        s += head;
        appendCopyable(s, cp->viewableName());
        s += "</h2>";
        appendCpBullets(s, *cp, CpSerializations::NO, CpPlace::LIBRARY, checker);
        return s;
    }
    appendCountry(s, seq);
    return s;
}

///// Folder and empty pages ///////////////////////////////////////////////////////////////////

namespace {

void appendColouredHead(QString& s, const QColor& colour)
{
    // The colour is written as #RRGGBB and the h1 is left open for the caller to fill and close.
    s += "<h1 style='color:";
    s += colour.name(QColor::HexRgb);
    s += "'>";
}

} // namespace

QString mywiki::buildLibFolderHtml(const uc::LibNode& folder, const QColor& colour)
{
    QString s;
    appendStylesheet(s);
    appendColouredHead(s, colour);
    // The title is escaped because it goes into the HTML as it stands.
    s += folder.viewableTitle(uc::TitleMode::NAME).toHtmlEscaped();
    s += "</h1>";
    appendFolderArticle(s, folder);
    return s;
}

QString mywiki::buildEmptyFavsHtml()
{
    QString s;
    appendStylesheet(s);
    s += "<h3>";
    appendNoFont(s, text("Main.NoFavs"), wiki::Mode::INLINE);
    s += "</h3>";
    return s;
}

void mywiki::appendMissingCharInfo(QString& s, char32_t code)
{
    s += "<p>";
    str::QSep sp(s, "<br>");
    // The block bullet appears only when the code lies in a block; the UTF forms omit UTF-32.
    if (auto block = uc::blockOf(code)) {
        sp.sep();
        appendBullet(s, "Prop.Bullet.Block");
        appendValOnlyPopup(s, *block);
    }
    appendUtf(s, Want32::NO, sp, std::u32string_view(&code, 1));
}

QString mywiki::buildVacantCpHtml(char32_t code, const QColor& colour)
{
    QString s;
    appendStylesheet(s);
    appendColouredHead(s, colour);
    str::append(s, text("Prop.Head.Empty"));
    s += "</h1>";
    appendMissingCharInfo(s, code);
    return s;
}

QString mywiki::buildNonCharHtml(char32_t code)
{
    QString s;
    appendStylesheet(s);
    s += "<h1>";
    str::append(s, text("Prop.Head.NonChar"));
    s += "</h1>";
    appendMissingCharInfo(s, code);
    // The noncharacter article is rendered with the block's font through appendWiki; a code
    // outside any block gets no article.
    if (auto block = uc::blockOf(code))
        appendWiki(s, *block, text("Term.noncharacter.Text"), wiki::Mode::ARTICLE);
    return s;
}
