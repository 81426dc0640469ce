// Debian's GoogleTest library is built without char8_t support while its headers,
// compiled as C++20, declare the char8_t printers; these definitions fill the gap.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace testing::internal {

void PrintU8StringTo(const std::u8string& s, std::ostream* os)
{
    *os << "u8\"" << std::string_view(reinterpret_cast<const char*>(s.data()), s.size()) << '"';
}

void PrintTo(const char8_t* s, std::ostream* os)
{
    if (!s) {
        *os << "NULL";
        return;
    }
    PrintU8StringTo(std::u8string(s), os);
}

void UniversalPrintArray(const char8_t* begin, size_t len, std::ostream* os)
{
    PrintU8StringTo(std::u8string(begin, len), os);
}

} // namespace testing::internal
