#pragma once

// The program's own font files: registered with Qt for this process only, each TrueType or
// OpenType file renamed in memory first, so that no installed font of the same family can
// stand in for it.

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The private family prefix: decimal digits that start no installed family name.
// Empty until the main window sets it, once, at start-up.
extern std::string tempPrefix;

// A sparse set of code points in blocks of 4096 bits: the coverage of a program font.
class CompressedBits
{
public:
    static constexpr unsigned BLOCK_SHIFT = 12;

    class Block
    {
    public:
        static constexpr unsigned N_BITS = 1u << BLOCK_SHIFT;
        // Bit numbers from N_BITS up are ignored.
        void set(unsigned bit) noexcept;
        void erase(unsigned bit) noexcept;
        bool have(unsigned bit) const noexcept;

    private:
        std::array<uint64_t, N_BITS / 64> fWords{};
    };

    void add(char32_t cp);
    void erase(char32_t cp) noexcept;
    bool have(char32_t cp) const noexcept;
    // No bit was ever added.
    bool empty() const noexcept { return fBlocks.empty(); }
    size_t nSlots() const noexcept { return fBlocks.size(); }

private:
    std::vector<std::unique_ptr<Block>> fBlocks; // slot = cp >> 12, null when untouched
};

struct TempFont
{
    int id = -1; // Qt's application-font id; -1 when the install failed
    QStringList families;
    CompressedBits coverage; // empty when the file was registered unpatched
};

// The absolute path of "Fonts/<fname>" beside the executable.
QString expandTempFontName(std::string_view fname);

// installTempFontFull of the file in "Fonts/".
TempFont installTempFontRel(std::string_view fname, bool dehintDottedCircle, char32_t trigger);

// Registers one font file with Qt: renamed under tempPrefix, its character map collected into
// the coverage and, when asked, the glyph of U+25CC dehinted. The file is mapped privately
// where a guard can hold the mapping, else read into memory, and patched there; Qt reads those
// bytes, which therefore stay for the rest of the run (see PrivateMap). `trigger` is the code
// point on whose behalf the font is loaded; the install does not depend on it. A failure prints
// "ERROR: " (when the file was damaged) and "Cannot install " lines on standard output.
TempFont installTempFontFull(const QString& path, bool dehintDottedCircle, char32_t trigger);
