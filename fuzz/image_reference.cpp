// An image embed's reference, as a document brings it: any text must read without a crash,
// read the same whether it comes bare or as the embed's JSON value, and keep its source when a
// resize writes a new size onto it.

#include "FuzzCheck.h"
#include "content/ImageReference.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size) {
    const QString reference =
        QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    const ImageReference::Parsed parsed = ImageReference::parse(reference);
    FUZZ_EXPECT(reference.startsWith(parsed.source));
    FUZZ_EXPECT(!parsed.source.contains(QStringLiteral("|w=")));
    FUZZ_EXPECT(!parsed.width || std::isfinite(*parsed.width));
    FUZZ_EXPECT(!parsed.height || std::isfinite(*parsed.height));

    // The writer stores the reference as a JSON string; the view reads it back from there.
    const QString valueJson = ImageReference::toJsonString(reference);
    FUZZ_EXPECT(ImageReference::parseValueJson(valueJson) == parsed);
    const ImageReference::Located located = ImageReference::locate(valueJson);
    FUZZ_EXPECT(located.source == parsed.source);
    FUZZ_EXPECT(located.width == parsed.width && located.height == parsed.height);

    // A resize keeps the source and writes whole numbers.
    const QString resized = ImageReference::withSize(parsed.source, 320.75, -12.5);
    const ImageReference::Parsed again = ImageReference::parse(resized);
    FUZZ_EXPECT(again.source == parsed.source);
    FUZZ_EXPECT(again.width == 320.0 && again.height == -12.0);

    // The same bytes taken as any JSON value (an object with "source" or "url", a number...)
    // must only be read.
    const ImageReference::Parsed fromValue = ImageReference::parseValueJson(reference);
    FUZZ_EXPECT(!fromValue.width || std::isfinite(*fromValue.width));
    const ImageReference::Located view = ImageReference::locate(reference);
    FUZZ_EXPECT(view.source == fromValue.source);
    const QString &owner = view.owner(reference);
    FUZZ_EXPECT(view.source.isEmpty() ||
                (view.source.data() >= owner.constData() &&
                 view.source.data() + view.source.size() <= owner.constData() + owner.size()));

    (void)ImageReference::kindOf(parsed.source);
    if (const auto payload = ImageReference::dataUriPayload(parsed.source))
        FUZZ_EXPECT(payload->data() >= parsed.source.constData() &&
                    payload->data() + payload->size() <=
                        parsed.source.constData() + parsed.source.size());
    return 0;
}
