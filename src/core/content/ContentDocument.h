#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

// The body of an entry: a rich-text document held as compact JSON text, an array of insert
// operations [{"insert": text-or-embed, "attributes": {...}}, ...] that always ends with "\n".
namespace Content {

using Json = nlohmann::ordered_json;

// The analyser reports the implicit members this struct gets from its json fields, that is
// nlohmann's code, not ours.
// NOLINTNEXTLINE(bugprone-exception-escape)
struct DeltaOp {
    // A run of text (line breaks as "\n" inside it), or an embed when embedKind is not empty.
    QString text;
    QString embedKind;
    Json embedValue;          // the embed's data: for "image" the image reference string
    Json attributes = Json(); // an object, or null when the run is unformatted

    static DeltaOp textRun(const QString &text, Json attributes = Json());
    static DeltaOp embed(const QString &kind, Json value, Json attributes = Json());
    bool isEmbed() const { return !embedKind.isEmpty(); }
    // Length in the document: UTF-16 code units of a text run, 1 for an embed.
    qsizetype length() const { return isEmbed() ? 1 : text.size(); }
    bool operator==(const DeltaOp &) const = default;
};

using Delta = QList<DeltaOp>;

inline const QString kEmptyDocument = QStringLiteral("[{\"insert\":\"\\n\"}]");

// How many arrays and objects a document may open inside one another. A document written here
// is four deep (the document, an operation, its attributes or embed, a value), and values that
// other editors put into attributes and embeds add a few levels more; sixty-four leaves them
// ample room. Anything deeper is damage, not a document: refusing it at reading keeps every
// later walk over a document (writing, copying and comparing JSON values all recurse) a few
// kilobytes of stack deep, where a body of nested brackets would otherwise exhaust it.
inline constexpr int kMaxDepth = 64;

// A JSON text read with the depth limit: discarded when it is not JSON, holds a NUL byte, or
// nests deeper than kMaxDepth. Every reader of documents and their values goes through it.
Json parseJson(std::string_view utf8);

// Compact JSON: "insert" before "attributes", characters outside ASCII as they are, quotation
// mark, backslash and control characters escaped as JSON requires.
QString serialize(const Delta &delta);

// The operations of a JSON document text; absent when the text is not a JSON array of
// objects with an "insert" string or single-key embed object (the key,
// the embed's kind, not empty), or nests deeper than kMaxDepth.
std::optional<Delta> parse(const QString &text);

// Unicode White_Space and the byte-order mark.
bool isWhiteSpace(QChar c);
bool isBlank(const QString &text);
QString trimmed(const QString &text);

// The one has-content rule. content may be absent (null QVariant), plain text, JSON document
// text or an already decoded list of operation maps. A document holding an embed counts as
// content even under a blank title, so an entry with only a picture is never dropped.
bool hasContent(const QString &title, const QVariant &content);

// The document's own text: the text inserts joined (embeds contribute nothing). Content
// that is not a document is returned as it is.
QString plainText(const QVariant &content);

} // namespace Content
