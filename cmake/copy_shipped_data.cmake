# Copies the shipped data folder into a program folder without undoing what
# the user changed there (the section library window, the load models and
# the other editors save into the program folder's data).
#
#   cmake -DSOURCE=<data folder> -DDEST=<program folder> -DRECORD=<record file> -P copy_shipped_data.cmake
#
# RECORD lists each file the step gave the program folder with the SHA-256
# of the copy it gave ("<hash> <path relative to DEST>"). A shipped file is
# copied where the program folder lacks it, or holds exactly the copy the
# step gave it last time (the user has not changed it). A file that the user
# changed, or that the step has no record of giving, is kept, and a message
# names it and says how to take the shipped one. Nothing is written through
# a link, and a folder in a file's place is left as it is.

cmake_minimum_required(VERSION 3.25)

foreach(variable SOURCE DEST RECORD)
  if(NOT DEFINED ${variable} OR "${${variable}}" STREQUAL "")
    message(FATAL_ERROR "copy_shipped_data.cmake needs -D${variable}=...")
  endif()
endforeach()
if(NOT IS_DIRECTORY "${SOURCE}")
  message(FATAL_ERROR "The shipped data folder ${SOURCE} is missing.")
endif()

# The copies given before: given_<path> is the hash of the copy of path.
set(given_paths "")
if(EXISTS "${RECORD}" AND NOT IS_DIRECTORY "${RECORD}")
  file(STRINGS "${RECORD}" record_lines)
  foreach(line IN LISTS record_lines)
    if(line MATCHES "^([0-9a-f]+) (.+)$")
      set("given_${CMAKE_MATCH_2}" "${CMAKE_MATCH_1}")
      list(APPEND given_paths "${CMAKE_MATCH_2}")
    endif()
  endforeach()
endif()

file(GLOB_RECURSE shipped RELATIVE "${SOURCE}" LIST_DIRECTORIES false "${SOURCE}/*")
list(SORT shipped)
set(record_text "")
set(kept 0)
foreach(path IN LISTS shipped)
  set(from "${SOURCE}/${path}")
  set(to "${DEST}/${path}")
  file(SHA256 "${from}" new_hash)
  set(old_hash "")
  if(DEFINED "given_${path}")
    set(old_hash "${given_${path}}")
  endif()

  if(IS_SYMLINK "${to}")
    # The user's link: neither followed nor replaced.
    message(NOTICE "Kept ${path} in ${DEST}: it is a link the build does not write through. "
                   "To take the shipped one, remove the link and build again.")
    math(EXPR kept "${kept} + 1")
    if(old_hash)
      string(APPEND record_text "${old_hash} ${path}\n")
    endif()
    continue()
  endif()
  if(IS_DIRECTORY "${to}")
    message(NOTICE "Kept ${to}: it is a folder where the shipped file ${path} belongs. "
                   "To take the shipped one, move the folder away and build again.")
    math(EXPR kept "${kept} + 1")
    continue()
  endif()
  if(NOT EXISTS "${to}")
    get_filename_component(folder "${to}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    file(COPY_FILE "${from}" "${to}")
    string(APPEND record_text "${new_hash} ${path}\n")
    continue()
  endif()

  file(SHA256 "${to}" current_hash)
  if(current_hash STREQUAL new_hash)
    string(APPEND record_text "${new_hash} ${path}\n")
  elseif(old_hash AND current_hash STREQUAL old_hash)
    # The copy given before, unchanged: the new shipped file takes its place.
    file(COPY_FILE "${from}" "${to}")
    string(APPEND record_text "${new_hash} ${path}\n")
  else()
    if(old_hash AND NOT old_hash STREQUAL new_hash)
      set(why "it was changed there, and the shipped file has changed since the build gave it")
    elseif(old_hash)
      set(why "it was changed there")
    else()
      set(why "it is not a copy this build gave (it was changed there, or it comes from before the build kept its record)")
    endif()
    message(NOTICE "Kept ${path} in ${DEST}: ${why}. "
                   "To take the shipped one, remove ${to} and build again.")
    math(EXPR kept "${kept} + 1")
    # The record of the copy given stays: the user's file becomes the build's
    # again once it is that copy once more.
    if(old_hash)
      string(APPEND record_text "${old_hash} ${path}\n")
    endif()
  endif()
endforeach()

# Rewritten only when it changes, through a new file renamed into place.
set(old_record "")
if(EXISTS "${RECORD}" AND NOT IS_DIRECTORY "${RECORD}")
  file(READ "${RECORD}" old_record)
endif()
if(NOT old_record STREQUAL record_text)
  get_filename_component(record_folder "${RECORD}" DIRECTORY)
  file(MAKE_DIRECTORY "${record_folder}")
  file(WRITE "${RECORD}.new" "${record_text}")
  file(RENAME "${RECORD}.new" "${RECORD}")
endif()
if(kept GREATER 0)
  message(NOTICE "The shipped data folder is ${SOURCE}.")
endif()
