/* Loads the library named on the command line, and takes it through a start and a quit. */
#include <dlfcn.h>
#include <stdio.h>
#include <tav/kernel.h>

/* Takes each function from the loaded library by name, with its type from the header, so the
   program needs no link to the library. It checks that a quit before the start and a second start
   are refused. */
#define CALL(function) ((__typeof__(function)*)dlsym(library, #function))
#define CHECK(condition)                             \
    if (!(condition)) {                              \
        fprintf(stderr, "failed: %s\n", #condition); \
        return 1;                                    \
    }

int main(int argc, char** argv) {
    CHECK(argc == 2)
    void* library = dlopen(argv[1], RTLD_NOW);
    /* Printed before the check, which would return without the loader's reason. */
    if (!library) fprintf(stderr, "%s\n", dlerror());
    CHECK(library)

    CHECK(CALL(TavQuit)() == TAV_ERR_QUIT)
    const tagTAVERR started = CALL(TavInit)(0);
    /* A start with a warning counts as started too. */
    CHECK(started == TAV_OK || started == API_INIT_WARN)
    CHECK(CALL(TavInit)(0) == TAV_ERR_INIT)
    CHECK(CALL(TavGetVersion)() == 1270)

    TAV_MODULE_INFO* modules = NULL;
    int count = 0;
    CHECK(CALL(TavGetModulesInfo)(&modules, &count) == TAV_OK)
    CHECK(count == 24 && modules[TAV_MODULE_LIBRARY].version == 1270)
    CHECK(CALL(TavQuit)() == TAV_OK)
    return dlclose(library);
}
