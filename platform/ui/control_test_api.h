// For tests: finding controls, reading their state, and acting on them as a person would,
// through mouse and keyboard input (test_api.h), never by setting their members.
#pragma once

#include <vector>

#include "platform/ui/test_api.h"

namespace vex::ui::test {

// A descendant of root by control id, or by its text ignoring the '&' of mnemonics; NULL when
// there is none.
VEX_EXPORT HWND FindControl(HWND root, int id);
VEX_EXPORT HWND FindControlByText(HWND root, LPCTSTR text);

VEX_EXPORT CString ControlText(HWND control);
// BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE.
VEX_EXPORT int CheckState(HWND control);
// The current item of a combo box or single-selection list box, -1 for none.
VEX_EXPORT int SelectedIndex(HWND control);
// The selected items of a multiple-selection list box.
VEX_EXPORT std::vector<int> SelectedIndices(HWND control);
// The item texts of a combo box or list box.
VEX_EXPORT std::vector<CString> Items(HWND control);
VEX_EXPORT bool IsEnabled(HWND control);
VEX_EXPORT bool IsVisible(HWND control);
// What a rich edit control was last given through EM_STREAMIN, as it came.
VEX_EXPORT CString StreamedText(HWND richEdit);
// The text of the tooltip on show, empty when none shows.
VEX_EXPORT CString ShownToolTipText();

// Clicks the middle of the control.
VEX_EXPORT void Click(HWND control);
// Clicks into an edit (or a combo's edit field), moves to the end and types text.
VEX_EXPORT void TypeInto(HWND control, LPCTSTR text);
// Drops the combo's list with a click and clicks the item; false when it cannot be reached.
VEX_EXPORT bool ChooseComboItem(HWND combo, int index);
VEX_EXPORT bool ChooseComboItem(HWND combo, LPCTSTR text);
// Clicks a list box item in view, with the given keys held (VK_CONTROL, VK_SHIFT); false
// when it is not in view.
VEX_EXPORT bool ClickListItem(HWND list, int index, std::initializer_list<UINT> held = {});
// Clicks the check box until it shows checked (at most three clicks); false when it does not.
VEX_EXPORT bool Tick(HWND checkBox, int checked = BST_CHECKED);

}  // namespace vex::ui::test
