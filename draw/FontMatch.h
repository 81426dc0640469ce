#pragma once

// Search among the installed fonts: which family draws a character best, every family that
// has it, and the private prefix that keeps the program's own fonts apart from installed ones.

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/u_SharedPtr.h"
#include "draw/FontSource.h"

namespace uc {
struct Cp;
}

// A font shared between the search and whoever asked for it.
class QFontTarget : public QFont, public dumb::SpTarget
{
public:
    using QFont::QFont;
    QFontTarget(const QFont& font) : QFont(font) {}
};

// What the search asks of the installed fonts. The default answers from Qt's font database;
// tests list families of their own.
class SysFontDb
{
public:
    virtual ~SysFontDb() = default;
    virtual QStringList families() const;
    virtual bool isSmoothlyScalable(const QString& family) const;
    virtual QList<QFontDatabase::WritingSystem> writingSystems() const;
    virtual QList<QFontDatabase::WritingSystem> writingSystems(const QString& family) const;
    // metrics: the family at 50 points, font merging off
    virtual bool hasChar(const QFontMetrics& metrics, const QString& family, char32_t cp) const;

    static const SysFontDb& qt();
};

class FontMatch : public FontSource
{
public:
    // Preference among CJK fonts; a font gets the largest among the writing systems it serves.
    enum class Cjkp : int
    {
        NONE = 0,
        KOREAN = 1,
        TRADITIONAL_CHINESE = 2,
        JAPANESE = 3,
        SIMPLIFIED_CHINESE = 4
    };

    static constexpr int N_WRITING_SYSTEMS = 34;
    static constexpr int MAIN_FAMILY_PRIORITY = 1'000'000;
    static constexpr int GOODNESS_PRIORITY = 1000;

    // One installed family.
    class Fn : public dumb::SpTarget
    {
    public:
        struct FontRec
        {
            QFont font;
            QFontMetrics metrics;
        };

        QString family;
        std::unique_ptr<FontRec> font; // at 50 points, for coverage tests
        uint64_t wsMask = 1;           // bit w: serves writing system w; bit 0 (Any) always
        int priority = 0;
        Cjkp cjkPriority = Cjkp::NONE;
        uint8_t goodness = 1;

        Fn(FontMatch& owner, const QString& family, int basePriority);
        void checkSupport(QFontDatabase::WritingSystem ws, Cjkp value);
        bool serves(int ws) const noexcept { return (wsMask >> ws) & 1; }
    };
    using SpFn = dumb::Sp<Fn>;

    struct WsFonts
    {
        bool isPresent = false; // false: nothing to offer
        std::vector<SpFn> fonts;
    };

    explicit FontMatch(const QString& mainFamily);
    // db must outlive the object.
    FontMatch(const QString& mainFamily, const SysFontDb& db);

    // The first family, by priority, that has cp; null when none has it.
    dumb::Sp<QFontTarget> sysFontFor(char32_t cp, int pointSize);
    dumb::Sp<QFontTarget> sysFontForTwo(char32_t cp1, char32_t cp2, int pointSize);
    // The first family of ws's list that has the character. When ws has families but none
    // has it, the record is marked NO_SYSTEM_FONT (the records are writable at run time), and
    // a marked record gets null at once.
    dumb::Sp<QFontTarget> sysFontFor(const uc::Cp& cp, QFontDatabase::WritingSystem ws,
                                     int pointSize);
    SysFonts allSysFonts(char32_t cp, QFontDatabase::WritingSystem ws,
                         unsigned long long max) override;

    // The installed family that draws emoji as colour pictures (the one fontconfig names for
    // emoji first, else the first whose name says emoji); empty when none is installed.
    const QString& colourEmojiFamily();

    // Decimal digits, zero-padded, that start no installed family name.
    std::string findPrefix() const;
    // The last font handed out is handed out again for the same family and size.
    dumb::Sp<QFontTarget> getFont(const QString& family, int pointSize);
    // ws's entry, its list built on first use; check isPresent.
    const WsFonts& loadWs(QFontDatabase::WritingSystem ws);

    const std::vector<SpFn>& allFonts() const { return loaded().fAllFonts; }

    static bool prioGreater(const SpFn& x, const SpFn& y);
    static bool cjkPrioGreater(const SpFn& x, const SpFn& y);

private:
    const SysFontDb& fDb;
    // Taken at construction, before the program's own fonts join the database; the records
    // below are built from them on first use, as they are not needed for the first screen.
    QString fMainFamily;
    QStringList fFamilies; // installed at construction, scalable or not
    QList<QFontDatabase::WritingSystem> fWritingSystems;
    // Mutable: a const search builds them too, and only they change then.
    mutable bool fIsLoaded = false;
    std::optional<QString> fColourEmojiFamily;
    // Destroyed bottom-up: the lists (highest writing system first), all fonts, the last font.
    mutable dumb::Sp<QFontTarget> fTmpFont;
    mutable std::vector<SpFn> fAllFonts; // every smoothly scalable family, by descending priority
    mutable std::array<WsFonts, N_WRITING_SYSTEMS> fByWs;

    void retrieveFonts();
    FontMatch& loaded();
    const FontMatch& loaded() const { return const_cast<FontMatch*>(this)->loaded(); }
    bool hasChar(const Fn& fn, char32_t cp) const;
};
