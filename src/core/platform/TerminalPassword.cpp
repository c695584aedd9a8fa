/*
 * Reads one password line, either from the controlling terminal with echo turned off or from a
 * stream. Both ways gather raw bytes, drop the line ending and finish in toText(), which converts
 * and wipes them. While the terminal is quiet, its settings and the previous signal handling sit
 * in globals, where the signal handler can reach them, so one terminal read at a time is assumed.
 */
#include "platform/TerminalPassword.h"

#include "crypto/SecureBytes.h"

#include <QByteArray>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace TerminalPassword {

namespace {

// What a signal handler needs to give the terminal its echo back.
int gTerminal = -1;
struct termios gSaved {};
struct sigaction gOldInt {};
struct sigaction gOldTerm {};

// The old handling must be back before raise(), or the signal would come straight here again. The
// raised signal is blocked until this handler returns, and then gets its previous treatment.
void restoreAndRaise(int signalNumber) {
    ::tcsetattr(gTerminal, TCSAFLUSH, &gSaved);
    ::sigaction(SIGINT, &gOldInt, nullptr);
    ::sigaction(SIGTERM, &gOldTerm, nullptr);
    ::raise(signalNumber);
}

// Reads up to a line end; the bytes go into `line`, which the caller wipes.
bool readLine(int fd, QByteArray &line) {
    bool any = false;
    char c = 0;
    for (;;) {
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        // End of input after some characters still counts as a line; with none, nothing was read.
        // A bare Enter returns true with an empty line.
        if (n <= 0)
            return any;
        any = true;
        if (c == '\n')
            break;
        line.append(c);
    }
    if (line.endsWith('\r'))
        line.chop(1);
    return true;
}

// Takes the buffer by reference so that the caller's own bytes are wiped, whether or not a line
// was read.
std::optional<QString> toText(bool read, QByteArray &line) {
    std::optional<QString> out;
    if (read)
        out = QString::fromUtf8(line);
    secureWipe(line);
    return out;
}

} // namespace

std::optional<QString> fromTerminal(const QString &prompt) {
    const int fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    const QByteArray text = prompt.toLocal8Bit();
    [[maybe_unused]] const ssize_t written = ::write(fd, text.constData(), size_t(text.size()));

    struct termios quiet {};
    const bool isTerminal = ::tcgetattr(fd, &gSaved) == 0;
    if (isTerminal) {
        // The descriptor and saved settings are in place before the handlers, and the handlers
        // before echo goes off, so an interrupt finds what it needs to restore.
        gTerminal = fd;
        struct sigaction restore {};
        restore.sa_handler = restoreAndRaise;
        sigemptyset(&restore.sa_mask);
        ::sigaction(SIGINT, &restore, &gOldInt);
        ::sigaction(SIGTERM, &restore, &gOldTerm);
        quiet = gSaved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        // Still echoes the final Enter, so later output starts on a new line.
        quiet.c_lflag |= ECHONL;
        ::tcsetattr(fd, TCSAFLUSH, &quiet);
    }
    QByteArray line;
    line.reserve(1024); // no copies left behind by growing
    const bool read = readLine(fd, line);
    if (isTerminal) {
        ::tcsetattr(fd, TCSAFLUSH, &gSaved);
        ::sigaction(SIGINT, &gOldInt, nullptr);
        ::sigaction(SIGTERM, &gOldTerm, nullptr);
        gTerminal = -1;
    }
    ::close(fd);
    return toText(read, line);
}

std::optional<QString> fromStream(std::FILE *stream) {
    QByteArray line;
    line.reserve(1024);
    bool any = false;
    for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream)) {
        any = true;
        if (c == '\n')
            break;
        line.append(char(c));
    }
    if (line.endsWith('\r'))
        line.chop(1);
    return toText(any, line);
}

} // namespace TerminalPassword
