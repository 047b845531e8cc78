# Compiler settings and helpers shared by every folder.

# The tree's root, also when an outside project includes the tree with
# add_subdirectory(): the helpers below read it when that project calls them
# from its own folder, where a variable of this tree's folders is not seen,
# so it is kept in the cache.
get_filename_component(trov_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(TROV_ROOT "${trov_root}" CACHE INTERNAL "The trovconf tree's root")

# C++17 without the compiler's extensions (-std=c++17), for every target of
# the tree's folders; trov_tree_settings() gives it to a program an outside
# project makes with the helpers below.
set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
# Seen only in the tree's folders, not in an outside project's.
set(trov_tree_folder ON)

# Debug information: line tables only (-g1) where a configuration asks for
# debug information.  That is what a backtrace under Wine and a sanitizer
# report need to name files and lines.  Full type information (-g) makes
# the objects nearly three times larger (1.6 MB against 0.6 MB for a batch
# of the foundation) for the linker, the compiler cache and the disk to
# carry, at about the same compile time.
# TROV_DEBUG_LEVEL=2 for a session in a debugger.
set(TROV_DEBUG_LEVEL 1 CACHE STRING "Debug information level (-g<level>) of Debug and RelWithDebInfo")
foreach(lang C CXX)
  foreach(config DEBUG RELWITHDEBINFO)
    string(REGEX REPLACE "(^| )-g[0-9]?( |$)" "\\1-g${TROV_DEBUG_LEVEL}\\2"
      CMAKE_${lang}_FLAGS_${config} "${CMAKE_${lang}_FLAGS_${config}}")
  endforeach()
endforeach()

# Compiler cache.  With ccache installed (scripts/setup installs it) every
# compile of the three builds (Windows, native, fuzz) goes through it, with
# settings of this project passed in its environment rather than taken from
# the user's configuration file:
#  - the cache folder TROV_CCACHE_DIR, outside the clone, bounded to
#    TROV_CCACHE_MAXSIZE (the least recently used entries go first);
#  - the clone's root as base folder: paths below it are made relative to
#    the build folder before they are hashed, and the debug information
#    names the clone's root "." (-fdebug-prefix-map), so a clone in another
#    folder hits the entries of a build made just before in this one;
#    __FILE__ in a file of a unity batch (included by its absolute path) is
#    mapped the same way.  An outside project's build folder that lies
#    outside the clone (its own folder, as examples/outside-project/ says)
#    widens the base folder to the deepest one that holds the clone, the
#    project and its build folder, unless that is the file system's root,
#    and the debug information names that build folder "." too: so another
#    project, or another checkout of it, at the same depth below that folder
#    hits the library's entries.  Below the clone only its root was made
#    relative, and a second project compiled the whole library again;
#  - the sloppiness the precompiled headers need (pch_defines,time_macros),
#    and file times ignored for headers (a fresh clone's files are all new);
#  - the inode cache: a lookup hashes every file the compile read, and a
#    file that uses a precompiled header read the header's .gch, 180 to
#    210 MB for the Windows ones, which took 2.7 s of each cache hit (1 s
#    user, 1.4 s system): the warm Windows build spent 430 s of processor
#    time, most of it hashing the same four files again.  With the inode
#    cache a file's hash is kept by its inode, size and times, so each .gch
#    is hashed once per build (170 s for the same build).
option(TROV_CCACHE "Compile through ccache when it is installed" ON)
# trov_folder_holding(<out> <folder> <path>...): the deepest folder that
# holds <folder> and every path.
function(trov_folder_holding out folder)
  foreach(path ${ARGN})
    string(FIND "${path}/" "${folder}/" at)
    while(NOT at EQUAL 0 AND NOT folder STREQUAL "/")
      get_filename_component(folder "${folder}" DIRECTORY)
      string(FIND "${path}/" "${folder}/" at)
    endwhile()
  endforeach()
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()
trov_folder_holding(trov_ccache_base "${TROV_ROOT}" "${CMAKE_SOURCE_DIR}" "${CMAKE_BINARY_DIR}")
if(trov_ccache_base STREQUAL "/")
  set(trov_ccache_base "${TROV_ROOT}")
endif()
function(trov_path_maps out)
  set(maps "-fdebug-prefix-map=${TROV_ROOT}=.;-fmacro-prefix-map=${TROV_ROOT}/=")
  string(FIND "${CMAKE_BINARY_DIR}/" "${TROV_ROOT}/" at)
  if(NOT at EQUAL 0)
    list(APPEND maps "-fdebug-prefix-map=${CMAKE_BINARY_DIR}=.")
  endif()
  set(${out} "$<$<COMPILE_LANGUAGE:C,CXX>:${maps}>" PARENT_SCOPE)
endfunction()
trov_path_maps(trov_maps)
add_compile_options("${trov_maps}")
if(DEFINED ENV{TROV_CCACHE_DIR})
  set(trov_ccache_dir_default "$ENV{TROV_CCACHE_DIR}")
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(trov_ccache_dir_default "$ENV{XDG_CACHE_HOME}/trovconf-ccache")
else()
  set(trov_ccache_dir_default "$ENV{HOME}/.cache/trovconf-ccache")
endif()
set(TROV_CCACHE_DIR "${trov_ccache_dir_default}" CACHE PATH "Compiler cache folder (outside the clone)")
set(TROV_CCACHE_MAXSIZE "6G" CACHE STRING "Largest size of the compiler cache")
if(TROV_CCACHE)
  find_program(TROV_CCACHE_PROGRAM ccache)
  if(TROV_CCACHE_PROGRAM)
    set(trov_launcher "${CMAKE_COMMAND}" -E env
      "CCACHE_DIR=${TROV_CCACHE_DIR}" "CCACHE_MAXSIZE=${TROV_CCACHE_MAXSIZE}"
      "CCACHE_BASEDIR=${trov_ccache_base}"
      "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
      "CCACHE_INODECACHE=true"
      "${TROV_CCACHE_PROGRAM}")
    foreach(lang C CXX)
      set(CMAKE_${lang}_COMPILER_LAUNCHER ${trov_launcher})
    endforeach()
  else()
    message(STATUS "ccache not found: compiling without a compiler cache (scripts/setup installs it)")
  endif()
endif()
set(TROV_COMPILER_LAUNCHER "${trov_launcher}" CACHE INTERNAL "The compiler launcher of the tree's targets")

# trov_tree_settings(<target>): what the tree's folders give each target
# made in them (the language, the compiler cache and the path maps above),
# for a target that the helpers below make in an outside project's folder
# (trov_add_ui_program), which sees none of it.  Without it such a program
# compiled as GCC's default gnu++17, so the library's precompiled header,
# made with -std=c++17, was refused with a warning at each of its files
# ("not used because `__STRICT_ANSI__' not defined"), and compiled without
# the cache.  For a target of the tree's folders it changes nothing.
function(trov_tree_settings target)
  if(trov_tree_folder)
    return()
  endif()
  set_target_properties(${target} PROPERTIES CXX_STANDARD 17 CXX_STANDARD_REQUIRED ON CXX_EXTENSIONS OFF)
  if(TROV_COMPILER_LAUNCHER)
    set_property(TARGET ${target} PROPERTY C_COMPILER_LAUNCHER ${TROV_COMPILER_LAUNCHER})
    set_property(TARGET ${target} PROPERTY CXX_COMPILER_LAUNCHER ${TROV_COMPILER_LAUNCHER})
  endif()
  trov_path_maps(maps)
  target_compile_options(${target} PRIVATE "${maps}")
endfunction()

# The Windows links through LLVM's linker when it is installed (scripts/setup
# installs it): the GNU linker's 68 links of the Windows build took 401 s
# (a build from an empty cache on eight quiet cores), the docking tests'
# program 46 s alone, which LLVM's linker links in under a second there (2
# to 3 s under a heavy load).  Debian's MinGW compiler runs only its own
# configured linker (-fuse-ld=lld is not heard), so the links name a folder
# with -B whose collect2 hands the link to LLVM's linker
# (cmake/mingw-lld/collect2; what that linker cannot do goes to the GNU one).
# Compiles are untouched, so the compiler cache's entries stay the same.
option(TROV_MINGW_LLD "Link the Windows programs with LLVM's linker when it is installed" ON)
function(trov_use_lld_for_mingw)
  if(NOT TROV_MINGW_LLD OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  find_program(TROV_LLD NAMES ld.lld DOC "LLVM's linker, for the Windows links")
  if(TROV_LLD)
    target_link_options(trov_options INTERFACE "-B${TROV_ROOT}/cmake/mingw-lld/")
    message(STATUS "The Windows programs link with LLVM's linker (${TROV_LLD})")
  else()
    message(STATUS "The Windows programs link with the GNU linker: no ld.lld (scripts/setup installs lld)")
  endif()
endfunction()

add_library(trov_options INTERFACE)
target_include_directories(trov_options INTERFACE "${TROV_ROOT}")
# C++17 at least also for a target of an outside project's own making that
# links the library (trov_add_ui_program gives its program exactly the
# tree's language, trov_tree_settings).
target_compile_features(trov_options INTERFACE cxx_std_17)
target_compile_options(trov_options INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers>)
# GCC warns of a class whose base or member lives in an anonymous namespace
# when the class is defined outside the main file, which in a unity batch
# is every file: a test fixture in an anonymous namespace would warn in
# each TEST_F.  The batch is one translation unit, so nothing is shared.
target_compile_options(trov_options INTERFACE
  $<$<AND:$<COMPILE_LANGUAGE:CXX>,$<CXX_COMPILER_ID:GNU>>:-Wno-subobject-linkage>)

if(WIN32)
  # An ANSI program: 8-bit text throughout, no UNICODE.
  target_compile_definitions(trov_options INTERFACE
    _WIN32_WINNT=0x0601 WINVER=0x0601 _WIN32_IE=0x0800 STRICT
    WIN32_LEAN_AND_MEAN _CRT_SECURE_NO_WARNINGS)
  # The .exe must run on a bare Windows: no MinGW runtime DLLs.
  target_link_options(trov_options INTERFACE -static -static-libgcc -static-libstdc++)
  trov_use_lld_for_mingw()
endif()

option(TROV_WERROR "Treat compiler warnings as errors (the CI build)" OFF)
if(TROV_WERROR)
  target_compile_options(trov_options INTERFACE $<$<COMPILE_LANGUAGE:C,CXX>:-Werror>)
endif()

if(TROV_SANITIZE)
  target_compile_options(trov_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(trov_options INTERFACE -fsanitize=address,undefined)
endif()

if(TROV_FUZZ)
  # Coverage feedback for libFuzzer from every library a fuzz target links,
  # not only from the target's own file.
  target_compile_options(trov_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# Resource scripts (.rc) build on Windows only, with windres.
if(WIN32)
  enable_language(RC)
  # windres runs the C preprocessor over a script; that preprocessor writes
  # the headers and scripts it read into the dependency file Ninja expects,
  # so a script is rebuilt when an id header or an included script changes.
  set(CMAKE_DEPFILE_FLAGS_RC
    "--preprocessor-arg=-MD --preprocessor-arg=-MF --preprocessor-arg=<DEP_FILE> --preprocessor-arg=-MT --preprocessor-arg=<OBJECT>")
  # The manifest that every executable carries (trov_add_windows_executable).
  add_library(trov_manifest OBJECT "${TROV_ROOT}/res/manifest.rc")
  target_link_libraries(trov_manifest PRIVATE trov_options)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
endif()

# trov_binary_resources(<out-var> <source>...): the resources windres cannot
# express (toolbars, dialog-init data), made by scripts/make-resource from
# their text sources into <name>.bin in the current binary folder.  A script
# includes one as `<id> 241 "<name>.bin"` (240 for dialog-init data); give
# the script OBJECT_DEPENDS on the outputs and the folder as an include
# folder of its target.
function(trov_binary_resources out)
  set(outputs)
  foreach(src ${ARGN})
    get_filename_component(abs "${src}" ABSOLUTE)
    get_filename_component(stem "${src}" NAME_WE)
    set(bin "${CMAKE_CURRENT_BINARY_DIR}/${stem}.bin")
    add_custom_command(OUTPUT "${bin}"
      COMMAND Python3::Interpreter "${TROV_ROOT}/scripts/make-resource" "${abs}" "${bin}"
      DEPENDS "${abs}" "${TROV_ROOT}/scripts/make-resource"
      COMMENT "Making resource ${stem}.bin"
      VERBATIM)
    list(APPEND outputs "${bin}")
  endforeach()
  set(${out} ${outputs} PARENT_SCOPE)
endfunction()

# trov_glob_sources(<out-var> <folder>): the .cpp files of a folder (recursive)
# that belong to this side of the build, and on Windows its .rc files.
function(trov_glob_sources out folder)
  set(patterns "${folder}/*.cpp" "${folder}/*.c")
  if(WIN32)
    list(APPEND patterns "${folder}/*.rc")
  endif()
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${patterns})
  set(kept)
  foreach(f ${all})
    file(RELATIVE_PATH rel "${folder}" "${f}")
    set(win_only FALSE)
    if(rel MATCHES "(^|/)win/" OR rel MATCHES "Win\\.(cpp|c)$")
      set(win_only TRUE)
    endif()
    set(posix_only FALSE)
    if(rel MATCHES "Posix\\.(cpp|c)$")
      set(posix_only TRUE)
    endif()
    if(WIN32 AND posix_only)
      continue()
    endif()
    if(NOT WIN32 AND win_only)
      continue()
    endif()
    list(APPEND kept "${f}")
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

# Unity (jumbo) builds: a target's C++ sources compile in batches, several
# files of one folder included into one translation unit, so the headers
# they share are parsed and their inline functions compiled and optimised
# once per batch instead of once per file.  A batch holds the files of one
# folder in name order up to TROV_UNITY_BATCH_BYTES of source; a file never
# joins a batch of another folder, so a folder's names only have to be
# unique within that folder (see the design notes).  Files that must compile
# alone get SKIP_UNITY_BUILD_INCLUSION with the reason beside it.
#
# The batch files are written here rather than by CMake's own unity build,
# which includes every file by its absolute path: a batch's text then names
# the clone's folder, and the compiler cache, which hashes a source's text
# for its direct lookup, missed every batch of a clone in another folder
# and fell back to running the preprocessor (123 of the Windows build's 132
# objects, 360 s of processor time instead of 170 s).  Here a batch includes
# its files by their path from the source root (an include folder of every
# target through trov_options), the same text in every clone, and an
# outside project's own files by their path from the batch's folder, the
# same text in every project folder, whatever its name.
option(TROV_UNITY "Build sources in unity batches" ON)
set(TROV_UNITY_BATCH_BYTES 150000 CACHE STRING "Largest size of source in one unity batch (bytes)")

# trov_unity(<target>): puts the target's C and C++ sources (and those of
# its <target>_portable object library, see trov_precompile) into batches.
function(trov_unity target)
  if(NOT TROV_UNITY)
    return()
  endif()
  foreach(t ${target} ${target}_portable)
    if(NOT TARGET ${t})
      continue()
    endif()
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      continue()
    endif()
    get_target_property(sources ${t} SOURCES)
    get_target_property(dir ${t} SOURCE_DIR)
    get_target_property(bindir ${t} BINARY_DIR)
    set(unity_dir "${bindir}/CMakeFiles/${t}.dir/Unity")
    set(kept)
    set(groups)
    foreach(src ${sources})
      if(src MATCHES "^\\$<" OR NOT src MATCHES "\\.(cpp|c)$")
        list(APPEND kept "${src}")
        continue()
      endif()
      get_filename_component(abs "${src}" ABSOLUTE BASE_DIR "${dir}")
      get_source_file_property(skip "${src}" TARGET_DIRECTORY ${t} SKIP_UNITY_BUILD_INCLUSION)
      if(skip)
        list(APPEND kept "${src}")
        continue()
      endif()
      file(RELATIVE_PATH rel "${TROV_ROOT}" "${abs}")
      if(rel MATCHES "^\\.\\./")
        # A source outside the tree (an outside project's own): its path
        # from the tree's root names the project's folder, so the batch
        # includes it by its path from the batch's own folder, and is named
        # after its folder below the target's, the same text in a project
        # of any name beside any clone.
        file(RELATIVE_PATH rel "${unity_dir}" "${abs}")
        file(RELATIVE_PATH own "${dir}" "${abs}")
        get_filename_component(folder "${own}" DIRECTORY)
        set(folder "own/${folder}")
      else()
        get_filename_component(folder "${rel}" DIRECTORY)
      endif()
      set(lang cxx)
      if(rel MATCHES "\\.c$")
        set(lang c)
      endif()
      string(MAKE_C_IDENTIFIER "${folder}_${lang}" key)
      if(NOT DEFINED batch_${key})
        set(batch_${key} 0)
        set(bytes_${key} 0)
      endif()
      file(SIZE "${abs}" size)
      math(EXPR total "${bytes_${key}} + ${size}")
      if(bytes_${key} GREATER 0 AND total GREATER TROV_UNITY_BATCH_BYTES)
        math(EXPR batch_${key} "${batch_${key}} + 1")
        set(total ${size})
      endif()
      set(bytes_${key} ${total})
      string(MAKE_C_IDENTIFIER "${folder}" name)
      set(group "unity_${name}_${batch_${key}}_${lang}")
      if(NOT group IN_LIST groups)
        list(APPEND groups ${group})
        set(lang_${group} ${lang})
        set(text_${group} "/* A unity batch of ${t} (cmake/TrovCommon.cmake, trov_unity). */\n")
      endif()
      string(APPEND text_${group} "#include \"${rel}\"\n")
    endforeach()
    foreach(group ${groups})
      if(lang_${group} STREQUAL "cxx")
        set(batch "${unity_dir}/${group}.cxx")
      else()
        set(batch "${unity_dir}/${group}.c")
      endif()
      # Written only when its text changes, so a new configure rebuilds
      # nothing.
      set(old "")
      if(EXISTS "${batch}")
        file(READ "${batch}" old)
      endif()
      if(NOT old STREQUAL text_${group})
        file(WRITE "${batch}" "${text_${group}}")
      endif()
      list(APPEND kept "${batch}")
    endforeach()
    set_property(TARGET ${t} PROPERTY SOURCES ${kept})
  endforeach()
endfunction()

# trov_check_thread_locals(<library or program>): after a product library
# or program is built (Windows), its build fails when one of its objects
# registers a thread_local's destructor (cmake/CheckThreadLocals.cmake says
# why).
function(trov_check_thread_locals target)
  if(NOT WIN32)
    return()
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_COMMAND}" "-DNM=${CMAKE_NM}" "-DFILE=$<TARGET_FILE:${target}>"
            -P "${TROV_ROOT}/cmake/CheckThreadLocals.cmake"
    VERBATIM)
endfunction()

# trov_add_library(<name> <folder> [TEST] [EXCLUDE <regex>] [LIBS ...]
#                   [WIN_LIBS ...]): a static library of a folder's sources
# (less those whose path matches EXCLUDE); WIN_LIBS are linked only on
# Windows; TEST: test helpers (their precompiled header holds GoogleTest).
# An empty folder gives an interface library so dependants still link.
function(trov_add_library name folder)
  cmake_parse_arguments(ARG "TEST" "EXCLUDE" "LIBS;WIN_LIBS" ${ARGN})
  if(WIN32)
    list(APPEND ARG_LIBS ${ARG_WIN_LIBS})
  endif()
  trov_glob_sources(srcs "${folder}")
  if(ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    trov_tree_settings(${name})
    target_link_libraries(${name} PUBLIC trov_options ${ARG_LIBS})
    if(ARG_TEST)
      trov_precompile(${name} TEST)
    else()
      trov_precompile(${name})
    endif()
    trov_unity(${name})
    if(NOT ARG_TEST)
      trov_check_thread_locals(${name})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE trov_options ${ARG_LIBS})
  endif()
endfunction()

# trov_is_windows_source(<out-var> <file> <target's folder>): TRUE for a
# source that builds only on Windows (under a "win/" folder, named
# "*Win.cpp", a resource script, or part of the library, its tests and
# their helpers, which are Windows-only).  A file outside the tree (an
# outside project's own) is judged by its path from its target's folder,
# so that the name of the project's folder plays no part.
function(trov_is_windows_source out file target_folder)
  file(RELATIVE_PATH rel "${TROV_ROOT}" "${file}")
  if(rel MATCHES "^\\.\\./")
    file(RELATIVE_PATH rel "${target_folder}" "${file}")
  endif()
  if(rel MATCHES "(^|/)win/" OR rel MATCHES "Win\\.(cpp|c)$" OR rel MATCHES "\\.rc$"
     OR rel MATCHES "^(tests/|tests/common/)?ui/")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# Precompiled headers of the Windows build.  Four headers (cmake/pch/), each
# compiled once by a small object library and reused by every target:
#   portable       standard headers, for portable sources (which must not
#                  see the Win32 headers: they build natively too);
#   windows        the Win32 headers of the framework plus the above, for
#                  Windows-only sources;
#   test, windows_test   the same with GoogleTest, for test sources.
# Reusing one header needs the same compiler options everywhere, which
# trov_options gives; -Winvalid-pch (added by CMake) reports a header that
# could not be used, and -Werror makes that fail the CI build.  With ccache
# as the launcher, its sloppiness must include pch_defines,time_macros.
option(TROV_PCH "Precompiled headers for the Windows build" ON)

function(trov_pch_base out kind)
  set(base trov_pch_${kind})
  if(NOT TARGET ${base})
    set(header_portable PortablePch.h)
    set(header_windows WindowsPch.h)
    set(header_test TestPch.h)
    set(header_windows_test WindowsTestPch.h)
    add_library(${base} OBJECT "${TROV_ROOT}/cmake/pch/PchBase.cpp")
    trov_tree_settings(${base})
    target_link_libraries(${base} PRIVATE trov_options)
    if(kind MATCHES "test")
      target_link_libraries(${base} PRIVATE GTest::gtest)
      trov_test_code_options(${base})
    endif()
    # Named as the tree's include path finds it, not by its absolute path:
    # the header CMake generates to include it then reads the same in every
    # clone, so the compiler cache's entries for it (and for every batch
    # compiled with it) serve a clone in another folder too, also those
    # stored in the cache's depend mode, which keys a compile by its
    # headers' contents alone.
    target_precompile_headers(${base} PRIVATE "\"cmake/pch/${header_${kind}}\"")
  endif()
  set(${out} ${base} PARENT_SCOPE)
endfunction()

# The Windows build's test sources (the targets made with TEST: the test
# programs, their helpers and the benchmarks' own code) compile without
# optimisation: at -O2 their batches take nearly twice as long to compile
# (26 s against 14 s for a batch of the docking tests), about half of the
# whole build, while the tests spend their time in the library's compiled
# code and waiting on the window system (the library's inline and template
# code they call compiles unoptimised with them).  The test precompiled
# headers are made with the same setting, which their reuse needs.  The
# Windows benchmarks that use the test helpers are timed from a build with
# it empty (bench/README.md): their baselines are code of their own.
set(TROV_TEST_CODE_OPTIONS "-O0" CACHE STRING "Compile options of the Windows build's test code (after the build type's)")

function(trov_test_code_options target)
  if(WIN32 AND TROV_TEST_CODE_OPTIONS)
    target_compile_options(${target} PRIVATE ${TROV_TEST_CODE_OPTIONS})
  endif()
endfunction()

# trov_precompile(<target> [TEST]): gives a target's C++ sources their
# precompiled header.  Windows-only and portable sources need different
# ones and a target has one, so in a target with both the portable sources
# move into an object library <target>_portable of their own (same link
# libraries and definitions), whose objects the target takes.  Call it after
# the target's sources, libraries and definitions are set.  Sources with
# SKIP_PRECOMPILE_HEADERS keep parsing their headers themselves.
function(trov_precompile target)
  cmake_parse_arguments(ARG "TEST" "" "" ${ARGN})
  if(ARG_TEST)
    trov_test_code_options(${target})
  endif()
  if(NOT WIN32 OR NOT TROV_PCH)
    return()
  endif()
  set(prefix "")
  if(ARG_TEST)
    set(prefix "test")
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  set(windows_sources)
  set(portable_sources)
  set(other_sources)
  foreach(src ${sources})
    if(src MATCHES "^\\$<" OR NOT src MATCHES "\\.(cpp|c)$")
      list(APPEND other_sources "${src}")
      continue()
    endif()
    get_filename_component(abs "${src}" ABSOLUTE BASE_DIR "${dir}")
    trov_is_windows_source(win "${abs}" "${dir}")
    if(win)
      list(APPEND windows_sources "${src}")
    else()
      list(APPEND portable_sources "${src}")
    endif()
  endforeach()

  if(windows_sources AND portable_sources)
    set(obj ${target}_portable)
    add_library(${obj} OBJECT ${portable_sources})
    trov_tree_settings(${obj})
    if(prefix)
      trov_test_code_options(${obj})
    endif()
    get_target_property(libs ${target} LINK_LIBRARIES)
    get_target_property(defs ${target} COMPILE_DEFINITIONS)
    if(libs)
      target_link_libraries(${obj} PRIVATE ${libs})
    endif()
    if(defs)
      target_compile_definitions(${obj} PRIVATE ${defs})
    endif()
    if(prefix)
      trov_pch_base(base test)
    else()
      trov_pch_base(base portable)
    endif()
    target_precompile_headers(${obj} REUSE_FROM ${base})
    set_property(TARGET ${target} PROPERTY SOURCES ${windows_sources} ${other_sources} $<TARGET_OBJECTS:${obj}>)
    # The objects carry the dependency on their own sources' build.
    add_dependencies(${target} ${obj})
  endif()
  if(windows_sources)
    if(prefix)
      trov_pch_base(base windows_test)
    else()
      trov_pch_base(base windows)
    endif()
  elseif(prefix)
    trov_pch_base(base test)
  else()
    trov_pch_base(base portable)
  endif()
  target_precompile_headers(${target} REUSE_FROM ${base})
endfunction()

# trov_add_windows_executable(<name> SOURCES ... [LIBS ...] [RESOURCES ...]
#                             [DEFINITIONS ...] [GUI] [TEST]): a Windows
# executable (the program, a test or a tool) with the manifest, the static
# runtime (trov_options) and its resources: the object libraries named in
# RESOURCES (the program's script), and the library's own scripts, which
# come with trov_ui to every executable that links it (ui/CMakeLists.txt).
# GUI: a windows-subsystem program; TEST: test sources (precompiled header
# with GoogleTest).
function(trov_add_windows_executable name)
  cmake_parse_arguments(ARG "GUI;TEST" "" "SOURCES;LIBS;RESOURCES;DEFINITIONS" ${ARGN})
  set(subsystem)
  if(ARG_GUI)
    set(subsystem WIN32)
  endif()
  add_executable(${name} ${subsystem} ${ARG_SOURCES} $<TARGET_OBJECTS:trov_manifest>)
  trov_tree_settings(${name})
  foreach(res ${ARG_RESOURCES})
    target_sources(${name} PRIVATE $<TARGET_OBJECTS:${res}>)
  endforeach()
  target_link_libraries(${name} PRIVATE trov_options ${ARG_LIBS})
  if(ARG_DEFINITIONS)
    target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})
  endif()
  if(ARG_TEST)
    trov_precompile(${name} TEST)
  else()
    trov_precompile(${name})
  endif()
  trov_unity(${name})
endfunction()

# A Windows program on the window-and-control library: the framework and
# the whole library with its resources and the system libraries they use,
# the manifest, the static runtime, GUI subsystem.  An outside project calls
# it the same way after add_subdirectory() of this tree (set TROV_TESTS OFF
# there to skip the tests); examples/ribbon-frame/ is made with it.
#   trov_add_ui_program(<name> SOURCES <.cpp ...> [RESOURCES <object library ...>] [LIBS <library ...>])
function(trov_add_ui_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;RESOURCES" ${ARGN})
  trov_add_windows_executable(${name} GUI SOURCES ${ARG_SOURCES} LIBS trov_ui ${ARG_LIBS}
    RESOURCES ${ARG_RESOURCES})
endfunction()
