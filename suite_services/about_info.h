// The texts behind the about box and the installation data: its title, the names and paths it
// derives from the host's program name, and the system information text.
#pragma once

#include "platform/base/afx.h"
#include "suite_services/version_check.h"

// "name  8.50" up to version 2010, else "name  2023 (SP 01)", or "name  2023" without a
// service pack.
CString AboutTitle(LPCTSTR name, double version);

// What the about box derives from the host's program name.
struct CAboutNames {
  CString strName;      // without a "|DOC=...|" part
  CString strTitle;     // likewise, with the version suffix kept
  CString strDocument;  // the version description document, inside form; may be empty
  UINT nBitmap = 0;     // background bitmap resource
  BOOL bShowTitle = TRUE;
};

constexpr UINT kAboutBitmapGantry = 1139;
constexpr UINT kAboutBitmapLifter = 1144;
constexpr UINT kAboutBitmapDefault = 1149;

// root: the folder the "txt" folder lies in, without a trailing backslash. Programs of the
// Kestrel Gantry family take the language of their own user interface from the registry.
CAboutNames AboutNames(LPCTSTR name, LPCTSTR title, LPCTSTR root);

// TRUE when path (inside form) is a regular file that opens for reading.
BOOL AboutDocumentReadable(LPCTSTR path);

// The installation data: registry values, write access to the install folder, and every
// product of check with an installed version above 0.01 (as read before the call).
CString SetupInfoText(const CVersionCheck& check);

// The file name as one segment of an address: UTF-8, every byte but the unreserved ones
// (letters, digits, "-", ".", "_", "~") as "%XX".
CString EncodeAddressSegment(LPCTSTR name);
