cmake_minimum_required(VERSION 3.25)

# The build's copy of the shipped data folder into the program folder keeps
# the user's changes: a shipped file is copied where the program folder lacks
# it or holds the very copy the build gave it, and a file the user changed
# stays and is named in the build's output.
# Usage: cmake -DSCRIPT=<cmake/copy_shipped_data.cmake> -DWORK=<scratch folder> -P shipped_data_copy.cmake

file(REMOVE_RECURSE "${WORK}")
set(shipped "${WORK}/data")
set(program "${WORK}/build")
set(record "${WORK}/record.txt")
file(MAKE_DIRECTORY "${shipped}/EC5_EN" "${program}")

set(failures "")
# Runs the copy step; its messages go to copy_output.
function(copy_step)
  execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE=${shipped} -DDEST=${program} -DRECORD=${record} -P "${SCRIPT}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "The copy step failed (${result}): ${out}${err}")
  endif()
  set(copy_output "${out}${err}" PARENT_SCOPE)
endfunction()
function(expect_content label path expected)
  set(actual "(missing)")
  if(EXISTS "${program}/${path}")
    file(READ "${program}/${path}" actual)
  endif()
  if(NOT actual STREQUAL expected)
    set(failures "${failures}\n${label}: ${path} holds \"${actual}\", not \"${expected}\"" PARENT_SCOPE)
  endif()
endfunction()
function(expect_told label path told)
  string(FIND "${copy_output}" "Kept ${path} " at)
  if(told AND at EQUAL -1)
    set(failures "${failures}\n${label}: the build does not name the kept ${path}:\n${copy_output}" PARENT_SCOPE)
  elseif(NOT told AND NOT at EQUAL -1)
    set(failures "${failures}\n${label}: the build names ${path} as kept:\n${copy_output}" PARENT_SCOPE)
  endif()
endfunction()

# A fresh program folder: every shipped file is copied.
file(WRITE "${shipped}/subfolder.dat" "list 1\n")
file(WRITE "${shipped}/EC5_EN/sawn_timber.p04" "library 1\n")
file(WRITE "${shipped}/EC5_EN/glulam.p04" "glulam 1\n")
file(WRITE "${shipped}/EC5_EN/lvl.p04" "lvl 1\n")
copy_step()
expect_content("fresh" "subfolder.dat" "list 1\n")
expect_content("fresh" "EC5_EN/sawn_timber.p04" "library 1\n")
expect_content("fresh" "EC5_EN/glulam.p04" "glulam 1\n")
string(FIND "${copy_output}" "Kept" any)
if(NOT any EQUAL -1)
  set(failures "${failures}\nfresh: the build tells of a kept file:\n${copy_output}")
endif()

# Nothing changed on either side: the files stay as they are, nothing told.
copy_step()
expect_content("unchanged" "EC5_EN/sawn_timber.p04" "library 1\n")
expect_told("unchanged" "EC5_EN/sawn_timber.p04" NO)

# The user adds a section in the program folder; the shipped file is the same.
file(WRITE "${program}/EC5_EN/sawn_timber.p04" "library 1\nmy section\n")
copy_step()
expect_content("user-changed" "EC5_EN/sawn_timber.p04" "library 1\nmy section\n")
expect_told("user-changed" "EC5_EN/sawn_timber.p04" YES)
string(FIND "${copy_output}" "remove ${program}/EC5_EN/sawn_timber.p04 and build again" how)
if(how EQUAL -1)
  set(failures "${failures}\nuser-changed: the build does not say how to take the shipped file:\n${copy_output}")
endif()

# The shipped files change: one the user left as given is replaced, the one
# the user changed stays (and is told again); a new shipped file and one the
# user removed are copied.
file(WRITE "${shipped}/EC5_EN/glulam.p04" "glulam 2\n")
file(WRITE "${shipped}/EC5_EN/sawn_timber.p04" "library 2\n")
file(WRITE "${shipped}/EC5_EN/new.dat" "new 1\n")
file(REMOVE "${program}/EC5_EN/lvl.p04")
copy_step()
expect_content("shipped-changed" "EC5_EN/glulam.p04" "glulam 2\n")
expect_told("shipped-changed" "EC5_EN/glulam.p04" NO)
expect_content("shipped-changed" "EC5_EN/sawn_timber.p04" "library 1\nmy section\n")
expect_told("shipped-changed" "EC5_EN/sawn_timber.p04" YES)
expect_content("shipped-changed" "EC5_EN/new.dat" "new 1\n")
expect_content("shipped-changed" "EC5_EN/lvl.p04" "lvl 1\n")

# The user's file made the same as the shipped one again is the build's once
# more: the next shipped change reaches it.
file(WRITE "${program}/EC5_EN/sawn_timber.p04" "library 2\n")
copy_step()
file(WRITE "${shipped}/EC5_EN/sawn_timber.p04" "library 3\n")
copy_step()
expect_content("taken back" "EC5_EN/sawn_timber.p04" "library 3\n")
expect_told("taken back" "EC5_EN/sawn_timber.p04" NO)

# A program folder filled before the build kept its record (no record): a
# file that differs from the shipped one is kept and told, an equal one is
# recorded as given.
file(REMOVE "${record}")
file(WRITE "${program}/EC5_EN/glulam.p04" "glulam of my own\n")
copy_step()
expect_content("no record" "EC5_EN/glulam.p04" "glulam of my own\n")
expect_told("no record" "EC5_EN/glulam.p04" YES)
file(WRITE "${shipped}/subfolder.dat" "list 2\n")
copy_step()
expect_content("no record" "subfolder.dat" "list 2\n")

# A link in a file's place is neither followed nor replaced, even when it
# leads to a file that holds the copy given.
file(WRITE "${WORK}/elsewhere.txt" "lvl 1\n")
file(REMOVE "${program}/EC5_EN/lvl.p04")
file(CREATE_LINK "${WORK}/elsewhere.txt" "${program}/EC5_EN/lvl.p04" SYMBOLIC)
file(WRITE "${shipped}/EC5_EN/lvl.p04" "lvl 2\n")
copy_step()
file(READ "${WORK}/elsewhere.txt" elsewhere)
if(NOT elsewhere STREQUAL "lvl 1\n" OR NOT IS_SYMLINK "${program}/EC5_EN/lvl.p04")
  set(failures "${failures}\nlink: the copy went through the link or replaced it")
endif()
expect_told("link" "EC5_EN/lvl.p04" YES)

file(REMOVE_RECURSE "${WORK}")
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
