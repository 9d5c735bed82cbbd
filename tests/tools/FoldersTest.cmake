# cmake -DFOLDERS=<cmake/Folders.cmake> -DWORK=<dir> -P FoldersTest.cmake
# Configures small projects with the folder rules and checks that a folder the build does not
# know, and a named folder that is missing, stop the configure with a message naming them.

function(configure_case name expect_ok expect_text)
  set(dir ${WORK}/${name})
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${dir} -B ${dir}/build
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expect_ok AND NOT result EQUAL 0)
    message(FATAL_ERROR "${name}: the configure failed:\n${err}")
  elseif(NOT expect_ok AND result EQUAL 0)
    message(FATAL_ERROR "${name}: the configure passed, but should have failed")
  endif()
  if(NOT "${out}${err}" MATCHES "${expect_text}")
    message(FATAL_ERROR "${name}: expected \"${expect_text}\" in:\n${out}${err}")
  endif()
endfunction()

# A project with src/{known,listed}; `extra` adds folders, `named` is what src names.
function(write_case name named extra)
  set(dir ${WORK}/${name})
  file(REMOVE_RECURSE ${dir})
  file(WRITE ${dir}/CMakeLists.txt "cmake_minimum_required(VERSION 3.25)\nproject(p NONE)\n"
    "include(${FOLDERS})\nadd_subdirectory(src)\nheartline_check_folders(src)\nmessage(STATUS \"configured\")\n")
  file(WRITE ${dir}/src/CMakeLists.txt "heartline_add_folders(${named})\nheartline_listed_folders(listed)\n")
  file(WRITE ${dir}/src/known/inner/CMakeLists.txt "")
  file(WRITE ${dir}/src/known/CMakeLists.txt "heartline_add_folders(inner)\n")
  file(MAKE_DIRECTORY ${dir}/src/listed)
  foreach(folder IN LISTS extra)
    file(WRITE ${dir}/src/${folder}/CMakeLists.txt "message(FATAL_ERROR \"never added\")\n")
  endforeach()
endfunction()

write_case(all_named "known" "")
configure_case(all_named TRUE "configured")

write_case(stray_folder "known" "wheel")
configure_case(stray_folder FALSE "src/wheel is not part of the build")

write_case(stray_inner_folder "known" "known/inner/deeper")
configure_case(stray_inner_folder FALSE "src/known/inner/deeper is not part of the build")

write_case(missing_folder "known;gone" "")
configure_case(missing_folder FALSE "names gone, which has no CMakeLists.txt")

file(REMOVE_RECURSE ${WORK})
