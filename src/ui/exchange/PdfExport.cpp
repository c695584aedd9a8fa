/*
 * Builds the whole diary as one HTML string and turns it into a PDF only at the end. Each entry()
 * call appends headings and body, moving embedded pictures into a list of named resources;
 * finish() registers those resources with a text document, lays out the HTML and prints it.
 * Nothing reaches the folder before finish(), so it has to come after the last entry.
 */
#include "exchange/PdfExport.h"

#include "Error.h"
#include "content/ContentDocument.h"
#include "exchange/HtmlExport.h"
#include "l10n/AppLocalizations.h"
#include "models/DiaryEntry.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <QUrl>

PdfWriter::PdfWriter(const AppLocalizations &l10n) : _l10n(l10n) {}

void PdfWriter::entry(const DiaryEntry &entry, ExportFolder &) {
    const QDate day = entry.day();
    // Only the previous day is remembered, so entries of one day must arrive together: days 1, 1,
    // 2 give two headings, but 1, 2, 1 give three.
    if (day != _day) {
        _html += QStringLiteral("<h2>") + _l10n.exportDay(day).toHtmlEscaped() +
                 QStringLiteral("</h2>");
        _day = day;
    }
    if (!Content::isBlank(entry.title()))
        _html += QStringLiteral("<h3>") + entry.title().toHtmlEscaped() + QStringLiteral("</h3>");
    QString body = HtmlExport::body(entry.contentText());
    // The text layout takes pictures as resources of the document, not as data URIs.
    const QString marker = QStringLiteral("src=\"data:");
    for (qsizetype at = body.indexOf(marker); at >= 0; at = body.indexOf(marker, at)) {
        // Skips the five characters of src=" to land on "data:". With at = 10 and
        // data:image/png;base64,AAAA, start is 15, comma 36 and end 41, so the four characters
        // from 37 are decoded.
        const qsizetype start = at + 5;
        const qsizetype end = body.indexOf(u'"', start);
        const qsizetype comma = body.indexOf(u',', start);
        if (end < 0 || comma < 0 || comma > end)
            break;
        // The counter runs on across entries, so names stay unique in the shared document.
        const QString name = QStringLiteral("picture-%1").arg(++_pictures);
        _resources.append({name, QByteArray::fromBase64(body.mid(comma + 1, end - comma - 1)
                                                            .toLatin1())});
        body.replace(start, end - start, name);
        // Resumes at the closing quote of the shortened value, since the old offsets no longer
        // hold after the replacement.
        at = start + name.size();
    }
    _html += body;
}

void PdfWriter::finish(ExportFolder &folder) {
    QTextDocument document;
    QFont font(QStringLiteral("Noto Sans"), 11);
    font.setFamilies({QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans CJK KR"),
                      QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("DejaVu Sans")});
    document.setDefaultFont(font);
    // Must precede setHtml(), because a default style sheet does not restyle content already set.
    document.setDefaultStyleSheet(QStringLiteral(
        "h2 { font-size: 16pt; margin-top: 18px; } h3 { font-size: 13pt; }"
        "blockquote { margin-left: 16px; color: #48484a; } pre { background: #f2f2f7; }"
        "li.checked { color: #6e6e73; }"));
    for (const auto &[name, bytes] : _resources) {
        QImage image;
        image.loadFromData(bytes);
        document.addResource(QTextDocument::ImageResource, QUrl(name), image);
    }
    document.setHtml(QStringLiteral("<html><body>") + _html + QStringLiteral("</body></html>"));

    const auto file = folder.create(QString::fromLatin1(kFileName));
    {
        // The inner scope destroys the writer before the file is flushed and checked, so its last
        // output is covered too.
        QPdfWriter pdf(file.get());
        pdf.setTitle(_l10n.exportDocumentTitle());
        pdf.setCreator(QStringLiteral("Pennory"));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setResolution(300);
        // QTextDocument::print numbers the pages at their foot.
        document.print(&pdf);
    }
    // Buffered bytes may fail only when flushed, for instance on a full disk.
    if (!file->flush() || file->error() != QFileDevice::NoError)
        throw StorageError(ErrorText(QT_TRANSLATE_NOOP("Errors", "Could not write %1: %2"),
                                     {QDir::toNativeSeparators(file->fileName()),
                                      file->errorString()}));
}
