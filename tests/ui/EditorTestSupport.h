/*
 * Gives the editor tests an unlocked AppState and, on request, an EditorWidget working on it, with
 * delays moved by hand. SetUp stops short of creating the widget, so a test can prepare entries or
 * settings before it calls open(). content() reads the state's entry and written() the widget's
 * text, so comparing them shows whether an edit has reached the state.
 */
#pragma once

#include "crypto/PasswordVault.h"
#include "platform/Clock.h"
#include "platform/DelayClock.h"
#include "services/SettingsService.h"
#include "state/AppState.h"
#include "storage/DiaryStore.h"
#include "support/Await.h"
#include "support/StateEnvironment.h"
#include "support/StoredDiary.h"
#include "support/TestEnv.h"
#include "widgets/editor/EditorWidget.h"
#include "widgets/editor/RichTextEdit.h"
#include "ui/FakeDesktop.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>

// An unlocked diary with today (2025-01-06) open, and an editor on it.
class EditorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        clock = std::make_unique<ManualDelayClock>();
        closeRawDiary();
        state = std::make_unique<AppState>(
            testEnvironment(Clock([] { return QDateTime(QDate(2025, 1, 6), QTime(9, 0)); })));
        state->loadSettingsEarly();
        // The data directory is set before the password and initialize(), so it is already in
        // place when they run.
        state->updateSettings(
            state->settings().copyWith({.dataDirectory = TestEnv::root() + "/diary"}));
        await(state->setPassword(QStringLiteral("secret1")));
        SettingsService::setFirstRunComplete();
        state->initialize();
        ASSERT_TRUE(await(state->verifyPassword(QStringLiteral("secret1"))));
        state->unlockApp();
    }
    // The editor was built on a reference to the state, so it has to go first.
    void TearDown() override {
        editor.reset();
        state.reset();
        closeRawDiary();
        clock.reset();
    }

    EditorWidget &open() {
        editor = std::make_unique<EditorWidget>(*state, desktop);
        editor->resize(900, 700);
        editor->show();
        settle();
        return *editor;
    }
    // Lets queued rebuilds run, and the state's delayed notifications when the clock is moved.
    void settle(int ms = 0) {
        // The first pass lets queued work start its delays before the clock moves; the second
        // delivers what the elapsed delays queued.
        QCoreApplication::processEvents();
        clock->advance(ms);
        QCoreApplication::processEvents();
    }
    // Needs open() first: until then editor is null.
    RichTextEdit &text() { return *editor->textEdit(); }
    nlohmann::json content() {
        return nlohmann::json::parse(state->currentEntry()->contentText().toStdString());
    }
    nlohmann::json written() { return nlohmann::json::parse(text().contentJson().toStdString()); }
    int storedCount() { return int(storedEntries().size()); }

    std::unique_ptr<ManualDelayClock> clock; // outlives the state and editor that use it
    FakeDesktop desktop;
    std::unique_ptr<AppState> state;
    std::unique_ptr<EditorWidget> editor;
};
