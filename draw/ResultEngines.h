#pragma once

// Icon engines of search results and library nodes: characters and placeholders drawn in the
// window's text colour, which the PixSource is asked for on every paint.

#include "draw/IconEngines.h"
#include "draw/PixSource.h"

namespace uc {
struct Cp;
struct LibNode;
struct GlyphStyleSets;
enum class EmojiDraw : unsigned char;
} // namespace uc

namespace ie {

class Cp : public Veng
{
public:
    Cp(const PixSource& aSource, uc::EmojiDraw aEmojiDraw, const uc::Cp* aCp,
       const uc::GlyphStyleSets& aSets)
        : source(&aSource), emojiDraw(aEmojiDraw), cp(aCp), sets(&aSets)
    {
    }
    Cp* clone() const override { return new Cp(*this); }
    void paint1(QPainter* painter, const QRect& r, qreal scale) override;

private:
    const PixSource* source;
    uc::EmojiDraw emojiDraw;
    const uc::Cp* cp;
    const uc::GlyphStyleSets* sets;
};

class Node : public Veng
{
public:
    Node(const PixSource& aSource, const uc::LibNode& aNode) : source(&aSource), node(&aNode) {}
    Node* clone() const override { return new Node(*this); }
    void paint1(QPainter* painter, const QRect& r, qreal scale) override;

private:
    const PixSource* source;
    const uc::LibNode* node;
};

class Nonchar : public Veng
{
public:
    explicit Nonchar(const PixSource& aSource) : source(&aSource) {}
    Nonchar* clone() const override { return new Nonchar(*this); }
    void paint1(QPainter* painter, const QRect& r, qreal scale) override;

private:
    const PixSource* source;
};

class Murky : public Veng
{
public:
    explicit Murky(const PixSource& aSource) : source(&aSource) {}
    Murky* clone() const override { return new Murky(*this); }
    void paint1(QPainter* painter, const QRect& r, qreal scale) override;

private:
    const PixSource* source;
};

// The text is static ("PUA", "SUR")
class CustomAbbr : public Veng
{
public:
    CustomAbbr(const PixSource& aSource, const char8_t* aText) : source(&aSource), text(aText) {}
    CustomAbbr* clone() const override { return new CustomAbbr(*this); }
    void paint1(QPainter* painter, const QRect& r, qreal scale) override;

private:
    const PixSource* source;
    const char8_t* text;
};

// A block shown as a result: its synthesized icon; start 0 never loads a picture
class Synth : public Veng
{
public:
    Synth(const PixSource& aSource, const uc::SynthIcon& aIcon, char32_t start);
    Synth* clone() const override { return new Synth(*this); }
    void paint1(QPainter* painter, const QRect& r, qreal scale) override;
    bool hasSvg() const { return static_cast<bool>(svg); }

private:
    const PixSource* source;
    const uc::SynthIcon* icon;
    dumb::Sp<LazySvg> svg;
};

} // namespace ie
