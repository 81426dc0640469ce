/*
 * Finds sign-list indexes in text with a byte-driven state machine: classOf sorts each byte into a
 * class, MACHINE gives the next state and an action, and extractIndexes turns the START and EMIT
 * actions into (before, index) cuts. padIndex separately rewrites a single index into zero-padded,
 * upper-case form inside a caller's buffer.
 */
#include "uc/u_EgypIndex.h"

#include <algorithm>
#include <cstdint>

namespace egyp {

namespace {

enum class Class : uint8_t
{
    OTHER,
    LETTER,
    DIGIT,
    HIGH,
    NN
};

enum class State : uint8_t
{
    START,     // start of text or after a separator
    LETTER1,   // one letter
    LETTER2,   // two letters
    DIGITS,    // letters and digits
    SUFFIX,    // letters, digits and one letter
    NON_INDEX, // inside a word that is no index
    NN
};

enum class Action : uint8_t
{
    NONE,
    START,
    EMIT
};

struct Transition
{
    State next;
    Action action;
};

constexpr auto S_START = State::START, S_L1 = State::LETTER1, S_L2 = State::LETTER2,
               S_DIG = State::DIGITS, S_SUF = State::SUFFIX, S_NON = State::NON_INDEX;
constexpr auto A_NO = Action::NONE, A_START = Action::START, A_EMIT = Action::EMIT;

// Only DIGITS and SUFFIX emit, and only when a separator ends them; a third letter, a digit or
// high byte right after a separator, or anything after the suffix letter drops into NON_INDEX
// until the next separator. So "A1" and "Aa27b" qualify, while "A", "ABC1" and "A1b2" do not.
constexpr Transition MACHINE[static_cast<int>(State::NN)][static_cast<int>(Class::NN)]{
    // other              letter             digit           high byte
    {{S_START, A_NO}, {S_L1, A_START}, {S_NON, A_NO}, {S_NON, A_NO}}, // START
    {{S_START, A_NO}, {S_L2, A_NO}, {S_DIG, A_NO}, {S_NON, A_NO}},    // LETTER1
    {{S_START, A_NO}, {S_NON, A_NO}, {S_DIG, A_NO}, {S_NON, A_NO}},   // LETTER2
    {{S_START, A_EMIT}, {S_SUF, A_NO}, {S_DIG, A_NO}, {S_NON, A_NO}}, // DIGITS
    {{S_START, A_EMIT}, {S_NON, A_NO}, {S_NON, A_NO}, {S_NON, A_NO}}, // SUFFIX
    {{S_START, A_NO}, {S_NON, A_NO}, {S_NON, A_NO}, {S_NON, A_NO}},   // NON_INDEX
};

Class classOf(unsigned char b)
{
    if (b >= 0x80)
        return Class::HIGH;
    if (b >= '0' && b <= '9')
        return Class::DIGIT;
    // Clearing bit 0x20 folds lower-case ASCII onto capitals, so 'a' (0x61) tests as 'A' (0x41).
    unsigned char upper = b & ~0x20;
    if (upper >= 'A' && upper <= 'Z')
        return Class::LETTER;
    return Class::OTHER;
}

const Transition& transition(State state, Class cls)
{
    return MACHINE[static_cast<int>(state)][static_cast<int>(cls)];
}

} // namespace

void extractIndexes(
    std::string_view text,
    tl::function_ref<void(std::string_view before, std::string_view index)> callback)
{
    const size_t n = text.size();
    size_t q = 0; // start of the pending "before" text
    size_t r = 0; // start of the index candidate
    State state = State::START;
    for (size_t p = 0; p < n; ++p) {
        auto& tr = transition(state, classOf(text[p]));
        switch (tr.action) {
        case Action::START:
            r = p;
            break;
        case Action::EMIT:
            // A candidate that failed left q untouched, so its bytes stay in "before": in "see A1
            // " the emit at the last space gives ("see ", "A1").
            callback(text.substr(q, r - q), text.substr(r, p - r));
            // The separator that ended the index begins the next "before" text
            q = r = p;
            break;
        case Action::NONE:
            break;
        }
        state = tr.next;
    }
    // The end of text acts as one more separator: an index reaching the last byte is emitted, with
    // no trailing call.
    if (transition(state, Class::OTHER).action == Action::EMIT) {
        callback(text.substr(q, r - q), text.substr(r));
    } else {
        callback(text.substr(q), {});
    }
}

std::string_view padIndex(std::string_view index, std::span<char> buf)
{
    if (index.empty() || index[0] < 'A' || index[0] > 'Z')
        return {};
    const auto iDigit = index.find_first_of("0123456789");
    if (iDigit == index.npos)
        return {};
    const auto iSuffix = std::min(index.find_first_not_of("0123456789", iDigit), index.size());
    // Pads the digit run to three: "15" in "Aa15" gets one zero, "100" or "1234" none.
    const size_t nZeros = iSuffix - iDigit < 3 ? 3 - (iSuffix - iDigit) : 0;
    // The result is a view into buf, so it must hold the padded length.
    if (index.size() + nZeros > buf.size())
        return {};
    size_t len = 0;
    auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; };
    for (size_t i = 0; i < iDigit; ++i)
        buf[len++] = upper(index[i]);
    for (size_t i = 0; i < nZeros; ++i)
        buf[len++] = '0';
    for (size_t i = iDigit; i < index.size(); ++i)
        buf[len++] = upper(index[i]);
    const std::string_view r(buf.data(), len);
    // An index already padded and upper-case, such as "A100", rebuilds to the same bytes and
    // yields empty.
    return r == index ? std::string_view{} : r;
}

} // namespace egyp
