// PaintMetaFile.
#include "suite_services/paint_metafile.h"

#include "platform/base/messagebox.h"
#include "platform/gdi/raw_resources.h"
#include "platform/shell/module_library.h"

void PaintMetaFile(CStatic* control, UINT id, LPCTSTR module) {
  // Any exception, including one from a message box, ends the call silently and leaves the control
  // as it was.
  try {
    if (control == nullptr || module == nullptr) return;
    // GetModuleHandle only finds a module already loaded into the process; it never loads one.
    const HMODULE handle = GetModuleHandle(module);
    if (handle == nullptr) {
      CString text;
      text.Format("PaintMetaFile: GetModuleHandle('%s')failed!", module);
      AfxMessageBox(text);
      return;
    }
    // The type is matched by its string name, while the id is numeric through MAKEINTRESOURCE.
    const HRSRC resource = FindResource(handle, MAKEINTRESOURCE(id), "PNG");
    if (resource == nullptr) {
      AfxMessageBox("PaintMetaFile: FindResource failed");
      return;
    }
    const HGLOBAL loaded = LoadResource(handle, resource);
    if (loaded == nullptr) {
      AfxMessageBox("PaintMetaFile: LoadResource failed");
      return;
    }
    const LPVOID bytes = LockResource(loaded);
    if (bytes == nullptr) {
      AfxMessageBox("PaintMetaFile: LockResource failed");
      return;
    }
    // The size comes from the same resource, so the metafile is built from exactly the resource's
    // bytes.
    const HENHMETAFILE metafile =
        SetEnhMetaFileBits(SizeofResource(handle, resource), static_cast<const BYTE*>(bytes));
    if (metafile == nullptr) {
      AfxMessageBox("PaintMetaFile: SetEnhMetaFileBits failed");
      return;
    }
    control->SendMessage(STM_SETIMAGE, IMAGE_ENHMETAFILE, reinterpret_cast<LPARAM>(metafile));
  } catch (...) {
  }
}
