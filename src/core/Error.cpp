#include "Error.h"

QString ErrorText::render(const std::function<QString(const char *source)> &translate) const {
    if (!_source)
        return _plain;
    const QString pattern = translate(_source);
    // Qt's arg() fills the lowest %N first and would fill a %2 inside the first value again:
    // one pass from left to right fills each place once.
    QString out;
    out.reserve(pattern.size());
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == u'%' && i + 1 < pattern.size() && pattern[i + 1].isDigit()) {
            const int index = pattern[i + 1].digitValue() - 1;
            if (index >= 0 && std::size_t(index) < _values.size()) {
                out += _values[std::size_t(index)].render(translate);
                ++i;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

QString ErrorText::english() const {
    return render([](const char *source) { return QString::fromUtf8(source); });
}

ErrorText errorTextOf(const std::exception &e) {
    if (auto *p = dynamic_cast<const PennoryError *>(&e))
        return p->text();
    if (auto *u = dynamic_cast<const QUnhandledException *>(&e); u && u->exception()) {
        try {
            std::rethrow_exception(u->exception());
        } catch (const std::exception &inner) {
            return errorTextOf(inner);
        } catch (...) {
        }
    }
    return ErrorText(QString::fromUtf8(e.what()));
}
