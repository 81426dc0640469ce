/*
 * rulesFor turns a list of installed faces (family and width) into rules: narrowed widths to
 * reject, narrowed faces kept because their family has no normal width, and UI families rejected
 * because their twin exists. toXml writes these rules as fontconfig match XML, and install and
 * release apply and drop them. One test runs against the fonts really installed.
 */
#include "draw/FaceFilter.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using facefilter::Face;
using facefilter::RANGE_WIDTH;
using Kept = std::vector<std::pair<std::string, int>>;

// leftOutFamilies defaults to empty so that most cases can omit it.
struct RulesCase
{
    const char* why;
    std::vector<Face> faces;
    std::vector<int> leftOutWidths;
    Kept keptFaces;
    std::vector<std::string> leftOutFamilies = {};
};

// In "narrowed beside normal", family A has width 100, so its widths 75 and 87 are rejected,
// sorted and merged without duplicates. In "a family only narrowed is kept", B has no normal
// width, so both of its faces are kept. Width 150 counts as normal, and a RANGE_WIDTH face keeps
// its family. "Sans Lao UI" has no twin and stays, and "UI" and " UI" are not UI families.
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
    {"a UI family goes where its twin is installed",
     {{"Sans Thai UI", 100}, {"Sans Thai", 100}, {"Sans Lao UI", 100}, {"UI", 100}, {" UI", 100}},
     {},
     {},
     {"Sans Thai UI"}},
    {"a UI family with a narrowed twin",
     {{"A UI", 100}, {"A UI", 75}, {"A", 75}},
     {75},
     {{"A", 75}},
     {"A UI"}},
};

TEST(FaceFilter, Rules)
{
    for (const auto& c : RULES_CASES) {
        const auto rules = facefilter::rulesFor(c.faces);
        EXPECT_EQ(rules.leftOutWidths, c.leftOutWidths) << c.why;
        EXPECT_EQ(rules.keptFaces, c.keptFaces) << c.why;
        EXPECT_EQ(rules.leftOutFamilies, c.leftOutFamilies) << c.why;
        EXPECT_EQ(rules.isEmpty(), c.leftOutWidths.empty() && c.leftOutFamilies.empty()) << c.why;
    }
}

TEST(FaceFilter, TooManyKeptFacesMeanNoRules)
{
    std::vector<Face> faces{{"A", 100}, {"A", 75}};
    // Adds MAX_KEPT_FACES + 1 families that are only narrowed. Past the limit, the width rules are
    // dropped entirely, and at the limit they are kept.
    for (size_t i = 0; i <= facefilter::MAX_KEPT_FACES; ++i)
        faces.push_back({"Narrow" + std::to_string(i), 75});
    EXPECT_TRUE(facefilter::rulesFor(faces).isEmpty());
    faces.pop_back();
    EXPECT_EQ(facefilter::rulesFor(faces).keptFaces.size(), facefilter::MAX_KEPT_FACES);

    // The UI families go all the same
    faces.push_back({"Narrow" + std::to_string(facefilter::MAX_KEPT_FACES), 75});
    faces.push_back({"Narrow0 UI", 100});
    faces.push_back({"Narrow1 UI", 100});
    // Even when the width rules are dropped, UI families with installed twins are still rejected.
    const auto rules = facefilter::rulesFor(faces);
    EXPECT_TRUE(rules.leftOutWidths.empty());
    EXPECT_TRUE(rules.keptFaces.empty());
    EXPECT_EQ(rules.leftOutFamilies, (std::vector<std::string>{"Narrow0 UI", "Narrow1 UI"}));
}

TEST(FaceFilter, XmlEscapesFamiliesAndLeavesRangesWithoutWidth)
{
    facefilter::Rules rules;
    rules.leftOutWidths = {75};
    rules.keptFaces = {{"A&B <\"x'>", 63}, {"V", RANGE_WIDTH}};
    rules.leftOutFamilies = {"T&T UI"};
    const auto xml = facefilter::toXml(rules);
    // Family names are XML-escaped, a face with a width gets a width element, and a RANGE_WIDTH
    // face gets none.
    EXPECT_NE(xml.find("<string>A&amp;B &lt;&quot;x&apos;&gt;</string></patelt>"
                       "<patelt name=\"width\"><int>63</int>"),
              xml.npos)
        << xml;
    EXPECT_NE(xml.find("<string>V</string></patelt></pattern>"), xml.npos) << xml;
    EXPECT_NE(xml.find("<rejectfont><pattern><patelt name=\"width\"><int>75</int>"), xml.npos)
        << xml;
    EXPECT_NE(xml.find("<pattern><patelt name=\"family\"><string>T&amp;T UI</string></patelt>"
                       "</pattern></rejectfont>"),
              xml.npos)
        << xml;
}

// On the installed fonts: just the narrowed faces of families with a normal width go, and the
// UI families with their twins
TEST(FaceFilter, InstalledFacesKeepEveryFamily)
{
    // This test depends on the machine's fonts. defaultFaces lists them before the rules apply,
    // and currentFaces lists them after.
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
    const auto rules = facefilter::rulesFor(before);
    const std::set<std::string> leftOutFamilies(rules.leftOutFamilies.begin(),
                                                rules.leftOutFamilies.end());
    // Mirrors the rules: a rejected UI family, or, when width rules exist, a narrowed face with a
    // fixed width in a family that also has a normal width.
    const auto isLeftOut = [&](const Face& face) {
        return leftOutFamilies.contains(face.family) ||
               (!rules.leftOutWidths.empty() && face.width != RANGE_WIDTH && face.width < 100 &&
                normal.contains(face.family));
    };
    size_t nLeftOut = 0;
    for (const auto& face : before)
        if (isLeftOut(face))
            ++nLeftOut;
    for (const auto& face : after) {
        familiesAfter.insert(face.family);
        EXPECT_FALSE(isLeftOut(face)) << face.family << " " << face.width;
    }
    for (const auto& family : leftOutFamilies)
        familiesBefore.erase(family);
    // Every family except the rejected UI ones must survive, and exactly the faces that isLeftOut
    // flags must disappear.
    EXPECT_EQ(familiesAfter, familiesBefore);
    EXPECT_EQ(after.size(), before.size() - nLeftOut);

    facefilter::release();
    EXPECT_EQ(facefilter::currentFaces().size(), before.size()) << "the default again";
    // A second release runs with the rules already dropped.
    facefilter::release();
}

} // namespace
