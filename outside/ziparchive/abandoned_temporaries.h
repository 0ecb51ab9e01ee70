// The temporaries libzip leaves beside an archive when the process writing it dies.
#pragma once

#include <string>

// libzip writes an archive as "<archive>.XXXXXX" and renames it over the archive once complete;
// a writer killed before that leaves it, as large as what it had written. Removes those that
// no process holds open and that are not complete archives themselves (a file of that pattern
// someone keeps, "Projekt.zip.backup", is one). Where the file system cannot tell whether a
// file is open, nothing is removed.
void RemoveAbandonedArchiveTemporaries(const std::string& archive);
