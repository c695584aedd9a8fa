/*
 * Sends a link to a replaceable function if one is set, otherwise to the desktop, and logs a
 * refusal.
 */
#include "platform/UrlOpener.h"

#include "Log.h"

#include <QDesktopServices>

namespace {
std::function<bool(const QUrl &)> &testOpener() {
    static std::function<bool(const QUrl &)> opener;
    return opener;
}
} // namespace

namespace UrlOpener {

bool open(const QUrl &url) {
    const bool opened = testOpener() ? testOpener()(url) : QDesktopServices::openUrl(url);
    if (!opened)
        PWARN() << "Could not open " << url.toString();
    return opened;
}

void setOpenerForTesting(std::function<bool(const QUrl &)> opener) {
    // An empty function brings the desktop back, since open() tests for one.
    testOpener() = std::move(opener);
}

} // namespace UrlOpener
