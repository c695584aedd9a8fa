#pragma once

#include <QUrl>
#include <functional>

// Opens a page in the user's browser. QDesktopServices does the work unless a test has put
// its own opener in place.
namespace UrlOpener {

// True when the desktop took the link; false when no application could open it.
bool open(const QUrl &url);

// While set, open() asks this instead of the desktop.
void setOpenerForTesting(std::function<bool(const QUrl &)> opener);

} // namespace UrlOpener
