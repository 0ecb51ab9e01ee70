// Material database tests: the two databases as files in the test's folder, and a handler that
// logs into it.
#pragma once

#include <memory>
#include <string>

#include "material_editor/FenuHandler.h"
#include "outside/rudav/rudav.h"
#include "outside/vxfenu/vxfenu.h"
#include "platform/base/codepage.h"
#include "tests/support/temp_env.h"
#include "tests/support/test_files.h"

class FenuTest : public TempEnvTest {
 protected:
  void SetUp() override {
    VXFENU_SetPathsForTest(InsidePath("material.xml"), InsidePath("userMaterial.xml"));
  }
  void TearDown() override {
    m_handler.reset();
    VXFENU_SetPathsForTest(nullptr, nullptr);
  }

  std::string LinuxPath(const std::string& name) const { return root() + "/" + name; }
  CString InsidePath(const std::string& name) const { return PathFromLinux(LinuxPath(name)); }

  // Database files from the elements below the root; UTF-8.
  void WriteDatabase(const std::string& name, const std::string& body) const {
    WriteBytes(LinuxPath(name), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Materialdatenbank>" +
                                    body + "</Materialdatenbank>\n");
  }
  void WriteStandard(const std::string& body) const { WriteDatabase("material.xml", body); }
  void WriteUser(const std::string& body) const { WriteDatabase("userMaterial.xml", body); }

  // A new handler over the files as they are now; the previous one closes its databases first.
  CFenuHandler& Handler() {
    m_handler.reset();
    m_handler = std::make_unique<CFenuHandler>(PathFromLinux(root()));
    return *m_handler;
  }

  static CString NameOf(int element) { return RUDAV_GetString(element, "Name"); }

 private:
  std::unique_ptr<CFenuHandler> m_handler;
};

// "<Kategorie Name=kat><Unterkategorie Name=ukat><Norm Name=norm>inner</Norm>...".
inline std::string NormPath(const std::string& kat, const std::string& ukat,
                            const std::string& norm, const std::string& inner) {
  return "<Kategorie Name=\"" + kat + "\"><Unterkategorie Name=\"" + ukat + "\"><Norm Name=\"" +
         norm + "\">" + inner + "</Norm></Unterkategorie></Kategorie>";
}

// An Objekt element with one plain property.
inline std::string Object(const std::string& name, const std::string& attributes = "",
                          const std::string& kurzname = "fy", const std::string& value = "235") {
  return "<Objekt Name=\"" + name + "\" " + attributes + "><Eigenschaft Kurzname=\"" + kurzname +
         "\" Wert01=\"" + value + "\"/></Objekt>";
}
