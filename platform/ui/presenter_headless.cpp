// The headless presenter: the default, and the one tests run under.
#include "platform/ui/presenter.h"

#include "platform/ui/window_table.h"

namespace vex::ui {

HeadlessPresenter& TheHeadlessPresenter() {
  static HeadlessPresenter presenter;
  return presenter;
}

namespace {

Presenter*& Current() {
  static Presenter* current = nullptr;
  return current;
}

}  // namespace

Presenter& ThePresenter() {
  Presenter* current = Current();
  return current != nullptr ? *current : TheHeadlessPresenter();
}

void SetPresenter(Presenter* presenter) {
  Current() = presenter;
}

DWORD Now() {
  return ThePresenter().Now();
}

}  // namespace vex::ui
