// DWG_OpenFile, DWG_SetLayer, DWG_SetColor, DWG_AddLine2D, DWG_AddText2D, DWG_AddPolyline3D,
// DWG_Add3DFace, DWG_CloseFile: the drawing kept in memory per handle and written as DXF
// release 12, whose plain group-code text other programs read back.
#include "outside/draftel/draftel.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/codepage.h"

namespace {

// Used only to turn text angles from radians into degrees.
const double kPi = 3.14159265358979323846;

// Holds one open drawing. The entities text grows with each DWG_Add call. The layers list starts
// with "0", so the default layer is always in the table. Colour groups are written only once
// hasColor is set.
struct Drawing {
  std::string file;  // Linux path
  std::vector<std::string> layers{"0"};
  std::string layer = "0";
  bool hasColor = false;
  int color = 0;
  std::string entities;
};

// Handles count up from 1 and are never handed out twice in a process, which leaves 0 free to
// signal failure.
struct DrawingTable {
  std::map<int, std::unique_ptr<Drawing>> drawings;
  int next = 1;
};

DrawingTable& Drawings() {
  static DrawingTable table;
  return table;
}

// An unknown or already closed handle yields null, and each DWG_ function then returns its failure
// value.
Drawing* Find(int handle) {
  const auto it = Drawings().drawings.find(handle);
  return it == Drawings().drawings.end() ? nullptr : it->second.get();
}

// Shortest text that reads back as the same double, whatever the C locale says.
std::string Number(double value) {
  // NaN and infinities are written as 0, so every number group reads back as a plain decimal.
  if (!std::isfinite(value)) value = 0;
  char buffer[32];
  // Without a format, to_chars gives the shortest text that reads back to the same double. Even a
  // long one such as -1.2345678901234567e-308 (24 characters) fits in 32 bytes.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// A DXF group is two lines: the group code, then its value.
void Group(std::string& out, int code, const std::string& value) {
  out += std::to_string(code);
  out += '\n';
  out += value;
  out += '\n';
}

void Group(std::string& out, int code, int value) { Group(out, code, std::to_string(value)); }

void GroupNumber(std::string& out, int code, double value) { Group(out, code, Number(value)); }

// A group value is one line: control characters would cut the file apart.
std::string OneLine(LPCTSTR text) {
  std::string result = text != nullptr ? text : "";
  // Each byte below 0x20, including tab, CR and LF, becomes a space. Bytes of 0x80 and above
  // compare as unsigned and pass unchanged.
  for (char& c : result)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return result;
}

// Entity type, its layer and, once set, its colour.
void StartEntity(Drawing& d, const char* type) {
  Group(d.entities, 0, type);
  Group(d.entities, 8, d.layer);
  if (d.hasColor) Group(d.entities, 62, d.color);
}

// The coordinate codes step by 10. First points use 10/20/30, second points 11/21/31.
void Point(Drawing& d, int code, double x, double y, double z) {
  GroupNumber(d.entities, code, x);
  GroupNumber(d.entities, code + 10, y);
  GroupNumber(d.entities, code + 20, z);
}

using Groups = std::initializer_list<std::pair<int, const char*>>;

void Put(std::string& out, Groups groups) {
  for (const auto& [code, value] : groups) Group(out, code, value);
}

// Writes the sections in the order readers expect: header, tables, entities, then EOF.
std::string Document(const Drawing& d) {
  std::string out;
  Put(out, {{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"}, {9, "$DWGCODEPAGE"},
            {3, "ANSI_1252"}, {0, "ENDSEC"}});
  // The tables readers expect before the entities: the line type the layers name, the layers,
  // and the text style texts use by default.
  Put(out, {{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LTYPE"}, {70, "1"}, {0, "LTYPE"},
            {2, "CONTINUOUS"}, {70, "0"}, {3, "Solid line"}, {72, "65"}, {73, "0"}, {40, "0"},
            {0, "ENDTAB"}, {0, "TABLE"}, {2, "LAYER"}});
  // The table count is the number of layers. SetLayer("A") and then SetLayer("B") give 3, counting
  // "0".
  Group(out, 70, static_cast<int>(d.layers.size()));
  for (const std::string& layer : d.layers) {
    Put(out, {{0, "LAYER"}});
    Group(out, 2, layer);
    Put(out, {{70, "0"}, {62, "7"}, {6, "CONTINUOUS"}});
  }
  Put(out, {{0, "ENDTAB"}, {0, "TABLE"}, {2, "STYLE"}, {70, "1"}, {0, "STYLE"}, {2, "STANDARD"},
            {70, "0"}, {40, "0"}, {41, "1"}, {50, "0"}, {71, "0"}, {42, "2.5"}, {3, "txt"}, {4, ""},
            {0, "ENDTAB"}, {0, "ENDSEC"}});
  Put(out, {{0, "SECTION"}, {2, "ENTITIES"}});
  out += d.entities;
  Put(out, {{0, "ENDSEC"}, {0, "EOF"}});
  return out;
}

// Writes to file.part and renames it over file only on full success. Any failure removes the
// temporary file.
bool WriteWhole(const std::string& file, const std::string& bytes) {
  const std::string temporary = file + ".part";
  FILE* out = std::fopen(temporary.c_str(), "wb");
  if (out == nullptr) return false;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  // fclose is checked as well, since buffered data can still fail to write when the file is
  // flushed.
  written = std::fclose(out) == 0 && written;
  if (!written || std::rename(temporary.c_str(), file.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

extern "C" {

int DWG_OpenFile(LPCTSTR path, int) {
  try {
    if (path == nullptr || *path == '\0') return 0;
    auto drawing = std::make_unique<Drawing>();
    drawing->file = PathToLinux(path);
    // The file must be creatable now, so a caller learns of a bad path at once.
    const std::string probe = drawing->file + ".part";
    FILE* file = std::fopen(probe.c_str(), "wb");
    if (file == nullptr) return 0;
    std::fclose(file);
    std::remove(probe.c_str());
    DrawingTable& table = Drawings();
    const int handle = table.next++;
    table.drawings.emplace(handle, std::move(drawing));
    return handle;
  } catch (...) {
    return 0;
  }
}

int DWG_SetLayer(int drawing, LPCTSTR layer) {
  Drawing* d = Find(drawing);
  // A NULL or empty name returns FALSE and keeps the current layer.
  if (d == nullptr || layer == nullptr || *layer == '\0') return FALSE;
  try {
    d->layer = OneLine(layer);
    bool known = false;
    // The search is linear; a layer already known is not added a second time.
    for (const std::string& each : d->layers) known = known || each == d->layer;
    if (!known) d->layers.push_back(d->layer);
    return TRUE;
  } catch (...) {
    return FALSE;
  }
}

int DWG_SetColor(int drawing, int color) {
  Drawing* d = Find(drawing);
  if (d == nullptr) return FALSE;
  // The colour is stored as given, without range checks. Only entities added after this call carry
  // it.
  d->hasColor = true;
  d->color = color;
  return TRUE;
}

int DWG_AddLine2D(int drawing, double x1, double y1, double x2, double y2) {
  Drawing* d = Find(drawing);
  if (d == nullptr) return FALSE;
  try {
    StartEntity(*d, "LINE");
    Point(*d, 10, x1, y1, 0);
    Point(*d, 11, x2, y2, 0);
    return TRUE;
  } catch (...) {
    return FALSE;
  }
}

int DWG_AddText2D(int drawing, double x, double y, double height, double angle, LPCTSTR text) {
  Drawing* d = Find(drawing);
  if (d == nullptr) return FALSE;
  try {
    StartEntity(*d, "TEXT");
    Point(*d, 10, x, y, 0);
    GroupNumber(d->entities, 40, std::fabs(height));
    Group(d->entities, 1, OneLine(text));
    // Converts radians to degrees: pi/2 becomes 90.
    GroupNumber(d->entities, 50, angle * 180 / kPi);
    return TRUE;
  } catch (...) {
    return FALSE;
  }
}

int DWG_AddPolyline3D(int drawing, int n, const double* x, const double* y, const double* z,
                      int closed) {
  Drawing* d = Find(drawing);
  // z may be NULL, and each vertex then lies at height 0.
  if (d == nullptr || n < 2 || x == nullptr || y == nullptr) return FALSE;
  try {
    StartEntity(*d, "POLYLINE");
    // Group 66 = 1 announces that vertices follow. Flag 8 marks a 3D polyline and 1 closes it, so
    // a closed one writes 9. Each vertex gets 70 = 32, the 3D vertex flag.
    Group(d->entities, 66, 1);
    Point(*d, 10, 0, 0, 0);
    Group(d->entities, 70, 8 | (closed != 0 ? 1 : 0));
    for (int i = 0; i < n; ++i) {
      StartEntity(*d, "VERTEX");
      Point(*d, 10, x[i], y[i], z != nullptr ? z[i] : 0);
      Group(d->entities, 70, 32);
    }
    // SEQEND ends the vertex run. It is written with the layer but without a colour.
    Group(d->entities, 0, "SEQEND");
    Group(d->entities, 8, d->layer);
    return TRUE;
  } catch (...) {
    return FALSE;
  }
}

int DWG_Add3DFace(int drawing, int n, const double* x, const double* y, const double* z) {
  Drawing* d = Find(drawing);
  if (d == nullptr || n < 3 || n > 4 || x == nullptr || y == nullptr) return FALSE;
  try {
    StartEntity(*d, "3DFACE");
    for (int corner = 0; corner < 4; ++corner) {
      // For a triangle, corner 3 reuses index 2, so n = 3 writes the points 0, 1, 2, 2.
      const int i = corner < n ? corner : n - 1;
      Point(*d, 10 + corner, x[i], y[i], z != nullptr ? z[i] : 0);
    }
    return TRUE;
  } catch (...) {
    return FALSE;
  }
}

int DWG_CloseFile(int drawing) {
  DrawingTable& table = Drawings();
  const auto it = table.drawings.find(drawing);
  if (it == table.drawings.end()) return FALSE;
  // The handle is removed before writing, so it is freed whether the write succeeds, fails or
  // throws.
  const std::unique_ptr<Drawing> d = std::move(it->second);
  table.drawings.erase(it);
  try {
    return WriteWhole(d->file, Document(*d)) ? TRUE : FALSE;
  } catch (...) {
    return FALSE;
  }
}
}
