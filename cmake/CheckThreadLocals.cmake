# cmake -DNM=<nm> -DARCHIVE=<static library> -P CheckThreadLocals.cmake
#
# Fails when an object of the library registers a thread_local's
# destructor (it calls __cxa_thread_atexit).  With MinGW-w64's emulated TLS
# over winpthreads such a destructor can run on storage already freed at
# the thread's end, which crashes or damages the heap once a thread that
# used the code ends: the product's thread_locals hold values that need no
# destructor (AfxThreadLocal), and state with a destructor is kept in a
# CPerThread (framework/PerThread.h).  Run after each product library is
# built (trov_check_thread_locals, cmake/TrovCommon.cmake).
execute_process(COMMAND "${NM}" -A -u "${ARCHIVE}" OUTPUT_VARIABLE undefined RESULT_VARIABLE result
  ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "check-thread-locals: ${NM} could not read ${ARCHIVE}: ${errors}")
endif()
string(REGEX MATCHALL "[^\n]*[ \t]U[ \t]+_*cxa_thread_atexit[^\n]*" found "${undefined}")
if(found)
  set(members)
  foreach(line ${found})
    string(REGEX REPLACE "^[^:]*:([^:]*):.*$" "\\1" member "${line}")
    list(APPEND members "${member}")
  endforeach()
  list(REMOVE_DUPLICATES members)
  list(JOIN members ", " listed)
  message(FATAL_ERROR "check-thread-locals: ${ARCHIVE}: a thread_local with a destructor in ${listed}: "
    "its destructor may run on freed storage when a thread ends. Keep such state in a CPerThread "
    "(framework/PerThread.h); a thread_local holds an AfxThreadLocal<type> that needs no destructor.")
endif()
