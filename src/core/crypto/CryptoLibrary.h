#pragma once

namespace CryptoLibrary {

// Call first thing in main(), before any thread can touch OpenSSL.
//
// OpenSSL keeps state per thread and frees it when the thread ends. Qt's pooled threads are
// detached: their thread-exit destructors can still be running while the process runs its exit
// handlers, and OpenSSL's own exit-time clean-up then frees the same state a second time. The
// memory goes back with the process anyway, so that clean-up is simply not registered.
void initialiseWithoutExitCleanup();

} // namespace CryptoLibrary
