/*
 * Runs a test program in which every test has a temporary home folder of its own. main() sets up
 * the crypto library, the environment and the application, then a GoogleTest listener calls
 * resetForTest() ahead of each test. The path functions all derive from the folder held in g_dir,
 * so they answer for the current test and need resetForTest() to have run first.
 */
#include "support/TestEnv.h"

#include "crypto/CryptoLibrary.h"
#include "platform/PreferencesStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <memory>

#ifdef PENNORY_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
using TestApplication = QCoreApplication;
#endif

namespace {
std::unique_ptr<QTemporaryDir> g_dir;

class FreshEnvironment : public ::testing::EmptyTestEventListener {
    // GoogleTest calls this before it constructs the fixture, so the fixture's constructor and
    // SetUp() already see the new folder.
    void OnTestStart(const ::testing::TestInfo &) override { TestEnv::resetForTest(); }
};
} // namespace

void TestEnv::resetForTest(bool inMemory) {
    const QString shm = QStringLiteral("/dev/shm");
    // Assigning destroys the previous QTemporaryDir, which removes the last test's folder and its
    // contents.
    g_dir = inMemory && QFileInfo(shm).isDir() && QFileInfo(shm).isWritable()
                ? std::make_unique<QTemporaryDir>(shm + QStringLiteral("/pennory-test-XXXXXX"))
                : std::make_unique<QTemporaryDir>();
    const QString home = g_dir->path();
    QDir(home).mkpath(QStringLiteral("Documents"));
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_DOCUMENTS_DIR", (home + QStringLiteral("/Documents")).toUtf8());
    PreferencesStore::resetInstance();
}

QString TestEnv::root() {
    return g_dir->path();
}
QString TestEnv::configDir() {
    return root() + QStringLiteral("/.config/pennory");
}
QString TestEnv::preferencesPath() {
    return configDir() + QStringLiteral("/preferences.json");
}
QString TestEnv::documentsDir() {
    return root() + QStringLiteral("/Documents");
}

int main(int argc, char **argv) {
    CryptoLibrary::initialiseWithoutExitCleanup();
    // Qt reads this while the application object is being built, so it has to be set before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TestEnv::resetForTest();
    TestApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pennory"));
    QCoreApplication::setOrganizationName(QString());
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshEnvironment);
    return RUN_ALL_TESTS();
}
