// The built-in product list: the suite's analysis programs, one row per module with its version
// file and one service-pack installer per program, and this system's libraries, which carry their
// version as a note, on one installer.
#include "suite_services/version_check.h"

namespace {

// One table row, copied field by field into a CVersionCheck::CProduct by BuiltInProduct. All
// fields point to string literals, so a row owns nothing and needs no cleanup.
struct ProductRow {
  // Rows with the same code belong to one program and, in this table, name the same installer.
  const char* code;
  // The module texts contain non-ASCII letters, so their bytes depend on the encoding the source
  // file is compiled in.
  const char* module;
  // Set only for the program modules. In this table each row fills exactly one of versionFile and
  // programFile, and the empty one marks the kind of row it is not.
  const char* versionFile;
  // A shared-library file name, set only on the rows for this system's libraries.
  const char* programFile;
  // File name of the service-pack installer that updates the row.
  const char* installer;
};

// BuiltInProduct hands rows out by their position here, so callers see them in this order, grouped
// by code. A new row needs no other change, because BuiltInProductCount follows the array's size.
constexpr ProductRow kProducts[] = {
    {"pylon", "Stahlbeton EN 1992-1-1", "pylon_stahlbeton_en_1992_1_1.xml", "", "pylonSP2023.exe"},
    {"pylon", "Stahl EN 1993-1-1", "pylon_stahl_en_1993_1_1.xml", "", "pylonSP2023.exe"},
    {"pylon", "Holz EN 1995-1-1", "pylon_holz_en_1995_1_1.xml", "", "pylonSP2023.exe"},
    {"pylon", "Mauerwerk EN 1996-1-1", "pylon_mauerwerk_en_1996_1_1.xml", "", "pylonSP2023.exe"},
    {"pylon", "Aluminium EN 1999-1-1", "pylon_aluminium_en_1999_1_1.xml", "", "pylonSP2023.exe"},
    {"pylon", "Verbund EN 1994-1-1", "pylon_verbund_en_1994_1_1.xml", "", "pylonSP2023.exe"},
    {"pylon", "Erdbeben EN 1998-1", "pylon_erdbeben_en_1998_1.xml", "", "pylonSP2023.exe"},
    {"pylon", "Grundbau EN 1997-1", "pylon_grundbau_en_1997_1.xml", "", "pylonSP2023.exe"},
    {"pylon", "Brandschutz Beton EN 1992-1-2", "pylon_brandschutz_beton_en_1992_1_2.xml", "", "pylonSP2023.exe"},
    {"pylon", "Brandschutz Stahl EN 1993-1-2", "pylon_brandschutz_stahl_en_1993_1_2.xml", "", "pylonSP2023.exe"},
    {"pylon", "Brandschutz Holz EN 1995-1-2", "pylon_brandschutz_holz_en_1995_1_2.xml", "", "pylonSP2023.exe"},
    {"pylon", "Lastannahmen EN 1991-1-1", "pylon_lastannahmen_en_1991_1_1.xml", "", "pylonSP2023.exe"},
    {"pylon", "Schnee EN 1991-1-3", "pylon_schnee_en_1991_1_3.xml", "", "pylonSP2023.exe"},
    {"pylon", "Wind EN 1991-1-4", "pylon_wind_en_1991_1_4.xml", "", "pylonSP2023.exe"},
    {"pylon", "Temperatur EN 1991-1-5", "pylon_temperatur_en_1991_1_5.xml", "", "pylonSP2023.exe"},
    {"pylon", "Stahlbeton DIN 1045-1", "pylon_stahlbeton_din_1045_1.xml", "", "pylonSP2023.exe"},
    {"pylon", "Stahl DIN 18800", "pylon_stahl_din_18800.xml", "", "pylonSP2023.exe"},
    {"pylon", "Holz DIN 1052", "pylon_holz_din_1052.xml", "", "pylonSP2023.exe"},
    {"pylon", "Mauerwerk DIN 1053-1", "pylon_mauerwerk_din_1053_1.xml", "", "pylonSP2023.exe"},
    {"pylon", "Stahlbeton ÖNORM B 1992-1-1", "pylon_stahlbeton_oenorm_b_1992_1_1.xml", "", "pylonSP2023.exe"},
    {"pylon", "Stahl ÖNORM B 1993-1-1", "pylon_stahl_oenorm_b_1993_1_1.xml", "", "pylonSP2023.exe"},
    {"pylon", "Holz ÖNORM B 1995-1-1", "pylon_holz_oenorm_b_1995_1_1.xml", "", "pylonSP2023.exe"},
    {"pylon", "Stahlbeton SIA 262", "pylon_stahlbeton_sia_262.xml", "", "pylonSP2023.exe"},
    {"pylon", "Stahl SIA 263", "pylon_stahl_sia_263.xml", "", "pylonSP2023.exe"},
    {"pylon", "Holz SIA 265", "pylon_holz_sia_265.xml", "", "pylonSP2023.exe"},
    {"Kestrel Gantry", "Kranbahn EN 1993-6", "gantry_kranbahn_en_1993_6.xml", "", "KestrelGantrySP2023.exe"},
    {"Kestrel Gantry", "Ermüdung EN 1993-1-9", "gantry_ermuedung_en_1993_1_9.xml", "", "KestrelGantrySP2023.exe"},
    {"Kestrel Gantry", "Kranlasten EN 1991-3", "gantry_kranlasten_en_1991_3.xml", "", "KestrelGantrySP2023.exe"},
    {"Kestrel Gantry", "Schweißnähte EN 1993-1-8", "gantry_schweissnaehte_en_1993_1_8.xml", "", "KestrelGantrySP2023.exe"},
    {"Kestrel Gantry", "Plattenbeulen EN 1993-1-5", "gantry_plattenbeulen_en_1993_1_5.xml", "", "KestrelGantrySP2023.exe"},
    {"Kestrel Gantry", "Kranbahn DIN 4132", "gantry_kranbahn_din_4132.xml", "", "KestrelGantrySP2023.exe"},
    {"Kestrel Gantry", "Kranlasten DIN 15018", "gantry_kranlasten_din_15018.xml", "", "KestrelGantrySP2023.exe"},
    {"Kestrel Gantry", "Stahl EN 1993-1-1", "gantry_stahl_en_1993_1_1.xml", "", "KestrelGantrySP2023.exe"},
    {"Kestrel Gantry", "Stahl EN 1993-1-3", "gantry_stahl_en_1993_1_3.xml", "", "KestrelGantrySP2023.exe"},
    {"Kestrel Gantry", "Kranbahn ÖNORM B 1993-6", "gantry_kranbahn_oenorm_b_1993_6.xml", "", "KestrelGantrySP2023.exe"},
    {"Kestrel Gantry Expert", "Kranbahn EN 1993-6", "gantryx_kranbahn_en_1993_6.xml", "", "KestrelGantryExpertSP2023.exe"},
    {"Kestrel Gantry Expert", "Ermüdung EN 1993-1-9", "gantryx_ermuedung_en_1993_1_9.xml", "", "KestrelGantryExpertSP2023.exe"},
    {"Kestrel Gantry Expert", "Biegedrillknicken EN 1993-1-1", "gantryx_biegedrillknicken_en_1993_1_1.xml", "", "KestrelGantryExpertSP2023.exe"},
    {"Kestrel Gantry Expert", "Torsion EN 1993-1-1", "gantryx_torsion_en_1993_1_1.xml", "", "KestrelGantryExpertSP2023.exe"},
    {"Kestrel Gantry Expert", "Schienenbefestigung EN 1993-6", "gantryx_schienenbefestigung_en_1993_6.xml", "", "KestrelGantryExpertSP2023.exe"},
    {"Kestrel Gantry Expert", "Radlasteinleitung EN 1993-1-5", "gantryx_radlasteinleitung_en_1993_1_5.xml", "", "KestrelGantryExpertSP2023.exe"},
    {"Lifter Track", "Stahl EN 1993-1-1", "lifter_stahl_en_1993_1_1.xml", "", "LifterTrackSP2023.exe"},
    {"Lifter Track", "Ermüdung EN 1993-1-9", "lifter_ermuedung_en_1993_1_9.xml", "", "LifterTrackSP2023.exe"},
    {"Lifter Track", "Hängebahn EN 1993-6", "lifter_haengebahn_en_1993_6.xml", "", "LifterTrackSP2023.exe"},
    {"Lifter Track", "Schweißnähte EN 1993-1-8", "lifter_schweissnaehte_en_1993_1_8.xml", "", "LifterTrackSP2023.exe"},
    {"Lifter Track", "Aluminium EN 1999-1-1", "lifter_aluminium_en_1999_1_1.xml", "", "LifterTrackSP2023.exe"},
    {"Lifter Track", "Stahl DIN 18800", "lifter_stahl_din_18800.xml", "", "LifterTrackSP2023.exe"},
    {"Quader Plate", "Stahlbeton EN 1992-1-1", "plate_stahlbeton_en_1992_1_1.xml", "", "QuaderPlateSP2023.exe"},
    {"Quader Plate", "Durchstanzen EN 1992-1-1", "plate_durchstanzen_en_1992_1_1.xml", "", "QuaderPlateSP2023.exe"},
    {"Quader Plate", "Rissbreite EN 1992-1-1", "plate_rissbreite_en_1992_1_1.xml", "", "QuaderPlateSP2023.exe"},
    {"Quader Plate", "Verformung EN 1992-1-1", "plate_verformung_en_1992_1_1.xml", "", "QuaderPlateSP2023.exe"},
    {"Quader Plate", "Brandschutz Beton EN 1992-1-2", "plate_brandschutz_beton_en_1992_1_2.xml", "", "QuaderPlateSP2023.exe"},
    {"Quader Plate", "Spannbeton EN 1992-1-1", "plate_spannbeton_en_1992_1_1.xml", "", "QuaderPlateSP2023.exe"},
    {"Quader Plate", "Stahlbeton DIN 1045-1", "plate_stahlbeton_din_1045_1.xml", "", "QuaderPlateSP2023.exe"},
    {"Quader Plate", "Stahlbeton ÖNORM B 1992-1-1", "plate_stahlbeton_oenorm_b_1992_1_1.xml", "", "QuaderPlateSP2023.exe"},
    {"Quader Plate", "Stahlbeton SIA 262", "plate_stahlbeton_sia_262.xml", "", "QuaderPlateSP2023.exe"},
    {"Quader Plate", "Holz-Beton-Verbund EN 1995-1-1", "plate_holz_beton_verbund_en_1995_1_1.xml", "", "QuaderPlateSP2023.exe"},
    {"Talus Wall", "Grundbau EN 1997-1", "wall_grundbau_en_1997_1.xml", "", "TalusWallSP2023.exe"},
    {"Talus Wall", "Stahlbeton EN 1992-1-1", "wall_stahlbeton_en_1992_1_1.xml", "", "TalusWallSP2023.exe"},
    {"Talus Wall", "Erddruck DIN 4085", "wall_erddruck_din_4085.xml", "", "TalusWallSP2023.exe"},
    {"Talus Wall", "Mauerwerk EN 1996-1-1", "wall_mauerwerk_en_1996_1_1.xml", "", "TalusWallSP2023.exe"},
    {"Talus Wall", "Erdbeben EN 1998-5", "wall_erdbeben_en_1998_5.xml", "", "TalusWallSP2023.exe"},
    {"Talus Wall", "Grundbau DIN 1054", "wall_grundbau_din_1054.xml", "", "TalusWallSP2023.exe"},
    {"Talus Wall", "Stahlbeton DIN 1045-1", "wall_stahlbeton_din_1045_1.xml", "", "TalusWallSP2023.exe"},
    {"Strut Column", "Stahlbeton EN 1992-1-1", "column_stahlbeton_en_1992_1_1.xml", "", "StrutColumnSP2023.exe"},
    {"Strut Column", "Stahl EN 1993-1-1", "column_stahl_en_1993_1_1.xml", "", "StrutColumnSP2023.exe"},
    {"Strut Column", "Verbund EN 1994-1-1", "column_verbund_en_1994_1_1.xml", "", "StrutColumnSP2023.exe"},
    {"Strut Column", "Holz EN 1995-1-1", "column_holz_en_1995_1_1.xml", "", "StrutColumnSP2023.exe"},
    {"Strut Column", "Brandschutz Beton EN 1992-1-2", "column_brandschutz_beton_en_1992_1_2.xml", "", "StrutColumnSP2023.exe"},
    {"Strut Column", "Brandschutz Stahl EN 1993-1-2", "column_brandschutz_stahl_en_1993_1_2.xml", "", "StrutColumnSP2023.exe"},
    {"Strut Column", "Brandschutz Verbund EN 1994-1-2", "column_brandschutz_verbund_en_1994_1_2.xml", "", "StrutColumnSP2023.exe"},
    {"Strut Column", "Stahlbeton DIN 1045-1", "column_stahlbeton_din_1045_1.xml", "", "StrutColumnSP2023.exe"},
    {"Strut Column", "Stahl DIN 18800", "column_stahl_din_18800.xml", "", "StrutColumnSP2023.exe"},
    {"Footing", "Grundbau EN 1997-1", "footing_grundbau_en_1997_1.xml", "", "FootingSP2023.exe"},
    {"Footing", "Stahlbeton EN 1992-1-1", "footing_stahlbeton_en_1992_1_1.xml", "", "FootingSP2023.exe"},
    {"Footing", "Durchstanzen EN 1992-1-1", "footing_durchstanzen_en_1992_1_1.xml", "", "FootingSP2023.exe"},
    {"Footing", "Grundbau DIN 1054", "footing_grundbau_din_1054.xml", "", "FootingSP2023.exe"},
    {"Footing", "Stahlbeton DIN 1045-1", "footing_stahlbeton_din_1045_1.xml", "", "FootingSP2023.exe"},
    {"Footing", "Grundbau ÖNORM B 1997-1-1", "footing_grundbau_oenorm_b_1997_1_1.xml", "", "FootingSP2023.exe"},
    {"Rafter Roof", "Holz EN 1995-1-1", "roof_holz_en_1995_1_1.xml", "", "RafterRoofSP2023.exe"},
    {"Rafter Roof", "Brandschutz Holz EN 1995-1-2", "roof_brandschutz_holz_en_1995_1_2.xml", "", "RafterRoofSP2023.exe"},
    {"Rafter Roof", "Schnee EN 1991-1-3", "roof_schnee_en_1991_1_3.xml", "", "RafterRoofSP2023.exe"},
    {"Rafter Roof", "Wind EN 1991-1-4", "roof_wind_en_1991_1_4.xml", "", "RafterRoofSP2023.exe"},
    {"Rafter Roof", "Holz DIN 1052", "roof_holz_din_1052.xml", "", "RafterRoofSP2023.exe"},
    {"Rafter Roof", "Holz ÖNORM B 1995-1-1", "roof_holz_oenorm_b_1995_1_1.xml", "", "RafterRoofSP2023.exe"},
    {"Rafter Roof", "Holz SIA 265", "roof_holz_sia_265.xml", "", "RafterRoofSP2023.exe"},
    {"Masonry Pier", "Mauerwerk EN 1996-1-1", "masonry_mauerwerk_en_1996_1_1.xml", "", "MasonryPierSP2023.exe"},
    {"Masonry Pier", "Mauerwerk EN 1996-3", "masonry_mauerwerk_en_1996_3.xml", "", "MasonryPierSP2023.exe"},
    {"Masonry Pier", "Brandschutz Mauerwerk EN 1996-1-2", "masonry_brandschutz_mauerwerk_en_1996_1_2.xml", "", "MasonryPierSP2023.exe"},
    {"Masonry Pier", "Erdbeben EN 1998-1", "masonry_erdbeben_en_1998_1.xml", "", "MasonryPierSP2023.exe"},
    {"Masonry Pier", "Mauerwerk DIN 1053-1", "masonry_mauerwerk_din_1053_1.xml", "", "MasonryPierSP2023.exe"},
    {"Bracket Joint", "Anschlüsse EN 1993-1-8", "joint_anschluesse_en_1993_1_8.xml", "", "BracketJointSP2023.exe"},
    {"Bracket Joint", "Stirnplatten EN 1993-1-8", "joint_stirnplatten_en_1993_1_8.xml", "", "BracketJointSP2023.exe"},
    {"Bracket Joint", "Fußplatten EN 1993-1-8", "joint_fussplatten_en_1993_1_8.xml", "", "BracketJointSP2023.exe"},
    {"Bracket Joint", "Holzverbindungen EN 1995-1-1", "joint_holzverbindungen_en_1995_1_1.xml", "", "BracketJointSP2023.exe"},
    {"Bracket Joint", "Anschlüsse DIN 18800", "joint_anschluesse_din_18800.xml", "", "BracketJointSP2023.exe"},
    {"Bracket Joint", "Verankerung EN 1992-4", "joint_verankerung_en_1992_4.xml", "", "BracketJointSP2023.exe"},
    {"Bracket Joint", "Nagelplatten EN 1995-1-1", "joint_nagelplatten_en_1995_1_1.xml", "", "BracketJointSP2023.exe"},
    {"Bracket Joint", "Knagge EN 1993-1-8", "joint_knagge_en_1993_1_8.xml", "", "BracketJointSP2023.exe"},
    {"Bracket Joint", "Anschlüsse ÖNORM B 1993-1-8", "joint_anschluesse_oenorm_b_1993_1_8.xml", "", "BracketJointSP2023.exe"},
    {"Bracket Joint", "Anschlüsse SIA 263", "joint_anschluesse_sia_263.xml", "", "BracketJointSP2023.exe"},
    {"VEX Basis", "Querschnittsgenerator", "", "libTovrin.so", "VEXBasisSP2023.exe"},
    {"VEX Basis", "Grafik 2D", "", "libVistral2D.so", "VEXBasisSP2023.exe"},
    {"VEX Basis", "Grafik 3D", "", "libVistral3D.so", "VEXBasisSP2023.exe"},
    {"VEX Basis", "Ansichtsbilder", "", "libPictor.so", "VEXBasisSP2023.exe"},
    {"VEX Basis", "Dienste", "", "libKamsel.so", "VEXBasisSP2023.exe"},
};

}  // namespace

// The element count comes from the array's size at compile time. It is small enough for the cast
// to int.
int BuiltInProductCount() { return static_cast<int>(sizeof kProducts / sizeof kProducts[0]); }

// index must lie in 0 .. BuiltInProductCount() - 1, because the row is read straight from the
// array by that index.
CVersionCheck::CProduct BuiltInProduct(int index) {
  const ProductRow& row = kProducts[index];
  CVersionCheck::CProduct product;
  // Empty literals become empty fields; callers tell module rows from library rows by which of the
  // version and program files is empty.
  product.m_strCode = row.code;
  product.m_strModule = row.module;
  product.m_strVersionFile = row.versionFile;
  product.m_strProgramFile = row.programFile;
  product.m_strInstaller = row.installer;
  return product;
}
