// CVEXParser: the front end through which every formula is evaluated. It holds named variables
// with a backslash path, description, unit and value, sees the variables of a parent parser,
// normalises a formula (dotted word operators, decimal commas, signs) for CExprEvaluator and
// keeps the evaluator's German messages as warnings.
#pragma once

#include "platform/base/afx.h"

class CVEXParser {
 public:
  // One variable, owned by its parser.
  class CVarEntry {
   public:
    CString shortName;  // after the last backslash of fullName; the name a formula uses
    CString fullName;   // the path, levels separated by backslashes: Profil\h
    CString description;
    CString unit;
    double value = 0.0;
  };

  class CParserWarning {
   public:
    CParserWarning() = default;
    CParserWarning(const CString& text, int code) : code(code), text(text) {}

    int code = 0;  // 1 for an overwritten variable, else the evaluator's message code
    CString text;  // German
  };

  CVEXParser();
  virtual ~CVEXParser();
  // Records are owned; a copy is made only through operator=.
  CVEXParser(const CVEXParser&) = delete;

  // Takes over the other's parent and adds a copy of each of its records, replacing records of
  // the same short name. The warnings are not copied.
  CVEXParser& operator=(const CVEXParser& other);

  // Creates or updates the variable under the text after the last backslash of fullName. A change
  // of the value by more than 1e-8 leaves a warning with code 1.
  void SetVariable(LPCTSTR fullName, LPCTSTR description, LPCTSTR unit, double value);
  // Deletes every record; the warnings stay.
  void RemoveAllVariables();

  // TRUE with the value stored through result, or FALSE with result untouched. Empties the
  // warnings first and leaves one per evaluator message (code 32, an undefined name counted as
  // 0, comes with a successful result).
  BOOL Evaluate(LPCTSTR expression, double* result);

  // Appends the variables of the parent chain and of this parser, then sorts the four arrays
  // together, everything they held before included. Returns the number of entries.
  int GetSortedVariables(CStringArray& fullNames, CStringArray& descriptions, CStringArray& units,
                         CArray<double>& values) const;
  // The parent chain's variables sorted, then this parser's own in table order.
  int GetVariables(CStringArray& fullNames, CStringArray& descriptions, CStringArray& units,
                   CArray<double>& values) const;

  // Items "folder\description\t(name=value unit)" for the variable menu, one per short name not
  // yet in usedNames; each short name listed is added to usedNames. Backslashes in an item make
  // the submenus of the popup menu builder, and the short name is what gets inserted.
  void BuildVariableMenu(CStringArray& items, CStringArray& usedNames) const;
  // First menu level: one item per distinct folder (keyed by the folder with its trailing
  // backslash) and one per variable outside any folder (keyed by its name).
  void ListVariableFolders(CStringArray& items, CStringArray& keys) const;
  // The variables directly in folder (which ends in a backslash) whose short names are not yet
  // in names.
  void ListFolderVariables(LPCTSTR folder, CStringArray& items, CStringArray& names) const;

  // Rewrites a formula for the evaluator: ".GT." and friends to symbols, "," to ".", blanks
  // around "+" and "-", and "0." for a point that does not follow a digit.
  static void NormalizeOperators(CString& text);

  // Another parser whose variables are visible through this one; not owned.
  CVEXParser* parent = nullptr;
  // Warnings of the last evaluation and of variable overwrites since.
  CArray<CParserWarning> warnings;

 private:
  enum { kTableSize = 137 };

  void AppendOwnVariables(CStringArray& fullNames, CStringArray& descriptions, CStringArray& units,
                          CArray<double>& values) const;

  // Short name to record; keys compare case-sensitively.
  CMap<CString, LPCTSTR, CVarEntry*, CVarEntry*> variables;
};

// The process's default parser, built on first use and destroyed at exit.
CVEXParser& GetDefaultParser();
