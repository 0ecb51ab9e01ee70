// The resources every control module carries, with texts that follow from the control's name:
// the control's type name, the property page's name and caption (string resources), the about
// box (the module's icon, "<name> Control, Version 1.0" and OK, captioned "About <name>
// Control") and the property page dialog, which holds a placeholder text only.
//
// Header only: a module defines one object at namespace scope, so the templates lie in the
// module's own data and are found by its instance handle, as its resources are.
#pragma once

#include <string>

#include "platform/base/cstring.h"
#include "platform/base/restrict_alarm.h"
#include "platform/ui/app.h"
#include "platform/ui/dialog_template.h"

class ControlModuleResources {
 public:
  struct Ids {
    UINT controlName;
    UINT pageName;
    UINT pageCaption;
    UINT aboutBox;
    UINT propertyPage;
    UINT icon;
  };

  VEX_RESTRICT_ALARM_OFF
  ControlModuleResources(LPCTSTR name, const Ids& ids)
      : m_controlName(CString(name) + " Control"),
        m_pageName(CString(name) + " Property Page"),
        m_aboutCaption("About " + m_controlName),
        m_aboutText(m_controlName + ", Version 1.0"),
        m_iconName("#" + std::to_string(ids.icon)),
        m_placeholder("TODO: Place controls to manipulate properties of " + m_controlName +
                      " on this dialog.") {
    m_strings[0] = {ids.controlName, m_controlName};
    m_strings[1] = {ids.pageName, m_pageName};
    m_strings[2] = {ids.pageCaption, "General"};
    RegisterStringTable(m_strings);

    // An icon static names its icon resource as its text, the way resource scripts store it.
    m_aboutItems[0] = {"STATIC", m_iconName, -1, {10, 10, 20, 20}, SS_ICON};
    m_aboutItems[1] = {"STATIC", m_aboutText, -1, {40, 10, 170, 8}, SS_LEFT | SS_NOPREFIX};
    m_aboutItems[2] = {
        "BUTTON", "OK", IDOK, {176, 7, 50, 14}, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP};
    m_about = {ids.aboutBox,
               m_aboutCaption,
               {0, 0, 234, 55},
               DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
               0,
               "MS Sans Serif",
               8,
               m_aboutItems};
    RegisterDialogTemplate(m_about);

    m_pageItems[0] = {"STATIC", m_placeholder, -1, {7, 25, 229, 16}, SS_LEFT};
    m_page = {ids.propertyPage, nullptr, {0, 0, 250, 62}, WS_CHILD, 0,
              "MS Sans Serif",  8,       m_pageItems};
    RegisterDialogTemplate(m_page);
  }
  VEX_RESTRICT_ALARM_ON
  ~ControlModuleResources() {
    UnregisterDialogTemplate(m_page);
    UnregisterDialogTemplate(m_about);
    UnregisterStringTable(m_strings);
  }
  ControlModuleResources(const ControlModuleResources&) = delete;
  ControlModuleResources& operator=(const ControlModuleResources&) = delete;

 private:
  CString m_controlName;
  CString m_pageName;
  CString m_aboutCaption;
  CString m_aboutText;
  CString m_iconName;
  CString m_placeholder;
  StringTableEntry m_strings[3]{};
  DialogItemTemplate m_aboutItems[3]{};
  DialogTemplate m_about{};
  DialogItemTemplate m_pageItems[1]{};
  DialogTemplate m_page{};
};
