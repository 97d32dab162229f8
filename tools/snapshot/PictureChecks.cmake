# Checks of the snapshot tool's pictures, run by CTest (cmake -P): each picture is taken on a
# display of its own, so the display's pointer starts where Xvfb puts it, at the screen's centre.
#   -DSNAPSHOT=<the tool>  -DOUT=<folder for the pictures>

file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")

# snapshot(<name> <screen> <options...>): renders ${OUT}/<name>.png on a display of that size.
function(snapshot name screen)
    execute_process(
        COMMAND xvfb-run -a -s "-screen 0 ${screen}x24" "${SNAPSHOT}" ${ARGN} --out "${OUT}/${name}.png"
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "snapshot ${ARGN} failed (${result}):\n${output}")
    endif()
endfunction()

# expect_pictures(SAME|DIFFERENT a b why): compares two pictures byte for byte.
function(expect_pictures relation a b why)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUT}/${a}.png" "${OUT}/${b}.png" RESULT_VARIABLE differ)
    if(relation STREQUAL "SAME" AND NOT differ EQUAL 0)
        message(SEND_ERROR "${a}.png and ${b}.png differ: ${why}")
    elseif(relation STREQUAL "DIFFERENT" AND differ EQUAL 0)
        message(SEND_ERROR "${a}.png and ${b}.png are the same: ${why}")
    endif()
endfunction()

# A hovered row lights its chord on the scale graph and the keyboard.
snapshot(plain 2000x1600)
snapshot(hover-row-1 2000x1600 --hover-row 1)
snapshot(hover-row-2 2000x1600 --hover-row 2)
expect_pictures(DIFFERENT plain hover-row-1 "--hover-row 1 changed nothing")
expect_pictures(DIFFERENT hover-row-1 hover-row-2 "two hovered rows look the same")

# The pointer of a 2000 x 1600 display starts inside a window of 1200 x 960 (on the range
# slider), that of a 3000 x 2400 display outside it: the pictures must not tell the two apart.
# Whether a hover from the pointer reaches a picture depends on when the display's events
# arrive, so the pictures on the smaller display are taken a few times.
snapshot(divisions-outside 3000x2400 --divisions 64 --scale 1.5)
snapshot(edit-outside 3000x2400 --hover edit --scale 1.5)
expect_pictures(DIFFERENT divisions-outside edit-outside "--hover edit showed nothing")
foreach(attempt RANGE 1 3)
    snapshot(divisions-inside-${attempt} 2000x1600 --divisions 64 --scale 1.5)
    expect_pictures(SAME divisions-inside-${attempt} divisions-outside "the display's pointer hovered something in the window")
    snapshot(edit-inside-${attempt} 2000x1600 --hover edit --scale 1.5)
    expect_pictures(SAME edit-inside-${attempt} edit-outside "the display's pointer took the hover from the edit button")
endforeach()
