// The entry body's texts read straight from its bytes must be what decoding the document
// gives: the search text the same as the search rule's, and the document's own text in step
// with the has-content rule, which decides whether an entry is kept at all.

#include "FuzzCheck.h"
#include "content/ContentDocument.h"
#include "content/DocumentText.h"
#include "services/SearchService.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size) {
    const QByteArrayView raw(reinterpret_cast<const char *>(data), qsizetype(size));
    // Bytes as damaged as they come must only be read, never crash the reader. Valid UTF-8 (all
    // the program ever stores) is read as decoding it reads it, a byte order mark at the start
    // aside, which decoding drops and the search text keeps. Malformed bytes at the end of one
    // text run and the start of the next are read together, not run by run.
    const DocumentText::Texts fromBytes = DocumentText::fromUtf8(raw);
    if (raw.isValidUtf8() && !raw.startsWith("\xEF\xBB\xBF"))
        FUZZ_EXPECT(fromBytes.search ==
                    SearchService::searchableContent(QString::fromUtf8(raw)).toUtf8());

    // Read where it lies, with room after it that holds anything (here the input's own start,
    // quotes and backslashes), the body gives what its copy gives.
    QByteArray buffer = raw.toByteArray();
    for (qsizetype i = 0; i < DocumentText::kPadding; ++i)
        buffer.append(i % 3 == 0 ? '"' : i % 3 == 1 ? '\\' : (size ? char(data[i % size]) : ']'));
    const DocumentText::Texts inPlace =
        DocumentText::fromUtf8(QByteArrayView(buffer.constData(), raw.size()), buffer.size());
    FUZZ_EXPECT(inPlace.search == fromBytes.search);
    FUZZ_EXPECT(inPlace.preview == fromBytes.preview);

    // What the program stores is text: the same bytes as the database hands them back.
    const QString content = QString::fromUtf8(raw);
    const DocumentText::Texts texts = DocumentText::fromContent(content);
    FUZZ_EXPECT(texts.preview.size() <= DocumentText::kPreviewLimit);
    FUZZ_EXPECT(texts.search == SearchService::searchableContent(content).toUtf8());

    const QVariant value(content);
    FUZZ_EXPECT(Content::hasContent(QStringLiteral("title"), value));
    if (const std::optional<Content::Delta> delta = Content::parse(content)) {
        // A document counts when its own text is not blank or it holds an embed.
        const bool embeds = std::any_of(delta->begin(), delta->end(),
                                        [](const Content::DeltaOp &op) { return op.isEmbed(); });
        FUZZ_EXPECT(Content::hasContent(QString(), value) ==
                    (embeds || !Content::isBlank(Content::plainText(value))));
        // The editor writes documents back through serialize(): reading that again must give
        // the same operations (an empty attribute set is written as none).
        Content::Delta expected = *delta;
        for (Content::DeltaOp &op : expected)
            if (op.attributes.is_object() && op.attributes.empty())
                op.attributes = nullptr;
        FUZZ_EXPECT(Content::parse(Content::serialize(*delta)) == expected);
    }
    return 0;
}
