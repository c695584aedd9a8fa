#pragma once

#include "storage/DiaryBackup.h"

#include <QWidget>
#include <optional>

class AppState;
class Desktop;
class QLabel;
class QPushButton;
template <typename T> class QFutureWatcher;

// What the password screen offers, under its error, when the diary does not open at all: the
// newest backup that passes its check, with its day and entries, and putting it in place of the
// diary. Hidden while there is none (or while the folder is still being looked through).
class RestoreOffer : public QWidget {
    Q_OBJECT

public:
    RestoreOffer(AppState &state, Desktop &desktop, QWidget *parent = nullptr);
    ~RestoreOffer() override;

    // Looks through the backup folder (on a worker) and shows the offer when a sound copy is
    // there.
    void look();
    // Hides the offer (an unlock went through, or another attempt began).
    void withdraw();
    bool isBusy() const { return _busy; }
    // The looking has ended since the last look() (tests).
    bool hasLooked() const { return _looked; }

    void retranslate();
    void applyTheme(bool dark);

signals:
    // The copy of that day is now the diary file.
    void restored(const QDate &day);
    void failed(const QString &message);

private:
    void onFound();
    void _askRestore();
    void restore();

    AppState &_state;
    Desktop &_desktop;
    QLabel *_text = nullptr;
    QPushButton *_button = nullptr;
    QFutureWatcher<std::optional<DiaryBackup::Info>> *_finder;
    std::optional<DiaryBackup::Info> _backup;
    bool _busy = false;
    bool _looked = false;
};
