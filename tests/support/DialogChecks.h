// Checks of a dialog as a person meets it, for the tests that walk every
// template of every language and those of the configuration dialog: every
// text shown whole, no control over a neighbour, one Alt+letter for one
// thing, and a name for every control the keyboard reaches. Each problem is
// one line that names the control and its text; the caller adds the
// language and the template.
#pragma once

#include <win32/WinTypes.h>

#include <string>
#include <vector>

// The controls of hDlg (a dialog or a page; child dialogs are not looked
// into): inside the client area, their texts not cut (a word-wrapped label
// has the height its lines need and no word wider than itself, a check box or
// radio button its whole label, a button or group box its title), and no two
// overlapping unless one is a group box or frame around the other.
std::vector<std::string> LayoutProblems(HWND hDlg);

// A control that an Alt+letter reaches: a button, check box, radio button or
// group box with "&" in its text, or a label whose "&" moves the focus to the
// control after it.
struct SMnemonic {
    std::string letter; // the letter, upper case
    int nControl = 0;
    std::string text; // the control's text, "&" included
};
std::vector<SMnemonic> Mnemonics(HWND hDlg);
// One line for every letter that more than one of these reaches.
std::vector<std::string> MnemonicClashes(const std::vector<SMnemonic>& mnemonics);
// Labels of hDlg whose "&" reaches nothing, since no control that takes the
// focus follows them.
std::vector<std::string> DeadMnemonics(HWND hDlg);

// The controls of hDlg that can take the keyboard focus and have no
// accessible name for a screen reader.
std::vector<std::string> UnnamedControls(HWND hDlg);

// The texts by which a person knows the controls of hDlg that are shown: of
// its buttons, check boxes and radio buttons, and of the labels whose
// Alt+letter leads to a field, "&" included.
std::vector<std::string> ControlNames(HWND hDlg);

// "control 1043 ("&Text")": how the lines above name a control.
std::string DescribeControl(HWND hCtl);
