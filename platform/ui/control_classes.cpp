// Registers the system classes of the control set beside "BUTTON", "STATIC" and "#32770".
#include "platform/ui/window_table.h"

namespace vex::ui {

void RegisterComboBoxClasses();
void RegisterEditClass();
void RegisterListBoxClass();
void RegisterProgressClass();
void RegisterRichEditClasses();
void RegisterScrollBarClass();
void RegisterTabControlClass();
void RegisterToolTipClass();

void RegisterControlClasses() {
  RegisterEditClass();
  RegisterComboBoxClasses();
  RegisterListBoxClass();
  RegisterProgressClass();
  RegisterRichEditClasses();
  RegisterScrollBarClass();
  RegisterTabControlClass();
  RegisterToolTipClass();
}

}  // namespace vex::ui
