#pragma once

#include <QString>

// Chooses between the singular and the other form of a message that depends on a count.
class PluralRules {
public:
    // Exactly 1 is always singular; any other count is singular only where the language's CLDR
    // rule calls it "one" (never in ja/ko/zh; for example 0 in French or 21 in Russian).
    // A locale without rules of its own follows the root rule, which has no "one".
    static bool isSingular(const QString &localeName, int count);
};
