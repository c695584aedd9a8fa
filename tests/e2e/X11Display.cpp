/*
 * Talks to an X server over one Xlib connection, which open() makes and the destructor closes. A
 * window is found among the root's direct children by the process id it publishes, and the id
 * returned is what requestClose() takes. Keys are added by editing the server's keyboard map while
 * a local copy keeps step, so one pass can place several characters. Once either changing method
 * has sent its requests, it ends with XSync, so the server has processed them before the caller
 * goes on.
 */
#include "e2e/X11Display.h"

#include <QList>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

::Display *dpy(void *p) {
    return static_cast<::Display *>(p);
}

std::optional<unsigned long> pidOf(::Display *d, ::Window w) {
    const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char *data = nullptr;
    std::optional<unsigned long> pid;
    // Xlib returns format 32 data as C longs, even where a long has 64 bits, hence the cast to
    // unsigned long. A window without the property also gives Success, but with no type and no
    // items, so the other checks are what turn it away.
    if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &remaining, &data) == Success &&
        data && type == XA_CARDINAL && format == 32 && count == 1)
        pid = *reinterpret_cast<unsigned long *>(data);
    if (data)
        XFree(data);
    return pid;
}

} // namespace

std::unique_ptr<X11Display> X11Display::open(const QString &name) {
    ::Display *d = XOpenDisplay(name.toLocal8Bit().constData());
    if (!d)
        return nullptr;
    return std::unique_ptr<X11Display>(new X11Display(d));
}

X11Display::X11Display(void *display) : _display(display) {}

X11Display::~X11Display() {
    XCloseDisplay(dpy(_display));
}

std::optional<X11Display::Window> X11Display::viewableWindowOf(qint64 pid) {
    ::Display *d = dpy(_display);
    ::Window root = 0;
    ::Window parent = 0;
    ::Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count))
        return std::nullopt;
    std::optional<Window> found;
    // Top of the stacking order first: with no window manager, that is the one a click reaches.
    for (unsigned int i = count; i-- > 0 && !found;) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(d, children[i], &attributes) ||
            attributes.map_state != IsViewable)
            continue;
        const std::optional<unsigned long> owner = pidOf(d, children[i]);
        if (!owner || qint64(*owner) != pid)
            continue;
        // x and y are relative to the parent, which is the root for these windows, so they serve
        // as root coordinates unchanged.
        found = Window{children[i], QRect(attributes.x, attributes.y, attributes.width,
                                          attributes.height)};
    }
    if (children)
        XFree(children);
    return found;
}

bool X11Display::addKeysFor(const QString &text) {
    ::Display *d = dpy(_display);
    int minCode = 0;
    int maxCode = 0;
    XDisplayKeycodes(d, &minCode, &maxCode);
    int perCode = 0;
    KeySym *map = XGetKeyboardMapping(d, KeyCode(minCode), maxCode - minCode + 1, &perCode);
    if (!map)
        return false;
    // The map is one flat array with perCode symbols for each key, starting at minCode. With
    // minCode 8 and perCode 7, level 1 of code 10 is at (10 - 8) * 7 + 1 = 15.
    const auto symbolAt = [&](int code, int level) { return map[(code - minCode) * perCode + level]; };
    const auto isMapped = [&](KeySym symbol) {
        for (int code = minCode; code <= maxCode; ++code)
            for (int level = 0; level < perCode; ++level)
                if (symbolAt(code, level) == symbol)
                    return true;
        return false;
    };
    const auto isFree = [&](int code) {
        for (int level = 0; level < perCode; ++level)
            if (symbolAt(code, level) != NoSymbol)
                return false;
        return true;
    };

    bool enough = true;
    // Spare keys are taken from the highest code down. The search never goes back up, because a
    // code it has passed is in use and stays so.
    int nextCode = maxCode;
    for (const char32_t codePoint : text.toUcs4()) {
        if (codePoint < 0x80)
            continue;
        // Latin-1 keysyms are the code points themselves; the rest of Unicode has its own range.
        const KeySym symbol = codePoint < 0x100 ? KeySym(codePoint) : KeySym(0x01000000 + codePoint);
        // U+00E9 is looked up as 0xE9 and U+20AC as 0x010020AC. Only an exact match counts, so a
        // key holding the same character under another keysym does not prevent a new one.
        if (isMapped(symbol))
            continue;
        while (nextCode >= minCode && !isFree(nextCode))
            --nextCode;
        if (nextCode < minCode) {
            enough = false;
            break;
        }
        // The symbol goes on both the plain and the Shift level, so the key gives the same
        // character whether Shift is down or not.
        KeySym both[] = {symbol, symbol};
        XChangeKeyboardMapping(d, nextCode, 2, both, 1);
        // The local copy follows, so that the next character neither finds this key free nor
        // its own symbol missing.
        map[(nextCode - minCode) * perCode] = symbol;
        if (perCode > 1)
            map[(nextCode - minCode) * perCode + 1] = symbol;
    }
    XFree(map);
    XSync(d, False);
    return enough;
}

bool X11Display::requestClose(unsigned long window) {
    ::Display *d = dpy(_display);
    const Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(d, "WM_DELETE_WINDOW", False);
    Atom *offered = nullptr;
    int offeredCount = 0;
    bool takesPart = false;
    if (XGetWMProtocols(d, window, &offered, &offeredCount)) {
        for (int i = 0; i < offeredCount; ++i)
            takesPart = takesPart || offered[i] == deleteWindow;
        XFree(offered);
    }
    if (!takesPart)
        return false;

    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(deleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window, whatever events it has selected. A true result means the message was sent, not that
    // the window has closed.
    const bool sent = XSendEvent(d, window, False, NoEventMask, &event) != 0;
    XSync(d, False);
    return sent;
}
