// A run prepared for the loss and lag computations: a 6-hour 100-year English project of
// three subbasins with lengths in miles and areas in square miles, the current subbasin
// "SUB1" of 1 square mile in zone 2, the intermediate file on unit 7 and the HEC-1 input
// data file on unit 6, and the console playing the forms manager with `replies`.
#pragma once

#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>

#include "context.hpp"
#include "dialogue.hpp"
#include "forms.hpp"

namespace talwen::testing {

struct HydrologyRun {
  TempDir dir;
  std::istringstream in;
  std::ostringstream out;
  RunContext run;
  std::int32_t IWARN = 0;

  explicit HydrologyRun(std::string replies = "")
      : in(std::move(replies)), run(in, out, dir.path()) {
    run.RUNCOM.BAR = std::string(1, kBar);
    run.RUNCOM.BELL = std::string(1, kBell);
    run.RUNCOM.IAU = 1;
    run.RUNCOM.ILU = 1;
    run.STORM.NS = 3;
    run.STORM.IRI = 6;
    run.STORM.ILS = 1;
    run.CARDS.MINLAG = 5;
    run.CARDS.MAXLAG = 1.5f;
    run.SUBCOM.IZ = 2;
    run.SUBCOM.AREA = 1.0f;
    run.SUBEXT.SID = "SUB1  ";
    EXPECT_TRUE(run.units.open(7, "P.INT", OpenStatus::new_file));
    EXPECT_TRUE(run.units.open(6, "P.DAT", OpenStatus::new_file));
  }

  // Closes both files and returns the console output, the intermediate file and the data
  // file.
  void finish() {
    if (done_) return;
    done_ = true;
    run.units.close(7);
    run.units.close(6);
    run.console.flush();
  }
  std::string console() {
    finish();
    return out.str();
  }
  std::string int_file() {
    finish();
    return read_file(dir / "P.INT");
  }
  std::string dat_file() {
    finish();
    return read_file(dir / "P.DAT");
  }

 private:
  bool done_ = false;
};

// The title line of the lag forms.
inline std::string lag_title(std::string_view sid = "SUB1  ") {
  return " " + std::string(1, kBar) + std::string(30, ' ') + "SUBBASIN " + std::string(sid) + "\n";
}

// A row number as the forms client sends it: right-justified in 11 columns.
inline std::string right11(int v) {
  std::string s = std::to_string(v);
  return std::string(11 - s.size(), ' ') + s;
}

// One share typed into BN.SCR: field "W", "X" or "Y", its row and the text typed.
struct Share {
  char field;
  int row;
  std::string value;
};

// BN.SCR (MBN.SCR) as BASINN shows it, with the title after loading, and its 36 fields
// recovered: W and X of rows 1 to 12, then W of rows 13 to 18 with Y of rows 1 to 6.
inline std::string bn_form(bool load, std::string_view form = "BN.SCR") {
  std::string s;
  if (load) {
    s +=
        commands({"USE," + std::string(form)}) + " " + std::string(1, kBar) + "  SUBBASIN SUB1  \n";
  }
  s += commands({"SCREEN,*"});
  for (int I = 1; I <= 12; ++I) {
    s += commands({"RECOVER,W," + right11(I), "RECOVER,X," + right11(I)});
  }
  for (int I = 1; I <= 6; ++I) {
    s += commands({"RECOVER,W," + right11(I + 12), "RECOVER,Y," + right11(I)});
  }
  return s;
}

// The replies to an accepted BN.SCR, every field blank but `shares`.
inline std::string bn_replies(std::initializer_list<Share> shares) {
  std::string s = "FK0\n";
  const auto value = [&](char f, int row) {
    for (const Share& sh : shares) {
      if (sh.field == f && sh.row == row) return sh.value;
    }
    return std::string();
  };
  for (int I = 1; I <= 12; ++I) s += value('W', I) + "\n" + value('X', I) + "\n";
  for (int I = 1; I <= 6; ++I) s += value('W', I + 12) + "\n" + value('Y', I) + "\n";
  return s;
}

// BASINN's result window.
inline std::string bn_result(std::string_view n) {
  return shown_window("MSG.SCR", 8,
                      {"      Calculated basin \"n\" equals " + std::string(n) + ".", "",
                       "      Enter \"0\" or press return to continue,",
                       "      enter \"1\" and press return to redo: "},
                      true);
}

}  // namespace talwen::testing
