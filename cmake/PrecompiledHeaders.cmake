# Whether sources start from a precompiled header of the standard (and test) headers most of them
# include. Clang's header is small (14 MB) and pays: parsing the tree from it costs half of what
# parsing every header again does. g++'s is five times larger (70 MB, 110 MB with gtest), and
# loading it into each source costs more than parsing the headers there: both the sanitizer build
# and the optimised one cost a fifth to a quarter less processor time without it. g++ parses them.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(PRECOMPILED_HEADERS ON)
else()
  set(PRECOMPILED_HEADERS OFF)
endif()

# precompiled_header_donor(name headers...): a library of no code of its own whose precompiled
# header of the headers named other targets compiled with the same options take with
# take_precompiled_header(<target> name), instead of each making the same one again. Its takers
# are compiled in groups (UnityGroups.cmake), with the option that comes with them. Nothing is made
# where the compiler parses the headers instead.
function(precompiled_header_donor name)
  if(NOT PRECOMPILED_HEADERS)
    return()
  endif()
  add_library(${name} OBJECT ${PROJECT_SOURCE_DIR}/cmake/precompiled_header_donor.cpp)
  target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()

# take_precompiled_header(target donor): target's sources start from donor's header.
function(take_precompiled_header target donor)
  if(PRECOMPILED_HEADERS)
    target_precompile_headers(${target} REUSE_FROM ${donor})
  endif()
endfunction()
