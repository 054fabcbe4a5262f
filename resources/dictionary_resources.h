#pragma once
namespace tevrin::resources {

// Registers the dictionary window's layout (":/layouts/TFMSYSDICT.json") and category icon
// (":/icons/category.xpm"). They are compiled in from a static archive, so calling this
// also makes sure the linker keeps them. Safe to call more than once.
void RegisterDictionaryResources();

} // namespace tevrin::resources
