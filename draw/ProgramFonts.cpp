/*
 * Connects the font table to the program's font files: the one installer, set by useProgramFonts,
 * passes each request to installTempFontRel and repacks the result as the table's InstalledFont.
 */
#include "draw/ProgramFonts.h"

#include "draw/TempFont.h"
#include "uc/UcFonts.h"

namespace {

class Coverage final : public uc::FontCoverage
{
public:
    explicit Coverage(CompressedBits&& x) : fBits(std::move(x)) {}
    bool has(char32_t cp) const noexcept override { return fBits.have(cp); }

private:
    CompressedBits fBits;
};

class Installer final : public uc::FontInstaller
{
public:
    uc::InstalledFont install(std::string_view fileName, bool dehintDottedCircle,
                              char32_t trigger) override
    {
        auto font = installTempFontRel(fileName, dehintDottedCircle, trigger);
        uc::InstalledFont r;
        r.tempId = font.id;
        r.families = std::move(font.families);
        // Coverage stays null for a file registered unpatched, since no code point set was
        // collected for it.
        if (!font.coverage.empty())
            r.coverage = std::make_unique<Coverage>(std::move(font.coverage));
        return r;
    }
};

} // namespace

void useProgramFonts()
{
    static Installer installer;
    uc::setFontInstaller(&installer);
}
