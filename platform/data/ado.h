#pragma once
// The connection and query components that the dictionary window uses.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "dataset.h"
#include "provider.h"

namespace tevrin::data {

class TADOQuery;
class WriteThrough;

class TADOConnection : public core::TComponent {
public:
    // Needs the COM apartment on the calling thread (see platform/com).
    explicit TADOConnection(core::TComponent* owner);

    const std::string& ConnectionString() const { return connection_string_; }
    // Closes an open connection first.
    void SetConnectionString(const std::string& text);
    bool LoginPrompt() const { return login_prompt_; } // kept for the layout; never prompts
    void SetLoginPrompt(bool value) { login_prompt_ = value; }
    int ConnectionTimeout() const { return connection_timeout_; }
    void SetConnectionTimeout(int seconds) { connection_timeout_ = seconds; }
    int CommandTimeout() const { return command_timeout_; }
    void SetCommandTimeout(int seconds);
    bool KeepConnection() const { return keep_connection_; }
    void SetKeepConnection(bool value) { keep_connection_ = value; }

    bool Connected() const { return session_ != nullptr; }
    void SetConnected(bool value) { value ? Open() : Close(); }
    void Open();
    void Close();

    // The open session; opens the connection first when needed.
    Session& GetSession();

protected:
    ~TADOConnection() override;

private:
    friend class TADOQuery;
    // The queries on this connection: closing the connection closes them, so that no
    // query writes its rows through to another database than the one it read them from.
    void AttachQuery(TADOQuery* query);
    void DetachQuery(TADOQuery* query);
    void QueryClosed();
    std::vector<TADOQuery*> queries_;
    bool closing_ = false;

    std::string connection_string_;
    bool login_prompt_ = true;
    int connection_timeout_ = 15;
    int command_timeout_ = 30;
    bool keep_connection_ = true;
    std::unique_ptr<Session> session_;
};

class TADOQuery : public TDataSet {
public:
    explicit TADOQuery(core::TComponent* owner);

    TADOConnection* Connection() const { return connection_; }
    void SetConnection(TADOConnection* connection);
    // The whole SQL text. Setting it closes the query.
    const std::string& SQL() const { return sql_; }
    void SetSQL(const std::string& text);
    int CommandTimeout() const { return command_timeout_; }
    void SetCommandTimeout(int seconds) { command_timeout_ = seconds; }

protected:
    ~TADOQuery() override;
    void Notification(core::TComponent* component, TOperation operation) override;
    void InternalOpen(RowStore& store, std::vector<ColumnInfo>& columns) override;
    void InternalPostInsert(const std::vector<ColumnInfo>& columns, std::vector<Value>& row,
                            const std::vector<bool>& assigned) override;
    void InternalPostUpdate(const std::vector<ColumnInfo>& columns, const std::vector<Value>& original,
                            const std::vector<Value>& row, const std::vector<bool>& changed) override;
    void InternalDelete(const std::vector<ColumnInfo>& columns, const std::vector<Value>& original) override;
    void InternalClose() override;

private:
    Session& SessionForWrite();
    std::unique_ptr<WriteThrough> write_through_;
    TADOConnection* connection_ = nullptr;
    std::string sql_;
    int command_timeout_ = 30;
};

} // namespace tevrin::data
