// The material databases as the editor meets them: opening and listing the standard database,
// and loading every object with its formulas recalculated.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "material_editor/FenuHandler.h"
#include "outside/rudav/rudav.h"
#include "outside/vxfenu/vxfenu.h"
#include "platform/base/codepage.h"

namespace {

// The installed databases, and a scratch folder for the handler's start log.
CString InstalledFile(const char* name) {
  // VEX_ROOT_DIR joined with the file name, then converted by PathFromLinux.
  return PathFromLinux(std::string(VEX_ROOT_DIR) + "/" + name);
}

std::string ScratchFolder() {
  const char* tmp = getenv("TMPDIR");
  std::string pattern =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/vex-bench-XXXXXX";
  // mkdtemp overwrites the XXXXXX in place, so on success pattern holds the created folder. On
  // failure the empty string tells the caller to skip removal.
  return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

// Walks category, subcategory and norm, summing the counts ListObjectsByPriority returns; the
// names themselves are discarded.
int ListEverything(CFenuHandler& handler) {
  int objects = 0;
  CStringArray categories;
  handler.ListCategories(categories);
  for (int k = 0; k < categories.GetSize(); ++k) {
    CStringArray subcategories;
    handler.ListSubcategories(categories[k], subcategories);
    for (int u = 0; u < subcategories.GetSize(); ++u) {
      CStringArray norms;
      handler.ListNorms(categories[k], subcategories[u], norms);
      for (int n = 0; n < norms.GetSize(); ++n) {
        CStringArray names;
        objects += handler.ListObjectsByPriority(categories[k], subcategories[u], norms[n], names);
      }
    }
  }
  return objects;
}

void BM_OpenAndListAll(benchmark::State& state) {
  // Sets the installed standard and user files before any handler opens them.
  VXFENU_SetPathsForTest(InstalledFile("material.xml"), InstalledFile("userMaterial.xml"));
  const std::string scratch = ScratchFolder();
  int objects = 0;
  {
    CFenuHandler handler(PathFromLinux(scratch));
    // The user database is opened once outside the loop. Each iteration reopens only the standard
    // database, with FALSE then TRUE, and lists everything.
    handler.OpenUserDatabase(FALSE);
    for (auto _ : state) {
      handler.OpenStandardDatabase(FALSE);
      handler.OpenStandardDatabase(TRUE);
      objects = ListEverything(handler);
    }
  }
  // The last iteration's object count, reported after the handler's scope has closed.
  state.counters["objects"] = objects;
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing.
  if (!scratch.empty()) std::filesystem::remove_all(scratch, ignored);
}
BENCHMARK(BM_OpenAndListAll)->Unit(benchmark::kMillisecond);

void BM_RecalcAll(benchmark::State& state) {
  // The tree is walked once, untimed, collecting the handle of every Objekt under Kategorie,
  // Unterkategorie and Norm; 0 ends each sibling chain.
  const int doc = RUDAV_OpenDoc(InstalledFile("material.xml"));
  std::vector<int> objects;
  for (int k = RUDAV_FindFirstChild(RUDAV_GetRootElement(doc), "Kategorie"); k != 0;
       k = RUDAV_FindNextChild(k, "Kategorie"))
    for (int u = RUDAV_FindFirstChild(k, "Unterkategorie"); u != 0;
         u = RUDAV_FindNextChild(u, "Unterkategorie"))
      for (int n = RUDAV_FindFirstChild(u, "Norm"); n != 0; n = RUDAV_FindNextChild(n, "Norm"))
        for (int o = RUDAV_FindFirstChild(n, "Objekt"); o != 0;
             o = RUDAV_FindNextChild(o, "Objekt"))
          objects.push_back(o);
  for (auto _ : state) {
    for (int element : objects) {
      const CFenuObj object(element, 0);
      // Keeps the constructed object's result in use, so the construction being timed is not
      // dropped.
      benchmark::DoNotOptimize(object.m_values.size());
    }
  }
  // Time per object, shown with its prefix (u for microseconds).
  state.counters["per_object"] = benchmark::Counter(
      static_cast<double>(objects.size()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  // Closed only after the loop, so the collected element handles stay valid for every iteration.
  RUDAV_CloseDoc(doc);
}
BENCHMARK(BM_RecalcAll)->Unit(benchmark::kMillisecond);

}  // namespace
