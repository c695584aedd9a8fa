#include "platform/PreferencesStore.h"
#include <gtest/gtest.h>
TEST(Smoke, builds) { SUCCEED(); }
