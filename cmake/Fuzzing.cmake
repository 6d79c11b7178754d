# Instruments every target for libFuzzer's coverage and the address and undefined-behaviour
# sanitizers. Any sanitizer report stops the run, so a fuzz run fails on it.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "BRISKLET_BUILD_FUZZ needs clang: add -DCMAKE_CXX_COMPILER=clang++")
endif()
set(BRISKLET_SANITIZERS address,undefined)
add_compile_options(-fsanitize=fuzzer-no-link,${BRISKLET_SANITIZERS} -fno-sanitize-recover=all
                    -fno-omit-frame-pointer)
add_link_options(-fsanitize=${BRISKLET_SANITIZERS})
