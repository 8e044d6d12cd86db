# cmake -DFOLDER=DIR -DGENERATOR=G [-DTOOLCHAIN=FILE] -P check_x87.cmake
# A configure whose compiler uses the x87 unit stops with its message; the
# same compiler with SSE2 arithmetic configures.
set(toolchain)
if(TOOLCHAIN)
  set(toolchain -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN})
endif()
foreach(case IN ITEMS x87 sse2)
  file(REMOVE_RECURSE ${FOLDER}/${case})
  if(case STREQUAL "x87")
    set(flags "-mfpmath=387")
  else()
    set(flags "-msse2 -mfpmath=sse")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/x87 -B ${FOLDER}/${case} -G ${GENERATOR}
                          ${toolchain} "-DCMAKE_CXX_FLAGS=${flags}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(case STREQUAL "x87")
    if(status EQUAL 0)
      message(FATAL_ERROR "the configure with -mfpmath=387 went through:\n${output}")
    endif()
    if(NOT errors MATCHES "evaluates floating point with excess precision \\(the x87 unit\\)")
      message(FATAL_ERROR "the configure with -mfpmath=387 failed without the message:\n${errors}")
    endif()
  elseif(NOT status EQUAL 0)
    message(FATAL_ERROR "the configure with SSE2 arithmetic failed:\n${errors}")
  endif()
endforeach()
