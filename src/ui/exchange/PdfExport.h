#pragma once

#include "exchange/DiaryExport.h"

#include <QDate>
#include <QString>

class AppLocalizations;

// The diary as one PDF file, "diary.pdf", through Qt's own PDF writer: one heading per day,
// the entries' formats and pictures as the HTML export has them, numbered pages, and text in
// the CJK fonts where the entries need them. Needs a QGuiApplication (fonts), not a window.
class PdfWriter : public ExportWriter {
public:
    explicit PdfWriter(const AppLocalizations &l10n);

    void entry(const DiaryEntry &entry, ExportFolder &folder) override;
    void finish(ExportFolder &folder) override;

    static constexpr const char *kFileName = "diary.pdf";

private:
    const AppLocalizations &_l10n;
    QString _html;
    QDate _day;
    int _pictures = 0;
    QList<std::pair<QString, QByteArray>> _resources;
};
