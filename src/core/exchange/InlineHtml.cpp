/*
 * Translates inline HTML tags into the editor's text styles, one tag at a time. InlineHtml::read
 * classifies a tag and, for an opening style tag, pushes a function that sets its style onto
 * _open; the closing tag takes it off again. applyTo then runs the open functions over a given
 * style, so a text run must be styled after the tags before it were read and before those after
 * it. Tags and style properties that are not known are counted in the ImportSource passed in.
 * cssColor and decodeEntity keep no state and can be used on their own.
 */
#include "exchange/InlineHtml.h"

#include <QHash>
#include <QRegularExpression>
#include <cmath>

namespace Exchange {

namespace {

// Values may be in double quotes, single quotes or bare. Names are lower-cased, so lookups must
// use lower case. If a name comes twice the later value stays, and an attribute without "=" is not
// listed.
QHash<QString, QString> attributesOf(const QString &text) {
    static const QRegularExpression attr(QStringLiteral(
        R"re(([A-Za-z-]+)\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'>]+)))re"));
    QHash<QString, QString> out;
    auto it = attr.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString value = m.capturedLength(2)   ? m.captured(2)
                              : m.capturedLength(3) ? m.captured(3)
                                                    : m.captured(4);
        out.insert(m.captured(1).toLower(), value);
    }
    return out;
}

// Clamps before formatting, so rgb(300, 0, 0) has a red of FF and the result keeps two digits: 10
// gives "0A".
QString hexByte(int v) {
    return QStringLiteral("%1").arg(qBound(0, v, 255), 2, 16, QLatin1Char('0')).toUpper();
}

// The editor's sizes, from the names and the em sizes that stand for them.
QString sizeToken(const QString &css) {
    // Any other size, 1.4em for one, gives an empty string, and the text then keeps the size it
    // had.
    const QString v = css.trimmed().toLower();
    if (v == u"small" || v == u"0.75em" || v == u"x-small")
        return QStringLiteral("small");
    if (v == u"large" || v == u"1.5em" || v == u"x-large")
        return QStringLiteral("large");
    if (v == u"huge" || v == u"2.5em" || v == u"xx-large")
        return QStringLiteral("huge");
    return {};
}

// The first family of a font-family list, as the editor names its fonts.
QString fontToken(const QString &css) {
    // A list such as "Open Sans", serif gives open-sans: the part before the first comma, without
    // its quotes, in lower case and with dashes for spaces.
    QString first = css.section(QLatin1Char(','), 0, 0).trimmed();
    if (first.size() >= 2 && (first.front() == u'"' || first.front() == u'\''))
        first = first.mid(1, first.size() - 2);
    return first.trimmed().toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
}

} // namespace

QString cssColor(const QString &css) {
    const QString v = css.trimmed().toLower();
    static const QRegularExpression hex(QStringLiteral("^#([0-9a-f]{3}|[0-9a-f]{6}|[0-9a-f]{8})$"));
    if (const auto m = hex.match(v); m.hasMatch()) {
        QString digits = m.captured(1);
        // The short form doubles its digits: #f80 stands for ff8800 and comes out as #FFFF8800.
        if (digits.size() == 3)
            digits = QString(digits[0]) + digits[0] + digits[1] + digits[1] + digits[2] + digits[2];
        // CSS writes the alpha last, the editor first, so #11223380 becomes #80112233. Without an
        // alpha the colour is opaque.
        const QString alpha = digits.size() == 8 ? digits.mid(6, 2) : QStringLiteral("ff");
        return (QLatin1Char('#') + alpha + digits.left(6)).toUpper();
    }
    static const QRegularExpression rgb(QStringLiteral(
        R"(^rgba?\(\s*(\d{1,3})\s*,\s*(\d{1,3})\s*,\s*(\d{1,3})\s*(?:,\s*([0-9.]+)\s*)?\)$)"));
    if (const auto m = rgb.match(v); m.hasMatch()) {
        int alpha = 255;
        if (m.capturedLength(4)) {
            bool ok = false;
            const double a = m.captured(4).toDouble(&ok);
            // The pattern also lets through digits with several dots, such as 1.2.3, which do not
            // convert to a number.
            if (!ok)
                return {};
            // An alpha of 0.5 gives 127.5, which rounds to 128, so rgba(255, 0, 0, 0.5) becomes
            // #80FF0000.
            alpha = int(std::lround(qBound(0.0, a, 1.0) * 255));
        }
        return QLatin1Char('#') + hexByte(alpha) + hexByte(m.captured(1).toInt()) +
               hexByte(m.captured(2).toInt()) + hexByte(m.captured(3).toInt());
    }
    return {};
}

QString decodeEntity(const QString &entity) {
    static const QHash<QString, QString> named{
        {QStringLiteral("&amp;"), QStringLiteral("&")},  {QStringLiteral("&lt;"), QStringLiteral("<")},
        {QStringLiteral("&gt;"), QStringLiteral(">")},   {QStringLiteral("&quot;"), QStringLiteral("\"")},
        {QStringLiteral("&apos;"), QStringLiteral("'")}, {QStringLiteral("&nbsp;"), QString(QChar(0xA0))},
    };
    if (const auto it = named.find(entity); it != named.end())
        return *it;
    if (entity.startsWith(u"&#") && entity.endsWith(u';')) {
        bool ok = false;
        // The lengths leave out the prefix and the semicolon. In "&#xE9;" two characters remain
        // from the fourth on, E9; in "&#233;" three remain from the third on, 233. Both are the
        // same character.
        const bool isHex = entity.size() > 3 && (entity[2] == u'x' || entity[2] == u'X');
        const uint code = isHex ? entity.mid(3, entity.size() - 4).toUInt(&ok, 16)
                                : entity.mid(2, entity.size() - 3).toUInt(&ok, 10);
        // Zero, a surrogate, a number past the last code point and digits that do not parse have
        // no character of their own and become U+FFFD.
        if (ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
            const char32_t c = code;
            return QString::fromUcs4(&c, 1);
        }
        return QString(QChar(0xFFFD));
    }
    return entity;
}

InlineHtml::Tag InlineHtml::read(const QString &tag) {
    Tag out;
    if (tag.startsWith(u"<!--"))
        return {Tag::Style, {}, {}}; // a comment shows nothing
    // The attribute part is matched lazily so that the slash of a self-closing tag lands in the
    // last group. A ">" inside an attribute value does not fit the pattern, and such a tag is
    // noted as unknown.
    static const QRegularExpression shape(
        QStringLiteral(R"(^<(/?)([A-Za-z][A-Za-z0-9]*)([^>]*?)(/?)>$)"), QRegularExpression::DotMatchesEverythingOption);
    const auto m = shape.match(tag);
    if (!m.hasMatch()) {
        _notes.skip(Skip::UnknownMarkup);
        return out;
    }
    const bool closing = !m.captured(1).isEmpty();
    const QString name = m.captured(2).toLower();
    if (name == u"br") {
        out.kind = Tag::LineBreak;
        return out;
    }
    if (name == u"img") {
        if (closing)
            return {Tag::Style, {}, {}};
        const auto attrs = attributesOf(m.captured(3));
        out.kind = Tag::Picture;
        out.source = attrs.value(QStringLiteral("src"));
        bool wOk = false;
        bool hOk = false;
        const double w = attrs.value(QStringLiteral("width")).toDouble(&wOk);
        const double h = attrs.value(QStringLiteral("height")).toDouble(&hOk);
        // Both values must be plain numbers: 300 and 200 give "|w=300|h=200", while "300px" does
        // not convert and leaves the picture without a size.
        if (wOk && hOk)
            out.sizeSuffix = QStringLiteral("|w=%1|h=%2").arg(w).arg(h);
        return out;
    }
    // Closing tags run through this choice too. That is how an unknown closing tag gets noted; for
    // a known one the function is built but not kept.
    std::function<void(InlineStyle &)> apply;
    if (name == u"u" || name == u"ins")
        apply = [](InlineStyle &s) { s.underline = true; };
    else if (name == u"s" || name == u"del" || name == u"strike")
        apply = [](InlineStyle &s) { s.strike = true; };
    else if (name == u"b" || name == u"strong")
        apply = [](InlineStyle &s) { s.bold = true; };
    else if (name == u"i" || name == u"em")
        apply = [](InlineStyle &s) { s.italic = true; };
    else if (name == u"code")
        apply = [](InlineStyle &s) { s.code = true; };
    else if (name == u"sub")
        apply = [](InlineStyle &s) { s.script = QStringLiteral("sub"); };
    else if (name == u"sup")
        apply = [](InlineStyle &s) { s.script = QStringLiteral("super"); };
    else if (name == u"span" || name == u"font") {
        // The styles are worked out once, when the tag opens, and captured by value, since the
        // function outlives this call. A property that is not known is noted once for the tag,
        // however many there are.
        InlineStyle set;
        bool unknown = false;
        const auto attrs = attributesOf(m.captured(3));
        for (const QString &decl : attrs.value(QStringLiteral("style")).split(u';', Qt::SkipEmptyParts)) {
            const QString property = decl.section(u':', 0, 0).trimmed().toLower();
            const QString value = decl.section(u':', 1).trimmed();
            if (property == u"color")
                set.color = cssColor(value);
            else if (property == u"background-color" || property == u"background")
                set.background = cssColor(value);
            else if (property == u"font-family")
                set.font = fontToken(value);
            else if (property == u"font-size")
                set.size = sizeToken(value);
            else
                unknown = true;
        }
        if (attrs.contains(QStringLiteral("color")))
            set.color = cssColor(attrs.value(QStringLiteral("color")));
        if (unknown)
            _notes.skip(Skip::UnknownMarkup);
        // Only values that were read are copied, so an inner span that sets just a size leaves the
        // colour of an outer span in place.
        apply = [set](InlineStyle &s) {
            for (const auto &[from, to] :
                 {std::pair{&set.color, &s.color}, std::pair{&set.background, &s.background},
                  std::pair{&set.font, &s.font}, std::pair{&set.size, &s.size}})
                if (!from->isEmpty())
                    *to = *from;
        };
    } else {
        _notes.skip(Skip::UnknownMarkup);
        return out;
    }
    out.kind = Tag::Style;
    if (closing) {
        // Closes the innermost open tag of that name; a stray closing tag closes nothing.
        for (auto it = _open.rbegin(); it != _open.rend(); ++it) {
            if (it->name == name) {
                // A reverse iterator's base is one past the element it refers to, hence the step
                // before erasing. Only this tag goes: after a "b", an "i" and a closing "b", the
                // italic is still open.
                _open.erase(std::next(it).base());
                break;
            }
        }
    } else if (m.captured(4).isEmpty()) {
        // A self-closed tag encloses no text, so it must not stay open over what follows.
        _open.push_back({name, std::move(apply)});
    }
    return out;
}

// Runs from the outermost tag to the innermost, so where two tags set the same property, as with
// nested colours, the inner one wins. Tags left unclosed go on applying as long as this object
// lives.
void InlineHtml::applyTo(InlineStyle &style) const {
    for (const Open &open : _open)
        open.apply(style);
}

} // namespace Exchange
