/*
 * Holds the SQL and user-visible texts that the window's loading, category and value code share;
 * two of them are printf formats whose single %d must stay matched to an int argument.
 */
#pragma once
// The window's own texts and SQL, exactly as users and stored data know them.
namespace tevrin::dictionary::texts {

inline constexpr const char* kWholeTableQuery = "Select * from S_SysDict Order by SQLID";
inline constexpr const char* kCategoryQuery = "Select * from S_SysDict Where ParentID=-1 Order by SQLID";
// The longest id, 11 characters, makes 65 in all, which fits LVCatalogChange's 96-byte buffer.
inline constexpr const char* kValueQueryFormat = "Select * from S_SysDict Where ParentID=%d Order by SQLID";

inline constexpr const char* kValuePlaceholder = "请输入字典内容...";
inline constexpr const char* kNewCategoryName = "新建分类";
inline constexpr const char* kNewCategoryNumberedFormat = "新建分类%d";

inline constexpr const char* kDeleteQuestionStart = "确认要删除字典类别\"";
inline constexpr const char* kDeleteQuestionEnd = "\"及内容吗?";
inline constexpr const char* kWarningTitle = "警告";

inline constexpr const char* kIdsExhausted =
    "No new dictionary row can be added: the row ids have reached the largest 32-bit number";

} // namespace tevrin::dictionary::texts
