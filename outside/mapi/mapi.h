// The Simple MAPI records and the one call the suite makes, MAPISendMail, as a mail library
// offers them when loaded at run time.
#pragma once

#include "platform/base/types.h"

typedef ULONG_PTR LHANDLE;
typedef ULONG FLAGS;

#define MAPI_ORIG 0
#define MAPI_TO 1
#define MAPI_CC 2

#define MAPI_LOGON_UI 0x00000001u
#define MAPI_DIALOG 0x00000008u

#define SUCCESS_SUCCESS 0
#define MAPI_USER_ABORT 1
#define MAPI_E_FAILURE 2
#define MAPI_E_LOGON_FAILURE 3
#define MAPI_E_INSUFFICIENT_MEMORY 5
#define MAPI_E_ATTACHMENT_NOT_FOUND 11
#define MAPI_E_UNKNOWN_RECIPIENT 14

struct MapiRecipDesc {
  ULONG ulReserved;
  ULONG ulRecipClass;  // MAPI_ORIG, MAPI_TO or MAPI_CC
  LPSTR lpszName;
  LPSTR lpszAddress;
  ULONG ulEIDSize;
  LPVOID lpEntryID;
};
typedef MapiRecipDesc* lpMapiRecipDesc;

struct MapiFileDesc {
  ULONG ulReserved;
  ULONG flFlags;
  ULONG nPosition;  // where in the note text the attachment stands
  LPSTR lpszPathName;
  LPSTR lpszFileName;  // the name shown; the path's base name when NULL
  LPVOID lpFileType;
};
typedef MapiFileDesc* lpMapiFileDesc;

struct MapiMessage {
  ULONG ulReserved;
  LPSTR lpszSubject;
  LPSTR lpszNoteText;
  LPSTR lpszMessageType;
  LPSTR lpszDateReceived;
  LPSTR lpszConversationID;
  FLAGS flFlags;
  lpMapiRecipDesc lpOriginator;
  ULONG nRecipCount;
  lpMapiRecipDesc lpRecips;
  ULONG nFileCount;
  lpMapiFileDesc lpFiles;
};
typedef MapiMessage* lpMapiMessage;

// Texts and paths are Windows-1252, paths in the inside form.
typedef ULONG (*LPMAPISENDMAIL)(LHANDLE session, ULONG_PTR uiParam, lpMapiMessage message,
                                FLAGS flags, ULONG reserved);
