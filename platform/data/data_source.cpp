#include "data_source.h"

#include <algorithm>

namespace tevrin::data {

// ---- TDataSource -------------------------------------------------------------------
// The dataset keeps the links of every data source bound to it (it tells them
// directly); the data source keeps its own links so that it can move them when it is
// bound to another dataset, and can let them go when either side is destroyed.

TDataSource::TDataSource(core::TComponent* owner) : core::TComponent(owner) {}

TDataSource::~TDataSource()
{
    SetDataSet(nullptr);
    // The links outlive their source: let them go, then let them see that they are idle.
    const std::vector<TDataLink*> orphans = std::move(links_);
    links_.clear();
    for (TDataLink* link : orphans)
        link->source_ = nullptr;
    for (TDataLink* link : orphans)
        link->ActiveChanged();
}

void TDataSource::SetDataSet(TDataSet* dataset)
{
    if (dataset == dataset_)
        return;
    if (dataset_) {
        for (TDataLink* link : links_)
            dataset_->RemoveDataLink(link);
        dataset_->RemoveFreeNotification(this);
    }
    dataset_ = dataset;
    if (dataset_) {
        dataset_->FreeNotification(this);
        for (TDataLink* link : links_)
            dataset_->AddDataLink(link);
    }
    if (!Destroying())
        for (TDataLink* link : std::vector<TDataLink*>(links_))
            link->ActiveChanged();
}

void TDataSource::SetEnabled(bool value)
{
    if (value == enabled_)
        return;
    enabled_ = value;
    for (TDataLink* link : std::vector<TDataLink*>(links_))
        link->ActiveChanged();
}

TDataSetState TDataSource::State() const
{
    return dataset_ && enabled_ ? dataset_->State() : TDataSetState::dsInactive;
}

void TDataSource::Edit()
{
    if (auto_edit_ && dataset_ && enabled_ && dataset_->State() == TDataSetState::dsBrowse)
        dataset_->Edit();
}

void TDataSource::Notification(core::TComponent* component, TOperation operation)
{
    core::TComponent::Notification(component, operation);
    if (operation == TOperation::opRemove && component == dataset_)
        SetDataSet(nullptr);
}

void TDataSource::AddLink(TDataLink* link)
{
    if (std::find(links_.begin(), links_.end(), link) != links_.end())
        return;
    links_.push_back(link);
    if (dataset_)
        dataset_->AddDataLink(link);
}

void TDataSource::RemoveLink(TDataLink* link)
{
    std::erase(links_, link);
    if (dataset_)
        dataset_->RemoveDataLink(link);
}

// ---- TDataLink ---------------------------------------------------------------------

TDataLink::~TDataLink()
{
    if (source_)
        source_->RemoveLink(this);
    source_ = nullptr;
}

void TDataLink::SetDataSource(TDataSource* source)
{
    if (source == source_)
        return;
    if (source_)
        source_->RemoveLink(this);
    source_ = source;
    if (source_)
        source_->AddLink(this);
    ActiveChanged();
}

TDataSet* TDataLink::DataSet() const
{
    return source_ ? source_->DataSet() : nullptr;
}

bool TDataLink::Active() const
{
    return source_ && source_->Enabled() && source_->DataSet() && source_->DataSet()->Active();
}

bool TDataLink::Editing() const
{
    if (!Active())
        return false;
    const auto state = source_->DataSet()->State();
    return state == TDataSetState::dsEdit || state == TDataSetState::dsInsert;
}

bool TDataLink::Edit()
{
    if (source_)
        source_->Edit();
    return Editing();
}

} // namespace tevrin::data
