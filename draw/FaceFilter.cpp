/*
 * Builds fontconfig rules that thin the system font list and installs them. Faces are read from a
 * configuration as family and width. Widths narrower than normal are rejected when some family has
 * both them and a face of at least normal width, while narrow faces of families with nothing wider
 * are accepted by name. " UI" families are rejected when their base family exists. install loads
 * the defaults, adds the rules as selectfont XML and makes the result current.
 */
#include "draw/FaceFilter.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <set>

namespace facefilter {

namespace {

void appendEscaped(std::string& xml, std::string_view text)
{
    for (char c : text) {
        switch (c) {
        case '&':
            xml += "&amp;";
            break;
        case '<':
            xml += "&lt;";
            break;
        case '>':
            xml += "&gt;";
            break;
        case '"':
            xml += "&quot;";
            break;
        case '\'':
            xml += "&apos;";
            break;
        default:
            xml += c;
        }
    }
}

std::vector<Face> facesOf(FcConfig* config)
{
    std::vector<Face> r;
    FcFontSet* set = FcConfigGetFonts(config, FcSetSystem);
    if (!set)
        return r;
    r.reserve(size_t(set->nfont));
    for (int i = 0; i < set->nfont; ++i) {
        FcPattern* font = set->fonts[i];
        FcChar8* family = nullptr;
        if (FcPatternGetString(font, FC_FAMILY, 0, &family) != FcResultMatch || !family)
            continue;
        // A face without a width counts as normal; a double width is truncated, and any other
        // value type, such as a range, is marked RANGE_WIDTH.
        int width = FC_WIDTH_NORMAL;
        FcValue value;
        if (FcPatternGet(font, FC_WIDTH, 0, &value) == FcResultMatch) {
            if (value.type == FcTypeInteger)
                width = value.u.i;
            else if (value.type == FcTypeDouble)
                width = int(value.u.d);
            else
                width = RANGE_WIDTH;
        }
        r.push_back({reinterpret_cast<const char*>(family), width});
    }
    return r;
}

} // namespace

Rules rulesFor(std::span<const Face> faces)
{
    constexpr std::string_view UI_SUFFIX = " UI";
    std::set<std::string_view> families, normalFamilies;
    for (const auto& face : faces) {
        families.insert(face.family);
        if (face.width >= FC_WIDTH_NORMAL)
            normalFamilies.insert(face.family);
    }
    Rules r;
    // A " UI" family is left out only when its base name is also present: "Foo UI" goes when "Foo"
    // exists. The size test keeps " UI" alone from matching an empty base.
    for (std::string_view family : families)
        if (family.size() > UI_SUFFIX.size() && family.ends_with(UI_SUFFIX) &&
            families.contains(family.substr(0, family.size() - UI_SUFFIX.size())))
            r.leftOutFamilies.emplace_back(family);

    std::set<int> leftOut;
    std::set<std::pair<std::string, int>> kept;
    // Only narrow and range faces are looked at here. Example: "Foo" at 100 and 75 and "Bar" only
    // at 75 give leftOut {75} and kept {("Bar", 75)}, so width 75 is rejected but Bar stays.
    for (const auto& face : faces) {
        if (face.width == RANGE_WIDTH)
            kept.insert({face.family, RANGE_WIDTH});
        else if (face.width < FC_WIDTH_NORMAL) {
            if (normalFamilies.contains(face.family))
                leftOut.insert(face.width);
            else
                kept.insert({face.family, face.width});
        }
    }
    // With no widths to reject, or with more than MAX_KEPT_FACES to accept, no width rules are
    // made; the family rules still stand.
    if (leftOut.empty() || kept.size() > MAX_KEPT_FACES)
        return r;
    r.leftOutWidths.assign(leftOut.begin(), leftOut.end());
    r.keptFaces.assign(kept.begin(), kept.end());
    return r;
}

std::vector<Face> defaultFaces()
{
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config)
        return {};
    auto r = facesOf(config);
    FcConfigDestroy(config);
    return r;
}

std::vector<Face> currentFaces()
{
    // A null configuration makes fontconfig read the current one.
    return facesOf(nullptr);
}

std::string toXml(const Rules& rules)
{
    // fontconfig lets acceptfont patterns override rejectfont ones, which is how kept faces
    // survive the width rejection.
    std::string xml = "<?xml version=\"1.0\"?>\n<fontconfig><selectfont><acceptfont>";
    for (const auto& [family, width] : rules.keptFaces) {
        xml += "<pattern><patelt name=\"family\"><string>";
        appendEscaped(xml, family);
        xml += "</string></patelt>";
        // Without a width element, the accept pattern matches every face of the family.
        if (width != RANGE_WIDTH)
            xml += "<patelt name=\"width\"><int>" + std::to_string(width) + "</int></patelt>";
        xml += "</pattern>";
    }
    xml += "</acceptfont><rejectfont>";
    for (int width : rules.leftOutWidths)
        xml += "<pattern><patelt name=\"width\"><int>" + std::to_string(width) +
               "</int></patelt></pattern>";
    for (const auto& family : rules.leftOutFamilies) {
        xml += "<pattern><patelt name=\"family\"><string>";
        appendEscaped(xml, family);
        xml += "</string></patelt></pattern>";
    }
    xml += "</rejectfont></selectfont></fontconfig>\n";
    return xml;
}

void install()
{
    // The default configuration, read once: its faces show what to leave out, then the rules
    // join it and its font list is built again
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config)
        return;
    const auto faces = facesOf(config);
    const auto rules = rulesFor(faces);
    // Empty rules leave the default configuration to be made current unchanged.
    if (!rules.isEmpty()) {
        const auto xml = toXml(rules);
        if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.c_str()),
                                            FcTrue) ||
            !FcConfigBuildFonts(config)) {
            // Part of the rules may have joined: the default configuration afresh
            FcConfigDestroy(config);
            config = FcInitLoadConfigAndFonts();
            if (!config)
                return;
        }
    }
    FcConfigSetCurrent(config); // takes a reference of its own
    FcConfigDestroy(config);
}

void release()
{
    FcConfigSetCurrent(nullptr);
}

} // namespace facefilter
