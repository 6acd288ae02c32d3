#pragma once
// The application's website, fixed when the installer is built: the cache
// settings ZORVANE_WEBSITE_ADDRESS and ZORVANE_WEBSITE_HOST.
#include <string_view>

// The site's home page, scheme and host with no path: the website link's target.
inline constexpr std::string_view WebsiteAddress = ZORVANE_WEBSITE_ADDRESS;
// The host part of WebsiteAddress: it ends the website link's description.
inline constexpr std::string_view WebsiteHost = ZORVANE_WEBSITE_HOST;
