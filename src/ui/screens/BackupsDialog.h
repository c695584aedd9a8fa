#pragma once

#include "storage/DiaryBackup.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <optional>

class AppState;
class Desktop;
class PasswordPrompt;
class QLabel;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class Spinner;
template <typename T> class QFutureWatcher;

// The diary's copies: where the daily ones go and how many are kept, the copies in that folder
// (day, entries, size), a copy made now into a folder the person chooses (a USB stick, say),
// and putting one of them back in place of the diary.
//
// The folder is read on a worker: counting the entries of a year of copies takes longer than a
// frame. A restore is asked for once more, in words that say the diary as it is stays kept.
class BackupsDialog : public QDialog {
    Q_OBJECT

public:
    BackupsDialog(AppState &state, Desktop &desktop, QWidget *parent);
    ~BackupsDialog() override;

    // Opens window-modal over the page, reads the folder anew and returns at once.
    void present();
    // The folder has been read since the last present() or change (tests).
    bool isListed() const { return _listed; }
    bool isBusy() const { return _busy; }

    void retranslate();
    void applyTheme(bool dark);

public slots:
    // While a restore runs a close would only hide its outcome.
    void reject() override;

signals:
    // A copy was put in place of the diary.
    void restored(const QDate &day);

private:
    void setupLayout();
    QSpinBox *addKeepCount(class QHBoxLayout *row, const char *name, QLabel **label);
    void readFolder();
    void onListed();
    void showList();
    void storeKeepCounts();
    void _chooseFolder();
    void _useDefaultFolder();
    void _backUpNow();
    void _askRestore();
    // With `prompt`, the copy's own password was asked for there, and the prompt is answered.
    void restore(const DiaryBackup::Info &backup,
                 const std::optional<QString> &itsPassword = std::nullopt,
                 PasswordPrompt *prompt = nullptr);
    void askItsPassword(const DiaryBackup::Info &backup);
    void setBusy(bool busy);
    void updateButtons();
    void showError(const QString &message);

    AppState &_state;
    Desktop &_desktop;
    QLabel *_heading = nullptr;
    QLabel *_explanation = nullptr;
    QLabel *_folderLabel = nullptr;
    QLabel *_folder = nullptr;
    QPushButton *_changeFolder = nullptr;
    QPushButton *_defaultFolder = nullptr;
    QLabel *_keepLabel = nullptr;
    QLabel *_dailyLabel = nullptr;
    QSpinBox *_daily = nullptr;
    QLabel *_weeklyLabel = nullptr;
    QSpinBox *_weekly = nullptr;
    QLabel *_monthlyLabel = nullptr;
    QSpinBox *_monthly = nullptr;
    QTreeWidget *_list = nullptr;
    QLabel *_listNote = nullptr;
    QPushButton *_backUpNowButton = nullptr;
    QPushButton *_restoreButton = nullptr;
    QPushButton *_close = nullptr;
    bool _dark = false;
    Spinner *_spinner = nullptr;
    QFutureWatcher<QList<DiaryBackup::Info>> *_reader;
    QList<DiaryBackup::Info> _backups;
    bool _listed = false;
    bool _busy = false;
};
