# Every source and test folder is in the build by name, never found or skipped on its own:
#
#   heartline_add_folders(NAME...)    adds each folder of the current one (a missing one is an error)
#   heartline_listed_folders(NAME...) folders whose files the current CMakeLists.txt lists itself
#   heartline_check_folders(ROOT...)  at the end of the top level: a folder under ROOT that is
#                                     neither added nor listed is a configure error
function(heartline_add_folders)
  foreach(folder IN LISTS ARGN)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt)
      message(FATAL_ERROR "${CMAKE_CURRENT_LIST_FILE} names ${folder}, which has no CMakeLists.txt")
    endif()
    add_subdirectory(${folder})
  endforeach()
endfunction()

function(heartline_listed_folders)
  foreach(folder IN LISTS ARGN)
    set_property(GLOBAL APPEND PROPERTY HEARTLINE_LISTED_FOLDERS ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
  endforeach()
endfunction()

function(_heartline_check_folder dir)
  get_property(added DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  get_property(listed GLOBAL PROPERTY HEARTLINE_LISTED_FOLDERS)
  file(GLOB entries LIST_DIRECTORIES true ${dir}/*)
  foreach(entry IN LISTS entries)
    if(NOT IS_DIRECTORY ${entry})
      continue()
    elseif(entry IN_LIST added)
      _heartline_check_folder(${entry})
    elseif(NOT entry IN_LIST listed)
      file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${entry})
      message(FATAL_ERROR "${name} is not part of the build: add it with heartline_add_folders in "
        "its parent's CMakeLists.txt (or heartline_listed_folders when the parent lists its files)")
    endif()
  endforeach()
endfunction()

function(heartline_check_folders)
  foreach(root IN LISTS ARGN)
    _heartline_check_folder(${PROJECT_SOURCE_DIR}/${root})
  endforeach()
endfunction()
