/*
 * Folds non-ASCII code points to plain ASCII through a fixed table of pairs, which is turned into
 * a hash map on the first call to foldNonAscii. Code points that are not in the table fold to 0.
 * The caller upper-cases the result before matching, so the case of a folded letter does not
 * matter.
 */
#include "uc/nonAscii.h"

#include <unordered_map>
#include <utility>

namespace {

// Each letter goes to the first character of its canonical decomposition; the letters
// without one (eth, O with stroke, D and H with stroke) to the letter they are read as.
constexpr std::pair<char32_t, char> NON_ASCII_INIT[]{
    {0x00B0, '*'}, {0x00C0, 'A'}, {0x00C1, 'A'}, {0x00C2, 'A'}, {0x00C3, 'A'},  {0x00C4, 'A'},
    {0x00C5, 'A'}, {0x00C7, 'C'}, {0x00C8, 'E'}, {0x00C9, 'E'}, {0x00CA, 'E'},  {0x00CB, 'E'},
    {0x00CC, 'I'}, {0x00CD, 'I'}, {0x00CE, 'I'}, {0x00CF, 'I'}, {0x00D0, 'D'},  {0x00D1, 'N'},
    {0x00D2, 'O'}, {0x00D3, 'O'}, {0x00D4, 'O'}, {0x00D5, 'O'}, {0x00D6, 'O'},  {0x00D8, 'O'},
    {0x00D9, 'U'}, {0x00DA, 'U'}, {0x00DB, 'U'}, {0x00DC, 'U'}, {0x00DD, 'Y'},  {0x00E0, 'a'},
    {0x00E1, 'a'}, {0x00E2, 'a'}, {0x00E3, 'a'}, {0x00E4, 'a'}, {0x00E5, 'a'},  {0x00E7, 'c'},
    {0x00E8, 'e'}, {0x00E9, 'e'}, {0x00EA, 'e'}, {0x00EB, 'e'}, {0x00EC, 'i'},  {0x00ED, 'i'},
    {0x00EE, 'i'}, {0x00EF, 'i'}, {0x00F0, 'd'}, {0x00F1, 'n'}, {0x00F2, 'o'},  {0x00F3, 'o'},
    {0x00F4, 'o'}, {0x00F5, 'o'}, {0x00F6, 'o'}, {0x00F8, 'o'}, {0x00F9, 'u'},  {0x00FA, 'u'},
    {0x00FB, 'u'}, {0x00FC, 'u'}, {0x00FD, 'y'}, {0x00FF, 'y'}, {0x0100, 'A'},  {0x0101, 'a'},
    {0x0102, 'A'}, {0x0103, 'a'}, {0x0104, 'A'}, {0x0105, 'a'}, {0x0106, 'C'},  {0x0107, 'c'},
    {0x0108, 'C'}, {0x0109, 'c'}, {0x010A, 'C'}, {0x010B, 'c'}, {0x010C, 'C'},  {0x010D, 'c'},
    {0x010E, 'D'}, {0x010F, 'd'}, {0x0110, 'D'}, {0x0111, 'd'}, {0x0112, 'E'},  {0x0113, 'e'},
    {0x0114, 'E'}, {0x0115, 'e'}, {0x0116, 'E'}, {0x0117, 'e'}, {0x0118, 'E'},  {0x0119, 'e'},
    {0x011A, 'E'}, {0x011B, 'e'}, {0x011C, 'G'}, {0x011D, 'g'}, {0x011E, 'G'},  {0x011F, 'g'},
    {0x0120, 'G'}, {0x0121, 'g'}, {0x0122, 'G'}, {0x0123, 'g'}, {0x0124, 'H'},  {0x0125, 'h'},
    {0x0126, 'H'}, {0x0127, 'h'}, {0x0128, 'I'}, {0x0129, 'i'}, {0x012A, 'I'},  {0x012B, 'i'},
    {0x012C, 'I'}, {0x012D, 'i'}, {0x012E, 'I'}, {0x012F, 'i'}, {0x0150, 'O'},  {0x0151, 'o'},
    {0x016B, 'u'}, {0x0170, 'U'}, {0x0171, 'u'}, {0x01CE, 'a'}, {0x02BC, '\''}, {0x2019, '\''},
    {0x201C, '"'}, {0x201D, '"'},
};
// Ties the table to a fixed count of entries, so adding or removing a pair without also updating
// this number stops the build.
static_assert(std::size(NON_ASCII_INIT) == 116);

} // namespace

char srh::foldNonAscii(char32_t c)
{
    // Built once, on the first call, from the pairs; initialisation of a function-local static is
    // thread-safe. If a code point had two pairs, the range constructor would keep the first one.
    static const std::unordered_map<char32_t, char> NON_ASCII_MAP(std::begin(NON_ASCII_INIT),
                                                                  std::end(NON_ASCII_INIT));
    auto it = NON_ASCII_MAP.find(c);
    // 0 means absent. For example, 0x00C6 has no pair and gives 0, while 0x00E9 gives 'e'.
    return (it == NON_ASCII_MAP.end()) ? 0 : it->second;
}
