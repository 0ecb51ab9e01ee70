// CDlgEdit::Refresh(1) at the dialog's size: the grid's values into the type, the plates
// evaluated, the profile rebuilt, the section drawn into the 2D graphics control and painted.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/base/codepage.h"
#include "platform/shell/module_library.h"
#include "platform/ui/afxwin.h"
#include "section_generator/DlgEdit.h"
#include "section_generator/Tovrin.h"
#include "section_generator/TovrinModule.h"

namespace {

// The control registers itself in a registry of the benchmark's own, removed at exit, so the
// user's settings stay untouched.
class GraphicsControlRegistration {
 public:
  GraphicsControlRegistration() {
    char folder[] = "/tmp/vex_bench_registryXXXXXX";
    if (mkdtemp(folder) == nullptr) return;
    m_folder = folder;
    setenv("VEX_REGISTRY_DIR", folder, 1);
    HMODULE module = LoadLibrary(PathFromLinux(VISTRAL2D_MODULE));
    if (module == nullptr) return;
    auto registerServer =
        reinterpret_cast<HRESULT (*)()>(GetProcAddress(module, "DllRegisterServer"));
    m_registered = registerServer != nullptr && registerServer() == S_OK;
    FreeLibrary(module);
  }
  ~GraphicsControlRegistration() {
    std::error_code ignored;
    if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ignored);
  }
  bool Registered() const { return m_registered; }

 private:
  std::string m_folder;
  bool m_registered = false;
};

void RefreshSection(benchmark::State& state, int type) {
  static GraphicsControlRegistration registration;
  if (!registration.Registered()) {
    state.SkipWithError("the 2D graphics control did not register");
    return;
  }
  TovrinSetRootFolderForTest(PathFromLinux(VEX_ROOT_DIR));
  CDlgEdit dialog;
  dialog.m_profile = Tovrin_CreateSection(type, 0, nullptr, nullptr);
  dialog.m_typeIds.Add(type);
  if (dialog.m_profile < 0 || !dialog.Create(CDlgEdit::IDD, nullptr)) {
    state.SkipWithError("no dialog for the section type");
    return;
  }
  dialog.ShowWindow(SW_SHOW);
  for (auto _ : state) benchmark::DoNotOptimize(dialog.Refresh(1));
  dialog.DestroyWindow();
  Tovrin_Exit();
}

void BM_SectionRefreshIBeam(benchmark::State& state) {
  RefreshSection(state, 11);
}
BENCHMARK(BM_SectionRefreshIBeam)->Unit(benchmark::kMillisecond);

// The ring of 24 plates.
void BM_SectionRefreshTube(benchmark::State& state) {
  RefreshSection(state, 17);
}
BENCHMARK(BM_SectionRefreshTube)->Unit(benchmark::kMillisecond);

}  // namespace
