// Opening ODBC sessions: which connection texts reach the ODBC provider, and how a
// refused login, a missing or silent server and a server that goes away are reported.
#include <chrono>

#include "platform/data/errors.h"
#include "server_test.h"

namespace tevrin::testing_support {
namespace {

class OdbcConnectTest : public ServerTest {
protected:
    // The message of the error that opening `text` raises; fails the test when it opens.
    std::string ConnectError(const std::string& text, data::ConnectOptions options = {})
    {
        try {
            data::OpenSession(text, options);
        } catch (const data::EDatabaseError& error) {
            return error.what();
        }
        ADD_FAILURE() << "the connection opened";
        return {};
    }

    std::string TextWithout(const std::string& login) const
    {
        return "Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=" + std::to_string(pg.Port()) +
               ";Database=" + pg.Database() + ";Uid=" + pg.User() + ";" + login;
    }
};

TEST_F(OdbcConnectTest, OdbcTextsReachTheServer)
{
    const std::string rest = "Server=127.0.0.1;Port=" + std::to_string(pg.Port()) + ";Database=" + pg.Database() +
                             ";Uid=" + pg.User() + ";Pwd=" + pg.Password();
    const std::vector<std::string> texts = {
        "Provider=MSDASQL;Driver={PostgreSQL Unicode};" + rest,
        "Provider=MSDASQL.1;Driver={PostgreSQL Unicode};" + rest,
        "Driver={PostgreSQL Unicode};" + rest,
        " driver = {PostgreSQL Unicode} ; " + rest + " ;",
        "DSN=" + pg.DataSourceName() + ";Uid=" + pg.User() + ";Pwd=" + pg.Password(),
        "Provider=MSDASQL;DSN=" + pg.DataSourceName() + ";Uid=" + pg.User() + ";Password=" + pg.Password(),
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        auto session = data::OpenSession(text, {});
        CollectingSink result = Query(*session, "select current_user, current_database()");
        ASSERT_EQ(result.rows.size(), 1u);
        EXPECT_EQ(result.rows[0][0], data::Value(pg.User()));
        EXPECT_EQ(result.rows[0][1], data::Value(pg.Database()));
    }
}

// The login is refused, and neither the wrong password nor the right one shows in the
// message, however the password was written.
TEST_F(OdbcConnectTest, AWrongPasswordIsAClearErrorWithoutThePassword)
{
    struct Case {
        std::string login;      // as written in the connection text
        std::string password;   // the value that must not show
    };
    const std::vector<Case> cases = {
        {"Pwd=wrong-password", "wrong-password"},
        {"Password=Wrong密码", "Wrong密码"},
        {"Pwd=\"semi;colon}brace\"", "semi;colon}brace"},
        // A password that is a word of the server's own message is masked there too.
        {"Pwd=authentication", "authentication"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.login);
        const std::string message = ConnectError(TextWithout(c.login));
        EXPECT_NE(message.find("could not connect"), std::string::npos) << message;
        EXPECT_NE(message.find("password"), std::string::npos) << message;
        EXPECT_EQ(message.find(c.password), std::string::npos) << message;
        EXPECT_EQ(message.find(pg.Password()), std::string::npos) << message;
        EXPECT_NE(message.find("Server=127.0.0.1"), std::string::npos) << "names the data source: " << message;
    }
}

TEST_F(OdbcConnectTest, NoServerOnThePortIsAnErrorNotAHang)
{
    Watchdog watchdog(30, "a connect to a port with no server");
    const std::string text = "Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=" +
                             std::to_string(UnusedLoopbackPort()) + ";Database=x;Uid=u;Pwd=secret-value";
    const std::string message = ConnectError(text, {2, 30});
    EXPECT_NE(message.find("could not connect"), std::string::npos) << message;
    EXPECT_EQ(message.find("secret-value"), std::string::npos) << message;
}

// A server that accepts the connection and then says nothing: the connection timeout
// ends the wait. (Without a login timeout psqlODBC waits for ever; the bound here is far
// below the 15 s default so that it shows the given timeout was used.)
TEST_F(OdbcConnectTest, ASilentServerTimesOutWithinTheConnectionTimeout)
{
    Watchdog watchdog(30, "a connect to a silent server");
    SilentListener silent;
    const std::string text = "Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=" + std::to_string(silent.Port()) +
                             ";Database=x;Uid=u;Pwd=secret-value";
    const auto start = std::chrono::steady_clock::now();
    const std::string message = ConnectError(text, {2, 30});
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_NE(message.find("could not connect"), std::string::npos) << message;
    EXPECT_EQ(message.find("secret-value"), std::string::npos) << message;
    EXPECT_LT(waited, std::chrono::seconds(10));
}

TEST_F(OdbcConnectTest, AnUnknownDriverIsNamedInTheError)
{
    const std::string message = ConnectError("Driver={No Such Driver};Server=127.0.0.1;Pwd=secret-value");
    EXPECT_NE(message.find("could not connect"), std::string::npos) << message;
    EXPECT_NE(message.find("No Such Driver"), std::string::npos) << message;
    EXPECT_EQ(message.find("secret-value"), std::string::npos) << message;
}

// The server goes away under an open session: the next commands fail with an error and
// the session can be dropped; a new one works once the server is back.
TEST_F(OdbcConnectTest, AServerThatStopsGivesErrorsNotCrashes)
{
    Watchdog watchdog(60, "commands on a stopped server");
    pg.Insert(1, -1, "保留");
    auto session = Open({2, 5});
    pg.Stop();
    EXPECT_THROW(Query(*session, "Select * from S_SysDict"), data::EDatabaseError);
    EXPECT_THROW(session->Execute("DELETE FROM S_SysDict WHERE SQLID=?", {data::Value(std::int64_t(1))}),
                 data::EDatabaseError);
    EXPECT_THROW(Open({2, 5}), data::EDatabaseError);
    session.reset();
    pg.Start();
    auto again = Open();
    CollectingSink result = Query(*again, "Select HG from S_SysDict");
    ASSERT_EQ(result.rows.size(), 1u);
    EXPECT_EQ(result.rows[0][0], data::Value(std::string("保留")));
}

} // namespace
} // namespace tevrin::testing_support
