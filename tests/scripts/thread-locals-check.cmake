# cmake -DCXX=<compiler> -DAR=<ar> -DNM=<nm> -DROOT=<source tree> -DWORK=<folder>
#       -P tests/scripts/thread-locals-check.cmake
#
# The build's check of the product libraries and programs
# (cmake/CheckThreadLocals.cmake) still fails a library with a thread_local
# whose type has a destructor, naming the object, and a program that links
# one in, and passes a library and a program whose thread_locals need none.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/needs-none.cpp" [=[
#include "framework/PerThread.h"
struct CHeld { int nLoads = 0; void* p = nullptr; };
thread_local AfxThreadLocal<CHeld> t_held;
thread_local AfxThreadLocal<int> t_depth = 0;
int Touch() { return ++t_held.nLoads + ++t_depth; }
]=])
file(WRITE "${WORK}/kept-vector.cpp" [=[
#include <vector>
int Keys() { thread_local std::vector<int> t_keys; t_keys.push_back(1); return int(t_keys.size()); }
]=])
file(WRITE "${WORK}/main.cpp" [=[
int Touch();
int Keys();
int main(int argc, char**) { return argc > 1 ? Keys() : Touch(); }
]=])

function(make_library name)
  execute_process(COMMAND "${CXX}" -std=c++17 -O2 "-I${ROOT}" -c "${WORK}/${name}.cpp" -o "${WORK}/${name}.obj"
    RESULT_VARIABLE result ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "thread-locals-check: ${name}.cpp did not compile: ${errors}")
  endif()
  execute_process(COMMAND "${AR}" rcs "${WORK}/lib${name}.a" "${WORK}/${name}.obj" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "thread-locals-check: lib${name}.a could not be made")
  endif()
endfunction()

# Checks the file: a library lib<name>.a, or the program <name>.exe.
function(check file name expect_failure)
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DNM=${NM}" "-DFILE=${WORK}/${file}"
    -P "${ROOT}/cmake/CheckThreadLocals.cmake" RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(expect_failure)
    if(result EQUAL 0)
      message(FATAL_ERROR "thread-locals-check: ${file} has a thread_local with a destructor and passed")
    endif()
    if(NOT errors MATCHES "${name}")
      message(FATAL_ERROR "thread-locals-check: the failure does not name ${name}: ${errors}")
    endif()
  elseif(NOT result EQUAL 0)
    message(FATAL_ERROR "thread-locals-check: ${file} failed: ${errors}")
  endif()
endfunction()

# A program of main.cpp and the libraries named.
function(make_program name)
  set(libraries)
  foreach(library ${ARGN})
    list(APPEND libraries "${WORK}/lib${library}.a")
  endforeach()
  execute_process(COMMAND "${CXX}" -std=c++17 -O2 -static "${WORK}/main.cpp" ${libraries} -o "${WORK}/${name}.exe"
    RESULT_VARIABLE result ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "thread-locals-check: ${name}.exe could not be linked: ${errors}")
  endif()
endfunction()

make_library(needs-none)
make_library(kept-vector)
check(libneeds-none.a needs-none FALSE)
check(libkept-vector.a "kept-vector\\.obj" TRUE)
# The program of the first needs no destructor; one that links the second
# in is named.
file(WRITE "${WORK}/none.cpp" "int Keys() { return 0; }\n")
make_library(none)
make_program(needs-none-program needs-none none)
make_program(kept-vector-program needs-none kept-vector)
check(needs-none-program.exe needs-none-program FALSE)
check(kept-vector-program.exe "kept-vector-program\\.exe" TRUE)
message(STATUS "thread-locals-check: ok")
