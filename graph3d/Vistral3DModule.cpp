// The 3D control module: the control's dispatch and event interfaces, the methods later parts
// of the control fill in, the class factories of the control and its property page, their
// registration and the module's resources. The exports are in module/, with the application.
#include "graph3d/Vistral3DCtrl.h"
#include "graph3d/Vistral3DIds.h"
#include "platform/ole/control_module_resources.h"
#include "platform/ole/registration.h"
#include "platform/ui/dialog.h"

using namespace vistral3d;

// Catches an enumerator inserted into or removed from DispatchId. There are 45 methods from
// kRedraw = 1 through kSetInputMode, in the order of the dispatch map below.
static_assert(kSetInputMode == 45, "the dispatch identifiers are the positions in the interface");

namespace {

// ---- Resources ---------------------------------------------------------------------------

const ControlModuleResources kResources("Vistral3D",
                                        {IDS_VISTRAL3D, IDS_VISTRAL3D_PPG,
                                         IDS_VISTRAL3D_PPG_CAPTION, IDD_ABOUTBOX_VISTRAL3D,
                                         IDD_PROPPAGE_VISTRAL3D, IDI_ABOUTDLL});

// Loads one of this module's string resources. LoadString truncates anything longer than the
// 256-char buffer and returns 0 for a missing id; in that case an empty CString is returned
// instead of the untouched buffer.
CString ModuleString(UINT id) {
  char text[256];
  return LoadString(VexOleThisModule(), id, text, sizeof text) > 0 ? CString(text) : CString();
}

}  // namespace

// ---- Dispatch and event interfaces --------------------------------------------------------

BEGIN_DISPATCH_MAP(CVistral3DCtrl, COleControl)
DISP_FUNCTION_ID(CVistral3DCtrl, "Redraw", kRedraw, Redraw, VT_EMPTY, VTS_NONE)
DISP_FUNCTION_ID(CVistral3DCtrl, "DrawPolylinePtr", kDrawPolylinePtr, DrawPolylinePtr, VT_EMPTY,
                 VTS_I2 VTS_PR4)
DISP_FUNCTION_ID(CVistral3DCtrl, "DrawPolygonPtr", kDrawPolygonPtr, DrawPolygonPtr, VT_EMPTY,
                 VTS_I2 VTS_PR4 VTS_BOOL)
DISP_FUNCTION_ID(CVistral3DCtrl, "DrawBoxPtr", kDrawBoxPtr, DrawBoxPtr, VT_EMPTY,
                 VTS_PR4 VTS_BOOL VTS_BOOL)
DISP_FUNCTION_ID(CVistral3DCtrl, "DefineProfilePtr", kDefineProfilePtr, DefineProfilePtr, VT_I4,
                 VTS_I4 VTS_PR4)
DISP_FUNCTION_ID(CVistral3DCtrl, "ExtrudePtr", kExtrudePtr, ExtrudePtr, VT_EMPTY,
                 VTS_PR4 VTS_PR4 VTS_I4 VTS_I4 VTS_R4)
DISP_FUNCTION_ID(CVistral3DCtrl, "UpdateControlRect", kUpdateControlRect, UpdateControlRect,
                 VT_EMPTY, VTS_I2 VTS_I2 VTS_I2 VTS_I2)
DISP_FUNCTION_ID(CVistral3DCtrl, "KeyPressed", kKeyPressed, KeyPressed, VT_EMPTY, VTS_I2)
DISP_FUNCTION_ID(CVistral3DCtrl, "DrawText2DPtr", kDrawText2DPtr, DrawText2DPtr, VT_EMPTY,
                 VTS_PR4 VTS_BSTR)
DISP_FUNCTION_ID(CVistral3DCtrl, "ExtrudeAlongPolyPtr", kExtrudeAlongPolyPtr, ExtrudeAlongPolyPtr,
                 VT_EMPTY, VTS_I4 VTS_PR4 VTS_I4 VTS_R4)
DISP_FUNCTION_ID(CVistral3DCtrl, "SetUCSPtr", kSetUCSPtr, SetUCSPtr, VT_EMPTY,
                 VTS_PR4 VTS_PR4 VTS_PR4 VTS_PR4 VTS_BOOL)
DISP_FUNCTION_ID(CVistral3DCtrl, "SetBackgroundColor", kSetBackgroundColor, SetBackgroundColor,
                 VT_EMPTY, VTS_I4)
DISP_FUNCTION_ID(CVistral3DCtrl, "DrawPointLoadPtr", kDrawPointLoadPtr, DrawPointLoadPtr, VT_EMPTY,
                 VTS_PR4 VTS_PR4 VTS_R4 VTS_R4 VTS_BSTR)
DISP_FUNCTION_ID(CVistral3DCtrl, "DrawLineLoadPtr", kDrawLineLoadPtr, DrawLineLoadPtr, VT_EMPTY,
                 VTS_PR4 VTS_PR4 VTS_PR4 VTS_R4 VTS_R4 VTS_R4 VTS_I4 VTS_BSTR VTS_BSTR)
DISP_FUNCTION_ID(CVistral3DCtrl, "DrawAreaLoadPtr", kDrawAreaLoadPtr, DrawAreaLoadPtr, VT_EMPTY,
                 VTS_I4 VTS_PR4 VTS_PR4 VTS_R4 VTS_PR4 VTS_BSTR)
DISP_FUNCTION_ID(CVistral3DCtrl, "SetAttributes", kSetAttributes, SetAttributes, VT_EMPTY,
                 VTS_I4 VTS_BOOL VTS_BSTR VTS_I2 VTS_R4)
DISP_FUNCTION_ID(CVistral3DCtrl, "DrawText3DPtr", kDrawText3DPtr, DrawText3DPtr, VT_EMPTY,
                 VTS_PR4 VTS_BSTR)
DISP_FUNCTION_ID(CVistral3DCtrl, "DrawDimPtr", kDrawDimPtr, DrawDimPtr, VT_EMPTY,
                 VTS_PR4 VTS_PR4 VTS_PR4 VTS_PR4 VTS_BSTR)
DISP_FUNCTION_ID(CVistral3DCtrl, "SetDimParams", kSetDimParams, SetDimParams, VT_EMPTY,
                 VTS_I4 VTS_BOOL VTS_I2 VTS_R4)
DISP_FUNCTION_ID(CVistral3DCtrl, "DrawTitle", kDrawTitle, DrawTitle, VT_EMPTY, VTS_I2 VTS_BSTR)
DISP_FUNCTION_ID(CVistral3DCtrl, "DrawMoment", kDrawMoment, DrawMoment, VT_EMPTY,
                 VTS_PR4 VTS_PR4 VTS_R4 VTS_BSTR VTS_BSTR VTS_BSTR)
DISP_FUNCTION_ID(CVistral3DCtrl, "DrawSupport", kDrawSupport, DrawSupport, VT_EMPTY,
                 VTS_PR4 VTS_PR4 VTS_PR4 VTS_R4 VTS_BOOL)
DISP_FUNCTION_ID(CVistral3DCtrl, "DeleteGraphic", kDeleteGraphic, DeleteGraphic, VT_EMPTY,
                 VTS_BOOL VTS_BOOL VTS_BOOL)
DISP_FUNCTION_ID(CVistral3DCtrl, "ExtrudeAlongPolyExPtr", kExtrudeAlongPolyExPtr,
                 ExtrudeAlongPolyExPtr, VT_EMPTY, VTS_I4 VTS_PR4 VTS_PI4 VTS_PR4)
DISP_FUNCTION_ID(CVistral3DCtrl, "DrawPolygon2Ptr", kDrawPolygon2Ptr, DrawPolygon2Ptr, VT_EMPTY,
                 VTS_I4 VTS_PI4 VTS_PR4 VTS_BOOL)
DISP_FUNCTION_ID(CVistral3DCtrl, "DefineProfile2Ptr", kDefineProfile2Ptr, DefineProfile2Ptr, VT_I4,
                 VTS_I4 VTS_PI4 VTS_PR4)
DISP_FUNCTION_ID(CVistral3DCtrl, "DrawTriangles", kDrawTriangles, DrawTriangles, VT_EMPTY,
                 VTS_I4 VTS_PR4 VTS_R4 VTS_R4 VTS_I4 VTS_I4)
DISP_FUNCTION_ID(CVistral3DCtrl, "DrawLevelCurve", kDrawLevelCurve, DrawLevelCurve, VT_EMPTY,
                 VTS_I4 VTS_PR8 VTS_R8 VTS_R8 VTS_I4 VTS_I4 VTS_BSTR VTS_R8)
DISP_FUNCTION_ID(CVistral3DCtrl, "DrawText3D2Ptr", kDrawText3D2Ptr, DrawText3D2Ptr, VT_EMPTY,
                 VTS_PR4 VTS_BSTR VTS_BOOL)
DISP_FUNCTION_ID(CVistral3DCtrl, "GetProjDataLength", kGetProjDataLength, GetProjDataLength, VT_I4,
                 VTS_NONE)
DISP_FUNCTION_ID(CVistral3DCtrl, "GetProjData", kGetProjData, GetProjData, VT_EMPTY, VTS_PR4)
DISP_FUNCTION_ID(CVistral3DCtrl, "SetProjData", kSetProjData, SetProjData, VT_EMPTY, VTS_PR4)
DISP_FUNCTION_ID(CVistral3DCtrl, "SaveAsBMP", kSaveAsBMP, SaveAsBMP, VT_EMPTY, VTS_BSTR)
DISP_FUNCTION_ID(CVistral3DCtrl, "AddUCSPtr", kAddUCSPtr, AddUCSPtr, VT_EMPTY,
                 VTS_PR4 VTS_PR4 VTS_PR4 VTS_PR4 VTS_BOOL)
DISP_FUNCTION_ID(CVistral3DCtrl, "ResetView", kResetView, ResetView, VT_EMPTY,
                 VTS_I4 VTS_BOOL VTS_BOOL)
DISP_FUNCTION_ID(CVistral3DCtrl, "DefineContextMenu", kDefineContextMenu, DefineContextMenu,
                 VT_EMPTY, VTS_BSTR VTS_I4 VTS_BOOL VTS_BOOL)
DISP_FUNCTION_ID(CVistral3DCtrl, "DrawCylinder", kDrawCylinder, DrawCylinder, VT_EMPTY,
                 VTS_PR4 VTS_PR4 VTS_R4 VTS_R4)
DISP_FUNCTION_ID(CVistral3DCtrl, "EnableCoordAxis", kEnableCoordAxis, EnableCoordAxis, VT_EMPTY,
                 VTS_BOOL VTS_BSTR VTS_BSTR VTS_BSTR)
DISP_FUNCTION_ID(CVistral3DCtrl, "TriangulatePolygon", kTriangulatePolygon, TriangulatePolygon,
                 VT_I4, VTS_I4 VTS_PR4)
DISP_FUNCTION_ID(CVistral3DCtrl, "GetTriangulatedPolygon", kGetTriangulatedPolygon,
                 GetTriangulatedPolygon, VT_I4, VTS_PR4)
DISP_FUNCTION_ID(CVistral3DCtrl, "DrawSpring", kDrawSpring, DrawSpring, VT_EMPTY,
                 VTS_PR4 VTS_PR4 VTS_R4 VTS_BSTR VTS_BOOL)
DISP_FUNCTION_ID(CVistral3DCtrl, "SetUID", kSetUID, SetUID, VT_EMPTY, VTS_I4 VTS_I4)
DISP_FUNCTION_ID(CVistral3DCtrl, "GetSelectionSet", kGetSelectionSet, GetSelectionSet, VT_I4,
                 VTS_PI4)
DISP_FUNCTION_ID(CVistral3DCtrl, "SetSelectionSet", kSetSelectionSet, SetSelectionSet, VT_EMPTY,
                 VTS_I4 VTS_PI4)
DISP_FUNCTION_ID(CVistral3DCtrl, "SetInputMode", kSetInputMode, SetInputMode, VT_I4, VTS_I4)
DISP_STOCKFUNC_ABOUTBOX()
END_DISPATCH_MAP()

BEGIN_EVENT_MAP(CVistral3DCtrl, COleControl)
EVENT_CUSTOM_ID("ContextMenu", kContextMenu, FireContextMenu, VTS_I4)
EVENT_CUSTOM_ID("SelectionSetChanged", kSelectionSetChanged, FireSelectionSetChanged, VTS_NONE)
EVENT_CUSTOM_ID("UIDClicked", kUIDClicked, FireUIDClicked, VTS_I4)
END_EVENT_MAP()

void CVistral3DCtrl::FireContextMenu(LONG menuID) {
  // The parameter list given to EVENT_PARAM must match the types in the event map entry, here one
  // VTS_I4, or the container receives the wrong arguments.
  FireEvent(kContextMenu, EVENT_PARAM(VTS_I4), menuID);
}
void CVistral3DCtrl::FireSelectionSetChanged() {
  // No parameters, as declared with VTS_NONE in the event map; the container must ask for the new
  // selection itself, for example through GetSelectionSet.
  FireEvent(kSelectionSetChanged, EVENT_PARAM(VTS_NONE));
}
void CVistral3DCtrl::FireUIDClicked(LONG UID) {
  // Passes the identifier as the event's single long argument, matching the map's VTS_I4.
  FireEvent(kUIDClicked, EVENT_PARAM(VTS_I4), UID);
}

// Reached through the stock AboutBox dispatch entry. The dialog is modal, so the call returns only
// after the user closes it.
void CVistral3DCtrl::AboutBox() {
  CDialog about(IDD_ABOUTBOX_VISTRAL3D);
  about.DoModal();
}

// ---- Class factories and registration ------------------------------------------------------

IMPLEMENT_OLECREATE_EX(CVistral3DCtrl, kProgId, 0x6DD8540C, 0x96A5, 0x4BDF, 0x89, 0x75, 0x05, 0x62,
                       0x98, 0xC0, 0xC0, 0x93)

BOOL CVistral3DCtrl::CVistral3DCtrlFactory::UpdateRegistry(BOOL registering) {
  // Unregistering removes the class and its ProgID. Registering passes the display name from the
  // string resources, the toolbox bitmap, the insertable and apartment-threading flags, the misc
  // status bits and the type library identity from Vistral3DIds.h.
  if (!registering) return AfxOleUnregisterClass(m_clsid, m_lpszProgID);
  return AfxOleRegisterControlClass(VexOleThisModule(), m_clsid, m_lpszProgID,
                                    ModuleString(IDS_VISTRAL3D), IDB_VISTRAL3D,
                                    afxRegInsertable | afxRegApartmentThreading, kMiscStatus,
                                    kTypeLibId, kTypeLibMajor, kTypeLibMinor);
}

// The property page: a registered class with a placeholder dialog.
class CVistral3DPropPage : public COlePropertyPage {
 public:
  // Builds the page from its dialog template and its caption string, both resources of this
  // module.
  CVistral3DPropPage() : COlePropertyPage(IDD_PROPPAGE_VISTRAL3D, IDS_VISTRAL3D_PPG_CAPTION) {}
  // Gives the page its class factory and the guid member that PROPPAGEID lists below.
  DECLARE_OLECREATE_EX(CVistral3DPropPage)
};

// These literal numbers are the parts of kPropPageClassId and must be changed together with it.
IMPLEMENT_OLECREATE_EX(CVistral3DPropPage, kPropPageProgId, 0x68C9CBFC, 0x6E69, 0x4B6B, 0xBC, 0x8B,
                       0x44, 0x04, 0xC1, 0x98, 0xF8, 0xD1)

BOOL CVistral3DPropPage::CVistral3DPropPageFactory::UpdateRegistry(BOOL registering) {
  // Unregistering passes no ProgID, so only the class entry is removed. Registration gives the
  // page's display name and 0 for the registration flags.
  if (!registering) return AfxOleUnregisterClass(m_clsid, nullptr);
  return AfxOleRegisterPropertyPageClass(VexOleThisModule(), m_clsid,
                                         ModuleString(IDS_VISTRAL3D_PPG), 0);
}

// The count, 1, must equal the number of PROPPAGEID entries that follow. A container asking for
// the control's property pages gets this single page.
BEGIN_PROPPAGEIDS(CVistral3DCtrl, 1)
PROPPAGEID(CVistral3DPropPage::guid)
END_PROPPAGEIDS(CVistral3DCtrl)
