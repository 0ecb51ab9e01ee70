// CVEXParser: variables, listings and the evaluation entry in front of CExprEvaluator.
#include "common/VEXParser.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/ExprEvaluator.h"

namespace {

// The text after the last backslash, or the whole text when it holds none.
CString ShortNameOf(const CString& fullName) {
  return fullName.Mid(fullName.ReverseFind('\\') + 1);
}

CString MenuItemText(const CString& label, const CString& name, double value, const CString& unit) {
  CString item;
  item.Format("%s\t(%s=%lg %s)", label.GetString(), name.GetString(), value, unit.GetString());
  return item;
}

BOOL Contains(const CStringArray& array, const CString& text) {
  for (int i = 0; i < array.GetSize(); ++i)
    if (array[i] == text) return TRUE;
  return FALSE;
}

struct SortedVariable {
  CString key;
  CString fullName;
  CString description;
  CString unit;
  double value;
};

// Orders the four arrays by the packed text "full|description|unit|value" compared as unsigned
// bytes. The record travels with its key: splitting the key back at its "|" would shift the
// fields whenever a description or unit holds a "|" of its own.
void SortTogether(CStringArray& fullNames, CStringArray& descriptions, CStringArray& units,
                  CArray<double>& values) {
  const int count = fullNames.GetSize();
  std::vector<SortedVariable> entries;
  entries.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    SortedVariable entry{CString(), fullNames[i], descriptions[i], units[i], values[i]};
    // 17 significant digits, so equal keys mean equal values.
    entry.key.Format("%s|%s|%s|%16.16le", entry.fullName.GetString(), entry.description.GetString(),
                     entry.unit.GetString(), entry.value);
    entries.push_back(std::move(entry));
  }
  std::stable_sort(
      entries.begin(), entries.end(),
      [](const SortedVariable& a, const SortedVariable& b) { return a.key.Compare(b.key) < 0; });
  for (int i = 0; i < count; ++i) {
    SortedVariable& entry = entries[static_cast<size_t>(i)];
    fullNames[i] = entry.fullName;
    descriptions[i] = entry.description;
    units[i] = entry.unit;
    values[i] = entry.value;
  }
}

// One entry of the sorted listing, its full name cut after the last backslash.
struct ListedVariable {
  CString folder;  // up to and including the last backslash; empty when there is none
  CString shortName;
  CString description;
  CString unit;
  double value;
};

std::vector<ListedVariable> SortedListing(const CVEXParser& parser) {
  CStringArray fullNames, descriptions, units;
  CArray<double> values;
  const int count = parser.GetSortedVariables(fullNames, descriptions, units, values);
  std::vector<ListedVariable> listing;
  listing.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const int slash = fullNames[i].ReverseFind('\\');
    listing.push_back({fullNames[i].Left(slash + 1), fullNames[i].Mid(slash + 1), descriptions[i],
                       units[i], values[i]});
  }
  return listing;
}

bool IsAsciiDigit(char ch) {
  return ch >= '0' && ch <= '9';
}

bool IsNameCharacter(char ch) {
  return IsAsciiDigit(ch) || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '_';
}

// The sign at position sign follows "e" or "E" that ends the digits and points of a number, as
// in 1e-3 or 1,5E+2. Digits inside a name (x1e-3, the name x1e minus 3) do not count.
bool IsExponentSign(const std::string& text, size_t sign) {
  if (sign < 2 || (text[sign - 1] != 'e' && text[sign - 1] != 'E')) return false;
  size_t start = sign - 1;
  bool digit = false;
  while (start > 0 && (IsAsciiDigit(text[start - 1]) || text[start - 1] == '.')) {
    digit = digit || IsAsciiDigit(text[start - 1]);
    --start;
  }
  return digit && (start == 0 || !IsNameCharacter(text[start - 1]));
}

}  // namespace

CVEXParser::CVEXParser() {
  variables.InitHashTable(kTableSize);
}

CVEXParser::~CVEXParser() {
  RemoveAllVariables();
}

CVEXParser& CVEXParser::operator=(const CVEXParser& other) {
  if (this == &other) return *this;
  parent = other.parent;
  POSITION position = other.variables.GetStartPosition();
  while (position != nullptr) {
    CString key;
    CVarEntry* source = nullptr;
    other.variables.GetNextAssoc(position, key, source);
    CVarEntry* target = nullptr;
    if (!variables.Lookup(key, target)) {
      target = new CVarEntry;
      variables[key] = target;
    }
    *target = *source;
  }
  return *this;
}

void CVEXParser::SetVariable(LPCTSTR fullName, LPCTSTR description, LPCTSTR unit, double value) {
  const CString full(fullName);
  const CString shortName = ShortNameOf(full);
  CVarEntry* entry = nullptr;
  if (variables.Lookup(shortName, entry)) {
    if (std::fabs(entry->value - value) > 1e-8) {
      CString text;
      text.Format("%s wird überschrieben mit %.2lf", shortName.GetString(), value);
      warnings.Add(CParserWarning(text, 1));
    }
  } else {
    entry = new CVarEntry;
    variables[shortName] = entry;
  }
  entry->shortName = shortName;
  entry->fullName = full;
  entry->description = description;
  entry->unit = unit;
  entry->value = value;
}

void CVEXParser::RemoveAllVariables() {
  POSITION position = variables.GetStartPosition();
  while (position != nullptr) {
    CString key;
    CVarEntry* entry = nullptr;
    variables.GetNextAssoc(position, key, entry);
    delete entry;
  }
  variables.RemoveAll();
  variables.InitHashTable(kTableSize);
}

BOOL CVEXParser::Evaluate(LPCTSTR expression, double* result) {
  CStringArray fullNames, descriptions, units;
  CArray<double> values;
  const int count = GetSortedVariables(fullNames, descriptions, units, values);

  CString text(expression);
  NormalizeOperators(text);
  CExprEvaluator evaluator(text);
  warnings.RemoveAll();
  // In sorted order, so among equal short names the one sorting last wins; "pi" and "e" may be
  // replaced too.
  for (int i = 0; i < count; ++i) evaluator.m_variables[ShortNameOf(fullNames[i])] = values[i];

  auto takeMessages = [&] {
    for (int i = 0; i < evaluator.m_messages.GetSize(); ++i)
      warnings.Add(CParserWarning(evaluator.m_messages[i], evaluator.m_codes[i]));
  };
  try {
    const double value = evaluator.Evaluate();
    if (result != nullptr) *result = value;
    takeMessages();
    return TRUE;
  } catch (const CExprEvaluatorException& e) {
    takeMessages();
    // The domain errors of the functions come with no German message; their text is all the
    // owner gets.
    if (evaluator.m_messages.GetSize() == 0) warnings.Add(CParserWarning(e.GetText(), 4));
    return FALSE;
  }
}

void CVEXParser::AppendOwnVariables(CStringArray& fullNames, CStringArray& descriptions,
                                    CStringArray& units, CArray<double>& values) const {
  POSITION position = variables.GetStartPosition();
  while (position != nullptr) {
    CString key;
    CVarEntry* entry = nullptr;
    variables.GetNextAssoc(position, key, entry);
    fullNames.Add(entry->fullName);
    descriptions.Add(entry->description);
    units.Add(entry->unit);
    values.Add(entry->value);
  }
}

int CVEXParser::GetSortedVariables(CStringArray& fullNames, CStringArray& descriptions,
                                   CStringArray& units, CArray<double>& values) const {
  if (parent != nullptr) parent->GetSortedVariables(fullNames, descriptions, units, values);
  AppendOwnVariables(fullNames, descriptions, units, values);
  SortTogether(fullNames, descriptions, units, values);
  return fullNames.GetSize();
}

int CVEXParser::GetVariables(CStringArray& fullNames, CStringArray& descriptions,
                             CStringArray& units, CArray<double>& values) const {
  if (parent != nullptr) parent->GetSortedVariables(fullNames, descriptions, units, values);
  AppendOwnVariables(fullNames, descriptions, units, values);
  return fullNames.GetSize();
}

void CVEXParser::BuildVariableMenu(CStringArray& items, CStringArray& usedNames) const {
  for (const ListedVariable& variable : SortedListing(*this)) {
    if (Contains(usedNames, variable.shortName)) continue;
    usedNames.Add(variable.shortName);
    items.Add(MenuItemText(variable.folder + variable.description, variable.shortName,
                           variable.value, variable.unit));
  }
}

void CVEXParser::ListVariableFolders(CStringArray& items, CStringArray& keys) const {
  for (const ListedVariable& variable : SortedListing(*this)) {
    const BOOL inFolder = !variable.folder.IsEmpty();
    const CString key = inFolder ? variable.folder : variable.shortName;
    if (Contains(keys, key)) continue;
    keys.Add(key);
    items.Add(inFolder ? variable.folder.Left(variable.folder.GetLength() - 1)
                       : MenuItemText(variable.description, variable.shortName, variable.value,
                                      variable.unit));
  }
}

void CVEXParser::ListFolderVariables(LPCTSTR folder, CStringArray& items,
                                     CStringArray& names) const {
  const CString folderText(folder);
  for (const ListedVariable& variable : SortedListing(*this)) {
    if (variable.folder != folderText || Contains(names, variable.shortName)) continue;
    names.Add(variable.shortName);
    items.Add(
        MenuItemText(variable.description, variable.shortName, variable.value, variable.unit));
  }
}

void CVEXParser::NormalizeOperators(CString& text) {
  // Only the all-capital and the all-small spellings: ".Gt." is left for the evaluator to reject.
  static const char* const kRules[][2] = {
      {".LT.", "<"},  {".lt.", "<"},    {".LE.", "<="},   {".le.", "<="},  {".EQ.", "=="},
      {".eq.", "=="}, {".NE.", "!="},   {".ne.", "!="},   {".GT.", ">"},   {".gt.", ">"},
      {".GE.", ">="}, {".ge.", ">="},   {".AND.", "&&"},  {".and.", "&&"}, {".OR.", "||"},
      {".or.", "||"}, {".FALSE.", "0"}, {".false.", "0"}, {".TRUE.", "1"}, {".true.", "1"},
      {",", "."},
  };
  for (const auto& rule : kRules) text.Replace(rule[0], rule[1]);

  // Every sign stands apart, except the sign of a number's exponent: split, "2*1e-3" would
  // read as the broken number "1e" and the formula would fail.
  const std::string& source = text.str();
  std::string spaced;
  spaced.reserve(source.size() + 16);
  for (size_t i = 0; i < source.size(); ++i) {
    const char ch = source[i];
    if ((ch == '-' || ch == '+') && !IsExponentSign(source, i)) {
      spaced += ' ';
      spaced += ch;
      spaced += ' ';
    } else {
      spaced += ch;
    }
  }

  // A point that does not follow a digit starts a number of its own: .5 -> 0.5.
  std::string normalised;
  normalised.reserve(spaced.size() + 8);
  for (size_t i = 0; i < spaced.size(); ++i) {
    if (spaced[i] == '.' && (i == 0 || !IsAsciiDigit(spaced[i - 1]))) normalised += '0';
    normalised += spaced[i];
  }
  text = CString(normalised);
}

CVEXParser& GetDefaultParser() {
  static CVEXParser parser;
  return parser;
}
