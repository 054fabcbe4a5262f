#pragma once
// Reading an executed ODBC statement's result into a RowSink: column descriptions with
// their base table and column, then every row.
#include "odbc_handle.h"
#include "provider.h"

namespace tevrin::data {

enum class OdbcFetchMode {
    // Bound column arrays, many rows per fetch; a text longer than its buffer is read
    // again whole with SQLSetPos + SQLGetData (needs SQL_GD_BLOCK and SQL_GD_BOUND).
    Block,
    // One row per fetch, every cell read with SQLGetData: works with any driver.
    RowByRow,
};

// Hands the result of `statement` to `sink`: Columns() once (an empty list when the
// statement gave no result set), then every row.
void ReadOdbcResult(const OdbcHandle& statement, OdbcFetchMode mode, const SecretValues& secrets, RowSink& sink);

} // namespace tevrin::data
