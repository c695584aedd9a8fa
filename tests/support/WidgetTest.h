#pragma once

#include "state/AppState.h"
#include "support/StateEnvironment.h"

#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

// The named child of a screen; a missing one fails the test that asked for it.
template <typename T> T *findNamed(QWidget *root, const char *name) {
    auto *widget = root->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Switches the display language the way the settings screen does.
inline void setLanguage(AppState &state, const QString &code) {
    state.updateSettings(state.settings().copyWith({.languageCode = std::optional<QString>(code)}));
}
