// CFenuHandler: start, opening and closing, the priority lists, the lookups and the levels.
#include "material_editor/FenuHandler.h"

#include <cstdlib>
#include <vector>

#include "common/Folders.h"
#include "common/LogLine.h"
#include "material_editor/FenuPath.h"
#include "outside/vxfenu/vxfenu.h"

namespace {

// A priority from a file, the priority edit or the copy dialog that is negative, or so large
// that its list could not be allocated, is treated as missing rather than ending the editor.
constexpr int kMaxPriority = 99999;

// Used for every priority read from an attribute. Text that is not a number gives 0 through atoi,
// which passes this check.
bool UsablePriority(int priority) {
  return priority >= 0 && priority <= kMaxPriority;
}

struct NamedPriority {
  CString name;
  int priority;
};

// Each name goes into the slot of its priority; a name whose slot is taken goes after the slots,
// so two entries with one priority both stay listed.
int PlaceByPriority(const std::vector<NamedPriority>& entries, int slots, CStringArray& names) {
  names.RemoveAll();
  names.SetSize(slots);
  for (const NamedPriority& entry : entries) {
    if (names[entry.priority].IsEmpty()) {
      names[entry.priority] = entry.name;
    } else {
      names.Add(entry.name);
    }
  }
  return names.GetSize();
}

// The slot lists: the first occurrence of a name decides its priority (missing counts as 0).
class SlotList {
 public:
  // Duplicates of a name keep the first priority. They still raise m_maximum, so the slot count
  // covers every priority seen.
  void Visit(int element) {
    int priority = std::atoi(RUDAV_GetString(element, "Prioritaet"));
    if (!UsablePriority(priority)) priority = 0;
    const CString name = RUDAV_GetString(element, "Name");
    bool known = false;
    for (const NamedPriority& entry : m_entries) known = known || entry.name == name;
    if (!known) m_entries.push_back({name, priority});
    if (priority > m_maximum) m_maximum = priority;
  }
  int Fill(CStringArray& names) const {
    if (m_entries.empty()) {
      names.RemoveAll();
      return 0;
    }
    // With m_maximum = 3 the list gets four slots, 0 to 3, plus one extra entry for each clash.
    return PlaceByPriority(m_entries, m_maximum + 1, names);
  }

 private:
  std::vector<NamedPriority> m_entries;
  int m_maximum = 0;
};

void VisitChildrenWithTag(int parent, LPCTSTR tag, SlotList& list) {
  for (int child = RUDAV_FindFirstChild(parent, tag); child != 0;
       child = RUDAV_FindNextChild(child, tag))
    list.Visit(child);
}

}  // namespace

// Lookups only work on the user database while the standard one is open. That is why the standard
// database opens first.
CFenuHandler::CFenuHandler(LPCTSTR rootFolder) {
  const CString root = rootFolder != nullptr ? CString(rootFolder) : GetExeParentFolder();
  const CString logFile = root + "\\startup.log";
  AppendLogLine(logFile, "CFenuHandler():110");
  OpenStandardDatabase(TRUE);
  AppendLogLine(logFile, "CFenuHandler():115");
  OpenUserDatabase(TRUE);
  AppendLogLine(logFile, "CFenuHandler():117");
}

// With the edition flag set, the user root is closed even when it is 0.
CFenuHandler::~CFenuHandler() {
  if (m_roots[0] != 0) VXFENU_Close(m_roots[0]);
  if (m_roots[1] != 0 || m_editionFlag) VXFENU_Close(m_roots[1]);
  m_roots[0] = m_roots[1] = 0;
  m_cacheKey.Empty();
}

// Each call opens only a closed database and closes only an open one. The cache is cleared because
// the cached object refers to elements of the databases.
void CFenuHandler::OpenStandardDatabase(BOOL open) {
  if (open && m_roots[0] == 0) {
    m_roots[0] = VXFENU_OpenStandard();
    m_cacheKey.Empty();
  } else if (!open && m_roots[0] != 0) {
    VXFENU_Close(m_roots[0]);
    m_roots[0] = 0;
    m_cacheKey.Empty();
  }
}

// Without the edition flag, the user file opens only when it is closed. With the flag, it is
// closed and reopened each time. The cache is cleared in every case.
void CFenuHandler::OpenUserDatabase(BOOL open) {
  if (m_editionFlag) {
    VXFENU_Close(m_roots[1]);
    m_roots[1] = open ? VXFENU_OpenUser(1) : 0;
  } else if (open && m_roots[1] == 0) {
    m_roots[1] = VXFENU_OpenUser(0);
  } else if (!open && m_roots[1] != 0) {
    VXFENU_Close(m_roots[1]);
    m_roots[1] = 0;
  }
  m_cacheKey.Empty();
}

void CFenuHandler::SetEditionFlag(int flag) {
  // Any non-zero value becomes 1. It takes effect at the next OpenUserDatabase call.
  m_editionFlag = flag != 0 ? 1 : 0;
}

int CFenuHandler::ListCategories(CStringArray& names) {
  SlotList list;
  // The walk stops at the first 0 root, so m_roots[2] ends it. A category present in both
  // databases is listed once, with the standard database's priority.
  for (int db = 0; m_roots[db] != 0; ++db) VisitChildrenWithTag(m_roots[db], "Kategorie", list);
  return list.Fill(names);
}

int CFenuHandler::ListSubcategories(LPCTSTR kat, CStringArray& names) {
  SlotList list;
  for (int db = 0; m_roots[db] != 0; ++db) {
    // Visits subcategories under each element that ForEachChildNamed hands over for kat, in both
    // databases.
    ForEachChildNamed(m_roots[db], kat, [&](int category) {
      VisitChildrenWithTag(category, "Unterkategorie", list);
    });
  }
  return list.Fill(names);
}

int CFenuHandler::ListNorms(LPCTSTR kat, LPCTSTR ukat, CStringArray& names) {
  SlotList list;
  for (int db = 0; m_roots[db] != 0; ++db) {
    ForEachChildNamed(m_roots[db], kat, [&](int category) {
      ForEachChildNamed(category, ukat,
                        [&](int subcategory) { VisitChildrenWithTag(subcategory, "Norm", list); });
    });
  }
  return list.Fill(names);
}

int CFenuHandler::ListObjectsByPriority(LPCTSTR kat, LPCTSTR ukat, LPCTSTR norm,
                                        CStringArray& names) {
  // The normalized norm selects the elements. Unlike SlotList, a later object of the same name
  // overwrites the priority.
  const CString normName = NormalizedNorm(norm);
  // Objects without a usable priority are numbered on from the highest seen so far; a later
  // object of the same name moves it.
  std::vector<NamedPriority> entries;
  int counter = 0;
  for (int db = 0; m_roots[db] != 0; ++db) {
    ForEachNormElement(m_roots[db], kat, ukat, normName, [&](int normElement) {
      for (int object = RUDAV_FindFirstChild(normElement, "Objekt"); object != 0;
           object = RUDAV_FindNextChild(object, "Objekt")) {
        const CString text = RUDAV_GetString(object, "Prioritaet");
        // An empty attribute gives the next free number. For example, A with priority 2 followed
        // by B without one gives B priority 3 and counter 4, so the list is ["", "", "A", "B"].
        int priority = text.IsEmpty() ? counter : std::atoi(text);
        if (!UsablePriority(priority)) priority = counter;
        const CString name = RUDAV_GetString(object, "Name");
        bool known = false;
        for (NamedPriority& entry : entries) {
          if (entry.name == name) {
            entry.priority = priority;
            known = true;
          }
        }
        if (!known) entries.push_back({name, priority});
        // counter stays above every priority used, so each one indexes a valid slot in
        // PlaceByPriority.
        if (priority + 1 > counter) counter = priority + 1;
      }
    });
  }
  return PlaceByPriority(entries, counter, names);
}

int CFenuHandler::FindObjectElement(int root, const CString& kat, const CString& ukat,
                                    const CString& norm, const CString& objekt) const {
  // Of several matching norms the last one decides, even when an earlier one held the object.
  int found = 0;
  ForEachNormElement(root, kat, ukat, norm, [&](int normElement) {
    // A norm without the object sets found back to 0.
    found = RUDAV_FindFirstChildWithAttr(normElement, "Name", objekt);
  });
  return found;
}

CFenuObj CFenuHandler::FindObject(LPCTSTR kat, LPCTSTR ukat, LPCTSTR norm, LPCTSTR objekt) {
  const CString normName = NormalizedNorm(norm);
  CString name(objekt);
  // The legacy name mapping runs before the key is built, so an old name and its new name share
  // one cache entry.
  MapLegacyObjectName(kat, ukat, normName, name);
  CString key;
  key.Format("%s\\%s\\%s\\%s", kat, ukat, norm, name.GetString());
  // A hit returns a copy of the cached object, without reading or recalculating anything.
  if (!m_cacheKey.IsEmpty() && key == m_cacheKey) return m_cache;

  int element = 0;
  int isUser = 0;
  // The user database is searched only when the standard one lacks the object, and isUser is set
  // only then. While the standard database is closed, element stays 0.
  if (m_roots[0] != 0) {
    element = FindObjectElement(m_roots[0], kat, ukat, normName, name);
    if (element == 0 && m_roots[1] != 0) {
      element = FindObjectElement(m_roots[1], kat, ukat, normName, name);
      isUser = element != 0 ? 1 : 0;
    }
  }
  // Loaded from no element, a missing object is the empty one, without a priority; a
  // default-made object would show priority 1.
  m_cache = CFenuObj(element, isUser);
  // Building the object runs Load and Recalc. Recalc writes into the property elements when a
  // formula result differs from the loaded text. The next identical key is then answered from this
  // copy.
  m_cacheKey = key;
  return m_cache;
}

CString CFenuHandler::GetDefaultObjectName(LPCTSTR kat, LPCTSTR ukat, LPCTSTR norm) {
  const CString normName = NormalizedNorm(norm);
  CString result;
  for (int db = 0; m_roots[db] != 0; ++db) {
    ForEachNormElement(m_roots[db], kat, ukat, normName, [&](int normElement) {
      for (int object = RUDAV_FindFirstChild(normElement, "Objekt"); object != 0;
           object = RUDAV_FindNextChild(object, "Objekt")) {
        // The first object fills an empty result, and each object flagged "default" replaces it.
        // For objects A, B (default) and C, the result is B.
        if (RUDAV_GetInt(object, "default") != 0 || result.IsEmpty())
          result = RUDAV_GetString(object, "Name");
      }
    });
  }
  return result;
}

int CFenuHandler::GetDefaultObjectIndex(LPCTSTR kat, LPCTSTR ukat, LPCTSTR norm) {
  const CString name = GetDefaultObjectName(kat, ukat, norm);
  CStringArray names;
  ListObjectsByPriority(kat, ukat, norm, names);
  int index = 0;
  for (int i = 0; i < names.GetSize(); ++i) {
    // The loop does not stop at the first match, so the last matching slot wins.
    if (names[i] == name) index = i;
  }
  return index;
}

int CFenuHandler::FindCategoryElement(LPCTSTR kat, int user) {
  // Any non-zero user selects the user root. Each deeper lookup searches under the element
  // returned by the one above it.
  return RUDAV_FindFirstChildWithAttr(m_roots[user != 0 ? 1 : 0], "Name", kat);
}

int CFenuHandler::FindSubcategoryElement(LPCTSTR kat, LPCTSTR ukat, int user) {
  return RUDAV_FindFirstChildWithAttr(FindCategoryElement(kat, user), "Name", ukat);
}

int CFenuHandler::FindNormElement(LPCTSTR kat, LPCTSTR ukat, LPCTSTR norm, int user) {
  return RUDAV_FindFirstChildWithAttr(FindSubcategoryElement(kat, ukat, user), "Name",
                                      NormalizedNorm(norm));
}

int CFenuHandler::EnsureNormPath(LPCTSTR kat, LPCTSTR ukat, LPCTSTR norm, int user) {
  const CString normName = NormalizedNorm(norm);
  const struct {
    LPCTSTR tag;
    LPCTSTR name;
  } levels[] = {{"Kategorie", kat}, {"Unterkategorie", ukat}, {"Norm", normName}};
  int element = m_roots[user != 0 ? 1 : 0];
  for (const auto& level : levels) {
    // element is 0 at the start only when the chosen database is closed.
    if (element == 0) return 0;
    int child = RUDAV_FindFirstChildWithAttr(element, "Name", level.name);
    // A missing level gets a new child with that level's tag and Name. The next level is then
    // searched under it.
    if (child == 0) {
      child = RUDAV_AddChildElement(element, level.tag);
      RUDAV_SetString(child, "Name", level.name);
    }
    element = child;
  }
  return element;
}

void CFenuHandler::MapLegacyObjectName(LPCTSTR kat, LPCTSTR ukat, LPCTSTR norm, CString& objekt) {
  // The mapping applies only to Stahl/Betonstahl under EC2 or EC2 NA (DE): SA and MA become B500A,
  // SB and MB become B500B.
  if (CString(kat) != "Stahl" || CString(ukat) != "Betonstahl") return;
  const CString normName = NormalizedNorm(norm);
  if (normName != "EC2" && normName != "EC2 NA (DE)") return;
  if (objekt == "BSt 500 SA" || objekt == "BSt 500 MA") {
    objekt = "B500A";
  } else if (objekt == "BSt 500 SB" || objekt == "BSt 500 MB") {
    objekt = "B500B";
  }
}

BOOL CFenuHandler::SaveDocument(int element) {
  // Any non-zero return from RUDAV_SaveDoc counts as written.
  return RUDAV_SaveDoc(RUDAV_GetDocument(element)) != 0 ? TRUE : FALSE;
}

CFenuHandler& TheFenuHandler() {
  // Built on the first call with no root folder, so the log goes beside the program's folder. It
  // is destroyed at process exit, which closes the databases.
  static CFenuHandler handler;
  return handler;
}
