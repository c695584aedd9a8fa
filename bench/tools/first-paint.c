/* Watches an X display for the first drawing into a top-level window, the same way for any
 * program: a DAMAGE object on every window made on the root, and the first damage report from
 * a mapped window of at least 100x100 pixels. Prints "ready" once it listens, then
 * "painted <microseconds since the epoch> <width>x<height>" and ends; exits 1 after the
 * time-out (seconds, the only argument, 30 by default). */

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/select.h>
#include <sys/time.h>

static long long now_us(void) {
    struct timeval tv;
    gettimeofday(&tv, NULL);
    return (long long)tv.tv_sec * 1000000 + tv.tv_usec;
}

static int ignore_errors(Display *display, XErrorEvent *error) {
    /* A window can be gone before it is asked about. */
    (void)display;
    (void)error;
    return 0;
}

int main(int argc, char **argv) {
    const double timeout = argc > 1 ? atof(argv[1]) : 30.0;
    Display *display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "first-paint: cannot open the display\n");
        return 2;
    }
    int damage_event, damage_error;
    if (!XDamageQueryExtension(display, &damage_event, &damage_error)) {
        fprintf(stderr, "first-paint: the display has no DAMAGE extension\n");
        return 2;
    }
    XSetErrorHandler(ignore_errors);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    printf("ready\n");
    fflush(stdout);

    const long long deadline = now_us() + (long long)(timeout * 1e6);
    const int fd = ConnectionNumber(display);
    while (now_us() < deadline) {
        if (!XPending(display)) {
            fd_set fds;
            FD_ZERO(&fds);
            FD_SET(fd, &fds);
            struct timeval wait = {0, 20000};
            select(fd + 1, &fds, NULL, NULL, &wait);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
            XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
        } else if (event.type == damage_event + XDamageNotify) {
            const long long at = now_us();
            const XDamageNotifyEvent *damage = (const XDamageNotifyEvent *)&event;
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, damage->drawable, &attributes) &&
                attributes.map_state == IsViewable && attributes.width >= 100 &&
                attributes.height >= 100) {
                printf("painted %lld %dx%d\n", at, attributes.width, attributes.height);
                return 0;
            }
            XDamageSubtract(display, damage->damage, None, None);
        }
    }
    fprintf(stderr, "first-paint: no window was painted\n");
    return 1;
}
