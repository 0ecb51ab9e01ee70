// The control ids of the database dialog, for tests that drive it.
#pragma once

#define IDC_ZRN_FOLDERS 1101  /* list of folder paths */
#define IDC_ZRN_PROFILES 1102 /* the chosen folder's profiles with dimensions and area */
#define IDC_ZRN_NAME 1103     /* the name to store under, in the store mode only */
#define IDC_ZRN_NAME_LABEL 1104
