// A section type's plates as the wall lines of a cross-section profile and back, and which type
// a profile was built from. Every line carries its type and plate in its integer parameter, so a
// profile the host stored and reloaded is still recognised.
#include <cmath>

#include "outside/zornal/zornal.h"
#include "section_generator/Tovrinerator.h"

namespace {

using CPlate = Tovrinerator::CPlate;

bool IsWallLineProfile(int profile) {
  return ZRN_PRO_GetType(profile) == ZRN_KIND_WLINES;
}

bool Exists(CPlate& plate) {
  return std::fabs(plate.values[CPlate::kBExist].GetValue() - 1.0) < 1e-4;
}

WLine LineOfPlate(CPlate& plate) {
  WLine line{};
  line.excenter = plate.bIsExcenter != 0 ? 1 : 0;
  line.x1 = plate.values[CPlate::kX1].GetValue();
  line.y1 = plate.values[CPlate::kY1].GetValue();
  line.x2 = plate.values[CPlate::kX2].GetValue();
  line.y2 = plate.values[CPlate::kY2].GetValue();
  if (line.excenter == 0) {
    line.d1 = plate.values[CPlate::kD1].GetValue();
    line.d2 = plate.values[CPlate::kD2].GetValue();
    // The record keeps the radii in another order than the plate: each goes by its name.
    line.r11 = plate.values[CPlate::kR11].GetValue();
    line.r21 = plate.values[CPlate::kR21].GetValue();
    line.r12 = plate.values[CPlate::kR12].GetValue();
    line.r22 = plate.values[CPlate::kR22].GetValue();
  }
  return line;
}

void SetPlateFromLine(CPlate& plate, const WLine& line) {
  const bool excenter = line.excenter != 0;
  plate.values[CPlate::kBExist] = 1.0;
  plate.values[CPlate::kX1] = line.x1;
  plate.values[CPlate::kY1] = line.y1;
  plate.values[CPlate::kX2] = line.x2;
  plate.values[CPlate::kY2] = line.y2;
  plate.values[CPlate::kD1] = excenter ? 0.0 : line.d1;
  plate.values[CPlate::kD2] = excenter ? 0.0 : line.d2;
  plate.values[CPlate::kR11] = excenter ? 0.0 : line.r11;
  plate.values[CPlate::kR12] = excenter ? 0.0 : line.r12;
  plate.values[CPlate::kR21] = excenter ? 0.0 : line.r21;
  plate.values[CPlate::kR22] = excenter ? 0.0 : line.r22;
}

}  // namespace

int Tovrinerator::WallLineParam(int protoTypeID, int iNr) {
  // Wraps as the 32-bit Windows build did for identifiers beyond 2^23, instead of overflowing.
  return static_cast<int>(static_cast<unsigned>(protoTypeID) * 256u + static_cast<unsigned>(iNr));
}

void Tovrinerator::CTV::BuildProfile(int profile) {
  if (!IsWallLineProfile(profile)) return;
  for (int i = ZRN_PRO_GetnWLine(profile) - 1; i >= 0; --i) ZRN_PRO_DeleteWLine(profile, i);
  for (int i = 0; i < plates.GetSize(); ++i) {
    CPlate& plate = plates[i];
    if (!Exists(plate)) continue;
    // A line the profile refuses (a coordinate that is not finite) must not pass its parameter
    // and group on to the line before it.
    if (ZRN_PRO_AddWLine(profile, LineOfPlate(plate)) == 0) continue;
    const int index = ZRN_PRO_GetnWLine(profile) - 1;
    ZRN_PRO_SetWLineParam(profile, index, index, WallLineParam(protoTypeID, plate.iNr));
    ZRN_PRO_SetWLineGroup(profile, index, index, plate.desc);
  }
  ZRN_PRO_Calculate(profile);
  ZRN_GQS gqs{};
  ZRN_PRO_GetResultGqs(profile, &gqs);
  ZRN_PRO_Move(profile, -gqs.xS, -gqs.yS);
}

void Tovrinerator::CTV::ReadFromProfile(int profile) {
  if (!IsWallLineProfile(profile)) return;
  for (int i = 0; i < plates.GetSize(); ++i) plates[i].values[CPlate::kBExist] = 0.0;
  const int count = ZRN_PRO_GetnWLine(profile);
  for (int index = 0; index < count; ++index) {
    WLine line{};
    int param = 0;
    if (ZRN_PRO_GetWLine(profile, index, &line) == 0) continue;
    if (ZRN_PRO_GetWLineParam(profile, index, &param) == 0) continue;
    if (TypeOfParam(param) != protoTypeID) continue;
    const int iNr = PlateOfParam(param);
    // Building writes the flag 1 for any non-zero bIsExcenter, so that is what matches it.
    const bool excenter = line.excenter != 0;
    for (int i = 0; i < plates.GetSize(); ++i) {
      CPlate& plate = plates[i];
      if (plate.iNr == iNr && (plate.bIsExcenter != 0) == excenter) SetPlateFromLine(plate, line);
    }
  }
}

bool Tovrinerator::CTV::BelongsToType(int profile) {
  if (!IsWallLineProfile(profile)) return false;
  const int count = ZRN_PRO_GetnWLine(profile);
  if (count < 1) return false;
  for (int index = 0; index < count; ++index) {
    int param = 0;
    ZRN_PRO_GetWLineParam(profile, index, &param);
    if (TypeOfParam(param) != protoTypeID) return false;
  }
  return true;
}

int Tovrinerator::GetSectionType(int profile) {
  int id = 0;
  CTV* record = nullptr;
  for (POSITION position = types.GetStartPosition(); position != nullptr;) {
    types.GetNextAssoc(position, id, record);
    if (record->BelongsToType(profile)) return record->protoTypeID;
  }
  return -1;
}
