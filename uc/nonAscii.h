#pragma once

// Folding of accented Latin letters and a few typographic marks to plain ASCII, so that
// names such as "Café" are found by the word "cafe".

namespace srh {

// The ASCII character that a non-ASCII code point folds to, or 0 when the code point is
// dropped. The case of a folded letter is not significant: matching upper-cases it.
char foldNonAscii(char32_t c);

} // namespace srh
