// The temporary root the zip export tests work in, with its paths as Linux and as inside paths,
// and Python to read what they wrote.
#pragma once

#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "tests/support/temp_env.h"
#include "tests/support/test_files.h"

class ZipTestFixture : public TempEnvTest {
 protected:
  // Linux paths are UTF-8, the literals Windows-1252.
  std::string Path(const std::string& relative) const {
    return root() + "/" + Cp1252ToUtf8(relative);
  }
  std::string Inside(const std::string& relative) const {
    return PathFromLinux(Path(relative)).str();
  }

  CommandResult Python(const std::string& script, std::vector<std::string> args) const {
    args.insert(args.begin(), {"python3", "-c", Cp1252ToUtf8(script)});
    return RunCommand(args);
  }
};
