// "pennory export", run for real without a display: the password on standard input, the files
// it leaves, its exit codes and its messages.

#include "support/DiaryFixture.h"
#include "support/ProgramProcess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// exitCode stays -1 when the program crashed or had to be killed, which matches none of the codes
// expected below (0, 1, 2 and 4).
struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Two processes work on one folder: the set-up stores a diary through AppState here, then run()
// starts the program on the same TestEnv::root().
class ExportCommandProcessTest : public DiaryFixture {
protected:
    void SetUp() override {
        DiaryFixture::SetUp();
        // GTEST_SKIP returns from SetUp, so state stays null; gtest then leaves out the test body,
        // which would otherwise dereference it.
        if (!QFileInfo::exists(ProgramProcess::programPath()))
            GTEST_SKIP() << "program not built";
        state = setUpDiary();
        // The two days lie on either side of 1 April's start, so a --from of 2024-04-01 can tell
        // them apart, and the bold run shows whether formatting survives the export.
        write(*state, day(2024, 3, 5), QStringLiteral("Tea"),
              QStringLiteral(R"([{"insert":"green "},{"insert":"tea","attributes":{"bold":true}},)"
                             R"({"insert":"\n"}])"));
        ASSERT_EQ(state->saveCurrentEntry(), AppState::SaveResult::Stored);
        write(*state, day(2024, 4, 1), QStringLiteral("日記"),
              QStringLiteral(R"([{"insert":"今日は晴れ\n"}])"));
        ASSERT_EQ(state->saveCurrentEntry(), AppState::SaveResult::Stored);
    }

    // The input stands in for what a person would type: the default is the password line of the
    // successful runs, and other callers pass a wrong one.
    ProgramRun run(const QStringList &arguments, const QByteArray &input = "secret1\n") {
        QProcessEnvironment env = ProgramProcess::environment(TestEnv::root());
        // With both variables gone, a run that needs a window server fails even on a machine that
        // has one.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        QProcess process;
        process.setProcessEnvironment(env);
        // The relative --to folders resolve against this directory, so "md" ends up as root/md.
        process.setWorkingDirectory(TestEnv::root());
        process.start(ProgramProcess::programPath(), QStringList{QStringLiteral("export")} + arguments);
        process.write(input);
        // The channel closes once the buffered input is written; a program reading to the end of
        // its input would otherwise wait until the timeout.
        process.closeWriteChannel();
        ProgramRun result;
        // This is also false when the program could not start. Waiting again after kill() reaps
        // the process before QProcess is destroyed.
        if (!process.waitForFinished(30000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "did not end: " << arguments.join(' ').toStdString();
            return result;
        }
        // exitCode() means something only after a normal exit.
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
        result.err = QString::fromLocal8Bit(process.readAllStandardError());
        return result;
    }

    // A missing file reads as empty, so the content checks fail instead of stopping the run.
    static QByteArray read(const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::unique_ptr<AppState> state;
};

TEST_F(ExportCommandProcessTest, writesEachFormat) {
    const QString root = TestEnv::root();
    ProgramRun r = run({"--format", "markdown", "--to", "md", "--password-stdin"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("Exported 2 entries to "))) << r.out.toStdString();
    EXPECT_TRUE(read(root + "/md/2024/2024-03-05.md").endsWith("\n---\n\ngreen **tea**\n"));
    EXPECT_TRUE(read(root + "/md/2024/2024-04-01.md").contains("title: \"日記\"\n"));

    // The first day counts: the entry of 1 April is exported and that of 5 March is not.
    r = run({"--format", "markdown", "--to", "april", "--from", "2024-04-01", "--password-stdin"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(QDir(root + "/april/2024").entryList(QDir::Files),
              QStringList{QStringLiteral("2024-04-01.md")});

    // The end date lies after both entries, so both must be in the one HTML file.
    r = run({"--format", "html", "--to", "html", "--until", "2024-12-31", "--password-stdin"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QByteArray html = read(root + "/html/diary.html");
    EXPECT_TRUE(html.contains("green <strong>tea</strong>"));
    EXPECT_TRUE(html.contains("今日は晴れ"));

    r = run({"--format", "pdf", "--to", "pdf", "--password-stdin"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(read(root + "/pdf/diary.pdf").startsWith("%PDF"));
}

TEST_F(ExportCommandProcessTest, refusesWithItsExitCodesAndLeavesNothing) {
    const QString root = TestEnv::root();
    ASSERT_TRUE(QDir().mkpath(root + "/full"));
    QFile keep(root + "/full/keep.txt");
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();
    struct Row {
        QStringList arguments;
        QByteArray input;
        int exitCode;
        QString errStart;
    };
    // The rows with exit code 1 carry the right password, so only their arguments can be refused.
    // The last row fails with 4 because its target already holds keep.txt.
    const QList<Row> rows = {
        {{"--format", "markdown", "--to", "out", "--password-stdin"}, "wrong-one\n", 2,
         "The password does not open the diary."},
        {{"--format", "docx", "--to", "out", "--password-stdin"}, "secret1\n", 1,
         "pennory export: Unknown format \"docx\""},
        {{"--format", "html", "--to", "out", "--from", "5 March", "--password-stdin"}, "secret1\n",
         1, "pennory export: \"5 March\" is not a day"},
        {{"--format", "html", "--password-stdin"}, "secret1\n", 1, "pennory export: Say where"},
        {{"--format", "markdown", "--to", "full", "--password-stdin"}, "secret1\n", 4,
         "Export failed: "},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.arguments.join(' ').toStdString());
        const ProgramRun r = run(row.arguments, row.input);
        EXPECT_EQ(r.exitCode, row.exitCode) << r.err.toStdString();
        EXPECT_TRUE(r.err.startsWith(row.errStart)) << r.err.toStdString();
        // Checked after each row, so the trace names the row that left the folder behind.
        EXPECT_FALSE(QFileInfo::exists(root + "/out"));
    }
    EXPECT_EQ(QDir(root + "/full").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("keep.txt")});
    // These names begin with a dot, so QDir lists them only with the Hidden flag.
    EXPECT_EQ(QDir(root).entryList({QStringLiteral(".*unfinished*")}, QDir::AllEntries | QDir::Hidden),
              QStringList());

    // In the display language.
    state->updateSettings(state->settings().copyWith({.languageCode = QStringLiteral("ko")}));
    // A wrong password again: the code stays 2 whatever the language, while the message must no
    // longer be the English one.
    const ProgramRun korean = run({"--format", "markdown", "--to", "out", "--password-stdin"}, "x\n");
    EXPECT_EQ(korean.exitCode, 2);
    EXPECT_FALSE(korean.err.startsWith(QStringLiteral("The password"))) << korean.err.toStdString();
    EXPECT_FALSE(korean.err.trimmed().isEmpty());
}

} // namespace
