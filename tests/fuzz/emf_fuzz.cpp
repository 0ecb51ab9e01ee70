// Enhanced metafiles from outside: read from a file (which takes what the player can read of a
// damaged one) and from memory (which refuses a damaged one), then played onto a bitmap and into
// another metafile, which is read back and played again. The metafile written here must be
// taken back, and the file read must be left byte for byte.
#include "platform/base/codepage.h"
#include "platform/gdi/afxgdi.h"
#include "tests/fuzz/engine/fuzz_engine.h"
#include "tests/fuzz/engine/silent_loss.h"
#include "tests/support/test_files.h"

namespace {

HDC g_dc = nullptr;

void Play(HENHMETAFILE metafile) {
  ENHMETAHEADER header;
  GetEnhMetaFileHeader(metafile, sizeof header, &header);
  const RECT onBitmap{2, 3, 61, 45};
  PlayEnhMetaFile(g_dc, metafile, &onBitmap);
}

std::string g_input;

// Plays it both ways and deletes it.
void PlayAndCopy(HENHMETAFILE metafile) {
  Play(metafile);
  HDC recorder = CreateEnhMetaFile(nullptr, nullptr, nullptr, nullptr);
  const RECT mirrored{50, 40, -10, 0};
  PlayEnhMetaFile(recorder, metafile, &mirrored);
  HENHMETAFILE copy = CloseEnhMetaFile(recorder);
  DeleteEnhMetaFile(metafile);
  if (copy == nullptr) return;
  std::vector<BYTE> bytes(GetEnhMetaFileBits(copy, 0, nullptr));
  GetEnhMetaFileBits(copy, static_cast<UINT>(bytes.size()), bytes.data());
  DeleteEnhMetaFile(copy);
  HENHMETAFILE again = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
  if (again == nullptr) fuzz::Breach("a metafile recorded here was refused when read back");
  Play(again);
  DeleteEnhMetaFile(again);
}

void Run(std::string_view input) {
  if (HENHMETAFILE fromMemory = SetEnhMetaFileBits(static_cast<UINT>(input.size()),
                                                   reinterpret_cast<const BYTE*>(input.data())))
    PlayAndCopy(fromMemory);
  WriteBytes(g_input, std::string(input));
  if (HENHMETAFILE fromFile = GetEnhMetaFile(PathFromLinux(g_input))) PlayAndCopy(fromFile);
  fuzz::ExpectUnchanged(g_input, input, "reading changed the metafile");
}

}  // namespace

int main(int argc, char** argv) {
  fuzz::Target target;
  target.name = "emf";
  target.run = Run;
  target.setUp = [] {
    g_input = fuzz::ScratchPath("input.emf");
    g_dc = CreateCompatibleDC(nullptr);
    SelectObject(g_dc, CreateCompatibleBitmap(g_dc, 64, 48));
  };
  return fuzz::Main(argc, argv, target, FUZZ_CORPUS);
}
