#pragma once

// The program's own view of the installed fonts. Many families come in narrowed widths beside
// their normal one (a Noto UI family has 27 condensed faces, DejaVu its Condensed sets), and
// fontconfig weighs every face for each font the program opens, while Qt reads every face at
// start. The program never asks for a narrowed width, so it leaves such faces out where their
// family has a face of normal width; a family that comes only narrowed keeps its faces.
// Nor does it ask for a UI family ("Noto Sans Thai UI", seven weights each): such a family is
// its twin ("Noto Sans Thai") with tighter line spacing, so it goes where the twin is installed.

#include <span>
#include <string>
#include <utility>
#include <vector>

namespace facefilter {

// The width of a face whose width is a range (a variable font), which matches every width
// inside it: its family is kept whole
inline constexpr int RANGE_WIDTH = -1;

// An installed face: its first family name and its fontconfig width (100 is normal)
struct Face
{
    std::string family;
    int width;
};

struct Rules
{
    std::vector<int> leftOutWidths;                     // every narrowed width found, ascending
    std::vector<std::pair<std::string, int>> keptFaces; // family and width, of families with no
                                                        // face of normal width
    std::vector<std::string> leftOutFamilies;           // UI families with their twin, ascending
    bool isEmpty() const { return leftOutWidths.empty() && leftOutFamilies.empty(); }
};

// fontconfig matches every face against every rule while it builds its font list: with more
// kept faces than this the width rules would cost more than they save, and there are none
inline constexpr size_t MAX_KEPT_FACES = 16;

Rules rulesFor(std::span<const Face> faces);

// The faces fontconfig's default configuration finds (loading it anew), and those of the
// current configuration
std::vector<Face> defaultFaces();
std::vector<Face> currentFaces();

// fontconfig's <selectfont> rules for a configuration file: the kept faces accepted (which
// wins over rejecting), the narrowed widths and the UI families rejected
std::string toXml(const Rules& rules);

// Makes the current fontconfig configuration the default one without those faces; keeps the
// default when anything fails. Call before Qt reads the font list.
void install();
// Lets fontconfig free the current configuration (a later use would load the default one):
// once nothing reads fonts any more, so that the rules' configuration does not outlive its
// use, which leak checkers report.
void release();

} // namespace facefilter
