# The instrumented builds: -DGLW_SANITIZE=ON (AddressSanitizer and UndefinedBehaviorSanitizer, the
# test script's second build) and -DGLW_FUZZ=ON (the libFuzzer targets, clang only, with the same two
# sanitizers). A sanitizer's report stops the program in both, so a fuzzer counts it as a crash.

# Clang 14's function-type check (-fsanitize=function, part of `undefined`) cannot place its prologue
# data in coroutines that are template instances: the assembler stops with "Cannot represent a
# difference across sections" (game/ui/SmoothIncrementer.cpp). Where the compiler fails that probe,
# that one check (a call through a function pointer of another type) is left out; every other part of
# `undefined` stays on.
function(glw_probe_function_sanitizer out)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_FLAGS "-fsanitize=function")
  set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
  set(CMAKE_REQUIRED_QUIET ON)
  check_cxx_source_compiles([[
    #include <coroutine>
    struct Task {
      struct promise_type {
        Task get_return_object() { return {}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
      };
    };
    template <class T> Task count(T n) { for (T i = 0; i < n; ++i) co_await std::suspend_always{}; }
    void use() { count(3); }
  ]] GLW_FUNCTION_SANITIZER_COMPILES_COROUTINES)
  if(GLW_FUNCTION_SANITIZER_COMPILES_COROUTINES)
    set(${out} "" PARENT_SCOPE)
  else()
    message(STATUS "This compiler's -fsanitize=function breaks template coroutines: left out")
    set(${out} "-fno-sanitize=function" PARENT_SCOPE)
  endif()
endfunction()

if(GLW_SANITIZE OR GLW_FUZZ)
  glw_probe_function_sanitizer(_glw_no_function_check)
endif()

if(GLW_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
                      ${_glw_no_function_check})
  add_link_options(-fsanitize=address,undefined)
endif()

if(GLW_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "GLW_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined ${_glw_no_function_check})
  add_link_options(-fsanitize=address,undefined)
endif()
