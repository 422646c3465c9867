# Checks the folder edges of src/: a folder includes only the folders below it, and only
# src/platform and src/host include headers of the operating system or of other libraries.
# Tests and their support files may reach the host, whose browser objects they open pages with.
# Run: cmake -DSOURCE_DIR=<repository> -P check_layering.cmake
cmake_policy(SET CMP0057 NEW)
set(allowed_platform platform)
set(allowed_engine engine platform)
set(allowed_browser browser engine platform)
set(allowed_toolkit toolkit platform)
set(allowed_ui ui browser engine toolkit platform)
set(allowed_product product ui browser engine toolkit platform)
set(allowed_host host platform)
set(system_folders platform host)

# The C++ standard library's headers: everything else in angle brackets is a system header.
set(standard_headers algorithm any array atomic barrier bit bitset cassert cctype cerrno cfloat
  charconv chrono cinttypes climits clocale cmath codecvt compare complex concepts condition_variable
  coroutine csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype
  deque exception execution expected filesystem format forward_list fstream functional future
  initializer_list iomanip ios iosfwd iostream istream iterator latch limits list locale map memory
  memory_resource mutex new numbers numeric optional ostream queue random ranges ratio regex
  scoped_allocator semaphore set shared_mutex source_location span sstream stack stdexcept
  stop_token streambuf string string_view syncstream system_error thread tuple type_traits
  typeindex typeinfo unordered_map unordered_set utility valarray variant vector version)

set(failures "")
file(GLOB folders LIST_DIRECTORIES true RELATIVE ${SOURCE_DIR}/src ${SOURCE_DIR}/src/*)
foreach(folder IN LISTS folders)
  if(NOT IS_DIRECTORY ${SOURCE_DIR}/src/${folder})
    continue()
  endif()
  if(NOT DEFINED allowed_${folder})
    list(APPEND failures "src/${folder}: a folder that the layering does not know")
    continue()
  endif()
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/src/${folder}/*.h
    ${SOURCE_DIR}/src/${folder}/*.cpp)
  foreach(file IN LISTS files)
    string(REGEX MATCH "(_test\\.cpp|test_support[^/]*|/testdata/.*)$" is_test "${file}")
    file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
      if(line MATCHES "#[ \t]*include[ \t]*\"([a-z_]+)/")
        set(target ${CMAKE_MATCH_1})
        if(NOT target IN_LIST allowed_${folder} AND NOT (is_test AND target STREQUAL "host"))
          list(APPEND failures "${file}: includes ${target}/, above src/${folder}")
        endif()
      elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
        set(header ${CMAKE_MATCH_1})
        if(NOT header IN_LIST standard_headers AND NOT folder IN_LIST system_folders
           AND NOT is_test)
          list(APPEND failures "${file}: includes the system header <${header}>")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "Layering broken:\n  ${text}")
endif()
