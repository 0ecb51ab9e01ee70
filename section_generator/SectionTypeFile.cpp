// The section definition file: reading a CTV record and its rows, plates and chains from the
// elements of a .tvr document, and writing rows and plates back.
#include "outside/rudav/rudav.h"
#include "section_generator/Tovrinerator.h"

namespace {

// RUDAV's text is valid only until its next call.
CString Text(int element, LPCTSTR attribute) {
  return CString(RUDAV_GetString(element, attribute));
}

// A plate number beyond one byte would spill into the type part of the wall-line parameter and
// make the profile read as another type.
bool FitsWallLineParameter(int iNr) {
  return iNr >= 0 && iNr <= 255;
}

}  // namespace

// Appends to variables, plates and dims without clearing them first, so it expects a freshly
// constructed record; returns at once, unchanged, for a root of 0.
void Tovrinerator::CTV::ReadDefinition(int root) {
  if (root == 0) return;
  protoTypeID = RUDAV_GetInt(root, "protoTypeID");
  progMask = RUDAV_GetInt(root, "progMask");
  name = Text(root, "name");
  bmpName = Text(root, "bmpName");

  // Each chapter adds its header row and then its own parameters, so variables interleave chapter
  // headers and parameters in file order.
  const int input = RUDAV_FindFirstChild(root, "input");
  for (int chapter = RUDAV_FindFirstChild(input, "chapter"); chapter != 0;
       chapter = RUDAV_FindNextChild(chapter, "chapter"))
    ReadChapter(chapter);

  // Plates come before excenter lines whatever their order in the file.
  const int section = RUDAV_FindFirstChild(root, "section");
  for (LPCTSTR tag : {"plate", "excenter"}) {
    for (int element = RUDAV_FindFirstChild(section, tag); element != 0;
         element = RUDAV_FindNextChild(element, tag)) {
      CPlate plate;
      plate.ReadPlate(element);
      // A plate whose iNr falls outside 0..255 is dropped without notice.
      if (FitsWallLineParameter(plate.iNr)) plates.Add(plate);
    }
  }

  const int dimensioning = RUDAV_FindFirstChild(root, "dimensioning");
  // These are formula texts, not numbers; ComputeFromSection later gives them the read-back parser
  // before they are evaluated.
  x0 = Text(dimensioning, "x0");
  y0 = Text(dimensioning, "y0");
  for (int element = RUDAV_FindFirstChild(dimensioning, "dim"); element != 0;
       element = RUDAV_FindNextChild(element, "dim")) {
    // The entry is added empty and filled in place inside the array.
    dims.Add(CDim());
    dims[dims.GetUpperBound()].ReadDim(element);
  }
}

void Tovrinerator::CTV::ReadChapter(int chapter) {
  CVariable header;
  header.ReadVariable(chapter);
  // Forced to 1 whatever the element says; if the file leaves bIsChapter at 0, ReadVariable has
  // also read the parameter attributes into this header.
  header.bIsChapter = 1;
  header.bDatabase = RUDAV_GetInt(chapter, "bDatabase");
  if (header.bDatabase != 0) {
    const int database = RUDAV_FindFirstChild(chapter, "database");
    if (database == 0) {
      // A chapter that claims a database but has no database child is treated as having none.
      header.bDatabase = 0;
    } else {
      header.validID = RUDAV_GetInt(database, "validID");
      for (int assign = RUDAV_FindFirstChild(database, "assign"); assign != 0;
           assign = RUDAV_FindNextChild(assign, "assign")) {
        // Variables and formulas are added in pairs, so the same index in both arrays belongs to
        // one assign element.
        header.assignVariables.Add(Text(assign, "variable"));
        header.assignFormulas.Add(Text(assign, "formula"));
      }
    }
  }
  variables.Add(header);

  for (int element = RUDAV_FindFirstChild(chapter, "var"); element != 0;
       element = RUDAV_FindNextChild(element, "var")) {
    CVariable variable;
    variable.ReadVariable(element);
    variables.Add(variable);
  }
}

void Tovrinerator::CVariable::ReadVariable(int element) {
  bIsChapter = RUDAV_GetInt(element, "bIsChapter");
  desc = Text(element, "desc");
  // A chapter row keeps only its description.
  if (bIsChapter != 0) return;
  type = Text(element, "type");
  name = Text(element, "name");
  unit = Text(element, "unit");
  calcFromSection = Text(element, "calcFromSection");
  defaultValue = RUDAV_GetDouble(element, "default");
  value = defaultValue;
  // A fresh enum parameter starts on the choice its default names, like SetDefaults.
  if (type == "enum") enumIndex = EnumIndex(defaultValue);
}

// Writes the same attributes ReadVariable reads; the database settings ReadChapter reads are not
// part of this element.
void Tovrinerator::CVariable::WriteVariable(int element) {
  RUDAV_SetInt(element, "bIsChapter", bIsChapter);
  RUDAV_SetString(element, "desc", desc);
  if (bIsChapter != 0) return;
  RUDAV_SetString(element, "type", type);
  RUDAV_SetString(element, "name", name);
  RUDAV_SetString(element, "unit", unit);
  RUDAV_SetString(element, "calcFromSection", calcFromSection);
  RUDAV_SetDouble(element, "default", defaultValue);
}

void Tovrinerator::CPlate::ReadPlate(int element) {
  desc = Text(element, "desc");
  iNr = RUDAV_GetInt(element, "iNr");
  bIsExcenter = RUDAV_GetInt(element, "bIsExcenter");
  // Only the formula texts are read; the plate's values are set later from these by
  // AssignFormulas.
  for (int k = 0; k < kValueCount; ++k) formulas[k] = Text(element, kValueNames[k]);
}

void Tovrinerator::CPlate::WritePlate(int element) {
  RUDAV_SetString(element, "desc", desc);
  RUDAV_SetInt(element, "iNr", iNr);
  RUDAV_SetInt(element, "bIsExcenter", bIsExcenter);
  for (int k = 0; k < kValueCount; ++k) RUDAV_SetString(element, kValueNames[k], formulas[k]);
}

void Tovrinerator::CDim::ReadDim(int element) {
  name = Text(element, "name");
  exist = Text(element, "exist");
  orientation = RUDAV_GetInt(element, "orientation");
  e.RemoveAll();
  v.RemoveAll();
  // Positions are read as v0, v1, … until the first missing or empty one: with v0, v1 and v3
  // present, only two are read. A missing eK counts as 1, so that position is included by
  // GetDimensionValues.
  for (long k = 0;; ++k) {
    CString attribute;
    attribute.Format("v%ld", k);
    const CString position = Text(element, attribute);
    if (position.IsEmpty()) break;
    v.Add(CDouble(position));
    attribute.Format("e%ld", k);
    const CString flag = Text(element, attribute);
    CDouble include(1.0);
    if (!flag.IsEmpty()) include = flag;
    e.Add(include);
  }
}
