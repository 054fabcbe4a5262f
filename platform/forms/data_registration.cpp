// The layout properties and events of the data components.
#include "layout_values.h"
#include "platform/data/ado.h"
#include "platform/data/data_source.h"
#include "registration.h"

namespace tevrin::forms {

void RegisterDataComponents(ClassRegistry& registry)
{
    using namespace layout_values;
    using data::TADOConnection;
    using data::TADOQuery;
    using data::TDataSet;
    using data::TDataSource;

    ComponentClass connection{
        "TADOConnection", [](core::TComponent* owner) -> core::TComponent* { return new TADOConnection(owner); },
        {}, {}, ""};
    connection.properties = {
        {"ConnectionString", String(&TADOConnection::SetConnectionString)},
        {"LoginPrompt", Bool(&TADOConnection::SetLoginPrompt)},
        {"ConnectionTimeout", Int(&TADOConnection::SetConnectionTimeout)},
        {"CommandTimeout", Int(&TADOConnection::SetCommandTimeout)},
        {"KeepConnection", Bool(&TADOConnection::SetKeepConnection)},
    };
    registry.Register(std::move(connection));

    ComponentClass dataset{"TDataSet", nullptr, {}, {}, ""};
    dataset.events = {{"BeforePost", Bind(&TDataSet::BeforePost)}};
    registry.Register(std::move(dataset));

    ComponentClass query{"TADOQuery", [](core::TComponent* owner) -> core::TComponent* { return new TADOQuery(owner); },
                         {}, {}, "TDataSet"};
    query.properties = {
        {"Connection", Reference(&TADOQuery::SetConnection)},
        {"SQL", String(&TADOQuery::SetSQL)},
        {"CommandTimeout", Int(&TADOQuery::SetCommandTimeout)},
    };
    registry.Register(std::move(query));

    ComponentClass source{"TDataSource",
                          [](core::TComponent* owner) -> core::TComponent* { return new TDataSource(owner); },
                          {}, {}, ""};
    source.properties = {
        {"DataSet", Reference(&TDataSource::SetDataSet)},
        {"AutoEdit", Bool(&TDataSource::SetAutoEdit)},
        {"Enabled", Bool(&TDataSource::SetEnabled)},
    };
    registry.Register(std::move(source));
}

} // namespace tevrin::forms
