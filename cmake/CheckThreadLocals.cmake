# cmake -DNM=<nm> -DFILE=<static library or program> -P CheckThreadLocals.cmake
#
# Fails when an object of the library registers a thread_local's
# destructor (it calls __cxa_thread_atexit), or when the program links that
# function in (an object of its own or of a library does).  With MinGW-w64's
# emulated TLS over winpthreads such a destructor can run on storage already
# freed at the thread's end, which crashes or damages the heap once a
# thread that used the code ends: the product's thread_locals hold values
# that need no destructor (AfxThreadLocal), and state with a destructor is
# kept in a CPerThread (framework/PerThread.h).  Run after each product
# library and program is built (trov_check_thread_locals,
# cmake/TrovCommon.cmake).
execute_process(COMMAND "${NM}" -A "${FILE}" OUTPUT_VARIABLE symbols RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "check-thread-locals: ${NM} could not read ${FILE}: ${errors}")
endif()
string(REGEX MATCHALL "[^\n]*[ \t][TtU][ \t]+_*cxa_thread_atexit[^\n]*" found "${symbols}")
if(found)
  set(places)
  foreach(line ${found})
    # "library:member: ... U symbol" names the object; "program: ... T
    # symbol" only the program.
    if(line MATCHES "^[^:]*:([^:]+):")
      list(APPEND places "${CMAKE_MATCH_1}")
    else()
      get_filename_component(name "${FILE}" NAME)
      list(APPEND places "${name}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES places)
  list(JOIN places ", " listed)
  message(FATAL_ERROR "check-thread-locals: ${FILE}: a thread_local with a destructor in ${listed}: "
    "its destructor may run on freed storage when a thread ends. Keep such state in a CPerThread "
    "(framework/PerThread.h); a thread_local holds an AfxThreadLocal<type> that needs no destructor.")
endif()
