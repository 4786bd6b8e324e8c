#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ClientProfile.h"

// The recording client libraries built as the client profiles: every one
// lies beside RECORDING_CLIENT_PATH, the Firebird 3 profile being that
// library itself.

// Every profile, oldest first.
inline std::vector<const ClientProfile*> ClientProfiles()
{
    std::vector<const ClientProfile*> profiles;
    for (int number = 1; number <= CLIENT_PROFILE_COUNT; ++number)
        profiles.push_back(ClientProfileNumbered(number));
    return profiles;
}

// "librecordingclient-interbase6.so"; "librecordingclient.so" for Firebird 3.
inline std::string ProfileLibraryName(const ClientProfile& profile)
{
    const std::string name = profile.name;
    return name == "firebird3" ? "librecordingclient.so" : "librecordingclient-" + name + ".so";
}

inline std::string ProfileLibraryPath(const ClientProfile& profile)
{
    return (std::filesystem::path(RECORDING_CLIENT_PATH).parent_path() / ProfileLibraryName(profile)).string();
}

// For a test parameterised by profile: its name.
inline std::string ProfileTestName(const ClientProfile* profile)
{
    return profile->name;
}
