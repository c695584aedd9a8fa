#pragma once

#include "state/AppState.h"

// What a test's state runs with: a cheap Argon2id for new password records and wrapped keys,
// so that a setup takes milliseconds, and the clock the test gives (the system's otherwise).
inline constexpr KdfParams kCheapKdf{1, 8192};

inline AppState::Environment testEnvironment(Clock clock = Clock()) {
    return {.clock = std::move(clock), .keyDerivation = kCheapKdf};
}
