// Tovrinerator: the folder scan that registers the section types, and the records' copying and
// resetting.
#include "section_generator/Tovrinerator.h"

#include <memory>

#include "common/ExprFunctions.h"
#include "outside/rudav/rudav.h"
#include "section_generator/FileSystem.h"

// One name per plate value, in the order of the values.
const char* const Tovrinerator::CPlate::kValueNames[kValueCount] = {
    "x1", "y1", "x2", "y2", "d1", "d2", "r11", "r12", "r21", "r22", "bExist"};

Tovrinerator::Tovrinerator(LPCTSTR rootFolder) : rootFolder(rootFolder) {
  // The hash table is sized before the first SetAt, with 17 buckets.
  types.InitHashTable(17);
  CString pattern(rootFolder);
  // For example, a root of C:\app gives C:\app\cf\tvr\*.tvr.
  pattern += "\\cf\\tvr\\*.tvr";
  // The listing comes sorted by name without regard to case, so which of two files with one
  // identifier wins does not depend on the file system.
  CFileSystem fileSystem;
  std::unique_ptr<CStringList> files(fileSystem.ListFiles(pattern, 0));
  for (POSITION position = files->GetHeadPosition(); position != nullptr;) {
    const CString& path = files->GetNext(position);
    const int doc = RUDAV_OpenDoc(path);
    // A file that fails to open is skipped and registers nothing.
    if (doc == 0) continue;
    auto record = std::make_unique<CTV>();
    record->ReadDefinition(RUDAV_GetRootElement(doc));
    // The document is closed as soon as the record has read its definition.
    RUDAV_CloseDoc(doc);
    const int id = record->protoTypeID;
    CTV* registered = nullptr;
    // With a duplicate identifier the first file in the listing wins; the later record is freed by
    // its unique_ptr when the loop continues.
    if (types.Lookup(id, registered)) {
      AfxMessageBox("Doppelte SectionID im Ordner 'cf\\tvr'");
      continue;
    }
    // The map takes ownership here, and the destructor deletes each record.
    types.SetAt(id, record.release());
  }
}

Tovrinerator::~Tovrinerator() {
  int id = 0;
  CTV* record = nullptr;
  for (POSITION position = types.GetStartPosition(); position != nullptr;) {
    types.GetNextAssoc(position, id, record);
    delete record;
  }
  types.RemoveAll();
}

// Returns null for an identifier no file registered.
Tovrinerator::CTV* Tovrinerator::FindType(int id) {
  CTV* record = nullptr;
  return types.Lookup(id, record) ? record : nullptr;
}

// ---------------------------------------------------------------------------------------------
// CVariable

Tovrinerator::CVariable::CVariable() = default;

Tovrinerator::CVariable::CVariable(const CVariable& other) {
  *this = other;
}

// Arrays are copied element by element; the guard keeps self-assignment from copying an array onto
// itself.
Tovrinerator::CVariable& Tovrinerator::CVariable::operator=(const CVariable& other) {
  if (this == &other) return *this;
  type = other.type;
  desc = other.desc;
  name = other.name;
  unit = other.unit;
  calcFromSection = other.calcFromSection;
  defaultValue = other.defaultValue;
  value = other.value;
  enumIndex = other.enumIndex;
  bIsChapter = other.bIsChapter;
  bDatabase = other.bDatabase;
  validID = other.validID;
  assignVariables.Copy(other.assignVariables);
  assignFormulas.Copy(other.assignFormulas);
  return *this;
}

void Tovrinerator::CVariable::Reset() {
  *this = CVariable();
}

int Tovrinerator::CVariable::EnumIndex(double value) {
  // Rounds to the nearest index: 1.6 gives 2 and 1.4 gives 1.
  return TruncateToInt(value + 0.5);
}

// Counts the '|'-separated parts of unit: "a|b|c" gives 3, and an empty unit gives 1.
int Tovrinerator::CVariable::ChoiceCount() const {
  int count = 1;
  for (int i = 0; i < unit.GetLength(); ++i) count += unit[i] == '|' ? 1 : 0;
  return count;
}

// ---------------------------------------------------------------------------------------------
// CPlate and CDim

void Tovrinerator::CPlate::Reset() {
  *this = CPlate();
}

Tovrinerator::CDim::CDim(const CDim& other) {
  *this = other;
}

Tovrinerator::CDim& Tovrinerator::CDim::operator=(const CDim& other) {
  if (this == &other) return *this;
  name = other.name;
  exist = other.exist;
  orientation = other.orientation;
  e.Copy(other.e);
  v.Copy(other.v);
  return *this;
}

void Tovrinerator::CDim::Reset() {
  *this = CDim();
}

// ---------------------------------------------------------------------------------------------
// CTV

Tovrinerator::CTV::CTV() : x0(0.0, &readBackParser), y0(0.0, &readBackParser) {}

Tovrinerator::CTV::CTV(const CTV& other) {
  CopyFrom(other);
}

// Unlike the copy constructor, assignment also empties the variables of both parsers after
// copying.
Tovrinerator::CTV& Tovrinerator::CTV::operator=(const CTV& other) {
  if (this != &other) {
    CopyFrom(other);
    readBackParser.RemoveAllVariables();
    geometryParser.RemoveAllVariables();
  }
  return *this;
}

// The parsers are not copied; each record keeps its own.
void Tovrinerator::CTV::CopyFrom(const CTV& other) {
  protoTypeID = other.protoTypeID;
  progMask = other.progMask;
  name = other.name;
  bmpName = other.bmpName;
  x0 = other.x0;
  y0 = other.y0;
  variables.Copy(other.variables);
  plates.Copy(other.plates);
  dims.Copy(other.dims);
}

// Restores the values of an unread record: both ids -1, names, parsers and arrays emptied, origin
// at 0.
void Tovrinerator::CTV::Reset() {
  protoTypeID = -1;
  progMask = -1;
  name.Empty();
  bmpName.Empty();
  readBackParser.RemoveAllVariables();
  geometryParser.RemoveAllVariables();
  variables.RemoveAll();
  plates.RemoveAll();
  dims.RemoveAll();
  x0 = 0.0;
  y0 = 0.0;
}
