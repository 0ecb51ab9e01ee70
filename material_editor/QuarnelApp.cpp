// CQuarnelApp, CFenuCmdLineInfo.
#include "material_editor/QuarnelApp.h"

#include <string_view>

#include "platform/base/codepage.h"

namespace {

// The lead byte's high bits give the length. The Windows-1252 "é", the single byte 0xE9, reads as
// a three-byte lead without continuation bytes and fails. Its UTF-8 form, C3 A9, decodes to 0xE9
// and passes.
bool IsValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    unsigned int minimum = 0;
    unsigned int code = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, minimum = 0x80, code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, minimum = 0x800, code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, minimum = 0x10000, code = lead & 0x07;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are no UTF-8 a shell would give.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

}  // namespace

void CFenuCmdLineInfo::ParseParam(LPCTSTR param, BOOL, BOOL) {
  // A null param is read as empty text, which passes the check, so the CString is never built from
  // null.
  const std::string_view text(param != nullptr ? param : "");
  m_params.Add(IsValidUtf8(text) ? CString(Utf8ToCp1252(text).c_str()) : CString(param));
}

void CQuarnelApp::ApplyParameters(const CStringArray& params, CQuarnelDlg& dialog) {
  for (int i = 0; i < params.GetSize(); ++i) {
    const CString& param = params[i];
    if (param.CompareNoCase("vexmode") == 0) {
      dialog.m_makerMode = 1;
      continue;
    }
    if (param.CompareNoCase("Kestrel64") == 0) {
      dialog.m_editionFlag = 1;
      continue;
    }
    // Flags are matched whole first, so "vexmode=1" arrives here and is dropped as an unknown key.
    // "kat=a=b" splits at the first '=' and gives the value "a=b".
    const int equals = param.Find('=');
    if (equals < 0) continue;
    const CString key = param.Left(equals);
    const CString value = param.Mid(equals + 1);
    if (key.CompareNoCase("kat") == 0) {
      dialog.m_kat = value;
    } else if (key.CompareNoCase("ukat") == 0) {
      dialog.m_ukat = value;
    } else if (key.CompareNoCase("norm") == 0) {
      dialog.m_norm = value;
    } else if (key.CompareNoCase("objekt") == 0) {
      dialog.m_objekt = value;
    }
  }
}

BOOL CQuarnelApp::InitInstance() {
  AfxEnableControlContainer();
  CFenuCmdLineInfo info;
  ParseCommandLine(info);
  CQuarnelDlg dialog;
  // The modes and preselection go into the dialog before DoModal, so OnInitDialog already sees
  // them.
  ApplyParameters(info.m_params, dialog);
  m_pMainWnd = &dialog;
  dialog.DoModal();
  // The dialog lives in this stack frame, so the main window pointer is cleared before the dialog
  // is destroyed.
  m_pMainWnd = nullptr;
  // The program ends with the dialog.
  return FALSE;
}
