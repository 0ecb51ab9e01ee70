// Temporary files written beside their target and renamed over it once complete. For the
// stand-ins' own .cpp files; components never see a file descriptor.
//
// A save killed half-way leaves its temporary file behind, as large as what it had written. Its
// writer holds an advisory lock on it for as long as it lives, so the next writer of the same
// target can tell such a leftover from a file that someone is still writing, and remove it.
#pragma once

#include <string>

#include "platform/base/export.h"

// The temporaries of target are "<folder>/<name>.partial-XXXXXX" ("<folder>/.<name>..." when
// hidden). Removes what killed writers of target left, then creates a new one with mode 0600 and
// returns its descriptor (-1 with errno on failure); path receives its name. lock receives a
// second descriptor of the same open file, which keeps it locked after the first is closed: close
// it once the file has been renamed over the target or removed.
VEX_EXPORT int CreateSiblingTemporary(const std::string& target, bool hidden, std::string& path,
                                      int& lock);

// Removes the temporaries of target that no living writer holds.
VEX_EXPORT void RemoveStaleSiblingTemporaries(const std::string& target, bool hidden);
