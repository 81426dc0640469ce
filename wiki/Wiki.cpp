/*
 * Parses the description markup. findThing scans from a position to the next construct: an
 * apostrophe run, a [[link]] or {{template}} with '|'-separated parameters, or a run of newlines
 * that becomes a line break or paragraph, possibly opening a bullet or indent. run loops over
 * these, hands the plain text before each construct and the construct itself to the Engine's
 * virtual methods, and stops at STOP. skipParam finds where one parameter ends while tracking
 * nested brackets. The only state carried from one findThing call to the next is the feature of
 * the current line, which run passes back in. HtWeight converts weight toggles into properly
 * nested <b>/<i> tags through a fixed state machine.
 */
#include "wiki/Wiki.h"

#include <string>

#include "core/u_Strings.h"

namespace {

constexpr char closerOf(char opener)
{
    // Only '[' and '{' are passed here; any other character would map to '}'.
    return opener == '[' ? ']' : '}';
}

const char* skipSpaces(const char* p, const char* end)
{
    while (p != end && *p == ' ')
        ++p;
    return p;
}

wiki::Thing::Type typeOfRun(size_t length)
{
    using Type = wiki::Thing::Type;
    if (length == 2)
        return Type::ITALIC;
    if (length == 5)
        return Type::BOLD_ITALIC;
    // Runs are at least two apostrophes long. Two means italic, five bold-italic, any other odd
    // length bold (3, 7), and any other even length (4, 6) has no effect.
    return (length % 2 != 0) ? Type::BOLD : Type::NOTHING;
}

// Uses the same classification as typeOfRun, expressed as the flags that probeWeights collects.
Flags<wiki::Weight> weightsOfRun(size_t length)
{
    using W = wiki::Weight;
    switch (typeOfRun(length)) {
    case wiki::Thing::Type::ITALIC:
        return W::ITALIC;
    case wiki::Thing::Type::BOLD:
        return W::BOLD;
    case wiki::Thing::Type::BOLD_ITALIC:
        return W::ITALIC | W::BOLD;
    default:
        return {};
    }
}

const char* apostropheRunEnd(const char* p, const char* end)
{
    while (p != end && *p == '\'')
        ++p;
    return p;
}

// A link or template whose opener pair is at i; false leaves the opener as plain text.
bool tryLinkOrTemplate(const char* i, const char* end, wiki::MiniEngine& engine, wiki::Thing& thing)
{
    const char opener = *i;
    const char closer = closerOf(opener);
    // An earlier failed attempt may have left parameters in the reused thing.
    thing.params.clear();
    const char* start = i + 2;
    while (true) {
        auto r = wiki::skipParam(start, end, closer);
        // Without a closing pair the brackets stay plain text, and findThing resumes at the next
        // character.
        if (r.outcome == wiki::ParamEnd::Outcome::UNCLOSED)
            return false;
        std::string_view param(start, r.paramEnd - start);
        // Only the first parameter, the target or template name, is trimmed. If it is blank, as in
        // "{{ |x}}", the whole construct is rejected.
        if (thing.params.empty()) {
            param = str::trim(param);
            if (param.empty())
                return false;
        }
        thing.params.push_back(param);
        if (r.outcome == wiki::ParamEnd::Outcome::CLOSED) {
            thing.posThing = i;
            thing.posNext = r.next;
            break;
        }
        // After a '|', the next parameter starts just past it.
        start = r.next;
    }
    if (opener == '{') {
        thing.type = wiki::Thing::Type::TEMPLATE;
        return true;
    }
    thing.type = wiki::Thing::Type::LINK;
    // [[Foo|bar]] keeps "bar" as explicit text. [[Foo]] asks the engine for a text and uses "Foo"
    // itself when that text is empty, so a link always ends up with at least two parameters.
    if (thing.params.size() >= 2) {
        thing.isExplicitText = true;
    } else {
        auto text = engine.defaultLinkTextSv(thing.params[0]);
        thing.params.push_back(text.empty() ? thing.params[0] : text);
        thing.isExplicitText = false;
    }
    return true;
}

} // namespace

wiki::ParamEnd wiki::skipParam(const char* p, const char* end, char closer)
{
    using O = ParamEnd::Outcome;
    // Closers expected by nested openers; a short string stays inline.
    std::string stack;
    while (p != end) {
        const char c = *p;
        switch (c) {
        case '[':
        case '{':
            // An opener in the last position cannot be doubled and leaves nothing to close it.
            if (p + 1 == end)
                return {O::UNCLOSED, end, end};
            if (p[1] == c) {
                stack.push_back(closerOf(c));
                p += 2;
            } else {
                ++p;
            }
            break;
        case ']':
        case '}':
            if (p + 1 == end)
                return {O::UNCLOSED, end, end};
            // At depth zero, a double closer of the other kind, such as "]]" inside a template, is
            // skipped as text.
            if (p[1] == c) {
                if (!stack.empty()) {
                    if (stack.back() == c)
                        stack.pop_back();
                } else if (c == closer) {
                    return {O::CLOSED, p, p + 2};
                }
                p += 2;
            } else {
                ++p;
            }
            break;
        case '|':
            if (stack.empty())
                return {O::BAR, p, p + 1};
            ++p;
            break;
        default:
            ++p;
        }
    }
    return {O::UNCLOSED, end, end};
}

wiki::Thing wiki::findThing(const char* p, const char* end, Feature current, MiniEngine& engine)
{
    using Type = Thing::Type;
    Thing r;
    for (const char* i = p; i != end; ++i) {
        const char c = *i;
        switch (c) {
        case '\'':
            if (i + 1 != end && i[1] == '\'') {
                const char* runEnd = apostropheRunEnd(i, end);
                r.type = typeOfRun(runEnd - i);
                r.posThing = i;
                r.posNext = runEnd;
                return r;
            }
            break;
        case '[':
        case '{':
            // A failed attempt leaves the brackets as plain text, and scanning goes on from the
            // next character.
            if (i + 1 != end && i[1] == c && tryLinkOrTemplate(i, end, engine, r))
                return r;
            break;
        case '\n': {
            const char* j = i;
            while (j != end && *j == '\n')
                ++j;
            const size_t n = j - i;
            r.posThing = i;
            r.feature = Feature::NONE;
            r.indent = 0;
            // A single newline at the very end is kept as plain text in an ordinary line. In a
            // bullet or indent line it becomes a break that returns to no feature.
            if (n == 1 && j == end) {
                if (current == Feature::NONE)
                    break; // plain text, and the text ends here
                r.type = Type::LINE_BREAK;
                r.posNext = end;
                return r;
            }
            if (j == end) {
                r.type = Type::PARAGRAPH;
                r.posNext = end;
                return r;
            }
            // One newline before '*' continues the list with a line break, more newlines start a
            // paragraph; spaces after the marker are skipped.
            if (*j == '*') {
                r.feature = Feature::BULLET;
                r.posNext = skipSpaces(j + 1, end);
                r.type = (n == 1) ? Type::LINE_BREAK : Type::PARAGRAPH;
                return r;
            }
            // The number of colons is the indent depth: "\n::x" gives INDENT with indent 2.
            if (*j == ':') {
                const char* k = j;
                while (k != end && *k == ':')
                    ++k;
                r.feature = Feature::INDENT;
                r.indent = static_cast<unsigned>(k - j);
                r.posNext = skipSpaces(k, end);
                r.type = (n == 1) ? Type::LINE_BREAK : Type::PARAGRAPH;
                return r;
            }
            if (n >= 2) {
                r.type = Type::PARAGRAPH;
                r.posNext = j;
                return r;
            }
            // A single newline inside a bullet or indent line ends that feature with a plain line
            // break.
            if (current != Feature::NONE) {
                r.type = Type::LINE_BREAK;
                r.posNext = j;
                return r;
            }
            break; // a lone newline in a plain line is plain text
        }
        default:;
        }
    }
    // Nothing was found, so everything from p to end is plain text.
    r.type = Type::STOP;
    r.feature = Feature::NONE;
    r.indent = 0;
    r.params.clear();
    r.posThing = end;
    r.posNext = end;
    return r;
}

Flags<wiki::Weight> wiki::probeWeights(const char* p, const char* end)
{
    // Each run's weights are ORed in, regardless of pairing, and the scan stops as soon as both
    // are seen: "''a'' '''b'''" gives ITALIC | BOLD. Links and templates are not looked into.
    const Flags<Weight> all = Weight::ITALIC | Weight::BOLD;
    Flags<Weight> r;
    while (p != end) {
        if (*p == '\'' && p + 1 != end && p[1] == '\'') {
            const char* runEnd = apostropheRunEnd(p, end);
            r |= weightsOfRun(runEnd - p);
            if (r == all)
                break;
            p = runEnd;
        } else {
            ++p;
        }
    }
    return r;
}

void wiki::run(Engine& engine, const char* begin, const char* end, Mode mode)
{
    using Type = Thing::Type;
    const char* p = begin;
    // An empty article emits no START break and goes straight to finish.
    if (mode == Mode::ARTICLE && begin != end) {
        switch (*begin) {
        case '*':
            engine.appendBreak(Strength::START, Feature::BULLET, 1);
            p = skipSpaces(begin + 1, end);
            break;
        case ':': {
            const char* k = begin;
            while (k != end && *k == ':')
                ++k;
            engine.appendBreak(Strength::START, Feature::INDENT, static_cast<unsigned>(k - begin));
            p = skipSpaces(k, end);
            break;
        }
        default:
            engine.appendBreak(Strength::START, Feature::NONE, 0);
        }
    }

    Feature current = Feature::NONE;
    while (true) {
        Thing thing = findThing(p, end, current, engine);
        if (thing.posThing > p)
            engine.appendPlain(std::string_view(p, thing.posThing - p));
        switch (thing.type) {
        case Type::BOLD:
            engine.toggleWeight(Weight::BOLD);
            break;
        case Type::ITALIC:
            engine.toggleWeight(Weight::ITALIC);
            break;
        case Type::BOLD_ITALIC:
            engine.toggleWeight(Weight::ITALIC | Weight::BOLD);
            break;
        case Type::NOTHING:
            break;
        case Type::LINK:
            // hasRemainder is true when text follows the construct.
            engine.appendLink(thing.params, thing.posNext != end, thing.isExplicitText);
            break;
        case Type::TEMPLATE:
            engine.appendTemplate(thing.params, thing.posNext != end);
            break;
        case Type::LINE_BREAK:
            engine.appendBreak(Strength::BREAK, thing.feature, thing.indent);
            // The feature is remembered so that the next findThing call knows whether a lone
            // newline is a break.
            current = thing.feature;
            break;
        case Type::PARAGRAPH:
            engine.appendBreak(Strength::PARAGRAPH, thing.feature, thing.indent);
            current = thing.feature;
            break;
        case Type::STOP:
            engine.finish();
            return;
        }
        p = thing.posNext;
    }
}

///// HtWeight /////////////////////////////////////////////////////////////////////////////////

const std::array<wiki::HtWeight::StateInfo, 5> wiki::HtWeight::states{{
    {{}, "", ""},
    {Weight::ITALIC, "</i>", "<i>"},
    {Weight::BOLD, "</b>", "<b>"},
    {Weight::ITALIC | Weight::BOLD, "</i></b>", "<b><i>"},
    {Weight::ITALIC | Weight::BOLD, "</b></i>", "<i><b>"},
}};

// clang-format off
const std::array<wiki::HtWeight::Transition, 20> wiki::HtWeight::machine{{
    // state 0: nothing open
    {"", 0}, {"<i>", 1},         {"<b>", 2},         {"<b><i>", 3},
    // state 1: italic
    {"", 1}, {"</i>", 0},        {"<b>", 4},         {"</i><b>", 2},
    // state 2: bold
    {"", 2}, {"<i>", 3},         {"</b>", 0},        {"</b><i>", 1},
    // state 3: bold, then italic
    {"", 3}, {"</i>", 2},        {"</i></b><i>", 1}, {"</i></b>", 0},
    // state 4: italic, then bold
    {"", 4}, {"</b></i><b>", 2}, {"</b>", 1},        {"</b></i>", 0},
}};
// clang-format on

std::string_view wiki::HtWeight::toggle(Flags<Weight> flags)
{
    // The index is the state × 4 + the toggled flags. In state 3 (bold, then italic) toggling BOLD
    // picks entry 14, "</i></b><i>", which closes both tags to keep the nesting, reopens italic
    // and moves to state 1.
    const auto& t = machine[fState * 4 + (flags.numeric() & 3)];
    fState = t.next;
    return t.tag;
}

///// Output ///////////////////////////////////////////////////////////////////////////////////

template <> void wiki::append<QString>(QString& s, const char* begin, const char* end)
{
    s += QString::fromUtf8(begin, end - begin);
}

template <> void wiki::appendHtml<QString>(QString& s, std::string_view text)
{
    // The reserve covers the common case without entities; entities may still grow the string.
    s.reserve(s.size() + static_cast<qsizetype>(text.size()));
    const char* p = text.data();
    const char* end = p + text.size();
    const char* runStart = p;
    // Ordinary characters accumulate in a run that is appended in one call, only when an entity or
    // the end is reached.
    for (; p != end; ++p) {
        const char* entity;
        switch (*p) {
        case '"':
            entity = "&quot;";
            break;
        case '&':
            entity = "&amp;";
            break;
        case '\'':
            entity = "&apos;";
            break;
        case '<':
            entity = "&lt;";
            break;
        case '>':
            entity = "&gt;";
            break;
        default:
            continue;
        }
        if (p != runStart)
            append(s, runStart, p);
        s += QLatin1String(entity);
        runStart = p + 1;
    }
    // Flushes the run that follows the last entity.
    if (p != runStart)
        append(s, runStart, p);
}
