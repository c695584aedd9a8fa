#pragma once

#include "exchange/DiaryExport.h"

#include <QDate>
#include <QList>
#include <QString>
#include <memory>

class AppLocalizations;
class QFile;

// The diary as one self-contained HTML file, "diary.html": a table of contents by month, then
// each day under its heading with its entries; pictures stored in entries as data URIs, links
// to pictures elsewhere as plain links (opening the file fetches nothing); a style for every
// format the editor shows, and a print style sheet.
namespace HtmlExport {

// An entry's body as HTML: only the elements and the style properties the editor's formats
// need, every text escaped, links only to http(s), mailto and ftp addresses.
QString body(const QString &content);

// The style sheet, screen and print.
QString styleSheet();

} // namespace HtmlExport

class HtmlWriter : public ExportWriter {
public:
    // Headings and the contents in this language.
    explicit HtmlWriter(const AppLocalizations &l10n);
    ~HtmlWriter() override;

    void entry(const DiaryEntry &entry, ExportFolder &folder) override;
    void finish(ExportFolder &folder) override;

    static constexpr const char *kFileName = "diary.html";

private:
    struct Month {
        QDate first;
        int entries = 0;
    };

    void write(const QString &html);

    const AppLocalizations &_l10n;
    // The days are written to a part file as they come, and put after the contents at the end:
    // a diary of pictures does not fit in memory twice.
    std::unique_ptr<QFile> _part;
    QList<Month> _months;
    QDate _day;
};
