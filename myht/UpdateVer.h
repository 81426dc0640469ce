#pragma once

// What the update check compares with, and where it asks.

#include "core/u_Version.h"

#include <string>
#include <string_view>

namespace updatever {

// The version the update check compares with; zero until filled by completeVersion
// or pretended by the program settings.
extern Version version;
// Set when the program settings pretend a version or platforms.
extern bool isDebuggingVersion;
// Platform names, separated by '|', accepted in release asset names.
extern std::string equivPlatforms;

// "host" or "host:port" of the release service's API and of its web pages.
extern std::string apiHost;
extern std::string webHost;

// The version this program was built as.
std::string_view builtVersionText();
// Fills version from the built version unless major, minor and patch are set already.
void completeVersion();

// The newest releases, newest first, as a JSON list.
std::string releaseListUrl();
// The web page that offers the downloads.
std::string releasesPageUrl();

} // namespace updatever
