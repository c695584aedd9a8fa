#include "content/DocumentText.h"

#include "content/ContentDocument.h"

#include <QList>
#include <QRegularExpression>
#include <QVarLengthArray>
#include <cctype>
#include <cstring>
#include <optional>

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c - 'A' + 10;
}

// The string's value; its bytes were checked by the scanner.
QString unescape(QByteArrayView raw, bool escaped) {
    if (!escaped)
        return QString::fromUtf8(raw);
    QString out;
    out.reserve(raw.size());
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\')
            continue;
        out += QString::fromUtf8(raw.sliced(runStart, i - runStart));
        const char c = raw[++i];
        switch (c) {
        case 'b':
            out += QChar(u'\b');
            break;
        case 'f':
            out += QChar(u'\f');
            break;
        case 'n':
            out += QChar(u'\n');
            break;
        case 'r':
            out += QChar(u'\r');
            break;
        case 't':
            out += QChar(u'\t');
            break;
        case 'u': {
            char16_t unit = 0;
            for (int k = 1; k <= 4; ++k)
                unit = char16_t(unit * 16 + hexValue(raw[i + k]));
            out += QChar(unit);
            i += 4;
            break;
        }
        default: // '"', '\\', '/'
            out += QLatin1Char(c);
        }
        runStart = i + 1;
    }
    out += QString::fromUtf8(raw.sliced(runStart));
    return out;
}

// A strict JSON reader that only remembers where the text inserts are. It accepts exactly what
// a JSON parser accepts (so "is this a document" is answered as the editor and the has-content
// rule answer it) but copies nothing while it checks.
class Scanner {
public:
    struct Piece {
        qsizetype begin = 0, end = 0; // the string's bytes between its quotes
        bool escaped = false;
    };

    explicit Scanner(QByteArrayView text) : _p(text.data()), _end(text.data() + text.size()) {}

    // Reads the whole text as one JSON value. The document form: an array of objects, each
    // with "insert" (a string or an object of one key) and optional "attributes" (an object
    // or null).
    bool read() {
        const char *const start = _p;
        _base = start;
        skipSpace();
        if (_p < _end && *_p == '[') {
            _isArray = true;
            if (!readDocumentArray())
                return false;
        } else if (!skipValue()) {
            return false;
        }
        skipSpace();
        return _p == _end;
    }

    bool isArray() const { return _isArray; }
    bool isDocument() const { return _isArray && _strict; }
    const QList<Piece> &inserts() const { return _inserts; }

private:
    void skipSpace() {
        while (_p < _end && (*_p == ' ' || *_p == '\t' || *_p == '\n' || *_p == '\r'))
            ++_p;
    }

    bool readDocumentArray() {
        ++_p; // '['
        skipSpace();
        if (_p < _end && *_p == ']') {
            ++_p;
            return true;
        }
        while (true) {
            skipSpace();
            if (_p < _end && *_p == '{') {
                if (!readOperation())
                    return false;
            } else {
                _strict = false;
                if (!skipValue())
                    return false;
            }
            skipSpace();
            if (_p >= _end)
                return false;
            if (*_p == ',') {
                ++_p;
                continue;
            }
            if (*_p == ']') {
                ++_p;
                return true;
            }
            return false;
        }
    }

    // One element that is an object: its "insert" string is kept (the last one, as a parser
    // that lets later keys win would), anything else is checked and skipped.
    bool readOperation() {
        ++_p; // '{'
        std::optional<Piece> insert;
        bool hasInsert = false, insertIsEmbed = false;
        bool attributesOk = true;
        skipSpace();
        if (_p < _end && *_p == '}') {
            ++_p;
            _strict = false;
            return true;
        }
        while (true) {
            skipSpace();
            Piece key;
            if (!readString(key))
                return false;
            skipSpace();
            if (_p >= _end || *_p != ':')
                return false;
            ++_p;
            skipSpace();
            const QByteArrayView name(_base + key.begin, key.end - key.begin);
            if (!key.escaped && name == "insert") {
                hasInsert = true;
                insertIsEmbed = false;
                insert.reset();
                if (_p < _end && *_p == '"') {
                    Piece value;
                    if (!readString(value))
                        return false;
                    insert = value;
                } else if (_p < _end && *_p == '{') {
                    // An embed: an object of one key, its kind, which has a name.
                    EmbedKeys keys;
                    if (!skipValue(&keys))
                        return false;
                    insertIsEmbed = keys.count == 1 && !keys.first.isEmpty();
                } else if (!skipValue()) {
                    return false;
                }
            } else if (!key.escaped && name == "attributes") {
                attributesOk = _p < _end && (*_p == '{' || *_p == 'n');
                if (!skipValue())
                    return false;
            } else if (!skipValue()) {
                return false;
            }
            skipSpace();
            if (_p >= _end)
                return false;
            if (*_p == ',') {
                ++_p;
                continue;
            }
            if (*_p == '}') {
                ++_p;
                break;
            }
            return false;
        }
        if (insert)
            _inserts.append(*insert);
        if (!hasInsert || !(insert || insertIsEmbed) || !attributesOk)
            _strict = false;
        return true;
    }

    // The keys of an embed's object, told apart as a parser tells them apart: a key given
    // twice is one key (the later value wins).
    struct EmbedKeys {
        int count = 0;
        QString first;
    };

    // Any JSON value at _p, nested however deep: the open arrays and objects are kept on a
    // stack of their own, not the call stack, so no depth is refused here that the parser of
    // the has-content rule takes, and no body can exhaust the stack. With `keys`, the value is
    // an object and its own keys are counted.
    bool skipValue(EmbedKeys *keys = nullptr) {
        // The closing bracket of each enclosing array or object; attributes rarely nest.
        QVarLengthArray<char, 64> open;
        while (true) {
            skipSpace();
            if (_p >= _end)
                return false;
            if (*_p == '[' || *_p == '{') {
                const char close = *_p == '[' ? ']' : '}';
                ++_p;
                skipSpace();
                if (_p < _end && *_p == close) {
                    ++_p;
                } else {
                    open.push_back(close);
                    if (close == '}' && !readKey(open.size() == 1 ? keys : nullptr))
                        return false;
                    continue;
                }
            } else if (!skipScalar()) {
                return false;
            }
            // A value ended: close what it ended, or go on to the next element.
            while (true) {
                if (open.empty())
                    return true;
                skipSpace();
                if (_p >= _end)
                    return false;
                if (*_p == open.back()) {
                    ++_p;
                    open.pop_back();
                    continue;
                }
                if (*_p != ',')
                    return false;
                ++_p;
                if (open.back() == '}' && !readKey(open.size() == 1 ? keys : nullptr))
                    return false;
                break;
            }
        }
    }

    // An object's key and its colon.
    bool readKey(EmbedKeys *keys) {
        skipSpace();
        Piece key;
        if (!readString(key))
            return false;
        if (keys) {
            const QString name =
                unescape(QByteArrayView(_base + key.begin, key.end - key.begin), key.escaped);
            if (keys->count == 0) {
                keys->first = name;
                keys->count = 1;
            } else if (name != keys->first) {
                keys->count = 2;
            }
        }
        skipSpace();
        if (_p >= _end || *_p != ':')
            return false;
        ++_p;
        return true;
    }

    bool skipScalar() {
        switch (*_p) {
        case '"': {
            Piece ignored;
            return readString(ignored);
        }
        case 't':
            return literal("true");
        case 'f':
            return literal("false");
        case 'n':
            return literal("null");
        default:
            return skipNumber();
        }
    }

    bool literal(const char *word) {
        const size_t n = std::strlen(word);
        if (size_t(_end - _p) < n || std::memcmp(_p, word, n) != 0)
            return false;
        _p += n;
        return true;
    }

    bool skipNumber() {
        const char *p = _p;
        if (p < _end && *p == '-')
            ++p;
        if (p >= _end)
            return false;
        if (*p == '0') {
            ++p;
        } else if (*p >= '1' && *p <= '9') {
            while (p < _end && *p >= '0' && *p <= '9')
                ++p;
        } else {
            return false;
        }
        if (p < _end && *p == '.') {
            ++p;
            const char *digits = p;
            while (p < _end && *p >= '0' && *p <= '9')
                ++p;
            if (p == digits)
                return false;
        }
        if (p < _end && (*p == 'e' || *p == 'E')) {
            ++p;
            if (p < _end && (*p == '+' || *p == '-'))
                ++p;
            const char *digits = p;
            while (p < _end && *p >= '0' && *p <= '9')
                ++p;
            if (p == digits)
                return false;
        }
        _p = p;
        return true;
    }

    // A string at _p. Long runs without quote or backslash (an image's Base64) are crossed
    // with memchr; only escapes and control characters are looked at one by one.
    bool readString(Piece &piece) {
        if (_p >= _end || *_p != '"')
            return false;
        ++_p;
        piece.begin = _p - _base;
        piece.escaped = false;
        while (true) {
            const void *quote = std::memchr(_p, '"', size_t(_end - _p));
            if (!quote)
                return false;
            const char *stop = static_cast<const char *>(quote);
            const void *slash = std::memchr(_p, '\\', size_t(stop - _p));
            const char *runEnd = slash ? static_cast<const char *>(slash) : stop;
            for (const char *c = _p; c < runEnd; ++c)
                if (static_cast<unsigned char>(*c) < 0x20)
                    return false;
            if (!slash) {
                piece.end = stop - _base;
                _p = stop + 1;
                return true;
            }
            piece.escaped = true;
            _p = runEnd + 1;
            if (_p >= _end)
                return false;
            switch (*_p) {
            case '"':
            case '\\':
            case '/':
            case 'b':
            case 'f':
            case 'n':
            case 'r':
            case 't':
                ++_p;
                break;
            case 'u': {
                // A surrogate half is valid only as the first of a pair, as a JSON parser
                // reads it: the has-content rule would not take the document otherwise.
                const int unit = escapedUnit(_p + 1);
                if (unit < 0 || (unit >= 0xDC00 && unit <= 0xDFFF))
                    return false;
                _p += 5;
                if (unit >= 0xD800 && unit <= 0xDBFF) {
                    if (_end - _p < 2 || _p[0] != '\\' || _p[1] != 'u')
                        return false;
                    const int low = escapedUnit(_p + 2);
                    if (low < 0xDC00 || low > 0xDFFF)
                        return false;
                    _p += 6;
                }
                break;
            }
            default:
                return false;
            }
        }
    }

    // The unit of a "\u" escape whose four hex digits start at p; -1 when they are not there.
    int escapedUnit(const char *p) const {
        if (_end - p < 4)
            return -1;
        int unit = 0;
        for (int i = 0; i < 4; ++i) {
            if (!std::isxdigit(static_cast<unsigned char>(p[i])))
                return -1;
            unit = unit * 16 + hexValue(p[i]);
        }
        return unit;
    }

    const char *_p;
    const char *_end;
    const char *_base = nullptr;
    bool _isArray = false;
    bool _strict = true;
    QList<Piece> _inserts;
};

bool isPreviewSpace(QChar c) {
    // The regular-expression class \s over Unicode: white space in the Unicode sense.
    return c.isSpace();
}

// Runs of white space made one space, trimmed; stops once the limit is reached.
void appendCollapsed(QString &out, QStringView text, qsizetype limit) {
    bool pendingSpace = false;
    for (QChar c : text) {
        if (out.size() >= limit)
            return;
        if (isPreviewSpace(c)) {
            pendingSpace = !out.isEmpty();
            continue;
        }
        if (pendingSpace) {
            out += QLatin1Char(' ');
            pendingSpace = false;
        }
        out += c;
    }
}

QByteArray searchableText(QString text) {
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    if (text.contains(QLatin1Char('<')))
        text.replace(tags, QStringLiteral(" "));
    return text.toLower().toUtf8();
}

QByteArrayView trimmedView(QByteArrayView text) {
    // The has-content rule's white space reaches beyond ASCII, but a JSON document can only
    // start with ASCII white space before its "[".
    qsizetype b = 0;
    while (b < text.size() && (text[b] == ' ' || text[b] == '\t' || text[b] == '\n' ||
                               text[b] == '\r' || text[b] == '\f' || text[b] == '\v'))
        ++b;
    return text.sliced(b);
}

} // namespace

namespace DocumentText {

Texts fromUtf8(QByteArrayView content) {
    Texts texts;
    if (content.isEmpty())
        return texts;
    const QByteArrayView start = trimmedView(content);
    const bool bracketed = start.startsWith('[');
    Scanner scanner(content);
    if (bracketed && scanner.read()) {
        QString joined;
        for (const Scanner::Piece &piece : scanner.inserts()) {
            const QString value =
                unescape(content.sliced(piece.begin, piece.end - piece.begin), piece.escaped);
            if (texts.preview.size() < kPreviewLimit) {
                QString one;
                appendCollapsed(one, value, kPreviewLimit);
                if (!one.isEmpty()) {
                    if (!texts.preview.isEmpty())
                        texts.preview += QLatin1Char(' ');
                    texts.preview += one;
                }
            }
            if (scanner.isDocument())
                joined += value;
        }
        texts.preview.truncate(kPreviewLimit);
        texts.search = searchableText(scanner.isDocument() ? joined : QString::fromUtf8(content));
        return texts;
    }
    const QString whole = QString::fromUtf8(content);
    appendCollapsed(texts.preview, whole, kPreviewLimit);
    texts.search = searchableText(whole);
    return texts;
}

Texts fromContent(const QString &content) {
    return fromUtf8(content.toUtf8());
}

QByteArray searchableTitle(const QString &title) {
    return title.toLower().toUtf8();
}

} // namespace DocumentText
