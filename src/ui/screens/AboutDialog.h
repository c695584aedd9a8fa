#pragma once

#include <QDialog>
#include <QImage>
#include <QString>

class AppLocalizations;
class QVBoxLayout;

// The about dialog: the program's icon, title, version and year; the features, the maker line
// and the thank-you picture; the third-party software the program is built on; and Qt's own
// "About Qt". It closes itself and deletes itself on close.
class AboutDialog : public QDialog {
    Q_OBJECT

public:
    struct Info {
        QString versionLabel; // "v1.0.0"
        QString versionInfo;  // may be empty
        int year = 0;
        QImage icon;     // null: a book is drawn instead
        QImage thankYou; // null: nothing in its place
    };

    AboutDialog(const AppLocalizations &l10n, const Info &info, bool dark, QWidget *parent);

    // Opens Qt's "About Qt" over `parent` without a nested event loop (QMessageBox::aboutQt
    // runs one): the same texts, which Qt's own translations then translate.
    static void showAboutQt(QWidget *parent);

private:
    void setupHeader(QVBoxLayout *column, const Info &info);
    void setupContent(QVBoxLayout *column, const Info &info);
    void setupThirdParty(QVBoxLayout *column);
    void setupButtons(QVBoxLayout *column);

    const AppLocalizations &_l10n;
    bool _dark;
};
