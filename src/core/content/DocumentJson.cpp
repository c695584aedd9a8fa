/*
 * Walks a body's JSON once, sorts it into a Shape and collects the unescaped text of its inserts.
 * read goes through the root array, giving objects to readOperation and other elements to skip,
 * which recurses through a value only to prove it readable. Strings that need unescaping pass
 * through unescaped, which notes how much of the parser's buffer they filled, so that forget can
 * wipe it when the reader ends. The parser belongs to the thread, so two readers must not be alive
 * on one thread at once: the second would overwrite the strings the first still points at.
 */
#include "content/DocumentJson.h"

#include "content/ContentDocument.h"
#include "crypto/SecureBytes.h"

#include <algorithm>
#include <optional>

namespace DocumentJson {

namespace {

namespace od = simdjson::ondemand;

// A thread's parser keeps its buffers from one body to the next (a diary is read on a few
// threads, ten thousand bodies each); one grown for a body larger than this is let go after it.
constexpr size_t kKeptParserCapacity = 1 << 20;

od::parser &threadParser() {
    thread_local od::parser parser;
    return parser;
}

} // namespace

DocumentReader::DocumentReader() : _parser(threadParser()) {}

DocumentReader::~DocumentReader() {
    forget();
}

Shape DocumentReader::read(simdjson::padded_string_view json) {
    // Kept for forget: unescaped text is never longer than the JSON it came from, so this bounds
    // what the string buffer can hold.
    _size = json.size();
    od::document doc;
    if (const simdjson::error_code e = _parser.iterate(json).get(doc))
        return e == simdjson::UTF8_ERROR ? Shape::NotUtf8 : Shape::Undecided;
    od::array root;
    if (doc.get_array().get(root))
        return Shape::Undecided;
    // Stays true until an element breaks the document form, so an empty array counts as a document
    // with no inserts.
    bool document = true;
    for (auto element : root) {
        od::value value;
        od::json_type type;
        if (element.get(value) || value.type().get(type))
            return Shape::Undecided;
        if (type == od::json_type::object) {
            if (!readOperation(value, document))
                return _tooDeep ? Shape::Text : Shape::Undecided;
        } else {
            // The array can no longer be a document, but reading goes on: a later fault still
            // decides whether it is JSON at all, and later inserts are still wanted for the
            // preview.
            document = false;
            if (!skip(value, 1))
                return _tooDeep ? Shape::Text : Shape::Undecided;
        }
    }
    // Anything after the array (another value, a stray bracket) makes it no JSON.
    if (doc.current_location().error() != simdjson::OUT_OF_BOUNDS)
        return Shape::Undecided;
    return document ? Shape::Document : Shape::Array;
}

// False means the JSON could not be read or nests too deep. An operation that is readable but
// malformed returns true and only clears `document`.
bool DocumentReader::readOperation(od::value value, bool &document) {
    od::object object;
    if (value.get_object().get(object))
        return false;
    std::optional<std::string_view> insert;
    bool hasInsert = false, insertIsEmbed = false, attributesOk = true;
    for (auto result : object) {
        od::field field;
        std::string_view key;
        od::json_type type;
        if (std::move(result).get(field) || !unescaped(field.unescaped_key(), key) ||
            field.value().type().get(type))
            return false;
        od::value &v = field.value();
        if (key == "insert") {
            // Each "insert" drops what an earlier one left: {"insert":"a","insert":{"image":"x"}}
            // ends as an embed, and "a" is not collected.
            hasInsert = true;
            insertIsEmbed = false;
            insert.reset();
            if (type == od::json_type::string) {
                std::string_view text;
                if (!unescaped(v.get_string(), text))
                    return false;
                insert = text;
            } else if (type == od::json_type::object) {
                // An embed: an object of one key, its kind, which has a name.
                EmbedKeys keys;
                if (!skip(v, 2, &keys))
                    return false;
                insertIsEmbed = keys.count == 1 && !keys.first.empty();
            } else if (!skip(v, 2)) {
                return false;
            }
        } else {
            if (key == "attributes")
                attributesOk = type == od::json_type::object || type == od::json_type::null;
            if (!skip(v, 2))
                return false;
        }
    }
    // Appended only once the whole object is read, since a later key could still replace it. It is
    // kept even if the attributes are wrong, because an array that is not a document is previewed
    // by its inserts.
    if (insert)
        _inserts.append(*insert);
    if (!hasInsert || !(insert || insertIsEmbed) || !attributesOk)
        document = false;
    return true;
}

bool DocumentReader::skip(od::value value, int depth, EmbedKeys *keys) {
    od::json_type type;
    if (value.type().get(type))
        return false;
    switch (type) {
    case od::json_type::array: {
        od::array array;
        // The root is opened at depth 0 and its elements at depth 1, so the 64th level opens at
        // depth 63 and passes, while a 65th at depth 64 is refused.
        if (depth >= Content::kMaxDepth)
            return tooDeep();
        if (value.get_array().get(array))
            return false;
        for (auto element : array) {
            od::value v;
            if (element.get(v) || !skip(v, depth + 1))
                return false;
        }
        return true;
    }
    case od::json_type::object: {
        od::object object;
        if (depth >= Content::kMaxDepth)
            return tooDeep();
        if (value.get_object().get(object))
            return false;
        for (auto result : object) {
            od::field field;
            std::string_view key;
            if (std::move(result).get(field) || !unescaped(field.unescaped_key(), key))
                return false;
            // Only one key or more than one matters, so the count stops at 2:
            // {"image":1,"image":2} stays at 1, {"image":1,"x":2} gives 2. `keys` is not handed
            // down, so keys of nested objects do not count.
            if (keys) {
                if (keys->count == 0) {
                    keys->first = key;
                    keys->count = 1;
                } else if (key != keys->first) {
                    keys->count = 2;
                }
            }
            if (!skip(field.value(), depth + 1))
                return false;
        }
        return true;
    }
    case od::json_type::string: {
        // Without a backslash the string is valid as it stands (the first stage checked its
        // bytes and control characters), and an embedded picture's megabytes are neither
        // copied into the parser's buffer nor wiped from it.
        std::string_view text;
        od::raw_json_string unread;
        if (value.raw_json_token().find('\\') == std::string_view::npos)
            return !value.get_raw_json_string().get(unread);
        return unescaped(value.get_string(), text);
    }
    case od::json_type::number: {
        od::number number;
        return !value.get_number().get(number);
    }
    case od::json_type::boolean: {
        bool b;
        return !value.get_bool().get(b);
    }
    // The type is judged from the first character alone, so the literal itself still has to be
    // checked.
    case od::json_type::null: {
        bool isNull = false;
        return !value.is_null().get(isNull) && isNull;
    }
    }
    return false;
}

// The buffer fills upwards from its start, so the first string marks the beginning of the used
// span and the furthest end its close. A failed string reports no extent, hence the flag that
// makes forget fall back on the body's size.
bool DocumentReader::unescaped(simdjson::simdjson_result<std::string_view> result,
                               std::string_view &text) {
    if (std::move(result).get(text)) {
        _unescapeFailed = true;
        return false;
    }
    if (!_strings)
        _strings = text.data();
    _stringsEnd = std::max(_stringsEnd, text.data() + text.size());
    return true;
}

// After a clean read the wipe ends shortly after the last string, so a body of megabytes with 3 KB
// of unescaped text costs about 3 KB of wiping. After a failed unescape it covers the body's whole
// size from the buffer's start. Nothing is wiped if no string was unescaped.
void DocumentReader::forget() {
    const char *begin = _unescapeFailed ? stringBufferStart() : _strings;
    if (begin) {
        const char *end = begin + _size + simdjson::SIMDJSON_PADDING;
        if (!_unescapeFailed)
            end = std::min(end, _stringsEnd + simdjson::SIMDJSON_PADDING);
        secureWipe(const_cast<char *>(begin), size_t(end - begin));
    }
    // Must follow the wipe: replacing the parser frees the buffer with whatever it still holds.
    if (_parser.capacity() > kKeptParserCapacity)
        _parser = od::parser();
}

// Starting a new document sets the parser's write position back to the start, so the address of
// the probe's string is the start of the buffer. This ends the reading of the body and is only fit
// for forget.
const char *DocumentReader::stringBufferStart() {
    static const simdjson::padded_string probe(std::string_view(R"([""])"));
    od::document doc;
    std::string_view empty;
    if (_parser.iterate(probe).get(doc) || doc.at(0).get_string().get(empty))
        return nullptr;
    return empty.data();
}

} // namespace DocumentJson
