#pragma once

// The description markup: a scanner that finds the next construct ("''", "[[...]]",
// "{{...}}", line and paragraph breaks) and a driver that feeds an engine. The parser writes
// no output of its own; everything goes through the virtual operations of wiki::Engine.

#include <array>
#include <cstdint>
#include <string_view>

#include <QString>

#include "core/u_TypedFlags.h"
#include "core/u_Vector.h"

namespace wiki {

enum class Mode : unsigned char
{
    INLINE, // link texts, template parameters, short texts
    ARTICLE // the first character may open a bullet or an indent
};

enum class Strength : unsigned char
{
    START,
    BREAK,
    PARAGRAPH
};

enum class Feature : unsigned char
{
    NONE,
    INDENT,
    BULLET
};

enum class Weight : unsigned char
{
    ITALIC = 1,
    BOLD = 2
};
DEFINE_ENUM_OPS(Weight)

struct Thing
{
    enum class Type : uint8_t
    {
        NOTHING, // an apostrophe run without effect
        BOLD,
        ITALIC,
        BOLD_ITALIC,
        STOP,
        LINK,
        TEMPLATE,
        LINE_BREAK,
        PARAGRAPH
    };

    Type type = Type::STOP;
    Feature feature = Feature::NONE; // breaks: the feature of the line that follows
    const char* posThing = nullptr;  // the text before it is plain
    const char* posNext = nullptr;   // scanning resumes here
    SafeVector<std::string_view> params;
    unsigned indent = 0;
    bool isExplicitText = false;
};

struct ParamEnd
{
    enum class Outcome : uint8_t
    {
        BAR,
        CLOSED,
        UNCLOSED
    };
    Outcome outcome;
    const char* paramEnd;
    const char* next;
};

class MiniEngine
{
public:
    // Text of a link written without one; empty: the target itself.
    virtual std::string_view defaultLinkTextSv(std::string_view) { return {}; }
    virtual ~MiniEngine() = default;
};

class Engine : public MiniEngine
{
public:
    virtual void toggleWeight(Flags<Weight>) {}
    virtual void appendPlain(std::string_view text) = 0;
    // params[0] is the target, params[1] the text.
    virtual void appendLink(const SafeVector<std::string_view>& params, bool hasRemainder,
                            bool isExplicitText) = 0;
    // params[0] is the template name.
    virtual void appendTemplate(Buf1d<const std::string_view> params, bool hasRemainder) = 0;
    virtual void appendBreak(Strength strength, Feature feature, unsigned indent) = 0;
    virtual void finish() {}
};

// Parses one text; an engine may call it on itself again while handling a construct.
void run(Engine& engine, const char* begin, const char* end, Mode mode);
inline void run(Engine& engine, std::string_view text, Mode mode)
{
    run(engine, text.data(), text.data() + text.size(), mode);
}

Thing findThing(const char* begin, const char* end, Feature current, MiniEngine& engine);
// End of one parameter of a link (closer ']') or a template (closer '}').
ParamEnd skipParam(const char* begin, const char* end, char closer);
// Which weights the apostrophe runs of a text would toggle.
Flags<Weight> probeWeights(const char* begin, const char* end);

// Bold and italic tags open in an HTML output, kept properly nested.
class HtWeight
{
public:
    struct Transition
    {
        std::string_view tag;
        uint8_t next;
    };
    struct StateInfo
    {
        Flags<Weight> flagsResult;
        std::string_view finishResult, restartResult;
    };

    static const std::array<StateInfo, 5> states;
    // By state × 4 + toggled flags; column 0 is never used.
    static const std::array<Transition, 20> machine;

    // The tags to write; the state moves on.
    std::string_view toggle(Flags<Weight> flags);
    std::string_view finishingTag() const { return states[fState].finishResult; }
    std::string_view restartingTag() const { return states[fState].restartResult; }
    Flags<Weight> flags() const { return states[fState].flagsResult; }
    void clear() { fState = 0; }

private:
    uint8_t fState = 0;
};

template <class Str> void append(Str& s, const char* begin, const char* end);
template <> void append<QString>(QString& s, const char* begin, const char* end);

// Appends with the five characters " & ' < > written as entities.
template <class Str> void appendHtml(Str& s, std::string_view text);
template <> void appendHtml<QString>(QString& s, std::string_view text);

} // namespace wiki
