// The generator's folder scan: which files register which types.
#include "section_generator/Tovrinerator.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <set>
#include <string>

#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_env.h"
#include "tests/support/test_files.h"

namespace {

// A single empty tvr element that carries only the identifier, progMask -1 and the name.
std::string Definition(int id, const std::string& name) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tvr protoTypeID=\"" + std::to_string(id) +
         "\" progMask=\"-1\" name=\"" + name + "\"/>\n";
}

class ScanTest : public TempEnvTest {
 protected:
  // The scanned folder is cf/tvr below the temporary root; Root() gives that root in the form the
  // constructor takes.
  std::string folder() const { return root() + "/cf/tvr"; }
  void Write(const std::string& name, const std::string& text) {
    WriteBytes(folder() + "/" + name, text);
  }
  CString Root() const { return PathFromLinux(root()); }

  // Walks the generator's map and checks that each record's protoTypeID equals the key it is
  // stored under.
  static std::set<int> Ids(const Tovrinerator& generator) {
    std::set<int> ids;
    int id = 0;
    Tovrinerator::CTV* record = nullptr;
    for (POSITION position = generator.types.GetStartPosition(); position != nullptr;) {
      generator.types.GetNextAssoc(position, id, record);
      EXPECT_EQ(record->protoTypeID, id);
      ids.insert(id);
    }
    return ids;
  }

  MessageBoxRecorder m_boxes;
};

TEST_F(ScanTest, EveryDefinitionFileRegistersItsType) {
  Write("rechteck.tvr", Definition(10, "Rechteck"));
  // The extension is matched without regard to case, so A.TVR registers while notes.txt is ignored
  // despite valid content.
  Write("A.TVR", Definition(3, "Gross geschrieben"));
  Write("notes.txt", Definition(4, "keine Definition"));
  Tovrinerator generator(Root());
  EXPECT_EQ(Ids(generator), (std::set<int>{3, 10}));
  ASSERT_NE(generator.FindType(10), nullptr);
  EXPECT_STREQ(generator.FindType(10)->name, "Rechteck");
  EXPECT_EQ(generator.FindType(4), nullptr);
  EXPECT_EQ(m_boxes.count(), 0u);
}

TEST_F(ScanTest, DuplicateIdentifierKeepsTheFileFirstByNameAndSaysSoOnce) {
  // Sorted without regard to case "a" comes before "B"; a byte-wise sort would put "B" first.
  Write("B.tvr", Definition(7, "zweite"));
  Write("a.tvr", Definition(7, "erste"));
  Write("c.tvr", Definition(8, "andere"));
  Tovrinerator generator(Root());
  EXPECT_EQ(Ids(generator), (std::set<int>{7, 8}));
  // The file first in that order wins, and the duplicate raises exactly one message box naming the
  // folder.
  EXPECT_STREQ(generator.FindType(7)->name, "erste");
  ASSERT_EQ(m_boxes.count(), 1u);
  EXPECT_STREQ(m_boxes.last().text, "Doppelte SectionID im Ordner 'cf\\tvr'");
}

TEST_F(ScanTest, UnreadableEntriesAreSkippedSilently) {
  // A truncated element, an empty file and a directory named like a definition are each skipped
  // without a message box.
  Write("kaputt.tvr", "<tvr protoTypeID=\"5\"");
  Write("leer.tvr", "");
  ASSERT_EQ(mkdir((folder() + "/x.tvr").c_str(), 0777), 0);
  Write("gut.tvr", Definition(6, "gut"));
  Tovrinerator generator(Root());
  EXPECT_EQ(Ids(generator), (std::set<int>{6}));
  EXPECT_EQ(m_boxes.count(), 0u);
}

TEST_F(ScanTest, EmptyOrMissingFolderRegistersNothing) {
  {
    // The first scan runs before cf exists; the second runs on the created but empty folder.
    Tovrinerator generator(Root());
    EXPECT_TRUE(Ids(generator).empty());
  }
  ASSERT_EQ(mkdir((root() + "/cf").c_str(), 0777), 0);
  ASSERT_EQ(mkdir(folder().c_str(), 0777), 0);
  Tovrinerator generator(Root());
  EXPECT_TRUE(Ids(generator).empty());
  // An identifier of -1 finds nothing when no type is registered.
  EXPECT_EQ(generator.FindType(-1), nullptr);
  EXPECT_EQ(m_boxes.count(), 0u);
}

}  // namespace
