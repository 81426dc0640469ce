/*
 * Reads a JSON release list to decide whether the running version is current for this platform.
 * checkPageForUpdate parses the page and walks the releases in order, expecting newest first: for
 * each usable one, checkJsonVersionForUpdate compares its name as a version with the running one,
 * and checkJsonPlatforms looks for an asset built for one of the platforms. The SmallRes result
 * tells the loop to go on, to keep a copy of the reply, or to stop.
 */
#include "app/parsers.h"

#include "core/u_Strings.h"

#include <rapidjson/document.h>

#include <optional>

namespace github {

namespace {

enum class SmallRes : uint8_t
{
    IGNORE,   // go on
    REMEMBER, // go on, and keep a copy of the reply
    FOUND,    // decision made, stop
    OLDER     // an older release was reached: stop and bring back the kept copy
};

constexpr Version HOOK_NOT_JSON{0, 0, 1, 0};
constexpr Version HOOK_BAD_NAME{0, 0, 2, 0};

using JsonValue = rapidjson::Value;

// Only the JSON value true counts; a missing member or the string "true" does not.
bool isTrue(const JsonValue& obj, const char* name)
{
    auto it = obj.FindMember(name);
    return it != obj.MemberEnd() && it->value.IsTrue();
}

std::optional<std::string_view> stringMember(const JsonValue& obj, const char* name)
{
    auto it = obj.FindMember(name);
    if (it == obj.MemberEnd() || !it->value.IsString())
        return std::nullopt;
    // The view points into the parsed document, so it is valid only while doc lives; the reply
    // copies the name into a string.
    return std::string_view(it->value.GetString(), it->value.GetStringLength());
}

SmallRes checkJsonPlatforms(const JsonValue& release, std::span<const std::string_view> platforms,
                            UpdateReply& reply, UpdateCode matchCode, SmallRes noMatch)
{
    auto assets = release.FindMember("assets");
    // Without an assets array the release is remembered as ABANDON whatever noMatch says, so even
    // an equal version lets the scan go on.
    if (assets == release.MemberEnd() || !assets->value.IsArray()) {
        reply.code = UpdateCode::ABANDON;
        return SmallRes::REMEMBER;
    }
    for (const auto& asset : assets->value.GetArray()) {
        if (!asset.IsObject())
            continue;
        auto name = stringMember(asset, "name");
        if (!name)
            continue;
        // Only the last extension goes: "x-linux64.tar.gz" leaves the piece "linux64.tar".
        auto stem = name->substr(0, name->rfind('.'));
        // "app-1.2-Win64.zip" gives pieces "app", "1.2" and "Win64", and the platform "win64"
        // matches the last, case ignored.
        for (auto piece : str::splitSv(stem, '-')) {
            for (auto platform : platforms) {
                if (lat::areCaseEqual(piece, platform)) {
                    reply.code = matchCode;
                    return SmallRes::FOUND;
                }
            }
        }
    }
    reply.code = UpdateCode::ABANDON;
    return noMatch;
}

SmallRes checkJsonVersionForUpdate(const JsonValue& release, const Version& running,
                                   std::span<const std::string_view> platforms, UpdateReply& reply)
{
    if (!release.IsObject())
        return SmallRes::IGNORE;
    // Drafts and prereleases are never offered and stop nothing.
    if (isTrue(release, "draft") || isTrue(release, "prerelease"))
        return SmallRes::IGNORE;
    auto name = stringMember(release, "name");
    if (!name)
        return SmallRes::IGNORE;

    // For HOOK_BAD_NAME the name is replaced by one holding markup, which decide escapes.
    reply.versionName = (running == HOOK_BAD_NAME) ? "alpha<br>bravo" : std::string(*name);
    reply.version = Version::parsePermissive(reply.versionName);
    // No version in the name: BAD_VER, but the scan goes on and a later release may overwrite the
    // code.
    if (reply.version.major == 0 && reply.version.minor == 0 && reply.version.patch == 0) {
        reply.code = UpdateCode::BAD_VER;
        return SmallRes::IGNORE;
    }
    // Running 1.2: a 1.1 release stops the scan as EARLIER, unless a copy was kept earlier.
    if (reply.version < running) {
        reply.code = UpdateCode::EARLIER;
        return SmallRes::OLDER;
    }
    if (reply.version == running)
        return checkJsonPlatforms(release, platforms, reply, UpdateCode::OK, SmallRes::FOUND);
    return checkJsonPlatforms(release, platforms, reply, UpdateCode::LATER, SmallRes::REMEMBER);
}

} // namespace

UpdateReply::UpdateReply(std::span<const std::string_view> platforms)
{
    if (!platforms.empty())
        platform = platforms.front();
}

UpdateReply checkPageForUpdate(std::string_view page, const Version& running,
                               std::string_view platformList)
{
    // The hook version makes the page text fail to parse.
    if (running == HOOK_NOT_JSON)
        page = "Something really bad";

    // "win64|windows" gives two platforms; the constructor keeps the first for the ABANDON
    // message.
    auto platforms = str::splitSv(platformList, '|');
    UpdateReply reply(platforms);

    constexpr std::string_view BOM = "\xEF\xBB\xBF";
    if (page.starts_with(BOM))
        page.remove_prefix(BOM.size());
    // The iterative parser keeps its stack on the heap: deeply nested input cannot
    // overflow the thread's stack.
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(page.data(), page.size());
    // On a parse error, a non-array or an empty array the reply comes back as constructed.
    if (doc.HasParseError() || !doc.IsArray() || doc.Empty())
        return reply;

    std::optional<UpdateReply> saved;
    bool stopped = false;
    for (const auto& release : doc.GetArray()) {
        auto res = checkJsonVersionForUpdate(release, running, platforms, reply);
        if (res == SmallRes::FOUND) {
            stopped = true;
            break;
        }
        if (res == SmallRes::OLDER) {
            // The restored copy is the last one remembered, so its version and code replace the
            // older release's.
            if (saved)
                reply = *saved;
            stopped = true;
            break;
        }
        if (res == SmallRes::REMEMBER)
            saved = reply;
    }
    // Running 1.2 for win64: 1.3 without a win64 asset is remembered as ABANDON, 1.1 stops the
    // scan and restores it, and ABANDON becomes OK. Only a scan that runs off the end keeps
    // ABANDON.
    if (stopped && reply.code == UpdateCode::ABANDON)
        reply.code = UpdateCode::OK;
    return reply;
}

} // namespace github
