// The 2D control module: the control's dispatch and event interfaces, the class factories of the
// control and its property page, registration, the module's exports and its resources.
#include "graph2d/Drawable.h"
#include "graph2d/Vistral2DIds.h"
#include "platform/ole/control_module_resources.h"
#include "platform/ole/registration.h"
#include "platform/ui/dialog.h"

using namespace vistral2d;

// The last identifier equals the number of entries from kDeleteDrawing on. An entry inserted into
// or removed from the enum shifts it, and the build then stops here.
static_assert(kDrawSpring == 57, "the dispatch identifiers are the positions in the interface");

namespace {

// ---- Resources ---------------------------------------------------------------------------

const ControlModuleResources kResources("Vistral2D",
                                        {IDS_VISTRAL2D, IDS_VISTRAL2D_PPG,
                                         IDS_VISTRAL2D_PPG_CAPTION, IDD_ABOUTBOX_VISTRAL2D,
                                         IDD_PROPPAGE_VISTRAL2D, IDI_ABOUTDLL});

// Win32 LoadString returns 0 for a missing string, which yields an empty CString. A longer string
// is cut to 255 characters plus the terminator.
CString ModuleString(UINT id) {
  char text[256];
  return LoadString(VexOleThisModule(), id, text, sizeof text) > 0 ? CString(text) : CString();
}

}  // namespace

// ---- Dispatch and event interfaces --------------------------------------------------------

BEGIN_DISPATCH_MAP(CVistral2DCtrl, COleControl)
DISP_FUNCTION_ID(CVistral2DCtrl, "DeleteDrawing", kDeleteDrawing, DeleteDrawing, VT_EMPTY, VTS_NONE)
DISP_FUNCTION_ID(CVistral2DCtrl, "EnablePanZoom", kEnablePanZoom, EnablePanZoom, VT_EMPTY, VTS_BOOL)
DISP_FUNCTION_ID(CVistral2DCtrl, "DrawLine", kDrawLine, DrawLine, VT_EMPTY,
                 VTS_R8 VTS_R8 VTS_R8 VTS_R8)
DISP_FUNCTION_ID(CVistral2DCtrl, "DrawPolygon", kDrawPolygon, DrawPolygon, VT_EMPTY,
                 VTS_VARIANT VTS_VARIANT)
DISP_FUNCTION_ID(CVistral2DCtrl, "DrawPolygonPtr", kDrawPolygonPtr, DrawPolygonPtr, VT_EMPTY,
                 VTS_I4 VTS_PR8 VTS_PR8)
DISP_FUNCTION_ID(CVistral2DCtrl, "DrawRectangle", kDrawRectangle, DrawRectangle, VT_EMPTY,
                 VTS_R8 VTS_R8 VTS_R8 VTS_R8)
DISP_FUNCTION_ID(CVistral2DCtrl, "DrawTextWH", kDrawTextWH, DrawTextWH, VT_EMPTY,
                 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR)
DISP_FUNCTION_ID(CVistral2DCtrl, "DrawTextSH", kDrawTextSH, DrawTextSH, VT_EMPTY,
                 VTS_R8 VTS_R8 VTS_R8 VTS_I2 VTS_BSTR)
DISP_FUNCTION_ID(CVistral2DCtrl, "DrawAnnotationWH", kDrawAnnotationWH, DrawAnnotationWH, VT_EMPTY,
                 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR)
DISP_FUNCTION_ID(CVistral2DCtrl, "DrawAnnotationSH", kDrawAnnotationSH, DrawAnnotationSH, VT_EMPTY,
                 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_I2 VTS_BSTR)
DISP_FUNCTION_ID(
    CVistral2DCtrl, "DrawDimensioningWH", kDrawDimensioningWH, DrawDimensioningWH, VT_EMPTY,
    VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR VTS_I2 VTS_BOOL VTS_I2)
DISP_FUNCTION_ID(
    CVistral2DCtrl, "DrawDimensioningSH", kDrawDimensioningSH, DrawDimensioningSH, VT_EMPTY,
    VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_I2 VTS_R8 VTS_BSTR VTS_I2 VTS_BOOL VTS_I2)
DISP_FUNCTION_ID(CVistral2DCtrl, "DrawLeaderDimWH", kDrawLeaderDimWH, DrawLeaderDimWH, VT_EMPTY,
                 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR VTS_I2 VTS_I2)
DISP_FUNCTION_ID(CVistral2DCtrl, "DrawLeaderDimSH", kDrawLeaderDimSH, DrawLeaderDimSH, VT_EMPTY,
                 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_I2 VTS_R8 VTS_BSTR VTS_I2 VTS_I2)
DISP_FUNCTION_ID(CVistral2DCtrl, "Redraw", kRedraw, Redraw, VT_EMPTY, VTS_NONE)
DISP_FUNCTION_ID(CVistral2DCtrl, "UpdateControlRect", kUpdateControlRect, UpdateControlRect,
                 VT_EMPTY, VTS_I2 VTS_I2 VTS_I2 VTS_I2)
DISP_FUNCTION_ID(CVistral2DCtrl, "EnableDragging", kEnableDragging, EnableDragging, VT_EMPTY,
                 VTS_BOOL)
DISP_FUNCTION_ID(CVistral2DCtrl, "MoveEntity", kMoveEntity, MoveEntity, VT_EMPTY,
                 VTS_I4 VTS_R8 VTS_R8)
DISP_FUNCTION_ID(CVistral2DCtrl, "DrawBitmapWH", kDrawBitmapWH, DrawBitmapWH, VT_EMPTY,
                 VTS_I4 VTS_I4 VTS_R8 VTS_R8 VTS_R8 VTS_R8)
DISP_FUNCTION_ID(CVistral2DCtrl, "DrawBitmapSH", kDrawBitmapSH, DrawBitmapSH, VT_EMPTY,
                 VTS_I4 VTS_I4 VTS_R8 VTS_R8 VTS_I2 VTS_I2)
DISP_FUNCTION_ID(CVistral2DCtrl, "SetUID", kSetUID, SetUID, VT_EMPTY, VTS_I4 VTS_I4)
DISP_FUNCTION_ID(CVistral2DCtrl, "DrawPointLoadPtr", kDrawPointLoadPtr, DrawPointLoadPtr, VT_EMPTY,
                 VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_BSTR)
DISP_FUNCTION_ID(CVistral2DCtrl, "DrawLineLoadPtr", kDrawLineLoadPtr, DrawLineLoadPtr, VT_EMPTY,
                 VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_BSTR VTS_BSTR)
DISP_FUNCTION_ID(CVistral2DCtrl, "DrawArc", kDrawArc, DrawArc, VT_EMPTY,
                 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8)
DISP_FUNCTION_ID(CVistral2DCtrl, "SetPMMarker", kSetPMMarker, SetPMMarker, VT_EMPTY,
                 VTS_R8 VTS_R8 VTS_I2)
DISP_FUNCTION_ID(CVistral2DCtrl, "EnableMouseMoveEvent", kEnableMouseMoveEvent,
                 EnableMouseMoveEvent, VT_EMPTY, VTS_BOOL)
DISP_FUNCTION_ID(CVistral2DCtrl, "DeleteUID", kDeleteUID, DeleteUID, VT_EMPTY, VTS_I4)
DISP_FUNCTION_ID(CVistral2DCtrl, "SetStandardCursor", kSetStandardCursor, SetStandardCursor,
                 VT_EMPTY, VTS_I4)
DISP_FUNCTION_ID(CVistral2DCtrl, "DrawPoint", kDrawPoint, DrawPoint, VT_EMPTY, VTS_R8 VTS_R8 VTS_R8)
DISP_FUNCTION_ID(CVistral2DCtrl, "DrawTitel", kDrawTitel, DrawTitel, VT_EMPTY,
                 VTS_BSTR VTS_I2 VTS_I2)
DISP_FUNCTION_ID(CVistral2DCtrl, "GetTextLengthWH", kGetTextLengthWH, GetTextLengthWH, VT_R8,
                 VTS_R8 VTS_BSTR)
DISP_FUNCTION_ID(CVistral2DCtrl, "GetTextLengthSH", kGetTextLengthSH, GetTextLengthSH, VT_R8,
                 VTS_I2 VTS_BSTR)
DISP_FUNCTION_ID(CVistral2DCtrl, "GetTextHeightSH", kGetTextHeightSH, GetTextHeightSH, VT_R8,
                 VTS_I2 VTS_BSTR)
DISP_FUNCTION_ID(CVistral2DCtrl, "SetZoomArea", kSetZoomArea, SetZoomArea, VT_EMPTY,
                 VTS_R8 VTS_R8 VTS_R8 VTS_R8)
DISP_FUNCTION_ID(CVistral2DCtrl, "SetAttributes", kSetAttributes, SetAttributes, VT_EMPTY,
                 VTS_I4 VTS_I4 VTS_I4 VTS_BOOL)
DISP_FUNCTION_ID(CVistral2DCtrl, "SetDragLine", kSetDragLine, SetDragLine, VT_EMPTY,
                 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_I4 VTS_I4)
DISP_FUNCTION_ID(CVistral2DCtrl, "SelectEntity", kSelectEntity, SelectEntity, VT_EMPTY,
                 VTS_I4 VTS_I4 VTS_I4 VTS_I4)
DISP_FUNCTION_ID(CVistral2DCtrl, "SaveAsEMF", kSaveAsEMF, SaveAsEMF, VT_EMPTY, VTS_BSTR)
DISP_FUNCTION_ID(CVistral2DCtrl, "SetUCS", kSetUCS, SetUCS, VT_EMPTY,
                 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8)
DISP_FUNCTION_ID(CVistral2DCtrl, "DrawMoment", kDrawMoment, DrawMoment, VT_EMPTY,
                 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR)
DISP_FUNCTION_ID(CVistral2DCtrl, "DrawTriangles", kDrawTriangles, DrawTriangles, VT_EMPTY,
                 VTS_I4 VTS_PR8 VTS_R8 VTS_R8 VTS_I4 VTS_I4)
DISP_FUNCTION_ID(CVistral2DCtrl, "DrawLevelCurve", kDrawLevelCurve, DrawLevelCurve, VT_EMPTY,
                 VTS_I4 VTS_PR8 VTS_R8 VTS_R8 VTS_I4 VTS_I4 VTS_BSTR VTS_R8 VTS_R8)
DISP_FUNCTION_ID(CVistral2DCtrl, "EnableToolTips", kEnableToolTips, EnableToolTips, VT_EMPTY,
                 VTS_BOOL VTS_I4)
DISP_FUNCTION_ID(CVistral2DCtrl, "SetToolTipText", kSetToolTipText, SetToolTipText, VT_EMPTY,
                 VTS_BSTR)
DISP_FUNCTION_ID(CVistral2DCtrl, "DrawSupport", kDrawSupport, DrawSupport, VT_EMPTY,
                 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BOOL)
DISP_FUNCTION_ID(CVistral2DCtrl, "LCCSet", kLCCSet, LCCSet, VT_EMPTY,
                 VTS_I4 VTS_PR8 VTS_R8 VTS_R8 VTS_I4)
DISP_FUNCTION_ID(CVistral2DCtrl, "LCCGetNumOfPolys", kLCCGetNumOfPolys, LCCGetNumOfPolys, VT_I4,
                 VTS_R8)
DISP_FUNCTION_ID(CVistral2DCtrl, "LCCGetPolySizes", kLCCGetPolySizes, LCCGetPolySizes, VT_EMPTY,
                 VTS_R8 VTS_PI4)
DISP_FUNCTION_ID(CVistral2DCtrl, "LCCReset", kLCCReset, LCCReset, VT_EMPTY, VTS_NONE)
DISP_FUNCTION_ID(CVistral2DCtrl, "LCCGetPolyPoints", kLCCGetPolyPoints, LCCGetPolyPoints, VT_EMPTY,
                 VTS_R8 VTS_I4 VTS_PR8 VTS_PR8)
DISP_FUNCTION_ID(CVistral2DCtrl, "GetZoomArea", kGetZoomArea, GetZoomArea, VT_EMPTY,
                 VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8)
DISP_FUNCTION_ID(CVistral2DCtrl, "EnableScripting", kEnableScripting, EnableScripting, VT_EMPTY,
                 VTS_BOOL)
DISP_FUNCTION_ID(CVistral2DCtrl, "DefineContextMenu", kDefineContextMenu, DefineContextMenu,
                 VT_EMPTY, VTS_BSTR VTS_I4 VTS_BOOL VTS_BOOL)
DISP_FUNCTION_ID(CVistral2DCtrl, "EnableCoordAxis", kEnableCoordAxis, EnableCoordAxis, VT_EMPTY,
                 VTS_BOOL VTS_BOOL VTS_BSTR VTS_BOOL VTS_BSTR)
DISP_FUNCTION_ID(CVistral2DCtrl, "SilentRedraw", kSilentRedraw, SilentRedraw, VT_EMPTY, VTS_NONE)
DISP_FUNCTION_ID(CVistral2DCtrl, "SaveAsXML", kSaveAsXML, SaveAsXML, VT_EMPTY, VTS_BSTR)
DISP_FUNCTION_ID(CVistral2DCtrl, "DrawSpring", kDrawSpring, DrawSpring, VT_EMPTY,
                 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR)
DISP_STOCKFUNC_ABOUTBOX()
END_DISPATCH_MAP()

BEGIN_EVENT_MAP(CVistral2DCtrl, COleControl)
EVENT_CUSTOM_ID("PointPicked", kPointPicked, FirePointPicked, VTS_R8 VTS_R8)
EVENT_CUSTOM_ID("MouseDragged", kMouseDragged, FireMouseDragged, VTS_R8 VTS_R8)
EVENT_CUSTOM_ID("UIDClicked", kUIDClicked, FireUIDClicked, VTS_I4 VTS_R8 VTS_R8 VTS_BOOL VTS_BOOL)
EVENT_CUSTOM_ID("EndDragging", kEndDragging, FireEndDragging, VTS_NONE)
EVENT_CUSTOM_ID("MouseMoved", kMouseMoved, FireMouseMoved, VTS_R8 VTS_R8)
EVENT_CUSTOM_ID("NeedToolTipText", kNeedToolTipText, FireNeedToolTipText, VTS_I4 VTS_R8 VTS_R8)
EVENT_CUSTOM_ID("ContextMenu", kContextMenu, FireContextMenu, VTS_I4)
END_EVENT_MAP()

void CVistral2DCtrl::FirePointPicked(double worldX, double worldY) {
  // The EVENT_PARAM list must match the EVENT_CUSTOM_ID entry for the same id; otherwise the
  // host's handler reads its arguments with the wrong types.
  FireEvent(kPointPicked, EVENT_PARAM(VTS_R8 VTS_R8), worldX, worldY);
}
void CVistral2DCtrl::FireMouseDragged(double dx, double dy) {
  // Passes on the two doubles it is given unchanged; the event map declares them as VTS_R8 VTS_R8.
  FireEvent(kMouseDragged, EVENT_PARAM(VTS_R8 VTS_R8), dx, dy);
}
void CVistral2DCtrl::FireUIDClicked(LONG UID, double dx, double dy, BOOL bCtrlKey, BOOL bShiftKey) {
  // Arguments go in the declared order: id, the two doubles, then the Ctrl and Shift flags as
  // BOOL.
  FireEvent(kUIDClicked, EVENT_PARAM(VTS_I4 VTS_R8 VTS_R8 VTS_BOOL VTS_BOOL), UID, dx, dy, bCtrlKey,
            bShiftKey);
}
void CVistral2DCtrl::FireEndDragging() {
  // Carries no arguments, so the parameter list is VTS_NONE on both sides.
  FireEvent(kEndDragging, EVENT_PARAM(VTS_NONE));
}
void CVistral2DCtrl::FireMouseMoved(double dx, double dy) {
  // Sent only as often as the caller invokes it; this method adds no filtering of its own.
  FireEvent(kMouseMoved, EVENT_PARAM(VTS_R8 VTS_R8), dx, dy);
}
void CVistral2DCtrl::FireNeedToolTipText(LONG UID, double wx, double wy) {
  // The host answers by calling SetToolTipText, the dispatch method that carries the text back.
  FireEvent(kNeedToolTipText, EVENT_PARAM(VTS_I4 VTS_R8 VTS_R8), UID, wx, wy);
}
void CVistral2DCtrl::FireContextMenu(LONG menuID) {
  // The single argument is the menu id the caller passes, forwarded as VTS_I4.
  FireEvent(kContextMenu, EVENT_PARAM(VTS_I4), menuID);
}

void CVistral2DCtrl::AboutBox() {
  // Modal: the call returns only after the dialog closes.
  CDialog about(IDD_ABOUTBOX_VISTRAL2D);
  about.DoModal();
}

// ---- Class factories and registration ------------------------------------------------------

IMPLEMENT_OLECREATE_EX(CVistral2DCtrl, kProgId, 0xACFAC474, 0x4C4B, 0x4533, 0xBF, 0x4D, 0x45, 0xF9,
                       0x93, 0x63, 0xB5, 0x03)

BOOL CVistral2DCtrl::CVistral2DCtrlFactory::UpdateRegistry(BOOL registering) {
  // Unregistering removes the class and its prog id; the other arguments matter only when
  // registering.
  if (!registering) return AfxOleUnregisterClass(m_clsid, m_lpszProgID);
  // The display name comes from the string table, and the toolbox bitmap from IDB_VISTRAL2D. The
  // flags mark the control insertable and apartment-threaded, with kMiscStatus and the same type
  // library id and version that DllRegisterServer registers.
  return AfxOleRegisterControlClass(VexOleThisModule(), m_clsid, m_lpszProgID,
                                    ModuleString(IDS_VISTRAL2D), IDB_VISTRAL2D,
                                    afxRegInsertable | afxRegApartmentThreading, kMiscStatus,
                                    kTypeLibId, kTypeLibMajor, kTypeLibMinor);
}

// The property page: a registered class with a placeholder dialog.
class CVistral2DPropPage : public COlePropertyPage {
 public:
  // The dialog and caption resource ids are the page ones from the module's Resource enum.
  CVistral2DPropPage() : COlePropertyPage(IDD_PROPPAGE_VISTRAL2D, IDS_VISTRAL2D_PPG_CAPTION) {}
  // Declares the class factory and the guid member that PROPPAGEID below refers to.
  DECLARE_OLECREATE_EX(CVistral2DPropPage)
};

// The numbers must stay equal to kPropPageClassId, since the macro takes the parts one by one and
// not the constant.
IMPLEMENT_OLECREATE_EX(CVistral2DPropPage, kPropPageProgId, 0x82DDAA1E, 0x4C2F, 0x46F6, 0xBF, 0x84,
                       0xFD, 0x0E, 0x31, 0x2A, 0xC2, 0x84)

BOOL CVistral2DPropPage::CVistral2DPropPageFactory::UpdateRegistry(BOOL registering) {
  // No prog id is passed, so only the class id is named for removal.
  if (!registering) return AfxOleUnregisterClass(m_clsid, nullptr);
  // Registers the page under its name from the string table.
  return AfxOleRegisterPropertyPageClass(VexOleThisModule(), m_clsid,
                                         ModuleString(IDS_VISTRAL2D_PPG), 0);
}

// The count given here must equal the number of PROPPAGEID entries that follow, which is one.
BEGIN_PROPPAGEIDS(CVistral2DCtrl, 1)
PROPPAGEID(CVistral2DPropPage::guid)
END_PROPPAGEIDS(CVistral2DCtrl)

IMPLEMENT_OLE_MODULE_EXPORTS()

extern "C" VEX_EXPORT HRESULT DllRegisterServer() {
  // Registration and unregistration use the same call and differ only in the last flag, so both
  // name the same type library id, version and description.
  return AfxOleUpdateModuleRegistry(VexOleThisModule(), kTypeLibId, kTypeLibMajor, kTypeLibMinor,
                                    "Vistral2D ActiveX Control module", TRUE);
}

extern "C" VEX_EXPORT HRESULT DllUnregisterServer() {
  // Passes the same arguments as DllRegisterServer, with FALSE selecting removal.
  return AfxOleUpdateModuleRegistry(VexOleThisModule(), kTypeLibId, kTypeLibMajor, kTypeLibMinor,
                                    "Vistral2D ActiveX Control module", FALSE);
}
