// Resource ids of the support request wizard: its dialogs, their controls and its picture.
#pragma once

#define IDD_ZIPMAIL_WIZ1 1081  // "Willkommen"
#define IDD_ZIPMAIL_WIZ2 1082  // "Auswahl der Dateien"
#define IDD_ZIPMAIL_WIZ3 1083  // "Nachricht eingeben"
#define IDD_MSG_INPUT 1086

#define IDB_ZIPMAIL 1155

#define IDC_ZIPMAIL_PICTURE 1006
#define IDC_ZIPMAIL_TITLE 1023
#define IDC_ZIPMAIL_PATH 1026
#define IDC_ZIPMAIL_CHANGE 1027
#define IDC_ZIPMAIL_FILES 1029
#define IDC_ZIPMAIL_ADD 1031
#define IDC_ZIPMAIL_REMOVE 1033
#define IDC_ZIPMAIL_RECIPIENT 1034
#define IDC_ZIPMAIL_SUBJECT 1036
#define IDC_ZIPMAIL_EXPLAIN 1038
#define IDC_ZIPMAIL_DELETE 1042
#define IDC_MSG_TEXT 1052
