// Stored entry names: how they are shown inside the system and where they may be extracted.
#pragma once

#include <string>

// A UTF-8 stored name in the system's inside form: Windows-1252, "\" between folders, "_" for
// each character Windows-1252 lacks.
std::string InsideEntryName(const std::string& utf8Name);

// The stored name as a relative Linux path, folders split at "/" or "\" (archives written on
// Windows use both), "." dropped and ".." folded. false when the name is absolute, names a
// drive, or climbs above the destination; relative is empty for a name that folds to nothing.
bool SafeRelativePath(const std::string& utf8Name, std::string& relative);
