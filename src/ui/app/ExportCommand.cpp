/*
 * Carries one export from argument list to exit code in a fixed order. The arguments are parsed
 * and checked in full before any password is asked for, so a mistyped option costs nothing. The
 * password then opens the diary, whose path, key and tags join the target and dates in one
 * request, and the writer picked by format receives the entries. Each refusal prints its reason
 * and returns early. The stop flag is the only state shared with the signal handler.
 */
#include "app/ExportCommand.h"

#include "Error.h"
#include "crypto/SecureBytes.h"
#include "exchange/DiaryExport.h"
#include "exchange/HtmlExport.h"
#include "exchange/PdfExport.h"
#include "l10n/AppLocalizations.h"
#include "l10n/LocaleResolution.h"
#include "platform/CommandLine.h"
#include "platform/TerminalPassword.h"
#include "services/SettingsService.h"
#include "state/DiaryAccess.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace ExportCommand {

namespace {

// Atomic because the handler sets it while the export is reading it. It is never set back to
// false, so it serves one run per process.
std::atomic_bool gStop = false;

// Does nothing but set the flag: printing or allocating is not allowed inside a signal handler.
void stop(int) {
    gStop = true;
}

void say(std::FILE *stream, const QString &text) {
    std::fputs((text + u'\n').toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

std::optional<QDate> dayOf(const QString &text) {
    const QDate day = QDate::fromString(text, Qt::ISODate);
    // Qt's ISO parser also takes a date followed by a time: "2024-05-01T10:00" gives a valid day,
    // and only its length of 16 turns it away.
    if (!day.isValid() || text.size() != 10)
        return std::nullopt;
    return day;
}

} // namespace

int run(const QStringList &arguments, int &argc, char **argv) {
    // Fonts for the PDF need the GUI library, never a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plugin is chosen during this construction, so the variable has to be set before
    // it.
    QGuiApplication app(argc, argv);
    const AppLocalizations &l10n = AppLocalizations::forLanguage(
        LocaleResolution::resolveLanguage(SettingsService::getSettings().languageCode));

    QCommandLineParser parser;
    const QCommandLineOption format(QStringLiteral("format"), QString(), QStringLiteral("format"));
    const QCommandLineOption to(QStringLiteral("to"), QString(), QStringLiteral("dir"));
    const QCommandLineOption from(QStringLiteral("from"), QString(), QStringLiteral("date"));
    const QCommandLineOption until(QStringLiteral("until"), QString(), QStringLiteral("date"));
    const QCommandLineOption passwordStdin(QStringLiteral("password-stdin"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    parser.addOptions({format, to, from, until, passwordStdin, help});
    // Returns the exit code as well as printing, so that a failed check can report and leave in
    // one statement.
    const auto usage = [&](const QString &error) {
        say(stderr, QStringLiteral("pennory export: ") + error);
        for (const CommandLine::Subcommand &command : CommandLine::kSubcommands) {
            if (QLatin1StringView(command.name) == QLatin1StringView("export"))
                say(stderr, QStringLiteral("usage: pennory export ") +
                                QString::fromLatin1(command.usage));
        }
        return int(CommandLine::Usage);
    };
    // parse() takes the first element for the program name, hence the one put in front. Unlike
    // process(), it leaves errors and the exit to this function.
    if (!parser.parse(QStringList{QStringLiteral("pennory")} + arguments))
        return usage(parser.errorText());
    // Comes before the other checks so that --help works without --format or --to.
    if (parser.isSet(help)) {
        std::fputs(CommandLine::helpText().toLocal8Bit().constData(), stdout);
        return CommandLine::Done;
    }
    if (!parser.positionalArguments().isEmpty())
        return usage(l10n.exportUnexpectedArgument(parser.positionalArguments().first()));

    enum class Format { Markdown, Html, Pdf };
    // A starting value, not a default: without --format the name is empty, matches none of the
    // three and ends as a usage error.
    Format chosen = Format::Markdown;
    const QString formatName = parser.value(format).toLower();
    if (formatName == QLatin1StringView("html"))
        chosen = Format::Html;
    else if (formatName == QLatin1StringView("pdf"))
        chosen = Format::Pdf;
    else if (formatName != QLatin1StringView("markdown"))
        return usage(l10n.exportUnknownFormat(parser.value(format)));
    // Also catches an empty --to, which would otherwise resolve to the current directory.
    if (parser.value(to).isEmpty())
        return usage(l10n.exportNoTarget());
    DiaryExport::Request request;
    request.target = QDir::current().absoluteFilePath(parser.value(to));
    const std::pair<const QCommandLineOption *, QDate *> bounds[] = {{&from, &request.from},
                                                                      {&until, &request.until}};
    for (const auto &[option, day] : bounds) {
        if (!parser.isSet(*option))
            continue;
        const auto parsed = dayOf(parser.value(*option));
        if (!parsed)
            return usage(l10n.exportNotADate(parser.value(*option)));
        *day = *parsed;
    }
    // A bound that was not given is still an invalid date and skips this test. Equal dates pass,
    // giving a range of one day.
    if (request.from.isValid() && request.until.isValid() && request.from > request.until)
        return usage(l10n.exportRangeReversed());

    std::optional<QString> password;
    if (parser.isSet(passwordStdin)) {
        password = TerminalPassword::fromStream(stdin);
    } else {
        password = TerminalPassword::fromTerminal(l10n.exportPasswordPrompt());
        if (!password) {
            say(stderr, l10n.exportNoTerminal());
            return CommandLine::Usage;
        }
    }
    std::optional<DiaryAccess::Opened> opened;
    try {
        opened = DiaryAccess::open(DiaryAccess::read(), password.value_or(QString()));
    } catch (const std::exception &e) {
        // The return below would bypass the wipe after the try block.
        if (password)
            secureWipe(*password);
        say(stderr, l10n.describe(e));
        return CommandLine::DiaryUnreadable;
    }
    // Wiped before the result is looked at, so neither the wrong-password exit nor the long export
    // keeps it in memory.
    if (password)
        secureWipe(*password);
    // An empty result means the password did not fit; a diary that cannot be read throws instead,
    // which keeps the two exit codes apart.
    if (!opened) {
        say(stderr, l10n.exportWrongPassword());
        return CommandLine::WrongPassword;
    }
    request.diaryPath = opened->path;
    // Moved rather than copied, so opened->key must not be used after this.
    request.key = std::move(opened->key);
    request.tags = opened->tags;

    std::unique_ptr<ExportWriter> writer;
    if (chosen == Format::Markdown)
        writer = std::make_unique<MarkdownWriter>();
    else if (chosen == Format::Html)
        writer = std::make_unique<HtmlWriter>(l10n);
    else
        writer = std::make_unique<PdfWriter>(l10n);

    // A signal stops the export between two entries; what was written goes with it.
    struct sigaction onSignal {};
    onSignal.sa_handler = stop;
    sigemptyset(&onSignal.sa_mask);
    ::sigaction(SIGINT, &onSignal, nullptr);
    ::sigaction(SIGTERM, &onSignal, nullptr);
    try {
        const DiaryExport::Report report = DiaryExport::run(request, *writer, {}, gStop);
        // A stop by signal comes back as a flag in the report, not as an exception, and so gets
        // its own exit code.
        if (report.cancelled) {
            say(stderr, l10n.exportCancelled());
            return CommandLine::Interrupted;
        }
        say(stdout, l10n.exportDone(report.entries, QDir::toNativeSeparators(request.target)));
    } catch (const std::exception &e) {
        say(stderr, l10n.exportFailedPrefix() + l10n.describe(e));
        return CommandLine::WriteFailed;
    }
    return CommandLine::Done;
}

} // namespace ExportCommand
