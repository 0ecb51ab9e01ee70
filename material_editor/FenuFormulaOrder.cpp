// Formula properties ordered by the names they use (strongly connected components, iteratively,
// so a long chain in a damaged database cannot exhaust the stack).
#include "material_editor/FenuFormulaOrder.h"

#include <algorithm>
#include <map>
#include <string>

#include "common/Double.h"

namespace {

bool IsLetter(char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }

bool IsNameCharacter(char ch) { return IsLetter(ch) || (ch >= '0' && ch <= '9') || ch == '_'; }

// The variable names a formula reads, as the evaluator tokenises them: a run that starts with a
// letter, not followed by '(' (a function). A run that starts with a digit is a number.
std::vector<std::string> UsedNames(const CString& formula) {
  const std::string& text = formula.str();
  std::vector<std::string> names;
  size_t i = 0;
  while (i < text.size()) {
    if (!IsNameCharacter(text[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < text.size() && IsNameCharacter(text[end])) ++end;
    size_t after = end;
    while (after < text.size() && (text[after] == ' ' || text[after] == '\t')) ++after;
    if (IsLetter(text[i]) && (after == text.size() || text[after] != '('))
      names.push_back(text.substr(i, end - i));
    i = end;
  }
  return names;
}

}  // namespace

FenuFormulaOrder OrderFormulas(const std::vector<FenuFormula>& formulas) {
  const int n = static_cast<int>(formulas.size());
  std::map<std::string, std::vector<int>> byName;
  for (int i = 0; i < n; ++i) byName[formulas[i].shortName.str()].push_back(i);
  std::vector<std::vector<int>> uses(n);
  std::vector<bool> usesItself(n, false);
  for (int i = 0; i < n; ++i) {
    for (const std::string& name : UsedNames(formulas[i].formula)) {
      const auto found = byName.find(name);
      if (found == byName.end()) continue;
      for (int j : found->second) {
        uses[i].push_back(j);
        if (j == i) usesItself[i] = true;
      }
    }
  }

  // Tarjan: a component is complete once everything it uses is, so components come out with the
  // formulas they use before them.
  FenuFormulaOrder result;
  result.cyclic.assign(n, false);
  std::vector<int> index(n, -1), low(n, 0), stack;
  std::vector<bool> onStack(n, false);
  int counter = 0;
  struct Frame {
    int node;
    size_t next;
  };
  for (int root = 0; root < n; ++root) {
    if (index[root] >= 0) continue;
    std::vector<Frame> calls{{root, 0}};
    index[root] = low[root] = counter++;
    stack.push_back(root);
    onStack[root] = true;
    while (!calls.empty()) {
      Frame& frame = calls.back();
      const int v = frame.node;
      if (frame.next < uses[v].size()) {
        const int w = uses[v][frame.next++];
        if (index[w] < 0) {
          index[w] = low[w] = counter++;
          stack.push_back(w);
          onStack[w] = true;
          calls.push_back({w, 0});
        } else if (onStack[w]) {
          low[v] = std::min(low[v], index[w]);
        }
        continue;
      }
      if (low[v] == index[v]) {
        std::vector<int> component;
        int w = -1;
        do {
          w = stack.back();
          stack.pop_back();
          onStack[w] = false;
          component.push_back(w);
        } while (w != v);
        std::sort(component.begin(), component.end());
        const bool circle = component.size() > 1 || usesItself[v];
        for (int member : component) {
          result.cyclic[member] = circle;
          result.order.push_back(member);
        }
      }
      calls.pop_back();
      if (!calls.empty()) low[calls.back().node] = std::min(low[calls.back().node], low[v]);
    }
  }
  return result;
}

double UnevaluatedFormulaValue(const CString& formula) {
  // A number bound to no parser reads the text as CDouble does when its evaluation fails.
  CDouble unevaluated(0.0, nullptr);
  unevaluated = formula;
  return unevaluated.GetValue();
}
