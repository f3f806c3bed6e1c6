# cmake --install into a fresh prefix, then the installed program plays a scene
# from a folder that holds no content: it finds the content it was installed with.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()
foreach(file bin/vornex share/vornex/content/build.json share/applications/vornex.desktop
        share/icons/hicolor/128x128/apps/vornex.png)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
execute_process(COMMAND ${PREFIX}/bin/vornex run course --frames 2 WORKING_DIRECTORY ${PREFIX}
  OUTPUT_VARIABLE report ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT report MATCHES "\"scene\": \"course\"")
  message(FATAL_ERROR "the installed vornex did not play the course (${status}): ${errors}")
endif()
file(REMOVE_RECURSE ${PREFIX})
