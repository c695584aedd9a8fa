#pragma once

// How DocumentText reads a body's JSON: where its text inserts are, and whether it is a
// document at all. For DocumentText's own files only.

#include <QVarLengthArray>
#include <simdjson.h>

#include <string_view>

namespace DocumentJson {

// What a body's bytes are to the document reader (Content::parseJson and Content::parse).
enum class Shape {
    Document,  // a document: its text is its text inserts joined
    Array,     // a JSON array that is not a document: previewed by its text inserts
    Text,      // not a JSON array, or nested deeper than a document may be
    NotUtf8,   // bytes that are not UTF-8, which the program decodes before it reads them
    Undecided, // refused by simdjson, which is stricter than the document reader in places
               // (numbers beyond its range); the document reader decides
};

// Reads a body as the document reader would, with simdjson's On-Demand parser, and keeps only
// where its text inserts are. Every value is read in full, so that a value the document reader
// refuses (a bad escape or literal inside an attribute, say) is refused here too, but nothing
// but the inserts is kept. Nesting is bounded as the document reader bounds it.
class DocumentReader {
public:
    DocumentReader();
    ~DocumentReader();
    DocumentReader(const DocumentReader &) = delete;
    DocumentReader &operator=(const DocumentReader &) = delete;

    Shape read(simdjson::padded_string_view json);

    // The text inserts in order, unescaped; they live in the parser until this reader ends.
    const QVarLengthArray<std::string_view, 16> &inserts() const { return _inserts; }

private:
    // The keys of an embed's object, told apart as the document reader tells them apart (after
    // unescaping): a key given twice is one key, the later value winning.
    struct EmbedKeys {
        int count = 0;
        std::string_view first;
    };

    // One element that is an object: its last "insert" string is kept, as the document
    // reader lets a later key win; anything else is read and let go.
    bool readOperation(simdjson::ondemand::value value, bool &document);

    // Reads a value in full and keeps nothing of it. `depth` is the number of arrays and objects
    // around it; the document reader refuses an array or object opened at kMaxDepth or deeper.
    // With `keys`, the value is an object whose own keys are counted.
    bool skip(simdjson::ondemand::value value, int depth, EmbedKeys *keys = nullptr);

    bool tooDeep() {
        _tooDeep = true;
        return false;
    }

    // A string unescaped into the parser's buffer; the span of that buffer in use is noted, to
    // be wiped when the reader ends.
    bool unescaped(simdjson::simdjson_result<std::string_view> result, std::string_view &text);

    // The parser's string buffer holds the body's text after the body is read: it is wiped, as
    // far as unescaping can have written (it writes whole vector registers past a string's end,
    // and a string refused halfway leaves its start behind).
    void forget();

    // Where the parser puts a document's first unescaped string: the start of its buffer, which
    // holds at least a document's size and the padding.
    const char *stringBufferStart();

    simdjson::ondemand::parser &_parser;
    QVarLengthArray<std::string_view, 16> _inserts;
    size_t _size = 0;
    const char *_strings = nullptr;
    const char *_stringsEnd = nullptr;
    bool _tooDeep = false;
    bool _unescapeFailed = false;
};

} // namespace DocumentJson
