#pragma once
// The icon list view. Every item that leaves the list (deleted, cleared, or destroyed with
// the list) raises OnDeletion once, while the list's owner is still whole.
#include <memory>
#include <string>
#include <vector>

#include "controls.h"

namespace tevrin::forms {

class TListView;
class TListItems;
class TImageList;

enum class TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
enum class TSortType { stNone, stData, stText, stBoth };
enum class TItemChange { ctText, ctImage, ctState };

class TListItem {
public:
    const std::string& Caption() const { return caption_; }
    // Raises the list's OnChange (ctText) afterwards.
    void SetCaption(const std::string& caption);
    int ImageIndex() const { return image_index_; }
    // Raises the list's OnChange (ctImage) afterwards.
    void SetImageIndex(int index);
    void* Data() const { return data_; }
    void SetData(void* data) { data_ = data; }
    int Index() const;
    bool Selected() const;
    // Selects (or deselects) the item without focusing or scrolling to it.
    void SetSelected(bool selected);
    bool Focused() const;
    void SetFocused(bool focused);
    TListItems* Owner() const { return owner_; }
    // Removes the item from the list (raising OnDeletion) and frees it.
    void Delete();
    // Starts the in-place caption editor on the item.
    void EditCaption();

private:
    friend class TListItems;
    friend class TListView;
    explicit TListItem(TListItems* owner) : owner_(owner) {}
    void Changed(TItemChange change);
    TListItems* owner_;
    int index_ = -1; // kept up by the list, so that finding an item costs nothing
    std::string caption_;
    int image_index_ = 0;
    void* data_ = nullptr;
};

class TListItems {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    // The item at the index; an index outside the list is an EInvalidOperation.
    TListItem* Item(int index) const;
    TListItem* operator[](int index) const { return Item(index); }
    // Appends a new item at the end (image 0, empty caption, no data).
    TListItem* Add();
    void Delete(int index);
    // Removes every item, raising OnDeletion once for each, first to last.
    void Clear();
    TListView* Owner() const { return view_; }
    // The item's position, or -1 when it is not in this list.
    int IndexOf(const TListItem* item) const;

private:
    friend class TListView;
    friend class TListItem;
    explicit TListItems(TListView* view) : view_(view) {}
    TListView* view_;
    std::vector<std::unique_ptr<TListItem>> items_;
};

class TListView : public TWinControl {
public:
    using TLVChangeEvent = std::function<void(core::TObject* Sender, TListItem* Item, TItemChange Change)>;
    using TLVDeletedEvent = std::function<void(core::TObject* Sender, TListItem* Item)>;
    using TLVEditedEvent = std::function<void(core::TObject* Sender, TListItem* Item, std::string& S)>;

    explicit TListView(core::TComponent* owner);

    TListItems* Items() const { return items_.get(); }
    // The selected item, or nullptr when none is.
    TListItem* Selected() const;
    // Selects the item (nullptr: clears the selection).
    void SetSelected(TListItem* item);
    TListItem* ItemFocused() const;

    TViewStyle ViewStyle() const { return view_style_; }
    // vsIcon: large icons with the caption below; the other styles show a plain list of
    // small icons (no report columns).
    void SetViewStyle(TViewStyle style);
    TImageList* LargeImages() const { return large_images_; }
    void SetLargeImages(TImageList* images);
    bool MultiSelect() const { return multi_select_; }
    void SetMultiSelect(bool value);
    TSortType SortType() const { return TSortType::stNone; }
    // Items always stay in the order they were added: only stNone is accepted.
    void SetSortType(TSortType type);
    bool HideSelection() const { return hide_selection_; }
    void SetHideSelection(bool value);
    bool ReadOnly() const { return read_only_; }
    void SetReadOnly(bool value);

    // Raised after an item's caption, image or state (selected, focused) changed.
    TLVChangeEvent OnChange;
    // Raised once for every item that leaves the list, before it is freed.
    TLVDeletedEvent OnDeletion;
    // Raised when an in-place caption edit ends with a text; the handler may change the
    // text, which then becomes the caption. If the handler raises, the caption stays.
    TLVEditedEvent OnEdited;

    // Whether an in-place caption edit is open (for tests and the form's key routing).
    bool IsEditing() const;
    bool WantsKey(int key) const override;

protected:
    ~TListView() override;
    void BeforeDestruction() override;
    void Notification(core::TComponent* component, TOperation operation) override;

private:
    friend class TListItems;
    friend class TListItem;
    struct View;
    struct Model;
    View* Viewer() const;
    void RaiseChange(int row, TItemChange change);
    void RaiseDeletion(TListItem* item);
    bool EndCaptionEdit(int row, const std::string& text);
    void ApplyStyle();
    void ApplyPalette();

    std::unique_ptr<TListItems> items_;
    TViewStyle view_style_ = TViewStyle::vsIcon;
    TImageList* large_images_ = nullptr;
    bool multi_select_ = false;
    bool hide_selection_ = true;
    bool read_only_ = false;
    // Items leaving the list raise OnDeletion, never OnChange.
    bool removing_items_ = false;
    bool destroyed_items_ = false;
};

} // namespace tevrin::forms
