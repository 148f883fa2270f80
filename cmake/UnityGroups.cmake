# Most of what compiling a source of ours costs is parsing the headers it includes, the same for
# every source of a library or test program. Their files are therefore compiled a few at a time as
# one source (UNITY_GROUPS, UNITY_GROUP_SIZE files each), grouped by tools/unity_groups.py so that
# no two files of a group declare the same name in their file scope (a helper, a constant, a
# "refuse" of their own in an unnamed namespace); the groups are made again whenever a source or
# header of the target changes. A sanitizer's report or a warning still names the file and line.
option(UNITY_GROUPS "Compile each library's and test program's files a few at a time as one source" ON)
set(UNITY_GROUP_SIZE 8)

# Nearly every source of ours names its refusals after itself with a file-scope "refuse" of its own
# (constexpr, in an unnamed namespace). In a group each file's is renamed by a macro that holds
# only while the file is read (refuse_<the file's id>), so that such files share groups.
set(UNITY_PER_FILE_CODE [=[
#ifndef UNITY_RENAMED
#define UNITY_JOINED(name, id) name##_##id
#define UNITY_RENAMED(name, id) UNITY_JOINED(name, id)
#endif
#define refuse UNITY_RENAMED(refuse, UNITY_FILE_ID)
]=])

# Groups the .cpp files among 'sources' (absolute paths) of target 'name'; 'roots' (a list) are the
# folders where the headers of ours they include are looked for; LIBRARY says they are a library's
# (tools/unity_groups.py --library); PER_FILE renames each file's own
# "refuse" (a target none of whose headers has a member or global of that name). Other files
# are compiled alone.
function(group_unity_sources name roots)
  cmake_parse_arguments(PARSE_ARGV 2 arg "PER_FILE;LIBRARY" "" "")
  set(files ${arg_UNPARSED_ARGUMENTS})
  list(FILTER files INCLUDE REGEX "\\.cpp$")
  list(LENGTH files count)
  if(NOT UNITY_GROUPS OR count LESS 2)
    return()
  endif()
  set(per_file "")
  if(arg_LIBRARY)
    set(per_file --library)
  endif()
  if(arg_PER_FILE)
    list(APPEND per_file --per-file refuse)
    set_target_properties(${name} PROPERTIES UNITY_BUILD_UNIQUE_ID UNITY_FILE_ID
      UNITY_BUILD_CODE_BEFORE_INCLUDE "${UNITY_PER_FILE_CODE}" UNITY_BUILD_CODE_AFTER_INCLUDE "#undef refuse")
  endif()
  execute_process(
    COMMAND ${Python3_EXECUTABLE} -B ${PROJECT_SOURCE_DIR}/tools/unity_groups.py ${per_file} ${UNITY_GROUP_SIZE}
            "${roots}" ${files}
    OUTPUT_VARIABLE lines RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "tools/unity_groups.py could not group the files of ${name}")
  endif()
  # Each line is "<group>;<file>": read as a list, the groups and files alternate.
  string(REPLACE "\n" ";" fields "${lines}")
  list(FILTER fields EXCLUDE REGEX "^$")
  list(LENGTH fields count)
  math(EXPR last "${count} - 1")
  foreach(index RANGE 0 ${last} 2)
    math(EXPR next "${index} + 1")
    list(GET fields ${index} group)
    list(GET fields ${next} file)
    set_property(SOURCE ${file} TARGET_DIRECTORY ${name} PROPERTY UNITY_GROUP ${name}_${group})
  endforeach()
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # g++ takes a source included into a group for a header, and warns of a class of it whose member
  # has a type of its unnamed namespace (which in a header would differ in every file including it).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
  foreach(root IN LISTS roots)
    file(GLOB_RECURSE headers ${root}/*.h)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${headers})
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${files})
endfunction()

# The same for a library made elsewhere in the tree: its own sources, headers looked for in its
# folder and the folders it adds to the include path.
function(group_library_sources name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "PER_FILE" "" "")
  get_target_property(dir ${name} SOURCE_DIR)
  get_target_property(sources ${name} SOURCES)
  set(files "")
  foreach(source IN LISTS sources)
    if(source MATCHES "\\$<")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE path)
    if(path MATCHES "\\.cpp$" AND EXISTS ${path} AND path MATCHES "^${PROJECT_SOURCE_DIR}/")
      list(APPEND files ${path})
    endif()
  endforeach()
  set(roots ${dir})
  get_target_property(includes ${name} INCLUDE_DIRECTORIES)
  foreach(include IN LISTS includes)
    if(include AND NOT include MATCHES "\\$<" AND include MATCHES "^${PROJECT_SOURCE_DIR}/")
      list(APPEND roots ${include})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES roots)
  set(per_file "")
  if(arg_PER_FILE)
    set(per_file PER_FILE)
  endif()
  group_unity_sources(${name} "${roots}" ${files} LIBRARY ${per_file})
endfunction()
