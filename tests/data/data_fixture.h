#pragma once
// Shared pieces of the data layer's tests: components owned for one test, the check that
// an operation fails with a clear EDatabaseError, and the per-backend fixture.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "backend.h"
#include "platform/com/apartment.h"
#include "platform/data/ado.h"
#include "platform/data/errors.h"

namespace tevrin::testing_support {

// A root component that owns whatever one test makes, freed at the end of the test.
class Owner {
public:
    Owner() : root_(new core::TComponent(nullptr)) {}
    ~Owner() { core::TObject::Free(root_); }
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;
    core::TComponent* get() const { return root_; }

private:
    core::TComponent* root_;
};

// Runs `operation`, which must fail with an EDatabaseError whose message holds every one
// of `expected` (compared without case) and never `secret`. Gives the message.
template <typename Operation>
std::string ExpectDatabaseError(Operation operation, const std::vector<std::string>& expected,
                                const std::string& secret = "secret123")
{
    try {
        operation();
    } catch (const data::EDatabaseError& e) {
        std::string message = e.what();
        std::string lower = message;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const auto& part : expected) {
            std::string wanted = part;
            for (char& c : wanted)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            EXPECT_NE(lower.find(wanted), std::string::npos) << "message: " << message << "\nlacks: " << part;
        }
        if (!secret.empty()) {
            EXPECT_EQ(message.find(secret), std::string::npos) << "message shows the password: " << message;
        }
        return message;
    } catch (const std::exception& e) {
        ADD_FAILURE() << "expected an EDatabaseError, got another error: " << e.what();
        return {};
    }
    ADD_FAILURE() << "expected an EDatabaseError, but the operation succeeded";
    return {};
}

// The dataset-level suite: one instance per backend.
class DataBackendTest : public testing::TestWithParam<BackendParam> {
protected:
    void SetUp() override
    {
        com::CoInitialize();
        backend_ = GetParam().make();
    }
    void TearDown() override
    {
        owner_.reset();
        backend_.reset();
        com::CoUninitialize();
    }

    Backend& backend() { return *backend_; }

    // A fresh database and fresh components, for a table of cases within one test.
    void Restart()
    {
        owner_ = std::make_unique<Owner>();
        connection_ = nullptr;
        backend_ = GetParam().make();
    }

    // Three values of category 1: SQLID 2, 3, 4 with HG "a", "b", "c".
    void CreateThreeValues(TableKind kind = TableKind::IntegerPrimaryKey)
    {
        backend().CreateDictionary(kind);
        backend().Insert(DictRow{1, -1, "category", std::nullopt});
        backend().Insert(DictRow{2, 1, "a", "A"});
        backend().Insert(DictRow{3, 1, "b", std::nullopt});
        backend().Insert(DictRow{4, 1, "c", "C"});
    }

    data::TADOConnection* Connection()
    {
        if (!connection_) {
            connection_ = new data::TADOConnection(owner_->get());
            connection_->SetLoginPrompt(false);
            connection_->SetConnectionString(backend().ConnectionText());
        }
        return connection_;
    }

    data::TADOQuery* MakeQuery(const std::string& sql)
    {
        auto* query = new data::TADOQuery(owner_->get());
        query->SetConnection(Connection());
        query->SetSQL(sql);
        return query;
    }

    data::TADOQuery* OpenQuery(const std::string& sql = "Select * from S_SysDict Where ParentID=1 Order by SQLID")
    {
        auto* query = MakeQuery(sql);
        query->Open();
        return query;
    }

    std::unique_ptr<Owner> owner_ = std::make_unique<Owner>();
    data::TADOConnection* connection_ = nullptr;

private:
    std::unique_ptr<Backend> backend_;
};

} // namespace tevrin::testing_support
