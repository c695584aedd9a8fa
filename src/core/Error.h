#pragma once

#include <QException>
#include <QString>
#include <functional>
#include <stdexcept>
#include <vector>

// The text of an error as the core raises it: an English source text, which the translation
// files translate in the "Errors" context, and the values that fill its %1, %2 ... A value is
// itself an ErrorText: a plain one (a path, a count, a library's own message) stays as it is in
// every language; a translatable one (the error that caused this one) is translated too. The
// core never knows the display language: the screens turn the text into it when they show it
// (AppLocalizations::text).
//
// A source is written where the error is raised as QT_TRANSLATE_NOOP("Errors", "..."), so that
// lupdate finds it. No value may ever be an entry's text or title, a password or a key.
class ErrorText {
public:
    ErrorText() = default;
    // A translatable text: source is a literal of the "Errors" context.
    ErrorText(const char *source, std::vector<ErrorText> values = {})
        : _source(source), _values(std::move(values)) {}
    // A plain value, the same in every language.
    ErrorText(const QString &plain) : _plain(plain) {} // NOLINT: values are written as {a, b}
    ErrorText(const char16_t *plain) = delete;         // a literal meant translatable, not plain

    static constexpr const char *kContext = "Errors";

    // The text with the translation that translate gives for each source (the context is
    // always kContext). Values are put in in one pass, so a value that holds "%1" (a folder's
    // name may) is not filled in again.
    QString render(const std::function<QString(const char *source)> &translate) const;
    // The text in English: the sources as they are written.
    QString english() const;
    bool isEmpty() const { return !_source && _plain.isEmpty(); }

private:
    const char *_source = nullptr;
    QString _plain;
    std::vector<ErrorText> _values;
};

// A failure that the design passes on to the caller. Its text is what a screen shows after a
// localised prefix ("Setup failed: " + the text), so it must be a complete, readable sentence.
// what() and message() are English (diagnostics, tests); a screen shows text() in the display
// language.
class PennoryError : public std::runtime_error {
public:
    explicit PennoryError(const ErrorText &text)
        : std::runtime_error(text.english().toStdString()), _text(text) {}
    const ErrorText &text() const noexcept { return _text; }
    QString message() const { return _text.english(); }

private:
    ErrorText _text;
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

// The error text of any exception, to raise another error with it as a value: a PennoryError's
// own (still translatable), any other exception's what() as a plain value. Work run with
// QtConcurrent reaches its future wrapped in a QUnhandledException, which says only
// "std::exception": the text is the wrapped exception's.
ErrorText errorTextOf(const std::exception &e);

// Text of any exception in English, for diagnostics.
inline QString errorText(const std::exception &e) {
    return errorTextOf(e).english();
}
