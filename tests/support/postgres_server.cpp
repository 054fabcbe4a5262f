/*
 * Runs a throwaway PostgreSQL server for the tests, in its own folder under /tmp and on a free
 * loopback port, and points unixODBC at it. The constructor's order matters: the guard process
 * starts once the folder exists, the cluster is created before the server starts, and the role and
 * database need it running. Programs other than the guard go through RunIn, which collects their
 * output. Setup and read-back use psql over the Unix socket, while ConnectionText leads clients
 * over TCP with a password. When the guard's pipe closes, the guard stops the server and removes
 * the folder.
 */
#include "postgres_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <pwd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>

// Handed to the spawn calls so that children inherit this process's environment.
extern char** environ;

namespace tevrin::testing_support {

namespace fs = std::filesystem;

namespace {

// The system account the server programs run under when the tests themselves run as root.
constexpr const char* kServerUser = "postgres";
// Holds one folder per installed major version, each with its own bin folder.
constexpr const char* kPostgresRoot = "/usr/lib/postgresql";
// Written into odbcinst.ini as it stands. Nothing here checks that the file exists, so a missing
// driver shows only when a connection is made.
constexpr const char* kPsqlDriverLibrary = "/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so";
// psql's unaligned output of Rows(): NUL between fields and rows, and a null cell spelled
// with control characters that no test text holds.
constexpr const char* kNullMarker = "\x01NULL\x01";

// Owns one descriptor and closes it on every way out, exceptions included; -1 means it holds none.
// Copying is forbidden because two owners would close the same number twice, and the second close
// could hit a descriptor opened in between.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { if (fd_ >= 0) ::close(fd_); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Reads errno, so it belongs directly after the failing call. It does not suit posix_spawn, which
// returns its error code; those callers format the returned value.
std::string ErrnoText(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}

// An anonymous in-memory file: the child's standard streams, read back after it ends.
// Files rather than pipes because a server started by the child may inherit the streams
// and keep a pipe open for its whole life.
int MemoryFile(const char* name)
{
    // Close-on-exec keeps this descriptor out of other programs. The child still gets its streams,
    // because the copies made by dup2 do not carry the flag.
    int fd = memfd_create(name, MFD_CLOEXEC);
    if (fd < 0) throw std::runtime_error(ErrnoText("memfd_create"));
    return fd;
}

std::string ReadAll(int fd)
{
    std::string text;
    // The child wrote through a duplicate that shares this file offset, which now stands at the
    // end of its output; without the rewind nothing would be read.
    if (lseek(fd, 0, SEEK_SET) < 0) throw std::runtime_error(ErrnoText("lseek"));
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal may interrupt the call before any byte is read; that is no error, and the read
        // is repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw std::runtime_error(ErrnoText("read"));
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

// A single write may take only part of the text, so `done` advances by what was accepted and the
// loop goes on from there.
void WriteAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw std::runtime_error(ErrnoText("write"));
        done += static_cast<std::size_t>(n);
    }
}

// The pointers lead into the strings of `argv`, which must therefore outlive the result and stay
// unchanged. The closing null pointer marks the end of the list for the spawn call.
std::vector<char*> ArgvPointers(const std::vector<std::string>& argv)
{
    std::vector<char*> pointers;
    for (const auto& arg : argv) pointers.push_back(const_cast<char*>(arg.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

// Joins the arguments with blanks and adds no quotes. That is enough for an error message, but an
// argument that holds blanks can no longer be told apart.
std::string CommandLine(const std::vector<std::string>& argv)
{
    std::string line;
    for (const auto& arg : argv) line += (line.empty() ? "" : " ") + arg;
    return line;
}

// Runs a program to its end and collects its output. The whole input is stored before the start,
// so neither side can block waiting for the other. A program that cannot be started throws; a
// nonzero exit code is only reported, and the caller decides what it means.
ProgramResult RunIn(const std::vector<std::string>& argv, const std::string& input, const std::string& work_dir)
{
    Fd in(MemoryFile("stdin")), out(MemoryFile("stdout")), err(MemoryFile("stderr"));
    WriteAll(in.get(), input);
    // The child shares this offset. Left at the end after writing, it would make the child see an
    // empty input.
    if (lseek(in.get(), 0, SEEK_SET) < 0) throw std::runtime_error(ErrnoText("lseek"));

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.get(), 0);
    posix_spawn_file_actions_adddup2(&actions, out.get(), 1);
    posix_spawn_file_actions_adddup2(&actions, err.get(), 2);
    // The server programs must not start in a folder their user cannot read (the build
    // tree may be under /root).
    if (!work_dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, work_dir.c_str());
    auto args = ArgvPointers(argv);
    pid_t pid = -1;
    // The "p" variant searches PATH, which a bare name such as runuser needs; names with a slash
    // are used directly.
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("cannot run " + argv[0] + ": " + std::strerror(rc));

    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) throw std::runtime_error(ErrnoText("waitpid"));
    }
    ProgramResult result;
    // An exit with 3 gives 3. A program ended by a signal has no exit code and gives -1, which
    // callers testing for 0 treat as a failure.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.output = ReadAll(out.get());
    result.errors = ReadAll(err.get());
    return result;
}

// Picks the newest installed version that can create a cluster, and throws with installation
// advice when there is none.
std::string FindServerBinaries()
{
    std::error_code ec;
    std::string best;
    int best_version = -1;
    // With the error code passed in, a missing root folder gives an empty loop instead of an
    // exception, and the clearer message below is used.
    for (const auto& entry : fs::directory_iterator(kPostgresRoot, ec)) {
        const std::string name = entry.path().filename().string();
        // Only whole numbers count as versions: "16" is taken, "9.6" is skipped because of its
        // dot.
        if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit)) continue;
        // A version folder without initdb cannot create a cluster, so it is passed over.
        if (!fs::exists(entry.path() / "bin" / "initdb")) continue;
        int version = std::stoi(name);
        // Versions are compared as numbers; as texts, "9" would come after "16".
        if (version > best_version) {
            best_version = version;
            best = (entry.path() / "bin").string();
        }
    }
    if (best.empty())
        throw std::runtime_error(std::string("cannot start a PostgreSQL server for the tests: no server programs "
                                             "(initdb) under ") +
                                 kPostgresRoot + "; install the postgresql package (scripts/setup.sh does)");
    return best;
}

// Port 0 lets the kernel choose a free port, and getsockname then tells which one. The socket
// closes on return, so the port is free only at that moment and the constructor has to allow for
// losing it.
int FreeLoopbackPort()
{
    Fd sock(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (sock.get() < 0) throw std::runtime_error(ErrnoText("socket"));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(sock.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) < 0)
        throw std::runtime_error(ErrnoText("bind to a loopback port"));
    socklen_t length = sizeof address;
    if (::getsockname(sock.get(), reinterpret_cast<sockaddr*>(&address), &length) < 0)
        throw std::runtime_error(ErrnoText("getsockname"));
    return ntohs(address.sin_port);
}

// A password made for this run only: nothing in the sources knows it.
std::string RandomPassword()
{
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string password = "pw";
    // Adds 24 hex digits to "pw", 26 characters in all. Letters and digits alone need no quoting,
    // neither in the SQL text nor in the connection text, where the password is inserted as it is.
    for (int i = 0; i < 24; ++i) password += "0123456789abcdef"[digit(device)];
    return password;
}

// psql ends its output with a newline, so a count arrives as "0\n" and leaves as "0". Newlines at
// the end of a value would go too, which is why Rows() works on the untrimmed output.
std::string TrimTrailingNewlines(std::string text)
{
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// Empty parts are kept: "a,,b" split at the comma gives "a", "" and "b", and an empty text gives
// one empty part. Rows() needs this, because an empty part is a cell with an empty text.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

} // namespace

// With no work folder given, the program runs in this process's current folder.
ProgramResult RunProgram(const std::vector<std::string>& argv, const std::string& input)
{
    return RunIn(argv, input, {});
}

// If a step after StartGuard throws, the destructor does not run; the pipe then stays open until
// the process ends, and the guard cleans up at that point.
PostgresServer::PostgresServer()
{
    // The program folder and the root flag have to be known before StartGuard, which builds the
    // stop command from them.
    bin_dir_ = FindServerBinaries();
    as_root_ = geteuid() == 0;

    // mkdtemp replaces the X characters in place, so the pattern must be a writable string. The
    // new folder is open to its owner only.
    std::string pattern = "/tmp/tevrin-pg-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error(ErrnoText("cannot make a folder for the server"));
    base_dir_ = pattern;
    data_dir_ = base_dir_ + "/data";
    // From here on the guard removes the folder whatever happens to this process.
    StartGuard();

    if (as_root_) {
        // The server refuses to run as root; its user must own the folder (socket, log).
        passwd* user = getpwnam(kServerUser);
        if (!user) throw std::runtime_error("cannot start a PostgreSQL server as root: there is no user postgres");
        if (chown(base_dir_.c_str(), user->pw_uid, user->pw_gid) < 0)
            throw std::runtime_error(ErrnoText("chown " + base_dir_));
    }
    InitCluster();

    // Makes up to five attempts, 0 to 4, each with a new port. Only a log that mentions a failed
    // bind leads to another try; any other failure is passed on at once.
    for (int attempt = 0;; ++attempt) {
        port_ = FreeLoopbackPort();
        try {
            Start();
            break;
        } catch (const std::runtime_error&) {
            // Another program may have taken the port between the probe and the start.
            if (attempt == 4 || ServerLog().find("could not bind") == std::string::npos) throw;
        }
    }
    // The password takes effect through CREATE ROLE, which needs the server started above.
    password_ = RandomPassword();
    CreateRoleAndDatabase();

    const fs::path ini_dir = base_dir_ + "/odbc";
    fs::create_directory(ini_dir);
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before a driver manager can read it.
    std::ofstream(ini_dir / "odbcinst.ini") << "[PostgreSQL Unicode]\n"
                                            << "Description=PostgreSQL ODBC driver (Unicode version)\n"
                                            << "Driver=" << kPsqlDriverLibrary << "\n"
                                            << "Debug=0\nCommLog=0\n";
    // A data source name for the same server, without the login (it comes with the text).
    std::ofstream(ini_dir / "odbc.ini") << "[" << DataSourceName() << "]\n"
                                        << "Driver=PostgreSQL Unicode\n"
                                        << "Servername=127.0.0.1\nPort=" << port_ << "\nDatabase=" << database_
                                        << "\n";
    // The old value is copied because setenv may invalidate the pointer from getenv. The flag
    // keeps "was not set" apart from "was set to an empty text", so the destructor can restore
    // either state.
    if (const char* previous = std::getenv("ODBCSYSINI")) {
        had_odbcsysini_ = true;
        previous_odbcsysini_ = previous;
    }
    // unixODBC looks for its ini files in the folder this variable names, so it has to be set
    // before the first connection is made.
    setenv("ODBCSYSINI", ini_dir.c_str(), 1);
}

PostgresServer::~PostgresServer()
{
    if (had_odbcsysini_)
        setenv("ODBCSYSINI", previous_odbcsysini_.c_str(), 1);
    else
        unsetenv("ODBCSYSINI");
    // Closing the pipe tells the guard to stop the server and remove the folder; waiting
    // for it means both are done when the destructor returns.
    if (guard_pipe_ >= 0) ::close(guard_pipe_);
    if (guard_pid_ > 0) {
        int status = 0;
        while (waitpid(guard_pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

// Creates the server on the first call and hands out the same one afterwards; the static pointer
// destroys it when the program exits. A failed start is remembered, so later callers get the same
// message at once instead of going through a slow start again.
PostgresServer& PostgresServer::Shared()
{
    static std::unique_ptr<PostgresServer> server;
    static std::string failure;
    if (!server) {
        if (!failure.empty()) throw std::runtime_error(failure);
        try {
            server = std::make_unique<PostgresServer>();
        } catch (const std::exception& error) {
            failure = error.what();
            throw;
        }
    }
    return *server;
}

// Starts the process that outlives this one just long enough to clean up. It needs base_dir_,
// data_dir_, bin_dir_ and as_root_ to be set.
void PostgresServer::StartGuard()
{
    int ends[2];
    // Close-on-exec matters for the write end: a copy inherited by the guard or the server would
    // keep the pipe open, and the guard's cat would never see its end.
    if (pipe2(ends, O_CLOEXEC) < 0) throw std::runtime_error(ErrnoText("pipe"));
    guard_pipe_ = ends[1];
    // The guard gets its own copy as standard input; this one closes when the method returns.
    Fd read_end(ends[0]);

    // The guard reads its input until this process has gone (the kernel closes the write
    // end however the process ends), then stops the server and removes the folder. Its own
    // session keeps a Ctrl-C or a test runner's kill of the process group from ending it
    // before it has cleaned up.
    std::vector<std::string> argv = {
        "/bin/sh", "-c",
        "cat >/dev/null; base=$1; shift; [ -f \"$base/data/postmaster.pid\" ] && \"$@\" >/dev/null 2>&1; "
        "rm -rf -- \"$base\"",
        "tevrin-pg-guard", base_dir_};
    // These words follow the folder in the shell's arguments. After `shift` takes the folder away,
    // "$@" is exactly the stop command. It runs only if postmaster.pid exists, while the folder is
    // removed in either case.
    for (auto& arg : AsServerUser({bin_dir_ + "/pg_ctl", "stop", "-D", data_dir_, "-m", "immediate", "-w"}))
        argv.push_back(arg);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, read_end.get(), 0);
    // With its output on /dev/null the guard does not hold the test program's streams open, and
    // with "/" as its folder it keeps no other directory in use.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, "/");
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    auto args = ArgvPointers(argv);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, args[0], &actions, &attributes, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // Without a guard nobody would remove the folder later, so it is removed here. Setting the
    // pipe to -1 marks it as closed.
    if (rc != 0) {
        ::close(guard_pipe_);
        guard_pipe_ = -1;
        fs::remove_all(base_dir_);
        throw std::runtime_error(std::string("cannot start the server's guard process: ") + std::strerror(rc));
    }
    guard_pid_ = pid;
}

// As root, {"initdb", "-D", dir} becomes runuser -u postgres -- initdb -D dir, where "--" keeps
// runuser from reading the options that follow. Otherwise the command is returned unchanged. psql
// is not wrapped, since the socket accepts any system user.
std::vector<std::string> PostgresServer::AsServerUser(std::vector<std::string> argv) const
{
    if (!as_root_) return argv;
    std::vector<std::string> wrapped = {"runuser", "-u", kServerUser, "--"};
    wrapped.insert(wrapped.end(), argv.begin(), argv.end());
    return wrapped;
}

// A log that does not exist yet gives an empty text, so the constructor finds no bind failure in
// it and does not retry.
std::string PostgresServer::ServerLog() const
{
    std::ifstream log(base_dir_ + "/log");
    std::stringstream text;
    text << log.rdbuf();
    return text.str();
}

// Creates the cluster and replaces its access rules. This happens before the first start, so the
// server reads the new rules without a reload. Rewriting the existing file keeps its owner, which
// the server needs when the tests run as root.
void PostgresServer::InitCluster()
{
    auto result = RunIn(AsServerUser({bin_dir_ + "/initdb", "-D", data_dir_, "-E", "UTF8", "--locale=C.UTF-8", "-A",
                                      "trust", "-U", "postgres", "--no-sync", "--no-instructions"}),
                        {}, base_dir_);
    if (result.exit_code != 0)
        throw std::runtime_error("initdb failed for the test server (" + std::to_string(result.exit_code) +
                                 "): " + result.errors + result.output);
    // The socket needs no password (setup and read-back); TCP from the loopback address
    // does, so a wrong password is refused as it would be on a real server.
    std::ofstream(data_dir_ + "/pg_hba.conf", std::ios::trunc) << "local all all trust\n"
                                                                   << "host all all 127.0.0.1/32 scram-sha-256\n";
}

// Returns once the server accepts connections, waiting up to 60 seconds. It uses the stored port_,
// so a start after Stop() comes back on the same port and earlier connection texts stay valid.
// running_ becomes true only on success.
void PostgresServer::Start()
{
    // fsync=off: the machine does not crash under a test, and an immediate stop still
    // keeps every commit (commits stay synchronous, so their WAL is written first).
    const std::string options = "-p " + std::to_string(port_) + " -k " + base_dir_ +
                                " -c listen_addresses=127.0.0.1 -c fsync=off";
    auto argv = AsServerUser(
        {bin_dir_ + "/pg_ctl", "start", "-w", "-t", "60", "-D", data_dir_, "-l", base_dir_ + "/log", "-o", options});
    auto result = RunIn(argv, {}, base_dir_);
    if (result.exit_code != 0)
        throw std::runtime_error("the test PostgreSQL server did not start (" + CommandLine(argv) +
                                 "): " + result.errors + "\nserver log:\n" + ServerLog());
    running_ = true;
}

// Ends the server at once without waiting for clients, so open sessions lose their connection. The
// data folder stays, and Start() can bring the server back with its committed rows. If the stop
// fails, running_ is left as it was.
void PostgresServer::Stop()
{
    auto result = RunIn(AsServerUser({bin_dir_ + "/pg_ctl", "stop", "-D", data_dir_, "-m", "immediate", "-w"}), {},
                        base_dir_);
    if (result.exit_code != 0) throw std::runtime_error("cannot stop the test server: " + result.errors);
    running_ = false;
}

// The role comes first because the database names it as owner. template0 is the template that
// permits choosing an encoding freely. psql sends the two statements one by one, as CREATE
// DATABASE cannot run inside a transaction.
void PostgresServer::CreateRoleAndDatabase()
{
    // On standard input, not the command line, so the password is not in the process list.
    AdminSql("CREATE ROLE " + user_ + " LOGIN PASSWORD '" + password_ + "';\n" + "CREATE DATABASE " + database_ +
             " OWNER " + user_ + " ENCODING 'UTF8' TEMPLATE template0;\n");
}

std::string PostgresServer::ConnectionText() const
{
    return ConnectionText(password_);
}

// Takes the password separately so that a test can try a wrong one; the TCP address used here is
// the one for which the server demands it. The password is inserted without quoting, so it must
// not contain a semicolon.
std::string PostgresServer::ConnectionText(const std::string& password) const
{
    return "Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=" + std::to_string(port_) + ";Database=" + database_ +
           ";Uid=" + user_ + ";Pwd=" + password;
}

// A folder given as host makes psql use the Unix socket there, which asks for no password. -X
// ignores a user's psqlrc, which could change the output format. Callers append their own options.
std::vector<std::string> PostgresServer::PsqlCommand() const
{
    return {bin_dir_ + "/psql", "-X", "-h", base_dir_, "-p", std::to_string(port_), "-U", user_, "-d", database_};
}

// The options leave bare values, without headers or alignment. ON_ERROR_STOP makes a failing
// statement end psql with a nonzero code, which becomes an exception here. Reading the SQL from
// standard input, unlike -c, also lets psql replace variables such as :'hg'.
std::string PostgresServer::RunPsql(std::vector<std::string> argv, const std::string& sql) const
{
    for (const char* arg : {"-q", "-A", "-t", "-v", "ON_ERROR_STOP=1", "-f", "-"}) argv.push_back(arg);
    auto result = RunIn(argv, sql, base_dir_);
    if (result.exit_code != 0) throw std::runtime_error("psql failed on \"" + sql + "\": " + result.errors);
    return result.output;
}

std::string PostgresServer::Sql(const std::string& sql) const
{
    return TrimTrailingNewlines(RunPsql(PsqlCommand(), sql));
}

// Works as the superuser in the database "postgres", which exists from initdb on, so it can be
// used before the tests' own role and database are there.
std::string PostgresServer::AdminSql(const std::string& sql) const
{
    return TrimTrailingNewlines(RunPsql(
        {bin_dir_ + "/psql", "-X", "-h", base_dir_, "-p", std::to_string(port_), "-U", "postgres", "-d", "postgres"},
        sql));
}

// Drops any earlier table first, so each call leaves an empty one. The names are unquoted and
// therefore stored in lower case. `width` applies to SQLID and ParentID alike.
void PostgresServer::CreateDictionary(TableKind kind, IntegerWidth width)
{
    const std::string integer = width == IntegerWidth::Bits64 ? "BIGINT" : "INTEGER";
    std::string sql = "DROP TABLE IF EXISTS S_SysDict;\n";
    switch (kind) {
    case TableKind::IntegerPrimaryKey:
        sql += "CREATE TABLE S_SysDict (SQLID " + integer + " PRIMARY KEY, ParentID " + integer +
               " NOT NULL, HG TEXT, BHG TEXT);\n"
               "CREATE INDEX S_SysDict_Parent ON S_SysDict (ParentID, SQLID);\n";
        break;
    // Without a key or NOT NULL, SQLID may repeat or be null here; the ordering in Rows() allows
    // for both.
    case TableKind::NoKey:
        sql += "CREATE TABLE S_SysDict (SQLID " + integer + ", ParentID " + integer + ", HG TEXT, BHG TEXT);\n";
        break;
    // SQLID is just as unique and non-null as with a primary key, but the table declares none.
    case TableKind::UniqueSqlid:
        sql += "CREATE TABLE S_SysDict (SQLID " + integer + " NOT NULL UNIQUE, ParentID " + integer +
               " NOT NULL, HG TEXT, BHG TEXT);\n";
        break;
    }
    Sql(sql);
}

// A missing value becomes the word NULL and gets no variable: a row of 33, -1, "x" and no BHG
// gives VALUES (33, -1, :'hg', NULL). The texts travel as program arguments, so they cannot
// contain a zero byte.
void PostgresServer::Insert(const DictRow& row)
{
    // Texts go in as psql variables, which psql quotes itself.
    auto argv = PsqlCommand();
    auto number = [](const std::optional<std::int64_t>& v) { return v ? std::to_string(*v) : std::string("NULL"); };
    std::string sql = "INSERT INTO S_SysDict (SQLID, ParentID, HG, BHG) VALUES (" + number(row.sqlid) + ", " +
                      number(row.parent_id) + ", " + (row.hg ? ":'hg'" : "NULL") + ", " +
                      (row.bhg ? ":'bhg'" : "NULL") + ");\n";
    if (row.hg) argv.insert(argv.end(), {"-v", "hg=" + *row.hg});
    if (row.bhg) argv.insert(argv.end(), {"-v", "bhg=" + *row.bhg});
    RunPsql(argv, sql);
}

// An empty `bhg` stands for null, while an empty `hg` is stored as an empty text. Storing an empty
// BHG takes the DictRow overload.
void PostgresServer::Insert(std::int64_t sqlid, std::int64_t parent, const std::string& hg, const std::string& bhg)
{
    Insert(DictRow{sqlid, parent, hg, bhg.empty() ? std::nullopt : std::optional<std::string>(bhg)});
}

std::vector<DictRow> PostgresServer::Rows() const
{
    auto argv = PsqlCommand();
    // -z and -0 separate fields and rows with zero bytes. A PostgreSQL text cannot contain one, so
    // tabs and line breaks inside a cell do not disturb the splitting.
    argv.insert(argv.end(), {"-z", "-0", "-P", std::string("null=") + kNullMarker});
    // ctid, the row's physical place, settles the order of rows whose SQLID is equal or null, so
    // repeated readings of an unchanged table compare equal.
    std::string output =
        RunPsql(argv, "SELECT SQLID, ParentID, HG, BHG FROM S_SysDict ORDER BY SQLID NULLS FIRST, ctid;\n");
    std::vector<DictRow> rows;
    // An empty table has to be handled here: Split would return one empty cell, and the check for
    // multiples of four would throw.
    if (output.empty()) return rows;
    // Every cell, the last one included, ends with the separator.
    if (output.back() == '\0') output.pop_back();
    std::vector<std::string> cells = Split(output, '\0');
    // Two rows give eight cells. Any other remainder means the output was not what the query asked
    // for, and reading on would shift values into wrong columns.
    if (cells.size() % 4 != 0) throw std::runtime_error("unexpected psql output for the dictionary rows");
    // Only the marker turns into nullopt; an empty cell stays an empty text.
    auto cell_text = [](const std::string& cell) {
        return cell == kNullMarker ? std::nullopt : std::optional<std::string>(cell);
    };
    auto cell_number = [&](const std::string& cell) {
        auto text = cell_text(cell);
        return text ? std::optional<std::int64_t>(std::stoll(*text)) : std::nullopt;
    };
    for (std::size_t i = 0; i < cells.size(); i += 4)
        rows.push_back(DictRow{cell_number(cells[i]), cell_number(cells[i + 1]), cell_text(cells[i + 2]),
                               cell_text(cells[i + 3])});
    return rows;
}

// The condition goes into the SQL as written, so it must be a valid expression with its own
// quotes. COUNT(*) returns one row even when nothing matches, so there is a number to convert.
std::int64_t PostgresServer::Count(const std::string& where) const
{
    return std::stoll(Sql("SELECT COUNT(*) FROM S_SysDict WHERE " + where + ";\n"));
}

} // namespace tevrin::testing_support
