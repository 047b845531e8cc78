# cmake -DCXX=<compiler> -DAR=<ar> -DNM=<nm> -DROOT=<source tree> -DWORK=<folder>
#       -P tests/scripts/thread-locals-check.cmake
#
# The build's check of the product libraries (cmake/CheckThreadLocals.cmake)
# still fails a library with a thread_local whose type has a destructor,
# naming the object, and passes one whose thread_locals need none.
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

function(check name expect_failure)
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DNM=${NM}" "-DARCHIVE=${WORK}/lib${name}.a"
    -P "${ROOT}/cmake/CheckThreadLocals.cmake" RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(expect_failure)
    if(result EQUAL 0)
      message(FATAL_ERROR "thread-locals-check: lib${name}.a has a thread_local with a destructor and passed")
    endif()
    if(NOT errors MATCHES "${name}\\.obj")
      message(FATAL_ERROR "thread-locals-check: the failure does not name ${name}.obj: ${errors}")
    endif()
  elseif(NOT result EQUAL 0)
    message(FATAL_ERROR "thread-locals-check: lib${name}.a failed: ${errors}")
  endif()
endfunction()

make_library(needs-none)
make_library(kept-vector)
check(needs-none FALSE)
check(kept-vector TRUE)
message(STATUS "thread-locals-check: ok")
