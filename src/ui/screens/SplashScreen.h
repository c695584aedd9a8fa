#pragma once

#include <QWidget>

// What the window holds while the state loads: the page colour of the active theme, nothing else.
class SplashScreen : public QWidget {
    Q_OBJECT

public:
    explicit SplashScreen(QWidget *parent = nullptr);
};
