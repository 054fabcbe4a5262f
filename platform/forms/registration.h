#pragma once
// Each group of component classes registers itself with the layout loader's registry;
// RegisterStandardClasses (layout.cpp) calls them all.
namespace tevrin::forms {

class ClassRegistry;

void RegisterStdControls(ClassRegistry& registry);   // TPanel, TButton, TSplitter, TPageControl, TTabSheet
void RegisterListView(ClassRegistry& registry);      // TListView
void RegisterImageList(ClassRegistry& registry);     // TImageList
void RegisterDBGrid(ClassRegistry& registry);        // TDBGrid
void RegisterDataComponents(ClassRegistry& registry); // TADOConnection, TADOQuery, TDataSource

} // namespace tevrin::forms
