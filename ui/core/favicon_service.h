#pragma once

// The public favicon service that supplies site icons: its host, and the
// path an icon request carries around the site's host name. The address
// builder and the network policy both read these, so the only origin the
// app may reach is the one it asks.

namespace lonta {

inline constexpr char kFaviconHost[] = "icons.duckduckgo.com";
inline constexpr char kFaviconPathPrefix[] = "/ip3/";
inline constexpr char kFaviconPathSuffix[] = ".ico";

} // namespace lonta
