/*
 * Ties queries to a database session through their connection. A connection holds at most one
 * session, opened on demand, and lists the queries that use it. Opening a query loads its rows
 * through that session and prepares the WriteThrough that later inserts, updates and deletes go
 * through. Closing runs both ways: a connection closes its queries before it drops the session,
 * and a closing query may in turn close a connection that is not to be kept.
 */
#include "ado.h"

#include <algorithm>

#include "errors.h"
#include "platform/com/apartment.h"
#include "row_store.h"
#include "write_through.h"

namespace tevrin::data {

namespace {

// Runs before the component joins its owner, so a refused connection leaves no trace.
core::TComponent* owner_on_apartment_thread(core::TComponent* owner)
{
    com::RequireApartment("A data connection");
    return owner;
}

bool blank(const std::string& text)
{
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

} // namespace

// ---- TADOConnection ----------------------------------------------------------------

TADOConnection::TADOConnection(core::TComponent* owner) : core::TComponent(owner_on_apartment_thread(owner)) {}

// Its queries have heard of its end through their free notification and let it go.
TADOConnection::~TADOConnection() = default;

void TADOConnection::SetConnectionString(const std::string& text)
{
    if (Connected())
        Close();
    connection_string_ = text;
}

void TADOConnection::SetCommandTimeout(int seconds)
{
    command_timeout_ = seconds;
    // An open session takes the new limit at once; otherwise Open passes it on. Queries set their
    // own limit on the session before they use it.
    if (session_)
        session_->SetCommandTimeout(seconds);
}

void TADOConnection::Open()
{
    if (session_)
        return;
    if (blank(connection_string_))
        throw EDatabaseError("Cannot open the data connection" +
                             (Name().empty() ? std::string() : " (" + Name() + ")") + ": it has no connection text");
    // The login prompt is never shown: a library window must not ask for a password
    // that its host did not give.
    ConnectOptions options;
    options.connection_timeout_seconds = connection_timeout_;
    options.command_timeout_seconds = command_timeout_;
    // session_ is assigned only when OpenSession returns, so after a failure Connected() stays
    // false and a later Open tries again.
    session_ = OpenSession(connection_string_, options);
}

void TADOConnection::Close()
{
    if (closing_)
        return;
    // Closing a query comes back through QueryClosed, which could call Close again; the flag makes
    // such nested calls return at once.
    closing_ = true;
    try {
        // The copy keeps the loop valid if closing a query changes queries_.
        for (TADOQuery* query : std::vector<TADOQuery*>(queries_))
            query->Close();
    } catch (...) {
        // The session is kept when a query fails to close, and clearing the flag lets Close be
        // called again.
        closing_ = false;
        throw;
    }
    session_.reset();
    closing_ = false;
}

Session& TADOConnection::GetSession()
{
    Open();
    return *session_;
}

void TADOConnection::AttachQuery(TADOQuery* query)
{
    if (std::find(queries_.begin(), queries_.end(), query) == queries_.end())
        queries_.push_back(query);
}

void TADOConnection::DetachQuery(TADOQuery* query)
{
    std::erase(queries_, query);
}

void TADOConnection::QueryClosed()
{
    if (keep_connection_ || closing_ || !session_)
        return;
    // With keep_connection_ off, the session lasts as long as an attached query is active: of two
    // open queries, closing the first leaves it open for the second.
    if (std::none_of(queries_.begin(), queries_.end(), [](TADOQuery* q) { return q->Active(); }))
        Close();
}

// ---- TADOQuery ---------------------------------------------------------------------

TADOQuery::TADOQuery(core::TComponent* owner) : TDataSet(owner) {}

TADOQuery::~TADOQuery()
{
    // Leaves no dead pointer in queries_. connection_ is already null here if Notification saw the
    // connection go first.
    if (connection_)
        connection_->DetachQuery(this);
}

void TADOQuery::SetConnection(TADOConnection* connection)
{
    if (connection == connection_)
        return;
    // Must come before the switch: InternalClose reports to the connection the rows were read
    // from, and drops the writer made for it.
    Close();
    if (connection_) {
        connection_->DetachQuery(this);
        RemoveFreeNotification(connection_);
    }
    connection_ = connection;
    if (connection_) {
        connection_->AttachQuery(this);
        FreeNotification(connection_);
    }
}

void TADOQuery::SetSQL(const std::string& text)
{
    Close();
    sql_ = text;
}

void TADOQuery::Notification(core::TComponent* component, TOperation operation)
{
    TDataSet::Notification(component, operation);
    if (operation == TOperation::opRemove && component == connection_) {
        TADOConnection* gone = connection_;
        // Cleared before Close, so that InternalClose does not call QueryClosed on a connection
        // that is being destroyed. The local pointer is still good for detaching, since this
        // notice arrives before the delete.
        connection_ = nullptr;
        gone->DetachQuery(this);
        Close();
    }
}

void TADOQuery::InternalOpen(RowStore& store, std::vector<ColumnInfo>& columns)
{
    if (!connection_)
        throw EDatabaseError("Cannot open the query" + NameForMessages() + ": it has no connection");
    if (blank(sql_))
        throw EDatabaseError("Cannot open the query" + NameForMessages() + ": it has no SQL text");
    Session& session = connection_->GetSession();
    // The session is shared by the connection's queries, so each one sets its own limit just
    // before it runs.
    session.SetCommandTimeout(command_timeout_);
    RowStoreLoader loader(store, columns);
    session.Query(sql_, loader);
    // Made only after Query has returned; SessionForWrite takes its presence as the sign that the
    // query is open.
    write_through_ = std::make_unique<WriteThrough>(columns, NameForMessages());
}

void TADOQuery::InternalClose()
{
    // Dropped before the connection is told, since QueryClosed may end the session.
    write_through_.reset();
    if (connection_)
        connection_->QueryClosed();
}

Session& TADOQuery::SessionForWrite()
{
    if (!connection_ || !write_through_)
        throw EDatabaseError("Cannot store the change" + NameForMessages() + ": the query has no open connection");
    Session& session = connection_->GetSession();
    session.SetCommandTimeout(command_timeout_);
    return session;
}

void TADOQuery::InternalPostInsert(const std::vector<ColumnInfo>&, std::vector<Value>& row,
                                   const std::vector<bool>& assigned)
{
    Session& session = SessionForWrite();
    write_through_->Insert(session, row, assigned);
}

void TADOQuery::InternalPostUpdate(const std::vector<ColumnInfo>&, const std::vector<Value>& original,
                                   const std::vector<Value>& row, const std::vector<bool>& changed)
{
    Session& session = SessionForWrite();
    write_through_->Update(session, original, row, changed);
}

void TADOQuery::InternalDelete(const std::vector<ColumnInfo>&, const std::vector<Value>& original)
{
    Session& session = SessionForWrite();
    write_through_->Delete(session, original);
}

} // namespace tevrin::data
