// Record files opened by unit number: sequential text files of CR LF records. The file on
// disk changes only when its unit is closed: writes go to a temporary file beside it that
// replaces the file atomically at close, so a run that is killed leaves either the old or
// the new file whole. Reading streams the file, so memory does not grow with its size.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <source_location>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "iofail.hpp"
#include "layout.hpp"

namespace talwen {

enum class OpenStatus {
  old_file,   // the file must exist
  new_file,   // the file must not exist; it is created empty at once
  overwrite,  // opened whether it exists or not; former contents are replaced
  scratch     // no name: a temporary held by the unit, gone when it is closed
};

enum class UnitRead { ok, end_of_file };

// One open unit. Not copyable; owned by a UnitTable. A unit that is destroyed without
// close() leaves its file as it was at open: its pending writes are dropped.
class Unit {
 public:
  // Opens the unit; a failed open throws IoFailure(cannot_open). A scratch unit takes no
  // path and lives in memory only.
  Unit(std::int32_t number, std::filesystem::path path, OpenStatus status,
       std::source_location where = std::source_location::current());
  ~Unit();
  Unit(const Unit&) = delete;
  Unit& operator=(const Unit&) = delete;

  std::int32_t number() const { return number_; }
  const std::filesystem::path& path() const { return path_; }
  OpenStatus status() const { return status_; }
  bool is_open() const;
  // False when the file may not be written (the user made it read-only): a write fails
  // (write_failed) and the file stays as it is.
  bool writable() const;

  // The operations below throw IoFailure on a failure of the file system, with the error
  // number of the operation (read_failed for READ, BACKSPACE and REWIND, write_failed for
  // WRITE and CLOSE), and unit_not_open after close; `where` names the caller in the
  // message.

  // Reads the next record (without its line end; a lone LF or a last line without an end
  // also counts as a record end).
  UnitRead read(std::string& record, std::source_location where = std::source_location::current());
  // Writes a record at the current position; everything after it is gone.
  void write(std::string_view record, std::source_location where = std::source_location::current());
  // Steps back one record (nothing at the start of the file); after a read that found the
  // end, it stands before the last record.
  void backspace(std::source_location where = std::source_location::current());
  void rewind(std::source_location where = std::source_location::current());
  // Makes the written contents the file's contents (renames the temporary into place).
  void close(std::source_location where = std::source_location::current());
  // Drops the pending writes and the temporary; the file stays as it was.
  void discard() noexcept;
  // As discard(), and a file that this open created (status new_file) is removed again:
  // the file is then as it was before the open, also when it did not exist.
  void abandon() noexcept;

 private:
  struct Impl;
  std::int32_t number_;
  std::filesystem::path path_;
  OpenStatus status_;
  std::unique_ptr<Impl> impl_;
};

// Thrown by Unit's constructor when the file may not be opened as asked: an old file that
// is missing, a new file that exists (or cannot be created), a file that may not be
// replaced. UnitTable::open returns false for it. Any other failure of an open (a file
// that was created and then could not be opened) is an IoFailure of its own.
class OpenRefused : public IoFailure {
 public:
  using IoFailure::IoFailure;
};

// Thrown when a value cannot stand in its record as digits: an infinity or a NaN (a
// hand-edited value that 32-bit arithmetic carried out of range), or a number too wide for
// its columns in every form its card may take. The record is not written; the caller that
// can tell the user catches this.
class ValueOutOfRange : public std::exception {
 public:
  ValueOutOfRange(std::int32_t unit, std::string id) : unit_(unit), id_(std::move(id)) {}
  std::int32_t unit() const { return unit_; }
  // The card identifier of the record: its first two characters (three for the system's
  // own "*LN", "*LC" and "*RS" records of the intermediate file).
  const std::string& id() const { return id_; }
  // The station of the operation whose record it was, once a caller that knows it has
  // named it; empty until then.
  const std::string& station() const { return station_; }
  void name_station(std::string_view station) {
    if (station_.empty()) station_ = station;
  }
  const char* what() const noexcept override { return "value out of range"; }

 private:
  std::int32_t unit_;
  std::string id_;
  std::string station_;
};

// The units of one program run. Every operation on a unit that is not open is an input or
// output failure (IoFailure); closing a unit that is not open does nothing.
class UnitTable {
 public:
  explicit UnitTable(std::filesystem::path directory = ".");
  ~UnitTable();
  UnitTable(const UnitTable&) = delete;
  UnitTable& operator=(const UnitTable&) = delete;

  // Opens `name` (relative to the table's directory) on `number`; a unit already open on
  // that number is closed first. Returns false when the open fails (missing old file,
  // existing new file, file that cannot be created); the unit is then not open.
  bool open(std::int32_t number, const std::string& name, OpenStatus status,
            std::source_location where = std::source_location::current());
  bool is_open(std::int32_t number) const;
  // Commits the unit's writes (Unit::close). Closing every unit goes on past a failure
  // and throws the first one at the end.
  void close(std::int32_t number, std::source_location where = std::source_location::current());
  void close_all(std::source_location where = std::source_location::current());
  // Closes without committing: the file stays as it was at open. The destructor discards
  // every unit still open, so a run that ends by an exception changes no file.
  void discard(std::int32_t number);
  void discard_all();
  // Ends the run's units after an input or output failure: every open unit is abandoned
  // (Unit::abandon), so no file is replaced by contents that were not finished. Returns the
  // names of the output files (opened new or to be overwritten) that are left as they were
  // before their open, by unit number: those abandoned now, and those whose close failed.
  std::vector<std::string> abandon_all();

  // The open unit (IoFailure(unit_not_open) with the operation "ACCESS" when it is not).
  Unit& unit(std::int32_t number, std::source_location where = std::source_location::current());

  // Record operations with the failure rules above. `where` names the caller in the
  // failure message.
  UnitRead read(std::int32_t number, std::string& record,
                std::source_location where = std::source_location::current());
  void write(std::int32_t number, std::string_view record,
             std::source_location where = std::source_location::current());
  void backspace(std::int32_t number, std::source_location where = std::source_location::current());
  void rewind(std::int32_t number, std::source_location where = std::source_location::current());

  // Writes values through a layout (one record per line of the result); a value that is
  // not finite throws ValueOutOfRange and writes nothing. Under Editing::comment so does a
  // number that its record cannot hold within the card's columns.
  void write(std::int32_t number, const Layout& layout, std::span<const Value> values,
             std::source_location where = std::source_location::current());
  void write(std::int32_t number, const Layout& layout, std::initializer_list<Value> values,
             std::source_location where = std::source_location::current());
  void write(std::int32_t number, const Layout& layout, std::span<const Value> values,
             Editing editing, std::source_location where = std::source_location::current());
  // Reads through a layout. End of file is returned; a field that does not read is
  // returned as bad_field for the caller to handle.
  ReadStatus read(std::int32_t number, const Layout& layout, std::span<const Target> targets,
                  std::source_location where = std::source_location::current());
  ReadStatus read(std::int32_t number, const Layout& layout, std::initializer_list<Target> targets,
                  std::source_location where = std::source_location::current());

  const std::filesystem::path& directory() const { return directory_; }

 private:
  Unit& find_open(std::int32_t number, std::string_view operation,
                  const std::source_location& where);
  std::string name_of(const Unit& unit) const;
  void close_unit(std::unique_ptr<Unit> unit, const std::source_location& where);

  std::filesystem::path directory_;
  std::map<std::int32_t, std::unique_ptr<Unit>> units_;
  std::map<std::int32_t, std::string> not_replaced_;  // outputs whose close failed, by number
  Records scratch_records_;  // reused by write(layout) so a card loop does not allocate
};

}  // namespace talwen
