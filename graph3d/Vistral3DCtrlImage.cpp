// CVistral3DCtrl: image export. SaveAsBMP renders the view once more into an off-screen DIB
// section; the save-image command captures the window from the screen and converts the
// capture by the file name's ending.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "graph3d/DIBUtil.h"
#include "graph3d/Vistral3DCtrl.h"
#include "platform/gdi/image_files.h"
#include "platform/shell/crt_files.h"
#include "platform/shell/file_paths.h"
#include "platform/shell/files.h"
#include "platform/ui/file_dialog.h"

namespace {

const int kProjDataLength = 15;

PIXELFORMATDESCRIPTOR OffscreenPixelFormat() {
  PIXELFORMATDESCRIPTOR pfd{};
  pfd.nSize = sizeof(pfd);
  pfd.nVersion = 1;
  pfd.dwFlags = PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = 24;
  pfd.cRedBits = 8;
  pfd.cGreenBits = 8;
  pfd.cBlueBits = 8;
  pfd.cDepthBits = 16;
  pfd.iLayerType = PFD_MAIN_PLANE;
  return pfd;
}

// Little-endian, low byte first as BMP stores it: 0x1234 is written as 0x34 then 0x12.
void PutWord(BYTE* at, WORD value) {
  at[0] = static_cast<BYTE>(value);
  at[1] = static_cast<BYTE>(value >> 8);
}

void PutDword(BYTE* at, DWORD value) {
  PutWord(at, static_cast<WORD>(value));
  PutWord(at + 2, static_cast<WORD>(value >> 16));
}

// The 14-byte file header: "BM", the file size, two reserved words, the pixel offset.
void FileHeader(BYTE* header, DWORD fileSize, DWORD offset) {
  header[0] = 'B';
  header[1] = 'M';
  PutDword(header + 2, fileSize);
  PutDword(header + 6, 0);
  PutDword(header + 10, offset);
}

// Writes through a temporary file beside name, renamed into place once complete, so a failed
// write never leaves half a picture under the name. FALSE when nothing was written.
template <typename Write>
BOOL WriteFileWhole(const CString& name, Write write) {
  // The temporary lies in the same folder as name, and name is replaced only after the write and
  // the close both succeed; on any failure the temporary is deleted and name keeps what it held.
  const CString temporary = name + ".tmp";
  FILE* file = _tfopen(temporary, "wb");
  if (file == nullptr) return FALSE;
  const bool written = write(file);
  // A failed close also counts as failure, since buffered bytes may not have reached the file.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed || !MoveFileEx(temporary, name, MOVEFILE_REPLACE_EXISTING)) {
    DeleteFile(temporary);
    return FALSE;
  }
  return TRUE;
}

}  // namespace

// ---- SaveAsBMP -------------------------------------------------------------------------------

// The export context shares the window context's display lists, so the fonts and the trackball
// outline built there draw in the picture too, and a font rebuilt during the export frame lives
// on for the window. Size and frame come from the client rectangle, which a hidden control that
// never painted has as well.
void CVistral3DCtrl::SaveAsBMP(LPCTSTR sFileName) {
  // The window's DC and context are kept here because m_pDC and m_hRC are pointed at the memory DC
  // and its context for the export frame; release puts them back.
  CDC* windowDC = m_pDC;
  HGLRC windowRC = m_hRC;
  float projData[kProjDataLength];
  // The projection is saved before anything is rendered so it can be set again for the export
  // frame and once more at the end.
  GetProjData(projData);
  const CSize client = GetClientSize();
  const CRect frame(0, 0, client.cx, client.cy);

  m_pMemDC = new CDC;
  m_pMemDC->Attach(::CreateCompatibleDC(nullptr));
  m_pDC = m_pMemDC;

  std::memset(&m_DIBHeader, 0, sizeof m_DIBHeader);
  m_DIBHeader.biSize = sizeof(BITMAPINFOHEADER);
  // Rounded up to the next multiple of 4 strictly above the client size: 300 gives 4 * (75 + 1) =
  // 304 and 301 gives 304 too, so the bitmap always has spare columns and rows beyond the frame.
  m_DIBHeader.biWidth = 4 * (client.cx / 4 + 1);
  m_DIBHeader.biHeight = 4 * (client.cy / 4 + 1);
  m_DIBHeader.biPlanes = 1;
  m_DIBHeader.biBitCount = 24;
  m_DIBHeader.biCompression = BI_RGB;
  BITMAPINFO info{};
  info.bmiHeader = m_DIBHeader;
  // The section's pixels are reached through m_pDIBBits; if creation fails it stays null and the
  // file step is skipped, though the frame is still rendered into the bare memory DC.
  m_hDIBSection = ::CreateDIBSection(m_pMemDC->m_hDC, &info, DIB_RGB_COLORS, &m_pDIBBits,
                                     nullptr, 0);
  HGDIOBJ savedBitmap = nullptr;
  // The memory DC's own bitmap is kept so release can select it back; GDI will not delete a bitmap
  // still selected into a DC.
  if (m_hDIBSection != nullptr) savedBitmap = ::SelectObject(m_pMemDC->m_hDC, m_hDIBSection);

  // Called on every exit path after the memory DC exists, undoing the export setup so the control
  // ends with its window DC and context as found; only a context created here is deleted, never
  // the window's own.
  auto release = [&] {
    if (m_hRC != nullptr && m_hRC != windowRC) {
      if (wglGetCurrentContext() == m_hRC) wglMakeCurrent(nullptr, nullptr);
      wglDeleteContext(m_hRC);
    }
    if (savedBitmap != nullptr) ::SelectObject(m_pMemDC->m_hDC, savedBitmap);
    if (m_hDIBSection != nullptr) ::DeleteObject(m_hDIBSection);
    m_hDIBSection = nullptr;
    m_pDIBBits = nullptr;
    m_bNoSwap = 0;
    m_pMemDC->DeleteDC();
    delete m_pMemDC;
    m_pMemDC = nullptr;
    m_pDC = windowDC;
    m_hRC = windowRC;
  };

  PIXELFORMATDESCRIPTOR pfd = OffscreenPixelFormat();
  const int format = ChoosePixelFormat(m_pMemDC->m_hDC, &pfd);
  if (format == 0) {
    AfxMessageBox("ChoosePixelFormat failed");
    release();
    return;
  }
  if (!SetPixelFormat(m_pMemDC->m_hDC, format, &pfd)) {
    // Fallback: the descriptor is refilled with pixel format 1's description and that index is
    // tried instead.
    DescribePixelFormat(m_pMemDC->m_hDC, 1, sizeof pfd, &pfd);
    if (!SetPixelFormat(m_pMemDC->m_hDC, 1, &pfd)) {
      AfxMessageBox("SetPixelFormat failed (no OpenGL compatible video mode)");
      release();
      return;
    }
  }

  m_hRC = wglCreateContext(m_pMemDC->m_hDC);
  if (windowRC != nullptr) wglShareLists(windowRC, m_hRC);
  // m_bNoSwap is 1 only while a DIB section is attached; release clears it again.
  m_bNoSwap = m_hDIBSection != nullptr ? 1 : 0;
  // The new context starts with OpenGL defaults and none of the window context's state, so state
  // is set up in it once before rendering.
  if (MakeContextCurrent()) SetupGLState();
  ReleaseContext();
  SetProjData(projData);
  RenderScene(m_pMemDC, frame);
  // The frame reaches the section's bits only when GDI is flushed.
  ::GdiFlush();

  if (m_pDIBBits != nullptr) {
    const DWORD height = static_cast<DWORD>(m_DIBHeader.biHeight);
    // biSizeImage was zeroed by the memset and CreateDIBSection received a copy of the header, so
    // the size comes from height times the row size WIDTHBYTES gives for 24 bits at biWidth.
    const DWORD imageSize = m_DIBHeader.biSizeImage != 0
                                ? m_DIBHeader.biSizeImage
                                : height * WIDTHBYTES(m_DIBHeader.biBitCount * m_DIBHeader.biWidth);
    const DWORD headerSize = sizeof(BITMAPINFOHEADER);
    BYTE fileHeader[14];
    // File size is 14 + 40 + imageSize; the pixels start at offset 54 because a 24-bit DIB carries
    // no colour table.
    FileHeader(fileHeader, 14 + headerSize + imageSize, 14 + headerSize);
    WriteFileWhole(sFileName, [&](FILE* file) {
      return std::fwrite(fileHeader, 1, sizeof fileHeader, file) == sizeof fileHeader &&
             std::fwrite(&m_DIBHeader, 1, headerSize, file) == headerSize &&
             std::fwrite(m_pDIBBits, 1, imageSize, file) == imageSize;
    });
    // The file is read back, converted to 24 bits and saved over itself by the image library; if
    // loading or converting fails it stays as written above.
    if (ImageFileBitmap* loaded = ImageFileLoad(ImageFileFormat::Bmp, sFileName)) {
      ImageFileBitmap* converted = ImageFileConvertTo24Bits(loaded);
      ImageFileUnload(loaded);
      if (converted != nullptr) {
        ImageFileSave(ImageFileFormat::Bmp, converted, sFileName);
        ImageFileUnload(converted);
      }
    }
  }

  release();
  // With a window the repaint uses its current client rectangle; a windowless control reuses the
  // frame taken at the start.
  if (m_hWnd != nullptr) {
    CRect rect;
    GetClientRect(&rect);
    RenderScene(m_pDC, rect);
  } else {
    RenderScene(m_pDC, frame);
  }
  SetProjData(projData);
}

// ---- The save-image command ------------------------------------------------------------------

void CVistral3DCtrl::SaveImageAs(LPCTSTR name) {
  // Mode 2 makes CaptureWindowToDIB copy only the client area, not the whole window.
  m_nCaptureMode = 2;
  AfxMessageBox("Aktuell 64", MB_OK);
  if (m_hCapture != nullptr) ::GlobalFree(m_hCapture);
  // The capture is copied from the screen, so whatever covers the control at this moment appears
  // in the picture.
  m_hCapture = CaptureWindowToDIB(this, m_nCaptureMode);
  if (m_hCapture == nullptr) return;

  // A null or empty name opens the save dialog; the context menu's command passes an empty name.
  CString path = name != nullptr ? name : "";
  if (path.IsEmpty()) {
    char folder[MAX_PATH] = {};
    GetCurrentDirectory(sizeof folder, folder);
    CFileDialog dialog(FALSE, nullptr, "bild1.bmp", OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY,
                       "Bitmap Dateien (*.bmp)|*.bmp|GIF Dateien (*.gif)|*.gif|PNG Dateien "
                       "(*.png)|*.png|JPEG Dateien (*.jpg)|*.jpg|Alle Dateien (*.*)|*.*||",
                       this);
    dialog.m_ofn.lpstrTitle = "Speichern als Bitmap";
    dialog.m_ofn.lpstrInitialDir = folder;
    if (dialog.DoModal() != IDOK) {
      ::GlobalFree(m_hCapture);
      m_hCapture = nullptr;
      return;
    }
    path = dialog.GetPathName();
  }

  // The capture is freed here exactly once, whether the file could be written or not.
  HGLOBAL capture = m_hCapture;
  m_hCapture = nullptr;
  bool freed = false;
  const BOOL written = WriteFileWhole(path, [&](FILE* file) {
    const BOOL ok = WriteDIBFile(capture, file);
    // WriteDIBFile keeps a DIB it cannot write, and frees every other.
    freed = ok || GlobalSize(capture) == 0;
    return ok != FALSE;
  });
  if (!freed) ::GlobalFree(capture);
  if (!written) return;

  ImageFileBitmap* image = ImageFileLoad(ImageFileFormat::Bmp, path);
  if (image == nullptr) return;
  // The format comes from the last four characters, compared without case: "pic.PNG" is saved as
  // PNG, while "pic.jpeg" (ending "jpeg") or any other ending is saved as BMP.
  const CString ending = path.Right(4);
  ImageFileBitmap* reduced = nullptr;
  ImageFileFormat format = ImageFileFormat::Bmp;
  if (ending.CompareNoCase(".jpg") == 0) {
    format = ImageFileFormat::Jpeg;
  } else if (ending.CompareNoCase(".png") == 0) {
    format = ImageFileFormat::Png;
  } else if (ending.CompareNoCase(".gif") == 0) {
    format = ImageFileFormat::Gif;
    // GIF and BMP are reduced to a palette by Wu quantization first; JPEG and PNG keep full
    // colour, and a failed reduction falls back to the full image.
    reduced = ImageFileQuantizeWu(image);
  } else if (ending.CompareNoCase(".bmp") == 0) {
    reduced = ImageFileQuantizeWu(image);
  }
  ImageFileSave(format, reduced != nullptr ? reduced : image, path);
  ImageFileUnload(reduced);
  ImageFileUnload(image);
}

// Mode 1 takes the whole window with its frame, mode 2 the client area; any other mode or a window
// without a handle gives no capture.
HGLOBAL CVistral3DCtrl::CaptureWindowToDIB(CWnd* pWnd, int mode) {
  if (pWnd == nullptr || pWnd->m_hWnd == nullptr) return nullptr;
  CRect rect;
  switch (mode) {
    case 1:
      pWnd->GetWindowRect(&rect);
      break;
    case 2: {
      pWnd->GetClientRect(&rect);
      // GetClientRect is relative to the client origin, so both corners are mapped to screen
      // coordinates for the screen copy.
      POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
      ::ClientToScreen(pWnd->m_hWnd, &corners[0]);
      ::ClientToScreen(pWnd->m_hWnd, &corners[1]);
      rect.SetRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
      break;
    }
    default:
      return nullptr;
  }
  return CopyScreenToDIB(rect);
}

HGLOBAL CVistral3DCtrl::CopyScreenToDIB(const CRect& screenRect) {
  if (screenRect.IsRectEmpty()) return nullptr;
  HDC screen = ::GetDC(nullptr);
  if (screen == nullptr) {
    AfxMessageBox("Error getting a DC!", MB_ICONSTOP);
    return nullptr;
  }
  HDC memory = ::CreateCompatibleDC(screen);
  // The rectangle is clamped to 0 and the screen DC's HORZRES by VERTRES: (-20, 10)-(2000, 300) on
  // a 1920 by 1080 screen copies (0, 10)-(1920, 300); a rectangle wholly off-screen makes no
  // bitmap and returns null.
  const int xScreen = GetDeviceCaps(screen, HORZRES);
  const int yScreen = GetDeviceCaps(screen, VERTRES);
  const int left = std::max(0, static_cast<int>(screenRect.left));
  const int top = std::max(0, static_cast<int>(screenRect.top));
  const int right = std::min(xScreen, static_cast<int>(screenRect.right));
  const int bottom = std::min(yScreen, static_cast<int>(screenRect.bottom));
  HGLOBAL dib = nullptr;
  HBITMAP bitmap = right > left && bottom > top
                       ? ::CreateCompatibleBitmap(screen, right - left, bottom - top)
                       : nullptr;
  if (bitmap != nullptr) {
    HGDIOBJ saved = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, right - left, bottom - top, screen, left, top, SRCCOPY);
    ::SelectObject(memory, saved);

    // A true-colour screen has no palette: the count is below 1 and none is made.
    int entries = GetDeviceCaps(screen, SIZEPALETTE);
    if (entries == 0) entries = GetDeviceCaps(screen, NUMCOLORS);
    HPALETTE palette = nullptr;
    bool paletteFailed = false;
    if (entries > 0) {
      HGLOBAL block = ::GlobalAlloc(GHND, sizeof(LOGPALETTE) + entries * sizeof(PALETTEENTRY));
      if (block == nullptr) {
        AfxMessageBox("Error creating palette!", MB_ICONSTOP);
        paletteFailed = true;
      } else {
        auto* logical = static_cast<LOGPALETTE*>(::GlobalLock(block));
        logical->palVersion = 0x300;
        logical->palNumEntries = static_cast<WORD>(entries);
        // With PC_EXPLICIT an entry's low word is a hardware palette index, so entry i, split over
        // the red and green bytes, stands for system palette index i.
        for (int i = 0; i < entries; ++i) {
          logical->palPalEntry[i].peRed = static_cast<BYTE>(i);
          logical->palPalEntry[i].peGreen = static_cast<BYTE>(i >> 8);
          logical->palPalEntry[i].peBlue = 0;
          logical->palPalEntry[i].peFlags = PC_EXPLICIT;
        }
        palette = ::CreatePalette(logical);
        ::GlobalUnlock(block);
        ::GlobalFree(block);
      }
    }
    // A failed palette allocation yields no DIB at all; with no palette the DIB is taken without
    // one.
    if (!paletteFailed) dib = BitmapToDIB(bitmap, palette);
    ::DeleteObject(bitmap);
    if (palette != nullptr) ::DeleteObject(palette);
  }
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
  return dib;
}

// Returns one moveable global block holding header, colour table and pixel rows, in that order, or
// null; the caller owns it.
HGLOBAL CVistral3DCtrl::BitmapToDIB(HBITMAP bitmap, HPALETTE palette) {
  BITMAP bm{};
  if (bitmap == nullptr || ::GetObject(bitmap, sizeof bm, &bm) == 0) return nullptr;
  BITMAPINFOHEADER header;
  InitBitmapInfoHeader(&header, static_cast<DWORD>(bm.bmWidth), static_cast<DWORD>(bm.bmHeight),
                       bm.bmPlanes * bm.bmBitsPixel);
  const WORD tableSize = PaletteSize(reinterpret_cast<const BYTE*>(&header));
  HGLOBAL dib = ::GlobalAlloc(GHND, sizeof header + tableSize + header.biSizeImage);
  if (dib == nullptr) return nullptr;
  auto* data = static_cast<BYTE*>(::GlobalLock(dib));
  std::memcpy(data, &header, sizeof header);

  HDC screen = ::GetDC(nullptr);
  HPALETTE previous = nullptr;
  if (palette != nullptr) {
    previous = ::SelectPalette(screen, palette, FALSE);
    ::RealizePalette(screen);
  }
  // The header at the block's start serves as the BITMAPINFO, so GetDIBits fills the colour table
  // right after it and the rows after the table, using the palette realized just above.
  const int lines = ::GetDIBits(screen, bitmap, 0, static_cast<UINT>(bm.bmHeight),
                                data + sizeof header + tableSize,
                                reinterpret_cast<BITMAPINFO*>(data), DIB_RGB_COLORS);
  if (previous != nullptr) ::SelectPalette(screen, previous, FALSE);
  ::ReleaseDC(nullptr, screen);
  ::GlobalUnlock(dib);
  if (lines == 0) {
    ::GlobalFree(dib);
    return nullptr;
  }
  return dib;
}

// Frees dib once its header passes the checks below, whether or not the write succeeds; a null
// handle, failed lock or wrong header size returns FALSE with the block still allocated.
BOOL CVistral3DCtrl::WriteDIBFile(HGLOBAL dib, FILE* file) {
  if (dib == nullptr) return FALSE;
  auto* data = static_cast<BYTE*>(::GlobalLock(dib));
  if (data == nullptr) return FALSE;
  auto* header = reinterpret_cast<BITMAPINFOHEADER*>(data);
  if (GlobalSize(dib) < sizeof(BITMAPINFOHEADER) || header->biSize != sizeof(BITMAPINFOHEADER)) {
    ::GlobalUnlock(dib);
    return FALSE;
  }
  const DWORD tableSize = PaletteSize(data);
  // Compression 1 and 2 are BI_RLE8 and BI_RLE4, whose size only the stored biSizeImage gives; for
  // all others the size is recomputed and written back into the block's own header.
  const bool runLength = header->biCompression == 1 || header->biCompression == 2;
  if (!runLength)
    header->biSizeImage = WIDTHBYTES(header->biBitCount * header->biWidth) * header->biHeight;
  const DWORD dibSize = sizeof(BITMAPINFOHEADER) + tableSize + header->biSizeImage;
  // A header promising more than the block holds would have us read past it.
  bool written = dibSize <= GlobalSize(dib);
  if (written) {
    BYTE fileHeader[14];
    FileHeader(fileHeader, 14 + dibSize, 14 + sizeof(BITMAPINFOHEADER) + tableSize);
    written = std::fwrite(fileHeader, 1, sizeof fileHeader, file) == sizeof fileHeader &&
              std::fwrite(data, 1, dibSize, file) == dibSize;
  }
  ::GlobalUnlock(dib);
  ::GlobalFree(dib);
  return written ? TRUE : FALSE;
}
