#pragma once

#include <QDialog>
#include <QString>
#include <atomic>
#include <memory>

class AppState;
class Desktop;
class PasswordField;
class QButtonGroup;
class QComboBox;
class QDateEdit;
class QLabel;
class ElidedLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;
template <typename T> class QFutureWatcher;

// Writes the diary, or a range of its days, as Markdown, HTML or PDF into a new folder. The
// export leaves the encryption behind: the dialog says so and asks for the password again,
// which opens the diary anew on a worker, as the command line does. The work runs on that
// worker; past a second a progress bar with its count shows, and Cancel stops it with nothing
// left behind.
class ExportDialog : public QDialog {
    Q_OBJECT

public:
    ExportDialog(AppState &state, Desktop &desktop, QWidget *parent);
    ~ExportDialog() override;

    void present();
    bool isBusy() const { return _cancel != nullptr; }
    // Where the next export goes: a new folder, named by today's date, in the chosen folder.
    QString target() const;

    void retranslate();
    void applyTheme(bool dark);

public slots:
    // While an export runs, Cancel (and Escape, and closing) stops it first.
    void reject() override;

signals:
    void exported(int entries, const QString &target);

private:
    enum class Outcome { Done, Cancelled, WrongPassword, Failed };
    struct Result {
        Outcome outcome = Outcome::Failed;
        int entries = 0;
        QString error;
    };

    void setupLayout();
    void _chooseFolder();
    void _start();
    void onProgress(int done, int total);
    void onFinished();
    void setBusy(bool busy);
    void updateTarget();

    AppState &_state;
    Desktop &_desktop;
    QString _parentFolder;
    QLabel *_heading = nullptr;
    QLabel *_warning = nullptr;
    QLabel *_formatLabel = nullptr;
    QComboBox *_format = nullptr;
    QButtonGroup *_scope = nullptr;
    QRadioButton *_whole = nullptr;
    QRadioButton *_range = nullptr;
    QLabel *_fromLabel = nullptr;
    QDateEdit *_from = nullptr;
    QLabel *_untilLabel = nullptr;
    QDateEdit *_until = nullptr;
    QLabel *_targetLabel = nullptr;
    ElidedLabel *_targetPath = nullptr;
    QPushButton *_chooseTarget = nullptr;
    QLabel *_passwordLabel = nullptr;
    PasswordField *_password = nullptr;
    QProgressBar *_progress = nullptr;
    QLabel *_progressText = nullptr;
    QPushButton *_cancelButton = nullptr;
    QPushButton *_exportButton = nullptr;
    QTimer *_progressDelay = nullptr;
    QFutureWatcher<Result> *_watcher = nullptr;
    std::shared_ptr<std::atomic_bool> _cancel;
    int _done = 0;
    int _total = 0;
};
