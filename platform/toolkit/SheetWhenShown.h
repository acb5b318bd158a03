// A control's own style sheet, set when the control is first shown. Setting a
// sheet restyles the widget and every child it has, and makes a view lay out
// its header again; a control on a page nobody has opened yet needs none of
// that, and a page is shown before it is painted. A control that is shown
// already takes the sheet at once.
#pragma once

class QString;
class QWidget;

void ToolkitSetSheetWhenShown(QWidget* pWidget, const QString& sheet);
