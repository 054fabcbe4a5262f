#pragma once
// A throw-away PostgreSQL server for tests: a fresh cluster in a folder under /tmp on a
// free loopback port, with a test role that logs in over TCP with a password made for
// this run, and a database that role owns. The server is stopped and its folder removed
// when the object goes, and also when the test process dies in any other way (a guard
// process waits for the process to end and cleans up after it).
//
// The tests reach it through ODBC: the constructor points ODBCSYSINI at a driver list of
// its own (the system one turns on psqlODBC's log files in /tmp).
#include <cstdint>
#include <string>
#include <vector>

#include "sqlite_db.h" // DictRow, TableKind

namespace tevrin::testing_support {

struct ProgramResult {
    int exit_code = -1; // -1 when the program was killed by a signal
    std::string output;
    std::string errors;
};

// Runs a program (found on PATH when the name has no '/') with `input` on its standard
// input, and waits for it. Throws std::runtime_error when it cannot be started.
ProgramResult RunProgram(const std::vector<std::string>& argv, const std::string& input = {});

class PostgresServer {
public:
    // Starts a new server. Throws std::runtime_error saying what is missing or what
    // failed (with the server's log) when it cannot.
    PostgresServer();
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // One server for the whole test process, started on first use. When it cannot start,
    // every call throws the same error, so each test that needs it fails with the cause.
    static PostgresServer& Shared();

    int Port() const { return port_; }
    const std::string& SocketDir() const { return base_dir_; }
    const std::string& Database() const { return database_; }
    const std::string& User() const { return user_; }
    const std::string& Password() const { return password_; }
    // An ODBC connection text for the test role over TCP.
    std::string ConnectionText() const;
    std::string ConnectionText(const std::string& password) const;
    // A data source name registered for this server (user and password not included).
    std::string DataSourceName() const { return "tevrin_test"; }
    // psql's command line for the test role over the Unix socket (no password needed
    // there); append the program's further arguments.
    std::vector<std::string> PsqlCommand() const;

    // Runs SQL as the test role on its database over the socket and gives psql's unaligned
    // output: rows separated by '\n', fields by '|'. Throws with psql's message on failure.
    std::string Sql(const std::string& sql) const;
    // The same as the server's superuser on the maintenance database.
    std::string AdminSql(const std::string& sql) const;

    // The dictionary table, dropped and made again empty. Its integer columns are INTEGER
    // (32 bits) unless 64 bits are asked for, as an embedded database's integers have.
    enum class IntegerWidth { Bits32, Bits64 };
    void CreateDictionary(TableKind kind = TableKind::IntegerPrimaryKey, IntegerWidth width = IntegerWidth::Bits32);
    void Insert(const DictRow& row);
    void Insert(std::int64_t sqlid, std::int64_t parent, const std::string& hg, const std::string& bhg = {});
    // Every row of S_SysDict ordered by SQLID (nulls first), read back through psql.
    std::vector<DictRow> Rows() const;
    std::int64_t Count(const std::string& where = "1=1") const;

    // Stops the server at once (as a crash would) and starts it again on the same port.
    void Stop();
    void Start();
    bool Running() const { return running_; }

private:
    std::vector<std::string> AsServerUser(std::vector<std::string> argv) const;
    std::string RunPsql(std::vector<std::string> argv, const std::string& sql) const;
    std::string ServerLog() const;
    void InitCluster();
    void CreateRoleAndDatabase();
    void StartGuard();

    std::string bin_dir_;
    std::string base_dir_;
    std::string data_dir_;
    int port_ = 0;
    std::string database_ = "tevrin";
    std::string user_ = "tevrin";
    std::string password_;
    bool running_ = false;
    bool as_root_ = false;
    int guard_pipe_ = -1;
    int guard_pid_ = -1;
    std::string previous_odbcsysini_;
    bool had_odbcsysini_ = false;
};

} // namespace tevrin::testing_support
