#pragma once

#include <QString>

// Bodies that nest arrays and objects inside one another, up to the size of the one that once
// crashed every unlock (about 200 KB of brackets).
namespace DeepDocuments {

// About 200 KB of nesting: arrays take two bytes a level, objects six.
inline constexpr int kBracketLevels = 100000;
inline constexpr int kObjectLevels = 33000;

// [[[...]]]: `levels` arrays inside one another.
inline QString brackets(int levels) {
    return QString(levels, QLatin1Char('[')) + QString(levels, QLatin1Char(']'));
}

// {"a":{"a":...1...}}: `levels` objects inside one another.
inline QString objects(int levels) {
    return QStringLiteral("{\"a\":").repeated(levels) + QLatin1Char('1') +
           QString(levels, QLatin1Char('}'));
}

// A line of words whose attributes hold `levels` objects inside one another.
inline QString deepAttributes(int levels) {
    return QStringLiteral(R"([{"insert":"words\n","attributes":{"a":)") + objects(levels) +
           QStringLiteral("}}]");
}

// A "video" embed whose value is `levels` objects inside one another.
inline QString deepEmbed(int levels) {
    return QStringLiteral(R"([{"insert":{"video":)") + objects(levels) +
           QStringLiteral(R"(}},{"insert":"\n"}])");
}

// A blank line whose attribute value is arrays inside arrays, so that the whole document nests
// exactly `depth` deep (the document, the operation and its attributes are the first three).
inline QString blankLineNested(int depth) {
    return QStringLiteral(R"([{"insert":"\n","attributes":{"x":)") + brackets(depth - 3) +
           QStringLiteral("}}]");
}

} // namespace DeepDocuments
