// The search line's query (uc::doSearch): a pasted character, a code, an HTML entity, a region
// code, a number, words of names ranked by the hit sorter, or pasted text. Declared in request.h.

#include "uc/request.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "uc/GetCp.h"
#include "uc/HitSorter.h"
#include "uc/UcLib.h"
#include "uc/UcTables.h"
#include "core/u_SkewText.h"
#include "core/u_Strings.h"

using namespace std::string_view_literals;

namespace {

uc::MultiResult errorMulti(uc::SearchError err)
{
    uc::MultiResult r;
    r.err = err;
    return r;
}

using srh::HaystackClass;
using uc::High;

srh::Prio prioOf(uc::High high)
{
    auto r = srh::Prio::EMPTY;
    r.high = static_cast<int16_t>(high);
    return r;
}

Flags<HaystackClass> haystackClasses(const uc::Cp& cp, const uc::Block& block)
{
    Flags<HaystackClass> r;
    auto upCat = cp.category().upCategory;
    const auto& script = uc::scriptInfo[static_cast<int>(cp.ecScript)];
    if (cp.ecCategory == uc::EcCategory::Sk || upCat == uc::EcUpCategory::LETTER ||
        upCat == uc::EcUpCategory::MARK || block.flags.have(uc::Bfg::LETTER_CLASS))
        r.set(HaystackClass::LETTER);
    else if (script.flags.have(uc::Sfg::NONSCRIPT))
        r.set(HaystackClass::SYMBOL);
    else
        r.set(HaystackClass::LETTER);
    if (block.synthIcon.ecContinent == uc::EcContinent::CJK)
        r.set(HaystackClass::EAST_ASIAN | HaystackClass::HIEROGLYPHIC);
    else if (uc::scriptTypeInfo[static_cast<int>(script.ecType)].isHieroglyphic)
        r.set(HaystackClass::HIEROGLYPHIC);
    if (!block.flags.have(uc::Bfg::NO_PREPOSITION))
        r.set(HaystackClass::PREPOSITION);
    if (!block.flags.have(uc::Bfg::NO_ON) && !cp.flags.have(uc::Cfg::NO_SEARCH_CLASS))
        r.set(HaystackClass::ON);
    if (block.flags.have(uc::Bfg::SQUARE_CLASS))
        r.set(HaystackClass::SQUARE);
    return r;
}

struct RoleRule
{
    srh::RoleInfo info;
    const srh::Comparator* comparator;
    bool isEgyptDesc;
};

// How each text role is ranked; null comparator: not searched.
const RoleRule* roleRule(uc::TextRole role)
{
    using enum srh::IndexKind;
    static const RoleRule MAIN{{2, LAST_WORD}, &srh::DefaultComparator::INST, false};
    static const RoleRule ALT{{2, NONE}, &srh::NonAsciiComparator::INST, false};
    static const RoleRule ABBREV{{3, NONE}, &srh::DefaultComparator::INST, false};
    static const RoleRule EMOJI{{2, NONE}, &srh::NonAsciiComparator::INST, false};
    static const RoleRule EGYP_DESC{{1, NONE}, &srh::NonAsciiComparator::INST, true};
    static const RoleRule EGYP_FUNCTION{{1, NONE}, &srh::NonAsciiComparator::INST, false};
    static const RoleRule EGYP_INDEX{{3, ANY_WORD}, &srh::DefaultComparator::INST, false};
    switch (role) {
    case uc::TextRole::MAIN_NAME:
        return &MAIN;
    case uc::TextRole::ALT_NAME:
        return &ALT;
    case uc::TextRole::ABBREV:
        return &ABBREV;
    case uc::TextRole::EMOJI_NAME:
        return &EMOJI;
    case uc::TextRole::EGYP_SHORT:
    case uc::TextRole::EGYP_DESC:
        return &EGYP_DESC;
    case uc::TextRole::EGYP_FUNCTION:
        return &EGYP_FUNCTION;
    case uc::TextRole::EGYP_INDEX:
        return &EGYP_INDEX;
    default:
        return nullptr;
    }
}

// The words of every text the scan rates, so that a query of many words rates each distinct word
// once (srh::WordTable). Built on the first such query, not at start-up: it splits some 70,000
// texts.
struct ScanWords
{
    srh::WordTable table;
    std::vector<const char8_t*> texts; // where the database holds each table text
    std::vector<uint32_t> firstOfCp;   // a record's first text in the table, by cpInfo index
    uint32_t firstOfNodes = 0;         // the searchable library nodes' texts follow in turn

    static const ScanWords& get();
};

const ScanWords& ScanWords::get()
{
    static const ScanWords all = [] {
        ScanWords r;
        srh::HaystackCache cache;
        auto add = [&](std::u8string_view text, const srh::RoleInfo& info,
                       const srh::Comparator& comparator) {
            cache.load(text, info, {}, comparator);
            r.table.add(cache.prepared());
            r.texts.push_back(text.data());
        };
        r.firstOfCp.resize(uc::N_CPS);
        for (size_t i = 0; i < uc::N_CPS; ++i) {
            r.firstOfCp[i] = static_cast<uint32_t>(r.table.nTexts());
            auto& cp = uc::cpInfo[i];
            if (!cp.hasPoolTexts())
                continue;
            auto sink = [&](uc::TextRole role, std::u8string_view text) {
                if (role != uc::TextRole::HTML)
                    if (auto rule = roleRule(role))
                        add(text, rule->info, *rule->comparator);
                return false;
            };
            cp.traverseTexts(uc::AutoName::NO, uc::TextSinkT(sink));
        }
        r.firstOfNodes = static_cast<uint32_t>(r.table.nTexts());
        for (auto& node : uc::allLibNodes())
            if (node.flags.have(uc::Lfg::SEARCHABLE))
                add(node.text, srh::RoleInfo::EMOJI, srh::NonAsciiComparator::INST);
        r.table.finish();
        r.texts.shrink_to_fit();
        return r;
    }();
    return all;
}

// A hit of the scan, kept small: a search for one letter finds tens of thousands.
struct WordHit
{
    const uc::Cp* cp;
    const uc::LibNode* node;
    std::u8string_view trigger;
    srh::Prio prio;
};

// Everything about the query that the scan of all records reads.
struct WordQuery
{
    std::u8string text; // the trimmed query, UTF-8
    srh::Needle needle;
    std::vector<bool> numerics; // rows of allNumerics asked for
    bool hasNumerics = false;
    // A needle looked for in one pass is rated by the words of the texts.
    const ScanWords* words = nullptr;
    std::optional<srh::WordHits> hits;

    explicit WordQuery(std::u8string aText) : text(std::move(aText)), needle(text)
    {
        if (needle.isOnePass()) {
            words = &ScanWords::get();
            hits.emplace(needle, words->table);
        }
    }

    // Loads a text into `cache` and ranks it.
    srh::Prio rank(srh::HaystackCache& cache, std::u8string_view haystack,
                   const srh::RoleInfo& info, Flags<HaystackClass> classes,
                   const srh::Comparator& comparator) const
    {
        cache.load(haystack, info, classes, comparator);
        return cache.findNeedle(needle);
    }

    // The same with the word table, where the text is the `slot`-th: for `words` only.
    srh::Prio rankByWords(srh::HaystackCache& cache, uint32_t slot, std::u8string_view haystack,
                          const srh::RoleInfo& info, Flags<HaystackClass> classes,
                          const srh::Comparator& comparator) const
    {
        if (slot >= words->texts.size() || words->texts[slot] != haystack.data())
            return rank(cache, haystack, info, classes, comparator);
        if (needle.oneByOne.empty())
            cache.loadRole(info, classes, comparator);
        else
            cache.load(haystack, info, classes, comparator);
        return cache.findNeedle(needle, *hits, words->table.wordsOf(slot));
    }
};

// The entity name between "&" and ";" equals the query: 2 exactly, 1 but for ASCII case.
int htmlMatch(std::u8string_view html, std::u8string_view query)
{
    if (html.size() != query.size() + 2 || html.front() != '&' || html.back() != ';')
        return 0;
    auto name = html.substr(1, query.size());
    if (name == query)
        return 2;
    return srh::stringsCiEq(name, query) ? 1 : 0;
}

// Ranks the texts of every record for one query; keeps what it can from one record to the next.
class NameScan
{
public:
    srh::HaystackCache cache;

    explicit NameScan(const WordQuery& aQuery) : fQ(aQuery) {}

    // Appends the record's best hit, if any.
    void rank(const uc::Cp& cp, std::vector<WordHit>& hits)
    {
        // Only what is read before it is written: the rest goes with bestKey and htmlGrade.
        fCur.cp = &cp;
        fCur.block = nullptr;
        fCur.bestKey = srh::Prio::EMPTY.key();
        fCur.htmlGrade = 0;
        if (fQ.words)
            fCur.slot = fQ.words->firstOfCp[&cp - uc::cpInfo];
        // One pointer to copy into the sink: a scan visits tens of thousands of records.
        auto sink = [this](uc::TextRole role, std::u8string_view text) {
            return onText(role, text);
        };
        cp.traverseTexts(uc::AutoName::NO, uc::TextSinkT(sink));
        if (fCur.htmlGrade != 0) {
            hits.push_back({&cp, nullptr, fCur.htmlText,
                            prioOf(fCur.htmlGrade == 2 ? High::HTML : High::HTML_CASE)});
        } else if (fCur.bestKey > srh::Prio::EMPTY.key()) {
            hits.push_back(
                {&cp, nullptr, fCur.bestIsMain ? std::u8string_view{} : fCur.bestText, fCur.best});
        }
    }

private:
    struct Current
    {
        const uc::Cp* cp = nullptr;
        const uc::Block* block = nullptr;
        Flags<HaystackClass> classes;
        srh::Prio best = srh::Prio::EMPTY;
        // Ranks are compared as two integers: most texts of a scan have no needle word.
        srh::Prio::Key bestKey = srh::Prio::EMPTY.key();
        std::u8string_view bestText;
        bool bestIsMain = false;
        int htmlGrade = 0;
        std::u8string_view htmlText;
        uint32_t slot = 0; // the next text's in the word table
    };

    bool onText(uc::TextRole role, std::u8string_view text)
    {
        if (role == uc::TextRole::HTML) {
            if (auto g = htmlMatch(text, fQ.text)) {
                fCur.htmlGrade = g;
                fCur.htmlText = text;
                return true;
            }
            return false;
        }
        auto rule = roleRule(role);
        if (!rule)
            return false;
        if (!fCur.block)
            setClasses();
        auto info = rule->info;
        if (role == uc::TextRole::MAIN_NAME && fCur.block->flags.have(uc::Bfg::INDEX_ANY_WORD))
            info.indexKind = srh::IndexKind::ANY_WORD;
        auto textClasses = fCur.classes;
        if (rule->isEgyptDesc)
            textClasses.set(HaystackClass::EGYPT_DESC);
        auto prio = fQ.words ? fQ.rankByWords(cache, fCur.slot++, text, info, textClasses,
                                              *rule->comparator)
                             : fQ.rank(cache, text, info, textClasses, *rule->comparator);
        if (auto key = prio.key(); key > fCur.bestKey) {
            fCur.best = prio;
            fCur.bestKey = key;
            fCur.bestText = text;
            fCur.bestIsMain = (role == uc::TextRole::MAIN_NAME);
        }
        return false;
    }

    // Records come in code order and neighbours mostly share block and classes: these are
    // worked out again only when what they depend on changes.
    void setClasses()
    {
        auto& cp = *fCur.cp;
        auto code = cp.code.value();
        if (!fLastBlock || code < fLastBlock->startingCp || code > fLastBlock->endingCp) {
            fLastBlock = uc::blockOf(code);
            fLastCp = nullptr;
        }
        if (!fLastCp || cp.ecCategory != fLastCp->ecCategory || cp.ecScript != fLastCp->ecScript ||
            cp.flags.have(uc::Cfg::NO_SEARCH_CLASS) !=
                fLastCp->flags.have(uc::Cfg::NO_SEARCH_CLASS)) {
            fLastClasses = haystackClasses(cp, *fLastBlock);
            fLastCp = &cp;
        }
        fCur.block = fLastBlock;
        fCur.classes = fLastClasses;
    }

    const WordQuery& fQ;
    Current fCur{};
    const uc::Block* fLastBlock = nullptr;
    const uc::Cp* fLastCp = nullptr; // the record fLastClasses were worked out for
    Flags<HaystackClass> fLastClasses;
};

void appendCodeLine(const uc::SingleResult& r, High high, SafeVector<uc::SearchLine>& lines)
{
    lines.emplace_back(r).prio = prioOf(high);
}

void sortLines(SafeVector<uc::SearchLine>& lines)
{
    std::stable_sort(lines.begin(), lines.end());
}

std::u8string toU8(QStringView s)
{
    auto bytes = s.toUtf8();
    return std::u8string(str::asU8sv({bytes.constData(), static_cast<size_t>(bytes.size())}));
}

// Lone surrogates are dropped.
std::u32string toCodePoints(QStringView s)
{
    return skewtext::to(std::u16string_view(s.utf16(), static_cast<size_t>(s.size())));
}

uc::MultiResult searchEntity(const std::string& mnemo)
{
    auto m = str::asU8sv(mnemo);
    SafeVector<uc::SearchLine> lines;
    for (size_t i = 0; i < uc::N_CPS; ++i) {
        auto& cp = uc::cpInfo[i];
        auto sink = [&](uc::TextRole role, std::u8string_view text) {
            if (role != uc::TextRole::HTML)
                return false;
            if (text == m) {
                lines.emplace_back(cp, text).prio = prioOf(High::HTML);
                return true;
            }
            if (srh::stringsCiEq(text, m)) {
                lines.emplace_back(cp, text).prio = prioOf(High::HTML_CASE);
                return true;
            }
            return false;
        };
        cp.traverseTexts(uc::AutoName::NO, uc::TextSinkT(sink));
    }
    sortLines(lines);
    return uc::MultiResult(std::move(lines));
}

void searchFlag(QStringView text, SafeVector<uc::SearchLine>& lines)
{
    auto code = uc::detail::parseFlagWords(text);
    if (!code)
        return;
    auto flag = uc::findFlag((*code)[0], (*code)[1]);
    if (!flag.node)
        return;
    auto& line = lines.emplace_back();
    line.type = uc::CpType::LIBNODE;
    line.node = flag.node;
    line.emojiLevel = flag.level;
    line.ownedTrigger = std::make_unique<std::u8string>(code->begin(), code->end());
    line.trigger = *line.ownedTrigger;
    line.prio = prioOf(High::FLAG);
}

bool isPrintableAsciiWithoutDigits(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        auto u = c.unicode();
        return u >= 0x20 && u <= 0x7E && !(u >= '0' && u <= '9');
    });
}

// Rows of allNumerics with this value; false when there is none to look for.
bool findNumerics(const uc::detail::NumQuery& v, std::vector<bool>& rows)
{
    rows.assign(uc::nNumerics, false);
    if (v.den == 0)
        return false;
    bool any = false;
    for (size_t i = 1; i < uc::nNumerics; ++i) {
        auto& n = uc::allNumerics[i];
        if ((n.num == v.num && n.denom == v.den) ||
            (v.den == 1 && v.num != 0 && n.altValue == v.num)) {
            rows[i] = true;
            any = true;
        }
    }
    return any;
}

uc::MultiResult searchWords(QStringView trimmed)
{
    SafeVector<uc::SearchLine> lines;
    const uc::Cp* skip[2]{};
    std::optional<long long> decimal;
    long long value;
    if (trimmed.size() >= 2) {
        auto hex = uc::findStrCode(trimmed, 16, value);
        if (hex.err == uc::SearchError::OK) {
            appendCodeLine(hex, High::CODE, lines);
            if (hex.type == uc::CpType::EXISTING)
                skip[0] = hex.cp;
        }
    }
    auto dec = uc::findStrCode(trimmed, 10, value);
    if (dec.err != uc::SearchError::CONVERT_ERROR)
        decimal = value;
    if (trimmed.size() >= 2 && dec.err == uc::SearchError::OK && value >= 10) {
        appendCodeLine(dec, High::DECIMAL, lines);
        if (dec.type == uc::CpType::EXISTING)
            skip[1] = dec.cp;
    }
    if (isPrintableAsciiWithoutDigits(trimmed))
        searchFlag(trimmed, lines);

    WordQuery q(toU8(trimmed));
    auto num = uc::detail::parseNumQuery(trimmed, decimal);
    if (num.isZeroThirds) {
        SafeVector<uc::SearchLine> zeroThirds;
        zeroThirds.emplace_back(uc::findCode(0x2189)).prio = prioOf(High::WORD);
        return uc::MultiResult(std::move(zeroThirds));
    }
    q.hasNumerics = findNumerics(num, q.numerics);

    NameScan scan(q);
    auto& cache = scan.cache;
    // Kept between searches so that its pages stay mapped.
    static std::vector<WordHit> hits;
    hits.clear();
    for (size_t i = 0; i < uc::N_CPS; ++i) {
        auto& cp = uc::cpInfo[i];
        if (&cp == skip[0] || &cp == skip[1])
            continue;
        if (q.hasNumerics && q.numerics[cp.ecNumeric]) {
            auto block = uc::blockOf(cp.code.value());
            bool isFirst = block->flags.have(uc::Bfg::NUMERIC_FIRST) &&
                           cp.techName().find(u8"ideograph") == std::u8string_view::npos;
            hits.push_back(
                {&cp, nullptr, {}, prioOf(isFirst ? High::NUMERIC_FIRST : High::NUMERIC)});
            continue;
        }
        // Most ideographs and syllables have only an automatic name, which is not searched.
        if (cp.hasPoolTexts())
            scan.rank(cp, hits);
    }

    const Flags<HaystackClass> nodeClasses =
        HaystackClass::EMOJI | HaystackClass::PREPOSITION | HaystackClass::ON;
    uint32_t slot = q.words ? q.words->firstOfNodes : 0;
    for (auto& node : uc::allLibNodes()) {
        if (!node.flags.have(uc::Lfg::SEARCHABLE))
            continue;
        const auto& info = srh::RoleInfo::EMOJI;
        const auto& comparator = srh::NonAsciiComparator::INST;
        auto prio = q.words ? q.rankByWords(cache, slot++, node.text, info, nodeClasses, comparator)
                            : q.rank(cache, node.text, info, nodeClasses, comparator);
        if (prio.key() > srh::Prio::EMPTY.key())
            hits.push_back({nullptr, &node, {}, prio});
    }

    // The code and flag lines rank 8 and above, every hit of the scan 7 and below:
    // they stay first, in the order made.
    static srh::HitSorter sorter;
    auto& order = sorter.sort(hits);
    lines.reserve(lines.size() + hits.size());
    // Hits are read in rank order, which jumps about them and their records: ask for those a
    // few steps ahead early.
    constexpr size_t AHEAD = 8;
    for (size_t k = 0; k < order.size(); ++k) {
        if (k + AHEAD < order.size()) {
            auto& ahead = hits[order[k + AHEAD]];
            __builtin_prefetch(ahead.cp);
            if (k + 2 * AHEAD < order.size())
                __builtin_prefetch(&hits[order[k + 2 * AHEAD]]);
        }
        auto& hit = hits[order[k]];
        if (hit.cp) {
            lines.emplace_back(*hit.cp, hit.trigger).prio = hit.prio;
        } else {
            auto& line = lines.emplace_back();
            line.type = uc::CpType::LIBNODE;
            line.node = hit.node;
            line.prio = hit.prio;
        }
    }
    return uc::MultiResult(std::move(lines));
}

uc::MultiResult searchPasted(QStringView trimmed)
{
    auto text = toCodePoints(trimmed);
    auto sequences = uc::decodeEmoji(text);
    SafeVector<uc::SearchLine> lines;
    lines.reserve(text.size() + sequences.size());
    auto nextSeq = sequences.begin();
    const uc::DecodedEmoji* lastSeq = nullptr;
    for (size_t i = 0; i < text.size(); ++i) {
        if (nextSeq != sequences.end() && nextSeq->index == i) {
            auto& line = lines.emplace_back();
            line.type = uc::CpType::LIBNODE;
            line.node = nextSeq->node;
            line.emojiLevel = nextSeq->level;
            line.prio = prioOf(High::CODE);
            lastSeq = &*nextSeq;
            ++nextSeq;
        }
        auto& line = lines.emplace_back(uc::findCode(text[i]));
        line.prio = prioOf(High::CODE);
        line.inSequence = (lastSeq && i < lastSeq->index + lastSeq->length) ? 1 : 0;
    }
    return uc::MultiResult(std::move(lines));
}

} // namespace

uc::MultiResult uc::doSearch(QString text)
{
    if (text.isEmpty())
        return errorMulti(SearchError::NO_SEARCH);
    if (text.size() <= 2) {
        auto cps = toCodePoints(text);
        if (cps.size() == 1 && text.size() == (cps[0] > 0xFFFF ? 2 : 1)) {
            auto c = cps[0];
            if (c == ' ' || !isNameChar(c))
                return MultiResult(findCode(c));
        }
    }
    auto trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return errorMulti(SearchError::NO_SEARCH);
    if (trimmed.startsWith(u"U+", Qt::CaseInsensitive)) {
        long long value;
        return MultiResult(findStrCode(QStringView(trimmed).mid(2), 16, value));
    }
    if (auto mnemo = toMnemo(trimmed); !mnemo.empty())
        return searchEntity(mnemo);
    if (isNameChar(trimmed))
        return searchWords(trimmed);
    return searchPasted(trimmed);
}
