/*
 * Runs a database session over ODBC: it connects, reads what the driver can do, and then serves
 * queries, parameterised statements, key lookups and transactions on that one connection. Each
 * query, statement or key lookup gets its own statement handle, freed when the call ends, even by
 * an exception. Failures become EDatabaseError, with the driver's diagnostics passed through the
 * secrets gathered from the connection string. The transaction flag is shared by Begin, Commit,
 * Rollback and the destructor, and follows the connection's autocommit mode.
 */
#include "odbc_provider.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <utility>

#include "errors.h"
#include "odbc_connection_string.h"
#include "odbc_handle.h"
#include "odbc_result.h"
#include "text_util.h"

namespace tevrin::data {

namespace {

// Without a login timeout a connect to a server that accepts but never answers waits
// forever; a value of 0 ("no limit") is therefore taken as the usual default.
constexpr int kDefaultLoginTimeoutSeconds = 15;

// ODBC takes integer attributes in the pointer argument itself; the result is a number in disguise
// and must not be dereferenced.
SQLPOINTER IntegerAttribute(std::intptr_t value)
{
    return reinterpret_cast<SQLPOINTER>(value);
}

// The parameters of one statement, kept alive until it has run.
class BoundParameters {
public:
    // Binding hands the driver addresses, not values: it reads them when the statement executes.
    // This object and the caller's values must therefore both stay in place until then.
    void Bind(const OdbcHandle& statement, const std::vector<Value>& values, const SecretValues& secrets)
    {
        // Sized once before the loop, since growing a vector later would move its elements and
        // leave addresses already bound dangling.
        integers_.resize(values.size());
        floats_.resize(values.size());
        indicators_.resize(values.size());
        for (std::size_t i = 0; i < values.size(); ++i) {
            // ODBC counts parameters from 1, the vector from 0.
            const auto number = static_cast<SQLUSMALLINT>(i + 1);
            SQLRETURN rc = SQL_SUCCESS;
            if (const auto* integer = std::get_if<std::int64_t>(&values[i])) {
                integers_[i] = *integer;
                indicators_[i] = 0;
                rc = SQLBindParameter(statement.get(), number, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0,
                                      &integers_[i], 0, &indicators_[i]);
            } else if (const auto* real = std::get_if<double>(&values[i])) {
                floats_[i] = *real;
                indicators_[i] = 0;
                rc = SQLBindParameter(statement.get(), number, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 15, 0,
                                      &floats_[i], 0, &indicators_[i]);
            } else if (const auto* text = std::get_if<std::string>(&values[i])) {
                // UTF-8 bytes as narrow characters, with their byte length (psqlODBC takes
                // them as they are in every locale).
                indicators_[i] = static_cast<SQLLEN>(text->size());
                // 8000 bytes still go as SQL_VARCHAR, 8001 as SQL_LONGVARCHAR.
                const SQLSMALLINT sql_type = text->size() > 8000 ? SQL_LONGVARCHAR : SQL_VARCHAR;
                // Text is not copied: the driver gets the address inside the caller's string.
                // Empty text is declared with size 1 but has the indicator 0, so it arrives as an
                // empty string and not as null.
                rc = SQLBindParameter(statement.get(), number, SQL_PARAM_INPUT, SQL_C_CHAR, sql_type,
                                      std::max<SQLULEN>(text->size(), 1), 0, const_cast<char*>(text->data()),
                                      static_cast<SQLLEN>(text->size()), &indicators_[i]);
            } else {
                // A null of no particular type: the server takes the type from where it goes.
                indicators_[i] = SQL_NULL_DATA;
                rc = SQLBindParameter(statement.get(), number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0,
                                      null_buffer_, 0, &indicators_[i]);
            }
            CheckOdbc(rc, statement, secrets, "could not bind the value of parameter " + std::to_string(number));
        }
    }

private:
    // These three vectors run parallel to the parameters: entry i belongs to parameter i + 1, and
    // the number entries of a text or null parameter stay unused.
    std::vector<std::int64_t> integers_;
    std::vector<double> floats_;
    std::vector<SQLLEN> indicators_;
    char null_buffer_[1] = {};
};

class OdbcSession final : public Session {
public:
    // The order of the steps matters: ODBC wants the version set before a connection handle is
    // allocated, and the login timeout set before connecting. If a step throws, the handles made
    // so far free themselves.
    OdbcSession(const std::string& odbc_text, const std::string& redacted, const ConnectOptions& options)
        : secrets_(OdbcSecrets(odbc_text)), command_timeout_(options.command_timeout_seconds)
    {
        CheckOdbc(SQLSetEnvAttr(environment_.get(), SQL_ATTR_ODBC_VERSION, IntegerAttribute(SQL_OV_ODBC3), 0),
                  environment_, secrets_, "the ODBC driver manager does not support ODBC 3");
        connection_ = OdbcHandle(SQL_HANDLE_DBC, environment_.get());
        const int login_timeout =
            options.connection_timeout_seconds > 0 ? options.connection_timeout_seconds : kDefaultLoginTimeoutSeconds;
        CheckOdbc(SQLSetConnectAttr(connection_.get(), SQL_ATTR_LOGIN_TIMEOUT, IntegerAttribute(login_timeout), 0),
                  connection_, secrets_, "could not set the connection timeout");

        // No window handle and NOPROMPT: the driver never asks the user. The completed
        // connection string it could hand back holds the password, so none is asked for.
        std::string text = odbc_text;
        // The call takes a non-const buffer, hence the local copy of the text.
        SQLRETURN rc = SQLDriverConnect(connection_.get(), nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS,
                                        nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
        if (!SQL_SUCCEEDED(rc)) {
            std::string diagnostics = OdbcDiagnostics(SQL_HANDLE_DBC, connection_.get(), secrets_);
            // Names the source by its redacted form, as the full connection string may hold the
            // password.
            throw EDatabaseError("could not connect to the data source " + redacted + " (" +
                                 (diagnostics.empty() ? "the driver gave no reason" : diagnostics) + ")");
        }
        connected_ = true;
        ReadDriverInfo();
    }

    ~OdbcSession() override
    {
        // ODBC refuses to disconnect while a transaction is open, so unfinished work is rolled
        // back first. The handles are freed after this body, by their own destructors.
        if (in_transaction_) SQLEndTran(SQL_HANDLE_DBC, connection_.get(), SQL_ROLLBACK);
        if (connected_) SQLDisconnect(connection_.get());
    }

    void Query(const std::string& sql, RowSink& sink) override
    {
        OdbcHandle statement = NewStatement();
        const std::string failure = "could not run the query \"" + sql + "\"";
        std::string text = sql;
        CheckOdbc(SQLPrepare(statement.get(), reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS), statement, secrets_,
                  failure);
        // Opening a query must never change the database behind the user's back: a
        // statement that gives no rows is refused before it runs.
        SQLSMALLINT columns = 0;
        // The column count is known once the statement is prepared, so a statement without a
        // result can be turned away before it has any effect.
        CheckOdbc(SQLNumResultCols(statement.get(), &columns), statement, secrets_, failure);
        if (columns == 0) throw EDatabaseError(failure + ": it gives no rows; a query may only read");
        // Run directly rather than as the prepared statement: psqlODBC reads a direct
        // statement's rows about a third faster.
        CheckOdbc(SQLExecDirect(statement.get(), reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS), statement,
                  secrets_, failure);
        // The rows go to the sink while the statement is still alive; it is freed on return.
        ReadOdbcResult(statement, fetch_mode_, secrets_, sink);
    }

    std::int64_t Execute(const std::string& sql, const std::vector<Value>& params) override
    {
        OdbcHandle statement = NewStatement();
        const std::string failure = "could not run the statement \"" + sql + "\"";
        std::string text = sql;
        CheckOdbc(SQLPrepare(statement.get(), reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS), statement, secrets_,
                  failure);
        SQLSMALLINT expected = 0;
        // A driver that cannot count parameters skips this check, and the values are bound as
        // given. Otherwise two markers with one value fail here, before anything runs.
        if (SQL_SUCCEEDED(SQLNumParams(statement.get(), &expected)) &&
            static_cast<std::size_t>(expected) != params.size())
            throw EDatabaseError(failure + ": it has " + std::to_string(expected) + " parameters but " +
                                 std::to_string(params.size()) + " values were given");
        // Must outlive SQLExecute, which reads the bound buffers.
        BoundParameters bound;
        bound.Bind(statement, params, secrets_);
        SQLRETURN rc = SQLExecute(statement.get());
        // An UPDATE or DELETE that matches nothing reports "no data": zero rows, no error.
        if (rc == SQL_NO_DATA) return 0;
        CheckOdbc(rc, statement, secrets_, failure);
        SQLLEN rows = 0;
        CheckOdbc(SQLRowCount(statement.get(), &rows), statement, secrets_, failure);
        // A negative count is ODBC's way of saying the number of rows is not known; it is reported
        // as 0.
        return rows < 0 ? 0 : rows;
    }

    // The name is tried as given first, so a table whose stored name has mixed case is found
    // before any folding. An empty result means that neither form gave a key.
    std::vector<std::string> PrimaryKey(const std::string& table) override
    {
        std::vector<std::string> key = PrimaryKeyAsStored(table);
        // The catalog holds unquoted names the way the server folds them (PostgreSQL in
        // lower case): a name written otherwise is looked up again in that form.
        if (key.empty()) {
            const std::string folded = FoldLikeServer(table);
            // When folding changes nothing, a second lookup would only repeat the first.
            if (folded != table) key = PrimaryKeyAsStored(folded);
        }
        return key;
    }

    std::string QuoteIdentifier(const std::string& name) const override
    {
        if (quote_.empty()) {
            // A source that has no quoting takes plain names only.
            const bool plain = !name.empty() && !std::isdigit(static_cast<unsigned char>(name[0])) &&
                               std::all_of(name.begin(), name.end(), [](char c) {
                                   return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
                               });
            // Names go into SQL text unquoted here, so one such as "order id" or "2nd" is refused.
            if (!plain)
                throw EDatabaseError("the data source cannot quote names, and \"" + name +
                                     "\" is not a plain name (letters, digits and '_')");
            return name;
        }
        std::string quoted = quote_;
        for (std::size_t i = 0; i < name.size();) {
            // A quote inside the name is doubled so that it cannot end the quoted name: with '"'
            // as the quote, a"b becomes "a""b". The quote may be longer than one character, so it
            // is compared and skipped as a whole.
            if (name.compare(i, quote_.size(), quote_) == 0) {
                quoted += quote_ + quote_;
                i += quote_.size();
            } else {
                quoted += name[i++];
            }
        }
        return quoted + quote_;
    }

    void Begin() override
    {
        if (in_transaction_) throw EDatabaseError("a transaction is already open on this connection");
        // ODBC has no call to begin: with autocommit off, the next statement opens the
        // transaction. The flag is set only after this succeeded, so a failed Begin leaves nothing
        // to end.
        CheckOdbc(SQLSetConnectAttr(connection_.get(), SQL_ATTR_AUTOCOMMIT, IntegerAttribute(SQL_AUTOCOMMIT_OFF), 0),
                  connection_, secrets_, "could not begin a transaction");
        in_transaction_ = true;
    }

    void Commit() override
    {
        // Unlike Rollback, a commit without a transaction is an error, because the caller believes
        // there is work to save.
        if (!in_transaction_) throw EDatabaseError("there is no open transaction to commit");
        EndTransaction(SQL_COMMIT, "could not commit the transaction");
    }

    void Rollback() override
    {
        // Cleanup paths may roll back twice; the second time there is nothing left to undo.
        if (!in_transaction_) return;
        EndTransaction(SQL_ROLLBACK, "could not roll back the transaction");
    }

    // Takes effect with the next statement, as NewStatement reads the value each time.
    void SetCommandTimeout(int seconds) override { command_timeout_ = seconds; }

private:
    OdbcHandle NewStatement()
    {
        OdbcHandle statement(SQL_HANDLE_STMT, connection_.get());
        // Negative timeouts become 0, which ODBC takes as no limit.
        CheckOdbc(SQLSetStmtAttr(statement.get(), SQL_ATTR_QUERY_TIMEOUT,
                                 IntegerAttribute(std::max(command_timeout_, 0)), 0),
                  statement, secrets_, "could not set the command timeout");
        return statement;
    }

    // Ends the transaction either way: after a failed commit the work is rolled back, and the
    // caller gets the error and must begin again.
    void EndTransaction(SQLSMALLINT completion, const std::string& failure)
    {
        // Cleared before anything can throw, so a Rollback in the caller's cleanup after a failed
        // Commit does nothing.
        in_transaction_ = false;
        SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, connection_.get(), completion);
        std::string diagnostics;
        if (!SQL_SUCCEEDED(rc)) {
            // Read before the next call on this connection, which would replace the diagnostics.
            diagnostics = OdbcDiagnostics(SQL_HANDLE_DBC, connection_.get(), secrets_);
            // Turning autocommit on commits whatever is still open: make sure nothing is.
            SQLEndTran(SQL_HANDLE_DBC, connection_.get(), SQL_ROLLBACK);
        }
        // Back to one transaction per statement, whatever the end of this one gave.
        SQLSetConnectAttr(connection_.get(), SQL_ATTR_AUTOCOMMIT, IntegerAttribute(SQL_AUTOCOMMIT_ON), 0);
        // Thrown last, once the connection is back in autocommit mode and usable for further
        // statements.
        if (!SQL_SUCCEEDED(rc))
            throw EDatabaseError(diagnostics.empty() ? failure : failure + " (" + diagnostics + ")");
    }

    // Failed calls are not errors here; the defaults stay: no quoting, no case folding and row by
    // row fetching.
    void ReadDriverInfo()
    {
        char quote[8] = {};
        SQLSMALLINT length = 0;
        if (SQL_SUCCEEDED(SQLGetInfo(connection_.get(), SQL_IDENTIFIER_QUOTE_CHAR, quote, sizeof quote, &length)))
            quote_ = quote;
        if (quote_ == " ") quote_.clear(); // the driver's way of saying "no quoting"

        SQLUSMALLINT identifier_case = 0;
        if (SQL_SUCCEEDED(SQLGetInfo(connection_.get(), SQL_IDENTIFIER_CASE, &identifier_case,
                                     sizeof identifier_case, nullptr)))
            identifier_case_ = identifier_case;

        SQLUINTEGER getdata = 0;
        // Block fetching needs both abilities: SQLGetData on a rowset of several rows, and on
        // columns that are bound as well. With just one of them the mode stays RowByRow.
        if (SQL_SUCCEEDED(SQLGetInfo(connection_.get(), SQL_GETDATA_EXTENSIONS, &getdata, sizeof getdata, nullptr)) &&
            (getdata & SQL_GD_BLOCK) && (getdata & SQL_GD_BOUND))
            fetch_mode_ = OdbcFetchMode::Block;
    }

    // A server that stores lower case turns Orders into orders, one that stores upper case into
    // ORDERS; for other settings the name comes back unchanged. Bytes from 0x80 up are kept in the
    // upper-case branch, so UTF-8 sequences stay whole.
    std::string FoldLikeServer(const std::string& name) const
    {
        std::string folded = name;
        if (identifier_case_ == SQL_IC_LOWER)
            folded = ToLowerAscii(name);
        else if (identifier_case_ == SQL_IC_UPPER)
            std::transform(folded.begin(), folded.end(), folded.begin(),
                           [](unsigned char c) { return c < 0x80 ? static_cast<char>(std::toupper(c)) : static_cast<char>(c); });
        return folded;
    }

    // Looks the table up exactly as spelled, without catalog or schema. A table with no key, or
    // one that is not found, gives an empty list, which PrimaryKey takes as the sign to try the
    // folded name.
    std::vector<std::string> PrimaryKeyAsStored(const std::string& table)
    {
        OdbcHandle statement = NewStatement();
        const std::string failure = "could not read the primary key of the table " + table;
        std::string name = table;
        CheckOdbc(SQLPrimaryKeys(statement.get(), nullptr, 0, nullptr, 0, reinterpret_cast<SQLCHAR*>(name.data()),
                                 SQL_NTS),
                  statement, secrets_, failure);
        // Result columns: 4 COLUMN_NAME, 5 KEY_SEQ.
        std::vector<std::pair<SQLSMALLINT, std::string>> columns;
        for (;;) {
            SQLRETURN rc = SQLFetch(statement.get());
            if (rc == SQL_NO_DATA) break;
            CheckOdbc(rc, statement, secrets_, failure);
            char column[512] = {};
            SQLLEN column_length = 0;
            SQLSMALLINT sequence = 0;
            SQLLEN sequence_length = 0;
            CheckOdbc(SQLGetData(statement.get(), 4, SQL_C_CHAR, column, sizeof column, &column_length), statement,
                      secrets_, failure);
            CheckOdbc(SQLGetData(statement.get(), 5, SQL_C_SSHORT, &sequence, 0, &sequence_length), statement,
                      secrets_, failure);
            if (column_length != SQL_NULL_DATA) columns.emplace_back(sequence, column);
        }
        // Puts the columns in key order whatever order the rows came in: (2, line), (1, order)
        // gives order, line.
        std::stable_sort(columns.begin(), columns.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::string> key;
        for (auto& column : columns) key.push_back(std::move(column.second));
        return key;
    }

    SecretValues secrets_;
    // Declared before the connection and so destroyed after it: ODBC needs the environment to
    // outlive its connections.
    OdbcHandle environment_{SQL_HANDLE_ENV, SQL_NULL_HANDLE};
    OdbcHandle connection_;
    // Set only after a successful connect, so the destructor never disconnects a connection that
    // was not made.
    bool connected_ = false;
    bool in_transaction_ = false;
    int command_timeout_;
    std::string quote_;
    SQLUSMALLINT identifier_case_ = 0;
    OdbcFetchMode fetch_mode_ = OdbcFetchMode::RowByRow;
};

} // namespace

// Returns a session that is already connected, or throws EDatabaseError; the caller owns it, and
// destroying it rolls back open work and disconnects.
std::unique_ptr<Session> OpenOdbcSession(const std::string& odbc_text, const std::string& redacted,
                                         const ConnectOptions& options)
{
    return std::make_unique<OdbcSession>(odbc_text, redacted, options);
}

} // namespace tevrin::data
