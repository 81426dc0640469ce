#include "draw/FaceFilter.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using facefilter::Face;
using facefilter::RANGE_WIDTH;
using Kept = std::vector<std::pair<std::string, int>>;

struct RulesCase
{
    const char* why;
    std::vector<Face> faces;
    std::vector<int> leftOutWidths;
    Kept keptFaces;
};

const RulesCase RULES_CASES[]{
    {"no faces", {}, {}, {}},
    {"normal widths only", {{"A", 100}, {"A", 125}}, {}, {}},
    {"narrowed beside normal", {{"A", 100}, {"A", 75}, {"A", 87}, {"A", 75}}, {75, 87}, {}},
    {"a family only narrowed is kept",
     {{"A", 100}, {"A", 63}, {"B", 63}, {"B", 75}},
     {63},
     {{"B", 63}, {"B", 75}}},
    {"nothing left out, so no rules", {{"B", 75}}, {}, {}},
    {"a variable width keeps its family",
     {{"A", 100}, {"A", 75}, {"V", RANGE_WIDTH}},
     {75},
     {{"V", RANGE_WIDTH}}},
    {"wider than normal counts as normal", {{"W", 150}, {"W", 87}}, {87}, {}},
};

TEST(FaceFilter, Rules)
{
    for (const auto& c : RULES_CASES) {
        const auto rules = facefilter::rulesFor(c.faces);
        EXPECT_EQ(rules.leftOutWidths, c.leftOutWidths) << c.why;
        EXPECT_EQ(rules.keptFaces, c.keptFaces) << c.why;
        EXPECT_EQ(rules.isEmpty(), c.leftOutWidths.empty()) << c.why;
    }
}

TEST(FaceFilter, TooManyKeptFacesMeanNoRules)
{
    std::vector<Face> faces{{"A", 100}, {"A", 75}};
    for (size_t i = 0; i <= facefilter::MAX_KEPT_FACES; ++i)
        faces.push_back({"Narrow" + std::to_string(i), 75});
    EXPECT_TRUE(facefilter::rulesFor(faces).isEmpty());
    faces.pop_back();
    EXPECT_EQ(facefilter::rulesFor(faces).keptFaces.size(), facefilter::MAX_KEPT_FACES);
}

TEST(FaceFilter, XmlEscapesFamiliesAndLeavesRangesWithoutWidth)
{
    facefilter::Rules rules;
    rules.leftOutWidths = {75};
    rules.keptFaces = {{"A&B <\"x'>", 63}, {"V", RANGE_WIDTH}};
    const auto xml = facefilter::toXml(rules);
    EXPECT_NE(xml.find("<string>A&amp;B &lt;&quot;x&apos;&gt;</string></patelt>"
                       "<patelt name=\"width\"><int>63</int>"),
              xml.npos)
        << xml;
    EXPECT_NE(xml.find("<string>V</string></patelt></pattern>"), xml.npos) << xml;
    EXPECT_NE(xml.find("<rejectfont><pattern><patelt name=\"width\"><int>75</int>"), xml.npos)
        << xml;
}

// On the installed fonts: no family goes, and just the narrowed faces of families with a
// normal width do
TEST(FaceFilter, InstalledFacesKeepEveryFamily)
{
    const auto before = facefilter::defaultFaces();
    ASSERT_FALSE(before.empty());
    facefilter::install();
    const auto after = facefilter::currentFaces();

    std::set<std::string> normal, familiesBefore, familiesAfter;
    for (const auto& face : before) {
        familiesBefore.insert(face.family);
        if (face.width >= 100)
            normal.insert(face.family);
    }
    const bool isFiltered = !facefilter::rulesFor(before).isEmpty();
    const auto isNarrowDuplicate = [&](const Face& face) {
        return isFiltered && face.width != RANGE_WIDTH && face.width < 100 &&
               normal.contains(face.family);
    };
    size_t nLeftOut = 0;
    for (const auto& face : before)
        if (isNarrowDuplicate(face))
            ++nLeftOut;
    for (const auto& face : after) {
        familiesAfter.insert(face.family);
        EXPECT_FALSE(isNarrowDuplicate(face)) << face.family << " " << face.width;
    }
    EXPECT_EQ(familiesAfter, familiesBefore);
    EXPECT_EQ(after.size(), before.size() - nLeftOut);
}

} // namespace
