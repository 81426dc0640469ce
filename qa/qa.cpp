/*
 * Maintainer dumps and statistics. testFonts walks all code points and writes runs that share a
 * block and a drawing label. testHttp makes three requests through a synchronous client and logs
 * each result, using the adjustable globals loopbackHost and httpPause. blockFontStats splits a
 * block's code points into tofu, font-free and per-font counts, and blockFontStatsText formats
 * them. dumpTiles writes the emoji picture files the library needs, with priorities, as XML.
 */
#include "qa/qa.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include <pugixml.hpp>

#include "myht/MyHttpClient.h"
#include "myht/UpdateVer.h"
#include "draw/emoji.h"
#include "draw/routines.h"
#include "uc/UcData.h"
#include "uc/UcFonts.h"
#include "uc/UcLib.h"

namespace qa {

std::string loopbackHost = "localhost";
std::chrono::milliseconds httpPause{2000};

namespace {

// Reads the UTF-8 bytes as char without copying, so the view lives only as long as its source.
std::string_view asSv(std::u8string_view x)
{
    return {reinterpret_cast<const char*>(x.data()), x.size()};
}

// Strips one .ttf or .otf ending, so "Noto.ttf" gives "Noto"; other names stay whole.
std::string_view withoutFontExtension(std::string_view name)
{
    if (name.size() >= 4 && (name.ends_with(".ttf") || name.ends_with(".otf")))
        name.remove_suffix(4);
    return name;
}

// Every method at or after VIRTUAL_VIRAMA in the enum counts as drawn without a font.
bool needsNoFont(uc::DrawMethod method)
{
    return method >= uc::DrawMethod::VIRTUAL_VIRAMA;
}

// Uses graphic emoji and no glyph-style sets, the same settings as DrawMethodRequest.
uc::DrawMethod qaDrawMethod(const uc::Cp& cp)
{
    return cp.drawMethod(uc::EmojiDraw::MOSTLY_GRAPHIC, uc::GlyphStyleSets::EMPTY);
}

std::string_view fontLayoutLabel(const uc::Cp& cp)
{
    switch (qaDrawMethod(cp)) {
    case uc::DrawMethod::VIRTUAL_VIRAMA:
        return "[Virtual virama]";
    case uc::DrawMethod::ABBREVIATION:
        return "[Abbreviation]";
    case uc::DrawMethod::CUSTOM_CONTROL:
        return "[Custom control]";
    case uc::DrawMethod::SVG_EMOJI:
        return "[SVG emoji]";
    default:
        break;
    }
    // Any other method gets the family the Qa matcher picks, or [Tofu] when it finds none.
    auto font = cp.font(match::Qa::INST);
    return font ? font->family : std::string_view("[Tofu]");
}

// Writes one run line. A single code is padded with dots, so 0041 becomes "0041......", ten
// characters like "0041..005A". A five-digit code gets five dots to match.
void writeRun(std::ostream& os, char32_t first, char32_t last, std::string_view label)
{
    char buf[50];
    if (first != last) {
        std::snprintf(buf, sizeof(buf), "%04X%s%04X: ", unsigned(first),
                      last == first + 1 ? ", " : "..", unsigned(last));
    } else {
        // As wide as a range of two codes of the same digit count, so that labels line up
        std::snprintf(buf, sizeof(buf), "%04X..%.*s: ", unsigned(first), first > 0xFFFF ? 5 : 4,
                      ".........");
    }
    os << buf << withoutFontExtension(label) << '\n';
}

} // namespace

int testFonts(const std::filesystem::path& fname)
{
    if (fname.empty())
        return DUMP_EMPTY_PATH;
    std::ofstream os(fname);
    if (!os.is_open())
        return DUMP_CANNOT_OPEN;

    // State of the run being gathered; a run is written only when a code point breaks it, or at
    // the end.
    const uc::Block* runBlock = nullptr;
    std::string_view runLabel;
    char32_t runFirst = 0, runLast = 0;
    bool hasRun = false;
    for (size_t i = 0; i < uc::N_CPS; ++i) {
        const auto& cp = uc::cpInfo[i];
        const char32_t code = cp.code.value();
        auto block = uc::blockOf(code);
        auto label = fontLayoutLabel(cp);
        // Codes need not be adjacent: an entry joins the run whenever its block and label match,
        // whatever codes lie between.
        if (hasRun && block == runBlock && label == runLabel) {
            runLast = code;
            continue;
        }
        if (hasRun)
            writeRun(os, runFirst, runLast, runLabel);
        // A block header comes before the first run and at every change of block. Code points in
        // no block get [No block].
        if (!hasRun || block != runBlock)
            os << "== " << (block ? asSv(block->name) : std::string_view("[No block]")) << '\n';
        runBlock = block;
        runLabel = label;
        runFirst = runLast = code;
        hasRun = true;
    }
    // The last run has nothing after it to flush it, so it is written here.
    if (hasRun)
        writeRun(os, runFirst, runLast, runLabel);
    return DUMP_OK;
}

int testHttp(const std::filesystem::path& fname)
{
    if (fname.empty())
        return DUMP_EMPTY_PATH;
    std::ofstream os(fname);
    if (!os.is_open())
        return DUMP_CANNOT_OPEN;

    myht::SyncClient client;
    // Waits before the first request, 2 s by default.
    std::this_thread::sleep_for(httpPause);
    const std::string urls[]{
        updatever::releaseListUrl(),
        "https://" + updatever::apiHost + "/404",
        "http://" + loopbackHost + ":1/",
    };
    for (auto& url : urls) {
        // Written before the request, so a hang shows where it happened
        os << url << ": " << std::flush;
        auto result = client.run(url);
        // A result that tests true writes its HTTP code, even 404; otherwise the client's error
        // text is written.
        if (result)
            os << result.httpCode;
        else
            os << "ERROR: " << result.errorText;
        os << '\n';
    }
    return DUMP_OK;
}

BlockFontStats blockFontStats(const uc::Block& block)
{
    BlockFontStats r;
    int nTofu = 0, nNonFont = 0;
    std::unordered_map<std::string_view, int> byFont;
    // Both ends of the block are included. Unencoded code points have no entry and are not
    // counted.
    for (char32_t c = block.startingCp; c <= block.endingCp; ++c) {
        auto cp = uc::cpsByCode[c];
        if (!cp)
            continue;
        ++r.nChars;
        // Font-free drawing is checked first, so such code points never count as tofu or under a
        // font.
        if (needsNoFont(qaDrawMethod(*cp))) {
            ++nNonFont;
        } else if (auto font = cp->font(match::NullForTofu::INST)) {
            ++byFont[font->family];
        } else {
            ++nTofu;
        }
    }
    if (nTofu > 0)
        r.lines.push_back({BlockFontLine::TOFU, "[Tofu]", {}, nTofu});
    if (nNonFont > 0)
        r.lines.push_back({BlockFontLine::NON_FONT, "[Non-font]", {}, nNonFont});
    // Only the font lines are sorted; the tofu and non-font lines stay in front.
    const auto firstFont = r.lines.size();
    for (auto& [name, count] : byFont) {
        std::string shown(withoutFontExtension(name));
        std::string key = shown;
        // ASCII-only upper-casing gives a case-blind order, so "noto" sorts alongside "Noto".
        for (auto& ch : key)
            if (ch >= 'a' && ch <= 'z')
                ch = static_cast<char>(ch - 'a' + 'A');
        r.lines.push_back({BlockFontLine::FONT, std::move(shown), std::move(key), count});
    }
    std::sort(r.lines.begin() + firstFont, r.lines.end(),
              [](const BlockFontLine& x, const BlockFontLine& y) { return x.sortKey < y.sortKey; });
    return r;
}

QString blockFontStatsText(const uc::Block& block, const BlockFontStats& stats)
{
    QString s = "Block: " + QString::fromUtf8(asSv(block.name)) +
                "\nTotal: " + QString::number(stats.nChars);
    for (auto& line : stats.lines)
        s += "\n" + QString::fromStdString(line.name) + ": " + QString::number(line.count);
    return s;
}

bool dumpTiles(const uc::GlyphStyleSets& sets, const std::filesystem::path& fname)
{
    pugi::xml_document doc;
    auto root = doc.append_child("opt");
    char buf[80];
    // Single code points are left out of the second pass: their pictures are no trouble
    auto addFile = [&](std::u32string_view sequence, int prio, bool onlySequences) {
        // EmojiPainter puts the sequence's picture file name in buf. A name with no '-' is taken
        // as a single code point and skipped when only sequences are wanted.
        auto name = EmojiPainter::getFileName(buf, sequence, {});
        if (onlySequences && name.find('-') == std::string_view::npos)
            return;
        auto file = root.append_child("file");
        file.append_attribute("name") = std::string(name).c_str();
        file.append_attribute("prio") = prio;
    };

    // First pass: every emoji tile of every library node gets priority 0. The tiles are remembered
    // so the second pass skips their sequences.
    std::unordered_set<std::u32string_view> tiles;
    for (auto& node : uc::allLibNodes()) {
        for (auto& tile : getCharTiles(node)) {
            if (tile.isEmoji(sets)) {
                addFile(tile.text, 0, false);
                tiles.insert(tile.text);
            }
        }
    }
    for (auto& node : uc::allLibNodes()) {
        if (node.value.empty() || tiles.contains(node.value))
            continue;
        // Each remaining node's own value gets the node's parent index as its priority.
        addFile(node.value, node.iParent, true);
    }
    // Tab-indented UTF-8; returns false when pugixml cannot save the file.
    return doc.save_file(fname.c_str(), "\t", pugi::format_indent, pugi::encoding_utf8);
}

} // namespace qa
