#pragma once

#include <QObject>
#include <functional>

// Sees every event the program receives and reports the ones a person makes: a key, a button,
// the wheel, a touch, input-method text. Installed on the application, so the settings page
// and every dialog over it count as much as the editor does. A pointer merely moving does not
// count: windows moving under a still pointer produce such events with nobody there.
class ActivityFilter : public QObject {
    Q_OBJECT

public:
    ActivityFilter(std::function<void()> onInput, QObject *parent);
    ~ActivityFilter() override;

    // The filter of the running application; reports until it is destroyed.
    void watchApplication();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> _onInput;
    bool _watching = false;
};
