// The shared run-state records of TALWEN and QDX, with their members as the system names
// them. They live in a RunContext, one per program run; all numbers start at 0.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace talwen {

// A blank text of n characters, for the fixed-length text members.
inline std::string blanks(std::size_t n) { return std::string(n, ' '); }

// Run counters and codes.
struct Runcom {
  std::int32_t NHYD = 0;  // subbasin hydrographs created so far
  std::int32_t NMIN = 0;  // computation time interval, minutes
  std::int32_t NOP = 0;   // next operation: 1 subbasin, 2 reach, 3 combine, 4 end, 5 pause, 6 leave
  std::int32_t IAU = 0;   // area units: 0 acres or hectares, 1 square miles or kilometres
  std::int32_t ILU = 0;   // length units: 0 feet or metres, 1 miles or kilometres
  std::string BAR = blanks(1);    // box character of message windows
  std::string BELL = blanks(1);   // bell character
  std::string CURID = blanks(6);  // station identifier of the last operation entered
};

// Storm and basin data.
struct Storm {
  std::int32_t NS = 0;    // subbasins expected; 1 marks a single-basin run
  std::int32_t IRI = 0;   // recurrence interval index 1..8
  std::int32_t ILS = 0;   // storm length index 1..6
  float SUMA = 0;         // summed subbasin area, square miles
  float TOTA = 0;         // total basin area, square miles
  std::int32_t IVER = 0;  // HEC-1 version: 1 = 4.0, 2 = 4.0.1e
};

// Held card images and lag limits.
struct Cards {
  static constexpr std::int32_t kCapacity = 100;
  std::int32_t NCARD = 0;
  std::array<std::string, kCapacity> CID;    // columns 1-2 of each held card
  std::array<std::string, kCapacity> CTEXT;  // columns 3-80 of each held card
  std::int32_t MINLAG = 0;                   // minimum subbasin lag, minutes
  float MAXLAG = 0;                          // maximum recommended subbasin lag, hours
};

// Combine counters.
struct Combst {
  std::int32_t NAVAIL = 0;  // hydrographs available to combine
  std::int32_t NCOMB = 0;   // combine operations so far
  std::int32_t NHLAST = 0;  // NHYD at the last combine
};

// Run date and time.
struct Dattim {
  std::int32_t IYEAR = 0;  // four digits
  std::int32_t IMONTH = 0;
  std::int32_t IDAY = 0;
  std::int32_t IHOUR = 0;
  std::int32_t IMINUT = 0;
};

// Summary page flag.
struct Page {
  std::int32_t IPAGE = 0;  // 0 until the first page heading has been written
};

// The current subbasin.
struct Subcom {
  std::int32_t IZ = 0;  // zone 1..3
  std::int32_t IE = 0;  // elevation, feet or metres
  float TLAG = 0;       // lag, hours
  float AREA = 0;       // area, square miles
  float SIR = 0;        // uniform loss rate, inches or millimetres per hour
  std::int32_t IP = 0;  // percent impervious
};

// Land-use, soil and loss data of the current subbasin.
struct Subext {
  // Share of land-use class 1..18 (second index) on soil group B, C, D (first index).
  std::array<std::array<float, 18>, 3> LUSHR{};
  float AVIMP = 0;              // area-weighted impervious fraction
  float AVINF = 0;              // area-weighted loss rate, inches or millimetres per hour
  std::string SID = blanks(6);  // subbasin identifier
  float XIMP = 0;               // percent impervious as a real
  float INLOSS = 0;             // initial loss, inches or millimetres
};

// Lag computation data of the current subbasin.
struct Lagcom {
  static constexpr int kReaches = 100;
  float CL = 0;                                  // watercourse length
  float XLC = 0;                                 // length to the centroid
  float SB = 0;                                  // basin slope
  float BN = 0;                                  // basin "n"
  std::array<std::array<float, 18>, 2> BNSHR{};  // developed and natural share of each class
  std::string LT = blanks(1);                    // lag method "N" or "C"
  std::array<std::string, kReaches> TY;          // reach type, texts of 1
  std::array<float, kReaches> L{};               // reach length
  std::array<float, kReaches> S{};               // slope
  std::array<float, kReaches> D{};               // diameter or width
  std::array<float, kReaches> Q{};               // flow
  std::array<float, kReaches> XN{};              // Manning n
  std::string LU = blanks(1);                    // overland land use
  float SO = 0;                                  // overland slope
  float LG = 0;                                  // gutter length
  float SG = 0;                                  // gutter slope
  float SS = 0;                                  // the stored SS value
  std::int32_t NR = 0;                           // number of reaches
  Lagcom() { TY.fill(blanks(1)); }
};

// Storm centre of QDX.
struct Stormc {
  std::int32_t ISCX = 0, ISCY = 0;  // storm-centre coordinates, feet
  std::int32_t ISX = 0, ISY = 0;    // current subbasin coordinates, feet
  float THETA = 0;                  // storm orientation, degrees
  float PEAK = 0;                   // time to peak, percent of the storm duration
  std::int32_t JXMIN = 0;           // time interval of the "PI" cards, minutes
  float ASPECT = 0;                 // aspect ratio of the storm ellipse
};

}  // namespace talwen
