// The drawing as an XML document: a summary, then one element per shown entry, filled in by the
// entry's own writer.
#include <vector>

#include "graph2d/DTriangles.h"
#include "graph2d/Drawable.h"
#include "graph2d/ProgressDlg.h"
#include "graph3d/contour/ValueToColor.h"
#include "outside/rudav/rudav.h"

namespace {

// Writes the array as one binary attribute of count × sizeof(double) bytes, so three values give a
// 24-byte blob and an empty array gives a zero-length one.
void SetDoubles(int element, LPCTSTR attr, const CArray<double, double>& values) {
  const int count = static_cast<int>(values.GetSize());
  RUDAV_SetBinData(element, attr, count * static_cast<int>(sizeof(double)), values.GetData(), 1);
}

// Does the same as the CArray version, for the scratch buffers the band export reuses.
void SetDoubles(int element, LPCTSTR attr, const std::vector<double>& values) {
  RUDAV_SetBinData(element, attr, static_cast<int>(values.size() * sizeof(double)), values.data(), 1);
}

// Closes the document and gives back what a handler dropped, however the export ends.
class ExportScope {
 public:
  // Counts the exports under way, so an export started while another one's writers pump messages
  // is nested inside it rather than treated as separate.
  explicit ExportScope(CVistral2DCtrl& ctrl) : m_ctrl(ctrl) { ++m_ctrl.m_nExports; }
  // Every exit runs this, including the early return before anything is written. Entries parked in
  // m_ExportRetired are deleted only when the outermost export ends, because an outer export may
  // still hold them in its snapshot.
  ~ExportScope() {
    if (m_doc != 0) RUDAV_CloseDoc(m_doc);
    if (--m_ctrl.m_nExports > 0) return;
    for (int i = 0; i < m_ctrl.m_ExportRetired.GetSize(); ++i) delete m_ctrl.m_ExportRetired[i];
    m_ctrl.m_ExportRetired.RemoveAll();
  }
  ExportScope(const ExportScope&) = delete;
  ExportScope& operator=(const ExportScope&) = delete;

  int m_doc = 0;

 private:
  CVistral2DCtrl& m_ctrl;
};

}  // namespace

void CVistral2DCtrl::SaveAsXML(LPCTSTR sFileName) {
  // Built before the document exists, so the count rises and falls even when creating the document
  // fails.
  ExportScope scope(*this);
  scope.m_doc = RUDAV_CreateDoc(sFileName);
  const int root = RUDAV_GetRootElement(scope.m_doc);
  const int info = RUDAV_AddChildElement(root, "info");
  // Any failed handle ends the export without saving; the scope still closes whatever document was
  // opened.
  if (scope.m_doc == 0 || root == 0 || info == 0) return;

  // Counts every list entry, hidden and deleted ones included. The entity elements cover only
  // shown entries, plus the extra ones band-mode triangles append, so this number and the element
  // count can differ.
  RUDAV_SetInt(info, "numOfEntities", static_cast<int>(m_DisplayList.GetSize()));
  RUDAV_SetDouble(info, "minX", m_DataBox.minX);
  RUDAV_SetDouble(info, "maxX", m_DataBox.maxX);
  RUDAV_SetDouble(info, "minY", m_DataBox.minY);
  RUDAV_SetDouble(info, "maxY", m_DataBox.maxY);

  // The writers pump messages; the file shows the drawing as it stood when the call began.
  std::vector<CDrawable*> shown;
  // Keeps raw pointers in list order; an entry is exported only if it is visible and not marked
  // deleted.
  for (int i = 0; i < m_DisplayList.GetSize(); ++i)
    if (m_DisplayList[i]->m_bVisible && !m_DisplayList[i]->m_bDeleted) shown.push_back(m_DisplayList[i]);
  // Each writer gets a fresh child of the root and fills in its own "type" and data.
  for (CDrawable* entry : shown) entry->WriteXML(RUDAV_AddChildElement(root, "entity"));

  RUDAV_SaveDoc(scope.m_doc);
}

void CVistral2DCtrl::CDLine::WriteXML(int element) {
  RUDAV_SetString(element, "type", "line");
  RUDAV_SetDouble(element, "x1", m_x1);
  RUDAV_SetDouble(element, "y1", m_y1);
  RUDAV_SetDouble(element, "x2", m_x2);
  RUDAV_SetDouble(element, "y2", m_y2);
}

void CVistral2DCtrl::CDArc::WriteXML(int element) {
  RUDAV_SetString(element, "type", "arc");
  // The centre is written as mx/my, and the start and end points as x1/y1 and x2/y2.
  RUDAV_SetDouble(element, "mx", m_CenterX);
  RUDAV_SetDouble(element, "my", m_CenterY);
  RUDAV_SetDouble(element, "x1", m_StartX);
  RUDAV_SetDouble(element, "y1", m_StartY);
  RUDAV_SetDouble(element, "x2", m_EndX);
  RUDAV_SetDouble(element, "y2", m_EndY);
}

void CVistral2DCtrl::CDAttributes::WriteXML(int element) {
  RUDAV_SetString(element, "type", "attributes");
  // The COLORREF value is stored as a plain integer.
  RUDAV_SetInt(element, "color", static_cast<int>(m_Color));
  RUDAV_SetInt(element, "pen", m_PenType);
  RUDAV_SetInt(element, "brush", m_BrushType);
}

void CVistral2DCtrl::CDFilledPoly::WriteXML(int element) {
  RUDAV_SetString(element, "type", "polygon");
  // The point count comes from m_x alone, and m_y is written at its own size.
  RUDAV_SetInt(element, "numOfPoints", static_cast<int>(m_x.GetSize()));
  SetDoubles(element, "x", m_x);
  SetDoubles(element, "y", m_y);
}

// Only the type is recorded; no position or pixel data follows.
void CVistral2DCtrl::CDImage::WriteXML(int element) { RUDAV_SetString(element, "type", "image"); }

void CVistral2DCtrl::CDText::WriteXML(int element) {
  RUDAV_SetString(element, "type", "text");
  RUDAV_SetDouble(element, "x", m_x);
  RUDAV_SetDouble(element, "y", m_y);
  // The rotation angle goes under "w". Both the world height and the pixel height are written
  // whatever bAbsolutHeight holds.
  RUDAV_SetDouble(element, "w", m_Angle);
  RUDAV_SetInt(element, "bAbsolutHeight", m_bAbsolute);
  RUDAV_SetDouble(element, "height", m_WorldHeight);
  RUDAV_SetInt(element, "heightInt", m_PixelHeight);
  RUDAV_SetString(element, "str", m_Text);
}

void CVistral2DCtrl::CDTriangles::WriteXML(int element) {
  RUDAV_SetString(element, "type", "triangles");
  CProgressDlg progress;
  progress.Create(nullptr);
  progress.SetWindowText("Export von Ergebnisdaten");

  const int vertices = static_cast<int>(m_v.GetSize());
  // Three values per triangle, rounded down: 10 values give 3 triangles, and the tenth value still
  // gets a colour below.
  const int triangles = vertices / 3;
  RUDAV_SetInt(element, "numOfTriangles", triangles);
  std::vector<COLORREF> colours(static_cast<size_t>(vertices));
  // Each value is mapped through the same min, max, resolution and colour scheme, giving one
  // colour per value.
  for (int i = 0; i < vertices; ++i)
    colours[static_cast<size_t>(i)] = ValueToColor(m_min, m_max, m_nRes, m_v[i], m_ColorType);
  RUDAV_SetBinData(element, "colors", static_cast<int>(colours.size() * sizeof(COLORREF)), colours.data(), 1);
  SetDoubles(element, "x", m_x);
  SetDoubles(element, "y", m_y);

  if (IsBandMode()) {
    progress.SetRange(0, triangles);
    progress.SetStep(10);
    // Band pieces become sibling entities after this one, so they sit in the root, not inside the
    // triangles element.
    const int root = RUDAV_GetParentElement(element);
    const std::vector<BandPiece>& pieces = BandPieces();
    // Relies on BandPieces being ordered by triangle. For each t it consumes the run whose
    // triangle equals t and leaves next at the first piece of a later triangle.
    size_t next = 0;
    std::vector<double> x, y;
    for (int t = 0; t < triangles; ++t) {
      if (t % 10 == 0) progress.StepIt();
      // Each triangle names its first band's colour, whatever the one before ended with.
      BOOL first = TRUE;
      // An attributes entity is written only when the colour changes within a triangle. With
      // colours A, A, B this gives attributes A, polygon, polygon, attributes B, polygon.
      COLORREF colour = 0;
      for (; next < pieces.size() && pieces[next].triangle == t; ++next) {
        const BandPiece& piece = pieces[next];
        if (first || piece.colour != colour) {
          const int attributes = RUDAV_AddChildElement(root, "entity");
          RUDAV_SetString(attributes, "type", "attributes");
          RUDAV_SetInt(attributes, "color", static_cast<int>(piece.colour));
          RUDAV_SetInt(attributes, "pen", 0);
          RUDAV_SetInt(attributes, "brush", 0);
          first = FALSE;
          colour = piece.colour;
        }
        // The two buffers are resized and reused for every piece rather than rebuilt.
        x.resize(static_cast<size_t>(piece.count));
        y.resize(static_cast<size_t>(piece.count));
        for (int p = 0; p < piece.count; ++p) {
          x[static_cast<size_t>(p)] = BandPoint(piece, p)[0];
          y[static_cast<size_t>(p)] = BandPoint(piece, p)[1];
        }
        const int polygon = RUDAV_AddChildElement(root, "entity");
        RUDAV_SetString(polygon, "type", "polygon");
        RUDAV_SetInt(polygon, "numOfPoints", piece.count);
        SetDoubles(polygon, "x", x);
        SetDoubles(polygon, "y", y);
      }
    }
  }
  // Closes the progress window whether or not band mode ran.
  progress.DestroyWindow();
}
