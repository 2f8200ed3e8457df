// Record files by unit number. A unit's contents are bytes read at an offset: the file
// itself until the first write, then a temporary file beside it that holds the file's
// records up to the write position followed by the written ones, and that replaces the
// file when the unit is closed. A scratch unit holds its contents in memory.
#include "units.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <optional>
#include <system_error>
#include <utility>

#include "iofail.hpp"
#include "lineread.hpp"

namespace talwen {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::uint64_t kUnknown = ~std::uint64_t{0};
// Start offsets of the records before the position that a unit keeps for backspace.
// Stepping back further finds the record by reading from the start of the contents.
constexpr std::size_t kHistory = 16;

// A failure of the file system inside a unit's contents; the unit turns it into the
// IoFailure of the operation that the caller asked for, whose error number it takes (a
// seek that fails inside a write is a failed write).
struct StoreFault {};

[[noreturn]] void fail() { throw StoreFault{}; }

// The error number of a failure of the file system in `operation`.
IoError error_of(std::string_view operation) {
  if (operation == "OPEN") return IoError::cannot_open;
  if (operation == "WRITE" || operation == "CLOSE") return IoError::write_failed;
  return IoError::read_failed;
}

// The line end that a record needs before a new one can follow it, when `last` is the
// last byte of the contents: none after a complete line, the LF of a CR LF whose LF is
// missing, or a whole CR LF after a last line without an end.
std::string_view line_end_after(char last) {
  if (last == '\n') return {};
  if (last == '\r') return kLineEnd.substr(1);
  return kLineEnd;
}

// Removes the CR of a CR LF (or of a last line that ends in a lone CR).
void strip_cr(std::string& record) {
  if (!record.empty() && record.back() == '\r') record.pop_back();
}

// The contents of a unit.
class Store {
 public:
  virtual ~Store() = default;
  // Reads the record that starts at `pos`; returns the offset after its line end, or
  // nullopt at the end of the contents.
  virtual std::optional<std::uint64_t> read_at(std::uint64_t pos, std::string& record) = 0;
  // Ends the contents at `pos` (a record boundary or the end of the contents) and returns
  // the offset where the next appended record starts.
  virtual std::uint64_t cut_at(std::uint64_t pos) = 0;
  // Appends one record and its line end after a cut_at.
  virtual void append(std::string_view record) = 0;
  // Makes the contents the file's contents.
  virtual void commit() = 0;
  // Drops every change; the file stays as it was.
  virtual void discard() noexcept = 0;
  // As discard(); a file that the open created is removed again.
  virtual void abandon() noexcept { discard(); }
  // False for a file that the user may not write (its writes fail).
  virtual bool writable() const { return true; }
};

class MemoryStore final : public Store {
 public:
  std::optional<std::uint64_t> read_at(std::uint64_t pos, std::string& record) override {
    if (pos >= data_.size()) return std::nullopt;
    const std::size_t start = static_cast<std::size_t>(pos);
    const std::size_t lf = data_.find('\n', start);
    const std::size_t end = lf == std::string::npos ? data_.size() : lf;
    record.assign(data_, start, end - start);
    strip_cr(record);
    return lf == std::string::npos ? data_.size() : lf + 1;
  }

  std::uint64_t cut_at(std::uint64_t pos) override {
    data_.resize(std::min(static_cast<std::size_t>(pos), data_.size()));
    if (!data_.empty()) data_ += line_end_after(data_.back());
    return data_.size();
  }

  void append(std::string_view record) override {
    data_ += record;
    data_ += kLineEnd;
  }

  void commit() override { discard(); }
  void discard() noexcept override { std::string().swap(data_); }

 private:
  std::string data_;
};

class FileStore final : public Store {
 public:
  // Opens `path` by `status`; nullptr when the open fails.
  static std::unique_ptr<FileStore> open(const fs::path& path, OpenStatus status);

  FileStore(const FileStore&) = delete;
  FileStore& operator=(const FileStore&) = delete;
  ~FileStore() override { discard(); }

  std::optional<std::uint64_t> read_at(std::uint64_t pos, std::string& record) override;
  std::uint64_t cut_at(std::uint64_t pos) override;
  void append(std::string_view record) override;
  void commit() override;
  void discard() noexcept override;
  void abandon() noexcept override;
  bool writable() const override { return writable_; }

 private:
  FileStore() = default;

  bool create(const fs::path& path);
  void remove_created() noexcept;
  bool start_temp();
  bool temp_is_ours() const;
  void finish_writing();
  void seek(std::uint64_t pos);
  char byte_before(std::uint64_t pos);
  void copy_prefix(std::uint64_t size);
  void put(std::string_view bytes);

  fs::path target_;                    // the file that commit replaces
  fs::path temp_;                      // the pending contents; empty until the first write
  std::ifstream in_;                   // reads the contents: target_, or temp_ once written
  std::uint64_t in_at_ = kUnknown;     // offset of in_'s get position
  std::FILE* out_ = nullptr;           // appends to temp_ while records are being written
  std::uint64_t out_end_ = 0;          // size of temp_ while out_ is open
  std::pair<dev_t, ino_t> temp_id_{};  // the file temp_ names when this unit made it
  std::optional<std::pair<dev_t, ino_t>> created_;  // the target, when this open created it
  bool writable_ = true;                            // the target may be replaced
};

// True while `path` names the file `id` (no other run has replaced it).
bool names_file(const fs::path& path, const std::pair<dev_t, ino_t>& id) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && st.st_dev == id.first && st.st_ino == id.second;
}

// The file that a commit replaces: the file a symbolic link leads to (also one that does
// not exist yet), so that the link stays a link and the file behind it is written.
fs::path commit_target(const fs::path& path) {
  fs::path target = path;
  std::error_code ec;
  // A chain of links longer than the system follows is left as it is: opening fails then.
  for (int hops = 0; hops < 40 && fs::is_symlink(target, ec); ++hops) {
    const fs::path next = fs::read_symlink(target, ec);
    if (ec) return path;
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  return target;
}

// False for an existing file that the user may not write: no write permission for this
// process, or no write permission for anyone (which the superuser would otherwise pass).
bool may_replace(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return true;  // nothing there yet
  return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && ::access(path.c_str(), W_OK) == 0;
}

std::unique_ptr<FileStore> FileStore::open(const fs::path& path, OpenStatus status) {
  // The system calls take the name up to a NUL byte: "A<NUL>B.INT" would open, and replace,
  // a file "A". No file has such a name.
  if (path.native().find('\0') != std::string::npos) return nullptr;
  std::unique_ptr<FileStore> store(new FileStore);
  std::error_code ec;
  switch (status) {
    case OpenStatus::old_file:
      if (!fs::is_regular_file(path, ec)) return nullptr;
      store->target_ = commit_target(path);
      store->writable_ = may_replace(store->target_);
      break;
    case OpenStatus::new_file:
      // Exclusive creation: an existing file (or link) makes the open fail, and the new
      // empty file is visible at once.
      if (!store->create(path)) return nullptr;
      break;
    case OpenStatus::overwrite: {
      store->target_ = commit_target(path);
      const fs::file_status st = fs::status(store->target_, ec);
      if (fs::exists(st) && !fs::is_regular_file(st)) return nullptr;
      // A file the user protected is not replaced.
      if (!may_replace(store->target_)) return nullptr;
      // The contents start empty; the file keeps its old ones until the commit.
      if (!store->start_temp()) return nullptr;
      return store;
    }
    case OpenStatus::scratch:
      return nullptr;
  }
  store->in_.open(path, std::ios::in | std::ios::binary);
  if (!store->in_) {
    // A file this open has just created is not one that exists already: the open fails,
    // and the file is removed again.
    if (store->created_) {
      store->remove_created();
      fail();
    }
    return nullptr;
  }
  store->in_at_ = 0;
  return store;
}

// Creates `path` empty; false when it exists or cannot be made. A file that is created but
// whose creation does not complete is removed again, and the open fails.
bool FileStore::create(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  target_ = path;
  struct stat st {};
  const bool known = ::fstat(fd, &st) == 0;
  const bool closed = ::close(fd) == 0;
  if (!known) {
    ::unlink(path.c_str());
    fail();
  }
  created_ = std::pair{st.st_dev, st.st_ino};
  if (!closed) {
    remove_created();
    fail();
  }
  return true;
}

// Removes the file this open created, unless another run has put a file of its own there.
void FileStore::remove_created() noexcept {
  if (created_ && names_file(target_, *created_)) ::unlink(target_.c_str());
  created_.reset();
}

// The temporary of `target`: one fixed name beside it, so that a file never has more than
// one, and the one that a killed run left behind is replaced by the next write.
fs::path temp_name(const fs::path& target) {
  return target.parent_path() / ("." + target.filename().string().substr(0, 64) + ".tmp");
}

// Temporaries of an earlier naming (".NAME.INT.<16 hex digits>.tmp"), left by killed runs.
void remove_stale_temps(const fs::path& target) {
  const std::string prefix = "." + target.filename().string().substr(0, 64) + ".";
  std::error_code ec;
  const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() != prefix.size() + 16 + 4 || !name.starts_with(prefix) ||
        !name.ends_with(".tmp")) {
      continue;
    }
    const std::string_view digits = std::string_view(name).substr(prefix.size(), 16);
    if (digits.find_first_not_of("0123456789abcdef") != std::string_view::npos) continue;
    std::error_code ignored;
    fs::remove(it->path(), ignored);
  }
}

// Creates the temporary file beside the target (a stale one is removed first) and opens it
// for writing.
bool FileStore::start_temp() {
  const fs::path candidate = temp_name(target_);
  remove_stale_temps(target_);
  if (::unlink(candidate.c_str()) != 0 && errno != ENOENT) return false;
  const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  struct stat st {};
  std::FILE* f = ::fstat(fd, &st) == 0 ? ::fdopen(fd, "wb") : nullptr;
  if (f == nullptr) {
    ::close(fd);
    ::unlink(candidate.c_str());
    return false;
  }
  temp_ = candidate;
  temp_id_ = {st.st_dev, st.st_ino};
  out_ = f;
  out_end_ = 0;
  return true;
}

// True while the temporary's name still names the file this unit made (another run on the
// same file may have replaced it).
bool FileStore::temp_is_ours() const { return names_file(temp_, temp_id_); }

// Ends a run of writes so that the written contents can be read.
void FileStore::finish_writing() {
  if (out_ == nullptr) return;
  std::FILE* f = std::exchange(out_, nullptr);
  if (std::fclose(f) != 0) fail();
  in_.close();
  in_.clear();
  in_.open(temp_, std::ios::in | std::ios::binary);
  if (!in_) fail();
  in_at_ = 0;
}

void FileStore::seek(std::uint64_t pos) {
  if (in_at_ == pos) return;
  in_.clear();
  in_.seekg(static_cast<std::streamoff>(pos));
  if (!in_) fail();
  in_at_ = pos;
}

std::optional<std::uint64_t> FileStore::read_at(std::uint64_t pos, std::string& record) {
  finish_writing();
  seek(pos);
  const auto [consumed, has_line_end, failed] = read_bounded_line(in_.rdbuf(), record);
  if (failed) {
    in_at_ = kUnknown;
    fail();
  }
  if (consumed == 0) {  // nothing left to read
    in_at_ = kUnknown;
    return std::nullopt;
  }
  const std::uint64_t next = pos + consumed;
  in_at_ = has_line_end ? next : kUnknown;
  strip_cr(record);
  return next;
}

char FileStore::byte_before(std::uint64_t pos) {
  seek(pos - 1);
  const int c = in_.get();
  in_at_ = kUnknown;
  if (c == std::char_traits<char>::eof()) fail();
  return static_cast<char>(c);
}

void FileStore::copy_prefix(std::uint64_t size) {
  seek(0);
  std::array<char, 16384> buffer;
  while (size > 0) {
    const auto n = static_cast<std::streamsize>(std::min<std::uint64_t>(size, buffer.size()));
    in_.read(buffer.data(), n);
    if (in_.gcount() != n) fail();
    put(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
    size -= static_cast<std::uint64_t>(n);
  }
  in_at_ = kUnknown;
}

void FileStore::put(std::string_view bytes) {
  if (bytes.empty()) return;
  if (out_ == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out_) != bytes.size()) fail();
  out_end_ += bytes.size();
}

std::uint64_t FileStore::cut_at(std::uint64_t pos) {
  if (out_ != nullptr && pos == out_end_) return pos;
  finish_writing();
  const char last = pos > 0 ? byte_before(pos) : '\n';
  if (temp_.empty()) {
    // First write of this open: the pending contents start as the file's records before
    // the position. A file the user protected is not replaced.
    if (!writable_) fail();
    if (!start_temp()) fail();
    copy_prefix(pos);
  } else {
    in_.close();
    std::error_code ec;
    fs::resize_file(temp_, pos, ec);
    if (ec) fail();
    out_ = std::fopen(temp_.c_str(), "ab");
    if (out_ == nullptr) fail();
    out_end_ = pos;
  }
  in_.close();
  in_at_ = kUnknown;
  put(line_end_after(last));
  return out_end_;
}

void FileStore::append(std::string_view record) {
  put(record);
  put(kLineEnd);
}

// Flushes the temporary to the disk and renames it over the file, so that the file is
// replaced whole or not at all; when it is not, the file stays as it was before the open.
void FileStore::commit() {
  in_.close();
  if (temp_.empty()) return;  // only read: the file is as it was
  bool synced = false;
  if (out_ != nullptr) {
    std::FILE* f = std::exchange(out_, nullptr);
    synced = std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
    synced = std::fclose(f) == 0 && synced;
  } else {
    const int fd = ::open(temp_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      synced = ::fsync(fd) == 0;
      synced = ::close(fd) == 0 && synced;
    }
  }
  if (!synced) {
    abandon();
    fail();
  }
  std::error_code ec;
  const fs::file_status old = fs::status(target_, ec);
  if (fs::is_regular_file(old)) fs::permissions(temp_, old.permissions(), ec);
  if (!temp_is_ours()) {
    temp_.clear();  // not ours to remove
    fail();
  }
  fs::rename(temp_, target_, ec);
  if (ec) {
    abandon();
    fail();
  }
  temp_.clear();
  created_.reset();
}

void FileStore::discard() noexcept {
  if (out_ != nullptr) std::fclose(std::exchange(out_, nullptr));
  in_.close();
  if (!temp_.empty()) {
    if (temp_is_ours()) ::unlink(temp_.c_str());
    temp_.clear();
  }
}

void FileStore::abandon() noexcept {
  discard();
  remove_created();
}

}  // namespace

struct Unit::Impl {
  std::unique_ptr<Store> store;      // null once the unit is closed
  std::uint64_t pos = 0;             // offset of the next record
  std::deque<std::uint64_t> starts;  // offsets of the records just before pos, oldest first
  bool appending = false;            // pos is the end of the records written by this open

  void remember(std::uint64_t start) {
    starts.push_back(start);
    if (starts.size() > kHistory) starts.pop_front();
  }

  void step_back() {
    appending = false;
    if (pos == 0) return;
    if (!starts.empty()) {
      pos = starts.back();
      starts.pop_back();
      return;
    }
    // Further back than the kept offsets: read from the start up to the position.
    std::deque<std::uint64_t> found;
    std::string record;
    std::uint64_t at = 0;
    while (at < pos) {
      const auto next = store->read_at(at, record);
      if (!next) break;
      found.push_back(at);
      if (found.size() > kHistory + 1) found.pop_front();
      at = *next;
    }
    if (found.empty()) {
      pos = 0;
      starts.clear();
      return;
    }
    pos = found.back();
    found.pop_back();
    starts = std::move(found);
  }

  // Runs one operation of an open unit, turning a failure of its contents into the input
  // or output failure of `operation` on the unit.
  template <typename F>
  auto run(std::int32_t number, std::string_view operation, const std::source_location& where,
           F&& f) {
    if (!store) throw IoFailure(IoError::unit_not_open, operation, number, where);
    try {
      return f(*this);
    } catch (const StoreFault&) {
      throw IoFailure(error_of(operation), operation, number, where);
    }
  }
};

Unit::Unit(std::int32_t number, std::filesystem::path path, OpenStatus status,
           std::source_location where)
    : number_(number), path_(std::move(path)), status_(status), impl_(std::make_unique<Impl>()) {
  if (status == OpenStatus::scratch) {
    path_.clear();
    impl_->store = std::make_unique<MemoryStore>();
    return;
  }
  try {
    impl_->store = FileStore::open(path_, status);
  } catch (const StoreFault&) {
    throw IoFailure(IoError::cannot_open, "OPEN", number_, where);
  }
  if (!impl_->store) throw OpenRefused(IoError::cannot_open, "OPEN", number_, where);
}

Unit::~Unit() = default;

bool Unit::is_open() const { return impl_->store != nullptr; }

bool Unit::writable() const { return impl_->store != nullptr && impl_->store->writable(); }

UnitRead Unit::read(std::string& record, std::source_location where) {
  return impl_->run(number_, "READ", where, [&](Impl& u) {
    u.appending = false;
    const auto next = u.store->read_at(u.pos, record);
    if (!next) return UnitRead::end_of_file;
    u.remember(u.pos);
    u.pos = *next;
    return UnitRead::ok;
  });
}

void Unit::write(std::string_view record, std::source_location where) {
  impl_->run(number_, "WRITE", where, [&](Impl& u) {
    if (!u.appending) {
      u.pos = u.store->cut_at(u.pos);
      u.appending = true;
    }
    u.store->append(record);
    u.remember(u.pos);
    u.pos += record.size() + kLineEnd.size();
  });
}

void Unit::backspace(std::source_location where) {
  impl_->run(number_, "BACKSPACE", where, [](Impl& u) { u.step_back(); });
}

void Unit::rewind(std::source_location where) {
  impl_->run(number_, "REWIND", where, [](Impl& u) {
    u.appending = false;
    u.pos = 0;
    u.starts.clear();
  });
}

void Unit::close(std::source_location where) {
  if (!impl_->store) return;
  const std::unique_ptr<Store> store = std::move(impl_->store);
  try {
    store->commit();
  } catch (const StoreFault&) {
    throw IoFailure(error_of("CLOSE"), "CLOSE", number_, where);
  }
}

void Unit::discard() noexcept {
  if (impl_->store) impl_->store->discard();
  impl_->store.reset();
}

void Unit::abandon() noexcept {
  if (impl_->store) impl_->store->abandon();
  impl_->store.reset();
}

UnitTable::UnitTable(std::filesystem::path directory) : directory_(std::move(directory)) {}

UnitTable::~UnitTable() { discard_all(); }

bool UnitTable::open(std::int32_t number, const std::string& name, OpenStatus status,
                     std::source_location where) {
  close(number, where);
  const fs::path path = status == OpenStatus::scratch ? fs::path{} : directory_ / name;
  std::unique_ptr<Unit> unit;
  try {
    unit = std::make_unique<Unit>(number, path, status, where);
  } catch (const OpenRefused&) {
    return false;
  }
  units_.emplace(number, std::move(unit));
  return true;
}

bool UnitTable::is_open(std::int32_t number) const { return units_.contains(number); }

namespace {

bool is_output(const Unit& unit) {
  return unit.status() == OpenStatus::new_file || unit.status() == OpenStatus::overwrite;
}

}  // namespace

std::string UnitTable::name_of(const Unit& unit) const {
  return unit.path().lexically_relative(directory_).string();
}

void UnitTable::close_unit(std::unique_ptr<Unit> unit, const std::source_location& where) {
  try {
    unit->close(where);
  } catch (const IoFailure&) {
    // The file stays as it was before its open; abandon_all() names it.
    if (is_output(*unit)) not_replaced_[unit->number()] = name_of(*unit);
    throw;
  }
}

void UnitTable::close(std::int32_t number, std::source_location where) {
  const auto it = units_.find(number);
  if (it == units_.end()) return;
  std::unique_ptr<Unit> unit = std::move(it->second);
  units_.erase(it);
  close_unit(std::move(unit), where);
}

void UnitTable::close_all(std::source_location where) {
  std::exception_ptr first;
  while (!units_.empty()) {
    std::unique_ptr<Unit> unit = std::move(units_.begin()->second);
    units_.erase(units_.begin());
    try {
      close_unit(std::move(unit), where);
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}

void UnitTable::discard(std::int32_t number) { units_.erase(number); }

void UnitTable::discard_all() { units_.clear(); }

std::vector<std::string> UnitTable::abandon_all() {
  std::map<std::int32_t, std::string> left = std::move(not_replaced_);
  not_replaced_.clear();
  for (auto& [number, unit] : units_) {
    if (is_output(*unit)) left[number] = name_of(*unit);
    unit->abandon();
  }
  units_.clear();
  std::vector<std::string> names;
  for (auto& [number, name] : left) names.push_back(std::move(name));
  return names;
}

Unit& UnitTable::find_open(std::int32_t number, std::string_view operation,
                           const std::source_location& where) {
  const auto it = units_.find(number);
  if (it == units_.end()) throw IoFailure(IoError::unit_not_open, operation, number, where);
  return *it->second;
}

Unit& UnitTable::unit(std::int32_t number, std::source_location where) {
  return find_open(number, "ACCESS", where);
}

UnitRead UnitTable::read(std::int32_t number, std::string& record, std::source_location where) {
  return find_open(number, "READ", where).read(record, where);
}

void UnitTable::write(std::int32_t number, std::string_view record, std::source_location where) {
  find_open(number, "WRITE", where).write(record, where);
}

void UnitTable::backspace(std::int32_t number, std::source_location where) {
  find_open(number, "BACKSPACE", where).backspace(where);
}

void UnitTable::rewind(std::int32_t number, std::source_location where) {
  find_open(number, "REWIND", where).rewind(where);
}

void UnitTable::write(std::int32_t number, const Layout& layout, std::span<const Value> values,
                      std::source_location where) {
  write(number, layout, values, Editing::plain, where);
}

void UnitTable::write(std::int32_t number, const Layout& layout, std::span<const Value> values,
                      Editing editing, std::source_location where) {
  Unit& unit = find_open(number, "WRITE", where);
  // A file record has no stay-on-line: every line of the result is one record.
  format_into(layout, values, scratch_records_, editing);
  if (!all_finite(values) || (editing == Editing::comment && scratch_records_.overflow)) {
    const auto& lines = scratch_records_.lines;
    throw ValueOutOfRange(number, lines.empty() ? std::string() : lines.front().substr(0, 2));
  }
  for (const std::string& line : scratch_records_.lines) unit.write(line, where);
}

void UnitTable::write(std::int32_t number, const Layout& layout,
                      std::initializer_list<Value> values, std::source_location where) {
  write(number, layout, std::span<const Value>(values.begin(), values.size()), where);
}

ReadStatus UnitTable::read(std::int32_t number, const Layout& layout,
                           std::span<const Target> targets, std::source_location where) {
  Unit& unit = find_open(number, "READ", where);
  const RecordSource next = [&unit, &where](std::string& record) {
    return unit.read(record, where) == UnitRead::ok;
  };
  return scan(layout, next, targets);
}

ReadStatus UnitTable::read(std::int32_t number, const Layout& layout,
                           std::initializer_list<Target> targets, std::source_location where) {
  return read(number, layout, std::span<const Target>(targets.begin(), targets.size()), where);
}

}  // namespace talwen
