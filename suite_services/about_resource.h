// Resource ids of the about box and the installation data dialog.
#pragma once

#define IDD_DLGINFO2 1105
#define IDD_SETUPINFO 1076

#define IDC_INFO_TITLE 1049
#define IDC_INFO_DESCRIPTION 1056
#define IDC_INFO_ADDRESS 1054
#define IDC_INFO_CONTACT 1055
#define IDC_INFO_COPYRIGHT 1013
#define IDC_INFO_WEB 1058
#define IDC_INFO_MAIL 1059
#define IDC_INFO_DOCUMENT 1060
#define IDC_INFO_NEWEST 1061

#define IDC_SETUPINFO_TEXT 1020
#define IDC_SETUPINFO_COPY 1044
