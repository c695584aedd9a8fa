#pragma once

#include <QException>
#include <QString>
#include <stdexcept>

// A failure that the design passes on to the caller. Its text is what a screen shows after a
// localised prefix ("Setup failed: " + message()), so it must be a complete, readable sentence.
class PennoryError : public std::runtime_error {
public:
    explicit PennoryError(const QString &message)
        : std::runtime_error(message.toStdString()), _message(message) {}
    const QString &message() const noexcept { return _message; }

private:
    QString _message;
};

// The stored data is unusable or of the wrong type (a settings value, a JSON field, a key form).
class FormatError : public PennoryError {
public:
    using PennoryError::PennoryError;
};

// The preferences file or the database could not be read or written.
class StorageError : public PennoryError {
public:
    using PennoryError::PennoryError;
};

// A cipher, key derivation or random source failed, or a ciphertext did not decipher.
class CryptoError : public PennoryError {
public:
    using PennoryError::PennoryError;
};

// Text of any exception, for diagnostics and for "prefix + error" messages. Work run with
// QtConcurrent reaches its future wrapped in a QUnhandledException, which says only
// "std::exception": the text is the wrapped exception's.
inline QString errorText(const std::exception &e) {
    if (auto *p = dynamic_cast<const PennoryError *>(&e))
        return p->message();
    if (auto *u = dynamic_cast<const QUnhandledException *>(&e); u && u->exception()) {
        try {
            std::rethrow_exception(u->exception());
        } catch (const std::exception &inner) {
            return errorText(inner);
        } catch (...) {
        }
    }
    return QString::fromUtf8(e.what());
}
