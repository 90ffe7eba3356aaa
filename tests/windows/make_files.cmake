# Makes a fresh DIR holding one file per name in NAMES (a ;-list), each file
# holding its own name.
cmake_minimum_required(VERSION 3.25)
if(NOT DIR)
    message(FATAL_ERROR "usage: cmake -DDIR=folder -DNAMES=a;b -P make_files.cmake")
endif()
file(REMOVE_RECURSE "${DIR}")
file(MAKE_DIRECTORY "${DIR}")
foreach(name IN LISTS NAMES)
    file(WRITE "${DIR}/${name}" "${name}")
endforeach()
