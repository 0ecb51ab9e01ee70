// The tools' command line: RTF files and the switch "/NoVText".
#pragma once

#include <string>
#include <vector>

#include "document_tools/CStrings.h"

// arguments are the program's argv after its name, as Linux hands them over: already split and
// unquoted, in UTF-8. Each is one piece:
// - exactly "/NoVText" switches the preface documents off (preface becomes FALSE);
// - another piece beginning with "/" and without a second "/" is a switch and ignored;
// - a piece of 2 characters or fewer is ignored;
// - a piece beginning with "/" is an absolute Linux path, turned into the inside form;
// - a piece beginning with "\" is an absolute inside path, kept;
// - anything else is joined to currentFolder (inside form) with one backslash.
// A file at the root such as "/x.rtf" therefore counts as a switch.
CStrings ParseCommandLine(const std::vector<std::string>& arguments, const CString& currentFolder,
                          BOOL& preface);

// "Aufrufkonvention:", a line break and programName with the pattern of the arguments.
CString UsageText(const CString& programName);
