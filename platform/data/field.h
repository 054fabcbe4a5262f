#pragma once
// One column of a dataset, read and written in the dataset's current row.
#include <cstdint>
#include <string>

#include "provider.h"

namespace tevrin::data {

class TDataSet;

enum class TFieldType { ftUnknown, ftInteger, ftLargeint, ftFloat, ftString, ftBlob };

class TField {
public:
    TField(TDataSet* dataset, int index, ColumnInfo column);

    TDataSet* DataSet() const { return dataset_; }
    const std::string& FieldName() const { return column_.name; }
    int Index() const { return index_; }
    TFieldType DataType() const;
    const ColumnInfo& Column() const { return column_; }

    // Reads the value in the current row (a pending new or edited row included).
    bool IsNull() const;
    Value AsValue() const;
    // 32-bit: null reads 0; a text that is not an integer, a fraction or a value
    // outside 32 bits is an EDatabaseError (never a silent wrap).
    int AsInteger() const;
    std::int64_t AsLargeInt() const;
    // Null reads as the empty text.
    std::string AsString() const;
    // The edit text; for the fields a query makes it is the stored text unchanged.
    std::string Text() const { return AsString(); }
    std::string DisplayText() const { return AsString(); }

    // Setters put the dataset into editing first when it is browsing (as a data-aware
    // control would through its data source) and raise the field-changed notification.
    void SetAsInteger(int value);
    void SetAsLargeInt(std::int64_t value);
    void SetAsString(const std::string& value);
    void SetText(const std::string& value) { SetAsString(value); }
    void SetValue(const Value& value);
    void Clear();

private:
    TDataSet* dataset_;
    int index_;
    ColumnInfo column_;
};

} // namespace tevrin::data
