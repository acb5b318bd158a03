# cfgp_precompile_qt(TARGET): the Qt headers nearly every file of a library
# over Qt includes, compiled once per target instead of once per file (it
# halves the framework's build). Off with -DCFGP_PCH=OFF, to see that each file
# still includes what it uses. scripts/tidy.sh drops the precompiled header from
# what it hands to clang-tidy, which cannot read GCC's.
option(CFGP_PCH "Precompile the Qt headers of the libraries over Qt" ON)

function(cfgp_precompile_qt target)
    if(NOT CFGP_PCH)
        return()
    endif()
    target_precompile_headers(${target} PRIVATE
        <QtCore/QObject> <QtCore/QPointer> <QtCore/QString> <QtCore/QTimer>
        <QtGui/QKeyEvent> <QtGui/QMouseEvent> <QtGui/QPainter> <QtGui/QPalette>
        <QtWidgets/QApplication> <QtWidgets/QHeaderView> <QtWidgets/QLineEdit>
        <QtWidgets/QTreeWidget> <QtWidgets/QWidget>
        <functional> <memory> <string> <vector>)
endfunction()
