#pragma once
// Base of the tests that run on the process's shared PostgreSQL server: each test starts
// from an empty dictionary table (and a running server, should an earlier test have
// stopped it).
#include <gtest/gtest.h>

#include <memory>

#include "odbc_test_support.h"
#include "platform/data/provider.h"
#include "tests/support/postgres_server.h"

namespace tevrin::testing_support {

class ServerTest : public ::testing::Test {
protected:
    ServerTest() : pg(PostgresServer::Shared())
    {
        if (!pg.Running()) pg.Start();
        pg.CreateDictionary();
    }

    std::unique_ptr<data::Session> Open(data::ConnectOptions options = {})
    {
        return data::OpenSession(pg.ConnectionText(), options);
    }

    static CollectingSink Query(data::Session& session, const std::string& sql)
    {
        CollectingSink sink;
        session.Query(sql, sink);
        return sink;
    }

    PostgresServer& pg;
};

} // namespace tevrin::testing_support
