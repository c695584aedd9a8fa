#pragma once

#include <QWidget>

class AppState;
class QTimer;

// Stands where the main screen will be: a page with the entry editor that already does the
// main screen's duties towards the state. It opens today once it is on screen, records that moment
// as activity, and asks the state every 10 seconds whether the automatic lock is due.
class MainScreenPlaceholder : public QWidget {
    Q_OBJECT

public:
    static constexpr int kInactivityCheckMs = 10'000;

    explicit MainScreenPlaceholder(AppState &state, QWidget *parent = nullptr);

    bool firstFrameDone() const { return _firstFrameDone; }

private:
    void _onFirstFrame();

    AppState &_state;
    QTimer *_inactivityTimer;
    bool _firstFrameDone = false;
};
