// The material protocol: the whole material tree as an indented text file (written by
// CFenuHandler::WriteProtocol), and the command that asks where to put it.
#pragma once

#include "material_editor/FenuHandler.h"
#include "platform/ui/wnd.h"

// Asks for the file with the save dialog and writes the protocol of the process's handler there;
// a file that cannot be created is reported. Cancel writes nothing.
void RunProtocolExport(CWnd* owner);
void RunProtocolExport(CFenuHandler& handler, CWnd* owner);
