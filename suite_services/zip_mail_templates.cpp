// The support wizard's dialog templates: the three pages, each with the picture down its left
// side and its title at the top, and the explanation dialog.
#include "platform/base/messagebox.h"
#include "platform/ui/control_defs.h"
#include "platform/ui/dialog_template.h"
#include "suite_services/zip_mail_resource.h"

namespace {

// DS_SETFONT makes each page use the font named in its template, MS Sans Serif 8; WS_CHILD and
// WS_CAPTION suit a property page, which lives as a child of the sheet and whose caption becomes
// its title.
constexpr DWORD kPageStyle = DS_SETFONT | WS_CHILD | WS_DISABLED | WS_CAPTION;
constexpr DialogUnitRect kPageRect = {0, 0, 317, 193};
// The picture fills the left 80 of the 317 units at the full height of 193; every other control
// starts at x = 90, ten units clear of it.
constexpr DialogUnitRect kPictureRect = {0, 0, 80, 193};
// At 90 + 220 the title ends at 310, inside the page's 317.
constexpr DialogUnitRect kTitleRect = {90, 8, 220, 12};

// Used by the page of IDD_ZIPMAIL_WIZ3; the combo box's height of 60 covers its dropped list as
// well, and the field itself is much shorter.
const DialogItemTemplate kMessageItems[] = {
    {"STATIC", "", IDC_ZIPMAIL_PICTURE, kPictureRect, SS_BITMAP},
    {"STATIC", "Willkommen zum eMail - Assistenten", IDC_ZIPMAIL_TITLE, kTitleRect, SS_LEFT},
    {"STATIC", "Empfänger:", IDC_STATIC, {90, 40, 215, 8}, SS_LEFT},
    {"COMBOBOX",
     "",
     IDC_ZIPMAIL_RECIPIENT,
     {90, 50, 215, 60},
     CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP},
    {"STATIC", "Betreff:", IDC_STATIC, {90, 72, 215, 8}, SS_LEFT},
    {"EDIT", "", IDC_ZIPMAIL_SUBJECT, {90, 82, 215, 12}, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {"BUTTON",
     "Erläuterungen zu Ihrer Anfrage",
     IDC_ZIPMAIL_EXPLAIN,
     {90, 106, 130, 14},
     BS_PUSHBUTTON | WS_TABSTOP},
};

// The edit field (90 to 250) and the "ändern" button (255 to 305) end at the same right edge, 305,
// as the 215-unit rows above and below them.
const DialogItemTemplate kArchiveItems[] = {
    {"STATIC", "", IDC_ZIPMAIL_PICTURE, kPictureRect, SS_BITMAP},
    {"STATIC", "Anlegen eines Zip-Archivs", IDC_ZIPMAIL_TITLE, kTitleRect, SS_LEFT},
    {"STATIC", "Zip-Archiv:", IDC_STATIC, {90, 40, 215, 8}, SS_LEFT},
    {"EDIT", "", IDC_ZIPMAIL_PATH, {90, 50, 160, 12}, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {"BUTTON", "ändern", IDC_ZIPMAIL_CHANGE, {255, 49, 50, 14}, BS_PUSHBUTTON | WS_TABSTOP},
    {"BUTTON",
     "Zip-Archiv nach dem Versenden löschen",
     IDC_ZIPMAIL_DELETE,
     {90, 72, 215, 10},
     BS_AUTOCHECKBOX | WS_TABSTOP},
};

// LBS_EXTENDEDSEL is needed: LB_GETSELCOUNT and LB_GETSELITEMS, which CZipMailWiz2::OnRemoveFiles
// relies on, answer only for lists with multiple selection.
const DialogItemTemplate kFileItems[] = {
    {"STATIC", "", IDC_ZIPMAIL_PICTURE, kPictureRect, SS_BITMAP},
    {"STATIC", "Auswahl der zu versendenden Dateien", IDC_ZIPMAIL_TITLE, kTitleRect, SS_LEFT},
    {"LISTBOX",
     "",
     IDC_ZIPMAIL_FILES,
     {90, 30, 215, 126},
     LBS_EXTENDEDSEL | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_HSCROLL | WS_BORDER | WS_TABSTOP},
    {"BUTTON",
     "Dateien hinzufügen",
     IDC_ZIPMAIL_ADD,
     {90, 164, 90, 14},
     BS_PUSHBUTTON | WS_TABSTOP},
    {"BUTTON",
     "Dateien entfernen",
     IDC_ZIPMAIL_REMOVE,
     {185, 164, 90, 14},
     BS_PUSHBUTTON | WS_TABSTOP},
};

// ES_WANTRETURN lets Enter start a new line in the text instead of pressing the default OK button.
const DialogItemTemplate kExplanationItems[] = {
    {"RichEdit20A",
     "",
     IDC_MSG_TEXT,
     {7, 7, 286, 140},
     ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
    {"BUTTON", "OK", IDOK, {189, 155, 50, 14}, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {"BUTTON", "Abbrechen", IDCANCEL, {243, 155, 50, 14}, BS_PUSHBUTTON | WS_TABSTOP},
};

// The message page carries IDD_ZIPMAIL_WIZ3, yet WIZARD_ZIPMAIL adds it first, before the pages of
// WIZ1 and WIZ2; its title is the greeting.
const DialogTemplate kMessagePage = {
    IDD_ZIPMAIL_WIZ3, "Nachricht eingeben", kPageRect, kPageStyle, 0, "MS Sans Serif", 8,
    kMessageItems};
const DialogTemplate kArchivePage = {
    IDD_ZIPMAIL_WIZ1, "Willkommen", kPageRect, kPageStyle, 0, "MS Sans Serif", 8, kArchiveItems};
const DialogTemplate kFilePage = {
    IDD_ZIPMAIL_WIZ2, "Auswahl der Dateien", kPageRect, kPageStyle, 0, "MS Sans Serif", 8,
    kFileItems};
const DialogTemplate kExplanation = {IDD_MSG_INPUT,
                                     "Bitte geben Sie Ihre Erläuterung hier ein",
                                     {0, 0, 300, 176},
                                     DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                     0,
                                     "MS Sans Serif",
                                     8,
                                     kExplanationItems};

const DialogTemplateRegistration kRegistrations[] = {
    DialogTemplateRegistration(kMessagePage), DialogTemplateRegistration(kArchivePage),
    DialogTemplateRegistration(kFilePage), DialogTemplateRegistration(kExplanation)};

}  // namespace
