# Tests of the tree, list and header controls and of image lists (included
# from this folder's CMakeLists.txt).
set(CONTROLS_TEST_SUPPORT ${CMAKE_CURRENT_LIST_DIR}/ControlsTestSupport.cpp)
foreach(test treectrl treectrl_states listctrl listctrl_layout imagelist)
    if(NOT EXISTS ${CMAKE_CURRENT_LIST_DIR}/test_${test}.cpp)
        continue()
    endif()
    cfgp_add_gtest(test_${test}
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_${test}.cpp ${CONTROLS_TEST_SUPPORT}
        LIBS framework win32 Qt6::Widgets
        LABELS framework controls)
endforeach()

# A column sized to its contents, against Qt's own measure of every item.
cfgp_add_gtest(test_list_column_autosize
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ListColumnAutoSizeTest.cpp ${CONTROLS_TEST_SUPPORT}
    LIBS framework win32 Qt6::Widgets
    LABELS framework controls)
