/*
 * Opens the desktop's real dialogs over a shown window, finds them by object name among the
 * window's children and answers them by a click, accept or reject. Answers are collected in a
 * list, which shows both their values and that none came early or twice. Closed dialogs are
 * removed through posted deletions, so the tests deliver these by hand before they check that a
 * dialog is gone or open the next one. The last test looks up a compiled-in asset instead.
 */
#include "platform/SystemDesktop.h"

#include "l10n/AppLocalizations.h"
#include "support/TestEnv.h"
#include "support/WidgetTest.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// The real desktop is what every screen test replaces: these tests hold it to what a person
// sees, as far as a headless run can show it.
namespace {

// A shown window for the dialogs to sit on.
struct Window : QWidget {
    Window() {
        resize(600, 400);
        show();
    }
};

// Objects given to deleteLater wait for an event loop to take them, and the test body runs outside
// one. Naming the event type delivers these deletions at once, for all objects because the
// receiver is null.
void dropDeleted() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

TEST(SystemDesktopTest, confirm_asksWithoutBlocking_andADestructiveOneDefaultsToCancel) {
    // All four combinations, so that the styling depends on the destructive flag alone and the
    // answer on the pressed button alone.
    const struct {
        bool destructive;
        bool pressConfirm;
    } rows[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const auto &row : rows) {
        SCOPED_TRACE(testing::Message() << row.destructive << row.pressConfirm);
        SystemDesktop desktop;
        Window window;
        QList<bool> answers;
        desktop.confirm(&window,
                        {.title = "Delete entry",
                         .text = "Really?",
                         .cancelText = "Keep",
                         .confirmText = "Delete",
                         .destructive = row.destructive},
                        [&](bool answer) { answers << answer; });
        // The callback must not have run inside the call; a box that blocked would not even get
        // here without a click.
        EXPECT_TRUE(answers.isEmpty()) << "returned before anyone answered";

        auto *box = findNamed<QMessageBox>(&window, "confirmDialog");
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->windowModality(), Qt::WindowModal);
        EXPECT_EQ(box->windowTitle(), "Delete entry");
        EXPECT_EQ(box->text(), "Really?");
        // The buttons are told apart by the texts passed in, so swapped labels would be noticed
        // through the answers below.
        QPushButton *cancel = nullptr;
        QPushButton *confirm = nullptr;
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == "Keep")
                cancel = qobject_cast<QPushButton *>(button);
            else if (button->text() == "Delete")
                confirm = qobject_cast<QPushButton *>(button);
        }
        ASSERT_TRUE(cancel && confirm);
        EXPECT_EQ(box->buttons().size(), 2);
        if (row.destructive) {
            EXPECT_TRUE(confirm->styleSheet().contains("#D32F2F")) << "drawn in the error colour";
            EXPECT_EQ(box->defaultButton(), cancel) << "Enter must not destroy anything";
        } else {
            EXPECT_TRUE(confirm->styleSheet().isEmpty());
        }

        // Taken before the click, since the plain pointer dangles once the box is deleted. The
        // guarded one turns null instead.
        QPointer<QMessageBox> gone(box);
        QTest::mouseClick(row.pressConfirm ? confirm : cancel, Qt::LeftButton);
        // Comparing the whole list checks value and count together: the row {true, false} must
        // give exactly one false.
        EXPECT_EQ(answers, QList<bool>{row.pressConfirm});
        dropDeleted();
        EXPECT_TRUE(gone.isNull());
    }
}

TEST(SystemDesktopTest, showError_isAWindowModalBoxWithOneOkInTheLanguage) {
    SystemDesktop desktop;
    Window window;
    // The title and button are compared with what this same object returns, so no translated text
    // is repeated in the test.
    const AppLocalizations &l10n = AppLocalizations::forLanguage("ja");
    desktop.showError(&window, l10n, "disk full");
    auto *box = findNamed<QMessageBox>(&window, "errorDialog");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible()) << "shown without a nested event loop";
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_EQ(box->windowTitle(), l10n.errorDialogTitle());
    EXPECT_EQ(box->text(), "disk full");
    // Stops the test on a wrong count, as taking the first button of an empty list would be
    // invalid.
    ASSERT_EQ(box->buttons().size(), 1);
    EXPECT_EQ(box->buttons().first()->text(), l10n.okButton());
}

// One dialog at a time, exactly one answer per dialog, and none for a receiver that has gone.
TEST(SystemDesktopTest, chooseFolder_answersOnceAndNotAfterTheReceiverHasGone) {
    SystemDesktop desktop;
    Window window;
    const QString folder = TestEnv::root() + "/picked";
    // A dialog in directory mode accepts only a folder that exists.
    ASSERT_TRUE(QDir().mkpath(folder));
    QList<Desktop::FolderAnswer> answers;
    // Held by a smart pointer so that the test can destroy the receiver while a dialog is still
    // open.
    auto receiver = std::make_unique<QObject>();
    // Reads the receiver anew at each call, so it must not be used after the reset further down.
    const auto ask = [&] {
        desktop.chooseFolder(&window, "Data directory", TestEnv::root(), receiver.get(),
                             [&](const Desktop::FolderAnswer &answer) { answers << answer; });
    };
    // Also finds a dialog that is closed but not yet deleted. That is why posted deletions are
    // delivered before each new request.
    const auto dialogs = [&] {
        return window.findChildren<QFileDialog *>(QStringLiteral("directoryChooserDialog"));
    };

    ask();
    ask(); // only raises the open one
    ASSERT_EQ(dialogs().size(), 1);
    QFileDialog *dialog = dialogs().first();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
    EXPECT_TRUE(answers.isEmpty());
    dialog->selectFile(folder);
    // QFileDialog makes accept protected while QDialog has it public. The call is virtual, so the
    // file dialog's own version still runs.
    static_cast<QDialog *>(dialog)->accept(); // as the Choose button does
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers[0].kind, Desktop::FolderAnswer::Kind::Chosen);
    EXPECT_EQ(answers[0].text, QDir::cleanPath(folder));
    dropDeleted();

    // A second request after the first was answered must open a new dialog, so the rule of one at
    // a time ends with the answer.
    ask();
    ASSERT_EQ(dialogs().size(), 1);
    dialogs().first()->reject();
    ASSERT_EQ(answers.size(), 2);
    EXPECT_EQ(answers[1].kind, Desktop::FolderAnswer::Kind::Cancelled);
    dropDeleted();

    ask();
    // value(0) gives null for an empty list, so a dialog that failed to open is reported by the
    // next line rather than crashing here.
    QPointer<QFileDialog> open = dialogs().value(0);
    ASSERT_FALSE(open.isNull());
    receiver.reset();
    dropDeleted();
    EXPECT_TRUE(open.isNull()) << "the dialog goes with its receiver";
    // Still the two answers from before: closing the dialog this way must not count as a cancel.
    EXPECT_EQ(answers.size(), 2);
}

TEST(SystemDesktopTest, assetsAreTheCompiledInOnes) {
    SystemDesktop desktop;
    // The prefix of Qt's resource system, so assets are read from the binary and not from a folder
    // on disk.
    EXPECT_EQ(desktop.assetRoot(), ":/");
    EXPECT_TRUE(QFile::exists(desktop.assetPath("assets/icons/diary.png")));
}
