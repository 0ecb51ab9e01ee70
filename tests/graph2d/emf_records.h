// The records of a metafile file read with libuemf's record layouts, each as one short line:
// "MAPMODE 1", "CLIP l,t,r,b", "PEN style,width,RRGGBB", "BRUSH style,RRGGBB,hatch",
// "SELECT stock 5" or "SELECT n", "MOVE x,y", "LINE x,y", "POLYGON n", "PIE",
// "FONT face escapement", "TEXT utf8", "GRADIENT", "HEADER", "EOF"; others as "R<type>".
#pragma once

#include <uemf.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/codepage.h"

namespace emf {

// Copies one record layout out of the byte string at offset, taking at most the bytes that remain,
// so a record cut short at the end comes back with its missing tail fields left zero. offset must
// not exceed bytes.size().
template <class Record>
Record At(const std::string& bytes, size_t offset) {
  Record record{};
  std::memcpy(&record, bytes.data() + offset, std::min(sizeof record, bytes.size() - offset));
  return record;
}

// Prints red, green and blue as two upper-case hex digits each, with no separator: Red 255, Green
// 128, Blue 0 gives "FF8000". The buffer of 8 holds the six digits and the terminator.
inline std::string Colour(U_COLORREF c) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", c.Red, c.Green, c.Blue);
  return text;
}

// Takes UTF-16 units up to count or up to the first zero unit, whichever comes first, and reaches
// UTF-8 by way of code page 1252.
inline std::string Utf16ToUtf8(const uint16_t* chars, size_t count) {
  std::u16string text;
  for (size_t i = 0; i < count && chars[i] != 0; ++i) text.push_back(static_cast<char16_t>(chars[i]));
  return Cp1252ToUtf8(Utf16ToCp1252(text));
}

// The record type chooses the layout that At reads at offset and the short line that is built from
// it, as listed at the top; any type not handled here becomes "R" followed by its number.
inline std::string Describe(const std::string& bytes, size_t offset, uint32_t type) {
  const std::string xy = ",";
  switch (type) {
    case U_EMR_HEADER: return "HEADER";
    case U_EMR_EOF: return "EOF";
    case U_EMR_SETMAPMODE: return "MAPMODE " + std::to_string(At<U_EMRSETMAPMODE>(bytes, offset).iMode);
    case U_EMR_INTERSECTCLIPRECT: {
      const U_RECTL r = At<U_EMRINTERSECTCLIPRECT>(bytes, offset).rclClip;
      return "CLIP " + std::to_string(r.left) + xy + std::to_string(r.top) + xy + std::to_string(r.right) + xy +
             std::to_string(r.bottom);
    }
    case U_EMR_CREATEPEN: {
      const U_LOGPEN p = At<U_EMRCREATEPEN>(bytes, offset).lopn;
      return "PEN " + std::to_string(p.lopnStyle) + xy + std::to_string(p.lopnWidth.x) + xy + Colour(p.lopnColor);
    }
    case U_EMR_CREATEBRUSHINDIRECT: {
      const U_LOGBRUSH b = At<U_EMRCREATEBRUSHINDIRECT>(bytes, offset).lb;
      return "BRUSH " + std::to_string(b.lbStyle) + xy + Colour(b.lbColor) + xy + std::to_string(b.lbHatch);
    }
    case U_EMR_SELECTOBJECT: {
      const uint32_t h = At<U_EMRSELECTOBJECT>(bytes, offset).ihObject;
      // The stock flag is stripped before printing, so a handle of U_STOCK_OBJECT | 5 reads
      // "SELECT stock 5", while a plain object index is printed as it stands.
      if (h & U_STOCK_OBJECT) return "SELECT stock " + std::to_string(h & ~U_STOCK_OBJECT);
      return "SELECT " + std::to_string(h);
    }
    case U_EMR_MOVETOEX: {
      const U_POINTL p = At<U_EMRMOVETOEX>(bytes, offset).ptl;
      return "MOVE " + std::to_string(p.x) + xy + std::to_string(p.y);
    }
    case U_EMR_LINETO: {
      const U_POINTL p = At<U_EMRLINETO>(bytes, offset).ptl;
      return "LINE " + std::to_string(p.x) + xy + std::to_string(p.y);
    }
    case U_EMR_POLYGON: return "POLYGON " + std::to_string(At<U_EMRPOLYGON>(bytes, offset).cptl);
    case U_EMR_PIE: return "PIE";
    case U_EMR_ELLIPSE: return "ELLIPSE";
    case U_EMR_ARC: return "ARC";
    case U_EMR_GRADIENTFILL: return "GRADIENT";
    case U_EMR_EXTCREATEFONTINDIRECTW: {
      const U_LOGFONT f = At<U_EMREXTCREATEFONTINDIRECTW>(bytes, offset).elfw.elfLogFont;
      // The face name is scanned over the whole fixed field and ends at its first zero unit.
      return "FONT " + Utf16ToUtf8(f.lfFaceName, U_LF_FACESIZE) + " " + std::to_string(f.lfEscapement);
    }
    case U_EMR_EXTTEXTOUTW: {
      const U_EMRTEXT t = At<U_EMREXTTEXTOUTW>(bytes, offset).emrtext;
      std::vector<uint16_t> chars(t.nChars);
      // offString counts from the start of this record, and each character is two bytes. An empty
      // text skips the copy.
      if (!chars.empty()) std::memcpy(chars.data(), bytes.data() + offset + t.offString, 2 * chars.size());
      return "TEXT " + Utf16ToUtf8(chars.data(), chars.size());
    }
    default: return "R" + std::to_string(type);
  }
}

// Walks the records from the start, each record's nSize leading to the next one. The walk ends
// once no full record header fits in the remaining bytes.
inline std::vector<std::string> Records(const std::string& bytes) {
  std::vector<std::string> records;
  size_t offset = 0;
  while (offset + sizeof(U_EMR) <= bytes.size()) {
    const U_EMR emr = At<U_EMR>(bytes, offset);
    records.push_back(Describe(bytes, offset, emr.iType));
    // A size below the 8 bytes of type and size would not move the offset forward, so the walk
    // stops after describing that record.
    if (emr.nSize < 8) break;
    offset += emr.nSize;
  }
  return records;
}

// True when want appears in have in order, other records allowed between.
inline bool InOrder(const std::vector<std::string>& want, const std::vector<std::string>& have) {
  // Matches greedily, one want entry at a time: want {A, B} against have {A, X, B} is true,
  // against {B, A} it is false. An empty want is always true.
  size_t next = 0;
  for (const std::string& record : have)
    if (next < want.size() && record == want[next]) ++next;
  return next == want.size();
}

// Counts the lines that begin with prefix, so "PEN" counts "PEN 0,1,000000". An empty prefix
// counts every line.
inline long Count(const std::vector<std::string>& records, const std::string& prefix) {
  return std::count_if(records.begin(), records.end(),
                       [&](const std::string& r) { return r.compare(0, prefix.size(), prefix) == 0; });
}

}  // namespace emf
