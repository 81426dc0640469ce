/*
 * Holds what the update check compares the program with and builds the URLs of the release list
 * and releases page from the configurable hosts.
 */
#include "myht/UpdateVer.h"

namespace updatever {

Version version;
bool isDebuggingVersion = false;
std::string equivPlatforms = "linux64|linux";

std::string apiHost = "api.github.com";
std::string webHost = "github.com";

std::string_view builtVersionText()
{
    return GLYPHARY_VERSION;
}

void completeVersion()
{
    // An all-zero version counts as unset, so a version set by the settings is kept.
    if (version.major == 0 && version.minor == 0 && version.patch == 0)
        version = Version::parsePermissive(builtVersionText());
}

std::string releaseListUrl()
{
    return "https://" + apiHost + "/repos/Vestrel42/glyphary/releases?per_page=8";
}

std::string releasesPageUrl()
{
    return "https://" + webHost + "/Vestrel42/glyphary/releases";
}

} // namespace updatever
