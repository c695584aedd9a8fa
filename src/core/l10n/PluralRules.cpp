/*
 * Decides whether a count takes the singular form. A count of 1 is settled at once; others are put
 * to ICU's plural rules, built once per locale name under a mutex. A failed load is cached as
 * null, and such a locale then treats all counts but 1 as not singular.
 */
#include "l10n/PluralRules.h"

#include "Log.h"

#include <QHash>
#include <memory>
#include <mutex>
#include <unicode/plurrule.h>

namespace {

// icu::PluralRules::select is const and safe to share once built; building one per call would
// reload the locale's rule data each time.
const icu::PluralRules *rulesFor(const QString &localeName) {
    static std::mutex mutex;
    static QHash<QString, std::shared_ptr<icu::PluralRules>> cache;
    const std::lock_guard lock(mutex);
    auto it = cache.constFind(localeName);
    if (it == cache.constEnd()) {
        UErrorCode status = U_ZERO_ERROR;
        std::shared_ptr<icu::PluralRules> rules(
            icu::PluralRules::forLocale(icu::Locale(localeName.toLatin1().constData()), status));
        if (U_FAILURE(status)) {
            PLOG() << "Plural rules unavailable for " << localeName << ": " << u_errorName(status);
            rules.reset();
        }
        it = cache.insert(localeName, rules);
    }
    // The pointer outlives the lock: entries are never removed, and a rehash moves only the
    // shared_ptr, not the rules.
    return it->get();
}

} // namespace

bool PluralRules::isSingular(const QString &localeName, int count) {
    if (count == 1)
        return true;
    const icu::PluralRules *rules = rulesFor(localeName);
    if (!rules)
        return false;
    return rules->select(static_cast<int32_t>(count)) == icu::UnicodeString(u"one");
}
