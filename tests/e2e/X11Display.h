#pragma once

// What a test needs of an X display beyond the keyboard and the mouse (xdotool's part): find
// a program's window and ask it to close the way a window manager does. Xlib stays inside the
// source file; its macros (None, Bool, Status...) would clash with Qt and GoogleTest.

#include <QRect>
#include <QString>
#include <memory>
#include <optional>

class X11Display {
public:
    // Absent when the display cannot be opened.
    static std::unique_ptr<X11Display> open(const QString &name);
    ~X11Display();
    X11Display(const X11Display &) = delete;
    X11Display &operator=(const X11Display &) = delete;

    struct Window {
        unsigned long id = 0;
        QRect geometry; // in root coordinates
    };
    // A top-level window of that process (by its _NET_WM_PID) that is mapped and viewable.
    std::optional<Window> viewableWindowOf(qint64 pid);

    // Gives every character of `text` that the keyboard map lacks a key of its own, so that
    // typing it needs no change of the map while a program reads the keys (xdotool would
    // otherwise rebind one spare key for each such character, and a program that reads its
    // keys late sees them through a later binding). Done before the program starts. False when
    // the spare keys run out.
    bool addKeysFor(const QString &text);

    // Sends WM_DELETE_WINDOW, as a window manager does when its close button is pressed. False
    // when the window does not take part in that protocol (a manager would destroy it instead).
    bool requestClose(unsigned long window);

private:
    explicit X11Display(void *display);
    void *_display;
};
