#pragma once

#include "Log.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QStringList>

// The program's diagnostic lines written while it lives, with debug lines switched on for
// the program's category only (they are off by default). With WarningsOnly the rules are left
// as a person runs the program, and only the lines shown there are kept. Lines come from the
// program's workers too, so the list is only touched under a lock.
class LogCapture {
public:
    enum class Lines { All, WarningsOnly };

    explicit LogCapture(Lines kept = Lines::All) {
        s_withDebug = kept == Lines::All;
        // Made before the filter is in place: the filter runs inside the category's
        // constructor and must not ask for the category itself.
        s_name = lcPennory().categoryName();
        {
            const QMutexLocker locked(&s_mutex);
            s_lines = &_lines;
        }
        s_previousFilter = QLoggingCategory::installFilter(&LogCapture::filter);
        _previousHandler = qInstallMessageHandler(&LogCapture::handler);
    }
    ~LogCapture() {
        qInstallMessageHandler(_previousHandler);
        {
            const QMutexLocker locked(&s_mutex);
            s_lines = nullptr;
        }
        QLoggingCategory::installFilter(s_previousFilter);
    }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList lines() const {
        const QMutexLocker locked(&s_mutex);
        return _lines;
    }
    QString all() const { return lines().join(QLatin1Char('\n')); }

private:
    static void filter(QLoggingCategory *category) {
        if (s_previousFilter)
            s_previousFilter(category);
        if (s_lines && s_withDebug && qstrcmp(category->categoryName(), s_name) == 0)
            category->setEnabled(QtDebugMsg, true);
    }
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message) {
        const bool kept = s_withDebug || type == QtWarningMsg || type == QtCriticalMsg;
        const QMutexLocker locked(&s_mutex);
        if (s_lines && kept && qstrcmp(context.category, s_name) == 0)
            s_lines->append(message);
    }
    static inline QMutex s_mutex;
    static inline QStringList *s_lines = nullptr;
    static inline const char *s_name = nullptr;
    static inline bool s_withDebug = true;
    static inline QLoggingCategory::CategoryFilter s_previousFilter = nullptr;
    QStringList _lines;
    QtMessageHandler _previousHandler = nullptr;
};
