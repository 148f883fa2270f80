# precompiled_header_donor(name headers...): a library of no code of its own whose precompiled
# header of the headers named other targets compiled with the same options take with
# target_precompile_headers(<target> REUSE_FROM name), instead of each making the same one again.
# Its takers are compiled in groups (UnityGroups.cmake), with the option that comes with them.
function(precompiled_header_donor name)
  add_library(${name} OBJECT ${PROJECT_SOURCE_DIR}/cmake/precompiled_header_donor.cpp)
  target_precompile_headers(${name} PRIVATE ${ARGN})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()
