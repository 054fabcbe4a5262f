#pragma once
// TDataSource connects data-aware controls to a dataset; each control holds a TDataLink
// and hears through it what happens to the dataset.
#include "platform/core/component.h"
#include "dataset.h"

namespace tevrin::data {

class TDataLink;

class TDataSource : public core::TComponent {
public:
    explicit TDataSource(core::TComponent* owner);

    TDataSet* DataSet() const { return dataset_; }
    void SetDataSet(TDataSet* dataset);
    bool AutoEdit() const { return auto_edit_; }
    void SetAutoEdit(bool value) { auto_edit_ = value; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    TDataSetState State() const;

    // Puts the dataset into editing when AutoEdit allows and it is browsing.
    void Edit();

protected:
    ~TDataSource() override;
    void Notification(core::TComponent* component, TOperation operation) override;

private:
    friend class TDataLink;
    friend class TDataSet;
    void AddLink(TDataLink* link);
    void RemoveLink(TDataLink* link);
    TDataSet* dataset_ = nullptr;
    bool auto_edit_ = true;
    bool enabled_ = true;
    std::vector<TDataLink*> links_;
};

class TDataLink {
public:
    TDataLink() = default;
    virtual ~TDataLink();
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;

    TDataSource* DataSource() const { return source_; }
    void SetDataSource(TDataSource* source);
    TDataSet* DataSet() const;
    // The data source is enabled and its dataset open.
    bool Active() const;
    // The dataset is editing or inserting.
    bool Editing() const;
    // Puts the dataset into editing through the data source (AutoEdit); gives Editing().
    bool Edit();

    // Notifications, each raised after the change:
    virtual void ActiveChanged() {}          // opened or closed
    virtual void DataSetChanged() {}         // rows added, removed or reloaded
    virtual void DataSetScrolled(int) {}     // the current row moved
    virtual void RecordChanged(TField*) {}   // a field of the current row changed
    virtual void EditingChanged() {}         // the state changed
    // Before a post or before a pending row is settled: hand the editor's text to the field.
    virtual void UpdateData() {}

private:
    friend class TDataSource;
    TDataSource* source_ = nullptr;
};

} // namespace tevrin::data
