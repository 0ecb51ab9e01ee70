// The headless presenter: the default, and the one tests run under.
#include "platform/ui/presenter.h"

#include "platform/ui/window_table.h"

namespace vex::ui {

HeadlessPresenter& TheHeadlessPresenter() {
  static HeadlessPresenter presenter;
  return presenter;
}

Presenter& ThePresenter() {
  return TheHeadlessPresenter();
}

DWORD Now() {
  return ThePresenter().Now();
}

}  // namespace vex::ui
