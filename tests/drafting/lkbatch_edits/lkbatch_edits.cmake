# The edits of the selection run by the batch runner: each scenario's lines (NAME.lines) are typed
# one after another, the drawing is dumped after each, and the whole must equal NAME.golden, so an
# edit and the undo that follows it are both seen. A refused edit prints its error and the runner
# exits with 1; the comparison alone decides.
set(LKBATCH_EDITS_DIR ${CMAKE_CURRENT_BINARY_DIR}/lkbatch_edits)
file(MAKE_DIRECTORY ${LKBATCH_EDITS_DIR})
file(GLOB LKBATCH_EDIT_SCENARIOS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.lines)
foreach(scenario IN LISTS LKBATCH_EDIT_SCENARIOS)
  get_filename_component(name ${scenario} NAME_WE)
  add_test(NAME lkbatch_edit_${name} COMMAND sh -c
    "$<TARGET_FILE:lkbatch> --dir . --dump-each --lines ${scenario} > ${name}.out; diff -u ${CMAKE_CURRENT_LIST_DIR}/${name}.golden ${name}.out"
    WORKING_DIRECTORY ${LKBATCH_EDITS_DIR})
  set_tests_properties(lkbatch_edit_${name} PROPERTIES LABELS drafting)
endforeach()
