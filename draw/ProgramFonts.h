#pragma once

// Where the font table gets its program fonts: the files in Fonts/ beside the executable,
// installed under the private family prefix.

// From now on the font table installs its program fonts through installTempFontRel.
void useProgramFonts();
