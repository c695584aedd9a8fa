// The settings record as stored under "app_settings": any JSON the reader is given must read
// without a crash, with a failure only of its own kind, and what it reads must survive a write
// and a read.

#include "Error.h"
#include "FuzzCheck.h"
#include "models/AppSettings.h"

#include <nlohmann/json.hpp>

using json = nlohmann::ordered_json;

namespace {

void expectRoundTrip(const AppSettings &settings) {
    FUZZ_EXPECT(settings.lockTimeoutMinutes >= AppSettings::kMinLockTimeout &&
                settings.lockTimeoutMinutes <= AppSettings::kMaxLockTimeout);
    // What is read is stored as text and read again at the next start: it must come back as
    // it was, or settings drift a little at every start.
    const json stored = json::parse(settings.toJsonText().toStdString(), nullptr, false);
    FUZZ_EXPECT(!stored.is_discarded());
    FUZZ_EXPECT(AppSettings::fromJson(stored) == settings);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size) {
    const json doc = json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded())
        return 0;

    try {
        expectRoundTrip(AppSettings::fromJson(doc));
    } catch (const FormatError &) {
        // A refusal is an answer; anything else escaping is a crash.
    }

    try {
        const AppSettings kept = AppSettings::fromJsonKeepingWhatReads(doc);
        expectRoundTrip(kept);
    } catch (const FormatError &) {
        // Only a value that is not an object may be refused as a whole.
        FUZZ_EXPECT(!doc.is_object());
    }
    return 0;
}
