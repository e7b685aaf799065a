# The kinds of target that the project is made of.

# Every source file below the current folder.
function(tav_glob_sources result)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp *.c)
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

# Adds each sub-folder of `parent` that has a CMakeLists.txt.
function(tav_add_subfolders parent)
    file(GLOB lists CONFIGURE_DEPENDS ${parent}/*/CMakeLists.txt)
    foreach(list IN LISTS lists)
        cmake_path(GET list PARENT_PATH folder)
        add_subdirectory(${folder})
    endforeach()
endfunction()

# A folder of Engine/: the object library tav_NAME, linked whole into the shared library.
function(tav_add_component name)
    tav_glob_sources(sources)
    if(NOT sources)
        return()
    endif()
    add_library(tav_${name} OBJECT ${sources})
    target_include_directories(tav_${name} PRIVATE ${PROJECT_SOURCE_DIR}/include ${PROJECT_SOURCE_DIR}/Engine)
    target_link_libraries(tavapi PRIVATE tav_${name})
endfunction()

function(tav_add_loadable target folder)
    cmake_parse_arguments(ARG "" "FILE" "SOURCES;LIBRARIES" ${ARGN})
    add_library(${target} MODULE ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE tavapi ${ARG_LIBRARIES})
    set_target_properties(${target} PROPERTIES
        PREFIX "" SUFFIX "" OUTPUT_NAME ${ARG_FILE} LIBRARY_OUTPUT_DIRECTORY ${folder})
endfunction()

# Everything that lies in the home folder beside the library.
add_custom_target(shipped_modules)

# A shipped module, built into the home folder under the file name that the library asks for:
#   tav_add_module(module_marks FILE OMR.DLL SOURCES marks.cpp LIBRARIES ...)
function(tav_add_module target)
    tav_add_loadable(${target} ${TAV_HOME} ${ARGN})
    add_dependencies(shipped_modules ${target})
    set_target_properties(${target} PROPERTIES INSTALL_RPATH $ORIGIN BUILD_WITH_INSTALL_RPATH ON)
    install(TARGETS ${target} DESTINATION ${TAV_INSTALLED_HOME})
endfunction()

# A module for tests only, with the same arguments. It is built into TAV_DOUBLES, outside the home folder.
function(tav_add_double target)
    tav_add_loadable(${target} ${TAV_DOUBLES} ${ARGN})
endfunction()

# The program test_NAME, made of every source below the current folder, with the CTest label NAME.
#   INTERNALS  sources of Engine/ that keep no state and are not exported, compiled in so that they can be tested
#   NEEDS      modules, doubles and data that the tests load at run time
#   LIBRARIES  further packages
function(tav_add_tests name)
    cmake_parse_arguments(ARG "" "" "INTERNALS;NEEDS;LIBRARIES" ${ARGN})
    tav_glob_sources(sources)
    if(NOT sources)
        return()
    endif()
    list(TRANSFORM ARG_INTERNALS PREPEND ${PROJECT_SOURCE_DIR}/Engine/)
    add_executable(test_${name} ${sources} ${ARG_INTERNALS})
    target_link_libraries(test_${name} PRIVATE test_support GTest::gtest_main ${ARG_LIBRARIES})
    if(ARG_NEEDS)
        add_dependencies(test_${name} ${ARG_NEEDS})
    endif()
    add_test(NAME ${name} COMMAND test_${name} --gtest_brief=1)
    set_tests_properties(${name} PROPERTIES LABELS ${name} TIMEOUT 1200 FIXTURES_REQUIRED outside)
endfunction()

# The program bench_NAME, made of bench/NAME.cpp; further arguments are packages to link.
function(tav_add_benchmark name)
    add_executable(bench_${name} ${name}.cpp)
    target_link_libraries(bench_${name} PRIVATE test_support benchmark::benchmark_main ${ARGN})
    add_dependencies(benchmarks bench_${name})
endfunction()
