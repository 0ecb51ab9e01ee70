#include "graph3d/DText3D.h"

void CDText3D::SplitLines(const CString& text, CStringArray& lines) {
  CString rest(text);
  rest.Trim();
  while (!rest.IsEmpty()) {
    int feed = rest.Find('\n');
    if (feed >= 0) {
      lines.Add(rest.Left(feed));
      rest = rest.Mid(feed + 1);
    } else {
      lines.Add(rest);
      rest.Empty();
    }
    rest.Trim();
  }
}
