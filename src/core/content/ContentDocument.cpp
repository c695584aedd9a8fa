#include "content/ContentDocument.h"

#include <vector>

namespace Content {

DeltaOp DeltaOp::textRun(const QString &text, Json attributes) {
    DeltaOp op;
    op.text = text;
    op.attributes = std::move(attributes);
    return op;
}

DeltaOp DeltaOp::embed(const QString &kind, Json value, Json attributes) {
    DeltaOp op;
    op.embedKind = kind;
    op.embedValue = std::move(value);
    op.attributes = std::move(attributes);
    return op;
}

QString serialize(const Delta &delta) {
    Json doc = Json::array();
    for (const DeltaOp &op : delta) {
        Json o = Json::object();
        if (op.isEmbed()) {
            Json e = Json::object();
            e[op.embedKind.toStdString()] = op.embedValue;
            o["insert"] = std::move(e);
        } else {
            o["insert"] = op.text.toStdString();
        }
        if (op.attributes.is_object() && !op.attributes.empty())
            o["attributes"] = op.attributes;
        doc.push_back(std::move(o));
    }
    return QString::fromStdString(doc.dump(-1, ' ', false, Json::error_handler_t::replace));
}

namespace {
// The parser's events built into a value, as its own reader builds them, except that an array
// or object opened deeper than kMaxDepth stops the parse. The parser keeps its own state on the
// heap; what recurses is everything done with a value afterwards.
class BoundedReader {
public:
    explicit BoundedReader(Json &root) : _root(root) {}

    bool null() { return put(nullptr) != nullptr; }
    bool boolean(bool value) { return put(value) != nullptr; }
    bool number_integer(Json::number_integer_t value) { return put(value) != nullptr; }
    bool number_unsigned(Json::number_unsigned_t value) { return put(value) != nullptr; }
    bool number_float(Json::number_float_t value, const Json::string_t &) {
        return put(value) != nullptr;
    }
    bool string(Json::string_t &value) { return put(std::move(value)) != nullptr; }
    bool binary(Json::binary_t &value) { return put(Json::binary(std::move(value))) != nullptr; }
    bool start_object(std::size_t) { return open(Json::object()); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    // A key given twice is one key whose later value wins, as with the parser's own reader.
    bool key(Json::string_t &name) {
        _slot = &(*_open.back())[name];
        return true;
    }
    bool parse_error(std::size_t, const std::string &, const Json::exception &) { return false; }

private:
    Json *put(Json value) {
        if (_open.empty()) {
            _root = std::move(value);
            return &_root;
        }
        Json &container = *_open.back();
        if (container.is_array()) {
            container.push_back(std::move(value));
            return &container.back();
        }
        *_slot = std::move(value);
        return _slot;
    }
    bool open(Json container) {
        if (std::ssize(_open) >= kMaxDepth)
            return false;
        _open.push_back(put(std::move(container)));
        return true;
    }
    bool close() {
        _open.pop_back();
        return true;
    }

    Json &_root;
    std::vector<Json *> _open; // the arrays and objects not yet closed, outermost first
    Json *_slot = nullptr;     // where the value of the last key goes
};
} // namespace

Json parseJson(std::string_view utf8) {
    // The parser ends its input at a NUL byte and ignores the rest, which would take
    // "[...]\0anything" for a document. No NUL byte can stand anywhere in JSON text.
    if (utf8.find('\0') != std::string_view::npos)
        return Json(Json::value_t::discarded);
    Json doc;
    BoundedReader reader(doc);
    if (!Json::sax_parse(utf8, &reader))
        return Json(Json::value_t::discarded);
    return doc;
}

namespace {
Json parseText(const QString &text) {
    const std::string utf8 = text.toStdString();
    return parseJson(utf8);
}
// QString::fromUtf8 drops a byte order mark at the start of what it decodes; in a document's
// text U+FEFF is a character like any other and comes back as it was written.
QString textFromUtf8(const std::string &utf8) {
    std::string_view rest(utf8);
    qsizetype marks = 0;
    while (rest.starts_with("\xEF\xBB\xBF")) {
        rest.remove_prefix(3);
        ++marks;
    }
    const QString text = QString::fromUtf8(QByteArrayView(rest.data(), qsizetype(rest.size())));
    return marks ? QString(marks, QChar(0xFEFF)) + text : text;
}
} // namespace

std::optional<Delta> parse(const QString &text) {
    Json doc = parseText(text);
    if (doc.is_discarded() || !doc.is_array())
        return std::nullopt;
    Delta delta;
    delta.reserve(qsizetype(doc.size()));
    for (auto &element : doc) {
        if (!element.is_object())
            return std::nullopt;
        const auto insert = element.find("insert");
        if (insert == element.end())
            return std::nullopt;
        Json attributes;
        if (const auto a = element.find("attributes"); a != element.end() && !a->is_null()) {
            if (!a->is_object())
                return std::nullopt;
            attributes = std::move(*a);
        }
        if (insert->is_string()) {
            delta.append(DeltaOp::textRun(textFromUtf8(insert->get_ref<const std::string &>()),
                                          std::move(attributes)));
        } else if (insert->is_object() && insert->size() == 1 && !insert->begin().key().empty()) {
            // An embed is known by its kind: one without a name could only come back as an
            // empty text run, its value lost.
            auto it = insert->begin();
            delta.append(DeltaOp::embed(textFromUtf8(it.key()), std::move(it.value()),
                                        std::move(attributes)));
        } else {
            return std::nullopt;
        }
    }
    return delta;
}

bool isWhiteSpace(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x09 && u <= 0x0D) || u == 0x20 || u == 0x85 || u == 0xA0 || u == 0x1680 ||
           (u >= 0x2000 && u <= 0x200A) || u == 0x2028 || u == 0x2029 || u == 0x202F ||
           u == 0x205F || u == 0x3000 || u == 0xFEFF;
}

bool isBlank(const QString &text) {
    for (QChar c : text)
        if (!isWhiteSpace(c))
            return false;
    return true;
}

QString trimmed(const QString &text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && isWhiteSpace(text[begin]))
        ++begin;
    while (end > begin && isWhiteSpace(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

namespace {
// One decoded element: content when it inserts non-blank text or any embed.
bool jsonElementCounts(const Json &element) {
    if (!element.is_object())
        return false;
    const auto insert = element.find("insert");
    if (insert == element.end())
        return false;
    if (insert->is_string())
        return !isBlank(QString::fromStdString(insert->get<std::string>()));
    return insert->is_object() && !insert->empty();
}

bool variantElementCounts(const QVariant &element) {
    if (element.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariant insert = element.toMap().value(QStringLiteral("insert"));
    if (insert.typeId() == QMetaType::QString)
        return !isBlank(insert.toString());
    return insert.typeId() == QMetaType::QVariantMap && !insert.toMap().isEmpty();
}

bool textHasContent(const QString &text) {
    if (isBlank(text))
        return false;
    const QString t = trimmed(text);
    if (!(t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))))
        return true;
    const Json doc = parseText(text);
    if (doc.is_discarded() || !doc.is_array())
        return true;
    for (const auto &element : doc)
        if (jsonElementCounts(element))
            return true;
    return false;
}
} // namespace

bool hasContent(const QString &title, const QVariant &content) {
    if (!isBlank(title))
        return true;
    if (!content.isValid() || content.isNull())
        return false;
    switch (content.typeId()) {
    case QMetaType::QString:
        return textHasContent(content.toString());
    case QMetaType::QVariantList: {
        const QVariantList list = content.toList();
        return std::any_of(list.begin(), list.end(), variantElementCounts);
    }
    default:
        return false;
    }
}

QString plainText(const QVariant &content) {
    if (!content.isValid() || content.isNull())
        return QString();
    if (content.typeId() == QMetaType::QVariantList) {
        QString out;
        for (const QVariant &element : content.toList()) {
            const QVariant insert = element.toMap().value(QStringLiteral("insert"));
            if (insert.typeId() == QMetaType::QString)
                out += insert.toString();
        }
        return out;
    }
    QString text = content.toString();
    const QString t = trimmed(text);
    if (!t.startsWith(QLatin1Char('[')))
        return text;
    const std::optional<Delta> delta = parse(text);
    if (!delta)
        return text;
    QString out;
    for (const DeltaOp &op : *delta)
        if (!op.isEmbed())
            out += op.text;
    return out;
}

} // namespace Content
