# Tests of the tree, list and header controls and of image lists (included
# from this folder's CMakeLists.txt).
add_library(framework_controls_test_support STATIC ControlsTestSupport.cpp)
target_include_directories(framework_controls_test_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(framework_controls_test_support PUBLIC framework win32 Qt6::Widgets
    cfgp_test_support GTest::gtest)
foreach(pair TreeCtrl:treectrl TreeCtrlStates:treectrl_states ListCtrl:listctrl
             ListCtrlLayout:listctrl_layout ImageList:imagelist)
    string(REPLACE ":" ";" pair ${pair})
    list(GET pair 0 subject)
    list(GET pair 1 test)
    cfgp_add_gtest(test_${test}
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/${subject}Test.cpp
        LIBS framework_controls_test_support
        LABELS framework controls)
endforeach()

# A column sized to its contents, against Qt's own measure of every item.
cfgp_add_gtest(test_list_column_autosize
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ListColumnAutoSizeTest.cpp
    LIBS framework_controls_test_support
    LABELS framework controls)
