/*
 * Renders diary entries as HTML and assembles them into one page. An entry's content is parsed
 * into a delta, split into lines whose runs are already marked up, and fed line by line to a block
 * writer that opens and closes quotes, lists and code around them. HtmlWriter appends each entry
 * to a part file and counts entries by month; finish then writes the head and contents from those
 * counts, copies the part file behind them and closes the page. Entries have to arrive grouped by
 * day and month, because each is compared only with the one before.
 */
#include "exchange/HtmlExport.h"

#include "Error.h"
#include "content/ContentDocument.h"
#include "content/ImageReference.h"
#include "exchange/ExportPictures.h"
#include "l10n/AppLocalizations.h"
#include "l10n/DateFormats.h"
#include "models/DiaryEntry.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cmath>

namespace {

using Json = Content::Json;

// Gives null for a missing key, a JSON null and attributes that are no object at all, so the
// helpers below treat the three alike. The pointer refers into the given attributes and lives no
// longer than they do.
const Json *attribute(const Json &attributes, const char *key) {
    if (!attributes.is_object())
        return nullptr;
    const auto it = attributes.find(key);
    return it == attributes.end() || it->is_null() ? nullptr : &*it;
}

// Zero and the empty string count as off, as do false and an absent key. Everything else is on,
// including the string "false" and an empty array or object.
bool flag(const Json &attributes, const char *key) {
    const Json *v = attribute(attributes, key);
    if (!v)
        return false;
    if (v->is_boolean())
        return v->get<bool>();
    if (v->is_number())
        return v->get<double>() != 0;
    if (v->is_string())
        return !v->get<std::string>().empty();
    return true;
}

QString stringOf(const Json &attributes, const char *key) {
    const Json *v = attribute(attributes, key);
    return v && v->is_string() ? QString::fromStdString(v->get<std::string>()) : QString();
}

// Accepts a number or its text: 2, 2.9 and "2" all give 2. Text that is no integer gives 0, the
// same as an absent key, so callers cannot tell the two apart.
int numberOf(const Json &attributes, const char *key) {
    const Json *v = attribute(attributes, key);
    if (!v)
        return 0;
    if (v->is_number())
        return int(v->get<double>());
    return v->is_string() ? QString::fromStdString(v->get<std::string>()).toInt() : 0;
}

// Moves the alpha from the front, where the stored "#AARRGGBB" has it, to the end, where CSS
// expects it: "#80e53935" becomes "#E5393580". Full alpha is dropped, so "#FFE53935" becomes
// "#E53935". Any other form gives an empty string, and the caller then writes no colour.
QString cssColour(const QString &value) {
    static const QRegularExpression argb(QStringLiteral("^#([0-9A-Fa-f]{2})([0-9A-Fa-f]{6})$"));
    const auto m = argb.match(value);
    if (!m.hasMatch())
        return {};
    const QString alpha = m.captured(1).toUpper();
    return u'#' + m.captured(2).toUpper() + (alpha == QLatin1StringView("FF") ? QString() : alpha);
}

// The permitted characters leave out quotes, semicolons and backslashes, so a name cannot end its
// CSS string and start another property. A name with any other character gives an empty string and
// no style.
QString fontFamily(const QString &font) {
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9 -]+$"));
    if (!name.match(font).hasMatch())
        return {};
    // Generic families have to stay unquoted: in quotes CSS would look for an installed font of
    // that name.
    if (font == QLatin1StringView("sans-serif") || font == QLatin1StringView("serif") ||
        font == QLatin1StringView("monospace"))
        return font;
    const bool mono = font.contains(QLatin1StringView("mono"));
    return u'"' + font + QStringLiteral("\", ") +
           (mono ? QStringLiteral("monospace") : QStringLiteral("sans-serif"));
}

bool safeLink(const QString &url) {
    static const QRegularExpression scheme(QStringLiteral("^(https?|mailto|ftp):"),
                                           QRegularExpression::CaseInsensitiveOption);
    return scheme.match(url).hasMatch();
}

QString escape(const QString &text) {
    return text.toHtmlEscaped();
}

// One run's text in its elements, outermost first.
QString inlineHtml(const QString &text, const Json &a) {
    // Both strings grow together: start tags are appended and end tags prepended, so the elements
    // nest properly. Bold and italic give "<strong><em>" and "</em></strong>". The text goes in as
    // it is, so the caller must have escaped it.
    QString open;
    QString close;
    const auto wrap = [&](const QString &start, const QString &tag) {
        open += start;
        close.prepend(QStringLiteral("</") + tag + u'>');
    };
    const QString link = stringOf(a, "link");
    // A link with another scheme loses only its anchor; the text and its other formats are still
    // written.
    if (!link.isEmpty() && safeLink(link))
        wrap(QStringLiteral("<a href=\"") + escape(link) + QStringLiteral("\">"),
             QStringLiteral("a"));
    QStringList style;
    if (const QString f = fontFamily(stringOf(a, "font")); !f.isEmpty())
        style << QStringLiteral("font-family:") + f;
    const QString size = stringOf(a, "size");
    if (size == QLatin1StringView("small"))
        style << QStringLiteral("font-size:0.75em");
    else if (size == QLatin1StringView("large"))
        style << QStringLiteral("font-size:1.5em");
    else if (size == QLatin1StringView("huge"))
        style << QStringLiteral("font-size:2.5em");
    if (const QString c = cssColour(stringOf(a, "color")); !c.isEmpty())
        style << QStringLiteral("color:") + c;
    if (const QString c = cssColour(stringOf(a, "background")); !c.isEmpty())
        style << QStringLiteral("background-color:") + c;
    // All style properties share one span. Escaping turns the quotes around a font name into
    // entities, without which they would end the style attribute early.
    if (!style.isEmpty())
        wrap(QStringLiteral("<span style=\"") + escape(style.join(u';')) + QStringLiteral("\">"),
             QStringLiteral("span"));
    const auto tag = [&](const char *key, const char *element) {
        if (flag(a, key)) {
            const QString e = QString::fromLatin1(element);
            wrap(u'<' + e + u'>', e);
        }
    };
    tag("bold", "strong");
    tag("italic", "em");
    tag("underline", "u");
    tag("strike", "s");
    const QString script = stringOf(a, "script");
    if (script == QLatin1StringView("sub"))
        wrap(QStringLiteral("<sub>"), QStringLiteral("sub"));
    else if (script == QLatin1StringView("super"))
        wrap(QStringLiteral("<sup>"), QStringLiteral("sup"));
    tag("code", "code");
    return open + text + close;
}

// Gives an image element for a data URI, a plain link for an address elsewhere, and an empty
// string for what is neither or cannot be decoded. The caller leaves an empty result out of the
// line.
QString pictureHtml(const Json &value) {
    const auto parsed = ImageReference::parseValueJson(QString::fromStdString(value.dump()));
    QString size;
    // The size is written only when both sides are known, rounded down to whole pixels: 320.7 by
    // 200.2 becomes 320 by 200.
    if (parsed.width && parsed.height)
        size = QStringLiteral(" width=\"%1\" height=\"%2\"")
                   .arg(qint64(std::floor(*parsed.width)))
                   .arg(qint64(std::floor(*parsed.height)));
    if (ImageReference::kindOf(parsed.source) == ImageReference::SourceKind::DataUri) {
        const auto picture = ExportPictures::decode(parsed.source);
        if (!picture)
            return {};
        // Written again from the decoded bytes: nothing but Base64 gets into the attribute.
        return QStringLiteral("<img alt=\"\" src=\"data:") + escape(picture->mimeType) +
               QStringLiteral(";base64,") + QString::fromLatin1(picture->bytes.toBase64()) +
               u'"' + size + u'>';
    }
    if (safeLink(parsed.source))
        return QStringLiteral("<a class=\"picture-link\" href=\"") + escape(parsed.source) +
               QStringLiteral("\">") + escape(parsed.source) + QStringLiteral("</a>");
    return {};
}

// The analyser reports the implicit members this struct gets from its json field, that is
// nlohmann's code, not ours.
// NOLINTNEXTLINE(bugprone-exception-escape)
struct Line {
    // Already escaped and marked up, so it is written unchanged, whereas text below is raw and
    // must be escaped when used.
    QString html;
    // Cleared by text or a picture. A line that is still empty gets a line break as its content in
    // a paragraph or heading.
    bool empty = true;
    QString text; // for code blocks
    Json attributes;
};

// Splits the runs at newlines. A line's block format sits on the newline that ends it, not on its
// text: the run "Title" followed by a newline with header 1 makes one line with header 1. A run
// without a newline leaves the line open for the next run.
QList<Line> linesOf(const Content::Delta &delta) {
    QList<Line> lines;
    Line current;
    for (const Content::DeltaOp &op : delta) {
        if (op.isEmbed()) {
            if (op.embedKind == QLatin1StringView("image")) {
                const QString picture = pictureHtml(op.embedValue);
                if (!picture.isEmpty()) {
                    // The null attributes add no elements, so the picture goes in without the
                    // formats of its run.
                    current.html += inlineHtml(picture, Json());
                    current.empty = false;
                }
            }
            continue;
        }
        qsizetype from = 0;
        // The end position is allowed on purpose: after "ab\n" the scan starts again at 3, finds
        // neither text nor newline and stops there. An empty run ends the same way.
        while (from <= op.text.size()) {
            const qsizetype nl = op.text.indexOf(u'\n', from);
            const qsizetype to = nl < 0 ? op.text.size() : nl;
            if (to > from) {
                const QString part = op.text.mid(from, to - from);
                current.html += inlineHtml(escape(part), op.attributes);
                current.text += part;
                current.empty = false;
            }
            if (nl < 0)
                break;
            current.attributes = op.attributes;
            lines.append(std::move(current));
            // A moved-from line has no dependable content, so the next one starts from a fresh
            // value.
            current = Line();
            from = nl + 1;
        }
    }
    // Content that does not end in a newline keeps its last line, which then has no block format
    // and becomes a paragraph.
    if (!current.empty)
        lines.append(std::move(current));
    return lines;
}

// Keeps track of the elements still open between lines. A quote is the outermost, with either
// lists or a code block open inside it, never both. Call line for each line in order, then finish
// once to close what remains.
class BlockWriter {
public:
    void line(const Line &l) {
        const Json &a = l.attributes;
        const bool quoted = flag(a, "blockquote");
        // Lists and code lie inside the quote, so they have to be closed before its tag is
        // written, or the elements would overlap.
        if (quoted != _quoted) {
            closeLists();
            closeCode();
            _out += quoted ? QStringLiteral("<blockquote>") : QStringLiteral("</blockquote>");
            _quoted = quoted;
        }
        if (flag(a, "code-block")) {
            closeLists();
            // Consecutive code lines share one block. The newline goes before each further line
            // instead of after each, so "a" and "b" give "a\nb" with no blank line at the end.
            // Inline formats are left out, as the raw text is used.
            if (!_inCode)
                _out += QStringLiteral("<pre><code>");
            else
                _out += u'\n';
            _inCode = true;
            _out += escape(l.text);
            return;
        }
        closeCode();
        const QString list = stringOf(a, "list");
        if (list == QLatin1StringView("bullet") || list == QLatin1StringView("ordered") ||
            list == QLatin1StringView("checked") || list == QLatin1StringView("unchecked")) {
            listItem(list, std::max(0, numberOf(a, "indent")), l.html);
            return;
        }
        closeLists();
        const int header = numberOf(a, "header");
        const QString content = l.empty ? QStringLiteral("<br>") : l.html;
        if (header >= 1 && header <= 6) {
            // The page uses h1 for its title and h2 for months, so headers move down two levels: 1
            // becomes h3, 4 becomes h6, and 5 and 6 stay at h6. The class keeps the original level
            // for the style sheet.
            const QString tag = QStringLiteral("h%1").arg(std::min(header + 2, 6));
            _out += u'<' + tag + QStringLiteral(" class=\"h") + QString::number(header) +
                    QStringLiteral("\">") + content + QStringLiteral("</") + tag + u'>';
        } else {
            _out += QStringLiteral("<p>") + content + QStringLiteral("</p>");
        }
    }

    QString finish() {
        closeLists();
        closeCode();
        if (_quoted)
            _out += QStringLiteral("</blockquote>");
        return _out;
    }

private:
    // Each open list has its last item still open, so a deeper list lands inside its parent's
    // item. For items A, B indented once, and C, B's list opens within A's item; at C that list is
    // closed, then A's item, and C follows in the outer list.
    void listItem(const QString &type, int indent, const QString &html) {
        const QString tag = type == QLatin1StringView("ordered")
                                ? QStringLiteral("ol")
                                : (type == QLatin1StringView("bullet") ? QStringLiteral("ul")
                                                                       : QStringLiteral("ul class=\"checklist\""));
        // A list can be only one level deeper than those open: indent 3 straight after an
        // unindented item gives level 1, and with no list open any indent gives level 0.
        const int level = std::min(indent, int(_lists.size()));
        while (_lists.size() > level + 1)
            closeList();
        // A change of type at the same level ends the list and starts another. Checked and
        // unchecked items have the same tag, so they stay together.
        if (_lists.size() == level + 1 && _lists.back() != tag)
            closeList();
        if (_lists.size() == level + 1)
            _out += QStringLiteral("</li>");
        else {
            _out += u'<' + tag + u'>';
            _lists.append(tag);
        }
        if (type == QLatin1StringView("checked"))
            _out += QStringLiteral("<li class=\"checked\"><span class=\"box\">☑</span> ");
        else if (type == QLatin1StringView("unchecked"))
            _out += QStringLiteral("<li class=\"unchecked\"><span class=\"box\">☐</span> ");
        else
            _out += QStringLiteral("<li>");
        _out += html;
    }

    void closeList() {
        // The stored tag may carry a class attribute, which an end tag cannot have; only the part
        // before the first space is used.
        const QString tag = _lists.takeLast().section(u' ', 0, 0);
        _out += QStringLiteral("</li></") + tag + u'>';
    }
    void closeLists() {
        while (!_lists.isEmpty())
            closeList();
    }
    void closeCode() {
        if (_inCode)
            _out += QStringLiteral("</code></pre>");
        _inCode = false;
    }

    QString _out;
    QStringList _lists;
    bool _quoted = false;
    bool _inCode = false;
};

// Both the month's section and its link in the contents take their id from here, for example
// "m-2024-03", so they have to keep sharing it.
QString monthId(const QDate &day) {
    return QStringLiteral("m-") + day.toString(QStringLiteral("yyyy-MM"));
}

} // namespace

namespace HtmlExport {

QString body(const QString &content) {
    Content::Delta delta;
    if (auto parsed = Content::parse(content)) {
        delta = std::move(*parsed);
    } else {
        // Content that does not parse as a delta is shown as plain text, one paragraph a line. The
        // added newline ends the last line.
        QString text = content;
        if (!text.endsWith(u'\n'))
            text += u'\n';
        delta.append(Content::DeltaOp::textRun(text));
    }
    BlockWriter writer;
    for (const Line &l : linesOf(delta))
        writer.line(l);
    return writer.finish();
}

// The selectors rely on the classes and nesting written elsewhere here: "h3.h1" is a header of
// level 1 after its shift, "picture-link" a picture that is not embedded. In print each month
// starts a page, and such links show their address.
QString styleSheet() {
    return QStringLiteral(R"css(
:root { color-scheme: light; }
body { font-family: "Noto Sans", "Noto Sans CJK KR", "Noto Sans CJK JP", "Noto Sans CJK SC",
       sans-serif; line-height: 1.55; color: #1d1d1f; background: #fff;
       max-width: 46em; margin: 2em auto; padding: 0 1.25em; }
h1.diary { font-size: 2em; margin-bottom: 0.25em; }
nav.contents ul { list-style: none; padding-left: 0; columns: 2; }
nav.contents li { margin: 0.15em 0; }
nav.contents .count { color: #6e6e73; }
section.month > h2 { border-bottom: 1px solid #d2d2d7; padding-bottom: 0.2em; margin-top: 2em; }
article.day { margin: 1.5em 0; }
article.day > h3.day { font-size: 1.1em; color: #6e6e73; margin-bottom: 0.2em; }
.entry > h4.title { font-size: 1.35em; margin: 0.2em 0 0.5em; }
.entry + .entry { border-top: 1px dashed #d2d2d7; margin-top: 1em; padding-top: 0.5em; }
.entry p { margin: 0.35em 0; }
.entry h3.h1 { font-size: 1.6em; } .entry h4.h2 { font-size: 1.35em; } .entry h5.h3 { font-size: 1.15em; }
.entry h6 { font-size: 1em; }
blockquote { border-left: 4px solid #c7c7cc; margin: 0.5em 0; padding: 0.1em 0 0.1em 1em;
             color: #48484a; }
pre { background: #f2f2f7; padding: 0.75em 1em; border-radius: 6px; overflow-x: auto;
      white-space: pre-wrap; }
code { font-family: "Noto Sans Mono", "Roboto Mono", monospace; font-size: 0.92em; }
p code, li code { background: #f2f2f7; padding: 0.05em 0.3em; border-radius: 4px; }
ul.checklist { list-style: none; padding-left: 1.2em; }
ul.checklist li.checked { color: #6e6e73; text-decoration: line-through; }
ul.checklist .box { display: inline-block; width: 1.2em; text-decoration: none; }
img { max-width: 100%; height: auto; }
a { color: #0a63c9; }
@media print {
  body { max-width: none; margin: 0; padding: 0; font-size: 11pt; color: #000; }
  nav.contents { break-after: page; }
  section.month > h2 { break-before: page; break-after: avoid; }
  article.day > h3.day, .entry > h4.title { break-after: avoid; }
  img, pre, blockquote { break-inside: avoid; }
  a { color: inherit; text-decoration: underline; }
  a.picture-link::after { content: " (" attr(href) ")"; font-size: 0.85em; }
}
)css");
}

} // namespace HtmlExport

// Only a reference is kept, so the localizations must outlive the writer.
HtmlWriter::HtmlWriter(const AppLocalizations &l10n) : _l10n(l10n) {}
// Defined here because the header only declares QFile, and deleting the part file's object needs
// the complete type.
HtmlWriter::~HtmlWriter() = default;

void HtmlWriter::write(const QString &html) {
    const QByteArray bytes = html.toUtf8();
    // Compares with the length in UTF-8 bytes, not in characters; a short write counts as a
    // failure too.
    if (_part->write(bytes) != bytes.size())
        throw StorageError(ErrorText(QT_TRANSLATE_NOOP("Errors", "Could not write %1: %2"),
                                     {QDir::toNativeSeparators(_part->fileName()),
                                      _part->errorString()}));
}

void HtmlWriter::entry(const DiaryEntry &entry, ExportFolder &folder) {
    // Created with the first entry, so an export without entries has no part file, which finish
    // allows for.
    if (!_part)
        _part = folder.create(QStringLiteral("diary.part"));
    const QDate day = entry.day();
    QString html;
    // The article and section stay open until a later day or finish closes them. From 2024-03-31
    // to 2024-04-01 both are closed and opened anew; from one day to the next within a month, only
    // the article is. A day that came back later would get a second article with the same id.
    if (day != _day) {
        if (_day.isValid())
            html += QStringLiteral("</article>");
        if (_months.isEmpty() || _months.back().first.year() != day.year() ||
            _months.back().first.month() != day.month()) {
            if (!_months.isEmpty())
                html += QStringLiteral("</section>");
            _months.append({day});
            html += QStringLiteral("<section class=\"month\" id=\"") + monthId(day) +
                    QStringLiteral("\"><h2>") + escape(_l10n.exportMonth(day)) +
                    QStringLiteral("</h2>");
        }
        html += QStringLiteral("<article class=\"day\" id=\"d-") +
                day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("\"><h3 class=\"day\">") +
                escape(_l10n.exportDay(day)) + QStringLiteral("</h3>");
        _day = day;
    }
    // Comes after the month may have been added, so the entry is counted in its own month.
    ++_months.back().entries;
    html += QStringLiteral("<div class=\"entry\">");
    if (!Content::isBlank(entry.title()))
        html += QStringLiteral("<h4 class=\"title\">") + escape(entry.title()) +
                QStringLiteral("</h4>");
    html += HtmlExport::body(entry.contentText()) + QStringLiteral("</div>\n");
    write(html);
}

// Call once, after the last entry: the contents need the finished counts, yet stand before the
// entries. Without entries the page is still complete, with an empty contents list.
void HtmlWriter::finish(ExportFolder &folder) {
    QString head = QStringLiteral("<!DOCTYPE html>\n<html lang=\"") +
                   escape(_l10n.localeName().section(u'_', 0, 0)) +
                   QStringLiteral("\">\n<head>\n<meta charset=\"utf-8\">\n"
                                  "<meta name=\"viewport\" content=\"width=device-width\">\n"
                                  "<title>") +
                   escape(_l10n.exportDocumentTitle()) + QStringLiteral("</title>\n<style>") +
                   HtmlExport::styleSheet() + QStringLiteral("</style>\n</head>\n<body>\n") +
                   QStringLiteral("<h1 class=\"diary\">") + escape(_l10n.exportDocumentTitle()) +
                   QStringLiteral("</h1>\n<nav class=\"contents\"><h2>") +
                   escape(_l10n.exportContents()) + QStringLiteral("</h2><ul>");
    for (const Month &m : _months)
        head += QStringLiteral("<li><a href=\"#") + monthId(m.first) + QStringLiteral("\">") +
                escape(_l10n.exportMonth(m.first)) + QStringLiteral("</a> <span class=\"count\">(") +
                QString::number(m.entries) + QStringLiteral(")</span></li>");
    head += QStringLiteral("</ul></nav>\n");

    const auto out = folder.create(QString::fromLatin1(kFileName));
    const auto put = [&](const QByteArray &bytes) {
        if (out->write(bytes) != bytes.size())
            throw StorageError(ErrorText(QT_TRANSLATE_NOOP("Errors", "Could not write %1: %2"),
                                         {QDir::toNativeSeparators(out->fileName()),
                                          out->errorString()}));
    };
    put(head.toUtf8());
    if (_part) {
        _part->close();
        if (!_part->open(QIODevice::ReadOnly))
            throw StorageError(ErrorText(QT_TRANSLATE_NOOP("Errors", "Could not write %1: %2"),
                                         {QDir::toNativeSeparators(_part->fileName()),
                                          _part->errorString()}));
        // Copied in pieces of at most 1 << 20 = 1,048,576 bytes, so the body is never in memory as
        // a whole.
        while (!_part->atEnd())
            put(_part->read(1 << 20));
        _part->close();
        _part->remove();
        _part.reset();
    }
    QString tail;
    // A valid day means that at least one entry was written, which leaves exactly one article and
    // one section open.
    if (_day.isValid())
        tail += QStringLiteral("</article></section>");
    tail += QStringLiteral("\n</body>\n</html>\n");
    put(tail.toUtf8());
    // Writes are buffered, so a full disk may show only here. Without the flush the failure would
    // come when the file is closed, after this method could report it.
    if (!out->flush())
        throw StorageError(ErrorText(QT_TRANSLATE_NOOP("Errors", "Could not write %1: %2"),
                                     {QDir::toNativeSeparators(out->fileName()),
                                      out->errorString()}));
}
