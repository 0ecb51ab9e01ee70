// The templates of the about box and the installation data dialog. The about box's controls
// lie in its right quarter, which its background pictures keep plain, and are no wider than
// the layout lets them be for them to end inside the client area.
#include "platform/ui/control_defs.h"
#include "platform/ui/dialog_template.h"
#include "suite_services/about_resource.h"

namespace {

// A quarter of the dialog's 392 units: the layout's rule that every control end inside the
// client area allows no more width than that, and the title and description lose 5 % of the
// client width to it.
constexpr int kLeft = 294;
constexpr int kWidth = 98;

const DialogItemTemplate kInfoItems[] = {
    // Room for the title's version and a description of a few words to wrap.
    {"STATIC", "", IDC_INFO_TITLE, {kLeft, 4, kWidth, 48}, SS_LEFT},
    {"STATIC", "", IDC_INFO_DESCRIPTION, {kLeft, 52, kWidth, 30}, SS_LEFT},
    // Two lines high, as the longest text needs a quarter of the dialog's width and more. Tops
    // on whole multiples of 8 units make every button equally high in pixels, so the layout
    // stacks them evenly.
    {"BUTTON", "ORVANE im Web", IDC_INFO_WEB, {kLeft, 144, kWidth, 20},
     BS_PUSHBUTTON | BS_MULTILINE | WS_TABSTOP},
    {"BUTTON", "E-Mail an ORVANE", IDC_INFO_MAIL, {kLeft, 168, kWidth, 20},
     BS_PUSHBUTTON | BS_MULTILINE | WS_TABSTOP},
    {"BUTTON", "Versionsbeschreibung", IDC_INFO_DOCUMENT, {kLeft, 192, kWidth, 20},
     BS_PUSHBUTTON | BS_MULTILINE | WS_TABSTOP},
    {"BUTTON", "Neuerungen neueste Version", IDC_INFO_NEWEST, {kLeft, 216, kWidth, 20},
     BS_PUSHBUTTON | BS_MULTILINE | WS_TABSTOP},
    {"STATIC", "© ORVANE GmbH", IDC_INFO_COPYRIGHT, {kLeft, 92, kWidth, 8}, SS_LEFT},
    {"STATIC", "ORVANE GmbH\nMusterstraße 12\n12345 Musterstadt\nDrücken Sie F1 für Systeminfo",
     IDC_INFO_ADDRESS,
     {kLeft, 102, kWidth, 42},
     SS_LEFT},
    {"STATIC",
     "Tel. 0123 4567-0\nFax 0123 4567-99\ninfo@orvane.example\nwww.orvane.example",
     IDC_INFO_CONTACT,
     {kLeft, 240, 58, 34},
     SS_LEFT},
};

const DialogItemTemplate kSetupInfoItems[] = {
    {"BUTTON", "", IDC_STATIC, {7, 4, 398, 230}, BS_GROUPBOX},
    {"EDIT", "", IDC_SETUPINFO_TEXT, {14, 16, 384, 212},
     ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
    {"BUTTON", "Kopieren Zwischenablage", IDC_SETUPINFO_COPY, {7, 242, 100, 14},
     BS_PUSHBUTTON | WS_TABSTOP},
};

const DialogTemplate kInfo = {IDD_DLGINFO2,
                              "",
                              {0, 0, 392, 289},
                              DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
                              0,
                              "MS Sans Serif",
                              8,
                              kInfoItems};

const DialogTemplate kSetupInfo = {IDD_SETUPINFO,
                                   "Installationen auf diesem Rechner",
                                   {0, 0, 412, 265},
                                   DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                   0,
                                   "MS Sans Serif",
                                   8,
                                   kSetupInfoItems};

const DialogTemplateRegistration kRegistrations[] = {DialogTemplateRegistration(kInfo),
                                                     DialogTemplateRegistration(kSetupInfo)};

}  // namespace
