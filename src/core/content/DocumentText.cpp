#include "content/DocumentText.h"

#include "content/ContentDocument.h"
#include "content/DocumentJson.h"
#include "content/TextFolding.h"
#include "crypto/SecureBytes.h"

#include <QVarLengthArray>
#include <simdjson.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

using DocumentJson::DocumentReader;
using DocumentJson::Shape;
using TextFolding::appendPreview;
using TextFolding::lowered;
using TextFolding::searchText;
using TextFolding::withoutTags;

namespace {

static_assert(DocumentText::kPadding >= qsizetype(simdjson::SIMDJSON_PADDING));

constexpr QByteArrayView kByteOrderMark("\xEF\xBB\xBF");

// The program decodes a body's bytes before it reads them: what is not UTF-8 becomes the
// replacement character as Qt's decoder makes it, which is what the reading here must follow.
// The decoder drops a byte order mark at the start, which the search text keeps.
QByteArray decoded(QByteArrayView bytes) {
    QByteArray utf8 = QString::fromUtf8(bytes).toUtf8();
    if (bytes.startsWith(kByteOrderMark) && !utf8.startsWith(kByteOrderMark))
        utf8.prepend(kByteOrderMark);
    return utf8;
}

bool isUtf8(QByteArrayView bytes) {
    return simdjson::validate_utf8(bytes.data(), size_t(bytes.size()));
}

// JSON may have white space before its "[" (the has-content rule's white space reaches beyond
// ASCII, but the JSON reader refuses anything else there).
bool startsLikeArray(QByteArrayView text) {
    qsizetype b = 0;
    while (b < text.size() && (text[b] == ' ' || text[b] == '\t' || text[b] == '\n' ||
                               text[b] == '\r' || text[b] == '\f' || text[b] == '\v'))
        ++b;
    return b < text.size() && text[b] == '[';
}

// A body that is not a document: previewed and searched as the text it is.
DocumentText::Texts fromText(QByteArrayView content) {
    DocumentText::Texts texts;
    appendPreview(texts.preview, content);
    texts.search = isUtf8(content) ? searchText(content) : searchText(decoded(content));
    return texts;
}

// A body that simdjson refused, read by the document reader itself.
DocumentText::Texts fromDocumentReader(QByteArrayView content, QByteArrayView json) {
    const Content::Json doc =
        Content::parseJson(std::string_view(json.data(), size_t(json.size())));
    if (!doc.is_array())
        return fromText(content);
    DocumentText::Texts texts;
    for (const Content::Json &element : doc) {
        if (!element.is_object())
            continue;
        const auto insert = element.find("insert");
        if (insert != element.end() && insert->is_string()) {
            const std::string &text = insert->get_ref<const std::string &>();
            appendPreview(texts.preview, QByteArrayView(text.data(), qsizetype(text.size())));
        }
    }
    if (const std::optional<Content::Delta> delta = Content::parse(QString::fromUtf8(json))) {
        QString text;
        for (const Content::DeltaOp &op : *delta)
            text += op.text;
        texts.search = searchText(text.toUtf8());
    } else {
        texts.search = searchText(content);
    }
    return texts;
}

// The texts of a body the reader took for a JSON array.
DocumentText::Texts textsOf(const DocumentReader &reader, Shape shape, QByteArrayView content) {
    DocumentText::Texts texts;
    if (shape == Shape::Array) {
        // Previewed by its text inserts, searched as the text it is.
        for (std::string_view insert : reader.inserts())
            appendPreview(texts.preview, QByteArrayView(insert.data(), qsizetype(insert.size())));
        texts.search = searchText(content);
        return texts;
    }
    // A document's text is its inserts joined; the preview reads each insert where it lands in
    // the joined text. A diary's day is a few kilobytes of text, which the stack holds.
    QVarLengthArray<char, 8192> joined;
    qsizetype size = 0;
    for (std::string_view insert : reader.inserts())
        size += qsizetype(insert.size());
    joined.resize(size);
    qsizetype used = 0;
    for (std::string_view insert : reader.inserts()) {
        std::memcpy(joined.data() + used, insert.data(), insert.size());
        appendPreview(texts.preview,
                      QByteArrayView(joined.data() + used, qsizetype(insert.size())));
        used += qsizetype(insert.size());
    }
    const QByteArrayView text(joined.data(), used);
    texts.search =
        lowered(text.contains('<') ? text.first(withoutTags(joined.data(), text)) : text);
    // A worker's stack outlives the diary it read: no entry's text is left there after a lock.
    secureWipe(joined.data(), size_t(used));
    return texts;
}

} // namespace

namespace DocumentText {

Texts fromUtf8(QByteArrayView content, qsizetype readable) {
    if (content.isEmpty())
        return {};
    // The document reader passes over one byte order mark at the very start.
    const qsizetype mark = content.startsWith(kByteOrderMark) ? kByteOrderMark.size() : 0;
    const QByteArrayView json = content.sliced(mark);
    if (!startsLikeArray(json))
        return fromText(content);

    QByteArray padded;
    simdjson::padded_string_view input(json.data(), size_t(json.size()),
                                       size_t(std::max(readable - mark, json.size())));
    if (input.padding() < simdjson::SIMDJSON_PADDING) {
        padded = QByteArray(json.size() + kPadding, Qt::Uninitialized);
        std::memcpy(padded.data(), json.data(), size_t(json.size()));
        input = simdjson::padded_string_view(padded.constData(), size_t(json.size()),
                                             size_t(padded.size()));
    }

    Shape shape;
    {
        DocumentReader reader;
        shape = reader.read(input);
        if (shape == Shape::Document || shape == Shape::Array)
            return textsOf(reader, shape, content);
    }
    switch (shape) {
    case Shape::NotUtf8:
        return fromUtf8(decoded(content));
    case Shape::Undecided:
        // simdjson may name another fault first; the document reader reads decoded text.
        if (!isUtf8(content))
            return fromUtf8(decoded(content));
        return fromDocumentReader(content, json);
    default:
        return fromText(content);
    }
}

Texts fromContent(const QString &content) {
    QByteArray utf8 = content.toUtf8();
    // The encoder allots room for three bytes a character, so the padding is usually there.
    if (utf8.capacity() - utf8.size() < kPadding)
        utf8.reserve(utf8.size() + kPadding);
    return fromUtf8(utf8, utf8.capacity());
}

QByteArray searchableTitle(const QString &title) {
    return lowered(title.toUtf8());
}

} // namespace DocumentText
