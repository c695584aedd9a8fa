// Freed heap memory is wiped before the allocator takes it back.
//
// A lock lets go of every deciphered title and text, but letting go is not forgetting: the
// allocator keeps freed blocks as they were, and an entry's text would stay readable in the
// process (a core file, a swap page) long after the lock. Qt copies text freely (layouts, undo
// steps, models), so no list of our own buffers could find every copy; wiping at the one door
// every block leaves through does.
//
// It lives in the executable, not in a library: only the program's own definitions of free()
// and realloc() stand in for the C library's in every library the process loads. Sanitizer
// builds bring allocators of their own and keep them.

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define PENNORY_SANITIZER_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) ||                       \
    __has_feature(memory_sanitizer)
#define PENNORY_SANITIZER_HEAP 1
#endif
#endif

#ifndef PENNORY_SANITIZER_HEAP

#include <cstddef>
#include <cstring>
#include <malloc.h>

extern "C" {
// The C library's own entry points, which glibc exports beside the public names.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the names are glibc's, not ours to choose
void *__libc_malloc(size_t size);
// NOLINTNEXTLINE(bugprone-reserved-identifier)
void __libc_free(void *ptr);

void free(void *ptr) {
    if (!ptr)
        return;
    // explicit_bzero: a store right before free() is exactly what a compiler may drop.
    explicit_bzero(ptr, malloc_usable_size(ptr));
    __libc_free(ptr);
}

// glibc's realloc moves a block without free(), leaving the old copy behind: it is done here by
// hand, the old block going out through free() above. A block that still fits stays.
void *realloc(void *ptr, size_t size) {
    if (!ptr)
        return __libc_malloc(size);
    if (size == 0) {
        free(ptr);
        return nullptr;
    }
    const size_t usable = malloc_usable_size(ptr);
    if (size <= usable)
        return ptr;
    void *moved = __libc_malloc(size);
    if (!moved)
        return nullptr;
    std::memcpy(moved, ptr, usable);
    free(ptr);
    return moved;
}
}

#endif
