#pragma once
// The database behind the dataset-level tests. The data layer must behave the same on
// every provider, so those suites are written once against this interface and
// instantiated once per backend (each backend's own file holds its instantiation).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/sqlite_db.h"

namespace tevrin::testing_support {

class Backend {
public:
    virtual ~Backend() = default;
    // Makes an empty S_SysDict of that kind in a database of the backend's own.
    virtual void CreateDictionary(TableKind kind) = 0;
    // How the data layer reaches that database. It holds a password (secret()), which no
    // error message may ever show.
    virtual std::string ConnectionText() const = 0;
    virtual std::string Secret() const = 0;
    // A second connection of the backend's own: another writer, and the read-back.
    virtual void Insert(const DictRow& row) = 0;
    virtual void Exec(const std::string& sql) = 0;
    virtual std::vector<DictRow> Rows() = 0;
    // Whether an insert that leaves SQLID out of a TableKind::IntegerPrimaryKey table gets
    // a key from the database.
    virtual bool GeneratesIntegerKey() const = 0;
};

struct BackendParam {
    std::string name;
    std::function<std::unique_ptr<Backend>()> make;
};

// gtest shows the parameter by its name.
inline void PrintTo(const BackendParam& param, std::ostream* out)
{
    *out << param.name;
}

inline std::string BackendTestName(const testing::TestParamInfo<BackendParam>& info)
{
    return info.param.name;
}

} // namespace tevrin::testing_support
