#pragma once

#include "exchange/DeltaBuilder.h"
#include "exchange/ImportTypes.h"

#include <QString>
#include <functional>
#include <vector>

namespace Exchange {

// The inline HTML that Markdown carries where it has no form of its own: <u>, <s>, <sub>,
// <sup>, <span style="color: ...; background-color: ...; font-family: ...; font-size: ...">,
// <br> and <img>. Reads one tag at a time and keeps the styles of the tags still open.
class InlineHtml {
public:
    struct Tag {
        enum Kind { Style, LineBreak, Picture, Unknown } kind = Unknown;
        QString source;     // a picture's address
        QString sizeSuffix; // a picture's "|w=..|h=.." when it gives both
    };

    explicit InlineHtml(ImportSource &notes) : _notes(notes) {}

    // One tag as md4c hands it over ("<u>", "</span>", "<!-- ... -->"). A tag it does not know
    // is noted and comes back as Unknown, for the caller to keep as text.
    Tag read(const QString &tag);
    // The styles of the open tags laid over a style.
    void applyTo(InlineStyle &style) const;

private:
    struct Open {
        QString name;
        std::function<void(InlineStyle &)> apply;
    };
    ImportSource &_notes;
    std::vector<Open> _open;
};

// "&amp;", "&#233;", "&#xE9;" as the character; an entity it does not know as it is written.
QString decodeEntity(const QString &entity);

// A CSS colour (#RGB, #RRGGBB, #RRGGBBAA, rgb(), rgba()) as the editor writes one: "#AARRGGBB"
// in upper case. Empty when it does not read.
QString cssColor(const QString &css);

} // namespace Exchange
