# Tests of the tree, list and header controls and of image lists (included
# from this folder's CMakeLists.txt).
set(CONTROLS_TEST_SUPPORT ${CMAKE_CURRENT_LIST_DIR}/ControlsTestSupport.cpp)
foreach(subject TreeCtrl ListCtrl ImageList)
    string(TOLOWER ${subject} test)
    cfgp_add_gtest(test_${test}
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/${subject}Test.cpp ${CONTROLS_TEST_SUPPORT}
        LIBS framework win32 Qt6::Widgets cfgp_test_support
        LABELS framework controls)
endforeach()
