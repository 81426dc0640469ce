// A release list of arbitrary bytes against a running version and platform list
// taken from the input.

#include "app/parsers.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    // Small version parts, from 0 to 12, make it more likely that they meet the versions written
    // in the page.
    Version running;
    running.major = in.ConsumeIntegralInRange<uint32_t>(0, 12);
    running.minor = in.ConsumeIntegralInRange<uint32_t>(0, 12);
    running.patch = in.ConsumeIntegralInRange<uint32_t>(0, 12);
    // Up to 40 bytes of platform list; the rest of the input is the page.
    const std::string platforms = in.ConsumeRandomLengthString(40);
    const std::string page = in.ConsumeRemainingBytesAsString();

    const auto reply = github::checkPageForUpdate(page, running, platforms);
    // The reply code must stay within 0 to 5.
    if (static_cast<int>(reply.code) < 0 || static_cast<int>(reply.code) > 5)
        std::abort();
    // A LATER reply must name a version newer than the running one.
    if (reply.code == github::UpdateCode::LATER && !(running < reply.version))
        std::abort();
    return 0;
}
