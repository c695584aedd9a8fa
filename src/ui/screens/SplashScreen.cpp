#include "screens/SplashScreen.h"

SplashScreen::SplashScreen(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("splashScreen"));
    // Filled from the palette, so it follows the theme as it changes.
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
}
