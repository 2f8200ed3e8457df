/*
 * Runs a program on two pipes and plays the other side of its dialogue. Bytes from its output go
 * through the splitter, whose events reach the session in the order they were written, and the
 * session's answers go back as lines on the program's input. An answer that no command asked for
 * is sent only once the output is quiet and the program seems to wait for input. The loop ends
 * when the output ends or the child has been reaped; the input is closed before any blocking wait
 * for the exit status.
 */
#include "child.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

namespace talwen::formsman {
namespace {

constexpr std::string_view kCommandStart("\x13\xFF\x01", 3);
constexpr char kCommandEnd = '\x01';

// Poll timeouts while the program is quiet grow from 1 ms to this.
constexpr int kLongestPollMs = 64;
// Without /proc/<pid>/syscall, a program that has written nothing for this long is
// taken to wait for input.
constexpr auto kQuietPeriod = std::chrono::milliseconds(300);

[[noreturn]] void system_failure(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

// What the program is doing, as far as /proc tells.
enum class ChildState { reading_input, busy, unknown };

// Reads the line that /proc gives for a process: the word "running", or the number of the system
// call it is blocked in, then the arguments in hex. On x86-64 a read of standard input starts "0
// 0x0": number is 0, which is SYS_read there, and fd_arg is 0. If the file cannot be opened or
// read, the quiet period in run() decides instead.
ChildState probe(pid_t pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/syscall";
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return ChildState::unknown;
  char text[256];
  const ssize_t n = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  if (n <= 0) return ChildState::unknown;
  text[n] = '\0';
  if (std::strncmp(text, "running", 7) == 0) return ChildState::busy;
  char* end = nullptr;
  const long number = std::strtol(text, &end, 10);
  if (end == text) return ChildState::unknown;
  char* arg_end = nullptr;
  const unsigned long long fd_arg = std::strtoull(end, &arg_end, 16);
  if (arg_end == end) return ChildState::busy;  // blocked outside a system call
  return number == SYS_read && fd_arg == 0 ? ChildState::reading_input : ChildState::busy;
}

// Bytes written to the program's input that it has not read yet.
int unread_input(int fd) {
  int count = 0;
  if (::ioctl(fd, FIONREAD, &count) != 0) return 0;
  return count;
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // A pipe may take only part of the bytes, so the rest is offered again. EPIPE is returned only
    // while SIGPIPE is ignored; by default the signal would end this process.
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;  // the program has gone (EPIPE); its end is noticed by the loop
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

int exit_status(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A child ended by SIGKILL, signal 9, gives 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 1;
}

// The child process and our ends of its pipes; a child still running when this goes
// away is killed.
class Child {
 public:
  explicit Child(const std::vector<std::string>& argv) {
    if (argv.empty()) throw std::invalid_argument("no program to run");
    int to_child[2];
    int from_child[2];
    if (::pipe2(to_child, O_CLOEXEC) != 0) system_failure("pipe");
    if (::pipe2(from_child, O_CLOEXEC) != 0) {
      ::close(to_child[0]);
      ::close(to_child[1]);
      system_failure("pipe");
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // Built before the fork, so the child only has to write it when execvp() fails.
    const std::string failed = "formsman: cannot start " + argv.front() + "\n";
    pid_ = ::fork();
    if (pid_ < 0) {
      // close() may change errno, which system_failure() reports.
      const int error = errno;
      for (const int fd : {to_child[0], to_child[1], from_child[0], from_child[1]}) ::close(fd);
      errno = error;
      system_failure("fork");
    }
    // dup2() leaves close-on-exec off on the copies, so they survive the exec while the original
    // pipe ends are closed by it. SIGPIPE is set back to its default because an ignored signal
    // stays ignored across exec.
    if (pid_ == 0) {
      ::dup2(to_child[0], STDIN_FILENO);
      ::dup2(from_child[1], STDOUT_FILENO);
      ::signal(SIGPIPE, SIG_DFL);
      ::execvp(args[0], args.data());
      [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, failed.data(), failed.size());
      ::_exit(127);
    }
    ::close(to_child[0]);
    ::close(from_child[1]);
    // The child's ends are closed in the parent: if it kept the write end of the output pipe,
    // read() could never report the end of the output.
    in_ = to_child[1];
    out_ = from_child[0];
    ::fcntl(out_, F_SETFL, ::fcntl(out_, F_GETFL) | O_NONBLOCK);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    close_input();
    if (out_ >= 0) ::close(out_);
    // Once waitpid() has collected the child, its number may belong to another process and must
    // not be signalled. The wait after the kill leaves no zombie.
    if (!reaped_) {
      ::kill(pid_, SIGKILL);
      int status = 0;
      while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
    }
  }

  pid_t pid() const { return pid_; }
  int input() const { return in_; }
  int output() const { return out_; }
  void close_input() {
    if (in_ >= 0) ::close(in_);
    in_ = -1;
  }
  // The exit status when the child has ended (`wait`: until it does).
  std::optional<int> ended(bool wait) {
    int status = 0;
    for (;;) {
      const pid_t r = ::waitpid(pid_, &status, wait ? 0 : WNOHANG);
      if (r == pid_) {
        reaped_ = true;
        return exit_status(status);
      }
      if (r == 0) return std::nullopt;
      if (errno != EINTR) system_failure("waitpid");
    }
  }

 private:
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  bool reaped_ = false;
};

class Pump {
 public:
  Pump(Child& child, Session& session, std::ostream* transcript)
      : child_(child), session_(session), transcript_(transcript) {}

  int run() {
    using Clock = std::chrono::steady_clock;
    int timeout = 1;
    Clock::time_point last_activity = Clock::now();
    std::optional<int> status;
    for (;;) {
      pollfd p{child_.output(), POLLIN, 0};
      const int r = ::poll(&p, 1, timeout);
      if (r < 0) {
        if (errno == EINTR) continue;
        system_failure("poll");
      }
      if (r > 0) {
        const Read got = read_output();
        if (got == Read::end) break;
        if (got == Read::data) {
          timeout = 1;
          last_activity = Clock::now();
        }
        continue;
      }
      // The output pipe can outlive the child when a process it started still holds it, so the
      // child itself is checked too. What is already in the pipe is handled before leaving.
      if ((status = child_.ended(false))) {
        while (read_output() == Read::data) {
        }
        break;
      }
      // Quiet rounds wait 1, 2, 4 and so on up to 64 ms; new output or a free-read answer sets
      // this back to 1.
      timeout = std::min(timeout * 2, kLongestPollMs);
      // Unread bytes mean an earlier answer is not consumed yet, so the program is not waiting for
      // a new one.
      if (child_.input() < 0 || unread_input(child_.input()) > 0) continue;
      const ChildState state = probe(child_.pid());
      const bool waiting =
          state == ChildState::reading_input ||
          (state == ChildState::unknown && Clock::now() - last_activity >= kQuietPeriod);
      if (!waiting) continue;
      // Whatever it wrote before it started to read must be handled first.
      pollfd again{child_.output(), POLLIN, 0};
      if (::poll(&again, 1, 0) > 0) continue;
      // The unfinished line is taken out of the splitter here, so it is not reported again as
      // text.
      send(session_.free_read(splitter_.take_partial()));
      timeout = 1;
      last_activity = Clock::now();
    }
    std::vector<OutputSplitter::Event> events;
    splitter_.finish(events);
    dispatch(events);
    // A program still reading gets end of file here; without that the blocking wait below could
    // last for ever.
    child_.close_input();
    if (!status) status = child_.ended(true);
    session_.ended(*status);
    return *status;
  }

 private:
  enum class Read { data, none, end };

  // Reads and handles what the program wrote, if anything.
  Read read_output() {
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(child_.output(), buffer, sizeof buffer);
      if (n > 0) {
        const std::string_view bytes(buffer, static_cast<std::size_t>(n));
        if (transcript_) transcript_->write(bytes.data(), static_cast<std::streamsize>(n));
        events_.clear();
        splitter_.feed(bytes, events_);
        dispatch(events_);
        return Read::data;
      }
      if (n == 0) return Read::end;
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) return Read::none;
      system_failure("read");
    }
  }

  void dispatch(const std::vector<OutputSplitter::Event>& events) {
    for (const OutputSplitter::Event& event : events) {
      if (event.kind == OutputSplitter::Event::Kind::text) {
        session_.text(event.text);
      } else {
        send(session_.command(event.text));
      }
    }
  }

  void send(const std::optional<Answer>& answer) {
    // Once the input is closed, later answers are dropped.
    if (!answer || child_.input() < 0) return;
    if (answer->close_input) {
      session_.note("end of the user's input: the program's input is closed");
      child_.close_input();
      return;
    }
    // A failed write is ignored, since the loop in run() finds out that the child has gone.
    write_all(child_.input(), answer->line + "\n");
  }

  Child& child_;
  Session& session_;
  std::ostream* transcript_;
  OutputSplitter splitter_;
  std::vector<OutputSplitter::Event> events_;
};

}  // namespace

// All state is kept in members between calls, so a command or its start mark may be split between
// two reads.
void OutputSplitter::feed(std::string_view bytes, std::vector<Event>& events) {
  for (const char c : bytes) {
    if (swallow_line_end_) {
      swallow_line_end_ = false;
      if (c == '\n') continue;
    }
    if (in_command_) {
      if (c == kCommandEnd || c == '\n') {
        // A command cut short by a line end is taken as it stands.
        events.push_back({Event::Kind::command, std::move(buffer_)});
        buffer_.clear();
        in_command_ = false;
        // After 0x01 the line end is still to come; a command cut short by a line end has already
        // used it up.
        swallow_line_end_ = c == kCommandEnd;
        continue;
      }
      buffer_ += c;
      continue;
    }
    if (c == '\n') {
      events.push_back({Event::Kind::text, std::move(buffer_)});
      buffer_.clear();
      continue;
    }
    buffer_ += c;
    // Tested after each byte added to a text line, so the mark is found anywhere in it. With "AB"
    // before the mark the buffer holds 5 bytes and is cut back to 2, which go out as text.
    if (buffer_.size() >= kCommandStart.size() &&
        std::string_view(buffer_).substr(buffer_.size() - kCommandStart.size()) == kCommandStart) {
      buffer_.resize(buffer_.size() - kCommandStart.size());
      // Text on the line before the command (a stay-on-line record) is a line of its own.
      if (!buffer_.empty()) events.push_back({Event::Kind::text, std::move(buffer_)});
      buffer_.clear();
      in_command_ = true;
    }
  }
}

std::string OutputSplitter::take_partial() {
  swallow_line_end_ = false;
  // Inside a command the buffer holds command text, which must stay for feed() to complete.
  if (in_command_) return {};
  std::string partial = std::move(buffer_);
  buffer_.clear();
  return partial;
}

void OutputSplitter::finish(std::vector<Event>& events) {
  // A command without its end mark is dropped, not passed on half read.
  if (!in_command_ && !buffer_.empty()) events.push_back({Event::Kind::text, buffer_});
  buffer_.clear();
  in_command_ = false;
  swallow_line_end_ = false;
}

int run_program(const std::vector<std::string>& argv, Session& session, std::ostream* transcript) {
  // The child is declared first, so it outlives the pump that refers to it. An exception from the
  // session unwinds through here, and ~Child() kills the program.
  Child child(argv);
  Pump pump(child, session, transcript);
  return pump.run();
}

}  // namespace talwen::formsman
