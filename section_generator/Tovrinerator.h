// Tovrinerator: the section generator's registry of parametrised section types. Each type is read
// once from its definition file "cf\tvr\*.tvr" below the root folder and kept as a CTV record:
// input parameters in chapters, plates whose geometry are formulas over the parameters, and
// dimension chains for the drawing.
#pragma once

#include "common/Double.h"
#include "common/VEXParser.h"
#include "platform/base/afx.h"

class CVistral2D;

class Tovrinerator {
 public:
  // One row of the input: a chapter header or a parameter.
  class CVariable {
   public:
    CVariable();
    CVariable(const CVariable& other);
    CVariable& operator=(const CVariable& other);

    void ReadVariable(int element);
    // Nothing in the system calls it; it writes what ReadVariable reads.
    void WriteVariable(int element);
    void Reset();
    // The one rounding of enum values everywhere: value + 0.5, truncated toward zero.
    static int EnumIndex(double value);
    // The number of choices of an "enum": the parts of its unit text between the bars.
    int ChoiceCount() const;

    CString type;  // "double", "enum"; any other text has no row in the dialog
    CString desc;  // German label
    CString name;  // the name formulas and the host use
    CString unit;  // for "enum" the choices, separated by "|"
    CString calcFromSection;
    double defaultValue = 0.0;
    CDouble value;
    int enumIndex = 0;
    int bIsChapter = 0;
    int bDatabase = 0;  // chapter that offers a pick from the standard profile database
    int validID = 0;    // profile kind a picked database profile must have
    // Pairs: parameter name and formula over db_b, db_t, db_H, db_s, db_ir, db_ir_min.
    CStringArray assignVariables;
    CStringArray assignFormulas;
  };

  // One plate (a wall line of the section) or excenter line.
  class CPlate {
   public:
    enum Value { kX1, kY1, kX2, kY2, kD1, kD2, kR11, kR12, kR21, kR22, kBExist, kValueCount };
    // The value names in file attributes and in the read-back variables P<n>_<name>.
    static const char* const kValueNames[kValueCount];

    void ReadPlate(int element);
    // Nothing in the system calls it; it writes what ReadPlate reads.
    void WritePlate(int element);
    // The 11 read-back variables of this plate with their current values.
    void DefinePlateVariables(CVEXParser& parser);
    // Assigns the formula texts to values bound to whatever parser they already have.
    void AssignFormulas();
    void Reset();

    CString desc;
    int iNr = -1;  // 0 to 255: it travels in the low byte of the wall-line parameter
    int bIsExcenter = 0;
    CDouble values[kValueCount];
    CString formulas[kValueCount];
  };

  // One dimension chain of the drawing.
  class CDim {
   public:
    CDim() = default;
    CDim(const CDim& other);
    CDim& operator=(const CDim& other);

    void ReadDim(int element);
    void Reset();

    CString name;
    CDouble exist;  // drawn when within 1e-4 of 1
    int orientation = 0;
    CArray<CDouble> e;  // per position: 1 includes it in the chain
    CArray<CDouble> v;  // positions along the chain
  };

  // One section type.
  class CTV {
   public:
    CTV();
    // Copies everything but the parsers, which start empty; the copied values still point at
    // the source's parsers until the copy binds them.
    CTV(const CTV& other);
    CTV& operator=(const CTV& other);

    void ReadDefinition(int root);
    void ReadChapter(int chapter);

    // Parameters into the geometry parser, plate formulas bound to it and assigned.
    void ComputeGeometry();
    // Parameters into the geometry parser, dimension values bound to it.
    void PrepareDimensions();
    // Plate values into the read-back parser, every parameter recomputed from them.
    void ComputeFromSection();
    void Reset();

    // Every variable, chapters included, back to its default.
    void SetDefaults();
    // The values a host passes by name, as plain numbers. Names match exactly; unknown ones are
    // ignored.
    void SetHostValues(int n, const char* const* names, const double* values);

    // Replaces the wall lines of a profile of kind 0 by the existing plates and moves the section
    // so that its centroid lies at the origin.
    void BuildProfile(int profile);
    // Sets the plate values from the profile's wall lines of this type; plates without a line
    // get bExist 0.
    void ReadFromProfile(int profile);
    // Kind 0, at least one wall line, and every line carrying this type.
    bool BelongsToType(int profile);

    int protoTypeID = -1;
    int progMask = -1;
    CString name;
    CString bmpName;
    CVEXParser readBackParser;  // P<n>_<value> of every plate, for the parameters' way back
    CVEXParser geometryParser;  // the parameters, for the plate and dimension formulas
    CArray<CVariable> variables;
    CArray<CPlate> plates;  // plates, then excenter lines
    CArray<CDim> dims;
    CDouble x0;  // where the dimension chains start, over the read-back variables
    CDouble y0;

   private:
    void CopyFrom(const CTV& other);
    void DefineParameters();
  };

  // Reads every definition file below rootFolder (without trailing backslash).
  explicit Tovrinerator(LPCTSTR rootFolder);
  virtual ~Tovrinerator();
  Tovrinerator(const Tovrinerator&) = delete;
  Tovrinerator& operator=(const Tovrinerator&) = delete;

  CTV* FindType(int id);
  // The registered type whose identifier every wall line of the profile carries, or -1.
  int GetSectionType(int profile);

  // Adds the profile to the control's drawing: area, outline, centroid "S" and shear centre "M",
  // and for a section of a registered type its dimension chains. scale enlarges texts and chain
  // spacing. The type record keeps its values. Returns 0.
  int DrawSection(int profile, CVistral2D* control, double scale);

  // A wall line's integer parameter: type identifier in the high bits, plate number in the low 8.
  static int WallLineParam(int protoTypeID, int iNr);
  static int TypeOfParam(int param) { return param >> 8; }
  static int PlateOfParam(int param) { return param & 0xFF; }

  // The positions of one chain that its e flags include, and 1 or 2 decimals for their
  // differences. An e array shorter than v throws the invalid-argument exception.
  static void GetDimensionValues(CArray<CDouble>& v, CArray<CDouble>& e, CArray<double>& values,
                                 int& decimals);

  CMap<int, int, CTV*, CTV*> types;
  CString rootFolder;  // without trailing backslash
};
