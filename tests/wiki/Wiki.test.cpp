/*
 * Drives the wiki parser wiki::run with RecordingEngine, which turns each engine callback into a
 * token of one log line, and compares the log for links, templates, apostrophe weights and breaks
 * in inline and article mode. DefaultTextEngine adds a default link text to show how run uses it.
 * The lower parts are tested directly too: skipParam's outcomes and positions, probeWeights,
 * HtWeight's tag nesting across every short toggle sequence, and appendHtml's escaping.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wiki/Wiki.h"

namespace {

// Writes every engine call as a short token, so that a whole run reads as one line:
//   "text"          appendPlain
//   [p0|p1!+]       appendLink: "!" explicit text, "+" text follows
//   {p0|p1+}        appendTemplate
//   #SB1            appendBreak: strength S/B/P, feature N/I/B, indent
//   ~1 ~2 ~3        toggleWeight: italic, bold, both
//   $               finish
class RecordingEngine : public wiki::Engine
{
public:
    // The whole run as space-separated tokens; it ends with "$" once finish is called.
    std::string log;

    void toggleWeight(Flags<wiki::Weight> flags) override
    {
        // numeric() gives 1 for italic, 2 for bold and 3 for both, as the legend above shows.
        add("~" + std::to_string(flags.numeric()));
    }
    void appendPlain(std::string_view text) override { add("\"" + std::string(text) + "\""); }
    void appendLink(const SafeVector<std::string_view>& params, bool hasRemainder,
                    bool isExplicitText) override
    {
        // "!" marks explicit text and comes before "+", so "[x|y!+]" is a link with its own text
        // and text after it.
        add("[" + join(params) + (isExplicitText ? "!" : "") + (hasRemainder ? "+" : "") + "]");
    }
    void appendTemplate(Buf1d<const std::string_view> params, bool hasRemainder) override
    {
        add("{" + join(params) + (hasRemainder ? "+" : "") + "}");
    }
    void appendBreak(wiki::Strength strength, wiki::Feature feature, unsigned indent) override
    {
        std::string t = "#";
        // The enum's value indexes the literal, so the letters must follow the order of the enum
        // values.
        t += "SBP"[static_cast<int>(strength)];
        t += "NIB"[static_cast<int>(feature)];
        add(t + std::to_string(indent));
    }
    void finish() override { add("$"); }

private:
    void add(const std::string& token)
    {
        // Tokens are separated by single spaces, with none before the first.
        if (!log.empty())
            log += ' ';
        log += token;
    }
    // A template so that both SafeVector and Buf1d parameters can be joined with "|".
    template <class Range> static std::string join(const Range& params)
    {
        std::string r;
        bool first = true;
        for (auto p : params) {
            if (!first)
                r += '|';
            r += p;
            first = false;
        }
        return r;
    }
};

// An engine that knows a default text for "pu:" links, as the description engine does.
class DefaultTextEngine : public RecordingEngine
{
public:
    std::string buf;
    // Only "pu:" targets get a default; for others it returns an empty view, and then the target
    // itself becomes the text, as "pc:41" shows.
    std::string_view defaultLinkTextSv(std::string_view target) override
    {
        if (!target.starts_with("pu:"))
            return {};
        // buf is a member, so the returned view stays valid after the call: "pu:41" gives "U+41".
        buf = "U+" + std::string(target.substr(3));
        return buf;
    }
};

// A fresh engine for each call, so the log holds only this text's tokens.
std::string record(std::string_view text, wiki::Mode mode)
{
    RecordingEngine eng;
    wiki::run(eng, text, mode);
    return eng.log;
}

constexpr auto IN = wiki::Mode::INLINE;
constexpr auto AR = wiki::Mode::ARTICLE;

struct Case
{
    std::string_view text;
    wiki::Mode mode;
    std::string_view expected;
    const char* why;
};

} // namespace

TEST(WikiRun, Constructs)
{
    const Case cases[] = {
        {"[[x]]", IN, "[x|x] $", "no text: the target is the text"},
        {"[[ x |y]]", IN, "[x|y!] $", "the target is trimmed, the text is not"},
        {"[[x]] y", IN, "[x|x+] \" y\" $", "text after the link"},
        {"[[a|b|c]]", IN, "[a|b|c!] $", "further parameters pass on"},
        {"[[]]", IN, "\"[[]]\" $", "empty target: plain"},
        {"[[ |y]]", IN, "\"[[ |y]]\" $", "blank target: plain"},
        {"{{ }}", IN, "\"{{ }}\" $", "blank template name: plain"},
        {"a [[x", IN, "\"a [[x\" $", "unclosed link: plain"},
        {"{{x|y", IN, "\"{{x|y\" $", "unclosed template: plain"},
        {"[[x]", IN, "\"[[x]\" $", "half a closer at the end"},
        {"{{a|[[b|c]]|d}}", IN, "{a|[[b|c]]|d} $", "a nested link is one parameter"},
        {"{{k|{{x|y}}|z}} w", IN, "{k|{{x|y}}|z+} \" w\" $", "a nested template too"},
        {"{{a|}}", IN, "{a|} $", "an empty parameter stays"},
        {"[[a|x]]]]", IN, "[a|x!+] \"]]\" $", "extra closers are plain"},
        {"x[y]z{w}", IN, "\"x[y]z{w}\" $", "single brackets are plain"},
        {"''''", IN, "$", "four apostrophes do nothing"},
        {"'''''''", IN, "~2 $", "seven toggle bold"},
        {"'", IN, "\"'\" $", "one apostrophe is plain"},
        {"''a'''b'''''c", IN, "~1 \"a\" ~2 \"b\" ~3 \"c\" $", "italic, bold, both"},
        {"it's", IN, "\"it's\" $", "an apostrophe inside a word"},
    };
    // The reason of each case is printed with its text when it fails.
    for (const auto& c : cases)
        EXPECT_EQ(record(c.text, c.mode), c.expected) << c.text << ": " << c.why;
}

TEST(WikiRun, Breaks)
{
    // The line break cases mix INLINE and ARTICLE: only ARTICLE treats a bullet or colon at the
    // very start as a break, and inline ":" stays plain.
    const Case cases[] = {
        {"a\nb", IN, "\"a\nb\" $", "a lone newline in a plain line is text"},
        {"* a\nb", AR, "#SB1 \"a\nb\" $", "the start bullet does not change the feature"},
        {"x\n* a\nb", AR, "#SN0 \"x\" #BB0 \"a\" #BN0 \"b\" $", "a bullet line ends"},
        {"x\n\n\ny", IN, "\"x\" #PN0 \"y\" $", "three newlines: one paragraph"},
        {"x\n\n* y", IN, "\"x\" #PB0 \"y\" $", "a paragraph that starts a bullet"},
        {"x\n::  y", IN, "\"x\" #BI2 \"y\" $", "colons and spaces are eaten"},
        {"::y", AR, "#SI2 \"y\" $", "an article starting with an indent"},
        {":", AR, "#SI1 $", "a colon alone"},
        {":", IN, "\":\" $", "no start handling inline"},
        {"*  x", AR, "#SB1 \"x\" $", "a bullet at the start"},
        {"x\n* a\n", AR, "#SN0 \"x\" #BB0 \"a\" #BN0 $", "a final newline after a bullet"},
        {"x\n", IN, "\"x\n\" $", "a final newline after a plain line"},
        {"x\n\n", IN, "\"x\" #PN0 $", "newlines to the end"},
        {"", AR, "$", "an empty article"},
        {"", IN, "$", "an empty fragment"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(record(c.text, c.mode), c.expected) << c.text << ": " << c.why;
}

TEST(WikiRun, DefaultLinkText)
{
    DefaultTextEngine eng;
    // The default text takes the text's place in the parameters without "!", because the source
    // gave none; "pc:41" has no default and keeps its target.
    wiki::run(eng, "[[pu:41]] [[pc:41]]", IN);
    EXPECT_EQ(eng.log, "[pu:41|U+41+] \" \" [pc:41|pc:41] $");
}

TEST(WikiSkipParam, Outcomes)
{
    using O = wiki::ParamEnd::Outcome;
    struct P
    {
        std::string_view text;
        char closer;
        O outcome;
        size_t paramLength; // of the parameter; next is checked for CLOSED and BAR
    } cases[] = {
        {"abc]]x", ']', O::CLOSED, 3},    {"a|b]]", ']', O::BAR, 1},
        {"[[a|b]]|c]]", ']', O::BAR, 7},  {"a}}b]]", ']', O::CLOSED, 4},
        {"{{a]]}}]]", ']', O::CLOSED, 7}, // a "]]" that closes nothing open inside is skipped
        {"abc", ']', O::UNCLOSED, 3},     {"ab]", ']', O::UNCLOSED, 3},
        {"ab[", ']', O::UNCLOSED, 3},     {"[[a]]", ']', O::UNCLOSED, 5},
    };
    for (const auto& c : cases) {
        const char* b = c.text.data();
        const char* e = b + c.text.size();
        // skipParam scans from b to e and reports where the parameter ends and where scanning
        // resumes.
        auto r = wiki::skipParam(b, e, c.closer);
        EXPECT_EQ(r.outcome, c.outcome) << c.text;
        EXPECT_EQ(static_cast<size_t>(r.paramEnd - b), c.paramLength) << c.text;
        // CLOSED skips two closer characters, BAR one, and UNCLOSED none. For example, "abc]]x"
        // ends the parameter at 3, and next is at 5.
        const size_t sepLength = (c.outcome == O::CLOSED) ? 2 : (c.outcome == O::BAR) ? 1 : 0;
        EXPECT_EQ(r.next, r.paramEnd + sepLength) << c.text;
    }
}

TEST(WikiProbeWeights, Runs)
{
    using W = wiki::Weight;
    struct P
    {
        std::string_view text;
        Flags<W> expected;
    } cases[] = {
        {"plain", {}},     {"''a", W::ITALIC},
        {"'''a", W::BOLD}, {"'''''", W::ITALIC | W::BOLD},
        {"''''", {}},      {"''a'''", W::ITALIC | W::BOLD},
        {"it's", {}},
    };
    // probeWeights returns the weights that the apostrophe runs of the text would leave turned on.
    for (const auto& c : cases)
        EXPECT_EQ(wiki::probeWeights(c.text.data(), c.text.data() + c.text.size()), c.expected)
            << c.text;
}

// Every sequence of toggles must write properly nested tags, and the finishing tag must close
// exactly what is open.
TEST(WikiHtWeight, TagsStayNested)
{
    using W = wiki::Weight;
    const Flags<W> toggles[] = {W::ITALIC, W::BOLD, W::ITALIC | W::BOLD};
    // Walks a string made only of tags, keeping a stack of tag letters. A closing tag must match
    // the top, and the stack must be empty at the end.
    auto check = [](const std::string& html) {
        std::vector<char> open;
        for (size_t i = 0; i < html.size();) {
            const bool closing = html[i + 1] == '/';
            const char tag = html[i + (closing ? 2 : 1)];
            if (closing) {
                if (open.empty() || open.back() != tag)
                    return false;
                open.pop_back();
            } else {
                open.push_back(tag);
            }
            i = html.find('>', i) + 1;
        }
        return open.empty();
    };
    // n from 1 to 4 gives 3, 9, 27 and 81 sequences, 120 in all.
    for (int n = 1; n <= 4; ++n) {
        int combos = 1;
        for (int i = 0; i < n; ++i)
            combos *= 3;
        for (int k = 0; k < combos; ++k) {
            wiki::HtWeight w;
            std::string html;
            std::string seq;
            // The base-3 digits of k choose the toggles from the lowest up: k = 5 with n = 2 gives
            // digits 2 then 1, both weights and then bold.
            for (int i = 0, x = k; i < n; ++i, x /= 3) {
                html += w.toggle(toggles[x % 3]);
                seq += std::to_string(toggles[x % 3].numeric());
                // Restarting inside a nested element and finishing it must balance too.
                EXPECT_TRUE(check(std::string(w.restartingTag()) + std::string(w.finishingTag())))
                    << seq;
            }
            // Closes whatever the sequence left open, so the whole string must balance.
            html += w.finishingTag();
            EXPECT_TRUE(check(html)) << seq << ": " << html;
        }
    }
}

TEST(WikiHtWeight, FlagsFollowToggles)
{
    using W = wiki::Weight;
    wiki::HtWeight w;
    EXPECT_EQ(w.toggle(W::BOLD), "<b>");
    EXPECT_EQ(w.toggle(W::ITALIC), "<i>");
    EXPECT_EQ(w.flags(), W::ITALIC | W::BOLD);
    // Bold is the outer tag, so dropping it closes the inner i first, then b, and reopens i.
    EXPECT_EQ(w.toggle(W::BOLD), "</i></b><i>");
    EXPECT_EQ(w.flags(), Flags<W>(W::ITALIC));
    EXPECT_EQ(w.finishingTag(), "</i>");
}

TEST(WikiAppendHtml, EscapesFive)
{
    QString s = "x";
    // A non-ASCII UTF-8 sequence passes through unchanged; only the five characters are turned
    // into entities.
    wiki::appendHtml(s, "a\"&'<>b\xC3\xA9");
    EXPECT_EQ(s, QString::fromUtf8("xa&quot;&amp;&apos;&lt;&gt;b\xC3\xA9"));
}
