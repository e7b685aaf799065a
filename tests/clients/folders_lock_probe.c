// Loaded before a test program that makes its folders, stops it with status 99 where it locks them once they are
// marked as a test program's: a test program that starts meanwhile takes away marked folders that nobody holds, so
// the maker must hold them before it marks them.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

__attribute__((visibility("default"))) int flock(int descriptor, int operation) {
    // Before the maker starts again with its folders, nothing else of it locks a folder.
    if (operation == LOCK_EX && !getenv("TAV_TEST_OWN_FOLDERS")) {
        char link[64], path[4096];
        snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
        const ssize_t size = readlink(link, path, sizeof path - 1);
        const char* name = size > 0 ? (path[size] = '\0', strrchr(path, '/')) : NULL;
        struct stat marker;
        if (name && strncmp(name + 1, "tavsuite-", strlen("tavsuite-")) == 0 &&
            fstatat(descriptor, "program", &marker, AT_SYMLINK_NOFOLLOW) == 0) {
            fprintf(stderr, "%s is marked before it is locked\n", path);
            _exit(99);
        }
    }
    int (*const next)(int, int) = (int (*)(int, int))dlsym(RTLD_NEXT, "flock");
    return next(descriptor, operation);
}
