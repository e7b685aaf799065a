# Compiler and linker settings shared by the library, its modules and the tests.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_C_STANDARD 99)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_C_VISIBILITY_PRESET hidden)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)

# The library's folder is its home folder: modules and data files lie beside it.
set(TAV_HOME ${PROJECT_BINARY_DIR}/lib)
set(TAV_INSTALLED_HOME lib/tav)
set(TAV_DOUBLES ${PROJECT_BINARY_DIR}/doubles)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${TAV_HOME})
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

# Results must not depend on fused arithmetic, and hardware faults are thrown from a signal handler.
add_compile_options(-Wall -Wextra -ffp-contract=off -fnon-call-exceptions)

if(TAV_SANITIZE)
    add_compile_options(-fsanitize=${TAV_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${TAV_SANITIZE})
else()
    add_link_options(LINKER:--no-undefined)
endif()

if(TAV_SANITIZE MATCHES fuzzer)
    # The fuzzer goes on reading a module's coverage counters after the module has been released.
    add_link_options(LINKER:-z,nodelete)
endif()

find_program(TAV_CCACHE ccache)
if(TAV_CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER ${TAV_CCACHE})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${TAV_CCACHE})
endif()

find_program(TAV_MOLD mold)
if(TAV_MOLD)
    add_link_options(-fuse-ld=mold)
endif()
