// The exports of the section generator. Each builds the generator first if there is none, and
// catches everything at its edge: the host gets the failure value, never an exception.
#include <optional>
#include <utility>
#include <vector>

#include "outside/zornal/zornal.h"
#include "platform/ui/app.h"
#include "section_generator/DlgEdit.h"
#include "section_generator/Tovrin.h"
#include "section_generator/TovrinModule.h"
#include "section_generator/Vistral2D.h"

namespace {

using CTV = Tovrinerator::CTV;

template <typename Result, typename Body>
Result Guarded(Result failure, Body body) {
  try {
    return body(TovrinGenerator());
  } catch (...) {
    return failure;
  }
}

// Calls fn for every type whose program mask shares a bit with mask, in the type map's order.
template <typename Fn>
void ForEachOffered(Tovrinerator& generator, int mask, Fn fn) {
  int id = 0;
  CTV* record = nullptr;
  for (POSITION position = generator.types.GetStartPosition(); position != nullptr;) {
    generator.types.GetNextAssoc(position, id, record);
    if ((record->progMask & mask) != 0) fn(id);
  }
}

// The parameter values of every type record. The dialog leaves in each record it showed the
// values it showed there, which after Cancel belong to no section.
class RecordValues {
 public:
  explicit RecordValues(Tovrinerator& generator) {
    int id = 0;
    CTV* record = nullptr;
    for (POSITION position = generator.types.GetStartPosition(); position != nullptr;) {
      generator.types.GetNextAssoc(position, id, record);
      Saved& saved = m_saved.emplace_back();
      saved.record = record;
      for (INT_PTR i = 0; i < record->variables.GetSize(); ++i)
        saved.values.push_back({record->variables[i].value, record->variables[i].enumIndex});
    }
  }

  void Restore() const {
    for (const Saved& saved : m_saved) {
      CArray<Tovrinerator::CVariable>& variables = saved.record->variables;
      for (INT_PTR i = 0; i < variables.GetSize() && i < std::ssize(saved.values); ++i) {
        variables[i].value = saved.values[static_cast<size_t>(i)].first;
        variables[i].enumIndex = saved.values[static_cast<size_t>(i)].second;
      }
    }
  }

 private:
  struct Saved {
    CTV* record = nullptr;
    std::vector<std::pair<CDouble, int>> values;
  };
  std::vector<Saved> m_saved;
};

// Runs the edit dialog on the profile. Cancel puts back what was there: a section of a registered
// type is rebuilt from its lines as they were; any other wall-line profile is never touched, as
// the dialog edits a profile of its own that OK copies over. The records go back with it, the
// profile's own one holding what reading the profile back gives, so a host never reads the
// values of the cancelled dialog.
void EditSection(Tovrinerator& generator, int profile, int nTypes, const int* typeIds) {
  CDlgEdit dialog;
  dialog.m_profile = profile;
  if (typeIds != nullptr) {
    for (int i = 0; i < nTypes && i < CDlgEdit::kMaxTypes; ++i) dialog.m_typeIds.Add(typeIds[i]);
  }
  CTV* record = generator.FindType(generator.GetSectionType(profile));
  if (record == nullptr && CDlgEdit::FallbackType(generator, dialog.m_typeIds) == nullptr) return;

  std::optional<CTV> before;
  int scratch = 0;
  if (record != nullptr) {
    before.emplace(*record);
    before->ReadFromProfile(profile);
  } else if (ZRN_PRO_GetType(profile) == ZRN_KIND_WLINES) {
    scratch = ZRN_PRO_Create();
    if (scratch == 0 || ZRN_PRO_Init(scratch, ZRN_KIND_WLINES) == 0) return;
    dialog.m_profile = scratch;
  }

  const RecordValues values(generator);
  if (dialog.DoModal() == IDOK) {
    // The record holds the dialog's last state, so this builds what the dialog showed.
    if (scratch != 0 && dialog.m_pCurrentType != nullptr)
      dialog.m_pCurrentType->BuildProfile(profile);
    return;
  }
  values.Restore();
  if (before) {
    before->BuildProfile(profile);
    record->ReadFromProfile(profile);
    record->ComputeFromSection();
    record->ComputeGeometry();
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Tovrin_Init, Tovrin_Exit

int Tovrin_Init(void) {
  return Guarded(0, [](Tovrinerator& generator) { return generator.types.GetCount(); });
}

void Tovrin_Exit(void) {
  try {
    TovrinDeleteGenerator();
  } catch (...) {
  }
}

// ---------------------------------------------------------------------------------------------
// Tovrin_GetNumOfSectionTypeIDs, Tovrin_GetSectionTypeIDs

int Tovrin_GetNumOfSectionTypeIDs(int mask) {
  return Guarded(0, [mask](Tovrinerator& generator) {
    int count = 0;
    ForEachOffered(generator, mask, [&count](int) { ++count; });
    return count;
  });
}

void Tovrin_GetSectionTypeIDs(int mask, int* ids) {
  Guarded(0, [mask, ids](Tovrinerator& generator) {
    if (ids == nullptr) return 0;
    int count = 0;
    ForEachOffered(generator, mask, [&count, ids](int id) { ids[count++] = id; });
    return count;
  });
}

// ---------------------------------------------------------------------------------------------
// Tovrin_GetType, Tovrin_GetValues

int Tovrin_GetType(int profile) {
  return Guarded(-1,
                 [profile](Tovrinerator& generator) { return generator.GetSectionType(profile); });
}

int Tovrin_GetValues(int profile, int* type, int* count, const char** names, double* values) {
  return Guarded(0, [=](Tovrinerator& generator) {
    const int id = generator.GetSectionType(profile);
    if (type != nullptr) *type = id;
    CTV* record = generator.FindType(id);
    if (record == nullptr) return 0;
    if (names == nullptr) {
      if (count == nullptr) return 1;
      *count = 0;
      for (int i = 0; i < record->variables.GetSize(); ++i) {
        if (record->variables[i].bIsChapter == 0) ++*count;
      }
      return 1;
    }
    // The record's current values: those of the last operation on any profile of the type.
    // The names point into the record, which lives until Tovrin_Exit.
    const int capacity = count != nullptr ? *count : 0;
    int written = 0;
    for (int i = 0; i < record->variables.GetSize() && written < capacity; ++i) {
      Tovrinerator::CVariable& variable = record->variables[i];
      if (variable.bIsChapter != 0) continue;
      names[written] = variable.name;
      if (values != nullptr) values[written] = variable.value.GetValue();
      ++written;
    }
    return 1;
  });
}

// ---------------------------------------------------------------------------------------------
// Tovrin_CreateSection, Tovrin_ChangeSection

int Tovrin_CreateSection(int typeId, int n, const char** names, const double* values) {
  return Guarded(-1, [=](Tovrinerator& generator) {
    CTV* record = generator.FindType(typeId);
    if (record == nullptr) return -1;
    record->SetDefaults();
    record->SetHostValues(n, names, values);
    const int profile = ZRN_PRO_Create();
    if (profile == 0 || ZRN_PRO_Init(profile, ZRN_KIND_WLINES) == 0) return -1;
    record->ComputeGeometry();
    record->BuildProfile(profile);
    return profile;
  });
}

int Tovrin_ChangeSection(int profile, int typeId, int n, const char** names, const double* values) {
  return Guarded(0, [=](Tovrinerator& generator) {
    // Only profiles built from wall lines are sections; anything else, an unknown handle too,
    // stays as it is and leaves the type record's values alone.
    if (ZRN_PRO_GetType(profile) != ZRN_KIND_WLINES) return 0;
    CTV* record = generator.FindType(typeId);
    if (record == nullptr) return 0;
    if (generator.GetSectionType(profile) == typeId) {
      record->ReadFromProfile(profile);
      record->ComputeFromSection();
    } else {
      record->SetDefaults();
    }
    record->SetHostValues(n, names, values);
    record->ComputeGeometry();
    record->BuildProfile(profile);
    return 1;
  });
}

// ---------------------------------------------------------------------------------------------
// Tovrin_CreateAndEditSection, Tovrin_EditSection

int Tovrin_CreateAndEditSection(int* profile, int typeId, int nTypes, const int* typeIds) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return Guarded(0, [=](Tovrinerator& generator) {
    if (profile == nullptr) return 0;
    *profile = Tovrin_CreateSection(typeId, 0, nullptr, nullptr);
    // An unregistered type has no section to edit.
    if (*profile != -1) EditSection(generator, *profile, nTypes, typeIds);
    return 0;
  });
}

int Tovrin_EditSection(int profile, int nTypes, const int* typeIds) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return Guarded(0, [=](Tovrinerator& generator) {
    EditSection(generator, profile, nTypes, typeIds);
    return 0;
  });
}

// ---------------------------------------------------------------------------------------------
// Tovrin_DrawSection, Tovrin_PrintSection

// The host's window is called through a view, whatever wrapper class the host made for it.
int Tovrin_DrawSection(int profile, CWnd* control, double scale) {
  return Guarded(0, [=](Tovrinerator& generator) {
    if (control == nullptr) return 0;
    CVistral2D view(control);
    return generator.DrawSection(profile, &view, scale);
  });
}

int Tovrin_PrintSection(int, int) {
  return Guarded(0, [](Tovrinerator&) { return 0; });
}
