# brisklet_embed_resource(<target> <file> <function> [CRLF])
#
# Compiles <file> into <target> byte for byte behind `std::string_view <function>()`, where
# <function> is qualified by its namespace (brisklet::album::albumPrologue). With CRLF every
# line ends in CR LF whatever the checkout's line ends. The build reruns when the file changes.
function(brisklet_embed_resource target file function)
  cmake_parse_arguments(ARG "CRLF" "" "" ${ARGN})
  file(READ ${file} hex HEX)
  string(REGEX REPLACE "(..)" "'\\\\x\\1'," bytes "${hex}")
  if(ARG_CRLF)
    string(REPLACE "'\\x0d','\\x0a'," "'\\x0a'," bytes "${bytes}")
    string(REPLACE "'\\x0a'," "'\\x0d','\\x0a'," bytes "${bytes}")
  endif()
  string(REGEX MATCH "^(.*)::([^:]+)$" qualified "${function}")
  set(namespace ${CMAKE_MATCH_1})
  set(name ${CMAKE_MATCH_2})
  get_filename_component(stem ${file} NAME_WE)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/embedded/${stem}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "\
// Generated from ${file}.
#include <string_view>

namespace ${namespace} {
namespace {
constexpr char kBytes[] = {${bytes}};
} // namespace

std::string_view ${name}() {
    return {kBytes, sizeof kBytes};
}

} // namespace ${namespace}
")
  target_sources(${target} PRIVATE ${source})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
endfunction()
