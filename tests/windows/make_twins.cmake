# Makes DIR/lower and DIR/upper, each holding README.TXT and readme.txt with
# different contents, and DIR/passes with Foo.txt and FOO.TXT, each holding
# its own name. Run on the host: Windows itself cannot make such a pair.
cmake_minimum_required(VERSION 3.25)
if(NOT DIR)
    message(FATAL_ERROR "usage: cmake -DDIR=folder -P make_twins.cmake")
endif()
file(REMOVE_RECURSE "${DIR}")
foreach(mode lower upper)
    file(WRITE "${DIR}/${mode}/README.TXT" "upper twin\n")
    file(WRITE "${DIR}/${mode}/readme.txt" "lower twin\n")
endforeach()
file(WRITE "${DIR}/passes/Foo.txt" "Foo.txt")
file(WRITE "${DIR}/passes/FOO.TXT" "FOO.TXT")
