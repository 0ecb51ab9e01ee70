// A registry hive's text file, and the tree last read from it. Internal to the registry
// stand-in.
#pragma once

#include <functional>

#include "platform/base/types.h"
#include "platform/registry/reg_key.h"

namespace vex_registry {

enum class Hive { ClassesRoot, CurrentUser, LocalMachine };

using HiveReader = std::function<LONG(RegKey& root)>;
// A change returns ERROR_SUCCESS and sets modified when the file has to be rewritten; any other
// result must leave the tree, and so the file, as it was.
using HiveChange = std::function<LONG(RegKey& root, bool& modified)>;

class HiveFile {
 public:
  // Runs the reader on the hive as it is on disk now; a missing file is an empty hive, and so is
  // a damaged one once it has been moved aside.
  static LONG Read(Hive hive, const HiveReader& reader);
  // Looks at the hive again under its lock, applies the change and renames the new file into
  // place, so concurrent writers in other processes never lose each other's changes.
  static LONG Update(Hive hive, const HiveChange& change);
};

}  // namespace vex_registry
