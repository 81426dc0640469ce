#pragma once

// Decides from a release list whether a newer version is published for this platform.
// Pure: no I/O.

#include "core/u_Version.h"

#include <span>
#include <string>
#include <string_view>

namespace github {

enum class UpdateCode : int
{
    PARSE = 0,   // no usable release list
    EARLIER = 1, // the running version is newer than every published release
    OK = 2,      // the running version is current
    LATER = 3,   // a newer release has a download for this platform
    BAD_VER = 4, // the release name holds no usable version
    ABANDON = 5  // newer releases exist, none for this platform
};

struct UpdateReply
{
    UpdateCode code = UpdateCode::PARSE;
    Version version;         // parsed from the release name last examined
    std::string versionName; // that release's name as read
    std::string platform;    // named when the platform is abandoned

    explicit UpdateReply(std::span<const std::string_view> platforms);
};

// page: a JSON array of releases, newest first; platforms: names separated by '|'.
// Never throws on page content.
UpdateReply checkPageForUpdate(std::string_view page, const Version& running,
                               std::string_view platforms);

} // namespace github
